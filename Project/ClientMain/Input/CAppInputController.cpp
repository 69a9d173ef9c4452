/*
 * Turns keyboard and mouse messages into walking, target actions and camera drags of the player's
 * avatar. HandleMessage hands each message to the dispatcher of the current mode: idle, keyboard
 * steering, or following the cursor while the left button is held. Keys are handled in the
 * dispatchers, mouse events through a table of handlers per mode. Update drives what depends on
 * time, entering and leaving follow mode and renewing its walk. SetMode carries the side effects
 * of a change, and a press time of zero means that no left press is being timed.
 */
#include "CAppInputController.h"
#include "CAppTargetTracker.h"

#include <cfloat>
#include <cmath>
#include <new>

#include "AppGameAccessors.h"
#include "AppTextUtil.h"
#include "CAppActorBase.h"
#include "CAppAvatarActor.h"
#include "CAppCameraBase.h"
#include "CAppCameraManager.h"
#include "CAppCollisionMesh.h"
#include "CAppFrameTimer.h"
#include "CAppKeyMapTable.h"
#include "CAppLandMarkEffectManager.h"
#include "CAppLandMoveAgent.h"
#include "CAppObjectReservationServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectSkillWindowServices.h"
#include "CAppPathEngine.h"
#include "CAppPathQuery.h"
#include "CAppSkillWindow.h"
#include "CAppTargetCamera.h"
#include "NiNode.h"
#include "NiUtilFunc.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "winuser_vk.h"
#include "winuser_wnd.h"

namespace
{
// Used as the starting base heading, until Update takes over the avatar's own.
constexpr float PI = 3.14159265f;

// The hot-key entries of the thirteen key slots.
const char* const s_apcKeyEntries[CAppInputController::KEY_COUNT] = {
    "eForwardKey",     "eBackwardKey",  "eLeftTurnKey",    "eRightTurnKey",  "eLeftStepKey",
    "eRightStepKey",   "eAutoMoveKey",  "eFrontAttackKey", "eBackAttackKey", "eLeftAttackKey",
    "eRightAttackKey", "eCameraZoomIn", "eCameraZoomOut"};

// The mouse event index of the handler tables, -1 for other messages.
int32_t MouseEvent(UINT uiMessage)
{
    // The numbers are the column order of ms_aakHandlers; a change here has to be made in all
    // three rows there.
    switch (uiMessage)
    {
    case WM_LBUTTONDOWN:
        return 0;
    case WM_LBUTTONUP:
        return 1;
    case WM_LBUTTONDBLCLK:
        return 2;
    case WM_RBUTTONDOWN:
        return 3;
    case WM_RBUTTONUP:
        return 4;
    case WM_RBUTTONDBLCLK:
        return 5;
    case WM_MBUTTONDOWN:
        return 6;
    case WM_MBUTTONUP:
        return 7;
    case WM_MOUSEMOVE:
        return 8;
    default:
        return -1;
    }
}

CAppCameraManager* Cameras()
{
    return CAppCameraManager::GetInstancePointer();
}

void SetAutoRevert(bool bOn)
{
    if (CAppCameraManager* pkCameras = Cameras())
        pkCameras->SetAutoRevert(bOn);
}

// The manager is only looked up here; while there is none, there is no mark to hide.
void HideLandMark()
{
    if (CAppLandMarkEffectManager* pkMarker = CAppLandMarkEffectManager::GetInstancePointer())
        pkMarker->HideLandMark();
}

// Falls back to the origin when there is no avatar or its node is not there yet.
NiVector3 AvatarPosition(const CAppAvatarActor* pkAvatar)
{
    return pkAvatar && pkAvatar->GetNode() ? pkAvatar->GetNode()->GetTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
}

// A zero vector stays zero instead of being divided by its length. (3, 4, 0) becomes (0.6, 0.8,
// 0).
NiVector3 Normalised(const NiVector3& kVector)
{
    const float fLength = kVector.Length();
    return fLength > 0.0f ? kVector * (1.0f / fLength) : NiVector3(0.0f, 0.0f, 0.0f);
}

// A cast is cancelled and a selected skill cleared when a walk begins.
void StopSkillUse()
{
    if (CAppObjectSkillWindowServices::Get().SkillWindowIsCasting())
        CAppObjectSkillWindowServices::Get().SkillWindowCancelCasting();
    if (CAppObjectSkillWindowServices::Get().SkillWindowHasSelectedSkill())
        CAppObjectSkillWindowServices::Get().SkillWindowDisarmSkill();
}
} // namespace

// Both hooks are static, so they can be set before the singleton exists and apply to every caller.
CAppInputController::KeyStateFunction CAppInputController::ms_pfnKeyState = nullptr;
CAppInputController::PickFunction CAppInputController::ms_pfnPick = nullptr;

// Event columns: left down, left up, left double, right down, right up, right double, middle down, middle up, move.
const CAppInputController::Handler CAppInputController::ms_aakHandlers[3][9] = {
    {&CAppInputController::OnLeftClick, &CAppInputController::OnIdleLeftUp, &CAppInputController::OnLeftClick,
     &CAppInputController::OnIdleRButtonDown, &CAppInputController::OnRightClick,
     &CAppInputController::OnRightDoubleClick, &CAppInputController::OnMiddleDown, &CAppInputController::OnNothing,
     &CAppInputController::OnMouseHover},
    {&CAppInputController::OnKeyboardLeftDown, &CAppInputController::OnKeyboardLeftUp, nullptr,
     &CAppInputController::OnKeyboardRButtonDown, &CAppInputController::OnKeyboardRButtonUp, nullptr,
     &CAppInputController::OnMiddleDown, &CAppInputController::OnNothing, &CAppInputController::OnMouseHover},
    {nullptr, &CAppInputController::OnFollowLeftUp, nullptr, &CAppInputController::OnFollowRButtonDown,
     &CAppInputController::OnFollowRButtonUp, nullptr, nullptr, nullptr, &CAppInputController::OnFollowMouseMove},
};

void CAppInputController::SetKeyStateFunction(KeyStateFunction pfnKeyState)
{
    ms_pfnKeyState = pfnKeyState;
}

void CAppInputController::SetPickFunction(PickFunction pfnPick)
{
    ms_pfnPick = pfnPick;
}

// A negative result means that the key is down, because the top bit of the SHORT carries that
// state. Without a hook the system is asked directly.
SHORT CAppInputController::KeyState(int iVirtualKey)
{
    return ms_pfnKeyState ? ms_pfnKeyState(iVirtualKey) : GetAsyncKeyState(iVirtualKey);
}

// The object is cleared first, so a caller never keeps an old pointer when nothing is hit. Without
// a pick function every pick reports ePickNothing, and clicks then have no effect on the world.
int32_t CAppInputController::Pick(NiVector3& kPoint, CAppObjectBase*& pkObject, bool bUseGround, bool bSkipDeadMonsters)
{
    pkObject = nullptr;
    return ms_pfnPick ? ms_pfnPick(kPoint, pkObject, bUseGround, bSkipDeadMonsters)
                      : int32_t(CAppCollisionMesh::ePickNothing);
}

// Press, click and follow times are taken from this clock and compared with the time given to
// Update, so both have to run on the same clock.
float CAppInputController::Now()
{
    return CAppFrameTimer::GetGlobal().GetAccumTime();
}

CAppInputController* CAppInputController::GetInstance()
{
    // Allocation does not throw, so the result can be null; the next call then tries again.
    if (!ms_pkInstance)
        ms_pkInstance = new (std::nothrow) CAppInputController;
    return ms_pkInstance;
}

CAppInputController::CAppInputController() : m_fBaseHeading(PI)
{
    Reset();
    ReloadKeyBindings();
}

CAppInputController::~CAppInputController() = default;

// Writes the mode directly instead of calling SetMode, so neither the avatar nor the camera is
// touched. That also makes it usable from the constructor.
void CAppInputController::Reset()
{
    m_iMode = eModeIdle;
    m_iForwardAxis = m_iStrafeAxis = m_iTurnAxis = 0;
    m_iDirection = DIRECTION_STAND;
    ClearKeyFlags();
}

// Auto-run is not part of Reset and is cleared here first, so that the direction computed at the
// end is that of no input.
void CAppInputController::ResetMoveInput()
{
    m_bAutoRun = false;
    Reset();
    UpdateMoveDirection();
}

// Each slot looks its entry up by name, so the order of the key map table does not matter. Without
// a table, or when the name is not found, the key is resolved from a null text.
void CAppInputController::ReloadKeyBindings()
{
    CAppKeyMapTable* pkTable = CAppKeyMapTable::GetInstancePointer();
    for (int32_t iSlot = 0; iSlot < KEY_COUNT; ++iSlot)
    {
        const char* pcText = nullptr;
        for (uint32_t uiEntry = 0; pkTable && uiEntry < CAppKeyMapTable::KEY_COUNT; ++uiEntry)
            if (std::string(CAppKeyMapTable::GetKeyName(uiEntry)) == s_apcKeyEntries[iSlot])
            {
                pcText = pkTable->GetKey(uiEntry).c_str();
                break;
            }
        m_aiKeyCodes[iSlot] = GetVirtualKeyByName(pcText);
    }
}

// Code 0 marks a slot without a key and matches nothing. When two slots share a key the lower one
// is returned. The pending value -1 finds no slot either.
int32_t CAppInputController::FindSlot(int32_t iCode) const
{
    for (int32_t iSlot = 0; iSlot < KEY_COUNT; ++iSlot)
        if (m_aiKeyCodes[iSlot] != 0 && m_aiKeyCodes[iSlot] == iCode)
            return iSlot;
    return -1;
}

void CAppInputController::ClearKeyFlags()
{
    for (bool& bDown : m_abKeyDown)
        bDown = false;
}

// The listed action states and flag 0x40 each keep the avatar from taking new input; a null avatar
// counts as not free.
bool CAppInputController::IsAvatarFree(const CAppAvatarActor* pkActor)
{
    if (!pkActor)
        return false;
    switch (pkActor->GetActionState())
    {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 8:
    case 9:
    case 10:
    case 12:
    case 13:
        return false;
    default:
        return !pkActor->TestFlags(0x40);
    }
}

bool CAppInputController::CanAct()
{
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    if (!pkAvatar)
        return false;
    if (IsAvatarFree(pkAvatar))
        return true;
    // The held keys are forgotten while the avatar is busy, so it does not walk off with stale
    // input once it is free. Merely asking therefore changes state.
    ClearKeyFlags();
    return false;
}

// The sphere is stored as x, y, z and radius, also when the restriction is turned off; OnLeftClick
// looks at it only while it is on.
void CAppInputController::SetAreaRestriction(bool bOn, float fX, float fY, float fZ, float fRadius)
{
    m_bAreaRestricted = bOn;
    m_afRestrictSphere[0] = fX;
    m_afRestrictSphere[1] = fY;
    m_afRestrictSphere[2] = fZ;
    m_afRestrictSphere[3] = fRadius;
}

void CAppInputController::GetRestrictSphere(float afSphere[4]) const
{
    for (int i = 0; i < 4; ++i)
        afSphere[i] = m_afRestrictSphere[i];
}

void CAppInputController::SetAreaSkillTargeting(bool bOn, float)
{
    // The cursor starts to follow only on the change from off to on. Repeating the call while on
    // does not restart it, and turning targeting off leaves the flag alone.
    if (bOn != m_bAreaSkillTargeting && bOn)
        m_bAreaCursorFollows = true;
    m_bAreaSkillTargeting = bOn;
}

void CAppInputController::SetPetAreaSkillTargeting(bool bOn, float)
{
    if (bOn != m_bPetAreaSkillTargeting && bOn)
        m_bPetAreaCursorFollows = true;
    m_bPetAreaSkillTargeting = bOn;
}

void CAppInputController::CancelAreaSkillTargeting()
{
    if (m_bAreaSkillTargeting)
        SetAreaSkillTargeting(false, 1.0f);
    // Cleared separately because SetAreaSkillTargeting(false) does not touch it.
    m_bAreaCursorFollows = false;
}

void CAppInputController::SetMode(int32_t iMode)
{
    // The mode is stored even without an avatar; only the side effects below need one.
    m_iMode = iMode;
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    if (!pkAvatar)
        return;
    switch (iMode)
    {
    case eModeIdle:
        // Ends the timing of a left press. If it stayed set, Update would enter follow mode later
        // without a new press.
        m_fPressTime = 0.0f;
        ClearKeyFlags();
        m_bAutoRun = false;
        SetAutoRevert(false);
        if (CAppCameraManager* pkCameras = Cameras())
            pkCameras->SetHeadingOffset(0.0f);
        if (CAppLandMoveAgent* pkLand = pkAvatar->GetLandAgent())
            pkLand->SetDirectionCode(DIRECTION_STAND);
        break;
    case eModeKeyboard:
        m_fPressTime = 0.0f;
        HideLandMark();
        CAppObjectReservationServices::Get().ReservationClear();
        // Asked before StopSkillUse, which disarms the skill; afterwards the answer would be no
        // and the area cursor would remain.
        if (CAppObjectSkillWindowServices::Get().SkillWindowHasSelectedSkill())
            CancelAreaSkillTargeting();
        StopSkillUse();
        break;
    case eModeFollow:
        m_bAutoRun = false;
        CAppObjectReservationServices::Get().ReservationClear();
        if (CAppObjectSkillWindowServices::Get().SkillWindowHasSelectedSkill())
            CancelAreaSkillTargeting();
        StopSkillUse();
        HideLandMark();
        // Zero makes the next Update start a walk at once instead of waiting for the interval.
        m_fLastFollowMoveTime = 0.0f;
        break;
    default:
        break;
    }
}

bool CAppInputController::HandleMessage(HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam)
{
    if (!GetAvatar())
        return false;
    // While a text field has the focus the typing belongs to it, so neither keys nor mouse
    // messages steer the avatar.
    if (UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer())
        if (NiCastTo<UIEditBox>(pkFocus->GetFocus()))
            return false;
    if (uiMessage == WM_KEYDOWN)
    {
        // The zoom keys work even while input is locked; the held state counts, not the key in wParam.
        CAppCameraBase* pkCamera = Cameras() ? Cameras()->GetCurrentCamera() : nullptr;
        // Because the held state decides, any other key pressed while a zoom key is down ends here
        // too and never reaches the mode below.
        if (m_aiKeyCodes[eKeyZoomIn] && IsHeld(m_aiKeyCodes[eKeyZoomIn]))
        {
            if (pkCamera)
                pkCamera->ZoomIn();
            return true;
        }
        if (m_aiKeyCodes[eKeyZoomOut] && IsHeld(m_aiKeyCodes[eKeyZoomOut]))
        {
            if (pkCamera)
                pkCamera->ZoomOut();
            return true;
        }
    }
    switch (m_iMode)
    {
    case eModeKeyboard:
        return DispatchKeyboard(hWnd, uiMessage, wParam, lParam);
    case eModeFollow:
        return DispatchFollow(hWnd, uiMessage, wParam, lParam);
    default:
        return DispatchIdle(hWnd, uiMessage, wParam, lParam);
    }
}

bool CAppInputController::RunTable(int32_t iMode, HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam)
{
    const int32_t iEvent = MouseEvent(uiMessage);
    // A null entry and OnNothing both leave the message unused. The rows are indexed by mode, so
    // their order has to follow the values of eModeIdle, eModeKeyboard and eModeFollow.
    if (iEvent < 0 || !ms_aakHandlers[iMode][iEvent])
        return false;
    return (this->*ms_aakHandlers[iMode][iEvent])(hWnd, wParam, lParam);
}

bool CAppInputController::DispatchIdle(HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam)
{
    const int32_t iCode = static_cast<int32_t>(wParam);
    if (uiMessage == WM_KEYDOWN)
    {
        if (m_bInputLocked)
            return false;
        if (!CanAct())
        {
            // The avatar is busy, so the key is remembered for ReplayPendingKey. Only the last one
            // is kept; a second press replaces the first.
            m_iPendingKey = iCode;
            return false;
        }
        m_iPendingKey = -1;
        if (FindSlot(iCode) >= 0)
        {
            // The same message is dispatched again in the new mode, so the press that leaves idle
            // mode already moves the avatar.
            SetMode(eModeKeyboard);
            return DispatchKeyboard(hWnd, uiMessage, wParam, lParam);
        }
        return false;
    }
    if (uiMessage == WM_KEYUP)
    {
        if (CanAct())
        {
            // A turn key may have been recorded as a sidestep during a right-button drag, so its
            // release clears both flags.
            if (iCode == m_aiKeyCodes[eKeyTurnLeft])
                m_abKeyDown[eKeyTurnLeft] = m_abKeyDown[eKeyStepLeft] = false;
            if (iCode == m_aiKeyCodes[eKeyTurnRight])
                m_abKeyDown[eKeyTurnRight] = m_abKeyDown[eKeyStepRight] = false;
            m_iPendingKey = -1;
            SetKeyByCode(iCode, false);
        }
        else
            m_iPendingKey = -1;
        // Any release drops the remembered key, even that of a different key, so nothing is
        // replayed after the player has let go.
        return false;
    }
    return RunTable(eModeIdle, hWnd, uiMessage, wParam, lParam);
}

void CAppInputController::ToggleAutoRun()
{
    if (!m_bAutoRun)
    {
        // Switching on releases every slot first, so keys still flagged do not mix with the run.
        // Switching off leaves the slots as they are.
        for (int32_t iSlot = 0; iSlot < KEY_COUNT; ++iSlot)
            SetKeyState(iSlot, false);
        UpdateMoveDirection();
    }
    m_bAutoRun = !m_bAutoRun;
    UpdateMoveDirection();
}

bool CAppInputController::DispatchKeyboard(HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam)
{
    const int32_t iCode = static_cast<int32_t>(wParam);
    if (uiMessage == WM_KEYDOWN)
    {
        if (m_bInputLocked || !CanAct())
            return false;
        const int32_t iSlot = FindSlot(iCode);
        if (iSlot == eKeyAutoRun)
        {
            ToggleAutoRun();
            return false;
        }
        // Only forward and backward end the auto-run; turning and sidestepping keep it going, so
        // the player can steer while running.
        if (iSlot == eKeyForward || iSlot == eKeyForward2 || iSlot == eKeyBackward || iSlot == eKeyBackward2)
            m_bAutoRun = false;
        // Turning becomes strafing while the right button drags the camera.
        if (IsHeld(VK_RBUTTON) && (iSlot == eKeyTurnLeft || iSlot == eKeyTurnLeft2))
            SetKeyByCode(m_aiKeyCodes[eKeyStepLeft], true);
        else if (IsHeld(VK_RBUTTON) && (iSlot == eKeyTurnRight || iSlot == eKeyTurnRight2))
            SetKeyByCode(m_aiKeyCodes[eKeyStepRight], true);
        else
            SetKeyByCode(iCode, true);
        return false;
    }
    if (uiMessage == WM_KEYUP)
    {
        // The input lock is not asked here, so a key released while locked does not stay flagged.
        // When the avatar is busy, CanAct has already cleared the flags.
        if (CanAct())
            SetKeyByCode(iCode, false);
        return false;
    }
    return RunTable(eModeKeyboard, hWnd, uiMessage, wParam, lParam);
}

// Keys and the other buttons are swallowed while the cursor leads the avatar. What still gets
// through is the left release, which ends the mode, the right button and mouse movement.
bool CAppInputController::DispatchFollow(HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam)
{
    switch (uiMessage)
    {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return true;
    default:
        return RunTable(eModeFollow, hWnd, uiMessage, wParam, lParam);
    }
}

void CAppInputController::BeginCameraDrag(HWND hWnd, LPARAM lParam)
{
    if (CAppTargetCamera* pkTarget = Cameras() ? Cameras()->GetTargetCamera() : nullptr)
        pkTarget->SetMouseRotating(true);
    // With the mouse captured, the release still arrives when the cursor has left the window
    // during the drag.
    if (hWnd)
        SetCapture(hWnd);
    // Read as signed because a captured mouse can report negative positions left of or above the
    // window.
    m_sPressX = static_cast<int16_t>(LOWORD(lParam));
    m_sPressY = static_cast<int16_t>(HIWORD(lParam));
}

// Tells a drag from a click by comparing with the point stored by BeginCameraDrag. Moving exactly
// DRAG_PIXELS on an axis is still a click; one pixel more on either axis is a drag.
bool CAppInputController::EndCameraDrag(LPARAM lParam)
{
    if (CAppTargetCamera* pkTarget = Cameras() ? Cameras()->GetTargetCamera() : nullptr)
        pkTarget->SetMouseRotating(false);
    ReleaseCapture();
    const int32_t iX = static_cast<int16_t>(LOWORD(lParam));
    const int32_t iY = static_cast<int16_t>(HIWORD(lParam));
    return std::abs(iX - m_sPressX) > DRAG_PIXELS || std::abs(iY - m_sPressY) > DRAG_PIXELS;
}

bool CAppInputController::OnRButtonDown(HWND hWnd, LPARAM lParam)
{
    BeginCameraDrag(hWnd, lParam);
    return false;
}

// Ends the drag without testing for a click, so a right release in follow mode never acts on a
// target.
bool CAppInputController::OnRButtonUp()
{
    if (CAppTargetCamera* pkTarget = Cameras() ? Cameras()->GetTargetCamera() : nullptr)
        pkTarget->SetMouseRotating(false);
    ReleaseCapture();
    return false;
}

bool CAppInputController::OnNothing(HWND, WPARAM, LPARAM)
{
    return false;
}

bool CAppInputController::OnIdleLeftUp(HWND, WPARAM, LPARAM lParam)
{
    // A release before FOLLOW_HOLD has passed leaves the press as a plain click; the walk it
    // started goes on.
    m_fPressTime = 0.0f;
    EndCameraDrag(lParam);
    return false;
}

bool CAppInputController::OnIdleRButtonDown(HWND hWnd, WPARAM, LPARAM lParam)
{
    return OnRButtonDown(hWnd, lParam);
}

bool CAppInputController::OnMiddleDown(HWND hWnd, WPARAM, LPARAM lParam)
{
    if (m_iMode == eModeIdle)
        SetMode(eModeKeyboard);
    // The middle button is passed on as a press of the auto-run key, so the input lock and the
    // test for a free avatar apply to it as well.
    return DispatchKeyboard(hWnd, WM_KEYDOWN, static_cast<WPARAM>(m_aiKeyCodes[eKeyAutoRun]), lParam);
}

// Acts on the press, not the release, in idle mode. It also serves the left double click, so the
// second press of a quick pair is handled like any other.
bool CAppInputController::OnLeftClick(HWND, WPARAM, LPARAM)
{
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    if (!pkAvatar)
        return false;
    pkAvatar->SetServerMoveByte(0);
    if (pkAvatar->CannotAct() || m_bInputLocked)
        return false;
    const float fNow = Now();
    // Presses closer together than CLICK_REPEAT are dropped. The time is taken before the pick, so
    // a click that hits nothing counts too.
    if (fNow - m_fLastClickTime <= CLICK_REPEAT)
        return false;
    m_fLastClickTime = fNow;

    NiVector3 kPoint(0.0f, 0.0f, 0.0f);
    CAppObjectBase* pkObject = nullptr;
    int32_t iKind = Pick(kPoint, pkObject, true, true);
    const NiVector3 kFrom = AvatarPosition(pkAvatar);
    if (m_bAreaRestricted)
    {
        if (iKind == CAppCollisionMesh::ePickNothing)
            return false;
        const NiVector3 kCentre(m_afRestrictSphere[0], m_afRestrictSphere[1], m_afRestrictSphere[2]);
        NiVector3 kInside(0.0f, 0.0f, 0.0f);
        const int iAnswer = SegmentSphereMarch(kFrom, kPoint, kCentre, m_afRestrictSphere[3], kInside, 10000);
        if (iAnswer == SEGMENT_SPHERE_ALL_INSIDE || iAnswer == SEGMENT_SPHERE_MISS)
            return false;
        if (iAnswer == SEGMENT_SPHERE_LEAVES)
        {
            // The ground below the last point inside the sphere.
            kPoint = kInside;
            kPoint.z = CAppLandMoveAgent::GroundHeightAt(kInside.x, kInside.y, kInside.z + 10000.0f);
            // An object under the cursor is given up as well: the click becomes a plain walk to
            // the edge of the allowed area.
            iKind = CAppCollisionMesh::ePickGround;
            pkObject = nullptr;
        }
    }

    if (iKind == CAppCollisionMesh::ePickGround)
    {
        // A pet's area skill waiting for its point takes the click: the skill goes out at the point (6/121).
        if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer();
            pkSkills && pkSkills->GetSelectedPetSkill())
        {
            pkSkills->ExecutePetSkillAt(pkSkills->GetSelectedPetSkill(), nullptr, kPoint.x, kPoint.y, kPoint.z);
            return true;
        }
        // A click on the ground means walking, so an armed skill is put away together with its
        // area cursor, and a running cast is cancelled.
        if (CAppObjectSkillWindowServices::Get().SkillWindowHasSelectedSkill())
        {
            CAppObjectSkillWindowServices::Get().SkillWindowDisarmSkill();
            CancelAreaSkillTargeting();
        }
        if (CAppObjectSkillWindowServices::Get().SkillWindowIsCasting())
            CAppObjectSkillWindowServices::Get().SkillWindowCancelCasting();
        NiVector3 kTarget = kPoint;
        const NiVector3 kOffset = kPoint - kFrom;
        // Longer walks are shortened along the same line: an offset of twice CLICK_RANGE is
        // halved. The mark below still appears where the player clicked.
        if (kOffset.Length() > CLICK_RANGE)
            kTarget = kFrom + kOffset * (CLICK_RANGE / kOffset.Length());
        pkAvatar->MoveToPosition(kTarget);
        m_kMoveDirection = Normalised(kOffset);
        // Starts the timing of the press. If the button is still down after FOLLOW_HOLD, Update
        // changes to follow mode, and the direction stored above is what its first mouse movement
        // is compared with.
        m_fPressTime = fNow;
        if (CAppLandMarkEffectManager* pkMarker = CAppLandMarkEffectManager::GetInstance())
            pkMarker->ShowLandMark(kPoint);
        return true;
    }
    if (iKind == CAppCollisionMesh::ePickObject)
    {
        if (!pkObject)
            return false;
        // While an area skill is being aimed, a click on an object is used up without starting an
        // action.
        if (m_bAreaSkillTargeting)
            return true;
        return ActOnPicked(pkObject);
    }
    return false;
}

// Something that is not an actor leaves the click unused. A dead actor uses it up without a
// request, and in both handled cases the walk mark disappears.
bool CAppInputController::ActOnPicked(CAppObjectBase* pkObject)
{
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkObject);
    if (!pkAvatar || !pkActor)
        return false;
    if (!CAppObjectBase::IsDead(pkActor))
        pkAvatar->RequestAction(pkActor, 0, -1, FLT_MAX, FLT_MAX, FLT_MAX);
    HideLandMark();
    return true;
}

bool CAppInputController::OnRightClick(HWND, WPARAM, LPARAM lParam)
{
    if (!GetAvatarActor())
        return false;
    // Comes before the input lock is checked, so that the capture is released and the camera stops
    // turning even while locked. A release after a drag is never a click.
    if (EndCameraDrag(lParam))
        return true;
    if (m_bInputLocked)
        return false;
    NiVector3 kPoint(0.0f, 0.0f, 0.0f);
    CAppObjectBase* pkObject = nullptr;
    if (Pick(kPoint, pkObject, true, false) != CAppCollisionMesh::ePickObject || !pkObject)
        return false;
    if (m_bAreaSkillTargeting)
        return true;
    return ActOnPicked(pkObject);
}

// Windows sends the double click in place of the second press, so the drag test compares with the
// point of the first one.
bool CAppInputController::OnRightDoubleClick(HWND, WPARAM, LPARAM lParam)
{
    if (!GetAvatarActor() || EndCameraDrag(lParam) || m_bInputLocked)
        return false;
    NiVector3 kPoint(0.0f, 0.0f, 0.0f);
    CAppObjectBase* pkObject = nullptr;
    if (Pick(kPoint, pkObject, true, true) != CAppCollisionMesh::ePickObject || !pkObject)
        return false;
    if (m_bAreaSkillTargeting)
        return true;
    return ActOnPicked(pkObject);
}

bool CAppInputController::OnMouseHover(HWND, WPARAM, LPARAM)
{
    NiVector3 kPoint(0.0f, 0.0f, 0.0f);
    CAppObjectBase* pkObject = nullptr;
    // A move off every object stores null, which also clears the tracker. The pick ignores the
    // ground. Follow mode has its own move handler, so the hovered object does not change there.
    m_pkHovered = Pick(kPoint, pkObject, false, false) == CAppCollisionMesh::ePickObject ? pkObject : nullptr;
    CAppTargetTracker::GetInstance()->SetHovered(m_pkHovered);
    return false;
}

// In keyboard mode a left press may be the start of a camera drag, so nothing is picked yet; the
// release decides.
bool CAppInputController::OnKeyboardLeftDown(HWND hWnd, WPARAM, LPARAM lParam)
{
    BeginCameraDrag(hWnd, lParam);
    m_fPressTime = Now();
    return false;
}

bool CAppInputController::OnKeyboardLeftUp(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    const bool bDrag = EndCameraDrag(lParam);
    // Only a release that is both quick and undragged counts as a click; otherwise the avatar
    // stays under keyboard control.
    if (bDrag || Now() - m_fPressTime >= KEYBOARD_CLICK)
        return false;
    // Idle mode is entered before the click is handled, because SetMode sets the land agent to
    // DIRECTION_STAND, which must not follow the walk that OnLeftClick starts.
    SetMode(eModeIdle);
    const bool bResult = OnLeftClick(hWnd, wParam, lParam);
    // OnLeftClick has just started timing a press, but the button is already up; without this
    // Update would enter follow mode after FOLLOW_HOLD.
    m_fPressTime = 0.0f;
    return bResult;
}

bool CAppInputController::OnKeyboardRButtonDown(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    SetAutoRevert(true);
    // A standing avatar needs no steering, so the press is handled as in idle mode, and SetMode
    // turns the automatic camera return off again.
    if (m_iDirection == DIRECTION_STAND)
    {
        SetMode(eModeIdle);
        return DispatchIdle(hWnd, WM_RBUTTONDOWN, wParam, lParam);
    }
    // A turn key that is already down becomes a sidestep when the drag begins, matching what
    // DispatchKeyboard does for keys pressed during it. With both turn keys held, left wins.
    if (IsTurnLeftHeld())
        SetKeyState(eKeyStepLeft, true), UpdateMoveDirection();
    else if (IsTurnRightHeld())
        SetKeyState(eKeyStepRight, true), UpdateMoveDirection();
    m_bRightDragging = true;
    BeginCameraDrag(hWnd, lParam);
    return false;
}

bool CAppInputController::OnKeyboardRButtonUp(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    SetAutoRevert(false);
    // Turning resumes where the turn key is still held.
    if (IsTurnLeftHeld())
        SetKeyState(eKeyTurnLeft, true), UpdateMoveDirection();
    else if (IsTurnRightHeld())
        SetKeyState(eKeyTurnRight, true), UpdateMoveDirection();
    m_bRightDragging = false;
    // Also ends the camera drag begun on the press, and acts on the target under the cursor if the
    // mouse hardly moved.
    return OnRightClick(hWnd, wParam, lParam);
}

bool CAppInputController::OnFollowLeftUp(HWND, WPARAM, LPARAM)
{
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    // When the avatar is busy the mode is left unchanged here; the next Update sees that the
    // button is up and returns to idle.
    if (!IsAvatarFree(pkAvatar))
        return false;
    // The heading reached by following is kept as the base, so later keyboard steering starts from
    // where the avatar faces.
    m_fBaseHeading = pkAvatar->GetHeading();
    m_fPressTime = 0.0f;
    SetMode(eModeIdle);
    pkAvatar->StopMoving();
    return true;
}

bool CAppInputController::OnFollowRButtonDown(HWND hWnd, WPARAM, LPARAM lParam)
{
    return OnRButtonDown(hWnd, lParam);
}

bool CAppInputController::OnFollowRButtonUp(HWND, WPARAM, LPARAM)
{
    return OnRButtonUp();
}

bool CAppInputController::OnFollowMouseMove(HWND, WPARAM, LPARAM)
{
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    if (!pkAvatar)
        return false;
    NiVector3 kPoint(0.0f, 0.0f, 0.0f);
    CAppObjectBase* pkObject = nullptr;
    if (Pick(kPoint, pkObject, true, true) == CAppCollisionMesh::ePickNothing)
        return false;
    const NiVector3 kFrom = AvatarPosition(pkAvatar);
    // The dot product is clamped because rounding can push it just past 1, where acos has no
    // result. With a walk along (1, 0, 0), a cursor direction giving a dot product of 0.99 is
    // about 8 degrees off and changes nothing, while 0 is 90 degrees and starts a new walk.
    const float fDegrees =
        std::acos(std::fmax(-1.0f, std::fmin(1.0f, NiVector3::Dot(m_kMoveDirection, Normalised(kPoint - kFrom))))) *
        57.295776f;
    if (fDegrees > 10.0f && fDegrees < 350.0f)
        MoveToward(kFrom, kPoint);
    return false;
}

void CAppInputController::MoveToward(const NiVector3& kFrom, const NiVector3& kTo)
{
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    if (!IsAvatarFree(pkAvatar))
        return;
    // Stored before the path is looked for, so a blocked direction is not tried again on every
    // small mouse movement; Update does the retrying.
    m_kMoveDirection = Normalised(kTo - kFrom);
    CAppPathQuery* pkPath = CAppPathQuery::Get();
    if (!pkAvatar->GetLandAgent() || !pkPath)
        return;
    // Only the direction of the cursor counts, not its distance: each walk aims FOLLOW_STEP ahead,
    // or as far as the way is open.
    const NiVector3 kPoint = pkPath->FindReachablePoint(kFrom, m_kMoveDirection, FOLLOW_STEP);
    // Compared in whole units, so a blocked avatar is not sent on tiny moves: 10.2 to 10.9 is no
    // move, 10.9 to 11.1 is one. The time of the last walk then stays as it was.
    if (std::trunc(kPoint.x) == std::trunc(kFrom.x) && std::trunc(kPoint.y) == std::trunc(kFrom.y) &&
        std::trunc(kPoint.z) == std::trunc(kFrom.z))
        return;
    pkAvatar->MoveTo(kPoint);
    m_fLastFollowMoveTime = Now();
}

// Carries out the key press that DispatchIdle stored while the avatar was busy. True means that a
// key was replayed and the store is empty again.
bool CAppInputController::ReplayPendingKey()
{
    const int32_t iSlot = FindSlot(m_iPendingKey);
    // Slots from eKeyZoomIn onwards are camera keys and are not replayed, which relies on them
    // coming last in the slot order.
    if (iSlot < 0 || iSlot >= eKeyZoomIn)
        return false;
    if (m_iPendingKey == m_aiKeyCodes[eKeyTurnLeft])
    {
        m_abKeyDown[eKeyTurnLeft] = true;
        // An opposite turn that is still flagged is cleared, so the two do not compete when the
        // direction is computed.
        m_abKeyDown[eKeyTurnRight] = m_abKeyDown[eKeyTurnRight2] = m_abKeyDown[eKeyStepLeft] = false;
    }
    else if (m_iPendingKey == m_aiKeyCodes[eKeyTurnRight])
    {
        m_abKeyDown[eKeyTurnRight] = true;
        m_abKeyDown[eKeyTurnLeft] = m_abKeyDown[eKeyTurnLeft2] = m_abKeyDown[eKeyStepRight] = false;
    }
    else if (iSlot == eKeyAutoRun)
    {
        // Set rather than toggled, so a replayed press always ends in running. SetMode for the
        // keyboard leaves the flag alone.
        m_bAutoRun = true;
        SetMode(eModeKeyboard);
    }
    else
    {
        SetKeyState(iSlot, true);
        SetMode(eModeKeyboard);
    }
    UpdateMoveDirection();
    // SetMode does this for the keyboard cases already; the two turn cases do not pass through it
    // and need it here.
    CAppObjectReservationServices::Get().ReservationClear();
    m_iPendingKey = -1;
    return true;
}

void CAppInputController::Update(float fTime)
{
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    if (!pkAvatar)
        return;
    switch (m_iMode)
    {
    case eModeIdle:
        // The press time is nonzero only between a click on the ground and its release, so this
        // measures how long the button has been held.
        if (m_fPressTime != 0.0f && fTime - m_fPressTime > FOLLOW_HOLD)
            SetMode(eModeFollow);
        m_fBaseHeading = pkAvatar->GetHeading();
        break;
    case eModeKeyboard:
        UpdateKeyboardMode(fTime);
        break;
    case eModeFollow:
        // The button is polled as well, so the mode ends even when its release message never
        // arrived or OnFollowLeftUp refused it.
        if (KeyState(VK_LBUTTON) >= 0)
        {
            m_fPressTime = 0.0f;
            SetMode(eModeIdle);
            break;
        }
        // Renews the walk at intervals while the cursor rests, because OnFollowMouseMove reacts
        // only to movement. Without this the avatar would stop after one FOLLOW_STEP.
        if (m_fLastFollowMoveTime == 0.0f || fTime - m_fLastFollowMoveTime > FOLLOW_HOLD)
        {
            NiVector3 kPoint(0.0f, 0.0f, 0.0f);
            CAppObjectBase* pkObject = nullptr;
            if (Pick(kPoint, pkObject, true, true) != CAppCollisionMesh::ePickNothing)
                MoveToward(AvatarPosition(pkAvatar), kPoint);
        }
        break;
    default:
        break;
    }
}
