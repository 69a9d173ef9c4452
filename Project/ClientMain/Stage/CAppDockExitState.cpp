/*
 * Covers the way out of the dock with a loading screen and posts the pending command from behind
 * it, while the world and its UI are still drawn underneath.
 */
#include "CAppDockExitState.h"

#include "CAppPartySystem.h"
#include "CAppSplashImage.h"
#include "CAppTownIdleState.h"
#include "CAppUIManager.h"

CAppDockExitState::CAppDockExitState()
{
    SetStateID(STATE_ID);
}

void CAppDockExitState::EnterState()
{
    m_iStep = 0;
    OpenLoadingScreen();
}

eUpdateState CAppDockExitState::Update(float fAccumulateTime, float fDeltaTime)
{
    // The first update finds step 0 and only counts up, so the command goes out on the second. The
    // counter then moves past 1, which keeps it to one post per entry.
    if (m_iStep == 1)
        PostPendingCommand();
    ++m_iStep;
    CAppSplashImage::GetInstance()->Update(fAccumulateTime, fDeltaTime);
    return GetUpdateState();
}

void CAppDockExitState::ExitState()
{
    CloseLoadingScreen();
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->ClearLayer(DOCK_LAYER);
    // The party's mini views, hidden in the dock, show again (back in the layer the dock's windows emptied).
    if (CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer())
        pkParty->ShowMiniViews(true);
}

void CAppDockExitState::Render(NiRenderer*)
{
    CAppTownIdleState::RenderWorld();
}

void CAppDockExitState::RenderUI(NiRenderer* pkRenderer)
{
    CAppTownIdleState::RenderWorldUI(pkRenderer);
    DrawLoadingScreen(pkRenderer);
}
