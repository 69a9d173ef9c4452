// CAppQuestCoolTime: one quest's cool-down, kept by the quest system by quest position: the total seconds given
// when it arrived, the seconds elapsed since, the remaining seconds and the remaining time as a text of the
// string table, rebuilt whenever the whole seconds change. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class CAppQuestCoolTime
{
public:
    void Set(std::int32_t iKey, float fSeconds);
    // Advances by the frame's seconds; a finished cool-down stops counting (total and elapsed become 0).
    void Update(float fSeconds);

    std::int32_t GetKey() const { return m_iKey; }
    float GetRemaining() const { return m_fRemaining; }
    const std::string& GetText() const { return m_kText; }
    // The text of a remaining time: "MARKET_LEFTDAY" (hours, minutes), "MARKET_LEFTDAY4" (minutes),
    // "MARKET_LEFTDAY6" under a minute, "NONE1" at none.
    static std::string FormatRemaining(float fRemaining);

private:
    std::int32_t m_iKey = -1;
    float m_fTotal = 0.0f;
    float m_fElapsed = 0.0f;
    float m_fRemaining = 0.0f;
    std::string m_kText;
};
