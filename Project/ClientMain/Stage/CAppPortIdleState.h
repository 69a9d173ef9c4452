// CAppPortIdleState: the port stage's idle state (state 1). Entry shows the port's forms and hides the land ones;
// every frame runs the systems that work in port; window messages go through the camera, the UI (a wheel turn over
// a form still zooms), then Escape to the escape key chain. The port has no movement input. Leaving shows the
// quick slots and the quest mini view again and hides the four port forms. It never ends by itself: handlers and
// commands end it. Main thread.
#pragma once

#include <cstdint>

#include "CAppStageStateBase.h"

class CAppPortIdleState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppPortIdleState, CAppStageStateBase)

public:
    static constexpr int32_t STATE_ID = 1;

    struct FormShow
    {
        const char* m_pcForm;
        bool m_bShown;
    };
    static constexpr FormShow ENTRY_FORMS[] = {{"UID_CASTINGBAR_VIEW", false},    {"UID_PORT_HAVESHIPSLOT_VIEW", true},
                                               {"UID_PORTINFOMATION_VIEW", true}, {"UID_SUPPLYMODE_MENU", true},
                                               {"UID_CHARINFOVIEW", false},       {"UID_SHIPINFOVIEW", true},
                                               {"UID_ALLKEYMAP_ICONVIEW", false}, {"UID_KEYMAP_VIEW", false},
                                               {"UID_QUESTMINI_VIEW", false},     {"UID_MINIMAP_SAILDAYIMIG", true},
                                               {"UID_MINIMAP_SAILDAY1", true},    {"UID_MINIMAP_SAILDAY2", true},
                                               {"UID_MINIMAP_SAILDAY3", true},    {"UID_ICON_MENU", false}};
    static constexpr FormShow EXIT_FORMS[] = {{"UID_PORT_HAVESHIPSLOT_VIEW", false},
                                              {"UID_PORTINFOMATION_VIEW", false},
                                              {"UID_SUPPLYMODE_MENU", false},
                                              {"UID_CREWEMPLOY_VIEW", false},
                                              {"UID_QUESTMINI_VIEW", true}};

    CAppPortIdleState();

    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void PreRender(NiRenderer* pkRenderer) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;

    // Shared by the harbour idle states.
    static void ShowForms(const FormShow* pkForms, int32_t iCount);
    // The effects of the main actor's HUD and every effect removed (leaving a harbour).
    static void RemoveHarbourEffects();
    // WM_KEYDOWN of Escape runs the escape key chain (true); message 0x403 is the input method's notice (true).
    static bool HandleHarbourKeys(UINT uiMsg, WPARAM wParam);

private:
    // The last frame's time, for the crew window's speech balloon drawn after the UI.
    float m_fLastDelta = 0.0f;
};
