/*
 * Counts one quest's cool-down. Set starts it with its first text, Update takes each frame's
 * seconds off and asks FormatRemaining for a new text when the whole second changes, and a total
 * of 0 marks it as stopped.
 */
#include "CAppQuestCoolTime.h"

#include "AppStringText.h"

void CAppQuestCoolTime::Set(std::int32_t iKey, float fSeconds)
{
    m_iKey = iKey;
    m_fTotal = fSeconds;
    m_fElapsed = 0.0f;
    m_fRemaining = fSeconds;
    m_kText = FormatRemaining(fSeconds);
}

namespace
{
// Whole seconds of a remaining time, in 64 bits: the server gives up to 2^32 seconds.
std::int64_t CoolTimeWholeSeconds(float fSeconds)
{
    return fSeconds > 0.0f ? static_cast<std::int64_t>(fSeconds) : 0;
}
} // namespace

std::string CAppQuestCoolTime::FormatRemaining(float fRemaining)
{
    const std::int64_t llSeconds = CoolTimeWholeSeconds(fRemaining);
    const std::int32_t iHours = static_cast<std::int32_t>(llSeconds / 3600);
    const std::int32_t iMinutes = static_cast<std::int32_t>(llSeconds / 60);
    if (iHours >= 1)
        return AppStringText::FormatKey("MARKET_LEFTDAY", iHours, iMinutes);
    if (iMinutes >= 1)
        return AppStringText::FormatKey("MARKET_LEFTDAY4", iMinutes);
    // Tests the float, not the whole seconds: 0.5 s left has 0 whole seconds but still gets the
    // under-a-minute text.
    if (fRemaining > 0.0f && fRemaining < 60.0f)
        return AppStringText::Text("MARKET_LEFTDAY6");
    return AppStringText::Text("NONE1");
}

void CAppQuestCoolTime::Update(float fSeconds)
{
    if (m_fTotal <= 0.0f)
        return;
    const float fBefore = m_fTotal - m_fElapsed;
    m_fElapsed += fSeconds;
    const float fRemaining = m_fTotal - m_fElapsed;
    // Compares whole seconds so the text isn't built every frame: 60.2 to 59.9 goes from 60 to 59
    // and rebuilds, 59.9 to 59.5 doesn't.
    if (CoolTimeWholeSeconds(fRemaining) != CoolTimeWholeSeconds(fBefore))
        m_kText = FormatRemaining(fRemaining);
    m_fRemaining = fRemaining;
    // The last frame usually overshoots, so the negative remainder stored above is replaced by 0.
    if (m_fElapsed > m_fTotal)
    {
        m_fTotal = 0.0f;
        m_fElapsed = 0.0f;
        m_fRemaining = 0.0f;
    }
}
