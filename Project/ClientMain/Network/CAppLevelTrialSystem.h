// CAppLevelTrialSystem: the level trial, a tower a party climbs floor by floor against time. This client sends the
// family-33 requests of entering, arriving on a tower floor and leaving (arrival and exit only in the trial mode:
// set by entering, cleared by EndTrial) and takes the family's answers: the reservation result (a game message or
// a box), the place in the waiting queue (the wait window), the offer to enter (the entry window with a 90-second
// countdown, the timed command "TCID_ACCEPT"), the tower's state (centre-screen messages, the floor on the radar
// and the countdown to the tower's exit, the timed command "TCID_EXIT", in the entry window), the ranking and the
// party's own result (both stored whole; leaving keeps the time and 300 seconds as the countdown to the exit).
// While the player takes part the lobby reservation button "UID_RESERVELOBBY" shows; ending the trial hides it and
// stops the exit countdown. The windows are the forms "UID_LEVEL_TRIAL_WAIT", "UID_LEVEL_TRIAL_ENTER_ACCEPT",
// "UID_LEVEL_TRIAL_CLEAR" and "UID_LEVEL_TRIAL_INFO_VIEW", loaded from their layouts in the UI folder on first
// need; a window that does not load stays closed and its texts are left alone.
//
// An AppSingletonBase singleton created by the client's start-up (or on first use). Main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"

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

    // (33, 10) with 1; then the mode is set, the entry offer is over, the last tower state is -1 and the lobby
    // reservation button shows.
    bool SendTowerEnter();
    // (33, 12) and (33, 6), one byte each; false without sending outside the mode.
    bool SendTowerArrived();
    bool SendTowerExit();
    // When the mode is set: clears it, stops the exit countdown and hides the lobby reservation button.
    void EndTrial();

    // The family's answers.
    // 0: "SUCCESS_RESERVATION" as a game message; 1, 2: the level trial's failure box; 3, 4: a "FAILURE" box (4
    // also closes the wait and entry windows); other codes nothing.
    void OnRequestResult(std::uint32_t uiCode);
    // The wait window shows the place in the queue.
    void OnWaitOrder(std::int32_t iPlace);
    // Below the level the level box; else the entry window with the offer's minutes and seconds, the wait window
    // closed and "TCID_ACCEPT" restarted with 90 seconds.
    void OnEnterAsk(std::int32_t iSeconds);
    // Centre messages by state, the exit countdown (states 0, 2, 3, 4 and the first 1 of a stay), the floor on the
    // radar; the state and floor are kept.
    void OnTowerState(const TowerState& kState);
    void OnRanking(const std::uint8_t* pucRanking);
    // The result is kept with the time and 300 seconds of exit countdown, the result window shows, "TOWER_OUT".
    void OnResult(const std::uint8_t* pucResult);

    // The entry window as the countdown to the tower's exit: "TOWER_REMAIN_TIME", the minutes and seconds, an
    // "EXIT" button running "CID_LEVELTRIAL_EXIT"; "TCID_EXIT" restarted with the seconds.
    void ShowExitCountdown(std::int32_t iSeconds);
    // The countdown's minutes and seconds in the entry window (two digits at least; red in the last ten seconds).
    void UpdateCountdownText(std::int32_t iMinutes, std::int32_t iSeconds);
    // A countdown ran out: the entry window closes.
    void OnCountdownFinished();
    void SetRemainingSeconds(float fSeconds) { m_fRemaining = fSeconds; }

    // Minutes and seconds of a time in seconds (a negative time counts as 0).
    static void SplitSeconds(std::int32_t iTime, std::int32_t& iMinutes, std::int32_t& iSeconds);

    bool IsTrialMode() const { return m_bTrialMode; }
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
    CAppLevelTrialSystem() = default;
    bool Send(std::uint8_t ucSubtype, std::uint8_t ucValue);
    // The form, loaded from its layout on first need, placed (unless the position is negative) and shown; null
    // when it cannot be had.
    UIObjectBase* OpenWindow(const char* pcForm, const char* pcLayout, std::int16_t sX, std::int16_t sY);
    static void CloseWindow(const char* pcForm);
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
};
