#include "CAppOceanExitState.h"

#include "AppGameAccessors.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppFogManager.h"
#include "CAppObjectBase.h"
#include "CAppOceanSystem.h"
#include "CAppRadarSystem.h"
#include "CAppShipControlHud.h"
#include "CAppSplashImage.h"
#include "CAppTownIdleState.h"
#include "CAppWaterManager.h"
#include "CAppWorldLight.h"
#include "CAppWorldMapSystem.h"

CAppOceanExitState::CAppOceanExitState()
{
    SetStateID(STATE_ID);
}

void CAppOceanExitState::EnterState()
{
    m_iStep = 0;
    OpenLoadingScreen();
}

eUpdateState CAppOceanExitState::Update(float fAccumulateTime, float fDeltaTime)
{
    // The destination's picture is drawn for at least one frame before the change runs.
    if (m_iStep == 1)
        PostPendingCommand();
    ++m_iStep;
    CAppSplashImage::GetInstance()->Update(fAccumulateTime, fDeltaTime);
    return GetUpdateState();
}

void CAppOceanExitState::ExitState()
{
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer())
        pkRadar->Release();
    if (CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer())
        pkWorldMap->Release();
    if (CAppShipControlHud* pkHud = CAppShipControlHud::GetInstancePointer())
        pkHud->Release();
    CAppTownIdleState::ClearScreenMessages();
    if (CAppObjectBase* pkAvatar = GetAvatar())
        pkAvatar->FlushPendingHPChanges();
    if (CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer())
        pkOcean->Reset();
    if (CAppActorPool* pkPool = CAppActorPool::GetInstancePointer())
        pkPool->Clear();
    if (CAppActorManager* pkActors = CAppActorManager::GetInstancePointer())
        pkActors->RemoveAllActors();
    CloseLoadingScreen();
    // The next map's scene settings switch the fog on again; the water and the world light stop fading toward
    // this sea's colour row until the next map's entry loads its own.
    if (CAppFogManager* pkFog = CAppFogManager::GetInstancePointer())
        pkFog->SetFogEnable(false);
    if (CAppWaterManager* pkWater = CAppWaterManager::GetInstancePointer())
        pkWater->SetMapSettingsLoaded(false);
    if (CAppWorldLight* pkLight = CAppWorldLight::GetInstancePointer())
        pkLight->SetMapSettingsLoaded(false);
}

void CAppOceanExitState::Render(NiRenderer*) {}

void CAppOceanExitState::RenderUI(NiRenderer* pkRenderer)
{
    DrawLoadingScreen(pkRenderer);
}
