// CAppPortWarIdleState: the port-war stage's idle state (state 1), where the player fights on the battle field.
// Entering and leaving it sets the field up and tears it down through the guild-war system; every frame runs the
// land systems in the town's order (the guild-war system among them) under the exception guard; window messages
// go through the camera, the UI, the land systems and the input controller before the state's own keys (Shift+F1
// from authority level 1, the game-master keys Ctrl+F1 to F4, Alt+F4 for the system menu). It never ends by itself.
// Main thread.
#pragma once

#include <cstdint>

#include "CAppStageStateBase.h"

class CAppPortWarIdleState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppPortWarIdleState, CAppStageStateBase)

public:
    static constexpr int32_t STATE_ID = 1;

    CAppPortWarIdleState();

    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // The land update under the guard: a fault writes one "Except.txt" entry and cuts that frame short.
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void PreRender(NiRenderer* pkRenderer) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;

private:
    static void RunUpdate(float fAccumulateTime, float fDeltaTime);
    static bool RunWndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
};
