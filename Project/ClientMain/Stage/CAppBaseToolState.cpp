/*
 * Carries what the tool states share: bringing up the world, the per-frame steps, the routing of
 * window messages and the timeline's bookkeeping. EnterState fetches the timeline item and the
 * slider controls, which the playback methods then use if present. A message runs through
 * RouteToBase, which stops at the first taker and otherwise ends in the button handling and the
 * click on the world. Playback is kept as a start time, so the current position is the clock minus
 * that start.
 */
#include "CAppBaseToolState.h"

#include <string>

#include "AppGameAccessors.h"
#include "AppTextUtil.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppActorResourceData.h"
#include "CAppAvatarActor.h"
#include "CAppCallbackActor.h"
#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppFrameTimer.h"
#include "CAppGameOptions.h"
#include "CAppLoginSystem.h"
#include "CAppMoveAgent.h"
#include "CAppRadarSystem.h"
#include "CAppScalarData.h"
#include "CAppSceneManager.h"
#include "CAppStageManager.h"
#include "CAppTargetCamera.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTownIdleState.h"
#include "CAppTownTestState.h"
#include "CAppUIManager.h"
#include "CAppUserActor.h"
#include "CAppWorldMapHooks.h"
#include "CAppWorldMapSystem.h"
#include "CAppWorldStateHooks.h"
#include "NiNode.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UISliderBar.h"
#include "UIStaticText.h"
#include "winuser_vk.h"
#include "winuser_wnd.h"

namespace
{
// The first name is a data registry item, the others a UI form and two of its children. If a
// lookup finds nothing, its pointer stays null and the code using it skips that part.
constexpr const char* kTimelineItem = "DID_DEVEFFECTTESTANIBAR";
constexpr const char* kSliderForm = "UID_EFFECTTESTSLIDER_VIEW";
constexpr const char* kSliderBar = "UID_EFFECTTESTSLIDERBAR";
constexpr const char* kTimeText = "UID_EFFECTTESTANITIME";
} // namespace

CAppBaseToolState::CAppBaseToolState(const char* pcMapName, int32_t iStateID) : m_kMapName(pcMapName ? pcMapName : "")
{
    SetStateID(iStateID);
}

CAppBaseToolState::~CAppBaseToolState() = default;

float CAppBaseToolState::GetPlayTime() const
{
    return m_pkTimeline ? static_cast<const CAppNumericData*>(m_pkTimeline)->GetFloat() : 0.0f;
}

void CAppBaseToolState::SetTimelineValue(float fValue)
{
    // The float passes through the integer setter by way of FloatBits and is read back with
    // GetFloat, so a new writer has to convert it the same way.
    if (m_pkTimeline)
        m_pkTimeline->SetIntValue(CAppNumericData::FloatBits(fValue));
}

void CAppBaseToolState::StartPlayback(float fNow, float fLength)
{
    m_fLength = fLength;
    // With the clock at 100.0 and the timeline at 2.5 the start becomes 97.5, so clock minus start
    // gives 2.5 again and playback goes on from the slider's position. A new position must
    // therefore be set before this call.
    m_fStartTime = fNow - GetPlayTime();
    if (m_pkTimeSlider)
        m_pkTimeSlider->SetRange(0.0, fLength, 0.01);
}

// Switched on with the timeline at 3.0, it saves 3.0; switched off at clock 50.0, it sets the
// start to 47.0, which again stands for position 3.0. Without an earlier switch-on the saved value
// is 0, and the start becomes the current time.
void CAppBaseToolState::SetPlaying(uint8_t ucOn)
{
    m_ucPlaying = ucOn;
    if (ucOn)
        m_fResumeValue = GetPlayTime();
    else
        m_fStartTime = CAppFrameTimer::GetGlobal().GetAccumTime() - m_fResumeValue;
}

CAppActorBase* CAppBaseToolState::RemoveAvatarActor()
{
    if (CAppObjectBase* pkAvatar = GetAvatar())
    {
        // The id is read while the object still exists, because the removal works by id and the
        // pointer must not be used after it.
        const AppObjectID uiID = pkAvatar->GetObjectID();
        SetAvatar(nullptr); // the slot lets go before the actor is deleted
        RemoveActor(uiID);
    }
    // Asked after the removal, so that the search covers the actors that are left. An object that
    // is not a CAppActorBase also gives null.
    const CAppActorManager* pkActors = CAppActorManager::GetInstancePointer();
    return pkActors ? NiCastTo<CAppActorBase>(pkActors->GetAnyActor()) : nullptr;
}

void CAppBaseToolState::MakeMainActor(CAppObjectBase* pkObject)
{
    // The slot's object is the one the dialogs and the clicks act on.
    SetAvatar(pkObject);
    // Null only empties the slot; the actor pool is not told and keeps the main actor it had.
    if (!pkObject)
        return;
    // This call receives just the time and not the object, so the avatar slot has to be filled
    // before it.
    CAppTownIdleState::AttachAvatar(CAppFrameTimer::GetGlobal().GetAccumTime());
    if (CAppActorPool* pkPool = CAppActorPool::GetInstance())
        pkPool->SetMainActor(NiCastTo<CAppActorBase>(pkObject));
}

void CAppBaseToolState::SetPlayButtonText(const char*) {}

void CAppBaseToolState::TogglePlayback() {}

void CAppBaseToolState::EnterState()
{
    // Every tool state loads actor resources in tool mode; the effect and land skill tools then load every
    // player's resource.
    CAppActorResourceDataManager::SetDeveloperLoad(true);
    // The timeline and the console are set up before the map loads, so both are there even if the
    // map fails.
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
        m_pkTimeline = pkRegistry->GetOrCreate(kTimelineItem, eFLOAT);
    if (m_pkTimeline)
        m_pkTimeline->SetRange(CAppNumericData::FloatBits(0.0f), CAppNumericData::FloatBits(1.0f),
                               CAppNumericData::FloatBits(0.01f));
    SetTimelineValue(0.0f);
    CAppTownTestState::OpenDevConsole();

    // A failed map load ends the entry here: no layout, radar, world map or account level is set,
    // and the slider is not looked up.
    if (!CAppTownTestState::LoadMapForced(GetMapName()))
        return;
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (pkUI)
        pkUI->LoadStageLayout(CAppTownTestState::DevLayoutPath("DevInclude.xml").c_str());
    // The stage layout is loaded first because the panel binds to controls that come from loaded
    // UI.
    CAppTargetInfoSystem::GetInstance()->BindControls();
    CAppRadarSystem::GetInstance()->Create();
    if (CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer())
        pkWorldMap->Create();
    if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
        pkOptions->LoadAll();
    // Find is used instead of GetOrCreate, so the flag is cleared if it exists and is not created
    // otherwise.
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
        if (CAppDataItem* pkBlocked = pkRegistry->Find("DID_CAMERABLOCKED"))
            pkBlocked->SetBoolValue(false);
    if (CAppActorManager* pkActors = CAppActorManager::GetInstancePointer())
        pkActors->SetViewDistance(-1.0f);
    if (CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstancePointer())
        pkLogin->SetAccountLevel(DEVELOPER_LEVEL);
    CAppStageManager::GetInstance()->SetWorldType(eWorldTool);

    // The slider is optional. Without its form the entry is already complete, and the timeline
    // item works without a display.
    UIForm* pkForm = pkUI ? pkUI->FindForm(kSliderForm) : nullptr;
    if (!pkForm)
        return;
    const UIIDRegistry* pkIDs = UIIDRegistry::GetInstance();
    m_pkTimeSlider = NiCastTo<UISliderBar>(pkForm->FindChildByID(pkIDs->GetID(kSliderBar)));
    // The 0 to 1 range holds until StartPlayback replaces it with the real length.
    if (m_pkTimeSlider)
        m_pkTimeSlider->SetRange(0.0, 1.0, 0.01);
    m_pkTimeText = NiCastTo<UIStaticText>(pkForm->FindChildByID(pkIDs->GetID(kTimeText)));
    if (m_pkTimeText)
        m_pkTimeText->SetText("", true);
}

void CAppBaseToolState::ExitState()
{
    // The stage layout goes with the next entry's reset; the slider and text are found again then.
    if (CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer())
        pkScenes->ReleaseScene();
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer())
        pkRadar->Release();
    if (CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer())
        pkWorldMap->Release();
}

// The numbers index the town state's step table and run in the order written, not by size: 15
// comes before 3, and 14 after 4. A change to that table's order must be carried over here.
// Entries without a function are skipped.
eUpdateState CAppBaseToolState::Update(float fAccumulateTime, float fDeltaTime)
{
    // Scene, target panel, world objects, landmark, UI, cameras, world map, radar, then the effects: the land
    // order's entries of the systems a tool state runs.
    for (int32_t iStep : {1, 2, 15, 3, 4, 14, 8, 10, 16})
        if (const auto pfnRun = CAppTownIdleState::GetUpdateSteps()[iStep].m_pfnRun)
            pfnRun(fAccumulateTime, fDeltaTime);
    return GetUpdateState();
}

bool CAppBaseToolState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // The routing's return value is dropped on purpose, since it says only whether the message
    // ended there. The window gets bHandled, which can be false for a wheel message that did end
    // there.
    bool bHandled = false;
    RouteToBase(hWnd, uiMsg, wParam, lParam, bHandled);
    return bHandled;
}

// The cursor is tracked before anyone can take the message, so later picks use the current point.
// The range ends at WM_MBUTTONDBLCLK and so leaves out WM_MOUSEWHEEL, whose lParam holds screen
// and not client coordinates.
bool CAppBaseToolState::RouteToBase(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam, bool& bHandled)
{
    // Preset to true so that each early return below reports the message as handled; the wheel and
    // the final button step overwrite it.
    bHandled = true;
    // The picks under the cursor read the point of the last mouse message, whoever takes it.
    if (const auto pfnTrack = CAppWorldStateHooks::Get().m_pfnTrackCursor;
        pfnTrack && uiMsg >= WM_MOUSEMOVE && uiMsg <= WM_MBUTTONDBLCLK)
        pfnTrack(lParam);
    // The developer console (open, or Ctrl with its key) comes before the world.
    if (CAppTownTestState::OnConsoleMessage(hWnd, uiMsg, wParam, lParam))
        return true;
    if (CAppStageStateBase::WndProc(hWnd, uiMsg, wParam, lParam))
        return true;
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    if (pkCameras && pkCameras->WndProc(hWnd, uiMsg, wParam, lParam))
        return true;
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        if (pkUI->WndProc(hWnd, uiMsg, wParam, lParam))
            return true;
    // The wheel is the camera's, whatever it answers.
    if (uiMsg == WM_MOUSEWHEEL)
    {
        // Without a camera manager the wheel counts as unhandled, but it still ends here and does
        // not reach the radar or the world map.
        bHandled = pkCameras && pkCameras->OnMouseWheel(hWnd, uiMsg, wParam, lParam);
        return true;
    }
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer())
        if (pkRadar->OnWindowMessage(hWnd, uiMsg, wParam, lParam))
            return true;
    if (CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer())
        if (pkWorldMap->OnWindowMessage(hWnd, uiMsg, wParam, lParam))
            return true;
    bHandled = RouteButtonsAndAltF4(hWnd, uiMsg, wParam, lParam);
    return bHandled;
}

bool CAppBaseToolState::RouteButtonsAndAltF4(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    CAppTargetCamera* pkTarget = pkCameras ? pkCameras->GetTargetCamera() : nullptr;
    switch (uiMsg)
    {
    case WM_LBUTTONDOWN:
        // The click's result is ignored and the message stays unhandled, so a subclass still sees
        // the button after the world has reacted to it.
        OnLButtonDown(hWnd, uiMsg, wParam, lParam);
        return false;
    case WM_RBUTTONDOWN:
        if (pkTarget)
        {
            pkTarget->SetMouseRotating(true);
            // With the capture set, the window also gets the button-up when the cursor has left
            // it; otherwise the camera could stay in rotation mode.
            SetCapture(hWnd);
        }
        return false;
    case WM_RBUTTONUP:
        if (pkTarget)
        {
            pkTarget->SetMouseRotating(false);
            ReleaseCapture();
        }
        return false;
    case WM_SYSKEYDOWN:
        // Other Alt combinations are left unhandled for the caller.
        if (wParam != VK_F4)
            return false;
        // The close request is posted, not sent, so it is processed from the queue after this
        // message has returned.
        PostMessageA(hWnd, WM_CLOSE, 0, 0);
        return true;
    default:
        return false;
    }
}

bool CAppBaseToolState::OnLButtonDown(HWND, UINT, WPARAM, LPARAM)
{
    CAppObjectBase* pkAvatar = GetAvatar();
    const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    // The cheap checks come before the pick, so a click with Ctrl held or without an avatar never
    // runs it.
    if (!pkAvatar || IsKeyDown(VK_CONTROL) || !kHooks.m_pfnPick)
        return false;
    NiVector3 kPoint(0.0f, 0.0f, 0.0f);
    CAppObjectBase* pkObject = nullptr;
    // The hook fills the object for result 1 and the ground point for result 4; any other result
    // counts as no hit.
    switch (kHooks.m_pfnPick(kPoint, pkObject, true, true))
    {
    case 1:
    {
        CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstance();
        const int32_t iSelected = pkObject ? pkTargets->SelectTarget(pkObject) : 0;
        if (iSelected == CAppTargetInfoSystem::eSELECT_SAME)
        {
            // It is the avatar that acts, not the clicked object, and an avatar that is no
            // callback actor does nothing. The click still counts as used.
            if (CAppCallbackActor* pkActor = NiCastTo<CAppCallbackActor>(pkAvatar))
                pkActor->ChangeActionState(SECOND_CLICK_ACTION, 0, 2);
        }
        else if (iSelected == CAppTargetInfoSystem::eSELECT_SENT && !CAppWorldMapHooks::Get().IsNetworkStarted())
            pkTargets->ApplyTarget(pkObject->GetObjectID(), 0); // offline no server answers the select request
        return true;
    }
    case 4:
    {
        CAppUserActor* pkWalker = NiCastTo<CAppUserActor>(pkAvatar);
        // An avatar that cannot walk or has no node stays where it is, but the click is still
        // reported as a hit.
        if (!pkWalker || !pkWalker->GetNode())
            return true;
        // Shift overrides the avatar's own speed with 260.0. Without Shift the move agent's speed
        // is used, or 0 if there is no agent.
        const float fSpeed = IsKeyDown(VK_SHIFT)
                                 ? SHIFT_WALK_SPEED
                                 : (pkWalker->GetMoveAgent() ? pkWalker->GetMoveAgent()->GetSpeed() : 0.0f);
        pkWalker->MoveTo(pkWalker->GetNode()->GetTranslate(), kPoint, fSpeed);
        return true;
    }
    default:
        return false;
    }
}

void CAppBaseToolState::Render(NiRenderer*)
{
    CAppTownIdleState::RenderWorld();
}

void CAppBaseToolState::RenderUI(NiRenderer* pkRenderer)
{
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->Render(pkRenderer);
    // Drawn after the UI so that the console lies on top of it.
    CAppTownTestState::RenderDevConsole(pkRenderer);
}
