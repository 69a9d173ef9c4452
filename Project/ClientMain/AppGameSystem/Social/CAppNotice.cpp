/*
 * Adds frame time until the time-out, then zeroes it to stop counting.
 */
#include "CAppNotice.h"

bool CAppNotice::Update(float, float fDelta)
{
    if (m_fTimeOut == 0.0f)
        return false;
    m_fElapsed += fDelta;
    if (m_fElapsed < m_fTimeOut)
        return false;
    m_fTimeOut = 0.0f;
    return true;
}
