// CAppLoginLogOutLoadingState: the login stage's loading state on the way back from the world (state 8). It
// shows the loading picture of the map the stage was created for, asks the world server for the character list
// again, resets what every game system holds of the character that left (the log-out reset) and hides the game's
// windows; it hands over to the character selection when the list has arrived (login flow state 14).
//
// A list that never arrives would leave the player on the loading screen: after 60 s the box "QUITGAME" /
// "ERR_CLOSEFROMSERVER" offers to quit (its buttons run "CID_EXITCLIENT").
// Main thread.
#pragma once

#include <cstddef>

#include "CAppLoginLoadingState.h"

class CAppLoginLogOutLoadingState : public CAppLoginLoadingState
{
    NiDeclareTypeRecord(CAppLoginLogOutLoadingState, CAppLoginLoadingState)

public:
    static constexpr int32_t STATE_ID = 8;
    static constexpr float LIST_TIMEOUT = 60.0f;

    // One system's part of the log-out reset. A system that this build does not have yet is an empty slot
    // (null), filled by its issue.
    struct ResetEntry
    {
        const char* m_pcSystem;
        void (*m_pfnReset)();
    };

    CAppLoginLogOutLoadingState();

    void EnterState() override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void RenderUI(NiRenderer* pkRenderer) override;
    void ExitState() override;

    // The log-out reset in its order.
    static ResetEntry* GetResetTable(std::size_t& stCount);
    // Runs the resets, then hides the game's forms and layers 2 and 0.
    static void ResetGameSystems();
    // The forms hidden by name.
    static const char* const* GetHiddenForms(std::size_t& stCount);

    bool HasTimedOut() const { return m_bTimedOut; }

private:
    float m_fWaited = 0.0f;
    bool m_bTimedOut = false;
};
