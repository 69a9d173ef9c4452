#include "CAppPortExitState.h"

#include "CAppPartySystem.h"
#include "CAppTownIdleState.h"
#include "CAppUIManager.h"
#include "CAppWorldStateHooks.h"

CAppPortExitState::CAppPortExitState()
{
    SetStateID(STATE_ID);
}

void CAppPortExitState::EnterState()
{
    m_iStep = 0;
    OpenLoadingScreen();
}

eUpdateState CAppPortExitState::Update(float, float)
{
    if (m_iStep == 1)
        PostPendingCommand();
    ++m_iStep;
    return GetUpdateState();
}

void CAppPortExitState::ExitState()
{
    CloseLoadingScreen();
    // The chat form goes back up by the 30 pixels the port idle state moved it down.
    if (CAppWorldStateHooks::Get().m_pfnSetChatOffsetY)
        CAppWorldStateHooks::Get().m_pfnSetChatOffsetY(-30);
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->ClearLayer(PORT_LAYER);
    // The party's mini views share that layer: they go back in.
    if (CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer())
        pkParty->ShowMiniViews(true);
}

void CAppPortExitState::Render(NiRenderer*)
{
    CAppTownIdleState::RenderWorld();
}

void CAppPortExitState::RenderUI(NiRenderer* pkRenderer)
{
    CAppTownIdleState::RenderWorldUI(pkRenderer);
    DrawLoadingScreen(pkRenderer);
}
