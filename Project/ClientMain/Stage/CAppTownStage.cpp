/*
 * Sets up the land stage: the map name given at construction is kept here and passed to the
 * loading and test states when the states are created.
 */
#include "CAppTownStage.h"

#include <new>

#include "CAppTownExitState.h"
#include "CAppTownIdleState.h"
#include "CAppTownLoadingState.h"
#include "CAppTownTestState.h"

CAppTownStage::CAppTownStage(const char* pcArgument) : m_kArgument(pcArgument ? pcArgument : "")
{
    SetStageID(STAGE_ID);
}

CAppTownStage::~CAppTownStage() = default;

bool CAppTownStage::CreateStates()
{
    const char* pcArgument = GetArgument() ? GetArgument() : "";
    // The order matches the state ids, with loading at 0 and test at 3.
    return AddStatesInOrder({new CAppTownLoadingState(pcArgument), new CAppTownIdleState, new CAppTownExitState,
                             new CAppTownTestState(pcArgument)});
}

void CAppTownStage::PreRender(NiRenderer* pkRenderer)
{
    // The inventory window's preview, into its own picture, before the frame begins.
    CAppTownIdleState::RenderWorldPreviews(pkRenderer);
    CAppStageBase::PreRender(pkRenderer);
}
