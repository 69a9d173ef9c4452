// CAppScheduledNotice: one notice of the server's timetable: a time window (calendar seconds), an interval and up
// to ten lines, and where its line cycle stands. Owned by CAppScheduledNoticeSystem. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAppScheduledNoticeServices;

class CAppScheduledNotice
{
public:
    static constexpr std::uint32_t MAX_LINES = 10;

    // Lines past the tenth are not kept.
    CAppScheduledNotice(std::uint32_t uiID, std::int64_t llStart, std::int64_t llEnd, std::uint32_t uiInterval,
                        const std::vector<std::string>& kLines);

    std::uint32_t GetID() const { return m_uiID; }
    std::uint32_t GetLineCount() const { return static_cast<std::uint32_t>(m_kLines.size()); }
    std::uint32_t GetNextLine() const { return m_uiNextLine; }
    float GetElapsed() const { return m_fElapsed; }

    // Outside the window the elapsed time is reset; inside it the next line is shown on the first update and then
    // after more than the interval, the lines cycling.
    void Update(float fDelta, CAppScheduledNoticeServices& kServices);

private:
    std::uint32_t m_uiID;
    std::int64_t m_llStart;
    std::int64_t m_llEnd;
    std::uint32_t m_uiInterval;
    std::vector<std::string> m_kLines;
    std::uint32_t m_uiNextLine = 0;
    float m_fElapsed = 0.0f;
};
