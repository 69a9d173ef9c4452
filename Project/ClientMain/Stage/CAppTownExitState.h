// CAppTownExitState: the town stage's exit state (state 2). This form posts the pending stage change as soon as
// it is entered (the world's own exit work joins it later). Main thread.
#pragma once

#include "CAppExitState.h"

class CAppTownExitState : public CAppExitState
{
    NiDeclareTypeRecord(CAppTownExitState, CAppExitState)

public:
    static constexpr int32_t STATE_ID = 2;

    CAppTownExitState();

    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;
};
