/*
 * Runs one registered step per update behind the logo and progress bar, then asks for the change
 * to the login state. The step functions and the hold flag are static, so they are shared by all
 * instances and must be set before the update that uses them.
 */
#include "CAppLoginLoadingState.h"

#include "CAppSplashImage.h"
#include "CAppUIManager.h"
#include "UIObjectBase.h"

namespace
{
void (*s_apfnStepWork[CAppLoginLoadingState::STEP_COUNT])() = {};
bool s_bHoldAtEnd = false;
} // namespace

CAppLoginLoadingState::CAppLoginLoadingState()
{
    SetStateID(0);
}

void CAppLoginLoadingState::SetStepWork(int32_t iStep, void (*pfnWork)())
{
    if (iStep >= 0 && iStep < STEP_COUNT)
        s_apfnStepWork[iStep] = pfnWork;
}

void CAppLoginLoadingState::SetHoldAtEnd(bool bHold)
{
    s_bHoldAtEnd = bHold;
}

void CAppLoginLoadingState::EnterState()
{
    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    pkSplash->SetSplashImage("oskeplogo");
    pkSplash->PrepareProgressBar();
    pkSplash->InitProgressBar();
    pkSplash->SetProgress(0.0f);
    m_iStep = 0;
}

eUpdateState CAppLoginLoadingState::Update(float fAccumulateTime, float fDeltaTime)
{
    if (m_iStep < STEP_COUNT && s_apfnStepWork[m_iStep])
        s_apfnStepWork[m_iStep]();
    // Tested before the increment, so the work of step 10 has already run in this same update.
    // With the hold set, the counter goes on to 11, where no work runs and this test no longer
    // matches; clearing the hold at that point does not hand over.
    if (m_iStep == STEP_COUNT - 1 && !s_bHoldAtEnd)
    {
        SetNextStateID(LOGIN_STATE_ID);
        SetUpdateState(eChangeState);
    }
    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    pkSplash->SetProgress(pkSplash->GetProgress() + 0.1f);
    if (m_iStep < STEP_COUNT)
        ++m_iStep;
    pkSplash->Update(fAccumulateTime, fDeltaTime);
    return GetUpdateState();
}

void CAppLoginLoadingState::RenderUI(NiRenderer* pkRenderer)
{
    if (CAppSplashImage* pkSplash = CAppSplashImage::GetInstancePointer())
        pkSplash->Render(pkRenderer);
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->Render(pkRenderer);
}

void CAppLoginLoadingState::ExitState()
{
    if (CAppSplashImage* pkSplash = CAppSplashImage::GetInstancePointer())
        pkSplash->ReleaseAll();
}
