// The radar's commands as the links and the object manager build them: a mark only for a registered object, the
// zoom only with a step.
#include "CmdRadar.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppRadarSystem.h"

#include <gtest/gtest.h>

namespace
{
TEST(CmdRadarTest, AMarkIsAskedOnlyForARegisteredObjectAndAZoomOnlyWithAStep)
{
    CAppObjectBase kObject(812, 1);
    CAppObjectRegistry::GetInstance()->Register(812, &kObject);
    CmdRadarAddObject kAdd;
    EXPECT_TRUE(kAdd.SetArgument("812"));
    EXPECT_FALSE(kAdd.SetArgument("813")) << "an id no object has";
    EXPECT_FALSE(kAdd.SetArgument(nullptr));
    // Refused, the command holds no object and adds nothing.
    EXPECT_EQ(kAdd.Execute(), 0);
    EXPECT_EQ(CAppRadarSystem::GetInstance()->GetMarkerCount(), 0u);
    // An object removed between the argument and the run adds nothing either.
    CmdRadarAddObject kLate;
    EXPECT_TRUE(kLate.SetArgument("812"));
    CAppObjectRegistry::GetInstance()->Unregister(812);
    EXPECT_EQ(kLate.Execute(), 0);
    EXPECT_EQ(CAppRadarSystem::GetInstance()->GetMarkerCount(), 0u);

    const float fZoom = CAppRadarSystem::GetInstance()->GetZoom();
    CmdRadarZoom kZoom;
    EXPECT_FALSE(kZoom.SetArgument(nullptr));
    EXPECT_EQ(kZoom.Execute(), 0);
    EXPECT_EQ(CAppRadarSystem::GetInstance()->GetZoom(), fZoom);
    CAppRadarSystem::DestroyInstance();
}
} // namespace
