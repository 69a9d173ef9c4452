#include "CAppCameraShakeInfo.h"

#include <cmath>

float CAppCameraShakeInfo::Evaluate(float fTime, float) const
{
    const float fElapsed = fTime - m_fStartTime;
    if (m_fDuration < fElapsed)
        return 0.0f;
    // At the very start and at the very end (and for a zero duration) the wave is not damped.
    const float fDecay = (fElapsed != 0.0f && m_fDuration != 0.0f) ? (m_fDuration - fElapsed) / m_fDuration : 0.0f;
    const float fWave = std::cos(fElapsed * m_fFrequency * 6.2831855f);
    const float fOffset = m_fAmplitude * m_fSign * fWave;
    return fDecay != 0.0f ? fOffset * fDecay : fOffset;
}
