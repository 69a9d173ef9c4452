/*
 * Spreads the sea tutorial's setup over several updates, so the loading screen gets frames between
 * the steps. EnterState sets the world type, opens the screen and starts the step count; from then
 * on the count picks the case that RunStep runs. The map comes first, and only the last step
 * builds the ship, starts the tutorial and ends the state.
 */
#include "CAppOceanTutorialLoadingState.h"

#include "CAppCameraManager.h"
#include "CAppGameOptions.h"
#include "CAppHotKeySystem.h"
#include "CAppMainActorHud.h"
#include "CAppOceanLoadingState.h"
#include "CAppOceanTutorialSystem.h"
#include "CAppShipControlHud.h"
#include "CAppSplashImage.h"
#include "CAppStageManager.h"
#include "CAppTargetCamera.h"

CAppOceanTutorialLoadingState::CAppOceanTutorialLoadingState(const char* pcMapName) : CAppWorldLoadingState(pcMapName)
{
    SetStateID(STATE_ID);
}

CAppOceanTutorialLoadingState::~CAppOceanTutorialLoadingState() = default;

void CAppOceanTutorialLoadingState::EnterState()
{
    CAppStageManager::GetInstance()->SetWorldType(eWorldSeaTutorial);
    OpenMapLoadingScreen(GetMapName());
    CAppSplashImage::GetInstance()->SetProgress(START_PROGRESS);
    BeginSteps();
}

void CAppOceanTutorialLoadingState::RunStep(float fAccumulateTime)
{
    // Either may be missing; the camera settings are then passed over and loading goes on.
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    CAppTargetCamera* pkTarget = pkCameras ? pkCameras->GetTargetCamera() : nullptr;
    switch (GetStep())
    {
    case 1:
        LoadMapStep();
        break;
    case 2:
        // Only the battle-mode and ship-mode keys while the tutorial loads.
        CAppHotKeySystem::GetInstance()->BuildSeaTutorialMap();
        break;
    case 3:
        // The matching Release is in the tutorial's exit state, not in this one.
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
                // The range goes in before the start distance, so that distance is not set while
                // an older range still holds.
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
            // The record is reset before the forms are bound and the tutorial begins, so both
            // start from a fresh one.
            CAppOceanTutorialSystem* pkTutorial = CAppOceanTutorialSystem::GetInstance();
            // The tutorial's own ship record: the battle modes read their ranges from it in this world.
            pkTutorial->ResetTutorialShip();
            pkTutorial->BindForms();
            pkTutorial->Begin();
        }
        // Reached even when no ship was built, so a missing ship cannot keep the loading screen
        // up.
        FinishIntoIdle();
        break;
    // Steps 6 to 8 land here, between the camera step 5 and LAST_STEP, 9.
    default:
        break; // the loading screen's frames
    }
}

void CAppOceanTutorialLoadingState::PreRender(NiRenderer*) {}

void CAppOceanTutorialLoadingState::Render(NiRenderer*) {}

void CAppOceanTutorialLoadingState::ExitState()
{
    // The map loader's stream stays: only the loading screen goes.
    if (CAppSplashImage* pkSplash = CAppSplashImage::GetInstancePointer())
        pkSplash->ReleaseAll();
}
