#include "CAppPortWarIdleState.h"

#include "AppGameAccessors.h"
#include "AppLog.h"
#include "AppTextUtil.h"
#include "CAppGuildWarSystem.h"
#include "CAppRadarSystem.h"
#include "CAppShadowManager.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppTownIdleState.h"
#include "CAppWorldMapSystem.h"
#include "CAppWorldStateHooks.h"
#include "winuser_vk.h"
#include "winuser_wnd.h"

namespace
{
// The town's table position of the UI manager, skipped while the stage keeps its UI hidden.
constexpr int32_t PORT_WAR_UI_STEP = 4;

bool IsPortWarUIOn()
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
    return !pkStage || pkStage->GetUIRender() != 0;
}

} // namespace

CAppPortWarIdleState::CAppPortWarIdleState()
{
    SetStateID(STATE_ID);
}

void CAppPortWarIdleState::EnterState()
{
    SetUpdateState(eIdleState);
    CAppGuildWarSystem::GetInstance()->EnterWarField();
}

void CAppPortWarIdleState::ExitState()
{
    CAppGuildWarSystem::GetInstance()->LeaveWarField();
}

eUpdateState CAppPortWarIdleState::Update(float fAccumulateTime, float fDeltaTime)
{
    AppGuardedCall("CAppPortWarIdleState::Update(float fAccumulateTime, float fDeltaTime)\n",
                   "Project/ClientMain/Stage/AppPortWarIdleState", 323,
                   [&] { RunUpdate(fAccumulateTime, fDeltaTime); });
    return GetUpdateState();
}

void CAppPortWarIdleState::RunUpdate(float fAccumulateTime, float fDeltaTime)
{
    const CAppTownIdleState::UpdateStep* pkSteps = CAppTownIdleState::GetUpdateSteps();
    const bool bUI = IsPortWarUIOn();
    for (int32_t i = 0; i < CAppTownIdleState::UPDATE_STEP_COUNT; ++i)
    {
        if (i == PORT_WAR_UI_STEP && !bUI)
            continue;
        if (pkSteps[i].m_pfnRun)
            pkSteps[i].m_pfnRun(fAccumulateTime, fDeltaTime);
    }
}

bool CAppPortWarIdleState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    CAppStageStateBase::WndProc(hWnd, uiMsg, wParam, lParam);
    return RunWndProc(hWnd, uiMsg, wParam, lParam);
}

bool CAppPortWarIdleState::RunWndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    bool bHandled = false;
    if (CAppTownIdleState::RouteToCameraAndUI(hWnd, uiMsg, wParam, lParam, bHandled))
        return bHandled;
    if (CAppWorldStateHooks::Get().m_pfnInputMessage &&
        CAppWorldStateHooks::Get().m_pfnInputMessage(hWnd, uiMsg, wParam, lParam))
        return true;
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer();
        pkRadar && pkRadar->OnWindowMessage(hWnd, uiMsg, wParam, lParam))
        return true;
    if (CAppWorldMapSystem* pkWorldMap = CAppWorldMapSystem::GetInstancePointer())
        pkWorldMap->OnWindowMessage(hWnd, uiMsg, wParam, lParam);
    if (uiMsg == WM_KEYDOWN)
    {
        if (IsKeyDown(VK_SHIFT) && wParam == VK_F1)
        {
            // The developer map list opens here from level 1 (at sea it needs level 2).
            if (CAppTownIdleState::HasAuthority(1))
                CAppTownIdleState::PostToggleVisible("UID_DEV_FORM_MAPLIST");
            return false;
        }
        // Ctrl+F1 to F4 only: the battle field has no Ctrl+F5 to F7.
        if (IsKeyDown(VK_CONTROL) && wParam >= VK_F1 && wParam <= VK_F4)
            CAppTownIdleState::RunCheatKey(wParam);
        return false;
    }
    if (uiMsg == WM_SYSKEYDOWN && wParam == VK_F4)
    {
        CAppTownIdleState::PostToggleVisible("UID_MAINSYSTEMMENU");
        return true;
    }
    return false;
}

void CAppPortWarIdleState::PreRender(NiRenderer*)
{
    // The shadow pass, as in the town: the shadow map draws its casters before the frame opens.
    if (CAppShadowManager* pkShadows = CAppShadowManager::GetInstancePointer())
        pkShadows->Update();
}

void CAppPortWarIdleState::Render(NiRenderer*)
{
    CAppTownIdleState::RenderWorld();
}

void CAppPortWarIdleState::RenderUI(NiRenderer* pkRenderer)
{
    // The UI's layers are drawn even while the stage keeps its UI from updating.
    CAppTownIdleState::RenderWorldUI(pkRenderer);
}
