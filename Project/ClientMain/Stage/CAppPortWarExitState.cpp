/*
 * Leaves the battle field in two phases: it waits until the guild-war system has settled, then
 * posts the stage change that was pending. EnterState prepares the destination's picture and sound
 * from that pending command, Update does the waiting and posting, and ExitState empties the field.
 */
#include "CAppPortWarExitState.h"

#include "AppGameAccessors.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppCommandBase.h"
#include "CAppCommandQueue.h"
#include "CAppGroundObjectManager.h"
#include "CAppGuildWarSystem.h"
#include "CAppMapLoader.h"
#include "CAppNetMessageBox.h"
#include "CAppObjectBase.h"
#include "CAppPortWarStage.h"
#include "CAppRadarSystem.h"
#include "CAppSplashImage.h"
#include "CAppTownIdleState.h"
#include "NiColorA.h"
#include "NiRenderer.h"
#include "winbase.h"

CAppPortWarExitState::CAppPortWarExitState(CAppPortWarStage* pkStage) : m_pkStage(pkStage)
{
    SetStateID(STATE_ID);
}

bool CAppPortWarExitState::WndProc(HWND, UINT, WPARAM, LPARAM)
{
    return true;
}

void CAppPortWarExitState::EnterState()
{
    // Drops whatever was queued earlier. The pending stage change is not affected, as Update posts
    // it only later.
    CAppCommandQueue::GetInstance()->Clear();
    OutputDebugStringA("CAppPortWarExitState::EnterState() 진입\n");
    const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
    if (NiRenderer* pkRenderer = NiRenderer::GetRenderer())
        pkRenderer->SetBackgroundColor(kWhite);
    m_fWaited = 0.0f;
    m_bGaveUp = false;
    SetUpdateState(eIdleState);
    CAppCommandBase* pkCommand = GetPendingCommand();
    // Without a pending command there is no destination, so neither picture nor sound is set up.
    if (!pkCommand)
        return;
    if (m_pkStage)
        m_pkStage->SetMapName(pkCommand->GetArgument());
    OpenLoadingScreen();
    if (CAppMapLoader* pkLoader = CAppMapLoader::GetInstancePointer())
        pkLoader->PlayMapSound(pkCommand->GetArgument());
    m_iStep = 0;
}

eUpdateState CAppPortWarExitState::Update(float fAccumulateTime, float fDeltaTime)
{
    CAppGuildWarSystem* pkWar = CAppGuildWarSystem::GetInstance();
    pkWar->Update(fAccumulateTime, fDeltaTime);
    if (!pkWar->IsSettled())
    {
        // Only positive frame times count towards the limit. Sixty updates of one second reach
        // 60.0 and show the box; m_bGaveUp keeps it from opening again on the next frame.
        if (fDeltaTime > 0.0f)
            m_fWaited += fDeltaTime;
        if (m_fWaited >= LOAD_TIMEOUT && !m_bGaveUp)
        {
            m_bGaveUp = true;
            ShowClosedFromServerBox();
        }
        return GetUpdateState();
    }
    // The step stays 0 during the wait, so the first settled update posts. It then counts up,
    // which prevents a second post even if the system becomes unsettled again.
    if (m_iStep == 0)
    {
        OutputDebugStringA("Step EXECUTECMD\n");
        PostPendingCommand();
    }
    ++m_iStep;
    return GetUpdateState();
}

void CAppPortWarExitState::Render(NiRenderer*) {}

void CAppPortWarExitState::RenderUI(NiRenderer* pkRenderer)
{
    DrawLoadingScreen(pkRenderer);
}

void CAppPortWarExitState::ExitState()
{
    // The field is emptied before the loading screen closes, so the picture covers the whole
    // teardown.
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer())
        pkRadar->Release();
    CAppTownIdleState::ClearScreenMessages();
    if (CAppActorPool* pkPool = CAppActorPool::GetInstancePointer())
        pkPool->Clear();
    if (CAppActorManager* pkActors = CAppActorManager::GetInstancePointer())
        pkActors->RemoveAllActors();
    if (CAppGroundObjectManager* pkGround = CAppGroundObjectManager::GetInstancePointer())
        pkGround->GetGroup()->Clear();
    CloseLoadingScreen();
    if (CAppObjectBase* pkAvatar = GetAvatar())
        pkAvatar->FlushPendingHPChanges();
    CAppPortWarStage::SetReserveLobbyDisabled(false);
}
