/*
 * Turns the avatar's combat calls into operations on two shared objects: the reservation, which
 * holds the reserved action, the pending object and the timers, and the action request gate, which
 * takes moves, stops and attacks. Object ids arrive unsigned, are cast to the signed form the
 * reservation takes, and are cast back when the pending one is read. Skill ends, trade cancels and
 * the sit state go out through their own senders. Where a query tests for a missing system, it
 * answers with a neutral value such as false or 0.
 */
#include "CAppClientObjectReservationLinks.h"

#include "AppGameAccessors.h"
#include "CAppActMsgProtocolManager.h"
#include "CAppActionRequestGate.h"
#include "CAppActorBase.h"
#include "CAppItemSkillServices.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPCTradeSystem.h"
#include "CAppReservedTarget.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillWindow.h"
#include "CAppTradeMsgProtocolManager.h"
#include "NiVector3.h"

void CAppClientObjectReservationLinks::ReservationClear()
{
    CAppReservedTarget::GetInstance()->Clear();
}

void CAppClientObjectReservationLinks::ReservationReservePosition(const NiVector3& kPosition)
{
    CAppReservedTarget::GetInstance()->SetMovePosition(kPosition.x, kPosition.y, kPosition.z);
}

void CAppClientObjectReservationLinks::ReservationReserve(int32_t iKind, uint32_t uiTargetID, int32_t iSkill, float fX,
                                                          float fY, float fZ)
{
    // The skill the request names by its row is the skill window's object, which the reservation carries out later.
    CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer();
    // The lookup needs both the kind and the row. Without a skill window the reservation is still
    // made, with a null skill.
    CAppSkillObjectBase* pkSkill = pkSkills ? pkSkills->FindSkillOfAction(iKind, iSkill) : nullptr;
    CAppReservedTarget::GetInstance()->Reserve(iKind, static_cast<int32_t>(uiTargetID), pkSkill, fX, fY, fZ);
}

void CAppClientObjectReservationLinks::ReservationSetPendingObject(int32_t iKind, uint32_t uiObjectID)
{
    CAppReservedTarget::GetInstance()->SetPendingObject(static_cast<uint8_t>(iKind), static_cast<int32_t>(uiObjectID));
}

void CAppClientObjectReservationLinks::ReservationStartTimer(int32_t iTimer, int32_t iMilliseconds)
{
    CAppReservedTarget::GetInstance()->StartTimer(iTimer, iMilliseconds);
}

bool CAppClientObjectReservationLinks::ReservationTimerRunning(int32_t iTimer)
{
    // The reservation reports whether a timer is done, so the answer is turned round: a finished
    // timer reads as not running.
    return !CAppReservedTarget::GetInstance()->IsTimerDone(iTimer);
}

uint32_t CAppClientObjectReservationLinks::ReservationGetPendingObject()
{
    const CAppReservedTarget* pkReserved = CAppReservedTarget::GetInstance();
    // The flag decides, not the id: while it is clear the stored id is ignored and 0xFFFFFFFF is
    // returned.
    return pkReserved->GetPendingFlag() ? static_cast<uint32_t>(pkReserved->GetPendingObjectID()) : 0xFFFFFFFFu;
}

void CAppClientObjectReservationLinks::ReservationReserveAttack(uint32_t uiTargetID)
{
    // An attack is reserved as kind 0 by target id alone, so there is no skill, and FLT_MAX fills
    // the coordinates in place of a real point.
    CAppReservedTarget::GetInstance()->Reserve(0, static_cast<int32_t>(uiTargetID), nullptr, FLT_MAX, FLT_MAX, FLT_MAX);
}

bool CAppClientObjectReservationLinks::RequestMove(const NiVector3& kFrom, const NiVector3& kTo, uint8_t ucRun)
{
    // The walk is shown locally whether or not the request could go out (offline the server hears nothing).
    // The seven values: where the walk starts, its destination and the running flag.
    const float afValues[7] = {kFrom.x, kFrom.y, kFrom.z, kTo.x, kTo.y, kTo.z, ucRun != 0 ? 1.0f : 0.0f};
    if (CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstance())
        pkGate->RequestMove(afValues);
    // The result does not depend on the gate, so a caller cannot learn from it whether a request
    // went out.
    return true;
}

void CAppClientObjectReservationLinks::RequestStop(const NiVector3& kAt)
{
    if (CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstance())
        pkGate->SendStopPosition(kAt);
}

bool CAppClientObjectReservationLinks::SendSkillEnd(bool bPet, uint16_t usSkillID)
{
    CAppActMsgProtocolManager* pkAct = CAppActMsgProtocolManager::Get();
    // True needs both the act family's manager and a send that reports success.
    return pkAct && pkAct->SendSkillEnd(bPet, usSkillID);
}

// The trade family's cancel, sent by the family's own request.
bool CAppClientObjectReservationLinks::SendTradeCancel()
{
    CAppTradeMsgProtocolManager* pkTrade = CAppTradeMsgProtocolManager::Get();
    return pkTrade && pkTrade->SendTradeCancel();
}

// The camp flag works twice: it puts the camp-side test in front of the hostility test, and it
// lets the target count as the avatar's own pet there. Without the flag IsMyPet is not asked and
// the pet argument is false, even for the own pet.
bool CAppClientObjectReservationLinks::IsAttackAllowed(CAppObjectBase* pkTarget, bool bCampRule)
{
    const CAppActorBase* pkAvatar = NiCastTo<CAppActorBase>(GetAvatar());
    const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkTarget);
    // Either pointer can be null: there may be no avatar, and NiCastTo gives null for an object
    // that is not an actor. Both cases refuse the attack before the camp codes are read.
    if (!pkAvatar || !pkActor)
        return false;
    if (bCampRule && !IsSameCampSide(pkAvatar->GetCampCode(), pkAvatar->GetCampID(), pkActor->GetCampCode()))
        return false;
    CAppItemSkillServices& kSkills = GetItemSkillServices();
    return IsHostile(pkAvatar->GetCampCode(), pkAvatar->GetCampID(), pkActor->GetCampCode(), pkActor->GetCampID(),
                     kSkills.GetAreaType(), pkActor->GetPvPState(), kSkills.IsPartyMember(pkActor),
                     bCampRule && kSkills.IsMyPet(pkActor), false);
}

bool CAppClientObjectReservationLinks::RequestAttack(int32_t iKind, uint32_t /*uiSecondID*/, uint32_t uiTargetID)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    // The gate takes the object and not its id, so an id the registry does not know ends in false.
    // The second id plays no part.
    const CAppObjectBase* pkTarget = pkRegistry ? pkRegistry->GetObject(uiTargetID) : nullptr;
    return pkTarget && CAppActionRequestGate::GetInstance()->RequestAttack(iKind, pkTarget, 0);
}

bool CAppClientObjectReservationLinks::IsActionRequestPending()
{
    const CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstancePointer();
    return pkGate && pkGate->IsRequestPending();
}

void CAppClientObjectReservationLinks::SendSitState(uint8_t ucSeated)
{
    GetItemSkillServices().SendSitState(ucSeated);
}

int32_t CAppClientObjectReservationLinks::GetTradeState()
{
    const CAppPCTradeSystem* pkTrade = CAppPCTradeSystem::GetInstancePointer();
    return pkTrade ? pkTrade->GetTradeState() : 0;
}
