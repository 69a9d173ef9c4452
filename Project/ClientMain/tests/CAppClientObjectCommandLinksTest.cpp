// The client's object link: the avatar's busy test reads its states, the skill controller and the action gate;
// a push after a hit becomes the knock-back entry of a character and the push record of a ship, and the own ship
// is held back; the ship follow ends the user ship control's click steer.
#include <gtest/gtest.h>

#include "CAppActionRequestGate.h"
#include "CAppActorBase.h"
#include "CAppAvatarShip.h"
#include "CAppCallbackActor.h"
#include "CAppClientObjectCommandLinks.h"
#include "CAppOceanSystem.h"
#include "CAppSteeringFan.h"
#include "CAppUserShipControl.h"
#include "NiVector3.h"

namespace
{
TEST(CAppClientObjectCommandLinksTest, TheAvatarIsBusyWhileBlockedCastingOrHeldByTheActionGate)
{
    CAppClientObjectCommandLinks kLinks;
    struct Case
    {
        const char* m_pcName;
        void (*m_pfnSet)(CAppActorBase&);
        bool m_bBusy;
    } akCases[] = {
        {"free", [](CAppActorBase&) {}, false},
        {"stunned", [](CAppActorBase& kActor) { kActor.SetStunned(true); }, true},
        {"moved by the server", [](CAppActorBase& kActor) { kActor.SetServerMoveByte(1); }, true},
        {"casting", [](CAppActorBase& kActor) { kActor.GetSkillController().StartCast(); }, true},
        {"long action", [](CAppActorBase&) { CAppActionRequestGate::GetInstance()->SetBusy(true); }, true},
    };
    for (const Case& kCase : akCases)
    {
        CAppActorBase kActor(5, 0);
        kCase.m_pfnSet(kActor);
        EXPECT_EQ(kLinks.IsAvatarBusy(kActor), kCase.m_bBusy) << kCase.m_pcName;
        CAppActionRequestGate::GetInstance()->SetBusy(false);
    }
    CAppActionRequestGate::DestroyInstance();
}

TEST(CAppClientObjectCommandLinksTest, APushAfterAHitWaitsOnTheCharacterOrShipForItsResult)
{
    CAppClientObjectCommandLinks kLinks;
    const NiVector3 kTarget(10.0f, 20.0f, 30.0f);
    const NiVector3 kSecond(1.0f, 2.0f, 3.0f);

    CAppCallbackActor kCharacter(11, 1);
    kLinks.PushBackAfterDamage(kCharacter, 42, 7, kTarget, kSecond);
    kLinks.PushBackAfterDamage(kCharacter, 42, 8, kSecond, kTarget);
    // The same source replaces its entry.
    ASSERT_NE(kCharacter.GetKnockBackA(0), nullptr);
    EXPECT_EQ(kCharacter.GetKnockBackA(1), nullptr);
    EXPECT_EQ(kCharacter.GetKnockBackA(0)->m_uiSourceID, 42u);
    EXPECT_EQ(kCharacter.GetKnockBackA(0)->m_uiActSerial, 8u);
    EXPECT_EQ(kCharacter.GetKnockBackA(0)->m_kTarget, kSecond);

    CAppAvatarShip kShip(12);
    kShip.SetThrottleState(0);
    kLinks.PushBackAfterDamage(kShip, 42, 7, kTarget, kSecond);
    ASSERT_EQ(kShip.GetPushRecordCount(), 1u);
    EXPECT_EQ(kShip.GetPushRecord(0)->m_iKey, 42);
    EXPECT_EQ(kShip.GetPushRecord(0)->m_iValue, 7);
    EXPECT_EQ(kShip.GetPushRecord(0)->m_kPosition, kTarget);
    EXPECT_EQ(kShip.GetPushRecord(0)->m_kSecond, kSecond);
    EXPECT_EQ(kShip.GetThrottleState(), 1);

    // An object that is neither keeps nothing (and does not crash).
    CAppActorBase kOther(13, 0);
    kLinks.PushBackAfterDamage(kOther, 1, 2, kTarget, kSecond);
}

TEST(CAppClientObjectCommandLinksTest, FollowingAtSeaHandsTheFollowTargetToTheUserShipControl)
{
    CAppClientObjectCommandLinks kLinks;
    CAppAvatarShip kShip(14);
    CAppUserShipControl& kControl = CAppOceanSystem::GetInstance()->GetUserShipControl();
    kControl.SetShip(&kShip);
    // Without a click steer, following changes nothing else.
    kShip.SetFollowTarget(77);
    kLinks.UpdateShipFollow();
    EXPECT_EQ(kControl.GetSteeringFan(), nullptr);
    EXPECT_EQ(kShip.GetFollowTarget(), 77);
    kControl.SetShip(nullptr);
    kLinks.UpdateShipFollow();
    CAppOceanSystem::DestroyInstance();
}
} // namespace
