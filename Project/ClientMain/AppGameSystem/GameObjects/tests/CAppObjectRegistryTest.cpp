/*
 * Exercises the registry of live objects together with the groups that hold them. Actors are
 * registered under an id, or added to a group whose update refills the registry's frame set, and
 * the tests then read back membership, walk order and what was culled or removed. The registry
 * works on raw pointers, so an actor must outlive its entry; the tests keep actors on the stack,
 * in a local vector or in a group. The fixture's m_kServices stands for the rest of the client: it
 * supplies the target and the loot answer, and counts the calls made to it.
 */
#include "GameObjectsFixture.h"

#include "CAppAvatarActor.h"
#include "CAppCameraManager.h"
#include "CAppMonsterActor.h"
#include "CAppUserActor.h"
#include "CAppNPCActor.h"
#include "CAppObjectGroup.h"
#include "NiCamera.h"

namespace
{
using RegistryTest = GameObjectsFixture;

// Reduces a walk's result to ids in the order met, so an expected order can be written as plain
// numbers. The pointers must not be null.
std::vector<AppObjectID> IdsOf(const std::vector<CAppObjectBase*>& kObjects)
{
    std::vector<AppObjectID> kIds;
    for (const CAppObjectBase* pkObject : kObjects)
        kIds.push_back(pkObject->GetObjectID());
    return kIds;
}

// Id 7 is registered twice with different actors. The second call leaves &kFirst in place and
// stacks nothing, so a single Unregister takes the id out of both the object map and the frame
// set, and the next one returns false.
TEST_F(RegistryTest, SecondRegisterKeepsTheFirstAndOneUnregisterEmptiesBothMaps)
{
    CAppMonsterActor kFirst(7);
    CAppMonsterActor kSecond(7);
    Registry().Register(7, &kFirst);
    Registry().Register(7, &kSecond);
    EXPECT_EQ(Registry().GetObject(7), &kFirst);
    EXPECT_TRUE(Registry().IsInFrameSet(7));
    EXPECT_TRUE(Registry().Unregister(7));
    EXPECT_EQ(Registry().GetObject(7), nullptr);
    EXPECT_FALSE(Registry().IsInFrameSet(7));
    EXPECT_FALSE(Registry().Unregister(7));
}

// The add and remove hooks tell a listener of real membership changes only, and of the registry's going.
TEST_F(RegistryTest, ListenersHearEveryMembershipChangeAndTheRegistryGoing)
{
    // Writes what it hears as short strings in one list, so a single comparison checks the kind,
    // the id and the order of the calls.
    struct Listener : public CAppObjectRegistryListener
    {
        void OnObjectRegistered(AppObjectID uiID, CAppObjectBase*) override
        {
            m_kEvents.push_back("+" + std::to_string(uiID));
        }
        void OnObjectUnregistered(AppObjectID uiID) override { m_kEvents.push_back("-" + std::to_string(uiID)); }
        void OnRegistryCleared(bool bDetached) override { m_kEvents.push_back(bDetached ? "gone" : "clear"); }
        std::vector<std::string> m_kEvents;
    } kListener, kRemoved;
    CAppMonsterActor kFirst(7);
    CAppMonsterActor kSecond(7);
    CAppMonsterActor kThird(8);
    Registry().AddListener(&kListener);
    Registry().AddListener(&kListener); // once is enough
    Registry().AddListener(&kRemoved);
    // Taken off before the first event, so its list must stay empty to the end.
    Registry().RemoveListener(&kRemoved);
    Registry().Register(7, &kFirst);
    Registry().Register(7, &kSecond); // kept out: no news
    Registry().Register(8, &kThird);
    Registry().Unregister(7);
    Registry().Unregister(7); // not there any more
    // Object 8 is still registered here, yet the expected list has one "clear" and no "-8". A
    // listener that mirrors the registry has to drop its remaining ids on this call.
    Registry().Clear();
    // The listener survives Clear: it still hears "gone" when the instance itself is destroyed.
    CAppObjectRegistry::DestroyInstance();
    EXPECT_EQ(kListener.m_kEvents, (std::vector<std::string>{"+7", "+8", "-7", "clear", "gone"}));
    EXPECT_TRUE(kRemoved.m_kEvents.empty());
}

// The visitor's return value steers the walk: true ends it. Here it ends at id 1, so id 2 in the
// next bucket is never visited.
TEST_F(RegistryTest, WalksFollowBucketOrderNewestFirstAndStopAtTrue)
{
    // 1 and 38 share bucket 1 of 37; 38 came later, so it is met first.
    CAppMonsterActor kA(1), kB(38), kC(2);
    Registry().Register(1, &kA);
    Registry().Register(38, &kB);
    Registry().Register(2, &kC);
    std::vector<AppObjectID> kSeen;
    Registry().ForEach(
        [&](CAppObjectBase* pkObject)
        {
            kSeen.push_back(pkObject->GetObjectID());
            return pkObject->GetObjectID() == 1;
        });
    EXPECT_EQ(kSeen, (std::vector<AppObjectID>{38, 1}));
}

TEST_F(RegistryTest, CameraOrderPutsTheLaterInsertedFirstAtEqualDistance)
{
    NiRefPtr<NiCamera> spCamera = new NiCamera();
    spCamera->SetTranslate(NiVector3(0.0f, 0.0f, 0.0f));
    // Brings the camera's world transform up to date with the translation just set; it stands at
    // the origin, so an actor's x is its distance.
    spCamera->Update(0.0f);
    CAppCameraManager::GetInstance()->SetCurrentNiCamera(spCamera);
    struct Placed
    {
        AppObjectID m_uiID;
        float m_fX;
    };
    // Map order: bucket 1 (1), bucket 2 (2), bucket 3 (3), bucket 4 (4).
    const Placed akPlaced[] = {{1, 100.0f}, {2, 50.0f}, {3, 100.0f}, {4, 10.0f}};
    // Owns the actors while the registry holds plain pointers to them. Growth of the vector moves
    // the unique_ptrs, not the actors, so the registered addresses stay valid.
    std::vector<std::unique_ptr<CAppMonsterActor>> kActors;
    for (const Placed& kPlaced : akPlaced)
    {
        kActors.push_back(std::make_unique<CAppMonsterActor>(kPlaced.m_uiID));
        kActors.back()->SetupAt(NiVector3(kPlaced.m_fX, 0.0f, 0.0f));
        kActors.back()->GetNode()->Update(0.0f);
        Registry().Register(kPlaced.m_uiID, kActors.back().get());
    }
    std::vector<CAppObjectBase*> kNear;
    Registry().ForEachNearToFar(
        [&](CAppObjectBase* pkObject)
        {
            kNear.push_back(pkObject);
            return false;
        });
    // Distances are 10 for id 4, 50 for id 2 and 100 for both 1 and 3. The tie goes to 3, which
    // was inserted after 1.
    EXPECT_EQ(IdsOf(kNear), (std::vector<AppObjectID>{4, 2, 3, 1}));
    std::vector<CAppObjectBase*> kFar;
    Registry().ForEachFarToNear(
        [&](CAppObjectBase* pkObject)
        {
            kFar.push_back(pkObject);
            return false;
        });
    // The exact reverse of the near walk, ties included: here 1 comes before 3.
    EXPECT_EQ(IdsOf(kFar), (std::vector<AppObjectID>{1, 3, 2, 4}));
    // The camera manager is a singleton, so the camera set here would otherwise still be current
    // in a later test.
    CAppCameraManager::DestroyInstance();
}

TEST_F(RegistryTest, TheTimedStateFlagReachesEveryRegisteredCallbackActorOnly)
{
    CAppMonsterActor kMonster(1);
    CAppUserActor kPlayer(3);
    CAppMonsterActor kUnregistered(4);
    // A plain base object registered between two actors: the flag call has to pass over it and
    // still reach the player behind it.
    CAppObjectBase kPlain(2, obj_tbl_dropitem);
    EXPECT_EQ(kMonster.GetTimedStateFlag(), 1);
    Registry().Register(1, &kMonster);
    Registry().Register(2, &kPlain);
    Registry().Register(3, &kPlayer);
    Registry().SetCallbackActorsFlag(0);
    EXPECT_EQ(kMonster.GetTimedStateFlag(), 0);
    EXPECT_EQ(kPlayer.GetTimedStateFlag(), 0);
    // The flag starts at 1 and is pushed through the registry, so an actor that was not registered
    // keeps its old value.
    EXPECT_EQ(kUnregistered.GetTimedStateFlag(), 1);
    Registry().SetCallbackActorsFlag(1);
    EXPECT_EQ(kMonster.GetTimedStateFlag(), 1);
}

// Compares two update paths. The monster group passes over an actor without a node, while the user
// group updates it all the same; neither puts it in the frame set.
TEST_F(RegistryTest, BaseUpdateSkipsNodelessObjectsAndUserUpdateDoesNot)
{
    CAppMonsterGroup kMonsters("MonsterRoot");
    CAppMonsterActor* pkWithNode = new CAppMonsterActor(1);
    pkWithNode->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    CAppMonsterActor* pkNodeless = new CAppMonsterActor(2);
    ASSERT_TRUE(kMonsters.Add(pkWithNode));
    ASSERT_TRUE(kMonsters.Add(pkNodeless));
    EXPECT_EQ(pkWithNode->GetNode()->GetParent(), kMonsters.GetRoot());
    // Emptied first, so an id found in the set afterwards was put there by the group's update.
    Registry().ClearFrameSet();
    kMonsters.Update(1.0f, 0.1f);
    EXPECT_EQ(pkWithNode->GetUpdateCount(), 1u);
    EXPECT_EQ(pkNodeless->GetUpdateCount(), 0u);
    EXPECT_TRUE(Registry().IsInFrameSet(1));
    EXPECT_FALSE(Registry().IsInFrameSet(2));

    CAppUserGroup& kUsers = *Manager().GetUserGroup();
    CAppUserActor* pkNodelessUser = new CAppUserActor(3);
    ASSERT_TRUE(kUsers.Add(pkNodelessUser));
    kUsers.Update(1.0f, 0.1f);
    EXPECT_EQ(pkNodelessUser->GetUpdateCount(), 1u);
    EXPECT_FALSE(Registry().IsInFrameSet(3));
}

// With the mode on, users 1 (avatar) and 2 (target) stay visible and user 3 is culled.
TEST_F(RegistryTest, HideOthersCullsAllButTargetAndAvatarAndKeepsCulledOutOfTheFrameSet)
{
    CAppUserGroup& kUsers = *Manager().GetUserGroup();
    CAppAvatarActor* pkAvatar = new CAppAvatarActor(1);
    pkAvatar->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    SetAvatar(pkAvatar);
    CAppUserActor* pkTarget = NewUser(2);
    CAppUserActor* pkOther = NewUser(3);
    // The cast gives the three list elements one type, without which the braced list could not be
    // deduced.
    for (CAppUserActor* pkUser : {static_cast<CAppUserActor*>(pkAvatar), pkTarget, pkOther})
        ASSERT_TRUE(kUsers.Add(pkUser));
    m_kServices.m_pkTarget = pkTarget;
    Manager().SetHideOthers(true);
    Registry().ClearFrameSet();
    kUsers.Update(0.0f, 0.0f);
    EXPECT_FALSE(pkAvatar->GetNode()->GetAppCulled());
    EXPECT_FALSE(pkTarget->GetNode()->GetAppCulled());
    EXPECT_TRUE(pkOther->GetNode()->GetAppCulled());
    EXPECT_TRUE(Registry().IsInFrameSet(2));
    EXPECT_FALSE(Registry().IsInFrameSet(3));
    // Hiding costs user 3 its place in the frame set but not its update.
    EXPECT_EQ(pkOther->GetUpdateCount(), 1u);

    Manager().SetHideOthers(false);
    // One more update after the mode is switched off is enough to show user 3 again and return it
    // to the frame set.
    kUsers.Update(0.0f, 0.0f);
    EXPECT_FALSE(pkOther->GetNode()->GetAppCulled());
    EXPECT_TRUE(Registry().IsInFrameSet(3));
}

TEST_F(RegistryTest, RemovePoolsTheObjectAndClearsTheTargetRemoveAndDeleteDeletes)
{
    CAppMonsterGroup& kMonsters = *Manager().GetMonsterGroup();
    CAppMonsterActor* pkMonster = new CAppMonsterActor(5);
    pkMonster->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    kMonsters.Add(pkMonster);
    Registry().Register(5, pkMonster);
    // The target id matches the monster about to be removed, which is why one clear-target call is
    // expected below.
    m_kServices.m_uiTargetId = 5;
    kMonsters.Remove(5);
    EXPECT_EQ(kMonsters.Find(5), nullptr);
    EXPECT_EQ(Registry().GetObject(5), nullptr);
    EXPECT_EQ(m_kServices.m_iClearTarget, 1);
    EXPECT_EQ(kMonsters.GetRoot()->GetChildCount(), 0u);
    EXPECT_EQ(CAppActorPool::GetInstance()->GetKeptCount(), 1u);
    // The pool hands back the very same actor and no longer keeps it, so the test has to delete
    // it.
    EXPECT_EQ(CAppActorPool::GetInstance()->TakeMonster(0), pkMonster);
    delete pkMonster;

    CAppObjectGroup& kNpcs = *Manager().GetNpcGroup();
    CAppNPCActor* pkNpc = new CAppNPCActor(6, obj_tbl_merchant);
    pkNpc->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    kNpcs.Add(pkNpc);
    Registry().Register(6, pkNpc);
    // pkNpc dangles from here on; the checks go through the id and the group's root instead.
    EXPECT_TRUE(kNpcs.RemoveAndDelete(6));
    EXPECT_EQ(Registry().GetObject(6), nullptr);
    EXPECT_EQ(kNpcs.GetRoot()->GetChildCount(), 0u);
}

TEST_F(RegistryTest, NearestSearchesTakeStrictlyNearerAndSkipTheDeadAndUnlootable)
{
    CAppMonsterGroup& kMonsters = *Manager().GetMonsterGroup();
    const float afX[] = {30.0f, 10.0f, 20.0f};
    for (AppObjectID uiID = 1; uiID <= 3; ++uiID)
    {
        CAppMonsterActor* pkMonster = new CAppMonsterActor(uiID);
        pkMonster->SetupAt(NiVector3(afX[uiID - 1], 0.0f, 0.0f));
        kMonsters.Add(pkMonster);
    }
    // Monster 2, the nearest at 10, dies. The search for the living then prefers 3 at 20 to 1 at
    // 30, while the loot search takes the dead 2.
    kMonsters.Find(2)->SetStateFlags(OBJ_STATE_DEAD);
    EXPECT_EQ(kMonsters.FindNearestAlive(NiVector3(0.0f, 0.0f, 0.0f))->GetObjectID(), 3u);
    EXPECT_EQ(kMonsters.FindNearestLootable(NiVector3(0.0f, 0.0f, 0.0f), 15.0f)->GetObjectID(), 2u);
    // The limit is exclusive: monster 2 lies at exactly 10, so a range of 10 finds nothing where
    // 15 did.
    EXPECT_EQ(kMonsters.FindNearestLootable(NiVector3(0.0f, 0.0f, 0.0f), 10.0f), nullptr);
    m_kServices.m_bLootable = false;
    EXPECT_EQ(kMonsters.FindNearestLootable(NiVector3(0.0f, 0.0f, 0.0f), 100.0f), nullptr);
}
} // namespace
