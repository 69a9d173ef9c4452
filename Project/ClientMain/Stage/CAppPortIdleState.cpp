/*
 * Runs one frame of the port by calling the town's shared helpers and the systems that matter
 * here. Which forms are visible is plain data: entry and exit each hand a table from the header to
 * ShowForms. Update changes the scene, then the drawing calls show it, with RenderUI using the
 * frame time that Update stored. A window message stops at its first taker, in the order camera,
 * UI, harbour keys.
 */
#include "CAppPortIdleState.h"

#include <iterator>

#include "CAppCameraManager.h"
#include "CAppCrewEmploySystem.h"
#include "CAppEffectManager.h"
#include "CAppEscapeKeyChain.h"
#include "CAppObjectServices.h"
#include "CAppObjectTargetServices.h"
#include "CAppOceanSystem.h"
#include "CAppSceneBase.h"
#include "CAppShadowManager.h"
#include "CAppTownIdleState.h"
#include "CAppUIManager.h"
#include "CAppWorldStateHooks.h"
#include "UICalculator.h"
#include "winuser_msg.h"
#include "winuser_vk.h"

namespace
{
constexpr UINT HARBOUR_IME_NOTIFY = 0x403;
}

CAppPortIdleState::CAppPortIdleState()
{
    SetStateID(STATE_ID);
}

void CAppPortIdleState::ShowForms(const FormShow* pkForms, int32_t iCount)
{
    // Without a UI manager the whole table is skipped, so entry and exit still complete when there
    // is no UI.
    if (!CAppUIManager::GetInstancePointer())
        return;
    for (int32_t i = 0; i < iCount; ++i)
        ShowUIByName(pkForms[i].m_pcForm, pkForms[i].m_bShown);
}

void CAppPortIdleState::RemoveHarbourEffects()
{
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->RemoveAllEffects();
}

bool CAppPortIdleState::HandleHarbourKeys(UINT uiMsg, WPARAM wParam)
{
    if (uiMsg == WM_KEYDOWN && wParam == VK_ESCAPE)
    {
        // Escape counts as handled even when the chain finds nothing open to close.
        CAppEscapeKeyChain::GetInstance().CloseFirstOpen();
        return true;
    }
    // The chat's input-method notice is taken here once the chat window handles it.
    return uiMsg == HARBOUR_IME_NOTIFY;
}

void CAppPortIdleState::EnterState()
{
    // Update returns this value each frame, so setting it here makes a state that is entered again
    // start as idle.
    SetUpdateState(eIdleState);
    // The count comes from the table itself, so a form added to it needs no change here.
    ShowForms(ENTRY_FORMS, static_cast<int32_t>(std::size(ENTRY_FORMS)));
    CAppObjectTargetServices::Get().ClearTarget();
    // The chat form at its own place in port.
    if (CAppWorldStateHooks::Get().m_pfnSetChatOffsetY)
        CAppWorldStateHooks::Get().m_pfnSetChatOffsetY(0);
    if (UICalculator* pkCalculator = UICalculator::GetInstancePointer())
        pkCalculator->Close();
}

void CAppPortIdleState::ExitState()
{
    RemoveHarbourEffects();
    ShowForms(EXIT_FORMS, static_cast<int32_t>(std::size(EXIT_FORMS)));
}

eUpdateState CAppPortIdleState::Update(float fAccumulateTime, float fDeltaTime)
{
    // RenderUI receives no time argument, so the frame time is kept for it here.
    m_fLastDelta = fDeltaTime;
    // The scene is fetched once and used at both ends of the frame. It may be null; the other
    // systems then still run.
    CAppSceneBase* pkScene = CAppTownIdleState::CurrentScene();
    if (pkScene)
        pkScene->Update(fAccumulateTime, fDeltaTime);
    CAppTownIdleState::UpdateEffects(fAccumulateTime, fDeltaTime);
    // The UI runs whatever the stage's UI-render flag.
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->Update(fAccumulateTime, fDeltaTime);
    CAppTownIdleState::UpdateReservedTarget(fAccumulateTime, fDeltaTime);
    if (CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer())
        pkOcean->Update(fAccumulateTime, fDeltaTime);
    if (CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer())
        pkCameras->Update(fAccumulateTime, fDeltaTime);
    // The scene graph is refreshed last so that it includes whatever the steps above moved in this
    // frame. Done earlier, those moves would be drawn a frame late.
    if (pkScene)
        pkScene->UpdateSceneGraph(fAccumulateTime);
    return GetUpdateState();
}

bool CAppPortIdleState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    // The camera is asked first: a message it takes reaches neither the forms nor the Escape
    // handling.
    if (pkCameras && pkCameras->WndProc(hWnd, uiMsg, wParam, lParam))
        return true;
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    // A message taken by a form ends here, so the harbour keys see only what the UI left. For the
    // wheel the result is the camera's answer, which is false when there is no camera manager.
    if (pkUI && pkUI->WndProc(hWnd, uiMsg, wParam, lParam))
    {
        // A wheel turn a form took also zooms the camera.
        if (uiMsg == WM_MOUSEWHEEL)
            return pkCameras && pkCameras->OnMouseWheel(hWnd, uiMsg, wParam, lParam);
        return true;
    }
    return HandleHarbourKeys(uiMsg, wParam);
}

void CAppPortIdleState::PreRender(NiRenderer*)
{
    // The shadow pass runs before the frame opens, as in town.
    if (CAppShadowManager* pkShadows = CAppShadowManager::GetInstancePointer())
        pkShadows->Update();
}

void CAppPortIdleState::Render(NiRenderer*)
{
    CAppTownIdleState::RenderWorld();
}

void CAppPortIdleState::RenderUI(NiRenderer* pkRenderer)
{
    // The crew-hire window draws itself after the layers once it exists.
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->Render(pkRenderer);
    if (CAppCrewEmploySystem* pkCrew = CAppCrewEmploySystem::GetInstancePointer())
        pkCrew->UpdateSpeech(pkRenderer, m_fLastDelta);
}
