/*
 * Checks how the actor manager admits, holds back, finds and removes actors across its monster,
 * NPC, user and pet groups. A user is registered first and then handed to the manager, which puts
 * it in the user group or, when the group is over its limit, among the waiting users; updating the
 * group later promotes them. Removal has to keep three places in step: the group or waiting list,
 * the object registry, and the actor pool that takes removed users. Some tests destroy the manager
 * singleton to see what its construction and destruction do, and create it again before they end.
 */
#include "GameObjectsFixture.h"

#include "CAppAvatarActor.h"
#include "CAppDevDataControlManager.h"
#include "CAppMonsterActor.h"
#include "CAppNPCActor.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "TestFolder.h"

namespace
{
using ActorManagerTest = GameObjectsFixture;

// The new actor is handed over to the manager, so callers do not delete it.
void AddRegisteredUser(AppObjectID uiID)
{
    CAppUserActor* pkUser = GameObjectsFixture::NewUser(uiID);
    CAppObjectRegistry::GetInstance()->Register(uiID, pkUser);
    CAppActorManager::GetInstance()->AddUser(pkUser);
}

// Entry and promotion use different bounds. A newcomer enters while the count is at most the
// limit, so the 81st still gets in at 80; a waiting user is promoted only when the count is below
// the limit.
TEST_F(ActorManagerTest, WaitingLimitAdmitsEightyOneAndPromotesOnePerFrameLowestIdFirst)
{
    CAppUserGroup& kUsers = *Manager().GetUserGroup();
    ASSERT_EQ(kUsers.m_uiWaitingLimit, 80u);
    for (AppObjectID uiID = 1; uiID <= 81; ++uiID)
        AddRegisteredUser(uiID);
    EXPECT_EQ(kUsers.GetCount(), 81u);
    // Arrivals out of id order still leave in id order.
    for (AppObjectID uiID : {84u, 82u, 83u})
        AddRegisteredUser(uiID);
    EXPECT_EQ(kUsers.GetCount(), 81u);
    EXPECT_EQ(Manager().GetWaitingCount(), 3u);
    EXPECT_TRUE(Manager().IsWaiting(82));
    EXPECT_EQ(Manager().FindUser(82), nullptr);

    Manager().RemoveActorById(1);
    // With 80 left the group is at its limit, not below it, so nobody is promoted.
    kUsers.Update(0.0f, 0.0f);
    EXPECT_EQ(kUsers.GetCount(), 80u);
    EXPECT_EQ(Manager().GetWaitingCount(), 3u);

    Manager().RemoveActorById(2);
    // At 79 one user moves in, and 82 goes first although 84 arrived before it. The next update
    // finds 80 again and promotes no one.
    kUsers.Update(0.0f, 0.0f);
    EXPECT_EQ(kUsers.GetCount(), 80u);
    EXPECT_NE(Manager().FindUser(82), nullptr);
    EXPECT_EQ(Manager().GetWaitingCount(), 2u);
    kUsers.Update(0.0f, 0.0f);
    EXPECT_EQ(Manager().GetWaitingCount(), 2u);
    // Back at 80 a newcomer goes straight in.
    AddRegisteredUser(90);
    // The newcomer passes 83 and 84, which are still waiting: entry looks only at the group's
    // count, not at the waiting list.
    EXPECT_EQ(kUsers.GetCount(), 81u);
}

// A group that emptied while players wait still takes the next one in (they would otherwise wait forever).
TEST_F(ActorManagerTest, AnEmptiedGroupStillPromotesAWaitingUser)
{
    // With a limit of 1, users 1 and 2 enter at counts 0 and 1, and user 3 finds a count of 2 and
    // waits.
    Manager().GetUserGroup()->m_uiWaitingLimit = 1;
    for (AppObjectID uiID = 1; uiID <= 3; ++uiID)
        AddRegisteredUser(uiID);
    ASSERT_TRUE(Manager().IsWaiting(3));
    Manager().RemoveActorById(1);
    Manager().RemoveActorById(2);
    ASSERT_TRUE(Manager().GetUserGroup()->IsEmpty());
    Manager().GetUserGroup()->Update(0.0f, 0.0f);
    EXPECT_NE(Manager().FindUser(3), nullptr);
    EXPECT_EQ(Manager().GetWaitingCount(), 0u);
}

TEST_F(ActorManagerTest, RemovingAWaitingUserUnregistersAndPoolsIt)
{
    // A limit of 0 still lets the first user in, at a count of 0, so the second is the one that
    // waits.
    Manager().GetUserGroup()->m_uiWaitingLimit = 0;
    AddRegisteredUser(1);
    AddRegisteredUser(2);
    ASSERT_TRUE(Manager().IsWaiting(2));
    // Fetched before the removal, since the registry no longer knows the actor afterwards.
    CAppObjectBase* pkWaiting = Registry().GetObject(2);
    EXPECT_TRUE(Manager().RemoveActorById(2));
    EXPECT_FALSE(Manager().IsWaiting(2));
    EXPECT_EQ(Registry().GetObject(2), nullptr);
    // Getting the same pointer back shows that the actor was pooled and not deleted. Taking it
    // passes ownership to the test, which therefore deletes it.
    EXPECT_EQ(CAppActorPool::GetInstance()->TakeUserActor(0, 0), pkWaiting);
    delete pkWaiting;
}

// User 1 is in the group and user 2 is waiting, so one call has to clear both places and their
// registry entries.
TEST_F(ActorManagerTest, ClearingWaitingUsersLeavesNoFreedActorInTheRegistry)
{
    Manager().GetUserGroup()->m_uiWaitingLimit = 0;
    AddRegisteredUser(1);
    AddRegisteredUser(2);
    Manager().RemoveAllActors();
    EXPECT_EQ(Registry().GetObject(1), nullptr);
    EXPECT_EQ(Registry().GetObject(2), nullptr);
    EXPECT_EQ(Registry().GetCount(), 0u);
}

TEST_F(ActorManagerTest, GetActorHidesTheAvatarUnlessAsked)
{
    CAppAvatarActor kAvatar(9);
    Registry().Register(9, &kAvatar);
    EXPECT_EQ(Manager().GetActor(9, false), nullptr);
    EXPECT_EQ(Manager().GetActor(9, true), &kAvatar);
    // The avatar is a local object and the registry holds a plain pointer, so the entry must go
    // before the test returns.
    Registry().Unregister(9);
}

TEST_F(ActorManagerTest, MaxRenderItemsReachOnlyTheMonsterAndUserGroups)
{
    CAppDataRegistry* pkData = CAppDataRegistry::GetInstance();
    for (const char* pcName :
         {"DID_OT_MAXRENDERMONSTER", "DID_OT_MAXRENDERUSER", "DID_OT_MAXRENDERNPC", "DID_OT_MAXRENDERPET"})
        ASSERT_NE(pkData->Find(pcName), nullptr) << pcName;
    EXPECT_EQ(static_cast<CAppNumericData*>(pkData->Find("DID_OT_MAXRENDERUSER"))->GetInt(), 80);
    pkData->Find("DID_OT_MAXRENDERNPC")->SetIntValue(7);
    pkData->Find("DID_OT_MAXRENDERPET")->SetIntValue(7);
    // The item exists and accepts 7, but the pet group keeps its -1.
    EXPECT_EQ(Manager().GetPetGroup()->m_iMaxRenderCount, -1);
    pkData->Find("DID_OT_MAXRENDERMONSTER")->SetIntValue(12);
    EXPECT_EQ(Manager().GetMonsterGroup()->m_iMaxRenderCount, 12);
    EXPECT_EQ(Manager().GetUserGroup()->m_iMaxRenderCount, 80);
    Manager().SetNpcViewDistance(5.0f);
    // Set after the NPC distance on purpose: the general view distance must not overwrite the NPC
    // group's 5.
    Manager().SetViewDistance(300.0f);
    EXPECT_EQ(Manager().GetNpcGroup()->GetViewDistance(), 5.0f);
    EXPECT_EQ(Manager().GetUserGroup()->GetViewDistance(), 300.0f);
    // Destruction removes the four items.
    CAppActorManager::DestroyInstance();
    EXPECT_EQ(pkData->Find("DID_OT_MAXRENDERUSER"), nullptr);
    CAppActorManager::GetInstance();
}

TEST_F(ActorManagerTest, TheDeveloperSettingAddsTheMaxRenderingPanel)
{
    TestFolder kFolder;
    kFolder.WriteFile("DevDataSetting.ini", "[DevData]\r\nMAXRENDERACTOR_INFO=true\r\n");
    CAppPathManager::Create();
    std::snprintf(g_pkAppPathManager->m_szDevDataSettingFile, CAppPathManager::PATH_SIZE, "%s",
                  kFolder.Path("DevDataSetting.ini").c_str());
    // The fixture's manager was built before the setting file existed. The setting is taken up on
    // construction, so the path has to be in place before the manager is built anew.
    CAppActorManager::DestroyInstance();
    CAppActorManager::GetInstance();
    CAppDevDataControlManager* pkPanel = CAppDevDataControlManager::GetInstancePointer();
    ASSERT_NE(pkPanel, nullptr);
    EXPECT_NE(pkPanel->FindGroup("Max Rendering Actor"), nullptr);
    CAppActorManager::DestroyInstance();
    CAppDevDataControlManager::DestroyInstance();
    CAppPathManager::Destroy();
    CAppActorManager::GetInstance();
}

// Both actors stand exactly 10 from the origin. The NPC group comes after the monster group, so
// the NPC wins the general search, while the search limited to monsters still finds the monster.
TEST_F(ActorManagerTest, LootTieGoesToTheLaterGroup)
{
    CAppMonsterActor* pkMonster = new CAppMonsterActor(1);
    pkMonster->SetupAt(NiVector3(10.0f, 0.0f, 0.0f));
    Manager().AddMonster(pkMonster);
    CAppNPCActor* pkNpc = new CAppNPCActor(2, obj_tbl_merchant);
    pkNpc->SetupAt(NiVector3(0.0f, 10.0f, 0.0f));
    Manager().AddNpc(pkNpc);
    EXPECT_EQ(Manager().FindNearestLootable(NiVector3(0.0f, 0.0f, 0.0f), 50.0f), pkNpc);
    EXPECT_EQ(Manager().FindNearestLootableMonster(NiVector3(0.0f, 0.0f, 0.0f), 50.0f), pkMonster);
    EXPECT_EQ(m_kServices.m_kRadarAdded.size(), 1u);
    CAppNPCActor* pkCitizen = new CAppNPCActor(3, obj_tbl_citizen);
    Manager().AddNpc(pkCitizen);
    // The monster and the merchant made one radar entry between them; the citizen adds none.
    EXPECT_EQ(m_kServices.m_kRadarAdded.size(), 1u);
}

// The children must follow the order monster, NPC, user, pet, and detaching one group leaves the
// other three attached.
TEST_F(ActorManagerTest, GroupsHangUnderTheSceneRootInTheirOrder)
{
    NiRefPtr<NiNode> spScene = new NiNode(0);
    Manager().AttachGroups(spScene);
    ASSERT_EQ(spScene->GetChildCount(), 4u);
    const char* apcNames[] = {"MonsterRoot", "NpcRoot", "UserRoot", "PetRoot"};
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_STREQ(static_cast<const char*>(spScene->GetAt(i)->GetName()), apcNames[i]);
    Manager().GetUserGroup()->DetachFrom();
    EXPECT_EQ(spScene->GetChildCount(), 3u);
}
} // namespace
