#include "CAppClientObjectCommandLinks.h"

#include "CAppActionRequestGate.h"
#include "CAppActorBase.h"
#include "CAppAvatarShip.h"
#include "CAppCallbackActor.h"
#include "CAppOceanSystem.h"
#include "CAppShipBase.h"
#include "CAppUnansweredServices.h"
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

void CAppClientObjectCommandLinks::SetDuelStance(CAppActorBase&, bool)
{
    ReportNotBuilt(CAppUnanswered::eDuelStanceAndPoses);
}

void CAppClientObjectCommandLinks::PlayDuelEndPose(CAppActorBase&, bool)
{
    ReportNotBuilt(CAppUnanswered::eDuelStanceAndPoses);
}
