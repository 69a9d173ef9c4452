// CAppPortLoadingState: the port stage's loading state (state 0). One step per update behind the loading screen
// (no bar animation): the port's forms into UI layer 4, the harbour's sound and music, the harbour scene
// "map_xc0_dk" (whatever the port: only the loading picture follows the port's map name), the scene's own camera,
// the ship roots under the scene's actor group and the ship places, the port's hot keys; after step 10 the state
// finishes into the idle state. Every window message is swallowed while it loads. Its destructor empties layer 4,
// so the port's forms leave with the stage. Main thread.
#pragma once

#include <cstdint>

#include "CAppStageStateBase.h"
#include "NiRefString.h"

class NiNode;

class CAppPortLoadingState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppPortLoadingState, CAppStageStateBase)

public:
    static constexpr int32_t STATE_ID = 0;
    static constexpr int32_t LAST_STEP = 10;
    // The UI layer of the port's and the dock's forms.
    static constexpr int32_t HARBOUR_LAYER = 4;
    static constexpr const char* SCENE_MAP = "map_xc0_dk";

    explicit CAppPortLoadingState(const char* pcMapName);
    ~CAppPortLoadingState() override;

    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void PreRender(NiRenderer* pkRenderer) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;

    int32_t GetStep() const { return m_iStep; }

    // Helpers of the harbour stages' loading states.
    // The loading screen with the map's picture, its bar at 0.
    static void OpenLoadingScreen(const char* pcMapName);
    // The bar one tenth further.
    static void AdvanceProgress();
    // The layout (a format taking the client's UI folder) into the harbour layer; false when it fails.
    static bool LoadHarbourLayout(const char* pcFormat);
    // The map's sound and music.
    static void StartMapSound(const char* pcMapName);
    // The current scene's actor group node (the ships' parent), or null.
    static NiNode* SceneShipGroup();

private:
    void RunStep();

    NiRefString m_kMapName;
    int32_t m_iStep = 0;
};
