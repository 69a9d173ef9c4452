/*
 * Runs the character creation screen as one state of the login stage. EnterState gives the shared
 * creation system a preview point for each class and looks up the name controls. Update advances
 * UI, scene, effects, previews and cameras, and asks for the next state once the login flow has
 * moved on. WndProc offers mouse input to the creation system, then messages to the UI, then to
 * its own TAB handling, using the frame time Update stored. ExitState undoes the entry, so the two
 * must come in pairs.
 */
#include "CAppCreateCharacterState.h"

#include "CAppActorManager.h"
#include "CAppCameraManager.h"
#include "CAppCharacterCreateSystem.h"
#include "CAppEffectManager.h"
#include "CAppLoginSystem.h"
#include "CAppSceneBase.h"
#include "LoginScreens.h"
#include "NiAVObject.h"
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
    // Update ends a visit with eChangeState, so a new visit has to start from idle or it could ask
    // to leave at once.
    SetUpdateState(eIdleState);
    CAppCharacterCreateSystem* pkCreate = CAppCharacterCreateSystem::GetInstance();
    LoginScreens::LoadScreenLayout("%sCreateCharacter.xml");
    // Each class's preview stands at its barracks node (the scene's origin without one).
    for (std::uint32_t uiClass = 0; uiClass < CAppCharacterCreateSystem::CLASS_COUNT; ++uiClass)
    {
        const NiAVObject* pkNode = LoginScreens::FindSceneObject(pkCreate->GetClassNode(uiClass));
        pkCreate->SetClassPoint(uiClass, pkNode ? pkNode->GetWorldTranslate() : NiVector3(0.0f, 0.0f, 0.0f));
    }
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
    // Only the request is recorded here: the rest of the frame still runs, and the new state goes
    // out with the return value.
    if (CAppLoginSystem::GetInstance()->IsState(14))
    {
        SetNextStateID(6);
        SetUpdateState(eChangeState);
    }
    m_fFrameTime = fDeltaTime;
    CAppSceneBase* pkScene = LoginScreens::CurrentScene();
    if (pkScene)
        pkScene->Update(fAccumulateTime, fDeltaTime);
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->Update(fAccumulateTime, fDeltaTime);
    if (CAppCharacterCreateSystem* pkCreate = CAppCharacterCreateSystem::GetInstancePointer())
        pkCreate->Update(fAccumulateTime, fDeltaTime);
    if (CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer())
        pkCameras->Update(fAccumulateTime, fDeltaTime);
    // The scene graph is updated after the effects, previews and cameras, so that changes they
    // make to scene objects are in the transforms Render draws.
    if (pkScene)
        pkScene->UpdateSceneGraph(fAccumulateTime);
    if (m_pkName && m_pkNameImage)
    {
        // The hint pulses exactly while no name is typed.
        const UIEditBox* pkBox =
            NiIsKindOf(UIEditBox::ms_kTypeRecord, m_pkName) ? static_cast<UIEditBox*>(m_pkName) : nullptr;
        // A control that is not an edit box counts as empty, like a null or empty text.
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
        // The low word is a signed coordinate: 0xFFFB must read as -5, not 65531, when the cursor
        // is left of the client area.
        const std::int32_t iX = static_cast<std::int16_t>(LOWORD(lParam));
        // Without an earlier position the move is 0; after that, x 300 followed by 304 gives 4.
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

void CAppCreateCharacterState::Render(NiRenderer*)
{
    if (CAppSceneBase* pkScene = LoginScreens::CurrentScene())
        pkScene->Render();
}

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
    // The next visit's first mouse message must not measure a move from this visit's last
    // position.
    m_bHaveMouseX = false;
    m_pkName = nullptr;
    m_pkNameImage = nullptr;
}
