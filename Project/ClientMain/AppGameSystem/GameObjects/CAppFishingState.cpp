/*
 * Forwards the fishing state to the actor and works out the fishing point on demand, caching it.
 */
#include "CAppFishingState.h"

#include "CAppCallbackActor.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppWaterManager.h"
#include "NiNode.h"

void CAppFishingState::SetFishing(int32_t iState)
{
    m_iFishing = iState;
    if (m_pkOwner)
        m_pkOwner->ForceActionState(iState != 0 ? 16 : 0, iState, 0);
}

const NiVector3& CAppFishingState::GetPoint()
{
    // Exact comparison works because the marker is stored unchanged; all three coordinates must
    // hold it.
    const bool bUnknown = m_kPoint.x == UNKNOWN && m_kPoint.y == UNKNOWN && m_kPoint.z == UNKNOWN;
    if (!bUnknown || !m_pkOwner || !m_pkOwner->GetNode())
        return m_kPoint;
    NiVector3 kPoint = m_pkOwner->GetNode()->GetTranslate() + m_pkOwner->GetForward() * REACH;
    if (const CAppWaterManager* pkWater = CAppWaterManager::GetInstancePointer())
        kPoint.z = pkWater->GetWaterHeight(kPoint, CAppObjectWorldServices::Get().GetGlobalTime());
    // Once stored, the point stays put when the actor moves or turns, until SetPoint replaces it.
    m_kPoint = kPoint;
    return m_kPoint;
}
