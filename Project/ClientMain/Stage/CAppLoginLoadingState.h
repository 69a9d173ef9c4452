// CAppLoginLoadingState: the login stage's loading state (id 0). It finishes the client's start-up one step
// per update behind the loading screen ("oskeplogo" with a progress bar), so the bar moves while the slow steps
// run, and hands over to the login state (id 3) after step 10.
//
// The work of a step is a function the application registers (the UI managers in step 2 and the game's
// singletons in step 3 belong to the application object); a step without work only advances the bar.
// Main thread, under the global lock.
#pragma once

#include <cstdint>

#include "CAppStageStateBase.h"

class CAppLoginLoadingState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppLoginLoadingState, CAppStageStateBase)

public:
    static constexpr int32_t STEP_COUNT = 11;
    static constexpr int32_t LOGIN_STATE_ID = 3;

    CAppLoginLoadingState();

    void EnterState() override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void RenderUI(NiRenderer* pkRenderer) override;
    void ExitState() override;

    int32_t GetStep() const { return m_iStep; }

    // The work of one step (0 to 10); null removes it.
    static void SetStepWork(int32_t iStep, void (*pfnWork)());
    // Demo runs of the loading screen alone: the last step keeps the state instead of handing over.
    static void SetHoldAtEnd(bool bHold);

private:
    int32_t m_iStep = 0;
};
