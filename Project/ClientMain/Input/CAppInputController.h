// CAppInputController: turns the player's mouse and keyboard into actions of the local avatar on land: a ground
// click walks there, a held left button keeps walking toward the cursor (follow mode), clicks on actors act on
// them, a right drag turns the camera, and the thirteen bound keys walk in keyboard mode
// (CAppInputController_Keyboard.cpp: direction codes, steps tested against the walls with sliding, throttled
// move requests through the action request gate).
//
// Modes: 0 idle, 1 keyboard, 2 follow. The world stages' idle states pass every window message to HandleMessage
// and call Update once a frame with the application time. Other systems lock it (inputLocked), restrict it to a
// sphere, or replay a key pressed while the avatar was busy.
//
// An AppSingletonBase singleton created on first use. Main thread only. The time of the handlers is the global
// frame timer's; the key states come through a replaceable function (GetAsyncKeyState) and what lies under the
// mouse through the pick the client installs (nothing is picked without one), so tests script both.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "NiVector3.h"
#include "windef.h"

class CAppAvatarActor;
class CAppObjectBase;

class CAppInputController : public AppSingletonBase<CAppInputController>
{
public:
    enum
    {
        eModeIdle = 0,
        eModeKeyboard = 1,
        eModeFollow = 2
    };
    // Key slots of the bound keys.
    enum
    {
        eKeyForward = 0,
        eKeyBackward,
        eKeyTurnLeft,
        eKeyTurnRight,
        eKeyStepLeft,
        eKeyStepRight,
        eKeyAutoRun,
        eKeyForward2,
        eKeyBackward2,
        eKeyTurnLeft2,
        eKeyTurnRight2,
        eKeyZoomIn,
        eKeyZoomOut,
        KEY_COUNT
    };
    static constexpr int32_t DIRECTION_STAND = 14;
    static constexpr float WALK_SPEED = 220.0f;
    static constexpr float CLICK_REPEAT = 0.1f;
    static constexpr float CLICK_RANGE = 6000.0f;
    static constexpr float FOLLOW_HOLD = 0.5f;
    static constexpr float FOLLOW_STEP = 1380.0f;
    static constexpr float KEYBOARD_CLICK = 0.3f;
    static constexpr int32_t DRAG_PIXELS = 32;

    using KeyStateFunction = SHORT (*)(int iVirtualKey);
    // The pick under the mouse: kind (CAppCollisionMesh's ePick values), point and object.
    using PickFunction = int32_t (*)(NiVector3& kPoint, CAppObjectBase*& pkObject, bool bUseGround,
                                     bool bSkipDeadMonsters);
    // Null restores GetAsyncKeyState / picks nothing.
    static void SetKeyStateFunction(KeyStateFunction pfnKeyState);
    static void SetPickFunction(PickFunction pfnPick);

    static CAppInputController* GetInstance();
    ~CAppInputController() override;

    // True when the message was consumed.
    bool HandleMessage(HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam);
    void Update(float fTime);

    void SetMode(int32_t iMode);
    int32_t GetMode() const { return m_iMode; }
    // Mode 0, the axes 0, direction 14 and every key flag off, with no other effect.
    void Reset();
    // The movement input cleared (every key flag, auto-run) and applied: the requested direction becomes standing
    // (before a cast, which must not walk on).
    void ResetMoveInput();
    void ReloadKeyBindings();
    int32_t GetKeyCode(int32_t iSlot) const { return iSlot >= 0 && iSlot < KEY_COUNT ? m_aiKeyCodes[iSlot] : 0; }
    // The avatar exists and is free; a busy avatar loses every key flag.
    bool CanAct();
    static bool IsAvatarFree(const CAppAvatarActor* pkActor);

    void SetAutoRun(bool bOn) { m_bAutoRun = bOn; }
    bool IsAutoRun() const { return m_bAutoRun; }
    void SetRightDragging(bool bOn) { m_bRightDragging = bOn; }
    bool IsRightDragging() const { return m_bRightDragging; }
    void SetInputLocked(bool bLocked) { m_bInputLocked = bLocked; }
    bool IsInputLocked() const { return m_bInputLocked; }
    void SetAreaRestriction(bool bOn, float fX, float fY, float fZ, float fRadius);
    void GetRestrictSphere(float afSphere[4]) const;
    bool IsAreaRestricted() const { return m_bAreaRestricted; }

    // Area-skill cursors: shown and follow flags (their models join with the skill cursors' effect files).
    void SetAreaSkillTargeting(bool bOn, float fRange);
    bool IsAreaSkillTargeting() const { return m_bAreaSkillTargeting; }
    void SetPetAreaSkillTargeting(bool bOn, float fRange);
    bool IsPetAreaSkillTargeting() const { return m_bPetAreaSkillTargeting; }
    bool IsPetAreaCursorFollowing() const { return m_bPetAreaCursorFollows; }
    void CancelAreaSkillTargeting();

    // The object under the mouse (the hover pick's), or null.
    void SetHovered(CAppObjectBase* pkObject) { m_pkHovered = pkObject; }
    CAppObjectBase* GetHovered() const { return m_pkHovered; }

    void SetPendingKey(int32_t iCode) { m_iPendingKey = iCode; }
    int32_t GetPendingKey() const { return m_iPendingKey; }
    // Presses the pending key as a bound key (entering keyboard mode); false when it is no bound key.
    bool ReplayPendingKey();

    void BeginCameraDrag(HWND hWnd, LPARAM lParam);
    // True when the pointer moved more than 32 pixels from the press in x or y (a drag, not a click).
    bool EndCameraDrag(LPARAM lParam);
    bool OnRButtonDown(HWND hWnd, LPARAM lParam);
    bool OnRButtonUp();

    // Keyboard movement (CAppInputController_Keyboard.cpp).
    void SetKeyState(int32_t iSlot, bool bDown);
    bool SetKeyByCode(int32_t iCode, bool bDown);
    void UpdateMoveDirection();
    void ApplyDirectionAngle(int32_t iCode);
    void UpdateKeyboardMode(float fTime);
    void CheckStop(float fTime);
    void PollKeys(float fTime);
    void UpdateKeyboardMove(float fTime);
    // The step from kFrom at the speed along kVector (changed to the slide direction when sliding); false when
    // refused. Speed 0 is accepted with kDestination = kFrom.
    bool ResolveMoveStep(const NiVector3& kFrom, float fSpeed, NiVector3& kVector, NiVector3& kDestination);
    bool CheckMoveAllowed(const NiVector3& kFrom, const NiVector3& kTo) const;

    // Read-back of the keyboard block.
    bool IsKeyFlag(int32_t iSlot) const { return iSlot >= 0 && iSlot < KEY_COUNT && m_abKeyDown[iSlot]; }
    int32_t GetDirection() const { return m_iDirection; }
    int32_t GetRequestedDirection() const { return m_iRequestedDirection; }
    int32_t GetSentDirection() const { return m_iSentDirection; }
    int32_t GetForwardAxis() const { return m_iForwardAxis; }
    int32_t GetStrafeAxis() const { return m_iStrafeAxis; }
    int32_t GetTurnAxis() const { return m_iTurnAxis; }
    float GetHeadingOffset() const { return m_fHeadingOffset; }
    float GetBaseHeading() const { return m_fBaseHeading; }
    bool IsSlideActive() const { return m_bSlideActive; }
    const NiVector3& GetSlideDirection() const { return m_kSlideDirection; }
    float GetPressTime() const { return m_fPressTime; }
    const NiVector3& GetMoveDirection() const { return m_kMoveDirection; }

private:
    CAppInputController();

    using Handler = bool (CAppInputController::*)(HWND, WPARAM, LPARAM);
    static const Handler ms_aakHandlers[3][9];

    static SHORT KeyState(int iVirtualKey);
    static bool IsHeld(int iVirtualKey) { return (static_cast<uint16_t>(KeyState(iVirtualKey)) & 0x8000u) != 0; }
    static int32_t Pick(NiVector3& kPoint, CAppObjectBase*& pkObject, bool bUseGround, bool bSkipDeadMonsters);
    static float Now();

    bool DispatchIdle(HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam);
    bool DispatchKeyboard(HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam);
    bool DispatchFollow(HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam);
    bool RunTable(int32_t iMode, HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam);
    int32_t FindSlot(int32_t iCode) const;
    // The turn keys as the keyboard holds them (their flags give way to the step keys during a right drag).
    bool IsTurnLeftHeld() const { return IsHeld(m_aiKeyCodes[eKeyTurnLeft]) || IsHeld(m_aiKeyCodes[eKeyTurnLeft2]); }
    bool IsTurnRightHeld() const { return IsHeld(m_aiKeyCodes[eKeyTurnRight]) || IsHeld(m_aiKeyCodes[eKeyTurnRight2]); }
    void ClearKeyFlags();
    void ToggleAutoRun();

    // Table entries.
    bool OnLeftClick(HWND hWnd, WPARAM wParam, LPARAM lParam);
    bool OnIdleLeftUp(HWND hWnd, WPARAM wParam, LPARAM lParam);
    bool OnIdleRButtonDown(HWND hWnd, WPARAM wParam, LPARAM lParam);
    bool OnRightClick(HWND hWnd, WPARAM wParam, LPARAM lParam);
    bool OnRightDoubleClick(HWND hWnd, WPARAM wParam, LPARAM lParam);
    bool OnMiddleDown(HWND hWnd, WPARAM wParam, LPARAM lParam);
    bool OnNothing(HWND hWnd, WPARAM wParam, LPARAM lParam);
    bool OnMouseHover(HWND hWnd, WPARAM wParam, LPARAM lParam);
    bool OnKeyboardLeftDown(HWND hWnd, WPARAM wParam, LPARAM lParam);
    bool OnKeyboardLeftUp(HWND hWnd, WPARAM wParam, LPARAM lParam);
    bool OnKeyboardRButtonDown(HWND hWnd, WPARAM wParam, LPARAM lParam);
    bool OnKeyboardRButtonUp(HWND hWnd, WPARAM wParam, LPARAM lParam);
    bool OnFollowLeftUp(HWND hWnd, WPARAM wParam, LPARAM lParam);
    bool OnFollowRButtonDown(HWND hWnd, WPARAM wParam, LPARAM lParam);
    bool OnFollowRButtonUp(HWND hWnd, WPARAM wParam, LPARAM lParam);
    bool OnFollowMouseMove(HWND hWnd, WPARAM wParam, LPARAM lParam);

    // Acting on an actor under the cursor: the default action with no position.
    bool ActOnPicked(CAppObjectBase* pkObject);
    void MoveToward(const NiVector3& kFrom, const NiVector3& kTo);
    void SendMove(const NiVector3& kFrom, const NiVector3& kTo, bool bRunning);

    static KeyStateFunction ms_pfnKeyState;
    static PickFunction ms_pfnPick;

    int32_t m_iMode = eModeIdle;
    bool m_bAutoRun = false;
    // Keyboard block.
    float m_fLastSendTime = 0.0f;
    float m_fLastSendSpeed = 0.0f;
    float m_fLastSentHeading = 0.0f;
    bool m_bSlideActive = false;
    NiVector3 m_kSlideDirection{0.0f, 0.0f, 0.0f};
    int32_t m_iForwardAxis = 0;
    int32_t m_iStrafeAxis = 0;
    int32_t m_iTurnAxis = 0;
    int32_t m_iDirection = DIRECTION_STAND;
    int32_t m_iRequestedDirection = DIRECTION_STAND;
    int32_t m_iSentDirection = DIRECTION_STAND;
    float m_fBaseHeading;
    float m_fHeadingOffset = 0.0f;
    bool m_abKeyDown[KEY_COUNT] = {};
    float m_fLastKeyChangeTime = 0.0f;
    float m_fLastKeyPollTime = 0.0f;
    bool m_bKeyChangePending = false;

    bool m_bRightDragging = false;
    bool m_bInputLocked = false;
    bool m_bAreaRestricted = false;
    float m_afRestrictSphere[4] = {};
    int32_t m_aiKeyCodes[KEY_COUNT] = {};

    bool m_bAreaSkillTargeting = false;
    bool m_bAreaCursorFollows = false;
    bool m_bPetAreaSkillTargeting = false;
    bool m_bPetAreaCursorFollows = false;

    // No click accepted yet: any first click passes the repeat test.
    float m_fLastClickTime = -1.0e9f;
    float m_fPressTime = 0.0f;
    float m_fLastFollowMoveTime = 0.0f;
    NiVector3 m_kMoveDirection{0.0f, 0.0f, 0.0f};
    int16_t m_sPressX = 0;
    int16_t m_sPressY = 0;
    int32_t m_iPendingKey = -1;
    CAppObjectBase* m_pkHovered = nullptr; // not owned
};
