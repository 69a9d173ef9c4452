// CAppActionRequestGate: the one way the local player's action requests (attacks, skills, cannons, ship weapons),
// movement requests and weapon-set changes reach the server. At most one act request is on its way: the pending
// flag is set with a request and cleared by the server's result or error, the skill window's cancel, or one
// second of global time; the busy flag blocks requests during the avatar's own long actions; a set lock freezes
// the pending flag.
//
// A singleton created on first use; the world stage states tick it every frame. Main thread only. Refused
// requests return false and send nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "AppSingletonBase.h"
#include "NiVector3.h"

class CAppObjectBase;

class CAppActionRequestGate : public AppSingletonBase<CAppActionRequestGate>
{
public:
    // The act family's request subtypes.
    enum
    {
        ACT_SKILL = 4,
        ACT_ATTACK = 10,
        ACT_AREA_SKILL = 11,
        ACT_CANNON = 12,
        ACT_SHIP_SKILL = 14
    };
    static constexpr float PENDING_TIMEOUT = 1.0f;

    static CAppActionRequestGate* GetInstance();
    ~CAppActionRequestGate() override;

    bool IsActPending() const { return m_ucActPending != 0; }
    bool IsBusy() const { return m_ucBusy != 0; }
    bool IsRequestPending() const { return IsActPending() || IsBusy(); }
    // While locked: returns the lock value and changes nothing. Else stores the flag with the current global time
    // (0 when cleared) and returns the flag.
    bool SetActPending(bool bPending);
    // Setting also holds the inventory's item moves back; clearing makes it flush them.
    void SetBusy(bool bBusy);
    void SetLock(uint8_t ucLock) { m_ucLock = ucLock; }
    uint8_t IsLocked() const { return m_ucLock; }
    // Clears busy and pending through their setters (the pending flag stays while locked).
    void Reset();
    // Clears the pending flag once more than a second has passed since it was set.
    void Update(float fNow);

    // Act family requests; each refuses while a request is pending. A refused skill request tells the player
    // ("ERR_WRONGSKILL").
    bool RequestSkill(int32_t iSkill, uint8_t ucSlot, const CAppObjectBase* pkTarget, int32_t iValue1, int32_t iValue2,
                      int32_t iValue3);
    // Needs the avatar: sends its scene node's translation with the target and the values, slot 255.
    bool RequestAttack(int32_t iSkill, const CAppObjectBase* pkTarget, int32_t iValue);
    // Refuses slot 255 as well.
    bool RequestSkillAt(int32_t iSkill, uint8_t ucSlot, const CAppObjectBase* pkTarget, const NiVector3& kPosition,
                        int32_t iValue);
    bool RequestAreaSkill(int32_t iSkill, uint8_t ucSlot, const NiVector3& kPosition, int32_t iValue);
    // The cannon-ball data goes after the values.
    bool RequestCannon(int32_t iSkill, const CAppObjectBase* pkTarget, const NiVector3& kPosition, int32_t iValue,
                       const std::vector<uint8_t>& kBalls = {});
    bool RequestCannonSlot(int32_t iSkill, uint8_t ucSlot, const CAppObjectBase* pkTarget, const NiVector3& kPosition);
    bool RequestShipSkill(int32_t iSkill, const CAppObjectBase* pkTarget, const NiVector3& kPosition);
    bool RequestShipSkillSlot(int32_t iSkill, uint8_t ucSlot, const CAppObjectBase* pkTarget,
                              const NiVector3& kPosition, int32_t iValue);
    // Weapon sets 0, 1, 2 go as 4, 6, 8 (other values unchanged); sets no pending flag.
    bool RequestWeaponSet(int32_t iSet);

    // Position family sends: no checks, no flags.
    // The seven values of a click move (the fourth to sixth are the destination); a seated avatar stands up
    // first.
    void RequestMove(const float* pfValues);
    // The heading (radians) is wrapped into [-pi, pi] and sent as hundredths of a turn in one signed byte.
    void RequestKeyMove(const NiVector3& kPosition, const NiVector3& kSecond, float fHeading, int32_t iValue1,
                        int32_t iValue2);
    void SendStopPosition(const NiVector3& kPosition);

    // The heading byte of RequestKeyMove.
    static int8_t GetHeadingByte(float fHeading);

    // Debug read-back.
    float GetActRequestTime() const { return m_fActRequestTime; }
    const NiVector3& GetLastMoveDestination() const { return m_kLastMoveDestination; }
    float GetLastMoveTime() const { return m_fLastMoveTime; }

    // The global clock (the frame timer's accumulated time by default); null restores it. For tests.
    using Clock = float (*)();
    static void SetClock(Clock pfnClock);

private:
    CAppActionRequestGate();
    // Sends an act request unless one is pending, then marks it pending.
    bool SendAct(int32_t iSubtype, int32_t iSkill, uint8_t ucSlot, const CAppObjectBase* pkTarget,
                 const NiVector3& kPosition, int32_t iValue1, int32_t iValue2, int32_t iValue3,
                 const std::vector<uint8_t>& kTrailing = {});

    uint8_t m_ucBusy = 0;
    float m_fActRequestTime = 0.0f;
    uint8_t m_ucActPending = 0;
    NiVector3 m_kLastMoveDestination;
    float m_fLastMoveTime = 0.0f;
    uint8_t m_ucLock = 0;
};
