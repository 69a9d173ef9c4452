/*
 * Turns the player's keys and mouse into orders for the ship, the camera and the battle modes.
 * Update polls held keys each frame for turning, braking, camera steps and attacks, while
 * OnMessage takes single events such as throttle, zoom and clicks. The control owns a general and
 * a weapon battle mode, and m_pkCurrentMode points at the one in use, or is null. A mode change
 * goes in two steps: RequestBattleMode only asks for it, and SetBattleMode carries it out. A left
 * click at sea outside battle steers the ship and shows the steering fan.
 */
#include "CAppUserShipControl.h"

#include <cmath>

#include "AppItemTables.h"
#include "AppTextUtil.h"
#include "CAppActorBase.h"
#include "CAppAvatarShip.h"
#include "CAppCameraManager.h"
#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppFrameTimer.h"
#include "CAppMouseState.h"
#include "CAppObjectLootServices.h"
#include "CAppObjectNpcServices.h"
#include "CAppObjectReservationServices.h"
#include "CAppObjectServices.h"
#include "CAppOceanSystem.h"
#include "CAppScalarData.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppShipBattleMode.h"
#include "CAppShipGeneralBattleMode.h"
#include "CAppShipMotion.h"
#include "CAppShipServices.h"
#include "CAppShipWeaponBattleMode.h"
#include "CAppSteeringFan.h"
#include "CAppTargetCamera.h"
#include "CAppUIManager.h"
#include "NiNode.h"
#include "NiUtilFunc.h"
#include "UIFocusManager.h"
#include "UIObjectBase.h"
#include "winuser_msg.h"
#include "winuser_vk.h"
#include "winuser_wnd.h"

namespace
{
// One row per key slot. Slot and entry number differ, as the entries have gaps: slot 6 is entry 7
// and slot 11 is entry 47.
struct ShipKeyInfo
{
    uint32_t m_uiEntry;
    const char* m_pcDefault;
};

// Key-map entries (the hot-key file's order) and the names the key map writes by default.
const ShipKeyInfo s_akShipKeys[CAppUserShipControl::KEY_COUNT] = {
    {0, "W"},  {1, "S"},    {2, "A"},      {3, "D"},     {4, "Q"},        {5, "E"},          {7, "SHIFT"},
    {8, "UP"}, {9, "LEFT"}, {10, "RIGHT"}, {11, "DOWN"}, {47, "PAGE UP"}, {48, "PAGE DOWN"},
};

} // namespace

// The slot's built-in key name, or an empty string for a slot out of range.
const char* CAppUserShipControl::GetDefaultKeyName(int32_t iSlot)
{
    return iSlot >= 0 && iSlot < KEY_COUNT ? s_akShipKeys[iSlot].m_pcDefault : "";
}

uint32_t CAppUserShipControl::GetKeyMapEntry(int32_t iSlot)
{
    return iSlot >= 0 && iSlot < KEY_COUNT ? s_akShipKeys[iSlot].m_uiEntry : 0;
}

// The click time starts at the present, so a click that comes within CLICK_INTERVAL of
// construction is dropped.
CAppUserShipControl::CAppUserShipControl() : m_fLastClick(Now())
{
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
    {
        m_pkProgress = pkRegistry->GetOrCreate("DID_SHIPWEAPON_PROGRESS", eFLOAT);
        m_pkWeaponType = pkRegistry->GetOrCreate("DID_SHIPWEAPON_TYPE", eUINT);
    }
    LoadKeys();
}

CAppUserShipControl::~CAppUserShipControl()
{
    // The fan and the modes go first, then the data items are taken out of the registry.
    Release();
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
    {
        pkRegistry->RemoveNamed("DID_SHIPWEAPON_PROGRESS", m_pkProgress);
        pkRegistry->RemoveNamed("DID_SHIPWEAPON_TYPE", m_pkWeaponType);
    }
    m_pkProgress = m_pkWeaponType = nullptr;
}

float CAppUserShipControl::Now()
{
    return CAppFrameTimer::GetGlobal().GetAccumTime();
}

// Turns each slot's key name into a virtual key code. A missing name source, a null name and an
// empty name all fall back to the default, so a partly filled key map still gives usable keys.
void CAppUserShipControl::LoadKeys()
{
    for (int32_t i = 0; i < KEY_COUNT; i++)
    {
        const char* pcName = ms_pfnKeyNames ? ms_pfnKeyNames(s_akShipKeys[i].m_uiEntry) : nullptr;
        // Cut to one byte because OnMessage compares it with the low byte of wParam.
        m_auiKeys[i] = uint32_t(GetVirtualKeyByName(pcName && *pcName ? pcName : s_akShipKeys[i].m_pcDefault)) & 0xFF;
    }
}

void CAppUserShipControl::SetModeRoot(NiNode* pkRoot)
{
    m_spModeRoot = pkRoot;
}

// Returns the node that carries the battle displays and caches it. A failed lookup is not
// remembered, so the next call tries again; Reset and Release clear the cache, so that the next
// scene's node is found.
NiNode* CAppUserShipControl::FindModeRoot()
{
    if (!m_spModeRoot)
    {
        // Without a mode root the sea scene's control-interface group takes the battle displays.
        const CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
        const CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
        m_spModeRoot = pkScene ? NiCastTo<NiNode>(pkScene->GetGroupNode(CAppSceneBase::GROUP_CTRLINTERFACE)) : nullptr;
    }
    return m_spModeRoot;
}

// Static way to the same node, through the ocean system's control; null while there is no ocean
// system.
NiNode* CAppUserShipControl::EnsureModeRoot()
{
    CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer();
    return pkOcean ? pkOcean->GetUserShipControl().FindModeRoot() : nullptr;
}

// Goes to the current mode only; false outside battle or when the mode refuses the record.
bool CAppUserShipControl::StartCooldown(const uint8_t* pucRecord, size_t uiSize)
{
    return m_pkCurrentMode && m_pkCurrentMode->StartCooldown(pucRecord, uiSize);
}

void CAppUserShipControl::SetGeneralMode(std::unique_ptr<CAppShipBattleMode> upMode)
{
    // The old mode is freed by the assignment below, so a current pointer to it must be cleared
    // first or it would dangle. SetBattleMode sets it again.
    if (m_pkCurrentMode == m_upGeneralMode.get())
        m_pkCurrentMode = nullptr;
    m_upGeneralMode = std::move(upMode);
}

void CAppUserShipControl::SetWeaponMode(std::unique_ptr<CAppShipBattleMode> upMode, int32_t iWeaponType)
{
    // As in SetGeneralMode, the current pointer is dropped before the object it points to.
    if (m_pkCurrentMode == m_upWeaponMode.get())
        m_pkCurrentMode = nullptr;
    m_upWeaponMode = std::move(upMode);
    // Kept for SetBattleMode, which shows it in the weapon type item on entering mode 2.
    m_iWeaponType = iWeaponType;
}

bool CAppUserShipControl::IsKeyHeld(int32_t iSlot) const
{
    // The high bit tells whether the key is down right now. The slot is not checked, so it must be
    // in [0, KEY_COUNT).
    return (GetAsyncKeyState(int(m_auiKeys[iSlot])) & 0x8000) != 0;
}

bool CAppUserShipControl::HasKeyboardFocus()
{
    // GetAsyncKeyState reports keys whatever window they are meant for. GetFocus is null when no
    // window of this thread has the focus, which keeps typing in another program from steering the
    // ship.
    return GetFocus() != nullptr;
}

bool CAppUserShipControl::IsCursorOverUI()
{
    const CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (!pkUI)
        return false;
    const CAppMouseState* pkMouse = CAppMouseState::GetInstance();
    int32_t iLayer = 0;
    // Any form under the cursor counts; the layer that FindFormAt fills in is not used.
    return pkMouse && pkUI->FindFormAt(pkMouse->GetPosX(), pkMouse->GetPosY(), iLayer) != nullptr;
}

bool CAppUserShipControl::IsEditBoxFocused()
{
    const UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer();
    return pkFocus && pkFocus->IsFocusEditBox();
}

// The frame step. The order matters: keys first, then both modes, then the cursor part, which ends
// early while the cursor is over the UI. A missing or dead ship stops it all.
void CAppUserShipControl::Update(float fTime, float fDeltaTime)
{
    if (!m_pkShip || CAppObjectBase::IsDead(m_pkShip))
        return;
    const bool bEditBox = IsEditBoxFocused();
    const bool bKeys = HasKeyboardFocus() && !bEditBox;
    if (bKeys)
    {
        // Left wins when both turn keys are held. Turning by hand replaces a click steer, so the
        // fan is hidden too.
        if (IsKeyHeld(KEY_LEFT_TURN))
        {
            HideSteeringFan();
            m_pkShip->SetTurnState(0);
        }
        else if (IsKeyHeld(KEY_RIGHT_TURN))
        {
            HideSteeringFan();
            m_pkShip->SetTurnState(1);
        }
        else
        {
            m_pkShip->SetTurnState(2);
        }
        m_bBrake = IsKeyHeld(KEY_BRAKE);
        m_pkShip->SetHeartbeatOff(m_bBrake ? 0 : 1);
        GetShipHud().SetBrakeIndicator(m_bBrake ? 1 : 0);
    }
    // The key block above is skipped while an edit box has the focus, so without this the ship
    // would go on turning when the player starts to type in mid-turn.
    if (bEditBox)
        m_pkShip->SetTurnState(2);

    // Both modes are updated, not only the current one, so the hidden one keeps running as well.
    if (m_upWeaponMode)
        m_upWeaponMode->Update(fTime, fDeltaTime);
    if (m_upGeneralMode)
        m_upGeneralMode->Update(fTime, fDeltaTime);
    // The item stores a float as its bit pattern in an integer: 1.0 goes in as 0x3F800000.
    if (m_pkCurrentMode && m_pkProgress)
        m_pkProgress->SetIntValue(CAppNumericData::FloatBits(m_pkCurrentMode->GetCoolTimeProgress()));

    if (bKeys)
    {
        CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
        CAppTargetCamera* pkCamera = pkCameras ? pkCameras->GetTargetCamera() : nullptr;
        // Scaled by the frame time, so the camera turns at STEP_YAW per second at any frame rate.
        if (pkCamera && IsKeyHeld(KEY_LEFT_STEP))
            pkCamera->UpdateOrbit(-STEP_YAW * fDeltaTime, 0.0f, 1.0f, false, true, false);
        else if (pkCamera && IsKeyHeld(KEY_RIGHT_STEP))
            pkCamera->UpdateOrbit(STEP_YAW * fDeltaTime, 0.0f, 1.0f, false, true, false);
        // One attack-key action per 0.5 s: a held key repeats, the first press after a pause acts at once.
        ms_fAttackTimer -= fDeltaTime;
        if (ms_fAttackTimer <= 0.0f && m_pkCurrentMode)
        {
            // Front goes before left, right and back when several keys are held. The call alone
            // starts the pause, whether or not the mode fired.
            bool bFired = true;
            if (IsKeyHeld(KEY_FRONT_ATTACK))
                m_pkCurrentMode->FrontAttack();
            else if (IsKeyHeld(KEY_LEFT_ATTACK))
                m_pkCurrentMode->LeftAttack();
            else if (IsKeyHeld(KEY_RIGHT_ATTACK))
                m_pkCurrentMode->RightAttack();
            else if (IsKeyHeld(KEY_BACK_ATTACK))
                m_pkCurrentMode->BackAttack();
            else
                bFired = false;
            if (bFired)
                ms_fAttackTimer = ATTACK_REPEAT;
        }
    }
    // Over the UI (outside the sea tutorial) nothing on the sea is aimed at: the plain cursor, the displays only.
    if (IsCursorOverUI() && GetShipWorld().GetWorldType() != CAppShipWorldServices::SEA_TUTORIAL_WORLD)
    {
        // The attack keys were handled above, so they work with the cursor over a window too.
        CAppShipBattleMode::SetSysCursor(0);
        // The displays still have to follow the moving ship: the mode's in battle, the fan's
        // otherwise.
        if (m_iBattleMode != 0 && m_pkCurrentMode)
            m_pkCurrentMode->UpdateDisplay(fTime, fDeltaTime);
        else if (m_upFan)
            m_upFan->Update(fDeltaTime);
        if (m_pkCurrentMode)
            m_pkCurrentMode->OnCursorOverUI();
        return;
    }
    // In battle the current mode follows the ship and the cursor.
    if (m_iBattleMode != 0 && m_pkCurrentMode)
        m_pkCurrentMode->UpdateWithCursor(fTime, fDeltaTime);
    UpdateHover();
    if (m_upFan)
        m_upFan->Update(fDeltaTime);
}

// Picks what lies under the cursor and sets cursor and highlight by it. The port entrance goes
// before any object; over it, or over something that is not an actor, null is passed so that no
// object is highlighted.
void CAppUserShipControl::UpdateHover()
{
    CAppObjectBase* pkHovered = nullptr;
    if (GetShipTargets().IsCursorOverPortEntrance())
    {
        CAppShipBattleMode::SetSysCursor(CURSOR_PORT);
    }
    else
    {
        NiVector3 kAt;
        CAppObjectBase* pkObject = GetShipTargets().PickObjectUnderCursor(kAt);
        const bool bActor = pkObject && NiIsKindOf(CAppActorBase::ms_kTypeRecord, pkObject);
        if (bActor && CAppObjectLootServices::Get().IsLootableByMe(pkObject))
        {
            // Lootable objects are never highlighted; near ones show whether loot is left.
            if (DistanceToShip(pkObject, false) < LOOT_DISTANCE)
                CAppShipBattleMode::SetSysCursor(GetShipTargets().HasLoot(pkObject) ? CURSOR_LOOT : CURSOR_LOOTABLE);
            return;
        }
        if (bActor)
            pkHovered = pkObject;
    }
    GetShipTargets().HighlightObject(pkHovered);
}

// Distance between the two nodes' world positions. For an offset of (300, 400, 1200) it is 1300,
// or 500 when only the horizontal part counts.
float CAppUserShipControl::DistanceToShip(const CAppObjectBase* pkObject, bool bHorizontal) const
{
    const NiNode* pkNode = pkObject ? pkObject->GetNode() : nullptr;
    const NiNode* pkShipNode = m_pkShip ? m_pkShip->GetNode() : nullptr;
    // A missing object or node reads as very far away, so the callers' range checks turn it down
    // without a test of their own.
    if (!pkNode || !pkShipNode)
        return 1e30f;
    NiVector3 kDelta = pkNode->GetWorldTranslate() - pkShipNode->GetWorldTranslate();
    if (bHorizontal)
        kDelta.z = 0.0f;
    return kDelta.Length();
}

// Returns true when the message was used up here. Nothing is taken while the ship is missing or
// dead, or while the player types in an edit box.
bool CAppUserShipControl::OnMessage(HWND, UINT uiMsg, WPARAM wParam, LPARAM)
{
    if (!m_pkShip || CAppObjectBase::IsDead(m_pkShip) || IsEditBoxFocused())
        return false;
    const uint32_t uiKey = uint32_t(wParam & 0xFF);
    switch (uiMsg)
    {
    case WM_KEYDOWN:
        // Zoom goes by the held state and not by the key in the message, so the repeated key-down
        // messages of a held key keep zooming. Zoom in wins if both are held.
        if (IsKeyHeld(KEY_ZOOM_IN) || IsKeyHeld(KEY_ZOOM_OUT))
        {
            const CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
            if (CAppCameraBase* pkCamera = pkCameras ? pkCameras->GetCurrentCamera() : nullptr)
            {
                if (IsKeyHeld(KEY_ZOOM_IN))
                    pkCamera->ZoomIn();
                else
                    pkCamera->ZoomOut();
            }
        }
        else if (uiKey == m_auiKeys[KEY_FORWARD])
            m_pkShip->SetThrottleState(0);
        else if (uiKey == m_auiKeys[KEY_BACKWARD])
            m_pkShip->SetThrottleState(1);
        else if (uiKey == m_auiKeys[KEY_LEFT_TURN] || uiKey == m_auiKeys[KEY_RIGHT_TURN])
        {
            // -1 means no target, so a manual turn ends following. The turn itself is made in
            // Update, from the held key.
            m_pkShip->SetFollowTarget(-1);
            HideSteeringFan();
        }
        else
            return false;
        return true;
    case WM_KEYUP:
    {
        // Only the two throttle keys matter on release; turn keys are polled in Update.
        if (uiKey != m_auiKeys[KEY_FORWARD] && uiKey != m_auiKeys[KEY_BACKWARD])
            return false;
        const CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
        const CAppDataItem* pkAuto = pkRegistry ? pkRegistry->Find("DID_SHIPAUTOTHROTTLE") : nullptr;
        // The ship status window's bool item; a number item of the name counts when it is not 0.
        const bool bAuto =
            pkAuto && ((pkAuto->IsDataType(eBOOL) && static_cast<const CAppBoolData*>(pkAuto)->GetValue()) ||
                       ((pkAuto->IsDataType(eINT) || pkAuto->IsDataType(eUINT)) &&
                        static_cast<const CAppNumericData*>(pkAuto)->GetUInt() != 0));
        // With auto throttle on, the ship keeps its throttle state when the key is let go.
        if (!bAuto)
            m_pkShip->SetThrottleState(2);
        return true;
    }
    case WM_LBUTTONDOWN:
    // Windows sends this in place of the second button-down of a quick pair, so without it every
    // second fast click would be lost.
    case WM_LBUTTONDBLCLK:
        return OnLButtonDown();
    case WM_RBUTTONDOWN:
        OnRButtonDown();
        // The press is only noted and reported as not handled; the release decides what it meant.
        return false;
    case WM_RBUTTONUP:
        return OnRButtonUp();
    case WM_MBUTTONDOWN:
        ToggleBattleMode();
        return true;
    default:
        return false;
    }
}

// Offers a left click to its takers in order: the port entrance, the battle mode, then steering.
// True means the click was used.
bool CAppUserShipControl::OnLButtonDown()
{
    const float fNow = Now();
    // Clicks that come too fast are dropped. The time is stored before anything is hit, so a click
    // that finds nothing also starts the interval.
    if (fNow - m_fLastClick < CLICK_INTERVAL)
        return false;
    m_fLastClick = fNow;
    if (!m_pkShip)
        return false;
    // The port entrance takes the click before the sea, in battle too.
    if (GetShipTargets().IsCursorOverPortEntrance())
    {
        GetShipNet().SendSeaToPort();
        return true;
    }
    NiVector3 kPoint;
    // The picker is installed from outside; without one, or when the cursor does not meet the sea,
    // the click is not taken.
    if (!ms_pfnSeaPick || !ms_pfnSeaPick(kPoint))
        return false;
    kPoint.z = 0.0f;
    if (m_iBattleMode != 0 && m_pkCurrentMode)
    {
        m_pkCurrentMode->OnClick(kPoint);
        return true;
    }
    NiNode* pkShipNode = m_pkShip->GetNode();
    if (!pkShipNode)
        return false;
    // Click steering: head for the point and show the turn.
    if (!m_upFan)
        m_upFan = std::make_unique<CAppSteeringFan>(m_pkShip);
    NiVector3 kDirection = kPoint - pkShipNode->GetTranslate();
    kDirection.z = 0.0f;
    const float fLength = kDirection.Length();
    // A click exactly on the ship has no direction; leaving here also avoids the division by zero
    // below. The click still counts as used.
    if (fLength <= 0.0f)
        return true;
    kDirection = kDirection * (1.0f / fLength);
    m_upFan->SetDirection(kDirection);
    // Measured against the x and y axes, with the direction reversed just as the fan reverses
    // GetShipForward to get the bow. A quarter turn (pi/2) is then added to make the heading.
    const float fAngle =
        GetAngleFullCircle(1, NiVector3(1.0f, 0.0f, 0.0f), NiVector3(0.0f, 1.0f, 0.0f), kDirection * -1.0f);
    if (CAppShipMotion* pkMotion = m_pkShip->GetShipMotion())
        pkMotion->SetDestHeading(1.5707964f + fAngle);
    if (!m_spModeRoot)
        FindModeRoot();
    // The fan detaches itself once the turn is done, so a later click has to hang it up again. A
    // null root makes Attach do nothing, and the ship still steers.
    if (!m_upFan->IsAttached())
        m_upFan->Attach(m_spModeRoot);
    return true;
}

bool CAppUserShipControl::OnRButtonDown()
{
    // Keeps the point that was hit in m_kRightDown, for OnRButtonUp to compare with.
    return GetShipTargets().PickObjectUnderCursor(m_kRightDown) != nullptr;
}

// Ends a camera drag, or treats the press as a click on an object: loot it, or select it and
// perhaps talk to it.
bool CAppUserShipControl::OnRButtonUp()
{
    if (!m_pkShip)
        return true;
    // Capture and camera rotation end before any early return below, so a drag cannot stay
    // switched on.
    ReleaseCapture();
    if (const CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer())
        if (CAppTargetCamera* pkCamera = pkCameras->GetTargetCamera())
            pkCamera->SetMouseRotating(false);
    NiVector3 kAt;
    CAppObjectBase* pkObject = GetShipTargets().PickObjectUnderCursor(kAt);
    // A hit point that has moved by DRAG_DISTANCE or more since the press means a drag and not a
    // click, so nothing is selected.
    if (!pkObject || (kAt - m_kRightDown).Length() >= DRAG_DISTANCE)
        return false;
    if (CAppObjectLootServices::Get().IsLootableByMe(pkObject))
    {
        // The same full distance and limit as in UpdateHover, so the loot cursor shows exactly
        // where looting is possible.
        if (DistanceToShip(pkObject, false) >= LOOT_DISTANCE)
            GetShipHud().ShowMessage("ERR_SHIPLOOTINGDISTANCE");
        else
            CAppObjectLootServices::Get().OpenLoot(pkObject, (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0 ||
                                                                 GetShipWorld().IsAutoAcquisitionOn());
        return true;
    }
    // Selection comes first and happens for every type; only the types listed below go on to a
    // dialog.
    GetShipTargets().SelectTarget(pkObject);
    switch (pkObject->GetObjectTableType())
    {
    case 2: // merchant
    case 4: // guard
    case 5: // citizen
    case 9: // guild war object
        // Height is left out here, unlike for loot. A hostile object in range is only selected,
        // and an open trade blocks the dialog.
        if (DistanceToShip(pkObject, true) > TALK_DISTANCE)
            GetShipHud().ShowMessage("BANK_SYSTEM_NO_NPC_AROUND_U_");
        else if (GetShipTargets().IsHostileTo(pkObject))
            break;
        else if (CAppObjectReservationServices::Get().GetTradeState() != 0)
            GetShipHud().ShowMessage("PORTRAITERROR_NOWTRADE");
        else
            CAppObjectNpcServices::Get().OpenNpcDialog(pkObject->GetObjectID());
        break;
    default:
        break;
    }
    return true;
}

// Does nothing when the UI or the bar does not exist.
void CAppUserShipControl::ShowCastingBar(bool bShow)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (UIObjectBase* pkBar = pkUI ? pkUI->FindObject("UID_SHIPWEAPON_CASTINGBAR") : nullptr)
        pkBar->SetShow(bShow);
}

// Makes the general mode once; later calls return true at once, so its range is fixed by the
// cannon record read at the first success. On failure a message is shown and nothing is made.
bool CAppUserShipControl::CreateGeneralMode(CAppAvatarShip* pkShip)
{
    if (m_upGeneralMode)
        return true;
    if (!pkShip)
        return false;
    CAppShipRangeRecord kRecord;
    float fRange = 5000.0f, fHitRadius = 300.0f;
    // In stage state 5 the cannon record is not asked for, and the defaults of 5000 and 300 stand.
    if (!GetShipWorld().IsStageState(5) && !GetShipArms().GetCannonRecord(fRange, fHitRadius))
    {
        GetShipHud().ShowMessage("NOT_EQUIP_NWEAPON");
        return false;
    }
    kRecord.m_fFrontMax = kRecord.m_fSideMax = fRange;
    kRecord.m_fHitRadius = fHitRadius;
    m_upGeneralMode = std::make_unique<CAppShipGeneralBattleMode>(pkShip, kRecord);
    ShowCastingBar(false);
    if (m_pkProgress)
    {
        // Range 0 to 1 in steps of 0.1, passed as float bit patterns because the item takes
        // integers.
        m_pkProgress->SetRange(CAppNumericData::FloatBits(0.0f), CAppNumericData::FloatBits(1.0f),
                               CAppNumericData::FloatBits(0.1f));
        m_pkProgress->SetIntValue(CAppNumericData::FloatBits(0.0f));
    }
    if (m_pkWeaponType)
    {
        m_pkWeaponType->SetRange(0, 1, 1);
        m_pkWeaponType->SetIntValue(0);
    }
    return true;
}

// Makes the weapon mode once. It needs a hull record and an item in slot 8, and a class letter
// that Create knows; an unknown letter fails without a message.
bool CAppUserShipControl::CreateWeaponMode(CAppAvatarShip* pkShip)
{
    if (m_upWeaponMode)
        return true;
    const CAppShipItemRecord* pkBody = pkShip ? pkShip->GetPartRow(0) : nullptr;
    if (!pkBody)
        return false;
    if (!pkShip->GetPartRow(8))
    {
        GetShipHud().ShowMessage("SHIP_CWEAPON_NOT_EQUIPED");
        return false;
    }
    int32_t iWeaponType = 0;
    // Uses the same class letter as the ship's own weapon controller and fills in iWeaponType,
    // which must be stored together with the mode.
    std::unique_ptr<CAppShipBattleMode> upMode =
        CAppShipWeaponBattleMode::Create(pkBody->m_acClass[0], pkShip, iWeaponType);
    if (!upMode)
        return false;
    SetWeaponMode(std::move(upMode), iWeaponType);
    return true;
}

// Switches between peace and battle: 0 asks for 1, while 1 and 2 both ask for 0.
void CAppUserShipControl::ToggleShipMode()
{
    switch (m_iBattleMode)
    {
    case 0:
        CreateGeneralMode(m_pkShip);
        RequestBattleMode(1);
        break;
    case 1:
    case 2:
        RequestBattleMode(0);
        break;
    default:
        break;
    }
}

// Goes from 0 to 1 and then back and forth between 1 and 2; leaving battle is left to
// ToggleShipMode. A change between 1 and 2 is asked for only when the target mode exists or could
// be made.
void CAppUserShipControl::ToggleBattleMode()
{
    if (m_iBattleMode == 0)
        ToggleShipMode();
    else if (m_iBattleMode == 2 && CreateGeneralMode(m_pkShip))
        RequestBattleMode(1);
    else if (m_iBattleMode == 1 && CreateWeaponMode(m_pkShip))
        RequestBattleMode(2);
}

// Asks for a mode without changing m_iBattleMode.
void CAppUserShipControl::RequestBattleMode(int32_t iMode)
{
    if (!m_pkShip)
        return;
    const float fNow = Now();
    // The interval holds back only real changes; a request for the present mode passes at any
    // time. The lock flag blocks both.
    if ((iMode != m_iBattleMode && fNow - m_fLastRequest < MODE_REQUEST_INTERVAL) ||
        m_pkShip->TestFlags(MODE_LOCK_FLAG))
        return;
    if (GetShipWorld().GetWorldType() == CAppShipWorldServices::SEA_TUTORIAL_WORLD)
    {
        // In the sea tutorial no message is sent; the ship is switched directly.
        m_pkShip->SetWeaponMode(iMode);
        return;
    }
    GetShipNet().SendBattleMode(uint8_t(iMode));
    m_iRequestedMode = iMode;
    m_fLastRequest = fNow;
}

// Carries out a mode change. Both mode objects stay alive and are only shown or hidden, so the
// next change can use them again. A value outside 0 to 2 is stored but switches nothing.
void CAppUserShipControl::SetBattleMode(int32_t iMode)
{
    switch (iMode)
    {
    case 2:
        if (m_pkWeaponType)
            m_pkWeaponType->SetIntValue(uint32_t(m_iWeaponType));
        if (m_upGeneralMode)
            m_upGeneralMode->Show(false);
        ShowCastingBar(true);
        if (m_upWeaponMode)
            m_upWeaponMode->Show(true);
        // Null if the weapon mode was not made; the uses of this pointer test it first.
        m_pkCurrentMode = m_upWeaponMode.get();
        GetShipTutorial().OnTutorialBattleEvent(6);
        break;
    case 1:
        if (m_pkWeaponType)
            m_pkWeaponType->SetIntValue(0);
        if (m_upGeneralMode)
            m_upGeneralMode->Show(true);
        ShowCastingBar(true);
        if (m_upWeaponMode)
            m_upWeaponMode->Show(false);
        m_pkCurrentMode = m_upGeneralMode.get();
        GetShipTutorial().OnTutorialBattleEvent(4);
        break;
    case 0:
        ShowCastingBar(false);
        if (m_upGeneralMode)
            m_upGeneralMode->Show(false);
        if (m_upWeaponMode)
            m_upWeaponMode->Show(false);
        // Cleared so that keys, clicks and cooldown records no longer reach a mode.
        m_pkCurrentMode = nullptr;
        break;
    default:
        break;
    }
    // The NPC portrait dialog keeps the bar hidden while it is open.
    if (GetShipHud().IsPortraitOpen())
        ShowCastingBar(false);
    m_iBattleMode = iMode;
}

// Sets the ship to full speed and takes the fan down. The fan object is kept for the next click.
void CAppUserShipControl::StopSteering()
{
    if (m_pkShip)
        m_pkShip->SetFullSpeed();
    if (m_upFan)
        m_upFan->Detach();
}

// Takes down a shown fan only; the ship's speed is not touched, unlike in StopSteering.
void CAppUserShipControl::HideSteeringFan()
{
    if (m_upFan && m_upFan->IsAttached() && m_spModeRoot)
        m_upFan->Detach();
}

// A ship that follows a target is no longer steering to a clicked point, so its fan comes down.
void CAppUserShipControl::UpdateFollow()
{
    if (m_pkShip && m_pkShip->GetFollowTarget() != -1 && m_upFan)
        m_upFan->Detach();
}

// Goes back to peace but keeps both mode objects, unlike Release.
void CAppUserShipControl::Reset()
{
    if (m_iBattleMode != 0)
    {
        m_iBattleMode = 0;
        if (m_pkCurrentMode)
            m_pkCurrentMode->Show(false);
    }
    // The fan keeps the ship pointer it was made with, so it is dropped here and made anew at the
    // next click.
    m_upFan.reset();
    ShowCastingBar(false);
    m_iRequestedMode = 0;
    // The cached root belongs to the present scene; cleared, it is looked up again when next
    // needed.
    m_spModeRoot = nullptr;
}

// Frees the fan and both modes; the destructor uses it too, and a second call does no harm.
void CAppUserShipControl::Release()
{
    // Its destructor takes the shape off the scene, so this comes before the root is let go.
    m_upFan.reset();
    m_upGeneralMode.reset();
    m_upWeaponMode.reset();
    // The object it pointed to has just been freed.
    m_pkCurrentMode = nullptr;
    m_iBattleMode = 0;
    m_spModeRoot = nullptr;
}
