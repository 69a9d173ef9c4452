/*
 * Advances and draws a town map each frame. Update moves the scene's own groups first and then the
 * shared water, fog and world-light singletons, while RenderScene walks the groups in one fixed
 * order. Groups are fetched by number from the base class, and in updates a group without a node
 * is skipped.
 */
#include "CAppSceneTown.h"

#include "CAppFogManager.h"
#include "CAppSceneHooks.h"
#include "CAppShadowManager.h"
#include "CAppWaterManager.h"
#include "CAppWorldLight.h"
#include "NiAVObject.h"
#include "NiNode.h"
#include "NiTimeController.h"

namespace
{
// Runs the time controllers of an object and its subtree without updating transforms.
void RunControllers(NiAVObject* pkObject, float fTime)
{
    // A null object ends the recursion, which covers both empty child slots and a scene without a
    // foam group.
    if (!pkObject)
        return;
    for (NiTimeController* pkController = pkObject->GetControllers(); pkController;
         pkController = pkController->GetNext())
        pkController->Update(fTime);
    if (NiNode* pkNode = NiCastTo<NiNode>(pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
            RunControllers(pkNode->GetAt(i), fTime);
    }
}
} // namespace

CAppSceneTown::CAppSceneTown() = default;

CAppSceneTown::~CAppSceneTown()
{
    // The shadow manager may not exist at this point, so its pointer is tested before the scene is
    // detached.
    if (CAppShadowManager* pkShadows = CAppShadowManager::GetInstancePointer())
        pkShadows->DetachScene();
    CAppSceneHooks::Get().ClearWorldObjects();
}

void CAppSceneTown::Update(float fTime, float fDelta)
{
    CAppSceneBase::Update(fTime, fDelta);
    for (int32_t iGroup : {GROUP_SKY, GROUP_BUILDING, GROUP_OBJECT, GROUP_TREE})
    {
        if (NiAVObject* pkNode = GetGroupNode(iGroup))
            pkNode->Update(fTime);
    }
    RunControllers(GetGroupNode(GROUP_FOAM), fTime);
    CAppWaterManager::GetInstance()->Update(fTime, fDelta);
    CAppFogManager::GetInstance()->Update(fTime, fDelta);
    CAppWorldLight::GetInstance()->UpdateGlobalAmbient();
}

bool CAppSceneTown::IsStaticGroupNode(NiAVObject* pkNode)
{
    // Without this test a null node would match a group that has no node and be reported as
    // static.
    if (!pkNode)
        return false;
    for (int32_t iGroup : {GROUP_GROUND, GROUP_BUILDING, GROUP_OBJECT, GROUP_TREE})
    {
        if (GetGroupNode(iGroup) == pkNode)
            return true;
    }
    return false;
}

bool CAppSceneTown::LoadSettings(const CAppMapInfo* pkMapInfo)
{
    if (!CAppSceneBase::LoadSettings(pkMapInfo))
        return false;
    // Water settings are read only after the base settings have loaded, and their result becomes
    // the result of the whole call.
    return CAppWaterManager::GetInstance()->LoadWaterSettings(pkMapInfo);
}

void CAppSceneTown::RenderScene(NiCamera* pkCamera)
{
    // The centre must be set before the first group is drawn, because the draws below cull around
    // it.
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
    // The camera fader's faded objects stay in their groups with its shared alpha, so they drew above.
}
