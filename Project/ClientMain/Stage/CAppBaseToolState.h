// CAppBaseToolState: the common base of the tool stage's three states. Entry brings the offline world up (the
// stage's map loaded again, "DevInclude.xml" as the stage layout, the target panel, radar, world map and options,
// account level 7, world type 4) and finds the timeline's slider and time text; the frame runs the world's
// updates in a fixed order; window messages go to the camera, the UI, the wheel zoom, the radar and the world map
// before the state's own clicks (select, act on a second click, walk) and Alt+F4. The timeline is the data item
// "DID_DEVEFFECTTESTANIBAR" (seconds), which the effect tool plays, pauses and loops.
//
// Main thread. The picks come from the client (CAppWorldStateHooks); the developer console is the town test
// state's.
#pragma once

#include <cstdint>

#include "CAppStageStateBase.h"
#include "NiRefString.h"

class CAppActorBase;
class CAppDataItem;
class CAppObjectBase;
class UISliderBar;
class UIStaticText;

class CAppBaseToolState : public CAppStageStateBase
{
    NiDeclareTypeRecord(CAppBaseToolState, CAppStageStateBase)

public:
    static constexpr float SHIFT_WALK_SPEED = 260.0f;
    static constexpr uint32_t DEVELOPER_LEVEL = 7;
    static constexpr int32_t SECOND_CLICK_ACTION = 2;

    ~CAppBaseToolState() override;

    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    eUpdateState Update(float fAccumulateTime, float fDeltaTime) override;
    void Render(NiRenderer* pkRenderer) override;
    void RenderUI(NiRenderer* pkRenderer) override;
    void EnterState() override;
    void ExitState() override;

    // Left button: nothing without an avatar or with Ctrl held (false); an object hit is selected, and the current
    // target clicked again makes a callback-actor avatar take action 2; a ground point is walked to (Shift: at
    // 260.0). True when the click picked something.
    virtual bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    // The effect tool's play button caption and its play / pause; nothing here.
    virtual void SetPlayButtonText(const char* pcText);
    virtual void TogglePlayback();

    void SetLoop(uint8_t ucLoop) { m_ucLoop = ucLoop; }
    uint8_t IsLoop() const { return m_ucLoop; }
    uint8_t IsPlaying() const { return m_ucPlaying; }
    // The timeline item's value (0 before the first entry).
    float GetPlayTime() const;
    // Playback of the length from the slider's position: the start time is now minus the timeline's value.
    void StartPlayback(float fNow, float fLength);
    // On keeps the position to resume from; off moves the start so that the paused position holds.
    void SetPlaying(uint8_t ucOn);

    const char* GetMapName() const { return m_kMapName.GetText() ? m_kMapName.GetText() : ""; }
    UISliderBar* GetTimeSlider() const { return m_pkTimeSlider; }
    UIStaticText* GetTimeText() const { return m_pkTimeText; }
    CAppDataItem* GetTimelineItem() const { return m_pkTimeline; }
    float GetStartTime() const { return m_fStartTime; }
    float GetLength() const { return m_fLength; }
    float GetResumeValue() const { return m_fResumeValue; }
    // Delete: the avatar actor is removed (the slot lets go first); the actor manager's first remaining actor,
    // null when none is left. Each caller makes it its main actor its own way.
    static CAppActorBase* RemoveAvatarActor();

protected:
    CAppBaseToolState(const char* pcMapName, int32_t iStateID);

    // The base routing: true when the message ends here, with its answer in bHandled (the wheel ends here with
    // the camera's answer whatever it is); false leaves it to the subclass, unhandled.
    bool RouteToBase(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam, bool& bHandled);

    // The tool's main actor is the avatar slot's object, orbited by the target camera and heard from; null
    // leaves none.
    static void MakeMainActor(CAppObjectBase* pkObject);
    // The timeline item's value with its observers told.
    void SetTimelineValue(float fValue);

private:
    // The buttons (left: the click, right: the camera's mouse rotation) and Alt+F4; true only for Alt+F4.
    bool RouteButtonsAndAltF4(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);

protected:
    NiRefString m_kMapName;
    UISliderBar* m_pkTimeSlider = nullptr;
    UIStaticText* m_pkTimeText = nullptr;
    CAppDataItem* m_pkTimeline = nullptr;
    float m_fStartTime = 0.0f;
    float m_fLength = 0.0f;
    float m_fResumeValue = 0.0f;
    uint8_t m_ucPlaying = 0;
    uint8_t m_ucLoop = 0;
};
