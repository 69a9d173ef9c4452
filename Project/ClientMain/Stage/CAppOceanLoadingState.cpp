/*
 * Loads a sea map in numbered steps behind the loading screen, then puts the avatar's ship into
 * the scene. EnterState marks the world as sea and starts the steps; RunStep does the work that
 * belongs to the current number. Once the number is past NOTIFY_STEP, Complete is called until the
 * state leaves idle. How the ship is placed depends on the stage manager's entry mode, and both
 * ways meet in AttachAvatarShip.
 */
#include "CAppOceanLoadingState.h"

#include "AppGameAccessors.h"
#include "CAppAvatarShip.h"
#include "CAppCameraManager.h"
#include "CAppEffectManager.h"
#include "CAppHotKeySystem.h"
#include "CAppMainActorHud.h"
#include "CAppNetMessageBox.h"
#include "CAppObjectRegistry.h"
#include "CAppOceanSystem.h"
#include "CAppQuickSlotSystem.h"
#include "CAppRadarSystem.h"
#include "CAppSceneBase.h"
#include "CAppShipControlHud.h"
#include "CAppShipStatusWindow.h"
#include "CAppStageManager.h"
#include "CAppTargetCamera.h"
#include "CAppTownIdleState.h"
#include "CAppWorldMapSystem.h"
#include "NiNode.h"

CAppOceanLoadingState::CAppOceanLoadingState(const char* pcMapName) : CAppWorldLoadingState(pcMapName)
{
    SetStateID(STATE_ID);
}

CAppOceanLoadingState::~CAppOceanLoadingState() = default;

void CAppOceanLoadingState::EnterState()
{
    // Set before any step runs, because AttachAvatarShip later reads the world type to decide
    // about the camera heading.
    CAppStageManager::GetInstance()->SetWorldType(eWorldSea);
    OpenMapLoadingScreen(GetMapName());
    BeginSteps();
}

void CAppOceanLoadingState::RunStep(float fAccumulateTime)
{
    switch (GetStep())
    {
    case 2:
        LoadMapStep();
        break;
    case 3:
        CAppHotKeySystem::GetInstance()->BuildSeaMap();
        break;
    case 4:
        if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer())
            pkRadar->Create();
        break;
    case 5:
        if (CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer())
            pkWorldMap->Create();
        break;
    case 6:
    {
        CAppShipControlHud* pkHud = CAppShipControlHud::GetInstance();
        pkHud->Init(0, 0);
        // The crew image shows the current ship's crew condition when it has a crew.
        const int32_t iCrew = CAppShipStatusWindow::GetInstance()->GetCrewCondition();
        // With CREW_STATE_NONE the HUD keeps what Init gave it.
        if (iCrew != CAppShipData::CREW_STATE_NONE)
            pkHud->SetCrewState(iCrew);
        break;
    }
    case 7:
        if (CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer())
            pkBar->SetMode(CAppQuickSlotSystem::MODE_SEA);
        break;
    case 8:
        LoadSavedOptions();
        // The effects of the ship's weapon join the sea's preload list, and the list is loaded.
        if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
            pkEffects->PreloadShipEffects();
        break;
    case 9:
        ApplyDefaultZoom(true);
        break;
    case NOTIFY_STEP:
        ReportMapLoaded();
        break;
    default:
        // Steps 0 and 1 give the loading screen its frames.
        if (GetStep() > NOTIFY_STEP)
            Complete(fAccumulateTime);
        break;
    }
}

void CAppOceanLoadingState::Complete(float fAccumulateTime)
{
    // Calls can keep coming after the last step. Once the state has left idle they do nothing, so
    // the ship is not attached a second time.
    if (GetUpdateState() != eIdleState)
        return;
    const int32_t iMode = CAppStageManager::GetInstance()->GetEntryMode();
    if (IsLobbyEntry(iMode))
    {
        // No avatar yet means the server's placement is still awaited. The update state stays
        // idle, so the next call tries again. An avatar without a ship does not hold the entry up.
        if (!GetAvatar())
            return;
        // The ship the server's placement built sails in this scene under the camera.
        if (CAppAvatarShip* pkShip = GetAvatarShip())
            AttachAvatarShip(pkShip, fAccumulateTime);
    }
    else if (iMode == 2)
    {
        // An existing ship is moved to the saved position and heading. A newly built one is just
        // attached here, without the steps of PlaceAvatarShip.
        if (CAppAvatarShip* pkShip = GetAvatarShip())
            PlaceAvatarShip(pkShip, fAccumulateTime);
        else if (CAppAvatarShip* pkBuilt = CAppMainActorHud::CreateAvatarShip())
            AttachAvatarShip(pkBuilt, fAccumulateTime);
    }
    else
    {
        // Any other entry mode ends the loading here; the return keeps FinishIntoIdle from running
        // after it.
        GiveUp();
        return;
    }
    FinishIntoIdle();
}

void CAppOceanLoadingState::AttachAvatarShip(CAppAvatarShip* pkShip, float fAccumulateTime)
{
    // A missing ship or node leaves both the scene and the camera target untouched.
    NiNode* pkNode = pkShip ? pkShip->GetNode() : nullptr;
    if (!pkNode)
        return;
    CAppTownIdleState::AttachToActorGroup(pkNode, fAccumulateTime);
    if (CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer())
        if (CAppTargetCamera* pkTarget = pkCameras->GetTargetCamera())
        {
            // Attach node 1 is preferred as the camera's target, with the ship's own node as the
            // fallback.
            NiNode* pkCameraNode = pkShip->GetAttachNode(1);
            // False while the world type is still the sea set by EnterState.
            const bool bKeepHeading = CAppStageManager::GetInstance()->GetWorldType() != eWorldSea;
            pkTarget->SetTarget(pkCameraNode ? pkCameraNode : pkNode, bKeepHeading);
        }
}

void CAppOceanLoadingState::PlaceAvatarShip(CAppAvatarShip* pkShip, float fAccumulateTime)
{
    CAppMainActorHud::PlaceAvatar();
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
    // Registered only when its ID is free, so a ship that is still in the registry is not entered
    // twice.
    if (!pkRegistry->GetObject(pkShip->GetObjectID()))
        pkRegistry->Register(pkShip->GetObjectID(), pkShip);
    AttachAvatarShip(pkShip, fAccumulateTime);
    pkShip->GetWaveFloat().SetEnabled(true);
    CAppOceanSystem::GetInstance()->SetUserShip(pkShip);
    // Removing comes first, so a wake left from earlier does not remain beside the new one.
    pkShip->RemoveSailWake();
    pkShip->CreateSailWake();
    if (NiNode* pkNode = pkShip->GetNode())
        pkNode->SetScale(1.0f);
    const NiVector3& kPosition = CAppMainActorHud::GetSavedPosition();
    const float fHeading = CAppMainActorHud::GetSavedHeading();
    pkShip->SetPosition(kPosition);
    if (CAppShipMotion* pkMotion = pkShip->GetShipMotion())
    {
        // The motion object is given position and heading of its own, so it must match the ship.
        // Current and destination heading get the same value: with 1.5 in both there is no
        // difference to turn through at the start.
        pkMotion->SetPosition(kPosition);
        pkMotion->SetDestHeading(fHeading);
        pkMotion->SetHeading(fHeading);
        // Keyboard sailing from a standstill.
        pkMotion->SetMode(0);
    }
    // Clears the wanted speed before stopping, so the ship does not start off again at a speed
    // from before.
    pkShip->SetDesiredSpeed(0.0f);
    pkShip->StopMotion();
}

// Left empty so that the half-loaded scene is not drawn during the steps.
void CAppOceanLoadingState::Render(NiRenderer*) {}

void CAppOceanLoadingState::ExitState()
{
    CloseMapLoadingScreen();
}
