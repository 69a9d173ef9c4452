// The combat results' reactions through the client's world links: the stun flag, the battle chat line and the
// target's own reactions.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "AppObjectDefine.h"
#include "CAppActorBase.h"
#include "CAppActorHeadInfo.h"
#include "CAppChattingSystem.h"
#include "CAppClientWorldLinks.h"
#include "CAppCombatServices.h"
#include "CAppItemSkillServices.h"
#include "CAppMonsterActor.h"
#include "CAppMonsterShip.h"
#include "CAppObjectBase.h"
#include "CAppPetSystem.h"
#include "CAppUserActor.h"
#include "NiMBCFont.h"
#include "NiRefPtr.h"

namespace
{
TEST(ClientWorldLinksTest, CombatResultsReadTheStunAndWriteTheBattleLine)
{
    CAppClientWorldLinks::Install();
    CAppCombatServices& kServices = GetCombatServices();
    CAppUserActor kActor(7001);
    EXPECT_FALSE(kServices.IsStunned(&kActor));
    kActor.SetStunned(true);
    EXPECT_TRUE(kServices.IsStunned(&kActor));
    EXPECT_FALSE(kServices.IsStunned(nullptr));

    // The battle line goes to the chat's battle list while its filter is on.
    kServices.AddBattleMessage("without a chat");
    CAppChattingSystem* pkChat = CAppChattingSystem::GetInstance();
    NiRefPtr<NiMBCFont> spFont = new NiMBCFont(12, "", 256);
    pkChat->SetFont(spFont);
    pkChat->SetListExtent(4000, 200);
    const std::size_t stRows = pkChat->GetRows(CAppChattingSystem::LIST_ALL).size();
    pkChat->SetAllFilter(CAppChattingSystem::BATTLE, false);
    kServices.AddBattleMessage("filtered out");
    EXPECT_EQ(pkChat->GetRows(CAppChattingSystem::LIST_ALL).size(), stRows);
    pkChat->SetAllFilter(CAppChattingSystem::BATTLE, true);
    kServices.AddBattleMessage("Ann hits the crab");
    EXPECT_GT(pkChat->GetRows(CAppChattingSystem::LIST_ALL).size(), stRows);

    CAppChattingSystem::DestroyInstance();
    CAppClientWorldLinks::Uninstall();
}

// Each reaction reaches the target's own class: a callback actor's action, hit reaction, stun marker and knock-back
// entries, a ship's push records, a head display's HP bar, a player's own hit effect; the others are left alone.
TEST(ClientWorldLinksTest, CombatResultsReachTheTargetsOwnReactions)
{
    CAppClientWorldLinks::Install();
    CAppCombatServices& kServices = GetCombatServices();
    CAppMonsterActor kMonster(7002);
    kMonster.SetActionState(0);
    kServices.OnHit(&kMonster, 0);
    EXPECT_EQ(kMonster.GetActionState(), CAppActorBase::ACTION_HIT);
    kServices.ChangeAction(&kMonster, 6);
    EXPECT_EQ(kMonster.GetActionState(), 6);
    EXPECT_FALSE(kMonster.IsStunned());
    kServices.ShowStunEffect(&kMonster);
    EXPECT_TRUE(kMonster.IsStunned());

    // The knock-back entries: the one of the key, then (at sea) the first whatever its key; each goes once.
    kMonster.SetKnockBackA(1, 41, NiVector3(100.0f, 0.0f, 0.0f), NiVector3(0.0f, 0.0f, 0.0f));
    kMonster.SetKnockBackA(2, 42, NiVector3(200.0f, 0.0f, 0.0f), NiVector3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(kServices.StartKnockBackByKey(&kMonster, 42, 1));
    EXPECT_FALSE(kServices.StartKnockBackByKey(&kMonster, 42, 1));
    ASSERT_NE(kMonster.GetKnockBackA(0), nullptr);
    EXPECT_EQ(kMonster.GetKnockBackA(0)->m_uiActSerial, 41u);
    EXPECT_TRUE(kServices.StartFirstKnockBack(&kMonster));
    EXPECT_FALSE(kServices.StartFirstKnockBack(&kMonster));
    EXPECT_EQ(kMonster.GetKnockBackA(0), nullptr);

    // A ship's first push record goes with its push; a ship has no knock-back entries or hit reaction.
    CAppMonsterShip kShip(7003, obj_tbl_monster);
    kShip.AddPushRecord(5, 0, NiVector3(300.0f, 0.0f, 0.0f), NiVector3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(kServices.StartFirstKnockBack(&kShip));
    EXPECT_TRUE(kServices.StartFirstPush(&kShip));
    EXPECT_EQ(kShip.GetPushRecordCount(), 0u);
    EXPECT_FALSE(kServices.StartFirstPush(&kShip));
    EXPECT_FALSE(kServices.StartFirstPush(&kMonster));
    const int32_t iShipState = kShip.GetActionState();
    kServices.OnHit(&kShip, 0);
    EXPECT_EQ(kShip.GetActionState(), iShipState);

    // The HP bar shows on the head display (for the seconds given); an object without one is left alone.
    CAppUserActor kPlayer(7004);
    kPlayer.CreateHeadInfo();
    ASSERT_NE(kPlayer.GetHeadInfo(), nullptr);
    EXPECT_FALSE(kPlayer.GetHeadInfo()->IsHPFormShown());
    kServices.ShowHPBar(&kPlayer, 5.0f);
    EXPECT_TRUE(kPlayer.GetHeadInfo()->IsHPFormShown());
    kServices.ShowHPBar(&kMonster, 5.0f);

    // A player with the stance of weapon class 4000 plays its own hit effect.
    EXPECT_FALSE(kServices.PlaysOwnHitEffect(&kPlayer));
    kPlayer.SetWeaponCode(4000);
    EXPECT_TRUE(kServices.PlaysOwnHitEffect(&kPlayer));
    EXPECT_FALSE(kServices.PlaysOwnHitEffect(&kShip));

    // Without a ship status window there is no current ship to read the weapon letters of.
    char cKind = 0, cSize = 0;
    EXPECT_FALSE(kServices.GetShipWeaponLetters(cKind, cSize));
    CAppClientWorldLinks::Uninstall();
}

// The hostility test's "own pet": none while no pet is out, whatever an object's id (the sea tutorial's target is
// object 0xFFFFFFFF, the pet system's "no pet").
TEST(ClientWorldLinksTest, OnlyTheSummonedPetIsTheOwnPet)
{
    CAppClientWorldLinks::Install();
    CAppItemSkillServices& kServices = GetItemSkillServices();
    CAppObjectBase kTarget(0xFFFFFFFFu, 0), kPet(77, 0);
    EXPECT_FALSE(kServices.IsMyPet(&kTarget));
    CAppPetSystem* pkPets = CAppPetSystem::GetInstance();
    EXPECT_FALSE(kServices.IsMyPet(&kTarget));
    EXPECT_FALSE(kServices.IsMyPet(&kPet));
    pkPets->SetPet(77, 1, "pet");
    EXPECT_TRUE(kServices.IsMyPet(&kPet));
    EXPECT_FALSE(kServices.IsMyPet(&kTarget));
    EXPECT_FALSE(kServices.IsMyPet(nullptr));
    CAppPetSystem::DestroyInstance();
    CAppClientWorldLinks::Uninstall();
}
} // namespace
