/*
 * Runs a sea map on which a developer places test ships and tries ship effects with a tool dialog.
 * EnterState loads the map first and sets up what depends on it afterwards, stopping early when a
 * part of the map is missing. WndProc passes messages down a chain of base state, UI, cameras and
 * sea control, and only what they leave reaches the test keys, which place a ship through
 * PlaceTestShip. Update and Render mostly hand the frame to the town idle state's shared steps,
 * and ExitState releases the radar, the world map and the sea control.
 */
#include "CAppDevOceanEffectTestState.h"

#include "AppSeaToolShip.h"
#include "CAppActorFactory.h"
#include "CAppAvatarShip.h"
#include "CAppCameraManager.h"
#include "CAppDevEffectTestState.h"
#include "CAppGameOptions.h"
#include "CAppOceanStage.h"
#include "CAppOceanSystem.h"
#include "CAppPortLoadingState.h"
#include "CAppRadarSystem.h"
#include "CAppSceneBase.h"
#include "CAppShipBattleMode.h"
#include "CAppShipEffectDialog.h"
#include "CAppStageManager.h"
#include "CAppTargetCamera.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTownIdleState.h"
#include "CAppTownTestState.h"
#include "CAppUIManager.h"
#include "CAppUserShipControl.h"
#include "CAppWorldLoadingState.h"
#include "CAppWorldMapSystem.h"
#include "CAppWorldStateHooks.h"
#include "NiApplication.h"
#include "NiNode.h"
#include "UIFocusManager.h"
#include "UIImeManager.h"
#include "windows.h"
#include "winuser_vk.h"
#include "winuser_wnd.h"

// A null map name becomes an empty string, so m_kMapName is never built from a null pointer.
CAppDevOceanEffectTestState::CAppDevOceanEffectTestState(const char* pcMapName) : m_kMapName(pcMapName ? pcMapName : "")
{
    SetStateID(STATE_ID);
}

CAppDevOceanEffectTestState::~CAppDevOceanEffectTestState() = default;

void CAppDevOceanEffectTestState::EnterState()
{
    SetUpdateState(eIdleState);
    if (CAppStageManager* pkStages = CAppStageManager::GetInstancePointer())
        pkStages->SetWorldType(eWorldSea);
    // The ships' sail spray, once for the stage (the stage frees it).
    CAppOceanStage::EnsureSailSprayLoaded();
    // The map as the ocean stage loads it: scene file, cameras, scene object, ground mesh. A missing map or
    // scene ends the entry here; a missing ground mesh after the scene and its light are set up.
    const CAppWorldLoadingState::eMapLoad eLoad = CAppWorldLoadingState::LoadWorldMap(GetMapName(), true);
    if (eLoad == CAppWorldLoadingState::eMapLoad::eNoRecord || eLoad == CAppWorldLoadingState::eMapLoad::eNoScene)
        return;
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    if (CAppTargetCamera* pkTarget = pkCameras ? pkCameras->GetTargetCamera() : nullptr)
        pkTarget->SetMaxDistance(FAR_DISTANCE);
    CAppWorldLoadingState::InitSeaDayNightLight();
    // The test ships hang under the scene's actor group.
    if (NiNode* pkActors = CAppPortLoadingState::SceneShipGroup())
        CAppOceanSystem::GetInstance()->AttachShipGroups(pkActors);
    // Without the ground mesh this entry gives a lit scene but loads no layout and creates no
    // dialog, radar or world map.
    if (eLoad != CAppWorldLoadingState::eMapLoad::eLoaded)
        return;

    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->LoadStageLayout(CAppTownTestState::DevLayoutPath(LAYOUT).c_str());
    // The layout has to be in place before the target panel binds to its controls.
    CAppTargetInfoSystem::GetInstance()->BindControls();
    if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
        pkOptions->LoadAll();
    if (!m_spDialog)
        m_spDialog = std::make_unique<CAppShipEffectDialog>();
    // The window is placed only by the entry that creates it; a later entry just shows it again,
    // and a failed creation leaves the rest of the entry running without it.
    if (!m_spDialog->IsCreated() && m_spDialog->CreateWindowOnce())
    {
        NiApplication* pkApp = NiApplication::ms_pkCurrentApp;
        CAppDevEffectTestState::PlaceToolDialog(m_spDialog->GetHandle(), pkApp ? pkApp->GetWindowHandle() : nullptr);
    }
    if (m_spDialog->IsCreated())
        ShowWindow(m_spDialog->GetHandle(), SW_SHOW);
    CAppRadarSystem::GetInstance()->Create();
    if (CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer())
        pkWorldMap->Create();
    // The UI sees messages before the test keys do, so an edit box still holding the focus could
    // take the 1 to 3 typed for ships.
    if (UIImeManager* pkIme = UIImeManager::GetInstancePointer())
        pkIme->SetEditBox(nullptr);
    if (UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer())
        pkFocus->SetFocus(nullptr);
}

void CAppDevOceanEffectTestState::ExitState()
{
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer())
        pkRadar->Release();
    if (CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer())
        pkWorldMap->Release();
    AppSeaToolShip::ReleaseSeaControl();
}

eUpdateState CAppDevOceanEffectTestState::Update(float fAccumulateTime, float fDeltaTime)
{
    // Scene, target panel, the world objects (the test ships' models follow their ships), the sea control, the
    // effects, landmark effects and cameras; then what the UI pass draws: the UI, the world map and the radar.
    CAppTownIdleState::UpdateScene(fAccumulateTime, fDeltaTime);
    CAppTownIdleState::UpdateTarget(fAccumulateTime, fDeltaTime);
    CAppTownIdleState::UpdateWorldObjects(fAccumulateTime, fDeltaTime);
    CAppOceanSystem::GetInstance()->Update(fAccumulateTime, fDeltaTime);
    CAppTownIdleState::UpdateEffects(fAccumulateTime, fDeltaTime);
    CAppTownIdleState::UpdateLandMark(fAccumulateTime, fDeltaTime);
    // The cameras come after the world objects and the sea control, so they work from this frame's
    // positions.
    CAppTownIdleState::UpdateCameras(fAccumulateTime, fDeltaTime);
    CAppTownIdleState::UpdateUI(fAccumulateTime, fDeltaTime);
    CAppTownIdleState::UpdateWorldMap(fAccumulateTime, fDeltaTime);
    CAppTownIdleState::UpdateRadar(fAccumulateTime, fDeltaTime);
    // None of this state's methods asks for a change of state: the value stays the idle set on
    // entry unless it is set from elsewhere.
    return GetUpdateState();
}

void CAppDevOceanEffectTestState::Render(NiRenderer*)
{
    CAppTownIdleState::RenderWorld();
}

void CAppDevOceanEffectTestState::RenderUI(NiRenderer* pkRenderer)
{
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer())
        pkRadar->Draw(pkRenderer);
    if (CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer())
        pkWorldMap->Draw(pkRenderer);
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->Render(pkRenderer);
}

CAppAvatarShip* CAppDevOceanEffectTestState::CreateTestShip(const CAppObjectFactoryBase::CreateInfo& kInfo)
{
    return CAppUserShipFactory::CreateToolShip(kInfo);
}

CAppAvatarShip* CAppDevOceanEffectTestState::PlaceTestShip(WPARAM wKey)
{
    // The count doubles as the next ship's ID and rises only on success: the first ship gets 0, a
    // failed try after it leaves the count at 1, and the next ship gets 1. ExitState does not
    // reset it, so a later visit to the same state object goes on counting.
    const AppObjectID uiID = static_cast<AppObjectID>(m_iTestShipCount);
    CAppObjectFactoryBase::CreateInfo kInfo;
    if (!AppSeaToolShip::GroundInfo(wKey, 0, uiID, kInfo))
        return nullptr;
    CAppAvatarShip* pkShip = CreateTestShip(kInfo);
    if (!pkShip)
        return nullptr;
    AppSeaToolShip::SetIdentity(pkShip, uiID, kInfo.m_usTableRecord);
    AppSeaToolShip::FillHP(pkShip);
    AppSeaToolShip::MakeUserShip(pkShip);
    ++m_iTestShipCount;
    return pkShip;
}

bool CAppDevOceanEffectTestState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // The cursor is tracked before any handler can take the message, so the point is current even
    // over the UI. The range ends before WM_MOUSEWHEEL, whose lParam holds screen, not client,
    // coordinates.
    const CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    // The ground pick reads the point of the last mouse message.
    if (kHooks.m_pfnTrackCursor && uiMsg >= WM_MOUSEMOVE && uiMsg <= WM_MBUTTONDBLCLK)
        kHooks.m_pfnTrackCursor(lParam);
    if (CAppStageStateBase::WndProc(hWnd, uiMsg, wParam, lParam))
        return true;
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        if (pkUI->WndProc(hWnd, uiMsg, wParam, lParam))
            return true;
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    if (pkCameras && pkCameras->WndProc(hWnd, uiMsg, wParam, lParam))
        return true;
    // The wheel stops here whatever the answer, so it never reaches the sea control.
    if (uiMsg == WM_MOUSEWHEEL)
        return pkCameras && pkCameras->OnMouseWheel(hWnd, uiMsg, wParam, lParam);
    // The sea control (the ship's steering keys) before the test's own keys.
    if (CAppOceanSystem::GetInstance()->WndProc(hWnd, uiMsg, wParam, lParam))
        return true;
    switch (uiMsg)
    {
    case WM_CHAR:
        // First presses only: a held key's repeats carry bit 30.
        if (!IsFirstPress(lParam) || wParam < '1' || wParam > '3')
            return false;
        // The key counts as taken even when no ship could be placed.
        PlaceTestShip(wParam);
        return true;
    case WM_LBUTTONDOWN:
        return true; // taken, nothing done
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        // With no right-button hook installed the message is reported as unhandled.
        return kHooks.m_pfnRightButton && kHooks.m_pfnRightButton(hWnd, uiMsg, wParam, lParam);
    case WM_SYSKEYDOWN:
        // Alt+F4 is taken here; other system key presses go back to the caller unhandled.
        if (wParam != VK_F4)
            return false;
        PostMessageA(hWnd, WM_DESTROY, 0, 0);
        return true;
    default:
        return false;
    }
}
