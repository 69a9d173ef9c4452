// CAppSelectCharacterState: the character selection (state 6 of the login stage) in the barracks. It loads
// "SelectCharacter.xml", enables the creation button only for an account without characters and the start
// button only for one with characters, and follows the login flow: to the exit (state 2) when the character is in
// the world (flow state 19), to the creation (7) at flow state 16 and back to the login screen (3) at flow state 2.
// Returning from the world (a stage argument) shows that map's loading picture for the first frame.
//
// This build has no barracks scene, slot actors or picking yet; their steps come with the world scene and the
// actors. Main thread.
#pragma once

#include "CAppStageStateBase.h"

class CAppSelectCharacterState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppSelectCharacterState, CAppStageStateBase)

public:
    static constexpr int32_t STATE_ID = 6;

    CAppSelectCharacterState();

    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;

    bool IsShowingLoadingScreen() const { return m_ucLoadingScreen != 0; }
    int32_t GetSelectedCharacter() const { return m_iSelectedCharacter; }

private:
    int32_t m_iSavedShadowMode = 0;
    uint8_t m_ucLoadingScreen = 0;
    int32_t m_iSelectedCharacter = -1;
};
