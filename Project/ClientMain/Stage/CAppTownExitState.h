// CAppTownExitState: the town stage's exit state (state 2). On entry it shows the destination's loading screen;
// its first update advances that screen, its second posts the pending stage change (once). It draws the loading
// screen alone. Leaving it (the stage's end) closes the radar, removes the actors and ground objects, closes the
// loading screen and applies the avatar's pending HP changes. Main thread.
#pragma once

#include <cstdint>

#include "CAppExitState.h"

class CAppTownExitState : public CAppExitState
{
    NiDeclareTypeRecord(CAppTownExitState, CAppExitState)

public:
    static constexpr int32_t STATE_ID = 2;

    CAppTownExitState();

    void EnterState() override;
    void ExitState() override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;

    bool IsLoadingDrawn() const { return m_bLoadingDrawn; }

private:
    bool m_bLoadingDrawn = false;
};
