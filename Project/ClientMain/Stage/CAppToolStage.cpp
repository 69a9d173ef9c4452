#include "CAppToolStage.h"

#include "AppGameAccessors.h"
#include "CAppActorResourceData.h"
#include "CAppEffectToolState.h"
#include "CAppOceanSkillToolState.h"
#include "CAppOceanStage.h"
#include "CAppSkillToolState.h"

CAppToolStage::CAppToolStage(const char* pcMapName) : m_kMapName(pcMapName ? pcMapName : "")
{
    SetStageID(STAGE_ID);
}

CAppToolStage::~CAppToolStage()
{
    // The tool states' main actor is an actor of the actor manager, which deletes it later without asking the
    // avatar slot: the slot lets go with the stage.
    SetAvatar(nullptr);
    SetAvatarObjectID(static_cast<uint32_t>(-1));
}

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

void CAppToolStage::Terminate()
{
    CAppStageBase::Terminate();
    CAppOceanStage::ReleaseSailWakesIfLoaded();
    // The states switched actor resources to tool loading; the stage that follows loads them the game's way.
    CAppActorResourceDataManager::SetDeveloperLoad(false);
}
