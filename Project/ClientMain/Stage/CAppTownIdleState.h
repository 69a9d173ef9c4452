// CAppTownIdleState: the town stage's idle state (state 1), where the player plays. This form runs the scene, the
// avatar, the cameras and the UI and draws the scene under the UI; the input controller and the idle state's
// message chain join it later. Main thread.
#pragma once

#include <cstdint>

#include "CAppStageStateBase.h"

class CAppTownIdleState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppTownIdleState, CAppStageStateBase)

public:
    static constexpr int32_t STATE_ID = 1;

    CAppTownIdleState();

    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;
    void EnterState() override;

    // The avatar's node joins the scene's actor group (once) and the target camera orbits it with the HUD's
    // offset. Nothing without an avatar node or a scene.
    static void AttachAvatar(float fAccumulateTime);
    // The scene, the objects, the cameras and the UI advance one frame.
    static void UpdateWorld(float fAccumulateTime, float fDeltaTime);
    static void RenderWorld();
    static void RenderWorldUI(NiRenderer* pkRenderer);
};
