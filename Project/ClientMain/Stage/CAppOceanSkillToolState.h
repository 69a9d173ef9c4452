// CAppOceanSkillToolState: the tool stage's sea skill tool (state 5): the base tool state's world as a sea world
// with the sea skill list, and the "Skill Effect Tool" in sea mode beside the game window (opened on the first
// entry, kept until the state is destroyed). Code outside the stage tests its id (the user ship control's tool
// battle mode).
//
// Main thread.
#pragma once

#include <memory>

#include "CAppBaseToolState.h"

class CAppSkillEffectToolDialog;

class CAppOceanSkillToolState : public CAppBaseToolState
{
    NiDeclareTypeRecord(CAppOceanSkillToolState, CAppBaseToolState)

public:
    static constexpr int32_t STATE_ID = 5;

    explicit CAppOceanSkillToolState(const char* pcMapName);
    ~CAppOceanSkillToolState() override;

    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void EnterState() override;

    CAppSkillEffectToolDialog* GetSkillEffectDialog() const { return m_spDialog.get(); }

private:
    std::unique_ptr<CAppSkillEffectToolDialog> m_spDialog;
};
