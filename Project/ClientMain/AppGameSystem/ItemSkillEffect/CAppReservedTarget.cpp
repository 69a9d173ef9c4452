/*
 * Holds one reserved action of the avatar and two countdown timers, and acts on them when the
 * avatar's state allows. Other code fills the reservation; each Update counts the timers down,
 * carries out a requested clear, then starts waiting work for an idle or hit avatar or continues
 * the reserved action of a moving one. A reserved attack also waits for the timer that matches the
 * current weapon.
 */
#include "CAppReservedTarget.h"

#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppAvatarActor.h"
#include "CAppCombatServices.h"
#include "CAppObjectRegistry.h"

namespace
{
constexpr int32_t ACTION_MOVING = 1;
constexpr int32_t ACTION_HIT = 7;
} // namespace

CAppReservedTarget* CAppReservedTarget::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppReservedTarget;
    return ms_pkInstance;
}

CAppReservedTarget::~CAppReservedTarget() = default;

void CAppReservedTarget::Reserve(int32_t iKind, int32_t iTargetID, CAppSkillObjectBase* pkSkill, float fX, float fY,
                                 float fZ)
{
    m_iKind = iKind;
    m_iTargetID = iTargetID;
    m_pkSkill = pkSkill;
    m_kActionPosition = NiVector3(fX, fY, fZ);
}

void CAppReservedTarget::Clear()
{
    m_kActionPosition = NiVector3(FLT_MAX, FLT_MAX, FLT_MAX);
    m_iKind = ACT_TYPE_NONE;
    m_iTargetID = -1;
    m_pkSkill = nullptr;
}

void CAppReservedTarget::ForgetSkill(const CAppSkillObjectBase* pkSkill)
{
    if (pkSkill && m_pkSkill == pkSkill)
        Clear();
}

CAppObjectBase* CAppReservedTarget::GetReservedTarget() const
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    if (m_iTargetID == -1 || !pkRegistry)
        return nullptr;
    return pkRegistry->GetObject(AppObjectID(m_iTargetID));
}

// A wait of 1500 ms sets 1.5 s and marks the timer as running; after 0.5 s of frames 1.0 s remains
// and the progress is 1 - 1.0 / 1.5 = 0.33. Even with 0 ms the timer counts as running until the
// next Update.
void CAppReservedTarget::StartTimer(int32_t iIndex, int32_t iMilliseconds)
{
    if (iIndex < 0 || iIndex >= TIMER_COUNT)
        return;
    Timer& kTimer = m_akTimers[iIndex];
    kTimer.m_fProgress = 0.0f;
    kTimer.m_fTotal = kTimer.m_fRemaining = float(iMilliseconds) * 0.001f;
    kTimer.m_iState = 0;
}

bool CAppReservedTarget::IsTimerDone(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < TIMER_COUNT && m_akTimers[iIndex].m_iState == 1;
}

float CAppReservedTarget::GetTimerProgress(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < TIMER_COUNT ? m_akTimers[iIndex].m_fProgress : 1.0f;
}

void CAppReservedTarget::SetTimerProgress(int32_t iIndex, float fProgress)
{
    if (iIndex >= 0 && iIndex < TIMER_COUNT)
        m_akTimers[iIndex].m_fProgress = fProgress;
}

void CAppReservedTarget::Update(float /*fTime*/, float fFrameSeconds)
{
    for (Timer& kTimer : m_akTimers)
    {
        // Finished timers are passed over, so a progress set through SetTimerProgress stays; on a
        // running timer the next Update overwrites it.
        if (kTimer.m_fRemaining <= 0.0f && kTimer.m_iState == 1)
            continue;
        kTimer.m_fRemaining -= fFrameSeconds;
        if (kTimer.m_fRemaining <= 0.0f)
        {
            kTimer.m_fRemaining = 0.0f;
            kTimer.m_iState = 1;
        }
        // A zero total (a timer started with 0 ms) counts as complete rather than dividing by zero.
        kTimer.m_fProgress = kTimer.m_fTotal > 0.0f ? 1.0f - kTimer.m_fRemaining / kTimer.m_fTotal : 1.0f;
    }
    // Comes before the avatar's state is looked at, so a reservation due to be cleared is neither
    // started nor continued.
    if (ConsumeDeferredClear())
        Clear();
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    if (!pkAvatar)
        return;
    CAppCombatServices& kServices = GetCombatServices();
    const int32_t iAction = pkAvatar->GetActionState();
    if (iAction == CAppActorBase::ACTION_IDLE || iAction == ACTION_HIT)
    {
        // The first of these to report true uses up the frame; the others, the move and the attack
        // wait for a later one.
        if (kServices.RunDeferredKey() || kServices.RunDeferredWeaponSet() || kServices.UseArmedOrQueuedSkill())
            return;
        if (IsSet(m_kMovePosition))
        {
            kServices.MoveAvatarTo(m_kMovePosition);
            // Unset after use, so each stored position starts one move.
            m_kMovePosition = NiVector3(FLT_MAX, FLT_MAX, FLT_MAX);
            return;
        }
        RunReservedAttack();
    }
    else if (iAction == ACTION_MOVING)
    {
        kServices.RunDeferredWeaponSet();
        CAppObjectBase* pkTarget = GetReservedTarget();
        if (pkTarget || m_pkSkill)
            kServices.ContinueAction(pkTarget, m_iKind, m_pkSkill, m_kActionPosition);
    }
}

bool CAppReservedTarget::RunReservedAttack()
{
    CAppCombatServices& kServices = GetCombatServices();
    // A reservation without a target is dropped here, even one that holds a skill, and so is one
    // on the avatar itself.
    if (m_iTargetID == -1 || uint32_t(m_iTargetID) == GetAvatarObjectID())
    {
        Clear();
        return false;
    }
    // Unlike the case above, a false from here on leaves the reservation in place, so a later
    // frame can try again.
    if (kServices.IsActionRequestPending())
        return false;
    const int32_t iWeaponKind = kServices.GetCurrentWeaponKind();
    const bool bRanged = iWeaponKind == 4 || iWeaponKind == 5 || iWeaponKind == 7;
    if (!IsTimerDone(bRanged ? 1 : 0))
        return false;
    kServices.RequestAttack(GetReservedTarget());
    return true;
}
