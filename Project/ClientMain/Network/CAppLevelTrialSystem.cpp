/*
 * Turns the tower's messages into windows, boxes and countdowns. An answer opens a form through
 * OpenWindow, fills named data items through WindowItem and, where time matters, starts a timer
 * through RestartCountdown. The timer reports back on each tick, keeping m_fRemaining current for
 * the text and for boxes opened later. SendEnter sets the reservation that leaving depends on, and
 * CloseReserve ends it. Ranking data is only stored, so it must arrive before the result to appear
 * in the window that OnTowerOut opens.
 */
#include "CAppLevelTrialSystem.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "AppCharacterTables.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppChatGameServices.h"
#include "CAppCommandManager.h"
#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppFrameTimer.h"
#include "CAppItemNetServices.h"
#include "CAppNetMessageBox.h"
#include "CAppNetworkManager.h"
#include "CAppPathManager.h"
#include "CAppRadarSystem.h"
#include "CAppStringTable.h"
#include "CAppStructData.h"
#include "CAppUIManager.h"
#include "CTimerCommandMgr.h"
#include "CmdLevelTrial.h"
#include "NiEngineFile.h"
#include "UICenterSysMsgManager.h"
#include "UIForm.h"
#include "UIObjectBase.h"
#include "UIStaticImage.h"

namespace
{
// The countdown of the entry window: it shows the minutes and seconds left whenever the whole seconds change, and
// closes the window when the time has run out (the manager then deletes it).
class CAppLevelTrialTimer : public CTimerCommand
{
public:
    // The time left is the duration less the time since the start. With 90 seconds started at
    // 100.0, a tick at 130.5 leaves 59.5, which shows as 00:59.
    bool OnTick(float fNow) override
    {
        CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstancePointer();
        if (!pkTrial)
            return true;
        const float fRemaining = GetDuration() - (fNow - GetStartTime());
        // Stored on every tick, not just when the text changes, because the confirmation boxes
        // take their own countdown from this value.
        pkTrial->SetRemainingSeconds(fRemaining);
        const std::int32_t iWhole = static_cast<std::int32_t>(fRemaining);
        if (iWhole != m_iShown)
        {
            // Remembering the shown second keeps the text from being rebuilt on every tick within
            // the same second.
            m_iShown = iWhole;
            std::int32_t iMinutes = 0;
            std::int32_t iSeconds = 0;
            CAppLevelTrialSystem::SplitSeconds(iWhole, iMinutes, iSeconds);
            pkTrial->UpdateCountdownText(iMinutes, iSeconds);
        }
        return false;
    }
    bool OnExpire() override
    {
        // The system may already be gone when the timer ends. GetInstance would create a new one
        // here, so the plain pointer is asked for and tested.
        if (CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstancePointer())
            pkTrial->OnCountdownFinished();
        return true;
    }

private:
    // Differs from the whole seconds of a countdown that has just started, so the first tick
    // writes the text.
    std::int32_t m_iShown = -1;
};

// Gives an empty text for an unknown key, so the result can go straight into a std::string or a
// "%s", where a null pointer would be undefined behaviour.
const char* TrialText(const char* pcKey)
{
    const char* pcText = CAppStringTable::Get()->GetString(pcKey);
    return pcText ? pcText : "";
}

// Form and layout file of each window, in the order of the system's window enumeration.
struct TrialWindow
{
    const char* m_pcForm;
    const char* m_pcLayout;
};
// OpenWindow and CloseWindow index this table by the enumeration value without a range check, so a
// new window needs its row here at the same position.
const TrialWindow s_akTrialWindows[] = {{CAppLevelTrialSystem::RESULT_FORM, "tower_rank.xml"},
                                        {CAppLevelTrialSystem::WAIT_FORM, "tower_wait.xml"},
                                        {CAppLevelTrialSystem::ENTRY_FORM, "tower_Main.xml"},
                                        {CAppLevelTrialSystem::CLEAR_FORM, "tower_Clear.xml"}};

// The 54-byte UTF-16 name field as multi-byte text, read within the field.
std::string TrialName(const std::uint8_t* pucField)
{
    return ReadWireName(reinterpret_cast<const char*>(pucField));
}

std::uint32_t TrialU32(const std::uint8_t* pucData)
{
    // Least significant byte first: 10 27 00 00 in hexadecimal gives 10000. Building the value
    // from bytes also allows offsets that are not aligned for a 32-bit read, such as 350 in the
    // result.
    return static_cast<std::uint32_t>(pucData[0]) | (static_cast<std::uint32_t>(pucData[1]) << 8) |
           (static_cast<std::uint32_t>(pucData[2]) << 16) | (static_cast<std::uint32_t>(pucData[3]) << 24);
}

std::string TrialDecimal(std::uint32_t uiValue)
{
    return std::to_string(uiValue);
}

// At least two digits.
std::string TrialTwoDigits(std::int32_t iValue)
{
    char acText[16];
    // 7 becomes "07" and 125 stays "125". The value must not be negative, which SplitSeconds
    // ensures for the countdown.
    std::snprintf(acText, sizeof acText, iValue < 10 ? "0%d" : "%d", iValue);
    return acText;
}

void TrialCentreMessage(const char* pcKey)
{
    if (UICenterSysMsgManager* pkLines = UICenterSysMsgManager::GetInstancePointer())
        pkLines->AddMessage(TrialText(pcKey));
}

// The button that reserves the return to the character selection shows while the player takes part.
void ShowReserveLobby(bool bShow)
{
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        if (UIObjectBase* pkButton = pkUI->FindObject(CAppLevelTrialSystem::RESERVE_LOBBY_UI))
            pkButton->SetShow(bShow);
}

std::int32_t TrialLandLevel()
{
    // Without the status window the level counts as 0, which is below MIN_LEVEL, so an offer to
    // enter is then turned down.
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    return pkStatus ? pkStatus->GetLevel(0) : 0;
}

float TrialNow()
{
    return CAppFrameTimer::GetGlobal().GetAccumTime();
}
} // namespace

CAppLevelTrialSystem* CAppLevelTrialSystem::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppLevelTrialSystem;
    return ms_pkInstance;
}

CAppLevelTrialSystem::CAppLevelTrialSystem()
{
    RegisterLevelTrialCommands();
}

CAppLevelTrialSystem::~CAppLevelTrialSystem()
{
    for (CAppDataItemSet& kItems : m_akItems)
        kItems.RemoveAll();
}

bool CAppLevelTrialSystem::IsTowerMap(const char* pcMapName)
{
    // Only the first six characters count: "map_at01" matches, "map_a" and a null name do not.
    return pcMapName && std::strncmp(pcMapName, "map_at", 6) == 0;
}

// Every request of the trial passes through here: a two-byte header of family and subtype, then a
// payload of one byte. False when there is no network manager or its Send fails.
bool CAppLevelTrialSystem::Send(std::uint8_t ucSubtype, std::uint8_t ucValue)
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    const BYTE aucHeader[2] = {static_cast<BYTE>(FAMILY), ucSubtype};
    return pkNetwork && pkNetwork->Send(0, 0, aucHeader, &ucValue, 1);
}

bool CAppLevelTrialSystem::SendRequest()
{
    return Send(1, 0);
}

bool CAppLevelTrialSystem::SendEnter()
{
    const bool bSent = Send(10, 1);
    // A repeated call while reserved sends again but leaves the state alone, so the last tower
    // state of the running stay is not lost.
    if (!m_bTrialMode)
    {
        m_bTrialMode = true;
        m_bEntryPending = false;
        // Lets OnTowerMessage treat a following state 1 as the start of a new stay, with greeting
        // and countdown.
        m_iLastTowerState = -1;
        ShowReserveLobby(true);
    }
    return bSent;
}

bool CAppLevelTrialSystem::SendLeaveOnMapChange()
{
    return m_bTrialMode && Send(12, 0);
}

bool CAppLevelTrialSystem::SendLeave()
{
    return m_bTrialMode && Send(6, 0);
}

void CAppLevelTrialSystem::CloseReserve()
{
    if (!m_bTrialMode)
        return;
    m_bTrialMode = false;
    m_bEntryPending = false;
    // A timer left running would go on overwriting m_fRemaining and, at its end, close whatever
    // entry window is open by then.
    if (CTimerCommandMgr* pkTimers = CTimerCommandMgr::GetInstancePointer())
        pkTimers->Remove(EXIT_TIMER);
    CloseAllWindows();
    ShowReserveLobby(false);
}

void CAppLevelTrialSystem::CancelAccept()
{
    // OnEnterAccept sets this flag and SendEnter clears it when the player becomes reserved. A
    // late refusal after that therefore does nothing and the reservation stays.
    if (!m_bEntryPending)
        return;
    m_bTrialMode = false;
    m_bEntryPending = false;
    if (CTimerCommandMgr* pkTimers = CTimerCommandMgr::GetInstancePointer())
        pkTimers->Remove(EXIT_TIMER);
    CloseAllWindows();
}

void CAppLevelTrialSystem::ShowNoticeBox(const char* pcTitleKey, const char* pcTextKey, const char* pcParameter)
{
    CAppNetBoxLayout kLayout;
    kLayout.m_kTitle = TrialText(pcTitleKey);
    std::string kText = TrialText(pcTextKey);
    if (pcParameter)
    {
        // Replaced by hand instead of through a format function, so other percent signs in the
        // translated text do no harm. Only the first "%s" is filled: "Level %s needed" with "15"
        // gives "Level 15 needed". A text without it is shown unchanged and the parameter is
        // dropped.
        const std::size_t stAt = kText.find("%s");
        if (stAt != std::string::npos)
            kText.replace(stAt, 2, pcParameter);
    }
    kLayout.m_kText = kText;
    kLayout.m_iKind = 0;
    kLayout.m_iPosition = 1;
    kLayout.m_bModal = true;
    // The button also takes the NPC dialog back to its first page.
    kLayout.m_kLeftLinks = {{"CID_PORTRAIT_CHANGESTATE", "0"}, {"CID_CLOSETOWER_REQUEST", "0"}};
    CAppNetMessageBox::Get()->ShowLayout(kLayout);
}

// Takes over the time left at the moment of opening: 20 seconds into a 90-second countdown the box
// starts at 70. The links are command names without arguments, so the answer comes back through
// the trial's registered commands and not through a return value.
void CAppLevelTrialSystem::ShowConfirmBox(const char* pcTitleKey, const char* pcTextKey, const char* pcOK,
                                          const char* pcOKCaption, const char* pcCancel, const char* pcCancelCaption)
{
    CAppNetBoxLayout kLayout;
    kLayout.m_kTitle = TrialText(pcTitleKey);
    kLayout.m_kText = TrialText(pcTextKey);
    kLayout.m_iKind = 1;
    kLayout.m_iPosition = 1;
    kLayout.m_bModal = true;
    kLayout.m_kLeftLinks = {{pcOK, ""}};
    kLayout.m_kLeftCaption = TrialText(pcOKCaption);
    kLayout.m_kRightLinks = {{pcCancel, ""}};
    kLayout.m_kRightCaption = TrialText(pcCancelCaption);
    // The box counts down what is left of the running countdown and then cancels.
    kLayout.m_fCountDown = m_fRemaining > 0.0f ? m_fRemaining : 0.0f;
    // One number is kept, so a further confirmation replaces the one remembered before.
    m_iConfirmBox = CAppNetMessageBox::Get()->ShowLayout(kLayout);
}

void CAppLevelTrialSystem::ShowEnterConfirm()
{
    ShowConfirmBox("TOWER_ENTER_CONFIRM", "TOWER_ENTER_CONFIRM_MSG", "CID_LEVELTRIAL_ENTER", "ENTER",
                   "CID_LEVELTRIAL_REFUSE", "TOWER_BUTTON_ENTER_LATER");
}

void CAppLevelTrialSystem::ShowExitConfirm()
{
    ShowConfirmBox("EXIT", "TOWER_EXIT_CONFIRM_MSG", "CID_LEVELTRIAL_EXIT_RUN", "EXIT", "CID_LEVELTRIAL_EXIT_CANCEL",
                   "CANCEL");
}

// Unlike the confirmations, this box does not store its number, so GetConfirmBox does not report
// it.
void CAppLevelTrialSystem::ShowExitNotice()
{
    CAppNetBoxLayout kLayout;
    kLayout.m_kTitle = TrialText("EXIT");
    kLayout.m_kText = TrialText("TOWER_EXIT_CONFIRM_MSG");
    kLayout.m_iKind = 0;
    kLayout.m_iPosition = 1;
    kLayout.m_bModal = false;
    kLayout.m_kRightLinks = {{"CID_LEVELTRIAL_EXIT_RUN", ""}};
    kLayout.m_kRightCaption = TrialText("EXIT");
    kLayout.m_fCountDown = m_fRemaining > 0.0f ? m_fRemaining : 0.0f;
    CAppNetMessageBox::Get()->ShowLayout(kLayout);
}

UIObjectBase* CAppLevelTrialSystem::OpenWindow(Window eWindow, std::int16_t sX, std::int16_t sY)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (!pkUI)
        return nullptr;
    const TrialWindow& kWindow = s_akTrialWindows[eWindow];
    // A form that is already loaded is reused, so repeated messages can call this freely without
    // loading the layout again.
    UIObjectBase* pkForm = pkUI->FindForm(kWindow.m_pcForm);
    if (!pkForm && g_pkAppPathManager)
    {
        const std::string kPath = std::string(g_pkAppPathManager->m_szUIXmlPath) + kWindow.m_pcLayout;
        // LoadLayout only tells whether it succeeded, so the form has to be looked up again by its
        // name afterwards.
        if (NiEngineFile::Exists(kPath.c_str()) && pkUI->LoadLayout(kPath.c_str(), 0))
            pkForm = pkUI->FindForm(kWindow.m_pcForm);
    }
    if (!pkForm)
        return nullptr;
    // A negative x keeps the position from the layout file, and sY is then ignored as well.
    if (sX >= 0)
        pkForm->SetPos(sX, sY);
    pkForm->SetShow(true);
    return pkForm;
}

// Can be called for a window that is not open: there is no form to take away, and the data items
// are removed all the same.
void CAppLevelTrialSystem::CloseWindow(Window eWindow)
{
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        if (UIForm* pkForm = pkUI->FindForm(s_akTrialWindows[eWindow].m_pcForm))
        {
            pkForm->SetShow(false);
            pkUI->RemoveForm(0, pkForm);
        }
    CAppDataItemSet& kItems = m_akItems[eWindow];
    // The two lists are created only for the result window by FillResultView; for the other
    // windows neither name is found. The cast relies on both names being made as eSTRUCTLIST.
    for (const char* pcList : {"DID_OUR_MEMBER_LIST", "DID_RANKER_MEMBER_LIST"})
        if (CAppDataItem* pkList = kItems.Find(pcList))
            static_cast<CAppStructListData*>(pkList)->RemoveAll();
    kItems.RemoveAll();
    if (eWindow == ENTRY_WINDOW)
        m_fCountdownStart = 0.0f;
}

void CAppLevelTrialSystem::CloseAllWindows()
{
    for (std::uint8_t i = 0; i < WINDOW_COUNT; ++i)
        CloseWindow(static_cast<Window>(i));
}

// The kind matters only when the item is created. A later call gets the existing item whatever
// kind it asks for, so a name must keep one kind within its window, as the list casts in
// FillResultView depend on it.
CAppDataItem* CAppLevelTrialSystem::WindowItem(Window eWindow, const char* pcName, nsDataType eType)
{
    CAppDataItemSet& kItems = m_akItems[eWindow];
    CAppDataItem* pkItem = kItems.Find(pcName);
    return pkItem ? pkItem : kItems.Add(pcName, eType);
}

void CAppLevelTrialSystem::SetWindowText(Window eWindow, const char* pcName, const char* pcText)
{
    if (CAppDataItem* pkItem = WindowItem(eWindow, pcName, eSTRING))
        pkItem->SetText(pcText);
}

void CAppLevelTrialSystem::SetWindowUInt(Window eWindow, const char* pcName, std::uint32_t uiValue)
{
    if (CAppDataItem* pkItem = WindowItem(eWindow, pcName, eUINT))
        pkItem->SetIntValue(uiValue);
}

// The timer of the same name is removed first, so that an earlier countdown does not run beside
// the new one and end it too soon.
void CAppLevelTrialSystem::RestartCountdown(const char* pcTimer, float fSeconds)
{
    CTimerCommandMgr* pkTimers = CTimerCommandMgr::GetInstance();
    pkTimers->Remove(pcTimer);
    m_fCountdownStart = TrialNow();
    // Set at once, so a box opened before the first tick already counts from the right number of
    // seconds.
    m_fRemaining = fSeconds;
    pkTimers->Add(new CAppLevelTrialTimer, pcTimer, m_fCountdownStart, fSeconds);
}

// 125 gives 2 minutes and 5 seconds. There are no hours, so 3725 gives 62 minutes and 5 seconds.
void CAppLevelTrialSystem::SplitSeconds(std::int32_t iTime, std::int32_t& iMinutes, std::int32_t& iSeconds)
{
    if (iTime < 0)
        iTime = 0;
    iMinutes = iTime / 60;
    iSeconds = iTime % 60;
}

void CAppLevelTrialSystem::SplitMilliseconds(std::uint32_t uiTime, std::uint32_t& uiHours, std::uint32_t& uiMinutes,
                                             std::uint32_t& uiSeconds)
{
    // The fraction of a second is dropped: 3725999 ms gives 3725 seconds, which is 1 hour, 2
    // minutes and 5 seconds.
    const std::uint32_t uiWhole = uiTime / 1000;
    uiHours = uiWhole / 3600;
    uiMinutes = (uiWhole % 3600) / 60;
    uiSeconds = uiWhole % 60;
}

std::string CAppLevelTrialSystem::GetFaceIconName(std::uint8_t ucClass, std::uint8_t ucGender)
{
    // Class 3 with gender 1 gives 4 x 3 + 2 x 1 = 14, so "ccf14". The sum is made in int, so it
    // cannot wrap at 255, and it is always even.
    return "ccf" + std::to_string(4 * ucClass + 2 * ucGender);
}

void CAppLevelTrialSystem::OnRequestResult(std::uint32_t uiCode)
{
    switch (uiCode)
    {
    case 0:
        CAppChatGameServices::Get()->ShowMessage("SUCCESS_RESERVATION", {});
        break;
    case 1:
        ShowNoticeBox("TOWER_REQUEST_FAIL_TITLE", "TOWER_REQUEST_FAIL_MSG_IN");
        break;
    case 2:
        ShowNoticeBox("TOWER_REQUEST_FAIL_TITLE", "TOWER_REQUEST_FAIL_MSG_BOSS");
        break;
    case 3:
        ShowNetBox("FAILURE", "TOWER_REQUEST_ALREADY");
        break;
    case 4:
        ShowNetBox("FAILURE", "CANCEL_RESERVATION");
        CloseWindow(WAIT_WINDOW);
        CloseWindow(ENTRY_WINDOW);
        break;
    default:
        break;
    }
}

// A later message finds the window open and its items present, so in effect just the number
// changes.
void CAppLevelTrialSystem::OnWaitOrder(std::int32_t iPlace)
{
    if (!OpenWindow(WAIT_WINDOW, 220, 0))
        return;
    SetWindowText(WAIT_WINDOW, "DID_LEVEL_TRIAL_WAIT_ORDER", TrialText("WAITINGTIME"));
    SetWindowUInt(WAIT_WINDOW, "DID_LEVEL_TRIAL_WAIT_ORDER_NUM", static_cast<std::uint32_t>(iPlace));
    SetWindowText(WAIT_WINDOW, "DID_LEVEL_TRIAL_WAIT_ENTER_STRING", TrialText("ENTER"));
}

void CAppLevelTrialSystem::OnEnterAccept(std::int32_t iSeconds)
{
    if (TrialLandLevel() < MIN_LEVEL)
    {
        ShowNoticeBox("TOWER_REQUEST_FAIL_TITLE", "TOWER_REQUEST_LEVEL_NOT_REACHED");
        return;
    }
    // The wait window is closed only after the entry window has opened. If that fails, the player
    // keeps the wait window, no timer starts and no entry is pending.
    if (!OpenWindow(ENTRY_WINDOW, 220, 0))
        return;
    CloseWindow(WAIT_WINDOW);
    SetWindowText(ENTRY_WINDOW, "DID_LEVEL_TRIAL_ENTER_ACCEPT_TITLE", TrialText("TOWER_ENTER"));
    std::int32_t iMinutes = 0;
    std::int32_t iRest = 0;
    SplitSeconds(iSeconds, iMinutes, iRest);
    UpdateCountdownText(iMinutes, iRest);
    SetWindowText(ENTRY_WINDOW, "DID_LEVEL_TRIAL_ENTER_ACCEPT_BUTTON_TEXT", TrialText("ENTER"));
    // The timer runs on ACCEPT_SECONDS; the seconds of the message supply only the text shown
    // until the first tick.
    RestartCountdown(ACCEPT_TIMER, ACCEPT_SECONDS);
    m_bEntryPending = true;
}

// Reuses the entry window, which is why the title and button texts are written again. Each call
// restarts the timer, so the countdown follows the time in the latest tower message.
void CAppLevelTrialSystem::ShowExitCountdown(std::int32_t iSeconds)
{
    if (OpenWindow(ENTRY_WINDOW, 220, 0))
    {
        SetWindowText(ENTRY_WINDOW, "DID_LEVEL_TRIAL_ENTER_ACCEPT_TITLE", TrialText("TOWER_REMAIN_TIME"));
        std::int32_t iMinutes = 0;
        std::int32_t iRest = 0;
        SplitSeconds(iSeconds, iMinutes, iRest);
        UpdateCountdownText(iMinutes, iRest);
        SetWindowText(ENTRY_WINDOW, "DID_LEVEL_TRIAL_ENTER_ACCEPT_BUTTON_TEXT", TrialText("EXIT"));
        CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
        if (UIObjectBase* pkButton = pkUI ? pkUI->FindObject("UID_ACCEPT") : nullptr)
        {
            // The same button otherwise accepts the offer, so its old command links must go before
            // the exit command is added. If the command is not found, the button is left without a
            // link.
            pkButton->ClearCommandLinks();
            const CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
            const std::int32_t iExit = pkCommands ? pkCommands->GetCommandID("CID_LEVELTRIAL_EXIT") : -1;
            if (iExit >= 0)
                pkButton->AddCommandLink(iExit, "");
        }
    }
    // The countdown to the exit runs whether or not the window could be shown.
    RestartCountdown(EXIT_TIMER, static_cast<float>(iSeconds < 0 ? 0 : iSeconds));
}

void CAppLevelTrialSystem::UpdateCountdownText(std::int32_t iMinutes, std::int32_t iSeconds)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    // WindowItem creates missing items, so without this test a tick after the window has closed
    // would bring its data items back.
    if (!pkUI || !pkUI->FindForm(ENTRY_FORM))
        return;
    // The red starts at 00:10. 01:05 stays white because the minutes are not 0 yet. Red is made by
    // taking green and blue down to 0.
    const bool bRed = iMinutes == 0 && iSeconds <= 10;
    const float fOther = bRed ? 0.0f : 1.0f;
    if (CAppDataItem* pkMinutes = WindowItem(ENTRY_WINDOW, "DID_LEVEL_TRIAL_ENTER_MINUTES", eSTRING))
        pkMinutes->SetColoredText(TrialTwoDigits(iMinutes).c_str(), 1.0f, fOther, fOther, 1.0f);
    if (CAppDataItem* pkSeconds = WindowItem(ENTRY_WINDOW, "DID_LEVEL_TRIAL_ENTER_SECONDS", eSTRING))
        pkSeconds->SetColoredText(TrialTwoDigits(iSeconds).c_str(), 1.0f, fOther, fOther, 1.0f);
}

// Both timers end here, the one for accepting and the one for the exit, as they share the entry
// window.
void CAppLevelTrialSystem::OnCountdownFinished()
{
    m_iConfirmBox = -1;
    CloseWindow(ENTRY_WINDOW);
}

void CAppLevelTrialSystem::OnTowerMessage(const TowerState& kState)
{
    // States 0, 2, 3 and 4 restart the exit countdown; state 1 does so only at the start of a
    // stay, and an unknown state does not.
    bool bCountdown = true;
    switch (kState.m_ucState)
    {
    case 0:
        TrialCentreMessage("TOWER_MSG_WAITPARTYMEMBER");
        break;
    case 1:
        // Only the first state of a stay greets; later ones change the floor alone.
        bCountdown = m_iLastTowerState == -1;
        // After SendEnter the last state is -1, so a first state 1 greets and starts the
        // countdown. The next 1 finds 1 there and goes straight on to the radar text.
        if (bCountdown)
        {
            TrialCentreMessage("TOWER_MSG_YOUAREIN");
            TrialCentreMessage("TOWER_MSG_WAITPARTYMEMBER");
        }
        break;
    case 2:
        CloseWindow(CLEAR_WINDOW);
        // A repeated state 2 does not repeat the message, though the countdown is still restarted.
        if (m_iLastTowerState != 2)
            TrialCentreMessage("TOWER_MSG_READYFORHUNT");
        break;
    case 3:
        TrialCentreMessage("TOWER_MSG_HUNTWASSTARTED");
        break;
    case 4:
        // The window stays open until a state 2 closes it or the trial's windows are closed
        // together.
        OpenWindow(CLEAR_WINDOW, -1, 0);
        TrialCentreMessage("TOWER_MOVE_TO_NEXT_FLOOR");
        break;
    default:
        bCountdown = false;
        break;
    }
    // Part seconds are dropped, so 59999 ms starts at 59. The largest 32-bit value divided by 1000
    // still fits the signed type.
    if (bCountdown)
        ShowExitCountdown(static_cast<std::int32_t>(kState.m_uiRemainingMs / 1000));
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer())
    {
        char acFloor[128];
        const char* pcFloor = TrialText("FLOOR");
        // The floor counts from 0 but is shown from 1: floor 2 of 10 reads "3" and "10", each
        // followed by the translated word. A text too long for the buffer is cut off.
        std::snprintf(acFloor, sizeof acFloor, "%d %s / %d %s", kState.m_ucFloor + 1, pcFloor, kState.m_ucFloorCount,
                      pcFloor);
        pkRadar->SetAreaText(acFloor);
    }
    // Kept only now, because the cases above compare with the state of the message before.
    m_iLastTowerState = kState.m_ucState;
    m_ucFloor = kState.m_ucFloor;
}

void CAppLevelTrialSystem::OnRankData(const std::uint8_t* pucRanking)
{
    // The caller must have made sure of RANKING_SIZE readable bytes. Nothing is drawn here; the
    // block is used the next time the result window is filled.
    std::memcpy(m_aucRanking, pucRanking, RANKING_SIZE);
}

void CAppLevelTrialSystem::OnTowerOut(const std::uint8_t* pucResult)
{
    // Copied before the window opens, because FillResultView reads the kept block and not the
    // message.
    std::memcpy(m_aucResult, pucResult, RESULT_SIZE);
    m_fCountdownStart = TrialNow();
    // No timer is started here. The value is what a box opened afterwards starts counting down
    // from.
    m_fRemaining = AFTER_EXIT_SECONDS;
    ShowResultView();
    TrialCentreMessage("TOWER_OUT");
    // Not -1, so a state 1 arriving after the exit does not greet; only SendEnter prepares a new
    // greeting.
    m_iLastTowerState = 0;
}

// Works from the kept blocks, so the window can be opened again without a new message. Before a
// result has arrived the block is zero: the own floor reads 1, no time is written and the member
// list is empty.
void CAppLevelTrialSystem::ShowResultView()
{
    if (!OpenWindow(RESULT_WINDOW, -1, 0))
        return;
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        if (UIObjectBase* pkList = pkUI->FindObject("UID_RANKER_MEMBER_LIST"))
            pkList->SetShow(true);
    FillResultView();
}

std::string CAppLevelTrialSystem::GetPartyFaceFile(std::uint8_t ucClass, std::uint8_t ucGender)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // The ten combinations of classes 0 to 4 and genders 0 and 1 get records 0 to 9: class 2 with
    // gender 1 is record 7.
    const CAppCharacterResRecord* pkRecord =
        pkTables ? pkTables->GetPlayerResRecord(static_cast<std::uint16_t>(ucClass + 5 * ucGender)) : nullptr;
    if (!pkRecord || !g_pkAppPathManager)
        return std::string();
    // The name may fill its field without a closing zero, so the length is limited to the field.
    const std::string kName(pkRecord->m_acName, strnlen(pkRecord->m_acName, sizeof pkRecord->m_acName));
    if (kName.empty())
        return std::string();
    char acFile[CAppPathManager::PATH_SIZE + 64];
    std::snprintf(acFile, sizeof acFile, "%s%s\\partyface.png", g_pkAppPathManager->GetResourcePath(0), kName.c_str());
    return acFile;
}

void CAppLevelTrialSystem::ShowBestPartyFaces(const std::uint8_t* pucBest)
{
    constexpr std::size_t PLACES = 6;
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (!pkUI)
        return;
    // Byte 0 is the member count, followed by pairs of class and gender: member 2 has bytes 5 and
    // 6. The limit of six keeps the reads within the pairs, which end at byte 12.
    const std::size_t stMembers = pucBest[0] < PLACES ? pucBest[0] : PLACES;
    for (std::size_t i = 0; i < stMembers; ++i)
    {
        char acName[32];
        std::snprintf(acName, sizeof acName, "UID_TOP_RANKER_ICON%d", static_cast<int>(i));
        auto* pkIcon = NiCastTo<UIStaticImage>(pkUI->FindObject(acName));
        const std::string kFile = GetPartyFaceFile(pucBest[1 + 2 * i], pucBest[2 + 2 * i]);
        // One missing control or picture skips just that member; the others are still shown.
        if (!pkIcon || kFile.empty() || !NiEngineFile::Exists(kFile.c_str()))
            continue;
        // Taken before the image is set and put back afterwards, so the control keeps its place
        // and size from the layout.
        const UIRect kRect = pkIcon->GetRect();
        pkIcon->SetImageFile(kFile.c_str(), 0, 0, kRect.GetWidth(), kRect.GetHeight());
        pkIcon->SetRect(kRect);
        pkIcon->SetShow(true);
    }
}

// Fills the window from the two kept blocks. The result is a count, six members of 58 bytes, the
// floor at 1 + 6 x 58 = 349 and the time at 350. The ranking is 360 / 72 = 5 parties, the best
// first. A party holds its count at 0, class and gender pairs from 1, the floor at 13, the time at
// 14 and the leader's name at 18.
void CAppLevelTrialSystem::FillResultView()
{
    constexpr std::size_t MEMBER_SIZE = 58;
    constexpr std::size_t PARTY_SIZE = 72;
    constexpr std::size_t PARTY_COUNT = RANKING_SIZE / PARTY_SIZE;
    constexpr std::size_t PLACES = 6;
    // Returns the named list, empty and ready for rows. The layout is made only once per item,
    // while the rows are cleared on each call, so filling an open window again does not double
    // them. Icons come first in the layout, so the string indexes start after them: 3 to 7 for the
    // own party, 6 to 13 for the others.
    const auto MakeList = [this](const char* pcName, std::uint16_t usIcons, std::uint16_t usStrings)
    {
        auto* pkList = static_cast<CAppStructListData*>(WindowItem(RESULT_WINDOW, pcName, eSTRUCTLIST));
        if (pkList && !pkList->GetLayout())
        {
            auto* pkLayout = new CAppStructLayout;
            for (std::uint16_t i = 0; i < usIcons; ++i)
                pkLayout->AddMember(eICON);
            for (std::uint16_t i = 0; i < usStrings; ++i)
                pkLayout->AddMember(eSTRING);
            pkList->SetLayout(pkLayout);
        }
        if (pkList)
            pkList->RemoveAll();
        return pkList;
    };

    // The own party: the floor reached, the time, one row per member.
    std::uint32_t uiHours = 0, uiMinutes = 0, uiSeconds = 0;
    SetWindowUInt(RESULT_WINDOW, "DID_LAST_STAGE", m_aucResult[349] + 1u);
    // A time of 0 leaves the three time items unwritten.
    if (const std::uint32_t uiTime = TrialU32(m_aucResult + 350))
    {
        SplitMilliseconds(uiTime, uiHours, uiMinutes, uiSeconds);
        SetWindowUInt(RESULT_WINDOW, "DID_LAST_HOURS", uiHours);
        SetWindowUInt(RESULT_WINDOW, "DID_LAST_MINUTES", uiMinutes);
        SetWindowUInt(RESULT_WINDOW, "DID_LAST_SECONDS", uiSeconds);
    }
    CAppStructListData* pkOurs = MakeList("DID_OUR_MEMBER_LIST", 3, 5);
    // More than six members would run into the floor and time bytes behind the last one.
    const std::size_t stMembers = m_aucResult[0] < PLACES ? m_aucResult[0] : PLACES;
    for (std::size_t i = 0; i < stMembers && pkOurs; ++i)
    {
        // Member 1 starts at byte 59. Its bytes 0 and 1 choose the face icon, 2 and 3 are the
        // numbers shown after "LV", and the name follows from 4.
        const std::uint8_t* pucMember = m_aucResult + 1 + i * MEMBER_SIZE;
        CAppStructData* pkRow = pkOurs->AddStruct();
        if (!pkRow)
        {
            // Closing also removes the list that pkOurs points to, so the method has to return at
            // once.
            CloseWindow(RESULT_WINDOW);
            return;
        }
        pkRow->SetIcon(0, GetFaceIconName(pucMember[0], pucMember[1]).c_str(), 1, nullptr, 0.0f, 0.0f, true);
        pkRow->SetString(3, "LV");
        pkRow->SetString(4, TrialDecimal(pucMember[2]).c_str());
        pkRow->SetString(5, "LV");
        pkRow->SetString(6, TrialDecimal(pucMember[3]).c_str());
        pkRow->SetString(7, TrialName(pucMember + 4).c_str());
    }
    // Sent once after the last row instead of for each one.
    if (pkOurs)
        pkOurs->Notify(0, 0, nullptr);

    // The best party: leader, floor and time.
    const std::uint8_t* pucBest = m_aucRanking;
    SetWindowText(RESULT_WINDOW, "DID_TOP_RANKER_LEADER_NAME", TrialName(pucBest + 18).c_str());
    SetWindowText(RESULT_WINDOW, "DID_TOP_RANKER_LAST_STAGE", TrialDecimal(pucBest[13] + 1u).c_str());
    SetWindowText(RESULT_WINDOW, "DID_TOP_RANKER_READER_NAME_FLOOR", TrialText("FLOOR"));
    SplitMilliseconds(TrialU32(pucBest + 14), uiHours, uiMinutes, uiSeconds);
    SetWindowUInt(RESULT_WINDOW, "DID_TOP_RANKER_LAST_HOURS", uiHours);
    SetWindowUInt(RESULT_WINDOW, "DID_TOP_RANKER_LAST_MINUTES", uiMinutes);
    SetWindowUInt(RESULT_WINDOW, "DID_TOP_RANKER_LAST_SECONDS", uiSeconds);
    ShowBestPartyFaces(pucBest);

    // The other parties, up to the first without members.
    CAppStructListData* pkOthers = MakeList("DID_RANKER_MEMBER_LIST", 6, 8);
    // Starts at 1 because party 0 has been shown above; the other four begin at bytes 72, 144, 216
    // and 288.
    for (std::size_t p = 1; p < PARTY_COUNT && pkOthers; ++p)
    {
        const std::uint8_t* pucParty = m_aucRanking + p * PARTY_SIZE;
        // A count above the six places is taken as six, for the icons and the member text alike.
        const std::uint8_t ucCount = pucParty[0] < PLACES ? pucParty[0] : static_cast<std::uint8_t>(PLACES);
        if (ucCount == 0)
            break;
        CAppStructData* pkRow = pkOthers->AddStruct();
        if (!pkRow)
        {
            CloseWindow(RESULT_WINDOW);
            return;
        }
        // All six icons are set even for a smaller party. Free places get "ccf53", an odd number
        // that GetFaceIconName cannot produce.
        for (std::size_t i = 0; i < PLACES; ++i)
        {
            const std::string kIcon =
                i < ucCount ? GetFaceIconName(pucParty[1 + 2 * i], pucParty[2 + 2 * i]) : std::string("ccf53");
            pkRow->SetIcon(static_cast<std::uint32_t>(i), kIcon.c_str(), 1, nullptr, 0.0f, 0.0f, true);
        }
        const std::string kLeader = TrialName(pucParty + 18);
        // The leader is named separately and not counted: a party of four gives 3. The count is at
        // least 1 here, so this cannot become negative.
        const std::int32_t iOthers = ucCount - 1;
        pkRow->SetString(6, CAppStringTable::Get()->FormatString("TOWER_MEMBER_DESC", iOthers, kLeader.c_str()));
        pkRow->SetString(7, TrialDecimal(pucParty[13] + 1u).c_str());
        pkRow->SetString(8, TrialText("FLOOR"));
        SplitMilliseconds(TrialU32(pucParty + 14), uiHours, uiMinutes, uiSeconds);
        pkRow->SetString(9, TrialDecimal(uiHours).c_str());
        pkRow->SetString(10, ":");
        pkRow->SetString(11, TrialDecimal(uiMinutes).c_str());
        pkRow->SetString(12, ":");
        pkRow->SetString(13, TrialDecimal(uiSeconds).c_str());
    }
    if (pkOthers)
        pkOthers->Notify(0, 0, nullptr);
}
