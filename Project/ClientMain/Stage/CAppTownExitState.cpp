#include "CAppTownExitState.h"

#include "CAppTownIdleState.h"

CAppTownExitState::CAppTownExitState()
{
    SetStateID(STATE_ID);
}

eUpdateState CAppTownExitState::Update(float, float)
{
    PostPendingCommand();
    return GetUpdateState();
}

void CAppTownExitState::Render(NiRenderer*)
{
    CAppTownIdleState::RenderWorld();
}

void CAppTownExitState::RenderUI(NiRenderer* pkRenderer)
{
    CAppTownIdleState::RenderWorldUI(pkRenderer);
}
