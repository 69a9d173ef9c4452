/*
 * Runs the account and password screen. EnterState loads the layout, offers the name saved in the
 * registry and clears what an earlier login left behind. The two texts then live in data registry
 * items, which Update reads each frame. Update follows the state number of CAppLoginSystem: at 2
 * it sends the texts, at 5 it requests the stage's state 4. Drawing and window messages pass
 * straight to LoginScreens.
 */
#include "CAppLoginState.h"

#include <cstring>

#include "CAppDataRegistry.h"
#include "CAppLoginSystem.h"
#include "CAppNetworkManager.h"
#include "CAppRegistry.h"
#include "CAppScalarData.h"
#include "LoginScreens.h"
#include "UICheckButton.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "UIImeManager.h"
#include "UIMessageBoxManager.h"
#include "winreg.h"
#include "winuser.h"

namespace
{
// Null without a registry, or when the item of that name has another type; the type check is what
// makes the downcast valid.
CAppStringData* FindText(const char* pcName)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    // Made when missing, so that a layout whose boxes are not linked yet still gives the texts a place.
    CAppDataItem* pkItem = pkRegistry ? pkRegistry->GetOrCreate(pcName, eSTRING) : nullptr;
    return pkItem && pkItem->IsDataType(eSTRING) ? static_cast<CAppStringData*>(pkItem) : nullptr;
}

// Never returns null, so callers can pass the text on or test its first character directly.
const char* TextOf(const CAppStringData* pkItem)
{
    const char* pcText = pkItem ? pkItem->GetText() : nullptr;
    return pcText ? pcText : "";
}
} // namespace

CAppLoginState::CAppLoginState()
{
    SetStateID(STATE_ID);
}

void CAppLoginState::EnterState()
{
    LoginScreens::LoadScreenLayout("%sLogin.xml");
    LoginScreens::StretchBottomBar("UID_LOGINBOTTOM", "UID_LOGINBOTTOM_FRAME");

    // The saved account name; an unreadable key or value is created empty.
    char acSaved[33] = {};
    if (!CAppRegistry::ReadValue(HKEY_LOCAL_MACHINE, SAVE_KEY, "SAVEID", acSaved, sizeof acSaved))
    {
        // From here on an empty buffer stands for "no saved name".
        acSaved[0] = 0;
        CAppRegistry::WriteString(HKEY_LOCAL_MACHINE, SAVE_KEY, "SAVEID", "");
    }

    UICheckButton* pkKeep = LoginScreens::FindAs<UICheckButton>("UID_LOGIN_ID_CHECKBTN");
    UIEditBox* pkAccountBox = LoginScreens::FindAs<UIEditBox>("UID_LOGIN_ID_EDITBOX");
    UIEditBox* pkPasswordBox = LoginScreens::FindAs<UIEditBox>("UID_LOGIN_PASSWORD_EDITBOX");
    // A saved name with "@" (an e-mail form) is not offered.
    const bool bOffer = acSaved[0] && !std::strchr(acSaved, '@');
    if (!bOffer)
        acSaved[0] = 0;
    if (pkKeep)
        pkKeep->SetCheck(bOffer);
    UIEditBox* pkFirst = bOffer ? pkPasswordBox : pkAccountBox;
    UIImeManager* pkIme = UIImeManager::GetInstance();
    pkIme->SetEditBox(pkFirst);
    // With a name offered, the box just set is the password's, so this must follow SetEditBox.
    if (bOffer)
        pkIme->SetEditText("");
    UIFocusManager::GetInstance()->SetFocus(pkFirst);

    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    pkLogin->SetAccount(acSaved);
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
        if (CAppDataItem* pkItem = pkRegistry->GetOrCreate("DID_ACCOUNTID", eSTRING))
            pkItem->SetText(acSaved);
    pkLogin->CloseMessageBox();
    if (UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer())
        pkBoxes->CloseAll();
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->SetModalForm(nullptr);

    // Back from the barracks the login map comes again.
    LoginScreens::EnsureLoginMap();

    m_pkLoginButton = LoginScreens::Find("UID_LOGIN_LOGIN_BUTTON");
    m_pkAccountID = FindText("DID_ACCOUNTID");
    m_pkAccountPW = FindText("DID_ACCOUNTPW");
    // Update leaves eChangeState behind when it hands over, so a screen entered again has to start
    // from idle.
    SetUpdateState(eIdleState);
}

eUpdateState CAppLoginState::Update(float fAccumulateTime, float fDeltaTime)
{
    LoginScreens::UpdateScene(fAccumulateTime, fDeltaTime, true);
    LoginScreens::UpdateUI(fAccumulateTime, fDeltaTime);

    // The items are kept from EnterState; a registry made later (or reset) is looked up again.
    if (!m_pkAccountID || !m_pkAccountPW)
    {
        m_pkAccountID = FindText("DID_ACCOUNTID");
        m_pkAccountPW = FindText("DID_ACCOUNTPW");
    }
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    // Both outcomes leave state 2, so the login is sent once and not again on the next frame. A
    // failed send also drops the connection and returns the flow to 0.
    if (pkLogin->IsState(2))
    {
        if (pkLogin->Login(TextOf(m_pkAccountID), TextOf(m_pkAccountPW), 0))
            pkLogin->SetState(3);
        else
        {
            pkLogin->SetState(0);
            if (CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance())
                pkNetwork->Disconnect(0);
        }
    }
    // Checked every frame because either text can change while typing: "abc" with an empty
    // password keeps the button disabled.
    if (m_pkLoginButton)
        m_pkLoginButton->SetDisable(!(*TextOf(m_pkAccountID) && *TextOf(m_pkAccountPW)));
    if (pkLogin->IsState(5))
    {
        // The target is set before the change is requested, and this same call already returns
        // eChangeState.
        SetNextStateID(4);
        SetUpdateState(eChangeState);
    }
    return GetUpdateState();
}

bool CAppLoginState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return LoginScreens::UIWndProc(hWnd, uiMsg, wParam, lParam);
}

void CAppLoginState::Render(NiRenderer*)
{
    LoginScreens::RenderScene();
}

void CAppLoginState::RenderUI(NiRenderer* pkRenderer)
{
    LoginScreens::RenderUI(pkRenderer);
}

void CAppLoginState::ExitState()
{
    LoginScreens::ResetInteraction();
}
