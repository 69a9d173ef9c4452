// CAppOceanTutorialIdleState: the sea tutorial's idle state (state 1). Entry hides most of the HUD and applies the
// default hot keys; every frame runs the sea systems the tutorial uses (in the ocean's order) and the tutorial;
// window messages go to the tutorial and the ship control without their answers ending the chain, so a key both
// take still reaches the radar. There are no chat, world map or authority keys. Leaving restores the player's own
// keys from "HotKey.ini". Main thread.
#pragma once

#include <cstdint>

#include "CAppStageStateBase.h"

class CAppOceanTutorialIdleState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppOceanTutorialIdleState, CAppStageStateBase)

public:
    static constexpr int32_t STATE_ID = 1;
    // The sea systems of the ocean's per-frame order that the tutorial runs, in that order.
    static constexpr int32_t UPDATE_SYSTEM_COUNT = 9;
    static const char* const* GetUpdateSystems();

    CAppOceanTutorialIdleState();

    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;
};
