/*
 * Spreads the way out of a town over two updates, so that the loading screen can be drawn before
 * the pending command is posted. m_bLoadingDrawn carries that step from one Update to the next,
 * and ExitState empties the world behind the loading screen before closing it.
 */
#include "CAppTownExitState.h"

#include "AppGameAccessors.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppGroundObjectManager.h"
#include "CAppObjectBase.h"
#include "CAppRadarSystem.h"
#include "CAppSplashImage.h"
#include "CAppTownIdleState.h"

CAppTownExitState::CAppTownExitState()
{
    SetStateID(STATE_ID);
}

void CAppTownExitState::EnterState()
{
    // Reset on each entry, or a second visit would post at its first update.
    m_bLoadingDrawn = false;
    OpenLoadingScreen();
}

eUpdateState CAppTownExitState::Update(float fAccumulateTime, float fDeltaTime)
{
    if (!m_bLoadingDrawn)
    {
        CAppSplashImage::GetInstance()->Update(fAccumulateTime, fDeltaTime);
        m_bLoadingDrawn = true;
    }
    else
        PostPendingCommand();
    return GetUpdateState();
}

void CAppTownExitState::ExitState()
{
    CAppTownIdleState::ClearScreenMessages();
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer())
        pkRadar->Release();
    if (CAppActorPool* pkPool = CAppActorPool::GetInstancePointer())
        pkPool->Clear();
    if (CAppActorManager* pkActors = CAppActorManager::GetInstancePointer())
        pkActors->RemoveAllActors();
    if (CAppGroundObjectManager* pkGround = CAppGroundObjectManager::GetInstancePointer())
        pkGround->GetGroup()->Clear();
    CloseLoadingScreen();
    if (CAppObjectBase* pkAvatar = GetAvatar())
        pkAvatar->FlushPendingHPChanges();
}

// Left empty so that no world is drawn under the loading screen.
void CAppTownExitState::Render(NiRenderer*) {}

void CAppTownExitState::RenderUI(NiRenderer* pkRenderer)
{
    DrawLoadingScreen(pkRenderer);
}
