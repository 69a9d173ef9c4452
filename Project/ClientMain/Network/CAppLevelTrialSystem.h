// CAppLevelTrialSystem: the level trial, a tower a party climbs floor by floor against time. The client asks for a
// place (family 33, subtype 1), shows the place in the waiting queue (the wait window), offers the entry with a
// 90-second countdown (the entry window, timed command "TCID_ACCEPT"), confirms the entry in a box (subtype 10;
// the player is then reserved and the lobby reservation button "UID_RESERVELOBBY" shows), relays the tower's
// state (centre-screen messages, the floor on the radar, the countdown to the tower's exit "TCID_EXIT" in the
// entry window, whose button asks to leave) and on leaving shows the party's result beside the best parties (the
// result window). Leaving (subtype 6) and changing to a tower floor (subtype 12) are sent only while reserved.
// The windows are the forms "UID_LEVEL_TRIAL_WAIT", "UID_LEVEL_TRIAL_ENTER_ACCEPT", "UID_LEVEL_TRIAL_CLEAR" and
// "UID_LEVEL_TRIAL_INFO_VIEW", loaded into UI layer 0 from their layouts in the UI folder on first need and
// released with their data items on closing; a window that does not load stays closed and its texts are left
// alone. The nine commands of the trial ("CID_OPENTOWER_REQUEST", "CID_LEVELTRIAL_*", CmdLevelTrial.h) are
// registered when the system is made.
//
// An AppSingletonBase singleton created by the client's start-up (or on first use). Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"

class UIObjectBase;

class CAppLevelTrialSystem : public AppSingletonBase<CAppLevelTrialSystem>
{
public:
    static constexpr std::int32_t FAMILY = 33;
    static constexpr const char* RESERVE_LOBBY_UI = "UID_RESERVELOBBY";
    static constexpr const char* EXIT_TIMER = "TCID_EXIT";
    static constexpr const char* ACCEPT_TIMER = "TCID_ACCEPT";
    static constexpr const char* WAIT_FORM = "UID_LEVEL_TRIAL_WAIT";
    static constexpr const char* ENTRY_FORM = "UID_LEVEL_TRIAL_ENTER_ACCEPT";
    static constexpr const char* CLEAR_FORM = "UID_LEVEL_TRIAL_CLEAR";
    static constexpr const char* RESULT_FORM = "UID_LEVEL_TRIAL_INFO_VIEW";
    static constexpr std::uint32_t RANKING_SIZE = 360;
    static constexpr std::uint32_t RESULT_SIZE = 356;
    // The player's land level needed to ask for and to enter the tower.
    static constexpr std::int32_t MIN_LEVEL = 15;
    static constexpr float ACCEPT_SECONDS = 90.0f;
    static constexpr float AFTER_EXIT_SECONDS = 300.0f;

    // The tower's state message (33, 5).
    struct TowerState
    {
        std::uint8_t m_ucState = 0; // 0 waiting for members, 1 inside, 2 ready, 3 hunting, 4 next floor
        std::uint32_t m_uiRemainingMs = 0;
        std::uint8_t m_ucFloor = 0; // counted from 0
        std::uint8_t m_ucFloorCount = 0;
    };

    static CAppLevelTrialSystem* GetInstance();
    ~CAppLevelTrialSystem() override;

    // (33, 1): the request for a place.
    bool SendRequest();
    // (33, 10) with 1; when not reserved yet, the player becomes reserved, the entry offer is over, the last
    // tower state is -1 and the lobby reservation button shows.
    bool SendEnter();
    // (33, 12) and (33, 6), one byte each; false without sending when not reserved.
    bool SendLeaveOnMapChange();
    bool SendLeave();
    // Only while reserved: both flags cleared, "TCID_EXIT" removed, every window closed, the lobby reservation
    // button hidden.
    void CloseReserve();
    // Only while an entry is pending: both flags cleared, "TCID_EXIT" removed, every window closed.
    void CancelAccept();

    // The boxes. A notice box (one button, modal, centred) whose button also returns the NPC dialog to its first
    // page; the parameter, when given, is put into the text's "%s".
    void ShowNoticeBox(const char* pcTitleKey, const char* pcTextKey, const char* pcParameter = nullptr);
    // The entry and exit confirmations (two buttons, modal, counting down the seconds left and then cancelling)
    // and the exit notice (not modal, its right button leaves). The confirmation is remembered until a command
    // forgets it.
    void ShowEnterConfirm();
    void ShowExitConfirm();
    void ShowExitNotice();
    void ForgetConfirmBox() { m_iConfirmBox = -1; }
    std::int32_t GetConfirmBox() const { return m_iConfirmBox; }
    // The result window filled from the kept result and ranking blocks.
    void ShowResultView();

    // The family's answers.
    // 0: "SUCCESS_RESERVATION" as a game message; 1, 2: the notice box; 3, 4: a "FAILURE" box (4 also closes the
    // wait and entry windows); other codes nothing.
    void OnRequestResult(std::uint32_t uiCode);
    // The wait window shows the place in the queue.
    void OnWaitOrder(std::int32_t iPlace);
    // Below the level the level notice box; else the entry window with the offer's minutes and seconds, the wait
    // window closed and "TCID_ACCEPT" restarted with 90 seconds.
    void OnEnterAccept(std::int32_t iSeconds);
    // Centre messages by state, the exit countdown (states 0, 2, 3, 4 and the first 1 of a stay), the floor on the
    // radar; the state and floor are kept.
    void OnTowerMessage(const TowerState& kState);
    void OnRankData(const std::uint8_t* pucRanking);
    // The result is kept with the time and 300 seconds of exit countdown, the result window shows filled,
    // "TOWER_OUT".
    void OnTowerOut(const std::uint8_t* pucResult);

    // The entry window as the countdown to the tower's exit: "TOWER_REMAIN_TIME", the minutes and seconds, an
    // "EXIT" button running "CID_LEVELTRIAL_EXIT"; "TCID_EXIT" restarted with the seconds.
    void ShowExitCountdown(std::int32_t iSeconds);
    // The countdown's minutes and seconds in the entry window (two digits at least; red in the last ten seconds).
    void UpdateCountdownText(std::int32_t iMinutes, std::int32_t iSeconds);
    // A countdown ran out: the confirmation is forgotten and the entry window closes.
    void OnCountdownFinished();
    void SetRemainingSeconds(float fSeconds) { m_fRemaining = fSeconds; }

    // Minutes and seconds of a time in seconds (a negative time counts as 0).
    static void SplitSeconds(std::int32_t iTime, std::int32_t& iMinutes, std::int32_t& iSeconds);
    // Hours, minutes and seconds of a time in milliseconds.
    static void SplitMilliseconds(std::uint32_t uiTime, std::uint32_t& uiHours, std::uint32_t& uiMinutes,
                                  std::uint32_t& uiSeconds);
    // "ccf%d" with 4 x class + 2 x gender.
    static std::string GetFaceIconName(std::uint8_t ucClass, std::uint8_t ucGender);
    // The party picture of a class and gender: "<user actor folder><name>\partyface.png" with the name of the
    // player character resource record class + 5 x gender; empty without that record.
    static std::string GetPartyFaceFile(std::uint8_t ucClass, std::uint8_t ucGender);

    bool IsReserved() const { return m_bTrialMode; }
    bool IsEntryPending() const { return m_bEntryPending; }
    std::int32_t GetLastTowerState() const { return m_iLastTowerState; }
    std::uint8_t GetFloor() const { return m_ucFloor; }
    float GetRemainingSeconds() const { return m_fRemaining; }
    float GetCountdownStart() const { return m_fCountdownStart; }
    const std::uint8_t* GetRanking() const { return m_aucRanking; }
    const std::uint8_t* GetResult() const { return m_aucResult; }

    // The tower maps' resource names begin with "map_at".
    static bool IsTowerMap(const char* pcMapName);

private:
    enum Window : std::uint8_t
    {
        RESULT_WINDOW,
        WAIT_WINDOW,
        ENTRY_WINDOW,
        CLEAR_WINDOW,
        WINDOW_COUNT
    };

    CAppLevelTrialSystem();
    bool Send(std::uint8_t ucSubtype, std::uint8_t ucValue);
    // The form, loaded from its layout on first need, placed (unless the position is negative) and shown; null
    // when it cannot be had.
    UIObjectBase* OpenWindow(Window eWindow, std::int16_t sX, std::int16_t sY);
    // The form hidden, taken out of layer 0 and released; its data items removed (lists emptied first).
    void CloseWindow(Window eWindow);
    void CloseAllWindows();
    // The window's data item of the name and kind, made on first use and removed when the window closes.
    CAppDataItem* WindowItem(Window eWindow, const char* pcName, nsDataType eType);
    void SetWindowText(Window eWindow, const char* pcName, const char* pcText);
    void SetWindowUInt(Window eWindow, const char* pcName, std::uint32_t uiValue);
    // Both confirmation boxes: two buttons, modal, the countdown of the seconds left.
    void ShowConfirmBox(const char* pcTitleKey, const char* pcTextKey, const char* pcOK, const char* pcOKCaption,
                        const char* pcCancel, const char* pcCancelCaption);
    void FillResultView();
    // The best party's members as their party pictures on "UID_TOP_RANKER_ICON0" to 5, each over its control's
    // width and height; a picture that is not there leaves its control as it is.
    void ShowBestPartyFaces(const std::uint8_t* pucBest);
    // The named countdown timer restarted with the seconds from now.
    void RestartCountdown(const char* pcTimer, float fSeconds);

    bool m_bTrialMode = false;
    bool m_bEntryPending = false;
    std::int32_t m_iLastTowerState = -1;
    std::uint8_t m_ucFloor = 0;
    float m_fCountdownStart = 0.0f;
    float m_fRemaining = 0.0f;
    std::uint8_t m_aucRanking[RANKING_SIZE] = {};
    std::uint8_t m_aucResult[RESULT_SIZE] = {};
    std::int32_t m_iConfirmBox = -1;
    CAppDataItemSet m_akItems[WINDOW_COUNT];
};
