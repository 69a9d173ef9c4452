#include "CAppSceneDungeon.h"

#include "CAppSceneCuller.h"
#include "NiRenderer.h"

CAppSceneDungeon::CAppSceneDungeon() = default;

CAppSceneDungeon::~CAppSceneDungeon() = default;

void CAppSceneDungeon::RenderScene(NiCamera* pkCamera)
{
    SetCullingCentreFromPlayer();
    if (NiRenderer* pkRenderer = GetRenderer())
        pkRenderer->SetCameraData(pkCamera);
    if (m_pkCuller)
        m_pkCuller->UpdateOccluders(pkCamera);
    RenderGroup(pkCamera, GROUP_ROOM);
    RenderGroup(pkCamera, GROUP_WATER);
    RenderGroup(pkCamera, GROUP_LANDMARK);
    RenderTrees(pkCamera);
    RenderGrass(pkCamera);
    RenderWater(pkCamera);
    RenderActors(pkCamera);
    RenderGroup(pkCamera, GROUP_OBJECT);
    RenderGroup(pkCamera, GROUP_CTRLINTERFACE);
    RenderFadedObjects();
}

NiAVObject* CAppSceneDungeon::GetRootGroupNode()
{
    return GetGroupNode(GROUP_ROOM);
}
