/*
 * Creates the loading, idle and exit states and adds them through the port stage's shared helper;
 * the count passed there must match the array when a state is added.
 */
#include "CAppDockStage.h"

#include "CAppDockExitState.h"
#include "CAppDockIdleState.h"
#include "CAppDockLoadingState.h"
#include "CAppPortStage.h"

CAppDockStage::CAppDockStage(const char* pcMapName) : m_kMapName(pcMapName ? pcMapName : "")
{
    SetStageID(STAGE_ID);
}

CAppDockStage::~CAppDockStage() = default;

bool CAppDockStage::CreateStates()
{
    CAppStageStateBase* apkStates[] = {new CAppDockLoadingState(GetMapName()), new CAppDockIdleState,
                                       new CAppDockExitState};
    return CAppPortStage::AddStatesInOrder(*this, apkStates, 3);
}
