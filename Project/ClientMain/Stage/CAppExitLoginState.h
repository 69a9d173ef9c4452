// CAppExitLoginState: the login stage's exit state (state 2), entered from the character selection once the chosen
// character's data is downloaded (login flow state 19). It shows the loading picture of the character's map,
// loads the in-game layouts (once per run), binds the game systems to their windows (every entry), and in its
// second update posts the stage change into the world stage of the character's map. Main thread.
//
// A map this client cannot enter (its type has no world stage, or it is not in the map table) shows the
// "QUITGAME" box that ends the client, so the player is not left on the loading screen.
#pragma once

#include <cstdint>

#include "CAppExitState.h"

class CAppExitLoginState : public CAppExitState
{
    NiDeclareTypeRecord(CAppExitLoginState, CAppExitState)

public:
    static constexpr int32_t STATE_ID = 2;
    static constexpr int32_t BIND_STEP_COUNT = 40;
    // No world stage for the map type.
    static constexpr int32_t NO_STAGE = -1;

    using BindStep = void (*)();

    CAppExitLoginState();

    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;

    // Resets the UI's interaction, frees unheld UI textures, closes every message box, then loads the four in-game
    // layouts unless a previous entry has loaded them.
    static void LoadGameUI();
    // Runs the game systems' binding steps in their order (an unbuilt system's slot is empty), then gives the
    // icon sets and arrays their types by name and shows the buff view.
    static void BindGameSystems();
    // A game system's binding step at its place 0-39 in the order (null empties the slot).
    static void SetBindStep(int32_t iIndex, BindStep pfnStep);
    // The world stage a map type is played in, or NO_STAGE.
    static int32_t StageTypeOfMap(int32_t iMapType);

    int32_t GetUpdateCount() const { return m_iUpdateCount; }
    bool AreSystemsBound() const { return m_ucSystemsBound != 0; }

private:
    uint8_t m_ucSystemsBound = 0;
    int32_t m_iUpdateCount = 0;
};
