// CAppOceanIdleState: the ocean stage's idle state (state 1), where the player sails. Entry sets the sea HUD up
// (view distance from "DevDataSetting.ini", the sea forms shown and the land forms hidden, the party battle
// button, the camera's auto-revert and the sea sound distance); every frame moves the target camera's offset
// with the avatar ship and runs the sea systems in a fixed order (a table whose systems not built yet are empty
// slots); the scene draws under the radar, the ship control HUD, the UI and the world map; window messages go
// through the camera, the UI, the wheel, the hot keys and the ship control before the state's own keys
// (game-master keys by authority level, Ctrl+F5 to F7 back to a port, Alt+F4 the system menu, the right button to
// the input controller). It never ends by itself: handlers and commands end it.
//
// Update and WndProc run guarded: a fault is written to "Except.txt" and the stored result (Update) or false
// (WndProc) is returned. Main thread.
#pragma once

#include <cstdint>

#include "CAppStageStateBase.h"

class CAppShipBase;
class NiVector3;

class CAppOceanIdleState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppOceanIdleState, CAppStageStateBase)

public:
    static constexpr int32_t STATE_ID = 1;
    static constexpr int32_t UPDATE_STEP_COUNT = 36;
    static constexpr int32_t DEFAULT_ACTOR_DISTANCE = 40000;

    struct UpdateStep
    {
        const char* m_pcName;
        void (*m_pfnRun)(float fAccumulateTime, float fDeltaTime);
    };
    static const UpdateStep* GetUpdateSteps() { return ms_akUpdateSteps; }
    // Test seam: called with each step's index (0-based) as the step runs; null removes it.
    using StepObserver = void (*)(int32_t iStep);
    static void SetStepObserver(StepObserver pfnObserver) { ms_pfnStepObserver = pfnObserver; }

    CAppOceanIdleState();

    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    // The inventory's ship preview draws into its own target before the frame's.
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;

    // The target camera's offset for a ship: a tenth of its bound radius against its move vector, and the same
    // below it.
    static NiVector3 ShipCameraOffset(CAppShipBase* pkShip);
    // [CULLING] "ACTOR_DISTANCE" of the developer settings file, 40000 when missing.
    static float ReadActorDistance();

private:
    void RunUpdate(float fAccumulateTime, float fDeltaTime);
    bool RunWndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    bool OnKeyDown(WPARAM wParam);

    static const UpdateStep ms_akUpdateSteps[UPDATE_STEP_COUNT];
    static inline StepObserver ms_pfnStepObserver = nullptr;
};
