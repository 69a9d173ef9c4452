// CAppDevEffectTestState: the developer stage's effect test (state 3). It is the town test state on the stage's
// map (forced map load, "DevInclude.xml", the developer keys, the spawn key and the developer console), with the
// "Effect Tool" beside the main window and the animation bar "DID_DEVEFFECTTESTANIBAR" (0 to 1, step 0.01) that
// the tool drives, shown by the layout's slider and time text. Its spawn key takes the developer actor panel's
// selection, Delete removes the avatar actor, and Ctrl+click picks the actor the tool names. Entering it sets the
// account level to 7. Leaving it keeps the dialog for the next entry.
//
// Main thread. The dialog reaches the avatar and the effects through the tool services the client installs.
#pragma once

#include <memory>

#include "CAppEffectToolPlayback.h"
#include "CAppTownTestState.h"

class CAppDataItem;
class CAppEffectToolDialog;
class UISliderBar;
class UIStaticText;

class CAppDevEffectTestState : public CAppTownTestState, public CAppEffectToolPlayback
{
    NiDeclareTypeRecord(CAppDevEffectTestState, CAppTownTestState)

public:
    static constexpr int32_t STATE_ID = 3;

    explicit CAppDevEffectTestState(const char* pcMapName);
    ~CAppDevEffectTestState() override;

    void EnterState() override;
    void ExitState() override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    // The spawn key and Ctrl+click are the state's own; every other message goes the town test state's way.
    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // Key 1: the actor panel's selection spawned at the ground point under the cursor with the tool's HP and MP.
    // It becomes the main actor, starts action 0 and names its model in the tool; an avatar actor also becomes the
    // avatar the tool and the camera act on. False without a ground point or when the panel spawns nothing.
    bool SpawnFromPanel();
    // Delete: the avatar actor is removed; the actor manager's first remaining actor becomes the main actor (none
    // when none is left).
    void RemoveAvatarActor();
    // Ctrl+click: the actor under the cursor becomes the main actor and names its model in the tool; false without
    // one.
    bool PickModel();

    bool IsAnimationBarPaused() const override { return m_bPaused; }
    void PauseAnimationBar(bool bPaused) override;
    void StartAnimationBar(float fTime, float fLength) override;
    // One step of the bar at the time: it follows the elapsed time below the length; at the end it restarts the
    // animation when the tool loops, else it stops at 0. The tool is told each new value.
    void StepAnimationBar(float fTime);
    float GetAnimationBarValue() const;
    bool IsAnimationBarRunning() const { return m_bRunning; }

    CAppEffectToolDialog* GetDialog() const { return m_spDialog.get(); }
    UIStaticText* GetTimeText() const { return m_pkTimeText; }
    // The dialog's left edge at the main window's right edge, top 0, size unchanged.
    static void PlaceToolDialog(HWND hDialog, HWND hMainWindow);

private:
    void SetAnimationBarValue(float fValue);

    std::unique_ptr<CAppEffectToolDialog> m_spDialog;
    CAppDataItem* m_pkBar = nullptr;
    // The layout's timeline controls while the state is entered (the UI manager owns them).
    UISliderBar* m_pkSlider = nullptr;
    UIStaticText* m_pkTimeText = nullptr;
    float m_fStartTime = 0.0f;
    float m_fLength = 0.0f;
    float m_fPausedAt = 0.0f;
    float m_fLastPassed = -1.0f;
    bool m_bPaused = false;
    bool m_bRunning = false;
};
