// CAppLevelTrialSystem: the level trial, a tower a party climbs floor by floor against time. This client keeps its
// mode (the player is taking part: set by entering, cleared by EndTrial) and the last tower state, and sends the
// family-33 requests of entering, arriving on a tower floor and leaving; arrival and exit go out only in the mode.
// While the player takes part the lobby reservation button "UID_RESERVELOBBY" shows; ending the trial hides it and
// stops the countdown to the tower's exit (the timed command "TCID_EXIT"). The waiting, ranking and result windows
// come with the quest and activity systems.
//
// An AppSingletonBase singleton created by the client's start-up. Main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"

class CAppLevelTrialSystem : public AppSingletonBase<CAppLevelTrialSystem>
{
public:
    static constexpr std::int32_t FAMILY = 33;
    static constexpr const char* RESERVE_LOBBY_UI = "UID_RESERVELOBBY";
    static constexpr const char* EXIT_TIMER = "TCID_EXIT";

    static CAppLevelTrialSystem* GetInstance();
    ~CAppLevelTrialSystem() override;

    // (33, 10) with 1; then the mode is set, the last tower state is -1 and the lobby reservation button shows.
    bool SendTowerEnter();
    // (33, 12) and (33, 6), one byte each; false without sending outside the mode.
    bool SendTowerArrived();
    bool SendTowerExit();
    // When the mode is set: clears it, stops the exit countdown and hides the lobby reservation button.
    void EndTrial();

    bool IsTrialMode() const { return m_bTrialMode; }
    std::int32_t GetLastTowerState() const { return m_iLastTowerState; }

    // The tower maps' resource names begin with "map_at".
    static bool IsTowerMap(const char* pcMapName);

private:
    CAppLevelTrialSystem() = default;
    bool Send(std::uint8_t ucSubtype, std::uint8_t ucValue);

    bool m_bTrialMode = false;
    std::int32_t m_iLastTowerState = -1;
};
