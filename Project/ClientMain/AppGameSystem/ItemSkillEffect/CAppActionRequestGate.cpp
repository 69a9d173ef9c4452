/*
 * Sends the local player's act, movement and weapon-set requests through the item-skill services.
 * Every act request ends in SendAct, which refuses while a request is pending or the busy flag is
 * set, fills one CAppActRequest, sends it and then starts the wait. That wait ends through
 * SetActPending(false), reached from Update's timeout and from Reset. Movement and stop sends go
 * out even while an act request waits. Times come from a replaceable clock that should run on the
 * same base as the time given to Update.
 */
#include "CAppActionRequestGate.h"

#include <cfloat>
#include <cmath>

#include "AppGameAccessors.h"
#include "AppMathUtil.h"
#include "CAppFrameTimer.h"
#include "CAppItemSkillServices.h"
#include "CAppObjectBase.h"
#include "CAppReservedTarget.h"
#include "NiNode.h"

namespace
{
float GateGlobalTime()
{
    return CAppFrameTimer::GetGlobal().GetAccumTime();
}
// Shared by the whole process rather than held by the instance, so SetClock can be called before
// GetInstance has created the gate.
CAppActionRequestGate::Clock s_pfnGateClock = GateGlobalTime;
} // namespace

CAppActionRequestGate* CAppActionRequestGate::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppActionRequestGate;
    return ms_pkInstance;
}

// FLT_MAX on all three axes stands until the first RequestMove stores a real destination.
CAppActionRequestGate::CAppActionRequestGate() : m_kLastMoveDestination(FLT_MAX, FLT_MAX, FLT_MAX) {}

CAppActionRequestGate::~CAppActionRequestGate() = default;

void CAppActionRequestGate::SetClock(Clock pfnClock)
{
    s_pfnGateClock = pfnClock ? pfnClock : GateGlobalTime;
}

bool CAppActionRequestGate::SetActPending(bool bPending)
{
    if (m_ucLock)
        return m_ucLock != 0;
    m_ucActPending = bPending ? 1 : 0;
    // Zero doubles as the mark for no running wait, which Update tests before it compares times.
    m_fActRequestTime = bPending ? s_pfnGateClock() : 0.0f;
    return bPending;
}

void CAppActionRequestGate::SetBusy(bool bBusy)
{
    m_ucBusy = bBusy ? 1 : 0;
    GetItemSkillServices().SetInventoryBusy(bBusy);
}

// The inventory is released first, while the pending flag still has its old value. A lock keeps
// that flag but does not hold back the busy flag.
void CAppActionRequestGate::Reset()
{
    SetBusy(false);
    SetActPending(false);
}

// The comparison is strict: a request stamped at 10.0 still waits at 11.0 and is dropped at the
// first tick after that.
void CAppActionRequestGate::Update(float fNow)
{
    if (m_fActRequestTime != 0.0f && fNow - m_fActRequestTime > PENDING_TIMEOUT)
        SetActPending(false);
}

bool CAppActionRequestGate::SendAct(int32_t iSubtype, int32_t iSkill, uint8_t ucSlot, const CAppObjectBase* pkTarget,
                                    const NiVector3& kPosition, int32_t iValue1, int32_t iValue2, int32_t iValue3,
                                    const std::vector<uint8_t>& kTrailing)
{
    if (IsRequestPending())
        return false;
    CAppActRequest kRequest;
    kRequest.m_iSkill = iSkill;
    kRequest.m_ucSlot = ucSlot;
    // -1 in both id fields says that the request has no target, as area skills do.
    kRequest.m_iTargetID = pkTarget ? int32_t(pkTarget->GetObjectID()) : -1;
    kRequest.m_iTargetSubID = pkTarget ? int32_t(pkTarget->GetSecondID()) : -1;
    kRequest.m_afPosition[0] = kPosition.x;
    kRequest.m_afPosition[1] = kPosition.y;
    kRequest.m_afPosition[2] = kPosition.z;
    kRequest.m_aiValues[0] = iValue1;
    kRequest.m_aiValues[1] = iValue2;
    kRequest.m_aiValues[2] = iValue3;
    kRequest.m_kTrailing = kTrailing;
    GetItemSkillServices().SendActRequest(iSubtype, kRequest);
    // The wait starts only after the send. While a lock is set this call leaves the flag as it
    // was, yet the request has gone out and the result is still true.
    SetActPending(true);
    return true;
}

bool CAppActionRequestGate::RequestSkill(int32_t iSkill, uint8_t ucSlot, const CAppObjectBase* pkTarget,
                                         int32_t iValue1, int32_t iValue2, int32_t iValue3)
{
    // SendAct would refuse as well, but silently. Testing here lets the player be told and keeps
    // the casting state from being set for a request that was never sent.
    if (IsRequestPending())
    {
        GetItemSkillServices().ShowMessage("ERR_WRONGSKILL");
        return false;
    }
    SendAct(ACT_SKILL, iSkill, ucSlot, pkTarget, NiVector3::ZERO, iValue1, iValue2, iValue3);
    GetItemSkillServices().SetSkillCasting(true);
    return true;
}

bool CAppActionRequestGate::RequestAttack(int32_t iSkill, const CAppObjectBase* pkTarget, int32_t iValue)
{
    const CAppObjectBase* pkAvatar = GetAvatar();
    if (!pkAvatar || IsRequestPending())
        return false;
    const NiNode* pkNode = pkAvatar->GetNode();
    // An avatar without a scene node still attacks, with the zero vector as its position.
    const NiVector3 kPosition = pkNode ? pkNode->GetTranslate() : NiVector3::ZERO;
    return SendAct(ACT_ATTACK, iSkill, 255, pkTarget, kPosition, iValue, 0, 0);
}

bool CAppActionRequestGate::RequestSkillAt(int32_t iSkill, uint8_t ucSlot, const CAppObjectBase* pkTarget,
                                           const NiVector3& kPosition, int32_t iValue)
{
    // RequestAttack uses slot 255 under this same subtype, so refusing it here keeps the two kinds
    // of request apart.
    if (ucSlot == 255)
        return false;
    return SendAct(ACT_ATTACK, iSkill, ucSlot, pkTarget, kPosition, iValue, 0, 0);
}

bool CAppActionRequestGate::RequestAreaSkill(int32_t iSkill, uint8_t ucSlot, const NiVector3& kPosition, int32_t iValue)
{
    return SendAct(ACT_AREA_SKILL, iSkill, ucSlot, nullptr, kPosition, iValue, 0, 0);
}

bool CAppActionRequestGate::RequestCannon(int32_t iSkill, const CAppObjectBase* pkTarget, const NiVector3& kPosition,
                                          int32_t iValue, const std::vector<uint8_t>& kBalls)
{
    return SendAct(ACT_CANNON, iSkill, 255, pkTarget, kPosition, iValue, 0, 0, kBalls);
}

bool CAppActionRequestGate::RequestCannonSlot(int32_t iSkill, uint8_t ucSlot, const CAppObjectBase* pkTarget,
                                              const NiVector3& kPosition)
{
    // The slot form has no value of its own and sends -1, with no trailing data.
    return SendAct(ACT_CANNON, iSkill, ucSlot, pkTarget, kPosition, -1, 0, 0);
}

bool CAppActionRequestGate::RequestShipSkill(int32_t iSkill, const CAppObjectBase* pkTarget, const NiVector3& kPosition)
{
    return SendAct(ACT_SHIP_SKILL, iSkill, 255, pkTarget, kPosition, 0, 0, 0);
}

bool CAppActionRequestGate::RequestShipSkillSlot(int32_t iSkill, uint8_t ucSlot, const CAppObjectBase* pkTarget,
                                                 const NiVector3& kPosition, int32_t iValue)
{
    return SendAct(ACT_SHIP_SKILL, iSkill, ucSlot, pkTarget, kPosition, iValue, 0, 0);
}

bool CAppActionRequestGate::RequestWeaponSet(int32_t iSet)
{
    if (IsRequestPending())
        return false;
    // Set 1 goes as 4 + 2 * 1 = 6, while 5 stays 5. The cast keeps only the low byte, so -1 goes
    // out as 255.
    const int32_t iSent = iSet >= 0 && iSet <= 2 ? 4 + 2 * iSet : iSet;
    GetItemSkillServices().SendWeaponSet(uint8_t(iSent));
    return true;
}

void CAppActionRequestGate::RequestMove(const float* pfValues)
{
    if (!pfValues)
        return;
    // Only indexes 3 to 5 are read here, but SendMove gets the whole array, so the caller must
    // supply all seven values.
    m_kLastMoveDestination = NiVector3(pfValues[3], pfValues[4], pfValues[5]);
    m_fLastMoveTime = s_pfnGateClock();
    CAppItemSkillServices& kServices = GetItemSkillServices();
    const CAppObjectBase* pkAvatar = GetAvatar();
    // Standing up must be sent before the move, so that the server gets the two in that order.
    if (pkAvatar && pkAvatar->IsSeated())
        kServices.SendSitState(0);
    kServices.SendMove(pfValues);
    CAppReservedTarget::GetInstance()->SetPendingObject(0, -1);
}

int8_t CAppActionRequestGate::GetHeadingByte(float fHeading)
{
    // The wrapped angle gives at most about 50 either way, which fits the signed byte. The cast
    // cuts toward zero: 1.0 radian is 15.9 hundredths and becomes 15, and -1.0 becomes -15.
    return int8_t(int32_t(WrapAngle(fHeading) / 6.2831855f * 100.0f));
}

void CAppActionRequestGate::RequestKeyMove(const NiVector3& kPosition, const NiVector3& kSecond, float fHeading,
                                           int32_t iValue1, int32_t iValue2)
{
    GetItemSkillServices().SendKeyMove(kPosition, kSecond, GetHeadingByte(fHeading), iValue1, iValue2);
    CAppReservedTarget::GetInstance()->SetPendingObject(0, -1);
}

void CAppActionRequestGate::SendStopPosition(const NiVector3& kPosition)
{
    GetItemSkillServices().SendStopPosition(kPosition);
}
