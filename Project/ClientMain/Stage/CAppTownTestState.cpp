#include "CAppTownTestState.h"

#include "CAppTownIdleState.h"

CAppTownTestState::CAppTownTestState(const char* pcMapName) : m_kMapName(pcMapName ? pcMapName : "")
{
    SetStateID(STATE_ID);
}

eUpdateState CAppTownTestState::Update(float fAccumulateTime, float fDeltaTime)
{
    CAppTownIdleState::UpdateWorld(fAccumulateTime, fDeltaTime);
    return GetUpdateState();
}

void CAppTownTestState::Render(NiRenderer*)
{
    CAppTownIdleState::RenderWorld();
}

void CAppTownTestState::RenderUI(NiRenderer* pkRenderer)
{
    CAppTownIdleState::RenderWorldUI(pkRenderer);
}
