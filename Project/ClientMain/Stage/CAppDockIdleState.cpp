/*
 * Runs the dock while the player is in it: entry and exit switch the UI between two form tables,
 * and each frame drives the scene, effects, UI, ship panel and camera in that order. Form
 * switching, harbour keys and world drawing are borrowed from the static helpers of the port and
 * town idle states.
 */
#include "CAppDockIdleState.h"

#include <iterator>

#include "CAppCameraManager.h"
#include "CAppDockShipInfo.h"
#include "CAppObjectServices.h"
#include "CAppObjectTargetServices.h"
#include "CAppSceneBase.h"
#include "CAppTownIdleState.h"
#include "CAppUIManager.h"
#include "winuser_msg.h"

CAppDockIdleState::CAppDockIdleState()
{
    SetStateID(STATE_ID);
}

void CAppDockIdleState::EnterState()
{
    SetUpdateState(eIdleState);
    CAppPortIdleState::ShowForms(ENTRY_FORMS, static_cast<int32_t>(std::size(ENTRY_FORMS)));
    CAppObjectTargetServices::Get().ClearTarget();
    CAppDockShipInfo::GetInstance()->Open();
}

void CAppDockIdleState::ExitState()
{
    CAppPortIdleState::RemoveHarbourEffects();
    // The two tables are not mirror images: UID_KEYMAP_VIEW, for example, is hidden on entry but
    // not shown again here, and UID_SHIPMENU_VIEW is hidden here although entry does not show it.
    CAppPortIdleState::ShowForms(EXIT_FORMS, static_cast<int32_t>(std::size(EXIT_FORMS)));
    if (CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstancePointer())
        pkInfo->Close();
}

eUpdateState CAppDockIdleState::Update(float fAccumulateTime, float fDeltaTime)
{
    CAppSceneBase* pkScene = CAppTownIdleState::CurrentScene();
    if (pkScene)
        pkScene->Update(fAccumulateTime, fDeltaTime);
    CAppTownIdleState::UpdateEffects(fAccumulateTime, fDeltaTime);
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->Update(fAccumulateTime, fDeltaTime);
    if (CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstancePointer())
        pkInfo->Update(fAccumulateTime, fDeltaTime);
    if (CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer())
        pkCameras->Update(fAccumulateTime, fDeltaTime);
    // The scene graph pass comes last, so it takes in what the effects, the ship panel and the
    // camera changed in this frame.
    if (pkScene)
        pkScene->UpdateSceneGraph(fAccumulateTime);
    return GetUpdateState();
}

bool CAppDockIdleState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // A wheel message ends at the camera: if there is no camera manager, or it declines the wheel,
    // the message comes back unhandled and does not go on to the UI or the harbour keys.
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    if (pkCameras && pkCameras->WndProc(hWnd, uiMsg, wParam, lParam))
        return true;
    // The wheel always reaches the camera, before any form.
    if (uiMsg == WM_MOUSEWHEEL)
        return pkCameras && pkCameras->OnMouseWheel(hWnd, uiMsg, wParam, lParam);
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (pkUI && pkUI->WndProc(hWnd, uiMsg, wParam, lParam))
        return true;
    return CAppPortIdleState::HandleHarbourKeys(uiMsg, wParam);
}

void CAppDockIdleState::PreRender(NiRenderer*) {}

void CAppDockIdleState::Render(NiRenderer*)
{
    CAppTownIdleState::RenderWorld();
}

void CAppDockIdleState::RenderUI(NiRenderer* pkRenderer)
{
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->Render(pkRenderer);
}
