// CDownloadSpeedMeter: the launcher's download-speed state (one per process): the time and byte count of the last
// progress report, a ring of the last 100 speed samples in KB/s and when the speed line was last written. Fed by
// the connection manager's progress callback on the patch thread.
// Threads: the patch thread only. Failure: none.
#pragma once

#include <cstdint>
#include <string>

class CDownloadSpeedMeter
{
public:
    enum
    {
        eSampleCount = 100
    };

    // A new download request: forget the last report (the ring stays, so the average covers the whole run).
    void Reset();
    // One progress report at 'uiNowMs' (system milliseconds). Returns true and the speed text ("  %.1f KB/S" of the
    // average of the positive samples) when more than 1000 ms have passed since the text was last written.
    bool OnProgress(uint32_t uiDone, uint32_t uiNowMs, std::string& kSpeedText);
    // The file bar position of a report: done / max(total, 1) x 100, truncated.
    static int FilePosition(uint32_t uiTotal, uint32_t uiDone);
    double Average() const;

private:
    uint32_t m_uiLastTime = 0;
    uint32_t m_uiLastBytes = 0;
    double m_adSamples[eSampleCount] = {};
    int m_iIndex = 0;
    uint32_t m_uiLastText = 0;
};
