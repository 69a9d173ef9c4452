/*
 * Turns progress reports into a smoothed speed line. The first report after Reset only sets the
 * baseline; a later one at a new time puts a KB/s sample into the ring, and the text is renewed no
 * more than about once a second.
 */
#include "CDownloadSpeedMeter.h"

#include <cstdio>

void CDownloadSpeedMeter::Reset()
{
    m_uiLastTime = 0;
    m_uiLastBytes = 0;
}

int CDownloadSpeedMeter::FilePosition(uint32_t uiTotal, uint32_t uiDone)
{
    return int(double(uiDone) / double(uiTotal > 0 ? uiTotal : 1) * 100.0);
}

double CDownloadSpeedMeter::Average() const
{
    double dSum = 0.0;
    int iCount = 0;
    for (double dSample : m_adSamples)
        if (dSample > 0.0)
        {
            dSum += dSample;
            ++iCount;
        }
    // With no positive sample the line shows 0.0.
    return iCount > 0 ? dSum / iCount : 0.0;
}

bool CDownloadSpeedMeter::OnProgress(uint32_t uiDone, uint32_t uiNowMs, std::string& kSpeedText)
{
    if (m_uiLastTime == 0)
    {
        // Zero means that no report has come yet, so a clock reading of 0 is stored as 1.
        m_uiLastTime = uiNowMs != 0 ? uiNowMs : 1;
        m_uiLastBytes = uiDone;
        return false;
    }
    if (uiNowMs == m_uiLastTime)
        return false;
    // A counter that went backwards (a retried file) gives no sample.
    const double dBytes = uiDone >= m_uiLastBytes ? double(uiDone - m_uiLastBytes) : 0.0;
    // Example: 1048576 bytes in 500 ms are 1024 KB x 1000 / 500 = 2048 KB/s. The unsigned
    // difference stays right when the millisecond counter wraps.
    m_adSamples[m_iIndex] = dBytes / 1024.0 * 1000.0 / double(uint32_t(uiNowMs - m_uiLastTime));
    const double dAverage = Average();
    m_uiLastTime = uiNowMs;
    m_uiLastBytes = uiDone;
    m_iIndex = (m_iIndex + 1) % eSampleCount;
    if (uint32_t(uiNowMs - m_uiLastText) <= 1000)
        return false;
    char acText[64];
    std::snprintf(acText, sizeof(acText), "  %.1f KB/S", dAverage);
    kSpeedText = acText;
    m_uiLastText = uiNowMs;
    return true;
}
