/*
 * Brings the player into a land map in small steps, one per update, so the loading picture can
 * redraw between them. Entering switches the world type to land, opens the picture and resets the
 * step counter kept by the base class, whose update then calls RunStep with the current step. The
 * map is loaded before the systems that follow it, and the server is told once they are set up.
 * Later updates keep trying to finish until the avatar exists, the base class times out or the
 * entry mode is refused.
 */
#include "CAppTownLoadingState.h"

#include <cstring>

#include "AppGameAccessors.h"
#include "CAppAreaNameMessage.h"
#include "CAppAvatarActor.h"
#include "CAppAvatarShip.h"
#include "CAppEffectManager.h"
#include "CAppHotKeySystem.h"
#include "CAppLevelTrialSystem.h"
#include "CAppMainActorHud.h"
#include "CAppNetMessageBox.h"
#include "CAppObjectRegistry.h"
#include "CAppQuickSlotSystem.h"
#include "CAppRadarSystem.h"
#include "CAppStageManager.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTownIdleState.h"
#include "CAppWorldMapSystem.h"

CAppTownLoadingState::CAppTownLoadingState(const char* pcMapName) : CAppWorldLoadingState(pcMapName)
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
    // The old world type must be read before SetWorldType overwrites it; after that call the sea
    // could no longer be recognised and its effect templates would stay.
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    // Leaving the sea, the sea's effect templates go.
    if (pkStages->IsSeaWorld())
        if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
            pkEffects->ClearModelCache();
    pkStages->SetWorldType(eWorldLand);
    OpenMapLoadingScreen(GetMapName());
    // Puts the step back to 0 and the update state to eIdleState, which Complete requires before
    // it does anything.
    BeginSteps();
}

void CAppTownLoadingState::RunStep(float fAccumulateTime)
{
    switch (GetStep())
    {
    case 0:
        break; // the loading screen gets one frame
    case 1:
        LoadMapStep();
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
        LoadSavedOptions();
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
        ApplyDefaultZoom(false);
        break;
    case NOTIFY_STEP:
        ReportMapLoaded();
        if (CAppStageManager::GetInstance()->GetEntryMode() == 2 && CAppLevelTrialSystem::IsTowerMap(GetMapName()))
            if (CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstancePointer())
                pkTrial->SendLeaveOnMapChange();
        break;
    default:
        // Steps past NOTIFY_STEP retry Complete on each update, while numbers between 9 and
        // NOTIFY_STEP, if there are any, pass without work.
        if (GetStep() > NOTIFY_STEP)
            Complete(fAccumulateTime);
        break;
    }
}

void CAppTownLoadingState::PlaceLandAvatar(float fAccumulateTime)
{
    if (GetAvatarShip())
    {
        // The ship's object id is handed over while the ship is still the avatar; clearing the
        // avatar first would lose the source of the id.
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
            // An avatar kept from an earlier land map may already be registered under its id, so
            // it is added only when the lookup finds nothing.
            if (!pkRegistry->GetObject(pkAvatar->GetObjectID()))
                pkRegistry->Register(pkAvatar->GetObjectID(), pkAvatar);
        }
        CAppTownIdleState::AttachAvatar(fAccumulateTime);
    }
}

void CAppTownLoadingState::Complete(float fAccumulateTime)
{
    // FinishIntoIdle sets eChangeState, so a further call after that cannot place the avatar a
    // second time.
    if (GetUpdateState() != eIdleState)
        return;
    const int32_t iMode = CAppStageManager::GetInstance()->GetEntryMode();
    if (IsLobbyEntry(iMode))
    {
        // Lobby entries (modes 0, 3 and 4) do not create the avatar here. Returning leaves the
        // state unfinished, and the next update asks again until the base class's waiting time
        // runs out.
        if (!GetAvatar())
            return;
    }
    else if (iMode == 2)
        CAppTownLoadingState::PlaceLandAvatar(fAccumulateTime);
    else
    {
        // Waiting cannot help with another entry mode, so the box comes at once instead of after
        // the timeout. The state stays unfinished, and repeated calls do nothing more.
        GiveUp();
        return;
    }
    FinishIntoIdle();
}

void CAppTownLoadingState::PreRender(NiRenderer*) {}

void CAppTownLoadingState::Render(NiRenderer*) {}

void CAppTownLoadingState::ExitState()
{
    // Any map but a tower floor ends the level trial.
    if (!CAppLevelTrialSystem::IsTowerMap(GetMapName()))
        if (CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstancePointer())
            pkTrial->CloseReserve();
    CloseMapLoadingScreen();
}
