#include "CAppSelectCharacterState.h"

#include "CAppLoginSystem.h"
#include "CAppSplashImage.h"
#include "LoginScreens.h"
#include "UICenterMultiLineSysMsgManager.h"

CAppSelectCharacterState::CAppSelectCharacterState()
{
    SetStateID(STATE_ID);
}

void CAppSelectCharacterState::EnterState()
{
    // The return from the world creates the stage with the barracks map's name: its picture shows first.
    const char* pcArgument = LoginScreens::CurrentStageArgument();
    m_ucLoadingScreen = *pcArgument ? 1 : 0;
    if (m_ucLoadingScreen)
        CAppSplashImage::GetInstance()->ShowMapLoading(pcArgument, NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    SetUpdateState(eIdleState);

    LoginScreens::LoadScreenLayout("%sSelectCharacter.xml");
    if (UIObjectBase* pkView = LoginScreens::Find("UID_BARRAK_SELECT1_VIEW"))
        pkView->SetShow(true);
    if (UICenterMultiLineSysMsgManager* pkLines = UICenterMultiLineSysMsgManager::GetInstancePointer())
        pkLines->Clear();
    m_iSelectedCharacter = -1;
}

eUpdateState CAppSelectCharacterState::Update(float fAccumulateTime, float fDeltaTime)
{
    CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstance();
    if (m_ucLoadingScreen)
        CAppSplashImage::GetInstance()->Update(fAccumulateTime, fDeltaTime);
    else
    {
        LoginScreens::UpdateUI(fAccumulateTime, fDeltaTime);
        const int32_t iNext = pkLogin->IsState(19) ? 2 : pkLogin->IsState(16) ? 7 : pkLogin->IsState(2) ? 3 : -1;
        if (iNext >= 0)
        {
            SetNextStateID(iNext);
            SetUpdateState(eChangeState);
        }
    }
    const bool bHasCharacters = pkLogin->GetCharacterCount() > 0;
    LoginScreens::SetEnabled("UID_CHARCREATE_BT", !bHasCharacters);
    LoginScreens::SetEnabled("UID_GAMESTART_BT", bHasCharacters);
    return GetUpdateState();
}

bool CAppSelectCharacterState::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return LoginScreens::UIWndProc(hWnd, uiMsg, wParam, lParam);
}

void CAppSelectCharacterState::Render(NiRenderer*) {}

void CAppSelectCharacterState::RenderUI(NiRenderer* pkRenderer)
{
    LoginScreens::RenderUI(pkRenderer);
    if (m_ucLoadingScreen)
    {
        // One frame of the loading picture; the scene and the UI take over from the next update.
        if (CAppSplashImage* pkSplash = CAppSplashImage::GetInstancePointer())
            pkSplash->Render(pkRenderer);
        m_ucLoadingScreen = 0;
    }
}

void CAppSelectCharacterState::ExitState()
{
    LoginScreens::ResetInteraction();
    if (CAppSplashImage* pkSplash = CAppSplashImage::GetInstancePointer())
        pkSplash->ReleaseAll();
}
