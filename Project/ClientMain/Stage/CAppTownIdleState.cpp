#include "CAppTownIdleState.h"

#include "AppGameAccessors.h"
#include "CAppAreaNavigator.h"
#include "CAppCameraManager.h"
#include "CAppMainActorHud.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppTargetCamera.h"
#include "CAppUIManager.h"
#include "CAppWorldMapSystem.h"
#include "NiNode.h"

namespace
{
CAppSceneBase* CurrentScene()
{
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    return pkScenes ? pkScenes->GetCurrentScene() : nullptr;
}
} // namespace

CAppTownIdleState::CAppTownIdleState()
{
    SetStateID(STATE_ID);
}

void CAppTownIdleState::AttachAvatar(float fAccumulateTime)
{
    CAppObjectBase* pkAvatar = GetAvatar();
    NiNode* pkNode = pkAvatar ? pkAvatar->GetNode() : nullptr;
    if (!pkNode)
        return;
    CAppSceneBase* pkScene = CurrentScene();
    if (NiNode* pkGroup = pkScene ? NiCastTo<NiNode>(pkScene->GetGroupNode(CAppSceneBase::GROUP_ACTOR)) : nullptr)
    {
        if (pkNode->GetParent() != pkGroup)
            pkGroup->AddChildNode(pkNode);
        pkGroup->Update(fAccumulateTime);
        pkGroup->RebuildPropertyState();
        pkGroup->RebuildEffectState();
    }
    if (CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer())
        if (CAppTargetCamera* pkTarget = pkCameras->GetTargetCamera())
        {
            pkTarget->SetTarget(pkNode, true);
            pkTarget->SetTargetOffset(CAppMainActorHud::GetTargetOffset());
        }
}

void CAppTownIdleState::UpdateWorld(float fAccumulateTime, float fDeltaTime)
{
    if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
        pkRegistry->ForEach(
            [&](CAppObjectBase* pkObject)
            {
                pkObject->Update(fAccumulateTime, fDeltaTime);
                return false;
            });
    CAppSceneBase* pkScene = CurrentScene();
    if (pkScene)
        pkScene->Update(fAccumulateTime, fDeltaTime);
    if (CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer())
        pkCameras->Update(fAccumulateTime, fDeltaTime);
    if (pkScene)
        pkScene->UpdateSceneGraph(fAccumulateTime);
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->Update(fAccumulateTime, fDeltaTime);
    if (CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer())
        pkWorldMap->Update(fAccumulateTime);
}

void CAppTownIdleState::RenderWorld()
{
    if (CAppSceneBase* pkScene = CurrentScene())
        pkScene->Render();
}

void CAppTownIdleState::RenderWorldUI(NiRenderer* pkRenderer)
{
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->Render(pkRenderer);
    if (CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer())
        pkWorldMap->Draw(pkRenderer);
}

void CAppTownIdleState::EnterState()
{
    SetUpdateState(eIdleState);
    AttachAvatar(0.0f);
    // A navigation across maps goes on with its next leg in each map it enters.
    if (CAppAreaNavigator* pkNavigator = CAppAreaNavigator::GetInstancePointer();
        pkNavigator && pkNavigator->IsActive())
        pkNavigator->NextLeg();
}

bool CAppTownIdleState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer())
        pkWorldMap->OnWindowMessage(hWnd, uiMsg, wParam, lParam);
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI && pkUI->WndProc(hWnd, uiMsg, wParam, lParam);
}

eUpdateState CAppTownIdleState::Update(float fAccumulateTime, float fDeltaTime)
{
    UpdateWorld(fAccumulateTime, fDeltaTime);
    return GetUpdateState();
}

void CAppTownIdleState::Render(NiRenderer*)
{
    RenderWorld();
}

void CAppTownIdleState::RenderUI(NiRenderer* pkRenderer)
{
    RenderWorldUI(pkRenderer);
}
