// The world-object commands: creation only in the worlds that have a factory, merchants that a removal leaves,
// an object's render toggle, the other players' hiding and the removal of every actor.
#include "CmdObject.h"
#include "AppGameAccessors.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppNPCActor.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectTargetServices.h"
#include "CAppStageManager.h"
#include "CAppUserActor.h"
#include "NiNode.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The target panel as the object services show it: the current target's id, and whether the object was still in
// the world when the panel was cleared.
class TargetServices : public CAppObjectTargetServicesAbsent
{
public:
    std::uint32_t GetTargetId() override { return m_uiTarget; }
    void ClearTarget() override
    {
        m_bClearedWhileThere = CAppObjectRegistry::GetInstance()->GetObject(m_uiTarget) != nullptr;
        m_uiTarget = 0xFFFFFFFFu;
    }
    std::uint32_t m_uiTarget = 0xFFFFFFFFu;
    bool m_bClearedWhileThere = false;
};

class CmdObjectTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        SetAvatar(nullptr);
        SetAvatarObjectID(0);
        CAppActorManager::DestroyInstance();
        CAppActorPool::DestroyInstance();
        CAppStageManager::DestroyInstance();
        CAppObjectRegistry::DestroyInstance();
    }
    template <class T> static std::int32_t Run(const char* pcArgument = nullptr)
    {
        T kCommand;
        if (pcArgument)
            kCommand.SetArgument(pcArgument);
        return kCommand.Execute();
    }
};

TEST_F(CmdObjectTest, OnlyLandAndSeaWorldsCreateObjects)
{
    CAppObjectFactoryBase::CreateInfo kInfo;
    kInfo.m_uiObjectID = 21;
    for (std::int32_t iWorld : {eWorldPort, eWorldDock, eWorldTool, eWorldNone})
    {
        CAppStageManager::GetInstance()->SetWorldType(iWorld);
        CmdCreateObject kCommand;
        kCommand.SetCreateInfo(kInfo);
        EXPECT_EQ(0, kCommand.Execute()) << iWorld;
        EXPECT_EQ(nullptr, CAppObjectRegistry::GetInstance()->GetObject(21)) << iWorld;
    }
}

TEST_F(CmdObjectTest, ARemovalLeavesAMerchantInTheWorld)
{
    CAppNPCActor kMerchant(5, obj_tbl_merchant);
    CAppObjectRegistry::GetInstance()->Register(5, &kMerchant);
    CmdRemoveObject kCommand;
    kCommand.SetFields(5, 1);
    EXPECT_EQ(0, kCommand.Execute());
    EXPECT_EQ(&kMerchant, CAppObjectRegistry::GetInstance()->GetObject(5));
    CAppObjectRegistry::GetInstance()->Unregister(5);
}

TEST_F(CmdObjectTest, RemovingTheCurrentTargetClearsThePanelBeforeTheObjectGoes)
{
    TargetServices kServices;
    CAppObjectTargetServices::Set(&kServices);
    CAppActorManager* pkActors = CAppActorManager::GetInstance();
    auto* pkUser = new CAppUserActor(40);
    CAppObjectRegistry::GetInstance()->Register(40, pkUser);
    ASSERT_TRUE(pkActors->AddUser(pkUser));
    kServices.m_uiTarget = 40;
    CmdRemoveObject kCommand;
    kCommand.SetFields(40, 0);
    EXPECT_EQ(1, kCommand.Execute());
    EXPECT_TRUE(kServices.m_bClearedWhileThere);
    EXPECT_EQ(0xFFFFFFFFu, kServices.m_uiTarget);
    EXPECT_EQ(nullptr, CAppObjectRegistry::GetInstance()->GetObject(40));
    CAppObjectTargetServices::Set(nullptr);
}

TEST_F(CmdObjectTest, TheRenderToggleFlipsTheNodesHiddenFlagOfTheObjectOrTheAvatar)
{
    CAppUserActor kPlayer(8);
    CAppUserActor kAvatar(3);
    for (CAppUserActor* pkActor : {&kPlayer, &kAvatar})
    {
        pkActor->SetNode(new NiNode);
        CAppObjectRegistry::GetInstance()->Register(pkActor->GetObjectID(), pkActor);
    }
    SetAvatarObjectID(3);

    Run<CmdToggleObjectRender>("8");
    EXPECT_TRUE(kPlayer.GetNode()->GetAppCulled());
    EXPECT_FALSE(kAvatar.GetNode()->GetAppCulled());
    Run<CmdToggleObjectRender>("8");
    EXPECT_FALSE(kPlayer.GetNode()->GetAppCulled());
    // -1, and the default without an argument, is the local player.
    Run<CmdToggleObjectRender>("-1");
    EXPECT_TRUE(kAvatar.GetNode()->GetAppCulled());
    CmdToggleObjectRender kDefault;
    EXPECT_FALSE(kDefault.SetArgument(nullptr));
    kDefault.Execute();
    EXPECT_FALSE(kAvatar.GetNode()->GetAppCulled());
    // An unknown id: nothing.
    EXPECT_EQ(0, Run<CmdToggleObjectRender>("77"));
    for (CAppUserActor* pkActor : {&kPlayer, &kAvatar})
        CAppObjectRegistry::GetInstance()->Unregister(pkActor->GetObjectID());
}

TEST_F(CmdObjectTest, TheCullKeyHidesAndShowsTheOtherPlayersAndRemoveAllEmptiesTheGroups)
{
    CAppActorManager* pkActors = CAppActorManager::GetInstance();
    ASSERT_FALSE(pkActors->IsHideOthers());
    Run<CmdOtherUserCull>();
    EXPECT_TRUE(pkActors->IsHideOthers());
    Run<CmdOtherUserCull>();
    EXPECT_FALSE(pkActors->IsHideOthers());

    ASSERT_TRUE(pkActors->AddUser(new CAppUserActor(40)));
    ASSERT_NE(nullptr, pkActors->FindUser(40));
    Run<CmdRemoveAllActor>();
    EXPECT_EQ(nullptr, pkActors->FindUser(40));
}
} // namespace
