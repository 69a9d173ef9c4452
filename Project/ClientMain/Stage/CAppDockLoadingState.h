// CAppDockLoadingState: the dock stage's loading state (state 0). Entry hides the pet mini view. One step per update
// behind the loading screen: the dock's forms into UI layer 4 and the dock window's views bound, the sound, the dock
// scene "map_dock" (whatever the dock), then the dock camera: with the scene's "ship_dummy" node and its "dock_Camera"
// camera the target camera orbits a point 2000 above the ship at that camera's yaw, pitch DOCK_PITCH and distances
// MIN_DISTANCE to MAX_DISTANCE; without either the camera stays as it was. The ship roots go under the scene's actor
// group and the dock's hot keys apply; after step 10 the state finishes into the idle state. Every window message is
// swallowed while it loads; its destructor empties layer 4. Main thread.
#pragma once

#include <cstdint>

#include "CAppStageStateBase.h"
#include "NiRefString.h"

class CAppDockLoadingState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppDockLoadingState, CAppStageStateBase)

public:
    static constexpr int32_t STATE_ID = 0;
    static constexpr int32_t LAST_STEP = 10;
    static constexpr const char* SCENE_MAP = "map_dock";
    static constexpr float DOCK_PITCH = 0.6108652f;
    static constexpr float TARGET_HEIGHT = 2000.0f;
    static constexpr float MIN_DISTANCE = 4071.0f;
    static constexpr float MAX_DISTANCE = 11046.0f;

    explicit CAppDockLoadingState(const char* pcMapName);
    ~CAppDockLoadingState() override;

    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void PreRender(NiRenderer* pkRenderer) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;

    int32_t GetStep() const { return m_iStep; }
    // The dock camera of step 5 and the ship roots under the scene's actor group.
    static void PlaceDockCamera();

private:
    void RunStep();

    NiRefString m_kMapName;
    int32_t m_iStep = 0;
};
