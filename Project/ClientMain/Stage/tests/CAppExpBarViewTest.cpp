// The experience bar: the one form of the world type and screen width is shown, none in the other worlds or on
// narrow screens; the stage manager's world change refreshes it.
#include <gtest/gtest.h>

#include <vector>

#include "CAppExpBarView.h"
#include "CAppScreenSettings.h"
#include "CAppStageManager.h"
#include "CAppUIManager.h"
#include "UIForm.h"
#include "UIIDRegistry.h"

namespace
{
// Shown() walks this table in order, so an expected list names its forms in the same order. SetUp
// registers exactly these names, and a bar left out here would be neither created nor checked.
const char* const s_apcForms[] = {"UID_LANDEXPVIEW", "UID_LANDEXP_1280_VIEW", "UID_LANDEXP_1600_VIEW",
                                  "UID_SEAEXPVIEW",  "UID_SEAEXP_1280_VIEW",  "UID_SEAEXP_1600_VIEW"};

class ExpBarViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The forms start out shown, so a bar the view fails to hide turns up in Shown().
        for (const char* pcName : s_apcForms)
        {
            NiRefPtr<UIForm> spForm = new UIForm;
            spForm->SetName(pcName);
            spForm->SetID(UIIDRegistry::GetInstance()->RegisterID(pcName));
            spForm->SetShow(true);
            CAppUIManager::GetInstance()->AddForm(0, spForm);
        }
        CAppScreenSettings::GetInstance();
    }
    // The singletons outlive a test; without this the forms, the world type and the width would
    // carry over into the next one.
    void TearDown() override
    {
        CAppStageManager::DestroyInstance();
        CAppScreenSettings::DestroyInstance();
        CAppUIManager::DestroyInstance();
        UIIDRegistry::DestroyInstance();
    }
    static std::vector<std::string> Shown()
    {
        std::vector<std::string> kShown;
        // FindForm's result is used unchecked, so this may run only while the forms from SetUp are
        // registered.
        for (const char* pcName : s_apcForms)
            if (CAppUIManager::GetInstance()->FindForm(pcName)->IsShow())
                kShown.push_back(pcName);
        return kShown;
    }
};

TEST_F(ExpBarViewTest, OneBarForTheWorldAndWidth)
{
    using Names = std::vector<std::string>;
    // The width takes the largest size that fits: 1400 gives the 1280 bar, 1920 the 1600 bar, 1024
    // the plain one and 800 none.
    struct Case
    {
        int32_t m_iWorld;
        uint32_t m_uiWidth;
        Names m_kShown;
    } const akCases[] = {
        {eWorldLand, 1280, {"UID_LANDEXP_1280_VIEW"}},
        {eWorldLand, 1600, {"UID_LANDEXP_1600_VIEW"}},
        {eWorldLand, 1920, {"UID_LANDEXP_1600_VIEW"}},
        {eWorldLand, 1024, {"UID_LANDEXPVIEW"}},
        {eWorldSea, 1400, {"UID_SEAEXP_1280_VIEW"}},
        {eWorldLand, 800, {}},
        {eWorldPort, 1600, {}},
        {eWorldDock, 1280, {}},
        {eWorldSeaTutorial, 1280, {}},
    };
    for (const Case& kCase : akCases)
    {
        // The width must be set before the world change, since that call picks the bar. The first
        // four rows stay on land, so the refresh has to happen even when the world type is
        // unchanged.
        CAppScreenSettings::GetInstance()->m_uiScreenWidth = kCase.m_uiWidth;
        // The stage manager's world change refreshes the bar.
        CAppStageManager::GetInstance()->SetWorldType(kCase.m_iWorld);
        EXPECT_EQ(Shown(), kCase.m_kShown) << kCase.m_iWorld << " " << kCase.m_uiWidth;
    }
    CAppExpBarView::GetInstance()->HideAll();
    EXPECT_TRUE(Shown().empty());
}
} // namespace
