// The combat results' reactions through the client's world links: the stun flag and the battle chat line are
// answered, the actors' reactions are named as not built.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "CAppActorBase.h"
#include "CAppChattingSystem.h"
#include "CAppClientWorldLinks.h"
#include "CAppCombatServices.h"
#include "CAppItemSkillServices.h"
#include "CAppObjectBase.h"
#include "CAppPetSystem.h"
#include "CAppUnansweredServices.h"
#include "CAppUserActor.h"
#include "NiMBCFont.h"
#include "NiRefPtr.h"

namespace
{
TEST(ClientWorldLinksTest, CombatResultsReadTheStunAndWriteTheBattleLineAndNameTheReactions)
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

    char cKind = 0, cSize = 0;
    const std::vector<std::function<void()>> kReactions = {
        [&] { EXPECT_FALSE(kServices.StartFirstKnockBack(&kActor)); },
        [&] { EXPECT_FALSE(kServices.StartFirstPush(&kActor)); },
        [&] { kServices.ChangeAction(&kActor, 5); },
        [&] { EXPECT_FALSE(kServices.StartKnockBackByKey(&kActor, 1, 0)); },
        [&] { kServices.OnHit(&kActor, 0); },
        [&] { kServices.ShowHPBar(&kActor, 5.0f); },
        [&] { EXPECT_FALSE(kServices.PlaysOwnHitEffect(&kActor)); },
        [&] { kServices.PlayOwnHitEffect(&kActor, &kActor, false); },
        [&] { kServices.OnHitEffect(&kActor, true); },
        [&] { kServices.ShowStunEffect(&kActor); },
        [&] { EXPECT_FALSE(kServices.GetShipWeaponLetters(cKind, cSize)); },
    };
    for (const auto& fnCall : kReactions)
    {
        const std::uint32_t uiBefore = GetNotBuiltCallCount(CAppUnanswered::eCombatReactions);
        fnCall();
        EXPECT_EQ(GetNotBuiltCallCount(CAppUnanswered::eCombatReactions), uiBefore + 1);
    }
    const std::uint32_t uiWeapon = GetNotBuiltCallCount(CAppUnanswered::eAvatarWeaponKind);
    EXPECT_EQ(kServices.GetCurrentWeaponKind(), -1);
    EXPECT_EQ(GetNotBuiltCallCount(CAppUnanswered::eAvatarWeaponKind), uiWeapon + 1);

    CAppChattingSystem::DestroyInstance();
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
