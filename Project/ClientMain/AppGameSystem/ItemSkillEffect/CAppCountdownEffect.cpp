/*
 * Counts an effect's seconds down by frame time, leaving updates to the base effect until the time
 * is up.
 */
#include "CAppCountdownEffect.h"

CAppCountdownEffect::CAppCountdownEffect(NiAVObject* pkModel, float fSeconds)
    : CAppEffectObject(pkModel), m_fRemaining(fSeconds)
{
}

bool CAppCountdownEffect::Update(float fTime, float fDeltaTime)
{
    // A start value of 0 or less ends here, without StopControllers.
    if (m_fRemaining <= 0.0f)
        return false;
    m_fRemaining -= fDeltaTime;
    if (m_fRemaining <= 0.0f)
    {
        m_fRemaining = 0.0f;
        StopControllers();
        return false;
    }
    return CAppEffectObject::Update(fTime, fDeltaTime);
}
