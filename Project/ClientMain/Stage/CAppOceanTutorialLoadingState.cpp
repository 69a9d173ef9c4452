#include "CAppOceanTutorialLoadingState.h"

#include "CAppCameraManager.h"
#include "CAppGameOptions.h"
#include "CAppHotKeySystem.h"
#include "CAppMainActorHud.h"
#include "CAppMapLoader.h"
#include "CAppOceanLoadingState.h"
#include "CAppOceanTutorialSystem.h"
#include "CAppShipControlHud.h"
#include "CAppSplashImage.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppTargetCamera.h"
#include "CAppTownLoadingState.h"

CAppOceanTutorialLoadingState::CAppOceanTutorialLoadingState(const char* pcMapName)
    : m_kMapName(pcMapName ? pcMapName : "")
{
    SetStateID(STATE_ID);
}

CAppOceanTutorialLoadingState::~CAppOceanTutorialLoadingState() = default;

void CAppOceanTutorialLoadingState::EnterState()
{
    CAppStageManager::GetInstance()->SetWorldType(eWorldSeaTutorial);
    CAppTownLoadingState::OpenMapLoadingScreen(GetMapName());
    CAppSplashImage::GetInstance()->SetProgress(START_PROGRESS);
    BeginSteps();
}

eUpdateState CAppOceanTutorialLoadingState::Update(float fAccumulateTime, float fDeltaTime)
{
    RunNextStep(fAccumulateTime, fDeltaTime);
    CAppSplashImage::GetInstance()->Update(fAccumulateTime, fDeltaTime);
    return GetUpdateState();
}

void CAppOceanTutorialLoadingState::RunStep(float fAccumulateTime)
{
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    CAppTargetCamera* pkTarget = pkCameras ? pkCameras->GetTargetCamera() : nullptr;
    switch (GetStep())
    {
    case 1:
        CAppMainActorHud::ReleaseAvatarAgent();
        // A map that fails to load leaves an empty scene; the remaining steps run.
        CAppMapLoader::GetInstance()->LoadMap(GetMapName(), false);
        break;
    case 2:
        // Only the battle-mode and ship-mode keys while the tutorial loads.
        CAppHotKeySystem::GetInstance()->BuildSeaTutorialMap();
        break;
    case 3:
        CAppShipControlHud::GetInstance()->Init(0, 0);
        break;
    case 4:
        if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
            pkOptions->ApplyViewSettings();
        break;
    case 5:
        if (pkCameras)
        {
            float fZoomIn = 0.0f;
            float fZoomOut = 0.0f;
            float fZoomStart = 0.0f;
            pkCameras->GetDefaultSeaZoom(fZoomIn, fZoomOut, fZoomStart);
            if (pkTarget)
            {
                pkTarget->SetMaxDistance(fZoomOut);
                pkTarget->SetMinDistance(fZoomIn);
                pkTarget->SetDistance(fZoomStart);
            }
        }
        break;
    case LAST_STEP:
        if (pkTarget)
            pkTarget->SetPitchMin(PITCH_MIN);
        // The tutorial ship is built, registered and attached, at rest on the tutorial's sea.
        if (CAppAvatarShip* pkShip = CAppMainActorHud::CreateTutorialShip())
            CAppOceanLoadingState::PlaceAvatarShip(pkShip, fAccumulateTime);
        {
            CAppOceanTutorialSystem* pkTutorial = CAppOceanTutorialSystem::GetInstance();
            // The tutorial's own ship record: the battle modes read their ranges from it in this world.
            pkTutorial->ResetTutorialShip();
            pkTutorial->BindForms();
            pkTutorial->Begin();
        }
        SetNextStateID(CAppStageBase::eIdle);
        SetUpdateState(eChangeState);
        break;
    default:
        break; // the loading screen's frames
    }
}

void CAppOceanTutorialLoadingState::PreRender(NiRenderer*) {}

void CAppOceanTutorialLoadingState::Render(NiRenderer*) {}

void CAppOceanTutorialLoadingState::RenderUI(NiRenderer* pkRenderer)
{
    if (CAppSplashImage* pkSplash = CAppSplashImage::GetInstancePointer())
        pkSplash->Render(pkRenderer);
}

void CAppOceanTutorialLoadingState::ExitState()
{
    // The map loader's stream stays: only the loading screen goes.
    if (CAppSplashImage* pkSplash = CAppSplashImage::GetInstancePointer())
        pkSplash->ReleaseAll();
}
