// CAppCreateCharacterState: the character creation (state 7 of the login stage). It makes the creation system
// (explorer class first) and deletes it on leaving, hands it the mouse messages and the frames, loads
// "CreateCharacter.xml",
// keeps the name box "UID_NAME" and its hint image "UID_NAME_IMAGE" (which pulses while the name is empty), moves
// the focus into and out of the name box with TAB, and returns to the selection when the character list has
// arrived again (login flow state 14). Main thread; the UI objects it keeps are not owned.
#pragma once

#include "CAppStageStateBase.h"

class UIObjectBase;

class CAppCreateCharacterState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppCreateCharacterState, CAppStageStateBase)

public:
    static constexpr int32_t STATE_ID = 7;

    CAppCreateCharacterState();

    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;

private:
    UIObjectBase* m_pkName = nullptr;
    UIObjectBase* m_pkNameImage = nullptr;
    float m_fFrameTime = 0.0f;
    std::int32_t m_iMouseX = 0;
    bool m_bHaveMouseX = false;
};
