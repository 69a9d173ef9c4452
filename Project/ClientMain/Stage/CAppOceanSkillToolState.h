// CAppOceanSkillToolState: the tool stage's sea skill tool (state 5): the base tool state's world as a sea world
// with the sea skill list. Code outside the stage tests its id (the user ship control's tool battle mode).
//
// Main thread.
#pragma once

#include "CAppBaseToolState.h"

class CAppOceanSkillToolState : public CAppBaseToolState
{
    NiDeclareTypeRecord(CAppOceanSkillToolState, CAppBaseToolState)

public:
    static constexpr int32_t STATE_ID = 5;

    explicit CAppOceanSkillToolState(const char* pcMapName);

    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void EnterState() override;
};
