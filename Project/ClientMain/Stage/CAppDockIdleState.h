// CAppDockIdleState: the dock stage's idle state (state 1). Entry shows the dock's forms, hides the land ones and
// opens the dock's ship panel on the selected ship; every frame runs the scene, the UI, the ship panel (the shown
// ship turns) and the camera. Window messages go through the camera, then the wheel always zooms (also over a
// form), then the UI and Escape to the escape key chain. Leaving shows the land forms again, hides the dock forms
// and closes the ship panel. Main thread.
#pragma once

#include <cstdint>

#include "CAppPortIdleState.h"
#include "CAppStageStateBase.h"

class CAppDockIdleState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppDockIdleState, CAppStageStateBase)

public:
    static constexpr int32_t STATE_ID = 1;
    using FormShow = CAppPortIdleState::FormShow;
    static constexpr FormShow ENTRY_FORMS[] = {{"UID_ICON_MENU", false},
                                               {"UID_CHARINFOVIEW", false},
                                               {"UID_CHARINVENVIEW", false},
                                               {"UID_CHARINVEN2VIEW", false},
                                               {"UID_CHARINVEN3VIEW", false},
                                               {"UID_CHARINVEN4VIEW", false},
                                               {"UID_CHARINVEN5VIEW", false},
                                               {"UID_CASTINGBAR_VIEW", false},
                                               {"UID_DOCK_HAVESHIPSLOT_VIEW", true},
                                               {"UID_DOCKINVEN_VIEW", true},
                                               {"UID_DOCKINFOMATION_VIEW", true},
                                               {"UID_DOCKMODE_FUNCTIONBUTTON_VIEW", true},
                                               {"UID_ALLKEYMAP_ICONVIEW", false},
                                               {"UID_KEYMAP_VIEW", false},
                                               {"UID_QUESTMINI_VIEW", false}};
    static constexpr FormShow EXIT_FORMS[] = {{"UID_ICON_MENU", true},
                                              {"UID_CHARINFOVIEW", true},
                                              {"UID_DOCK_HAVESHIPSLOT_VIEW", false},
                                              {"UID_DOCKINVEN_VIEW", false},
                                              {"UID_DOCKINFOMATION_VIEW", false},
                                              {"UID_SHIPMENU_VIEW", false},
                                              {"UID_DOCKMODE_FUNCTIONBUTTON_VIEW", false},
                                              {"UID_QUESTMINI_VIEW", true}};

    CAppDockIdleState();

    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void PreRender(NiRenderer* pkRenderer) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;
};
