/*
 * Keeps raw pointers to named model nodes and starts weapon trails from them; Find must run before
 * CreateTrail, and again or Clear before those nodes are destroyed, because the pointers hold no
 * reference.
 */
#include "CAppFirePoints.h"

#include "CAppObjectEffectServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "NiAVObject.h"
#include "NiInternedString.h"
#include "NiVector3.h"

void CAppFirePoints::Find(NiAVObject* pkModel)
{
    static const char* const s_apcNames[COUNT] = {"fire1", "fire2", "fire3", "fire4"};
    // Every entry is overwritten, so a null model or a missing name leaves null rather than a node
    // of the previous model.
    for (int32_t i = 0; i < COUNT; ++i)
        m_apkPoints[i] = pkModel ? pkModel->FindObjectNamed(NiInternedString(s_apcNames[i])) : nullptr;
}

void CAppFirePoints::Clear()
{
    for (NiAVObject*& pkPoint : m_apkPoints)
        pkPoint = nullptr;
}

bool CAppFirePoints::CreateTrail(const TrailDescription& kDescription, uint32_t uiOwnerID, float fDuration)
{
    if (!m_apkPoints[0] || !m_apkPoints[1])
        return false;
    NiVector3 kCamera(0.0f, 0.0f, 0.0f);
    if (!CAppObjectWorldServices::Get().GetCameraPosition(kCamera))
        return false;
    const float fLimit = CAppObjectWorldServices::Get().IsSeaWorldStage() ? SEA_TRAIL_DISTANCE : LAND_TRAIL_DISTANCE;
    // Strictly greater: on land a distance of exactly 3000 still gets its trail.
    if ((m_apkPoints[0]->GetWorldTranslate() - kCamera).Length() > fLimit)
        return false;
    // One of the two alone does not count.
    const bool bFourPoints = m_apkPoints[2] && m_apkPoints[3];
    const char* pcSecondShader = kDescription.m_apcNames[3];
    const bool bSecondRibbon = pcSecondShader && pcSecondShader[0];
    return CAppObjectEffectServices::Get().StartWeaponTrail(this, bFourPoints, kDescription.m_apcNames, bSecondRibbon,
                                                            uiOwnerID, fDuration);
}
