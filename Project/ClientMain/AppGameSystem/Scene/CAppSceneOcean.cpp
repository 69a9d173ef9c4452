#include "CAppSceneOcean.h"

#include "CAppFogManager.h"
#include "CAppSceneHooks.h"
#include "CAppWorldLight.h"
#include "NiAVObject.h"

CAppSceneOcean::CAppSceneOcean() = default;

CAppSceneOcean::~CAppSceneOcean() = default;

void CAppSceneOcean::Update(float fTime, float fDelta)
{
    CAppSceneBase::Update(fTime, fDelta);
    CAppFogManager::GetInstance()->Update(fTime, fDelta);
    CAppWorldLight::GetInstance()->UpdateGlobalAmbient();
}

void CAppSceneOcean::RenderScene(NiCamera* pkCamera)
{
    if (!m_spDayNightLight)
        return;
    SetCullingCentreFromPlayer();
    RenderSky(pkCamera);
    RenderGroup(pkCamera, GROUP_BACKGROUND);
    RenderWater(pkCamera);
    RenderGroup(pkCamera, GROUP_CTRLINTERFACE);
    RenderGroup(pkCamera, GROUP_GROUND);
    RenderGroup(pkCamera, GROUP_OBJECT);
    RenderTrees(pkCamera);
    RenderGroup(pkCamera, GROUP_FOAM);
    RenderGroup(pkCamera, GROUP_LANDMARK);
    RenderGroup(pkCamera, GROUP_SHIP);
    RenderGroup(pkCamera, GROUP_ACTOR);
    RenderGroup(pkCamera, GROUP_WATER);
    CAppSceneHooks::Get().RenderShipControl(pkCamera);
    NiAVObject* pkNavigation = GetGroupNode(GROUP_NAVIGATION);
    if (pkNavigation && !pkNavigation->GetAppCulled())
        RenderNode(pkCamera, pkNavigation, 0.0f);
    DrawOutline(pkCamera);
}

NiAVObject* CAppSceneOcean::GetRootGroupNode()
{
    return nullptr;
}

void CAppSceneOcean::SetupLights(const CAppMapInfo* pkMapInfo)
{
    (void)pkMapInfo;
}
