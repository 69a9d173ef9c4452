#include "CAppClientObjectCommandLinks.h"

#include "CAppActionRequestGate.h"
#include "CAppActorBase.h"
#include "CAppAvatarShip.h"
#include "CAppCallbackActor.h"
#include "CAppOceanSystem.h"
#include "CAppShipBase.h"
#include "CAppUserActor.h"
#include "CAppUserShipControl.h"

bool CAppClientObjectCommandLinks::IsAvatarBusy(const CAppActorBase& kAvatar)
{
    // The blocking states: stunned, or moved by the server. Busy: casting, or a long action of its own that holds
    // the action requests back.
    if (kAvatar.IsStunned() || kAvatar.GetServerMoveByte() != 0 || kAvatar.GetSkillController().IsCasting())
        return true;
    const CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstancePointer();
    return pkGate && pkGate->IsBusy();
}

void CAppClientObjectCommandLinks::UpdateShipFollow()
{
    CAppOceanSystem::GetInstance()->GetUserShipControl().UpdateFollow();
}

void CAppClientObjectCommandLinks::PushBackAfterDamage(CAppObjectBase& kObject, std::int32_t iValue1,
                                                       std::int32_t iValue2, const NiVector3& kPoint1,
                                                       const NiVector3& kPoint2)
{
    // The first value is the pushing object, the second the act whose result plays the push.
    if (CAppCallbackActor* pkCharacter = NiCastTo<CAppCallbackActor>(&kObject))
        pkCharacter->SetKnockBackA(static_cast<std::uint32_t>(iValue1), static_cast<std::uint32_t>(iValue2), kPoint1,
                                   kPoint2);
    if (CAppShipBase* pkShip = NiCastTo<CAppShipBase>(&kObject))
        pkShip->AddPushRecord(iValue1, iValue2, kPoint1, kPoint2);
    // The own ship stops pulling forward while it is pushed.
    if (CAppAvatarShip* pkAvatarShip = NiCastTo<CAppAvatarShip>(&kObject))
        pkAvatarShip->SetThrottleState(1);
}

namespace
{
// The end poses of a duel or party battle on land ("happy" and "sad"), and the ship's way out of its action 40.
constexpr std::int32_t DUEL_WON_SEQUENCE = 10040;
constexpr std::int32_t DUEL_LOST_SEQUENCE = 10020;
constexpr std::int32_t SHIP_LEAVE_ACTION = 40;
constexpr std::int32_t SHIP_AFTER_ACTION = 50;
} // namespace

// A player on land takes the duel stance (the reflect pose) and leaves it only when it is in it; ships keep no
// stance of their own.
void CAppClientObjectCommandLinks::SetDuelStance(CAppActorBase& kActor, bool bOn)
{
    auto* pkUser = NiCastTo<CAppUserActor>(&kActor);
    if (pkUser && (bOn || pkUser->GetReflectPose()))
        pkUser->SetReflectPose(bOn);
}

// The winner's or loser's pose on land; at sea a ship in action 40 goes on to action 50.
void CAppClientObjectCommandLinks::PlayDuelEndPose(CAppActorBase& kActor, bool bWon)
{
    if (auto* pkUser = NiCastTo<CAppUserActor>(&kActor))
        pkUser->ForceActionState(11, bWon ? DUEL_WON_SEQUENCE : DUEL_LOST_SEQUENCE, 0);
    else if (auto* pkShip = NiCastTo<CAppShipBase>(&kActor); pkShip && pkShip->GetAction() == SHIP_LEAVE_ACTION)
        pkShip->PlaySequence(SHIP_AFTER_ACTION);
}
