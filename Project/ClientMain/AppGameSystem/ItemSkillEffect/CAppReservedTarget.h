// CAppReservedTarget: the local player's reservation of an attack, skill or move, carried out as soon as the
// avatar is free, and the two attack pacing timers (0 melee, 1 ranged). A singleton updated by every world stage
// state once a frame after the effects. Main thread only.
#pragma once

#include <cfloat>
#include <cstdint>

#include "AppSingletonBase.h"
#include "NiVector3.h"

class CAppObjectBase;
class CAppSkillObjectBase;

class CAppReservedTarget : public AppSingletonBase<CAppReservedTarget>
{
public:
    enum
    {
        ACT_TYPE_NONE = 12,
        TIMER_COUNT = 2
    };

    struct Timer
    {
        int32_t m_iState = 1; // 1 = finished
        float m_fRemaining = 0.0f;
        float m_fTotal = 0.0f;
        float m_fProgress = 1.0f;
    };

    static CAppReservedTarget* GetInstance();
    ~CAppReservedTarget() override;

    // Stores the action kind, target, skill and action position.
    void Reserve(int32_t iKind, int32_t iTargetID, CAppSkillObjectBase* pkSkill, float fX, float fY, float fZ);
    void SetMovePosition(float fX, float fY, float fZ) { m_kMovePosition = NiVector3(fX, fY, fZ); }
    void SetPendingObject(uint8_t ucFlag, int32_t iID)
    {
        m_ucPending = ucFlag;
        m_iPendingID = iID;
    }
    // Action position unset, kind none, target -1, skill null; the move position and pending fields stay.
    void Clear();
    // Clears the reservation when it holds that skill (its list is about to free it).
    void ForgetSkill(const CAppSkillObjectBase* pkSkill);
    // Asks for Clear at the next update (a released target's reservation); ConsumeDeferredClear answers the flag and
    // lowers it.
    void SetDeferredClear() { m_bDeferredClear = true; }
    bool IsDeferredClearSet() const { return m_bDeferredClear; }
    bool ConsumeDeferredClear()
    {
        const bool bSet = m_bDeferredClear;
        m_bDeferredClear = false;
        return bSet;
    }
    // The reserved target from the object registry; null for -1 or an id not registered.
    CAppObjectBase* GetReservedTarget() const;

    void StartTimer(int32_t iIndex, int32_t iMilliseconds);
    bool IsTimerDone(int32_t iIndex) const;
    float GetTimerProgress(int32_t iIndex) const;
    void SetTimerProgress(int32_t iIndex, float fProgress);
    const Timer& GetTimer(int32_t iIndex) const { return m_akTimers[iIndex == 1 ? 1 : 0]; }

    // Ticks the timers, then carries out what waits for the avatar by its action state.
    void Update(float fTime, float fFrameSeconds);

    int32_t GetActionKind() const { return m_iKind; }
    int32_t GetTargetID() const { return m_iTargetID; }
    CAppSkillObjectBase* GetSkill() const { return m_pkSkill; }
    const NiVector3& GetMovePosition() const { return m_kMovePosition; }
    const NiVector3& GetActionPosition() const { return m_kActionPosition; }
    uint8_t GetPendingFlag() const { return m_ucPending; }
    int32_t GetPendingObjectID() const { return m_iPendingID; }

    static bool IsSet(const NiVector3& kPosition)
    {
        return kPosition.x != FLT_MAX && kPosition.y != FLT_MAX && kPosition.z != FLT_MAX;
    }

private:
    bool RunReservedAttack();

    Timer m_akTimers[TIMER_COUNT];
    int32_t m_iKind = ACT_TYPE_NONE;
    int32_t m_iTargetID = -1;
    CAppSkillObjectBase* m_pkSkill = nullptr;
    NiVector3 m_kMovePosition{FLT_MAX, FLT_MAX, FLT_MAX};
    NiVector3 m_kActionPosition{FLT_MAX, FLT_MAX, FLT_MAX};
    uint8_t m_ucPending = 0;
    int32_t m_iPendingID = 0;
    bool m_bDeferredClear = false;
};
