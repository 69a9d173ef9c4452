#include "CAppTownLoadingState.h"

#include <cstring>

#include "AppGameAccessors.h"
#include "CAppAreaNameMessage.h"
#include "CAppAvatarActor.h"
#include "CAppAvatarShip.h"
#include "CAppCameraManager.h"
#include "CAppEffectManager.h"
#include "CAppGameOptions.h"
#include "CAppHotKeySystem.h"
#include "CAppLevelTrialSystem.h"
#include "CAppLobbyMsgProtocolManager.h"
#include "CAppMainActorHud.h"
#include "CAppMapLoader.h"
#include "CAppNetMessageBox.h"
#include "CAppNetworkManager.h"
#include "CAppObjectRegistry.h"
#include "CAppPosMsgProtocolManager.h"
#include "CAppQuickSlotSystem.h"
#include "CAppRadarSystem.h"
#include "CAppSplashImage.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppTargetCamera.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTownIdleState.h"
#include "CAppWorldMapSystem.h"
#include "NiColorA.h"

namespace
{
template <class Manager> Manager* ProtocolManager()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<Manager*>(pkNetwork->GetProtocolManager(Manager::FAMILY)) : nullptr;
}

bool IsLobbyEntry(int32_t iMode)
{
    return iMode == 0 || iMode == 3 || iMode == 4;
}

} // namespace

CAppTownLoadingState::CAppTownLoadingState(const char* pcMapName) : m_kMapName(pcMapName ? pcMapName : "")
{
    SetStateID(STATE_ID);
}

CAppTownLoadingState::~CAppTownLoadingState() = default;

bool CAppTownLoadingState::IsTowerMap(const char* pcMapName)
{
    return CAppLevelTrialSystem::IsTowerMap(pcMapName);
}

void CAppTownLoadingState::EnterState()
{
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    // Leaving the sea, the sea's effect templates go.
    if (pkStages->IsSeaWorld())
        if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
            pkEffects->ClearModelCache();
    pkStages->SetWorldType(eWorldLand);
    OpenMapLoadingScreen(GetMapName());
    BeginSteps();
}

eUpdateState CAppTownLoadingState::Update(float fAccumulateTime, float fDeltaTime)
{
    RunNextStep(fAccumulateTime, fDeltaTime);
    CAppSplashImage::GetInstance()->Update(fAccumulateTime, fDeltaTime);
    return GetUpdateState();
}

void CAppTownLoadingState::RunStep(float fAccumulateTime)
{
    switch (GetStep())
    {
    case 0:
        break; // the loading screen gets one frame
    case 1:
        CAppMainActorHud::ReleaseAvatarAgent();
        // A map that fails to load leaves an empty scene; the remaining steps run.
        CAppMapLoader::GetInstance()->LoadMap(GetMapName(), false);
        break;
    case 2:
        if (CAppHotKeySystem* pkHotKeys = CAppHotKeySystem::GetInstancePointer())
            pkHotKeys->BuildLandMap();
        break;
    case 3:
        CAppRadarSystem::GetInstance()->Create();
        CAppTargetInfoSystem::GetInstance()->BindControls();
        break;
    case 4:
        if (CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer())
            pkWorldMap->Create();
        break;
    case 5:
        // Area names that arrive from here on show at once; those queued show when the idle state begins.
        CAppAreaNameMessage::GetInstance()->SetReady();
        break;
    case 6:
        if (CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer())
            pkBar->SetMode(CAppQuickSlotSystem::MODE_LAND);
        break;
    case 7:
        // The options as saved (or the defaults), then the view groups for the new map.
        if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
        {
            pkOptions->LoadAll();
            pkOptions->ApplyViewSettings();
        }
        break;
    case 8:
        // Only the land's effects stay cached; the player's class skills' effects are loaded ahead.
        if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        {
            pkEffects->PurgeModelCache();
            pkEffects->PreloadClassEffects();
        }
        break;
    case 9:
        if (CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer())
        {
            float fZoomIn = 0.0f;
            float fZoomOut = 0.0f;
            float fZoomStart = 0.0f;
            pkCameras->GetDefaultZoom(fZoomIn, fZoomOut, fZoomStart);
            SetTargetZoom(fZoomIn, fZoomOut);
        }
        break;
    case NOTIFY_STEP:
        ReportMapLoaded();
        if (CAppStageManager::GetInstance()->GetEntryMode() == 2 && CAppLevelTrialSystem::IsTowerMap(GetMapName()))
            if (CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstancePointer())
                pkTrial->SendLeaveOnMapChange();
        break;
    default:
        if (GetStep() > NOTIFY_STEP)
            Complete(fAccumulateTime);
        break;
    }
}

void CAppTownLoadingState::SetTargetZoom(float fZoomIn, float fZoomOut)
{
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    if (CAppTargetCamera* pkTarget = pkCameras ? pkCameras->GetTargetCamera() : nullptr)
    {
        pkTarget->SetMaxDistance(fZoomOut);
        pkTarget->SetMinDistance(fZoomIn);
        pkTarget->SetPitchMin(-0.99f);
    }
}

void CAppTownLoadingState::ReportMapLoaded()
{
    const int32_t iMode = CAppStageManager::GetInstance()->GetEntryMode();
    if (IsLobbyEntry(iMode))
    {
        if (CAppLobbyMsgProtocolManager* pkLobby = ProtocolManager<CAppLobbyMsgProtocolManager>())
            pkLobby->NotifyWorldLoaded();
    }
    else if (iMode == 2)
    {
        if (CAppPosMsgProtocolManager* pkPos = ProtocolManager<CAppPosMsgProtocolManager>())
        {
            pkPos->SetMapReadyFlag(1);
            pkPos->SendMapReady();
        }
    }
}

void CAppTownLoadingState::PlaceLandAvatar(float fAccumulateTime)
{
    if (GetAvatarShip())
    {
        CAppMainActorHud::SetAvatarID(GetAvatarObjectID());
        SetAvatar(nullptr);
        CAppMainActorHud::CreateLandAvatar();
        CAppMainActorHud::PlaceAvatar();
    }
    else
    {
        if (!GetAvatar())
            CAppMainActorHud::CreateLandAvatar();
        CAppMainActorHud::PlaceAvatar();
        if (CAppObjectBase* pkAvatar = GetAvatar())
        {
            CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
            if (!pkRegistry->GetObject(pkAvatar->GetObjectID()))
                pkRegistry->Register(pkAvatar->GetObjectID(), pkAvatar);
        }
        CAppTownIdleState::AttachAvatar(fAccumulateTime);
    }
}

void CAppTownLoadingState::Complete(float fAccumulateTime)
{
    if (GetUpdateState() != eIdleState)
        return;
    const int32_t iMode = CAppStageManager::GetInstance()->GetEntryMode();
    if (IsLobbyEntry(iMode))
    {
        if (!GetAvatar())
            return;
    }
    else if (iMode == 2)
        CAppTownLoadingState::PlaceLandAvatar(fAccumulateTime);
    else
    {
        GiveUp();
        return;
    }
    SetNextStateID(CAppStageBase::eIdle);
    SetUpdateState(eChangeState);
}

void CAppTownLoadingState::PreRender(NiRenderer*) {}

void CAppTownLoadingState::Render(NiRenderer*) {}

void CAppTownLoadingState::RenderUI(NiRenderer* pkRenderer)
{
    if (CAppSplashImage* pkSplash = CAppSplashImage::GetInstancePointer())
        pkSplash->Render(pkRenderer);
}

void CAppTownLoadingState::ExitState()
{
    // Any map but a tower floor ends the level trial.
    if (!CAppLevelTrialSystem::IsTowerMap(GetMapName()))
        if (CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstancePointer())
            pkTrial->CloseReserve();
    CloseMapLoadingScreen();
}

void CAppTownLoadingState::OpenMapLoadingScreen(const char* pcMapName)
{
    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    pkSplash->ShowMapLoading(pcMapName, NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    if (CAppMapLoader* pkLoader = CAppMapLoader::GetInstancePointer())
        pkLoader->PlayMapSound(pcMapName);
    pkSplash->PrepareProgressBar();
    pkSplash->InitProgressBar();
    pkSplash->SetProgress(0.0f);
}

void CAppTownLoadingState::CloseMapLoadingScreen()
{
    if (CAppMapLoader* pkLoader = CAppMapLoader::GetInstancePointer())
        pkLoader->ReleaseStream();
    if (CAppSplashImage* pkSplash = CAppSplashImage::GetInstancePointer())
        pkSplash->ReleaseAll();
}
