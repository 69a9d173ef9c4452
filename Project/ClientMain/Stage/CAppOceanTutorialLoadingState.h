// CAppOceanTutorialLoadingState: the sea tutorial's loading state (state 0). The bar starts at 0.9 and is full
// after the first update; one step per update loads the tutorial map, binds only the two ship keys, opens the ship
// control HUD and sets the sea camera; step 9 builds the tutorial's ship, starts the tutorial and finishes into the
// idle state. The server is told nothing. Main thread.
#pragma once

#include <cstdint>

#include "CAppWorldLoadingState.h"

class CAppOceanTutorialLoadingState : public CAppWorldLoadingState
{
    NiDeclareTypeRecord(CAppOceanTutorialLoadingState, CAppWorldLoadingState)

public:
    static constexpr int32_t STATE_ID = 0;
    static constexpr int32_t LAST_STEP = 9;
    static constexpr float START_PROGRESS = 0.9f;
    // The camera's lowest pitch over the tutorial's sea (10 degrees).
    static constexpr float PITCH_MIN = 0.17453292f;

    explicit CAppOceanTutorialLoadingState(const char* pcMapName);
    ~CAppOceanTutorialLoadingState() override;

    void PreRender(NiRenderer* pkRenderer) override;
    void Render(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;

private:
    void RunStep(float fAccumulateTime) override;
};
