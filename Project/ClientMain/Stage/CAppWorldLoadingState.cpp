/*
 * Shared machinery for the states that load a world behind a picture. A derived state opens the
 * loading screen and calls BeginSteps; each update then runs one step through RunStep, moves the
 * bar and advances the counter. Once the reporting step is past, the time spent waiting is added
 * up, and a state still unfinished at the limit shows the closing box. The other helpers are
 * pieces that derived states call from their steps: map loading, options, camera limits and the
 * report to the server.
 */
#include "CAppWorldLoadingState.h"

#include "CAppCameraManager.h"
#include "CAppGameOptions.h"
#include "CAppLobbyMsgProtocolManager.h"
#include "CAppMainActorHud.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppMapLoader.h"
#include "CAppNetMessageBox.h"
#include "CAppNetworkManager.h"
#include "CAppPathEngine.h"
#include "CAppPosMsgProtocolManager.h"
#include "CAppSceneManager.h"
#include "CAppSceneOcean.h"
#include "CAppSplashImage.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppTargetCamera.h"
#include "NiColorA.h"

namespace
{
template <class Manager> Manager* ProtocolManager()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    // The cast is unchecked: the manager registered under FAMILY must really be of the requested
    // type. Callers must expect null, which comes back without a network manager or without a
    // registered one.
    return pkNetwork ? static_cast<Manager*>(pkNetwork->GetProtocolManager(Manager::FAMILY)) : nullptr;
}
} // namespace

void CAppWorldLoadingState::BeginSteps()
{
    m_iStep = 0;
    m_fWaited = 0.0f;
    // Cleared too, so that a state entered again can show its box again.
    m_bGaveUp = false;
    SetUpdateState(eIdleState);
}

void CAppWorldLoadingState::RunNextStep(float fAccumulateTime, float fDeltaTime)
{
    RunStep(fAccumulateTime);
    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    // A tenth per update fills the bar from 0 to 1 in ten updates.
    pkSplash->SetProgress(pkSplash->GetProgress() + 0.1f);
    // The counter moves on whether or not the step succeeded, so a step that must be retried has
    // to cover a range of numbers, as the finishing steps do.
    ++m_iStep;
    // The counter is already advanced here. The update that runs NOTIFY_STEP leaves it at
    // NOTIFY_STEP + 1 and is not counted; the next one leaves NOTIFY_STEP + 2 and is the first to
    // add waiting time. Slow loading steps therefore do not use up the timeout.
    if (m_iStep > NOTIFY_STEP + 1 && GetUpdateState() == eIdleState)
        Wait(fDeltaTime);
}

void CAppWorldLoadingState::Wait(float fDeltaTime)
{
    // Zero or negative frame times are ignored, so the waited time never runs backwards.
    if (fDeltaTime > 0.0f)
        m_fWaited += fDeltaTime;
    if (m_fWaited >= LOAD_TIMEOUT)
        GiveUp();
}

void CAppWorldLoadingState::GiveUp()
{
    // The timeout stays reached on later updates and calls this again each time; the flag keeps it
    // to one box.
    if (m_bGaveUp)
        return;
    m_bGaveUp = true;
    ShowClosedFromServerBox();
}

eUpdateState CAppWorldLoadingState::Update(float fAccumulateTime, float fDeltaTime)
{
    RunNextStep(fAccumulateTime, fDeltaTime);
    CAppSplashImage::GetInstance()->Update(fAccumulateTime, fDeltaTime);
    // Read after the step has run, so a state that finishes in this update reports the change in
    // the same call.
    return GetUpdateState();
}

void CAppWorldLoadingState::RenderUI(NiRenderer* pkRenderer)
{
    if (CAppSplashImage* pkSplash = CAppSplashImage::GetInstancePointer())
        pkSplash->Render(pkRenderer);
}

bool CAppWorldLoadingState::IsLobbyEntry(int32_t iMode)
{
    // Modes 0, 3 and 4 are reported through the lobby protocol; mode 2 is handled apart by the
    // callers.
    return iMode == 0 || iMode == 3 || iMode == 4;
}

void CAppWorldLoadingState::LoadMapReleasingAgent(const char* pcMapName)
{
    // The avatar's agent is released before the load starts, while the map it belongs to is still
    // in place.
    CAppMainActorHud::ReleaseAvatarAgent();
    LoadWorldMap(pcMapName, false);
}

void CAppWorldLoadingState::LoadMapStep()
{
    LoadMapReleasingAgent(GetMapName());
}

// Judges the load by what exists afterwards, in the order record, scene, mesh. Each answer implies
// that the earlier parts were found: eNoGround means that the record and its scene are there.
CAppWorldLoadingState::eMapLoad CAppWorldLoadingState::LoadWorldMap(const char* pcMapName, bool bForce)
{
    const char* pcName = pcMapName ? pcMapName : "";
    CAppMapLoader::GetInstance()->LoadMap(pcName, bForce);
    // The loader answers false for any missing part (the portals too): what was built tells how far it came.
    const CAppMapInfo* pkRecord = CAppMapInfoTable::GetInstance()->FindByName(pcName);
    if (!pkRecord)
        return eMapLoad::eNoRecord;
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    const CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
    // Comparing the scene's record with the requested one keeps a scene left from another map from
    // passing as success.
    if (!pkScene || pkScene->GetMapInfo() != pkRecord)
        return eMapLoad::eNoScene;
    // The loader drops the mesh before it reads the map's own, so a mesh here is this map's.
    const CAppPathEngine* pkPaths = CAppPathEngine::GetInstance();
    return pkPaths && pkPaths->GetMesh() ? eMapLoad::eLoaded : eMapLoad::eNoGround;
}

bool CAppWorldLoadingState::InitSeaDayNightLight()
{
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    CAppSceneOcean* pkOcean = pkScenes ? NiCastTo<CAppSceneOcean>(pkScenes->GetCurrentScene()) : nullptr;
    return pkOcean && pkOcean->InitDayNightLight(0);
}

void CAppWorldLoadingState::LoadSavedOptions()
{
    if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
    {
        // The saved values must be loaded before they are applied, or the view would get the
        // previous ones.
        pkOptions->LoadAll();
        pkOptions->ApplyViewSettings();
    }
}

void CAppWorldLoadingState::ApplyDefaultZoom(bool bSea)
{
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    if (!pkCameras)
        return;
    float fZoomIn = 0.0f;
    float fZoomOut = 0.0f;
    float fZoomStart = 0.0f;
    if (bSea)
        pkCameras->GetDefaultSeaZoom(fZoomIn, fZoomOut, fZoomStart);
    else
        pkCameras->GetDefaultZoom(fZoomIn, fZoomOut, fZoomStart);
    SetTargetZoom(fZoomIn, fZoomOut);
}

void CAppWorldLoadingState::FinishIntoIdle()
{
    // The target is named before the state reports eChangeState, so whoever acts on the change
    // finds it set.
    SetNextStateID(CAppStageBase::eIdle);
    SetUpdateState(eChangeState);
}

void CAppWorldLoadingState::SetTargetZoom(float fZoomIn, float fZoomOut)
{
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    if (CAppTargetCamera* pkTarget = pkCameras ? pkCameras->GetTargetCamera() : nullptr)
    {
        pkTarget->SetMaxDistance(fZoomOut);
        pkTarget->SetMinDistance(fZoomIn);
        pkTarget->SetPitchMin(-0.99f);
    }
}

void CAppWorldLoadingState::ReportMapLoaded()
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
            // The flag is set before the message goes out, so it already holds when an answer
            // arrives.
            pkPos->SetMapReadyFlag(1);
            pkPos->SendMapReady();
        }
    }
}

void CAppWorldLoadingState::OpenMapLoadingScreen(const char* pcMapName)
{
    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    pkSplash->ShowMapLoading(pcMapName, NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    if (CAppMapLoader* pkLoader = CAppMapLoader::GetInstancePointer())
        pkLoader->PlayMapSound(pcMapName);
    ResetProgressBar();
}

void CAppWorldLoadingState::ResetProgressBar()
{
    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    pkSplash->PrepareProgressBar();
    pkSplash->InitProgressBar();
    // The bar has to be prepared and initialised before its value is set back to 0; RunNextStep
    // adds to that value.
    pkSplash->SetProgress(0.0f);
}

// Counterpart of OpenMapLoadingScreen: lets go of the loader's stream and the picture's resources,
// skipping whichever of the two objects does not exist.
void CAppWorldLoadingState::CloseMapLoadingScreen()
{
    if (CAppMapLoader* pkLoader = CAppMapLoader::GetInstancePointer())
        pkLoader->ReleaseStream();
    if (CAppSplashImage* pkSplash = CAppSplashImage::GetInstancePointer())
        pkSplash->ReleaseAll();
}
