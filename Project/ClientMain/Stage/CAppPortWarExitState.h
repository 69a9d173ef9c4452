// CAppPortWarExitState: the port-war stage's exit state (state 2). It shows the destination's loading picture on
// a white background, updates the guild-war system every frame and posts its pending stage change once, in the
// first update in which that system is not moving the connection (modes 2 and 3). Every window message is
// swallowed. Leaving it tears the battle field's actors down and enables "UID_RESERVELOBBY" again.
//
// Waiting LOAD_TIMEOUT seconds in modes 0 or 1 shows the "QUITGAME" box that ends the client. Main thread.
#pragma once

#include <cstdint>

#include "CAppExitState.h"

class CAppPortWarStage;

class CAppPortWarExitState : public CAppExitState
{
    NiDeclareTypeRecord(CAppPortWarExitState, CAppExitState)

public:
    static constexpr int32_t STATE_ID = 2;
    static constexpr float LOAD_TIMEOUT = 60.0f;

    explicit CAppPortWarExitState(CAppPortWarStage* pkStage);

    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;

    int32_t GetStep() const { return m_iStep; }
    bool HasGivenUp() const { return m_bGaveUp; }

private:
    CAppPortWarStage* m_pkStage = nullptr;
    int32_t m_iStep = 0;
    float m_fWaited = 0.0f;
    bool m_bGaveUp = false;
};
