/*
 * Shows the list of groups and keeps its highlight on the row the login system reports. Entering
 * prepares the form, sets the scroll range and looks up the controls used later. The row is copied
 * from the login system on each update and again before drawing, and that copy is what leaving
 * writes to the options file.
 */
#include "CAppSelectGroupState.h"

#include "CAppDataRegistry.h"
#include "CAppLoginSystem.h"
#include "LoginScreens.h"
#include "UIForm.h"
#include "UIListControl.h"
#include "UIScrollBar.h"

CAppSelectGroupState::CAppSelectGroupState()
{
    SetStateID(STATE_ID);
}

void CAppSelectGroupState::EnterState()
{
    SetUpdateState(eIdleState);
    // ExitState clears this flag, so a new visit loads the layout again, while a repeated entry
    // without an exit keeps the one already there.
    if (!m_ucLayoutLoaded)
    {
        LoginScreens::LoadScreenLayout("%sSelectWorld_channel.xml");
        LoginScreens::StretchBottomBar("UID_SELECTBOTTOM", "UID_SELECTBOTTOM_FRAME");
        m_ucLayoutLoaded = 1;
    }
    if (UIForm* pkForm = LoginScreens::FindAs<UIForm>("UID_SELECTGROUPFORM"))
    {
        pkForm->SetAlwaysOnTop(true);
        pkForm->SetShow(true);
    }

    // Nine rows show at once; with fewer worlds the range's maximum is below 0 and nothing scrolls.
    const int32_t iMaximum = static_cast<int32_t>(CAppLoginSystem::GetInstance()->GetGroupCount()) - VISIBLE_ROWS;
    if (UIScrollBar* pkBar = LoginScreens::FindAs<UIScrollBar>("UID_GROUPLIST_SCROLLBAR"))
    {
        // With 12 groups the maximum is 12 - 9 = 3: the bar runs from 0 to 3 in steps of 1, and at
        // 3 the last nine rows show.
        pkBar->SetRange(0.0, static_cast<double>(iMaximum), 1.0);
        pkBar->SetValue(0.0, true);
    }
    if (UIListControl* pkList = LoginScreens::FindAs<UIListControl>("UID_GROUP_LIST"))
        pkList->SetScrollPos(0.0);
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
    {
        if (CAppDataItem* pkRange = pkRegistry->GetOrCreate("DID_GROUPLISTRANGE", eINT))
        {
            pkRange->SetRange(0, static_cast<uint32_t>(iMaximum), 1);
            pkRange->SetIntValue(0);
        }
    }
    if (UIForm* pkWorlds = LoginScreens::FindAs<UIForm>("UID_SELECTWORLDFORM"))
        pkWorlds->SetShow(false);

    // Looked up anew on each entry, after the layout is in place. Either can be null when the
    // layout lacks the control, so they are tested before use.
    m_pkSelectButton = LoginScreens::Find("UID_SELGROUP_BUTTON");
    m_pkGroupList = LoginScreens::FindAs<UIListControl>("UID_GROUP_LIST");
    if (m_pkSelectButton)
        m_pkSelectButton->SetDisable(false);
}

void CAppSelectGroupState::SelectRow()
{
    // Stored before the list is tested, so ExitState has the current row to write even when the
    // list control is missing.
    m_iSelectedGroup = CAppLoginSystem::GetInstance()->GetCurGroupIndex();
    if (!m_pkGroupList)
        return;
    m_pkGroupList->SelectRow(m_pkGroupList->GetSelectedRow(), m_iSelectedGroup);
    m_pkGroupList->SetSelectionPulse(true);
}

eUpdateState CAppSelectGroupState::Update(float fAccumulateTime, float fDeltaTime)
{
    LoginScreens::UpdateScene(fAccumulateTime, fDeltaTime, false);
    LoginScreens::UpdateUI(fAccumulateTime, fDeltaTime);
    if (CAppLoginSystem::GetInstance()->IsState(7))
    {
        SetNextStateID(5);
        SetUpdateState(eChangeState);
    }
    // Runs even after a change was requested above, so the row written on leaving is the one that
    // was chosen.
    SelectRow();
    return GetUpdateState();
}

bool CAppSelectGroupState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return LoginScreens::UIWndProc(hWnd, uiMsg, wParam, lParam);
}

void CAppSelectGroupState::Render(NiRenderer*)
{
    LoginScreens::RenderScene();
}

void CAppSelectGroupState::RenderUI(NiRenderer* pkRenderer)
{
    // Taken again right before drawing, so a row that changed since the last update is already
    // highlighted in this frame.
    SelectRow();
    LoginScreens::RenderUI(pkRenderer);
}

void CAppSelectGroupState::ExitState()
{
    LoginScreens::WriteDefaultOption("JOIN SERVER", "SERVER_INDEX", m_iSelectedGroup);
    m_ucLayoutLoaded = 0;
}
