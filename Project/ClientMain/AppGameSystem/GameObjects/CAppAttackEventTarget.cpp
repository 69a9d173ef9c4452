/*
 * Stores one target's destination and owns its results until they are passed on. Both setters
 * write the start node, so the later call decides it. Results fill the array from slot 0 without
 * gaps; TakeResults hands them over, while Reset, also run by the destructor, deletes what is
 * left.
 */
#include "CAppAttackEventTarget.h"

#include "CAppAttackResult.h"

CAppAttackEventTarget::~CAppAttackEventTarget()
{
    Reset();
}

void CAppAttackEventTarget::Reset()
{
    for (int32_t i = 0; i < m_iResultCount; i++)
    {
        delete m_apkResults[i];
        m_apkResults[i] = nullptr;
    }
    m_iResultCount = 0;
    m_iTargetID = -1;
    m_pkStart = nullptr;
    m_pkHit = nullptr;
}

void CAppAttackEventTarget::SetPositionTarget(NiAVObject* pkStart, float fX, float fY, float fZ)
{
    m_pkStart = pkStart;
    m_afPosition[0] = fX;
    m_afPosition[1] = fY;
    m_afPosition[2] = fZ;
}

void CAppAttackEventTarget::SetActorTarget(NiAVObject* pkStart, int32_t iTargetID, NiAVObject* pkHit)
{
    m_pkStart = pkStart;
    m_iTargetID = iTargetID;
    m_pkHit = pkHit;
}

void CAppAttackEventTarget::GetPositionTarget(NiAVObject*& pkStart, float afPosition[3]) const
{
    pkStart = m_pkStart;
    for (int i = 0; i < 3; i++)
        afPosition[i] = m_afPosition[i];
}

void CAppAttackEventTarget::GetActorTarget(NiAVObject*& pkStart, int32_t& iTargetID, NiAVObject*& pkHit) const
{
    pkStart = m_pkStart;
    iTargetID = m_iTargetID;
    pkHit = m_pkHit;
}

int32_t CAppAttackEventTarget::AddResult(CAppAttackResult* pkResult)
{
    // A full target deletes the result at once, so the caller must not touch the pointer after
    // this call. The count stays at 60.
    if (m_iResultCount >= MAX_RESULTS)
    {
        delete pkResult;
        return m_iResultCount;
    }
    m_apkResults[m_iResultCount++] = pkResult;
    return m_iResultCount;
}

int32_t CAppAttackEventTarget::TakeResults(CAppAttackResult* apkOut[MAX_RESULTS])
{
    const int32_t iCount = m_iResultCount;
    for (int32_t i = 0; i < iCount; i++)
    {
        apkOut[i] = m_apkResults[i];
        // Clearing the slot leaves the caller as the only owner, so a later Reset cannot delete
        // the result again.
        m_apkResults[i] = nullptr;
    }
    m_iResultCount = 0;
    return iCount;
}
