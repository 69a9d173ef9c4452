// CAppWorldLoadingState: what the world stages' loading states share (the town's, the ocean's, the port war's and
// the sea tutorial's): one step per update behind the loading screen, the progress bar a tenth further each step,
// and the wait that gives up once the steps are done and the state has not finished within LOAD_TIMEOUT seconds,
// with the "QUITGAME" box that ends the client instead of leaving the loading screen up for ever. The stage's own
// state runs its steps and finishes. Main thread.
#pragma once

#include <cstdint>

#include "CAppStageStateBase.h"

class CAppWorldLoadingState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppWorldLoadingState, CAppStageStateBase)

public:
    // The step that tells the server the map is loaded; the steps after it finish the state.
    static constexpr int32_t NOTIFY_STEP = 10;
    static constexpr float LOAD_TIMEOUT = 60.0f;

    int32_t GetStep() const { return m_iStep; }
    bool HasGivenUp() const { return m_bGaveUp; }

protected:
    // Step 0, nothing waited, not given up, and the idle update state: the end of the state's entry.
    void BeginSteps();
    // This update's step and the progress bar; past the notifying step, while the state has not finished, the wait.
    void RunNextStep(float fAccumulateTime, float fDeltaTime);
    // The wait grows by the frame time; past LOAD_TIMEOUT the state gives up.
    void Wait(float fDeltaTime);
    // The "QUITGAME" box, once.
    void GiveUp();
    virtual void RunStep(float fAccumulateTime) = 0;

private:
    int32_t m_iStep = 0;
    float m_fWaited = 0.0f;
    bool m_bGaveUp = false;
};
