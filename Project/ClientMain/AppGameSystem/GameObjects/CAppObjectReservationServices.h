// CAppObjectReservationServices: what the avatar, the actors' acts, the actor pool, the input and the ship control ask
// of the local player's combat reservation and of the requests it leads to: the reserved target, position, skill and
// timers, the walks, stops and attacks through the action request gate, the skill-end, sit and trade-cancel requests,
// the trade state, and the camp and hostility rules of an attack. Every operation is pure: the client answers them with
// its reservation link (CAppClientObjectReservationLinks), installed at start-up with the other object links; its
// start-up check names the topic when it is missing. While nothing is installed (the libraries' own tests, a tool)
// CAppObjectReservationServicesAbsent answers: nothing reserved, walks allowed, nothing sent. Main thread.
#pragma once

#include <cstdint>

class CAppObjectBase;
class NiVector3;

class CAppObjectReservationServices
{
public:
    virtual ~CAppObjectReservationServices() = default;

    // The installed implementation, or the absent stand-in; never null.
    static CAppObjectReservationServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppObjectReservationServices* pkServices);
    static bool IsInstalled();

    // The avatar's combat reservation: cleared, a position, a target with its skill and point, the pending object of
    // a kind, and its two timers (0 melee, 1 ranged).
    virtual void ReservationClear() = 0;
    virtual void ReservationReservePosition(const NiVector3& kPosition) = 0;
    virtual void ReservationReserve(int32_t iKind, uint32_t uiTargetID, int32_t iSkill, float fX, float fY,
                                    float fZ) = 0;
    virtual void ReservationSetPendingObject(int32_t iKind, uint32_t uiObjectID) = 0;
    virtual void ReservationStartTimer(int32_t iTimer, int32_t iMilliseconds) = 0;
    virtual bool ReservationTimerRunning(int32_t iTimer) = 0;
    // The reservation's pending object (-1 none) and a reserved attack (kind 0) on an object.
    virtual uint32_t ReservationGetPendingObject() = 0;
    virtual void ReservationReserveAttack(uint32_t uiTargetID) = 0;
    // The avatar's walks, stops and attacks through the action request gate, and its pending flag.
    virtual bool RequestMove(const NiVector3& kFrom, const NiVector3& kTo, uint8_t ucRun) = 0;
    virtual void RequestStop(const NiVector3& kAt) = 0;
    virtual bool RequestAttack(int32_t iKind, uint32_t uiSecondID, uint32_t uiTargetID) = 0;
    virtual bool IsActionRequestPending() = 0;
    // The act family's skill-end request (subtype 46 for the local player, 124 for its pet) with the skill's id;
    // false when nothing was sent.
    virtual bool SendSkillEnd(bool bPet, uint16_t usSkillID) = 0;
    // Acts aimed at the local player: the player trade is cancelled (state 3 is open; true when the cancel was
    // sent) and a seated player stands up (the position family's sit state).
    virtual bool SendTradeCancel() = 0;
    virtual void SendSitState(uint8_t ucSeated) = 0;
    // The player trade's state (0 none, 3 open).
    virtual int32_t GetTradeState() = 0;
    // The camp and hostility rules for an attack on the target.
    virtual bool IsAttackAllowed(CAppObjectBase* pkTarget, bool bCampRule) = 0;
};

// The stand-in while nothing is installed: nothing reserved or pending (0xFFFFFFFF), timers stopped, a walk allowed, no
// attack, nothing sent, no trade, no attack allowed. Tests derive their reservation answers from it.
class CAppObjectReservationServicesAbsent : public CAppObjectReservationServices
{
public:
    void ReservationClear() override {}
    void ReservationReservePosition(const NiVector3&) override {}
    void ReservationReserve(int32_t, uint32_t, int32_t, float, float, float) override {}
    void ReservationSetPendingObject(int32_t, uint32_t) override {}
    void ReservationStartTimer(int32_t, int32_t) override {}
    bool ReservationTimerRunning(int32_t) override { return false; }
    uint32_t ReservationGetPendingObject() override { return 0xFFFFFFFFu; }
    void ReservationReserveAttack(uint32_t) override {}
    bool RequestMove(const NiVector3&, const NiVector3&, uint8_t) override { return true; }
    void RequestStop(const NiVector3&) override {}
    bool RequestAttack(int32_t, uint32_t, uint32_t) override { return false; }
    bool IsActionRequestPending() override { return false; }
    bool SendSkillEnd(bool, uint16_t) override { return false; }
    void SendSitState(uint8_t) override {}
    bool SendTradeCancel() override { return false; }
    int32_t GetTradeState() override { return 0; }
    bool IsAttackAllowed(CAppObjectBase*, bool) override { return false; }
};
