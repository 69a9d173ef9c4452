// CAppSkillToolState: the tool stage's land skill tool (state 4). The developer actor panel's choice is spawned
// at the ground point with '1' and becomes the main actor with the tool's HP and MP; a player class also fills
// the skill window with that class's skills (land list) and chooses that class's skill list in the "Skill Effect
// Tool" (land mode), which the state opens beside the game window on its first entry and keeps until it is
// destroyed. It needs no avatar for its key.
//
// Main thread.
#pragma once

#include <memory>

#include "CAppBaseToolState.h"

class CAppSkillEffectToolDialog;

class CAppSkillToolState : public CAppBaseToolState
{
    NiDeclareTypeRecord(CAppSkillToolState, CAppBaseToolState)

public:
    static constexpr int32_t STATE_ID = 4;

    explicit CAppSkillToolState(const char* pcMapName);
    ~CAppSkillToolState() override;

    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void EnterState() override;

    // The '1' key: true when taken (also without a ground point or a spawn); false for a player class without a
    // class record.
    bool SpawnSelected();

    CAppSkillEffectToolDialog* GetSkillEffectDialog() const { return m_spDialog.get(); }

private:
    std::unique_ptr<CAppSkillEffectToolDialog> m_spDialog;
};
