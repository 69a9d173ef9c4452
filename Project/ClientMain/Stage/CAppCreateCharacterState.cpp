#include "CAppCreateCharacterState.h"

#include "CAppLoginSystem.h"
#include "LoginScreens.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "UIImeManager.h"
#include "winuser.h"

CAppCreateCharacterState::CAppCreateCharacterState()
{
    SetStateID(STATE_ID);
}

void CAppCreateCharacterState::EnterState()
{
    SetUpdateState(eIdleState);
    LoginScreens::LoadScreenLayout("%sCreateCharacter.xml");
    m_pkName = LoginScreens::Find("UID_NAME");
    if (m_pkName)
        m_pkName->CreateHighlightImage();
    m_pkNameImage = LoginScreens::Find("UID_NAME_IMAGE");
}

eUpdateState CAppCreateCharacterState::Update(float fAccumulateTime, float fDeltaTime)
{
    LoginScreens::UpdateUI(fAccumulateTime, fDeltaTime);
    if (CAppLoginSystem::GetInstance()->IsState(14))
    {
        SetNextStateID(6);
        SetUpdateState(eChangeState);
    }
    if (m_pkName && m_pkNameImage)
    {
        // The hint pulses exactly while no name is typed.
        const UIEditBox* pkBox =
            NiIsKindOf(UIEditBox::ms_kTypeRecord, m_pkName) ? static_cast<UIEditBox*>(m_pkName) : nullptr;
        const char* pcName = pkBox ? pkBox->GetText() : nullptr;
        m_pkNameImage->SetShow(true);
        m_pkNameImage->SetBlink(!pcName || !*pcName);
    }
    return GetUpdateState();
}

bool CAppCreateCharacterState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (LoginScreens::UIWndProc(hWnd, uiMsg, wParam, lParam))
        return true;
    if (uiMsg == WM_KEYDOWN && wParam == VK_TAB)
    {
        UIFocusManager* pkFocus = UIFocusManager::GetInstance();
        if (pkFocus->IsFocus(m_pkName))
            pkFocus->SetFocus(nullptr);
        else
        {
            pkFocus->SetFocus(m_pkName);
            if (m_pkName && NiIsKindOf(UIEditBox::ms_kTypeRecord, m_pkName))
                UIImeManager::GetInstance()->SetEditBox(static_cast<UIEditBox*>(m_pkName));
        }
        return true;
    }
    return false;
}

void CAppCreateCharacterState::Render(NiRenderer*) {}

void CAppCreateCharacterState::RenderUI(NiRenderer* pkRenderer)
{
    LoginScreens::RenderUI(pkRenderer);
}

void CAppCreateCharacterState::ExitState()
{
    LoginScreens::ResetInteraction();
    m_pkName = nullptr;
    m_pkNameImage = nullptr;
}
