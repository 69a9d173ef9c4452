/*
 * Takes the client from a loading picture into the port-war field. Entering chooses the picture,
 * clears what the last world left queued and starts the step counter inherited from the base
 * class. Each update lets the guild-war system run first and then either waits or runs one step,
 * so the steps depend on their order: the map comes before the systems and effects set up on it,
 * and the report to the server before the finish. The finish places the avatar and asks for the
 * idle state, and leaving closes the loading screen.
 */
#include "CAppPortWarLoadingState.h"

#include "AppGameAccessors.h"
#include "CAppAreaNameMessage.h"
#include "CAppCommandQueue.h"
#include "CAppDelayedActionList.h"
#include "CAppEffectManager.h"
#include "CAppGameOptions.h"
#include "CAppGuildWarSystem.h"
#include "CAppHotKeySystem.h"
#include "CAppMapLoader.h"
#include "CAppNetMessageBox.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPortWarStage.h"
#include "CAppQuickSlotSystem.h"
#include "CAppRadarSystem.h"
#include "CAppSplashImage.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTownIdleState.h"
#include "CAppTownLoadingState.h"
#include "NiColorA.h"

CAppPortWarLoadingState::CAppPortWarLoadingState(CAppPortWarStage* pkStage) : m_pkStage(pkStage)
{
    SetStateID(STATE_ID);
}

CAppPortWarLoadingState::~CAppPortWarLoadingState() = default;

// Points into the stage's own string, so the text is good only until the stage is destroyed or
// given another name. Without a stage it is an empty text, never null.
const char* CAppPortWarLoadingState::MapName() const
{
    return m_pkStage ? m_pkStage->GetMapName() : "";
}

bool CAppPortWarLoadingState::WndProc(HWND, UINT, WPARAM, LPARAM)
{
    return true;
}

void CAppPortWarLoadingState::EnterState()
{
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
    // Entry mode 2 leaves the command queue, the delayed actions and the world type as they are;
    // other modes clear both lists and set the land type.
    if (pkStages->GetEntryMode() == 2)
        pkSplash->ShowMapLoading(MapName(), kWhite);
    else
    {
        CAppCommandQueue::GetInstance()->Clear();
        if (pkStages->IsSeaWorld())
            if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
                pkEffects->ClearModelCache();
        // Comes after the sea test above, which has to see the world being left, not the one being
        // entered.
        pkStages->SetWorldType(eWorldLand);
        // From a harbour the field's picture gives way to a plain white screen.
        const int32_t iPrevious = pkStages->GetPreviousWorldType();
        if (iPrevious == eWorldPort || iPrevious == eWorldDock)
            pkSplash->SetPlainImage(kWhite, 1.0f, 1.0f, 0.0f, 0.0f);
        else
            pkSplash->ShowMapLoading(MapName(), kWhite);
    }
    if (CAppMapLoader* pkLoader = CAppMapLoader::GetInstancePointer())
        pkLoader->PlayMapSound(MapName());
    if (pkStages->GetEntryMode() != 2)
        if (CAppDelayedActionList* pkDelayed = CAppDelayedActionList::GetInstancePointer())
            pkDelayed->Clear();
    CAppPortWarStage::SetReserveLobbyDisabled(true);
    ResetProgressBar();
    BeginSteps();
}

eUpdateState CAppPortWarLoadingState::Update(float fAccumulateTime, float fDeltaTime)
{
    CAppGuildWarSystem* pkWar = CAppGuildWarSystem::GetInstance();
    pkWar->Update(fAccumulateTime, fDeltaTime);
    // Asked after the system's own update, so a connection that settles in this frame lets a step
    // run in the same call. Until then no step runs, and the loading goes on later from where it
    // stood.
    if (!pkWar->IsSettled())
    {
        Wait(fDeltaTime);
        return GetUpdateState();
    }
    RunNextStep(fAccumulateTime, fDeltaTime);
    return GetUpdateState();
}

void CAppPortWarLoadingState::RunStep(float fAccumulateTime)
{
    // Numbers beyond the listed ones all land in the default branch, so Complete can be tried
    // again on later updates until it succeeds.
    switch (GetStep())
    {
    case 0:
        break; // the loading screen gets one frame
    case 1:
        LoadMapReleasingAgent(MapName());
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
        CAppAreaNameMessage::GetInstance()->SetReady();
        break;
    case 5:
        if (CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer())
            pkBar->SetMode(CAppQuickSlotSystem::MODE_LAND);
        break;
    case 6:
        if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
            pkOptions->ApplyViewSettings();
        break;
    case 7:
        ApplyDefaultZoom(false);
        break;
    case 8:
        if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        {
            // The old models go first; purging after the preload could throw out the land effects
            // just loaded.
            pkEffects->PurgeModelCache();
            pkEffects->PreloadLandEffects();
        }
        break;
    case 9:
        break;
    case NOTIFY_STEP:
        ReportMapLoaded();
        break;
    default:
        Complete(fAccumulateTime);
        break;
    }
}

void CAppPortWarLoadingState::Complete(float fAccumulateTime)
{
    // Once the change of state is requested the update state is no longer idle, so a further call
    // does not place the avatar a second time.
    if (GetUpdateState() != eIdleState)
        return;
    const int32_t iMode = CAppStageManager::GetInstance()->GetEntryMode();
    if (IsLobbyEntry(iMode))
    {
        // The avatar may not be there yet. Returning without a request keeps the state running,
        // and a later step tries again.
        if (!GetAvatar())
            return;
        // An avatar kept from the town (entry mode 3) lost its place in the old scene: it joins the field's scene
        // and the camera at the place the server gave, as a warped one does.
        CAppTownLoadingState::PlaceLandAvatar(fAccumulateTime);
    }
    else if (iMode == 2)
        CAppTownLoadingState::PlaceLandAvatar(fAccumulateTime);
    else
        return; // never finishes; the wait gives up
    SetNextStateID(CAppStageBase::eIdle);
    SetUpdateState(eChangeState);
}

void CAppPortWarLoadingState::PreRender(NiRenderer*) {}

void CAppPortWarLoadingState::Render(NiRenderer*) {}

void CAppPortWarLoadingState::ExitState()
{
    CloseMapLoadingScreen();
}
