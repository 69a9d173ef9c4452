/*
 * Loads the dock behind a loading screen, one step per update, so that the screen can be redrawn
 * between the slow parts. Update runs the step for the current counter, moves the progress on and
 * then counts up; the last step asks for the change to the idle state. The order matters: controls
 * are bound after their layout is loaded, and the camera is placed after the scene that holds its
 * nodes.
 */
#include "CAppDockLoadingState.h"

#include <cmath>

#include "CAppCameraBase.h"
#include "CAppCameraManager.h"
#include "CAppDockSystem.h"
#include "CAppHotKeySystem.h"
#include "CAppOceanSystem.h"
#include "CAppPartySystem.h"
#include "CAppPortLoadingState.h"
#include "CAppWorldLoadingState.h"
#include "CAppSceneBase.h"
#include "CAppSplashImage.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppTargetCamera.h"
#include "CAppTownIdleState.h"
#include "CAppUIManager.h"
#include "NiCamera.h"
#include "NiNode.h"

CAppDockLoadingState::CAppDockLoadingState(const char* pcMapName) : m_kMapName(pcMapName ? pcMapName : "")
{
    SetStateID(STATE_ID);
}

CAppDockLoadingState::~CAppDockLoadingState()
{
    // The layer is emptied here and not in ExitState, because the forms loaded into it are the
    // ones the idle state goes on to show.
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->ClearLayer(CAppPortLoadingState::HARBOUR_LAYER);
}

void CAppDockLoadingState::EnterState()
{
    // Clears the eChangeState left by an earlier run; otherwise a second entry would ask to leave
    // on its first update.
    SetUpdateState(eIdleState);
    CAppStageManager::GetInstance()->SetWorldType(eWorldDock);
    CAppPortLoadingState::OpenLoadingScreen(m_kMapName.GetText() ? m_kMapName.GetText() : "");
    m_iStep = 0;
    // The pet and party mini views stay hidden in the dock; the dock's exit state shows the party's again and the
    // pet system its own.
    if (CAppUIManager::GetInstancePointer())
        ShowUIByName("UID_PET_MINIVIEW_FORM", false);
    if (CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer())
        pkParty->ShowMiniViews(false);
}

eUpdateState CAppDockLoadingState::Update(float, float)
{
    // Step 0 and steps 6 to 9 match no case, so those updates only move the progress on. Step 10
    // is therefore reached on the eleventh update, which already returns eChangeState.
    RunStep();
    CAppPortLoadingState::AdvanceProgress();
    ++m_iStep;
    return GetUpdateState();
}

void CAppDockLoadingState::RunStep()
{
    switch (m_iStep)
    {
    case 1:
        CAppPortLoadingState::LoadHarbourLayout("%sGameUIInclude_Dock.xml");
        break;
    case 2:
        CAppDockSystem::GetInstance()->BindControls();
        break;
    case 3:
        CAppPortLoadingState::StartMapSound(SCENE_MAP);
        break;
    case 4:
        CAppWorldLoadingState::LoadMapReleasingAgent(SCENE_MAP);
        break;
    case 5:
        PlaceDockCamera();
        CAppHotKeySystem::GetInstance()->BuildDockMap();
        break;
    case LAST_STEP:
        SetNextStateID(CAppStageBase::eIdle);
        SetUpdateState(eChangeState);
        break;
    default:
        break;
    }
}

void CAppDockLoadingState::PlaceDockCamera()
{
    CAppSceneBase* pkScene = CAppTownIdleState::CurrentScene();
    NiRefPtr<NiNode> spRoot = pkScene ? pkScene->GetSceneRoot() : nullptr;
    NiRefPtr<NiNode> spShipGroup = CAppPortLoadingState::SceneShipGroup();
    if (CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer())
    {
        pkCameras->SetCurrentByName("main Camera");
        NiAVObject* pkDummy = spRoot ? spRoot->FindObjectNamed("ship_dummy") : nullptr;
        CAppCameraBase* pkDockCamera = pkCameras->FindCamera("dock_Camera");
        CAppTargetCamera* pkTarget = pkCameras->GetTargetCamera();
        NiCamera* pkEngineCamera = pkDockCamera ? pkDockCamera->GetNiCamera() : nullptr;
        // All three are needed. If one is missing the target camera keeps its settings, but "main
        // Camera" has been selected by then and the ship groups are still attached below.
        if (pkDummy && pkEngineCamera && pkTarget)
        {
            float fPitch = 0.0f;
            float fYaw = 0.0f;
            // Only the yaw of "dock_Camera" is used; its pitch is read because the call returns
            // both, and DOCK_PITCH takes its place.
            CAppCameraManager::GetPitchAndYaw(pkEngineCamera, fPitch, fYaw);
            pkTarget->SetYaw(fYaw);
            pkTarget->SetPitch(DOCK_PITCH);
            pkTarget->SetShakeEnabled(false);
            const NiVector3 kShip = pkDummy->GetWorldTranslate();
            // The orbit centre is raised along z only: a dummy at height 150 gives a target at
            // 2150.
            pkTarget->SetTargetPoint(kShip.x, kShip.y, kShip.z + TARGET_HEIGHT);
            // The limits go in before the distance, which starts at the far end: the view opens at
            // 11046 and may come in to 4071.
            pkTarget->SetMaxDistance(MAX_DISTANCE);
            pkTarget->SetMinDistance(MIN_DISTANCE);
            pkTarget->SetDistance(MAX_DISTANCE);
        }
    }
    CAppOceanSystem::GetInstance()->AttachShipGroups(spShipGroup);
}

bool CAppDockLoadingState::WndProc(HWND, UINT, WPARAM, LPARAM)
{
    return true;
}

void CAppDockLoadingState::PreRender(NiRenderer*) {}

void CAppDockLoadingState::Render(NiRenderer* pkRenderer)
{
    if (CAppSplashImage* pkSplash = CAppSplashImage::GetInstancePointer())
        pkSplash->Render(pkRenderer);
}

void CAppDockLoadingState::RenderUI(NiRenderer*) {}

void CAppDockLoadingState::ExitState()
{
    CAppWorldLoadingState::CloseMapLoadingScreen();
}
