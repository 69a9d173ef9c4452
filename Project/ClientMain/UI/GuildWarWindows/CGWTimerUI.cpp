/*
 * Drives a minutes-and-seconds display from a table of modes. Set stores the mode and the times
 * but writes nothing to the screen, so Refresh has to follow it to apply the mode's texts, button
 * command and counting direction. While running, Update moves the elapsed and the remaining time
 * together, and ShowTime picks one of them by the direction.
 */
#include "CGWTimerUI.h"

#include <algorithm>

#include "CAppCommandManager.h"
#include "CAppStringTable.h"
#include "UIButton.h"

namespace
{
struct CGWTimerMode
{
    const char* m_pcTitle;
    const char* m_pcCommand;
    const char* m_pcButton;
    bool m_bCountUp;
};

// The row's position is the mode number, so rows must not be reordered; modes 3 and 4 differ only
// in their button and its command.
const CGWTimerMode GW_TIMER_MODES[] = {
    {"GW_SYSTEM_TIMER_SEARCH", "CID_GW_TIMER_CANCLE", "CANCEL", true},
    {"GW_SYSTEM_TIMER_MATCH", "CID_GW_TIMER_ENTER", "ENTER", false},
    {"GW_WAITINGTIME", "CID_GW_TIMER_EXIT", "EXIT", false},
    {"GW_SYSTEM_TIMER_LIMITTIME", "CID_GW_TIMER_ENTER", "ENTER", true},
    {"GW_SYSTEM_TIMER_LIMITTIME", "CID_GW_TIMER_EXIT", "EXIT", true},
    {"GW_WARTIME", "CID_GW_TIMER_EXIT", "EXIT", false},
};

// Falls back to the key itself when there is no table or no text. The result may then point into
// kKey, so it is valid only while that string stays unchanged.
const char* GWTimerText(const std::string& kKey)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcText = pkTable && !kKey.empty() ? pkTable->GetString(kKey.c_str()) : nullptr;
    return pcText ? pcText : kKey.c_str();
}
} // namespace

CGWTimerUI::CGWTimerUI() : CUIBase(2)
{
    if (!FindForm())
        return;
    for (const char* pcName : {"DID_GW_TIMER_TITLE", "DID_GW_TIMER_MIN", "DID_GW_TIMER_SEC", "DID_GW_TIMER_BT_TEXT"})
        m_kItems.Add(pcName, eSTRING);
}

void CGWTimerUI::Set(std::int32_t iMode, std::uint32_t uiValue, float fTotal, float fElapsed)
{
    m_iMode = iMode;
    m_uiValue = uiValue;
    m_fTotal = fTotal;
    m_fElapsed = fElapsed;
    m_fRemaining = std::max(fTotal - fElapsed, 0.0f);
    m_kMinutes = m_kSeconds = "00";
}

void CGWTimerUI::Refresh()
{
    // Mode 7, which Reset sets, lies outside the six rows: this block is skipped and only the time
    // is redrawn.
    if (m_iMode >= 0 && m_iMode < static_cast<std::int32_t>(std::size(GW_TIMER_MODES)))
    {
        const CGWTimerMode& kMode = GW_TIMER_MODES[m_iMode];
        m_kTitleKey = kMode.m_pcTitle;
        m_kCommand = kMode.m_pcCommand;
        m_kButtonKey = kMode.m_pcButton;
        m_bCountUp = kMode.m_bCountUp;
        if (FindForm())
        {
            m_kItems.SetText("DID_GW_TIMER_TITLE", GWTimerText(m_kTitleKey));
            m_kItems.SetText("DID_GW_TIMER_MIN", "00");
            m_kItems.SetText("DID_GW_TIMER_SEC", "00");
            m_kItems.SetText("DID_GW_TIMER_BT_TEXT", GWTimerText(m_kButtonKey));
            if (UIButton* pkButton = NiCastTo<UIButton>(FindControl("UID_GW_TIMER_BUTTON")))
            {
                pkButton->SetDisable(false);
                // Refresh runs again on the same button, so links of an earlier mode must go
                // before the new one is added.
                pkButton->ClearCommandLinks();
                if (CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer())
                    pkButton->AddCommandLink(pkCommands->GetCommandID(m_kCommand.c_str()), nullptr);
            }
        }
    }
    ShowTime();
}

void CGWTimerUI::ShowTime()
{
    const float fShown = m_bCountUp ? m_fElapsed : m_fRemaining;
    // Cuts to whole seconds: 65.5 becomes 65 and shows 01:05. The max keeps a negative value out
    // of the unsigned cast.
    const auto uiSeconds = static_cast<std::uint32_t>(std::max(fShown, 0.0f));
    m_kMinutes = TwoDigits(uiSeconds / 60);
    m_kSeconds = TwoDigits(uiSeconds % 60);
    m_kItems.SetText("DID_GW_TIMER_MIN", m_kMinutes.c_str());
    m_kItems.SetText("DID_GW_TIMER_SEC", m_kSeconds.c_str());
}

void CGWTimerUI::Update(float, float fDeltaTime)
{
    if (!m_bRunning)
        return;
    m_fRemaining = std::max(m_fRemaining - fDeltaTime, 0.0f);
    m_fElapsed += fDeltaTime;
    ShowTime();
}

void CGWTimerUI::Reset()
{
    m_kTitleKey.clear();
    m_kButtonKey.clear();
    m_kCommand.clear();
    m_uiValue = 0;
    m_fTotal = m_fElapsed = m_fRemaining = 0.0f;
    m_bRunning = false;
    m_bCountUp = true;
    m_iMode = 7;
    Refresh();
}
