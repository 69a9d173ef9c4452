// CGWTimerUI (key 2): the guild-war timer: a title, minutes and seconds and one button whose command and text
// follow the mode (0 search, 1 match, 2 waiting, 3/4 time limit, 5 war time). Counting up shows the elapsed
// time, counting down the remaining time, which stops at 00:00. Its items exist only when its form does.
#pragma once

#include "CUIBase.h"

class CGWTimerUI : public CUIBase
{
public:
    CGWTimerUI();

    void Update(float fAccumulateTime, float fDeltaTime) override;
    void Reset() override;
    const char* GetFormID() const override { return "UID_GW_TIMER_FORM"; }
    const char* GetLayoutFileName() const override { return "GW_Timer.xml"; }

    // Mode, a value kept for the caller, total and elapsed seconds: the remaining time is max(total - elapsed, 0).
    void Set(std::int32_t iMode, std::uint32_t uiValue, float fTotal, float fElapsed);
    // The texts and button of the mode, the shown time.
    void Refresh();
    void SetRunning(bool bRunning) { m_bRunning = bRunning; }

    std::int32_t GetMode() const { return m_iMode; }
    bool IsCountingUp() const { return m_bCountUp; }
    const std::string& GetMinutesText() const { return m_kMinutes; }
    const std::string& GetSecondsText() const { return m_kSeconds; }
    const std::string& GetCommand() const { return m_kCommand; }

private:
    void ShowTime();

    bool m_bRunning = false;
    std::int32_t m_iMode = 7;
    std::uint32_t m_uiValue = 0;
    float m_fTotal = 0.0f;
    float m_fElapsed = 0.0f;
    float m_fRemaining = 0.0f;
    bool m_bCountUp = true;
    std::string m_kTitleKey;
    std::string m_kButtonKey;
    std::string m_kCommand;
    std::string m_kMinutes = "00";
    std::string m_kSeconds = "00";
};
