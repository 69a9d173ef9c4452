#include "CAppWorldLoadingState.h"

#include "CAppNetMessageBox.h"
#include "CAppSplashImage.h"

void CAppWorldLoadingState::BeginSteps()
{
    m_iStep = 0;
    m_fWaited = 0.0f;
    m_bGaveUp = false;
    SetUpdateState(eIdleState);
}

void CAppWorldLoadingState::RunNextStep(float fAccumulateTime, float fDeltaTime)
{
    RunStep(fAccumulateTime);
    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    pkSplash->SetProgress(pkSplash->GetProgress() + 0.1f);
    ++m_iStep;
    if (m_iStep > NOTIFY_STEP + 1 && GetUpdateState() == eIdleState)
        Wait(fDeltaTime);
}

void CAppWorldLoadingState::Wait(float fDeltaTime)
{
    if (fDeltaTime > 0.0f)
        m_fWaited += fDeltaTime;
    if (m_fWaited >= LOAD_TIMEOUT)
        GiveUp();
}

void CAppWorldLoadingState::GiveUp()
{
    if (m_bGaveUp)
        return;
    m_bGaveUp = true;
    ShowClosedFromServerBox();
}
