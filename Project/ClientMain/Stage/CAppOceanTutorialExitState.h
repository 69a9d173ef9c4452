// CAppOceanTutorialExitState: the sea tutorial's exit state (state 2). It shows the destination's loading picture
// over the still drawn scene and sea UI, posts its pending stage change in its second update, and on leaving closes
// the ship control HUD and empties the sea. Main thread.
#pragma once

#include <cstdint>

#include "CAppExitState.h"

class CAppOceanTutorialExitState : public CAppExitState
{
    NiDeclareTypeRecord(CAppOceanTutorialExitState, CAppExitState)

public:
    static constexpr int32_t STATE_ID = 2;

    CAppOceanTutorialExitState();

    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;

    int32_t GetStep() const { return m_iStep; }

private:
    int32_t m_iStep = 0;
};
