// CAppPortWarLoadingState: the port-war stage's loading state (state 0). It updates the guild-war system every
// frame and runs its loading steps, one per update behind the loading screen, only while that system is not moving
// the connection (modes 2 and 3); the steps load the battle field and set the land systems up, step 10 tells the
// server the map is loaded (by the entry mode, as the town does), and the state then finishes into the idle state
// as the town's loading does. Every window message is swallowed. "UID_RESERVELOBBY" is disabled on entry.
//
// A state that cannot finish (the guild-war system in mode 0 or 1, no avatar, or an entry mode the field is not
// entered in, for LOAD_TIMEOUT seconds) shows the "QUITGAME" box that ends the client. Main thread.
#pragma once

#include <cstdint>

#include "CAppWorldLoadingState.h"

class CAppPortWarStage;

class CAppPortWarLoadingState : public CAppWorldLoadingState
{
    NiDeclareTypeRecord(CAppPortWarLoadingState, CAppWorldLoadingState)

public:
    static constexpr int32_t STATE_ID = 0;

    explicit CAppPortWarLoadingState(CAppPortWarStage* pkStage);
    ~CAppPortWarLoadingState() override;

    // Every message counts as handled.
    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void PreRender(NiRenderer* pkRenderer) override;
    void Render(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;


private:
    const char* MapName() const;
    void RunStep(float fAccumulateTime) override;
    void Complete(float fAccumulateTime);

    CAppPortWarStage* m_pkStage = nullptr;
};
