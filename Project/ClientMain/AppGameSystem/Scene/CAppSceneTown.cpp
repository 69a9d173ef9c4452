#include "CAppSceneTown.h"

#include "CAppFogManager.h"
#include "CAppSceneHooks.h"
#include "CAppWorldLight.h"

CAppSceneTown::CAppSceneTown() = default;

CAppSceneTown::~CAppSceneTown()
{
    CAppSceneHooks::Get().ClearWorldObjects();
}

void CAppSceneTown::Update(float fTime, float fDelta)
{
    CAppSceneBase::Update(fTime, fDelta);
    CAppFogManager::GetInstance()->Update(fTime, fDelta);
    CAppWorldLight::GetInstance()->UpdateGlobalAmbient();
}

void CAppSceneTown::RenderScene(NiCamera* pkCamera)
{
    SetCullingCentreFromPlayer();
    RenderSky(pkCamera);
    RenderGroup(pkCamera, GROUP_BACKGROUND);
    RenderWater(pkCamera);
    RenderGroup(pkCamera, GROUP_GROUND);
    RenderGroup(pkCamera, GROUP_BUILDING);
    RenderGroup(pkCamera, GROUP_OBJECT);
    RenderGroup(pkCamera, GROUP_LANDMARK);
    RenderGroup(pkCamera, GROUP_FOAM);
    RenderTrees(pkCamera);
    if (CAppSceneHooks::Get().IsGrassOptionOn())
        RenderGrass(pkCamera);
    RenderActors(pkCamera);
    RenderGroup(pkCamera, GROUP_SHIP);
    RenderGroup(pkCamera, GROUP_WATER);
    RenderGroup(pkCamera, GROUP_CTRLINTERFACE);
    RenderFadedObjects();
}
