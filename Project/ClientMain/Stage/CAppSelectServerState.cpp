/*
 * Shows the servers of the chosen group and passes control on by the login flow. Entering swaps
 * the group form for the server form, and each update copies the chosen channel row from the login
 * system, moves the highlight there and checks the flow for the way forward or back. The copied
 * row is what leaving writes to the options file.
 */
#include "CAppSelectServerState.h"

#include "CAppLoginSystem.h"
#include "LoginScreens.h"
#include "UIForm.h"
#include "UIListControl.h"

CAppSelectServerState::CAppSelectServerState()
{
    SetStateID(STATE_ID);
}

void CAppSelectServerState::EnterState()
{
    SetUpdateState(eIdleState);
    // Both forms belong to the same layout, so the group form is hidden before this one is brought
    // to the top.
    if (UIForm* pkGroups = LoginScreens::FindAs<UIForm>("UID_SELECTGROUPFORM"))
        pkGroups->SetShow(false);
    if (UIForm* pkWorlds = LoginScreens::FindAs<UIForm>("UID_SELECTWORLDFORM"))
    {
        pkWorlds->SetAlwaysOnTop(true);
        pkWorlds->SetShow(true);
    }
    m_pkSelectButton = LoginScreens::Find("UID_SELWORLD_BUTTON");
    m_pkServerList = LoginScreens::FindAs<UIListControl>("UID_WORLD_LIST");
    if (m_pkSelectButton)
        m_pkSelectButton->SetDisable(false);
}

eUpdateState CAppSelectServerState::Update(float fAccumulateTime, float fDeltaTime)
{
    LoginScreens::UpdateScene(fAccumulateTime, fDeltaTime, false);
    LoginScreens::UpdateUI(fAccumulateTime, fDeltaTime);
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    // Does not return at once: the row is still copied below, so leaving writes the final choice.
    if (pkLogin->IsState(14))
    {
        SetNextStateID(6);
        SetUpdateState(eChangeState);
    }
    // The row within the chosen group (the raw channel index), also what is written on leaving.
    m_iSelectedServer = static_cast<int32_t>(pkLogin->GetRawChannelIndex());
    if (m_pkServerList)
    {
        m_pkServerList->SelectRow(m_pkServerList->GetSelectedRow(), m_iSelectedServer);
        m_pkServerList->SetSelectionPulse(true);
    }
    if (pkLogin->IsState(5))
    {
        SetNextStateID(4);
        SetUpdateState(eChangeState);
    }
    return GetUpdateState();
}

bool CAppSelectServerState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return LoginScreens::UIWndProc(hWnd, uiMsg, wParam, lParam);
}

void CAppSelectServerState::Render(NiRenderer*)
{
    LoginScreens::RenderScene();
}

void CAppSelectServerState::RenderUI(NiRenderer* pkRenderer)
{
    LoginScreens::RenderUI(pkRenderer);
}

void CAppSelectServerState::ExitState()
{
    // Writes the row the last Update copied; if no update ran in this visit, it is the row of the
    // one before, or 0 at first.
    LoginScreens::WriteDefaultOption("JOIN CHANNEL", "CHANNEL_INDEX", m_iSelectedServer);
}
