// The current scene's group nodes as the object code asks for them (the avatar's line of sight over the ground,
// building and object groups, the dash aim over the navigation group).
#include <gtest/gtest.h>

#include "CAppClientObjectLinks.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppObjectResourceServices.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppSceneTown.h"
#include "NiNode.h"
#include "NiTriShape.h"

namespace
{
TEST(CAppClientSceneGroupLinksTest, TheGroupNodesAreTheCurrentScenesNodeGroups)
{
    CreateDataRegistries();
    CAppClientObjectLinks::Install();
    CAppObjectResourceServices& kServices = CAppObjectResourceServices::Get();
    EXPECT_EQ(kServices.GetSceneGroupNode(CAppSceneBase::GROUP_GROUND), nullptr) << "no scene";

    auto* pkScene = new CAppSceneTown;
    CAppSceneManager::GetInstance()->SetScene(pkScene);
    NiRefPtr<NiNode> spGround = new NiNode;
    NiRefPtr<NiNode> spNavigation = new NiNode;
    NiRefPtr<NiTriShape> spShape = new NiTriShape;
    ASSERT_TRUE(pkScene->AddGroupNode(CAppSceneBase::GROUP_GROUND, spGround));
    ASSERT_TRUE(pkScene->AddGroupNode(CAppSceneBase::GROUP_NAVIGATION, spNavigation));
    ASSERT_TRUE(pkScene->AddGroupNode(CAppSceneBase::GROUP_OBJECT, spShape));
    struct Case
    {
        int32_t iGroup;
        NiNode* pkExpected;
    };
    const Case akCases[] = {
        {CAppSceneBase::GROUP_GROUND, spGround},
        {CAppSceneBase::GROUP_NAVIGATION, spNavigation},
        {CAppSceneBase::GROUP_BUILDING, nullptr}, // no such group
        {CAppSceneBase::GROUP_OBJECT, nullptr},   // a group that is no node
        {-1, nullptr},
        {1000, nullptr},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(kServices.GetSceneGroupNode(kCase.iGroup), kCase.pkExpected) << kCase.iGroup;

    CAppSceneManager::DestroyInstance();
    CAppDevDataControlManager::DestroyInstance();
    CAppClientObjectLinks::Uninstall();
    DestroyDataRegistries();
}
} // namespace
