// CAppEffectToolState: the tool stage's effect tool (state 3). On the base tool state's world a developer spawns
// ('1', the developer actor panel's choice at the ground point) or picks ('2', or Ctrl+click) an actor as the main
// actor and plays its animation on the timeline: while paused the timeline follows its slider, while playing it
// follows the time and at the end restarts (loop) or stops at 0 with the play button reading "Play". Space posts
// the play / pause command, Delete removes the avatar. Without an avatar only the base routing answers.
//
// The state owns the effect key dialog (its window is made on the first entry, beside the main window, and stays
// open when the state is left); the dialog plays and loops the timeline through CAppEffectKeyTimeline, and the
// state writes the timeline's position and the main actor's code and folder into it.
//
// Main thread.
#pragma once

#include <memory>

#include "CAppBaseToolState.h"
#include "CAppEffectKeyTimeline.h"

class CAppEffectKeyDialog;
class CAppObjectBase;

class CAppEffectToolState : public CAppBaseToolState, public CAppEffectKeyTimeline
{
    NiDeclareTypeRecord(CAppEffectToolState, CAppBaseToolState)

public:
    static constexpr int32_t STATE_ID = 3;
    static constexpr int32_t SPAWN_MAX_HP = 100000;
    static constexpr int32_t SPAWN_HP = 2000;
    static constexpr int32_t SPAWN_MAX_MP = 100000;
    static constexpr int32_t SPAWN_MP = 2000;
    static constexpr int32_t SPAWN_ACT = 10000;

    explicit CAppEffectToolState(const char* pcMapName);
    ~CAppEffectToolState() override;

    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void EnterState() override;
    // The dialog stays open; the world goes as in the other tool states.
    void ExitState() override;
    // The dialog's play button caption, and its play / pause.
    void SetPlayButtonText(const char* pcText) override;
    void TogglePlayback() override;

    bool IsTimelinePlaying() const override { return IsPlaying() != 0; }
    void SetTimelinePlaying(bool bOn) override { SetPlaying(bOn ? 1 : 0); }
    void StartTimeline(float fNow, float fLength) override { StartPlayback(fNow, fLength); }
    void SetTimelineLoop(bool bLoop) override { SetLoop(bLoop ? 1 : 0); }

    CAppEffectKeyDialog* GetDialog() const { return m_spDialog.get(); }

    // Idle at 0: no start time, nothing to resume, not playing.
    void ResetPlayback();
    // The timeline's value, observers told.
    void SetPlayTime(float fSeconds);
    // One timeline step at the time (the first part of Update).
    void StepTimeline(float fAccumulateTime);

    // The tool's values of a spawned actor (HP and MP); a player avatar also gets its status values.
    static void PrepareSpawnedActor(CAppObjectBase* pkActor);

private:
    bool OnKeyDown(WPARAM wParam, LPARAM lParam);
    bool OnChar(WPARAM wParam);
    // The picked object under the mouse becomes the main actor; true in any case (the key is taken).
    bool PickMainActor();
    // The actor becomes the main actor (unless bMakeMain is false): the one before it gets its timed-state flag
    // back (1), the new one's is cleared (0).
    void HandOverTimedStates(CAppObjectBase* pkActor, bool bMakeMain = true);
    // The main actor's resource code and "<type folder><model folder>" in the dialog.
    void ShowIdentity(const CAppObjectBase* pkActor);

    std::unique_ptr<CAppEffectKeyDialog> m_spDialog;
    // The timeline time the dialog's key time box was last given (-1: none yet).
    float m_fShownKeyTime = -1.0f;
};
