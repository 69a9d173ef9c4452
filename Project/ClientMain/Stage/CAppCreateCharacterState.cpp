#include "CAppCreateCharacterState.h"

#include "CAppActorManager.h"
#include "CAppCharacterCreateSystem.h"
#include "CAppLoginSystem.h"
#include "LoginScreens.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "UIImeManager.h"
#include "UIMouseOverManager.h"
#include "winuser.h"

CAppCreateCharacterState::CAppCreateCharacterState()
{
    SetStateID(STATE_ID);
}

void CAppCreateCharacterState::EnterState()
{
    SetUpdateState(eIdleState);
    CAppCharacterCreateSystem* pkCreate = CAppCharacterCreateSystem::GetInstance();
    LoginScreens::LoadScreenLayout("%sCreateCharacter.xml");
    // The class points are the positions of the barracks scene's class nodes; the login stage has no barracks
    // scene yet, so every class's preview stands at the scene's origin.
    for (std::uint32_t uiClass = 0; uiClass < CAppCharacterCreateSystem::CLASS_COUNT; ++uiClass)
        pkCreate->SetClassPoint(uiClass, NiVector3(0.0f, 0.0f, 0.0f));
    // The screen opens on the explorer class.
    pkCreate->SetClass(2);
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
    m_fFrameTime = fDeltaTime;
    if (CAppCharacterCreateSystem* pkCreate = CAppCharacterCreateSystem::GetInstancePointer())
        pkCreate->Update(fAccumulateTime, fDeltaTime);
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
    // The creation system takes the rotation buttons and the dragging of the preview first.
    if (uiMsg >= WM_MOUSEMOVE && uiMsg <= WM_RBUTTONUP)
    {
        const std::int32_t iX = static_cast<std::int16_t>(LOWORD(lParam));
        const std::int32_t iMoveX = m_bHaveMouseX ? iX - m_iMouseX : 0;
        m_iMouseX = iX;
        m_bHaveMouseX = true;
        const UIObjectBase* pkOver = UIMouseOverManager::GetInstance()->GetMouseOver();
        CAppCharacterCreateSystem* pkCreate = CAppCharacterCreateSystem::GetInstancePointer();
        if (pkCreate &&
            pkCreate->OnMouseMessage(uiMsg, pkOver ? pkOver->GetIDName().GetText() : "", iMoveX, m_fFrameTime))
            return true;
    }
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
    // The preview goes with the creation system.
    if (CAppActorManager* pkActors = CAppActorManager::GetInstancePointer())
        pkActors->RemoveAllActors();
    CAppCharacterCreateSystem::DestroyInstance();
    m_bHaveMouseX = false;
    m_pkName = nullptr;
    m_pkNameImage = nullptr;
}
