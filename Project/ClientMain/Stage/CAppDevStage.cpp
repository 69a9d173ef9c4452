/*
 * Builds the developer stage's three test states from one map name, and on termination clears what
 * they leave behind outside the stage, such as the tool mode of actor resource loading.
 */
#include "CAppDevStage.h"

#include "CAppActorResourceData.h"
#include "CAppDevEffectTestState.h"
#include "CAppDevNPCBatchTestState.h"
#include "CAppDevOceanEffectTestState.h"
#include "CAppOceanStage.h"

CAppDevStage::CAppDevStage(const char* pcMapName) : m_kMapName(pcMapName ? pcMapName : "")
{
    SetStageID(STAGE_ID);
}

CAppDevStage::~CAppDevStage() = default;

bool CAppDevStage::Initialize()
{
    return CreateStates();
}

bool CAppDevStage::CreateStates()
{
    // GetMapName turns a null text into "", so no state constructor is handed a null pointer.
    const char* pcMapName = GetMapName();
    return AddStatesInOrder({new CAppDevEffectTestState(pcMapName), new CAppDevOceanEffectTestState(pcMapName),
                             new CAppDevNPCBatchTestState(pcMapName)});
}

void CAppDevStage::Terminate()
{
    CAppStageBase::Terminate();
    CAppOceanStage::ReleaseSailWakesIfLoaded();
    // The states switched actor resources to tool loading; the stage that follows loads them the game's way.
    CAppActorResourceDataManager::SetDeveloperLoad(false);
}
