#include "CAppToolStage.h"

#include "CAppEffectToolState.h"
#include "CAppOceanSkillToolState.h"
#include "CAppSkillToolState.h"

CAppToolStage::CAppToolStage(const char* pcMapName) : m_kMapName(pcMapName ? pcMapName : "")
{
    SetStageID(STAGE_ID);
}

CAppToolStage::~CAppToolStage() = default;

bool CAppToolStage::Initialize()
{
    return CreateStates();
}

bool CAppToolStage::CreateStates()
{
    const char* pcMapName = GetMapName();
    return AddStatesInOrder({new CAppEffectToolState(pcMapName), new CAppSkillToolState(pcMapName),
                             new CAppOceanSkillToolState(pcMapName)});
}
