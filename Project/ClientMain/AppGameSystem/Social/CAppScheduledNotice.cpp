/*
 * Shows a notice's lines in turn while the calendar time lies within its window, both ends
 * included. Leaving the window resets the elapsed time but not the place in the line cycle.
 */
#include "CAppScheduledNotice.h"

#include "CAppScheduledNoticeServices.h"

CAppScheduledNotice::CAppScheduledNotice(std::uint32_t uiID, std::int64_t llStart, std::int64_t llEnd,
                                         std::uint32_t uiInterval, const std::vector<std::string>& kLines)
    : m_uiID(uiID), m_llStart(llStart), m_llEnd(llEnd), m_uiInterval(uiInterval),
      m_kLines(kLines.begin(), kLines.size() > MAX_LINES ? kLines.begin() + MAX_LINES : kLines.end())
{
}

void CAppScheduledNotice::Update(float fDelta, CAppScheduledNoticeServices& kServices)
{
    const std::int64_t llNow = kServices.GetCalendarTime();
    if (llNow < m_llStart || llNow > m_llEnd)
    {
        m_fElapsed = 0.0f;
        return;
    }
    // Zero elapsed means show at once. With interval 10 and 4-second frames the checks see 0, 4,
    // 8, 12, so the second line comes on the fourth update.
    if (m_uiNextLine < m_kLines.size() && (m_fElapsed > static_cast<float>(m_uiInterval) || m_fElapsed == 0.0f))
    {
        kServices.ShowNoticeLine(m_kLines[m_uiNextLine].c_str());
        m_fElapsed = 0.0f;
        if (++m_uiNextLine >= m_kLines.size())
            m_uiNextLine = 0;
    }
    m_fElapsed += fDelta;
}
