/*
 * Covers the way out of the sea tutorial with a loading picture and holds the stage change back
 * until that picture has had a frame. Update counts its calls and posts the pending command at one
 * exact count, while the render methods keep drawing the old world under the picture. ExitState
 * then empties the sea.
 */
#include "CAppOceanTutorialExitState.h"

#include "AppGameAccessors.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppObjectBase.h"
#include "CAppOceanSystem.h"
#include "CAppRadarSystem.h"
#include "CAppShipControlHud.h"
#include "CAppSplashImage.h"
#include "CAppTownIdleState.h"
#include "CAppUIManager.h"
#include "CAppWorldMapSystem.h"

CAppOceanTutorialExitState::CAppOceanTutorialExitState()
{
    SetStateID(STATE_ID);
}

void CAppOceanTutorialExitState::EnterState()
{
    // The post depends on the exact count, so a second entry must start from 0 again.
    m_iStep = 0;
    OpenLoadingScreen();
}

eUpdateState CAppOceanTutorialExitState::Update(float fAccumulateTime, float fDeltaTime)
{
    // The destination's picture is drawn for one frame before the change runs.
    if (m_iStep == 1)
        PostPendingCommand();
    // Counted after the test: the first update sees 0 and leaves 1, the second sees 1 and posts,
    // later ones see 2 or more, so the command goes out once per entry.
    ++m_iStep;
    CAppSplashImage::GetInstance()->Update(fAccumulateTime, fDeltaTime);
    return GetUpdateState();
}

void CAppOceanTutorialExitState::Render(NiRenderer*)
{
    CAppTownIdleState::RenderWorld();
}

void CAppOceanTutorialExitState::RenderUI(NiRenderer* pkRenderer)
{
    // The sea's UI stays behind the loading picture.
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer())
        pkRadar->Draw(pkRenderer);
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->Render(pkRenderer);
    if (CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer())
        pkWorldMap->Draw(pkRenderer);
    DrawLoadingScreen(pkRenderer);
}

void CAppOceanTutorialExitState::ExitState()
{
    if (CAppShipControlHud* pkHud = CAppShipControlHud::GetInstancePointer())
        pkHud->Release();
    if (CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer())
        pkOcean->Reset();
    if (CAppActorPool* pkPool = CAppActorPool::GetInstancePointer())
        pkPool->Clear();
    if (CAppActorManager* pkActors = CAppActorManager::GetInstancePointer())
        pkActors->RemoveAllActors();
    CloseLoadingScreen();
    // Looked up only after the actors are removed, so no pointer taken before RemoveAllActors is
    // used.
    if (CAppObjectBase* pkAvatar = GetAvatar())
        pkAvatar->FlushPendingHPChanges();
}
