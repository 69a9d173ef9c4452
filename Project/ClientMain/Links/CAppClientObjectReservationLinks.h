// CAppClientObjectReservationLinks: the client's answers to what the avatar, the actors' acts, the actor pool, the
// input and the ship control ask of the local player's combat reservation and its requests
// (CAppObjectReservationServices): CAppReservedTarget, the action request gate, the act family, the position and trade
// requests of the item and skill links, and the player trade's state. Installed with the other object links at
// start-up (CAppClientObjectLinks). Main thread.
#pragma once

#include "CAppObjectReservationServices.h"

class CAppClientObjectReservationLinks : public CAppObjectReservationServices
{
public:
    // The avatar's combat reservation (CAppReservedTarget) and its attack requests through the action request
    // gate. A reserved skill is held without its skill object (the skill window uses its own road).
    void ReservationClear() override;
    void ReservationReservePosition(const NiVector3& kPosition) override;
    void ReservationReserve(int32_t iKind, uint32_t uiTargetID, int32_t iSkill, float fX, float fY, float fZ) override;
    void ReservationSetPendingObject(int32_t iKind, uint32_t uiObjectID) override;
    void ReservationStartTimer(int32_t iTimer, int32_t iMilliseconds) override;
    bool ReservationTimerRunning(int32_t iTimer) override;
    uint32_t ReservationGetPendingObject() override;
    void ReservationReserveAttack(uint32_t uiTargetID) override;
    // The avatar's walks and stops go to the server through the action request gate; a walk is never refused here.
    bool RequestMove(const NiVector3& kFrom, const NiVector3& kTo, uint8_t ucRun) override;
    void RequestStop(const NiVector3& kAt) override;
    bool SendSkillEnd(bool bPet, uint16_t usSkillID) override;
    bool SendTradeCancel() override;
    // The camp rule (when asked) and the hostility test of the avatar against the target actor.
    bool IsAttackAllowed(CAppObjectBase* pkTarget, bool bCampRule) override;
    // An attack (kind) on a registered target through the action request gate; the gate's pending flag.
    bool RequestAttack(int32_t iKind, uint32_t uiSecondID, uint32_t uiTargetID) override;
    bool IsActionRequestPending() override;
    // The position family's sit state, sent as the item and skill links send the avatar's position requests.
    void SendSitState(uint8_t ucSeated) override;
    // The player trade system's state (0 without it).
    int32_t GetTradeState() override;
};
