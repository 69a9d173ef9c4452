// CAppPortExitState: the port stage's exit state (state 2). On entry it shows the destination's loading screen;
// the second update posts the pending stage change (once). The scene and the forms keep being drawn under the
// loading screen. Leaving it (the stage's end) closes the loading screen and sets the chat form 30 pixels back up,
// removes the port's forms of UI layer 4. Main thread.
#pragma once

#include <cstdint>

#include "CAppExitState.h"

class CAppPortExitState : public CAppExitState
{
    NiDeclareTypeRecord(CAppPortExitState, CAppExitState)

public:
    static constexpr int32_t STATE_ID = 2;
    // The UI layer the port loading state fills with the port's forms.
    static constexpr int32_t PORT_LAYER = 4;

    CAppPortExitState();

    void EnterState() override;
    void ExitState() override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;

    int32_t GetStep() const { return m_iStep; }

private:
    int32_t m_iStep = 0;
};
