// CAppOceanExitState: the ocean stage's exit state (state 2). On entry it shows the destination's loading screen;
// its second update posts the pending stage change (once). It draws the loading screen alone. Leaving it (the
// stage's end) tears the sea down: radar, world map and ship control HUD closed, the avatar's pending HP changes
// applied, the sea control reset, the actors removed, the loading screen closed and the fog switched off.
// Main thread.
#pragma once

#include <cstdint>

#include "CAppExitState.h"

class CAppOceanExitState : public CAppExitState
{
    NiDeclareTypeRecord(CAppOceanExitState, CAppExitState)

public:
    static constexpr int32_t STATE_ID = 2;

    CAppOceanExitState();

    void EnterState() override;
    void ExitState() override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;

    int32_t GetStep() const { return m_iStep; }

private:
    int32_t m_iStep = 0;
};
