/*
 * Holds one stage-change command for a derived exit state and owns it until it is posted, when
 * ownership passes to the command queue. It also opens, draws and closes the loading screen. The
 * pending command has to be set before OpenLoadingScreen, which takes the map name from it.
 */
#include "CAppExitState.h"

#include "AppLog.h"
#include "CAppCommandBase.h"
#include "CAppCommandQueue.h"
#include "CAppSplashImage.h"
#include "NiColor.h"
#include "NiColorA.h"

CAppExitState::~CAppExitState()
{
    delete m_pkPendingCommand;
}

void CAppExitState::SetPendingCommand(CAppCommandBase* pkCommand)
{
    // Without this test, setting the same command again would delete it and keep a dangling
    // pointer.
    if (pkCommand == m_pkPendingCommand)
        return;
    delete m_pkPendingCommand;
    m_pkPendingCommand = pkCommand;
}

void CAppExitState::PostPendingCommand()
{
    if (!m_pkPendingCommand)
        return;
    CAppCommandBase* pkCommand = m_pkPendingCommand;
    // Cleared so that neither the destructor nor a later SetPendingCommand deletes a command the
    // queue now owns.
    m_pkPendingCommand = nullptr;
    CAppCommandQueue::GetInstance()->Post(0, pkCommand);
}

void CAppExitState::OpenLoadingScreen()
{
    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    const char* pcMap = m_pkPendingCommand ? m_pkPendingCommand->GetArgument() : nullptr;
    if (pcMap)
        pkSplash->ShowMapLoading(pcMap, NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    else
        WriteLog("exit state entered without a stage change to post");
    pkSplash->PrepareProgressBar();
    pkSplash->InitProgressBar();
    pkSplash->SetProgress(0.0f);
}

void CAppExitState::CloseLoadingScreen()
{
    if (CAppSplashImage* pkSplash = CAppSplashImage::GetInstancePointer())
        pkSplash->ReleaseAll();
}

void CAppExitState::DrawLoadingScreen(NiRenderer* pkRenderer)
{
    if (CAppSplashImage* pkSplash = CAppSplashImage::GetInstancePointer())
        pkSplash->Render(pkRenderer);
}
