// The world, map, player and guild-war answers of the client's effect links.
#include "CAppClientEffectLinks.h"

#include "CAppAreaNameMessage.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppObjectBase.h"
#include "CAppObjectLootServices.h"
#include "CAppPetSystem.h"
#include "CAppStageManager.h"
#include "CAppUnansweredServices.h"

namespace
{
const CAppMapInfo* CurrentMap()
{
    const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    return pkMaps ? pkMaps->GetCurrentMapInfo() : nullptr;
}
} // namespace

bool CAppClientEffectLinks::IsPortWorld()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && pkStages->IsPortWorld();
}

bool CAppClientEffectLinks::IsDockWorld()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && pkStages->IsDockWorld();
}

// The map the map loader made current.
const char* CAppClientEffectLinks::GetCurrentMapCode()
{
    const CAppMapInfo* pkMap = CurrentMap();
    return pkMap ? pkMap->GetMapCode() : "";
}

int32_t CAppClientEffectLinks::GetCurrentMapKind()
{
    const CAppMapInfo* pkMap = CurrentMap();
    return pkMap ? pkMap->GetType() : -1;
}

// The type of the area last announced to the player.
int32_t CAppClientEffectLinks::GetAreaType()
{
    const CAppAreaNameMessage* pkArea = CAppAreaNameMessage::GetInstancePointer();
    return pkArea ? pkArea->GetAreaType() : 0;
}

const char* CAppClientEffectLinks::GetPlayerName()
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    return pkStatus ? pkStatus->GetName() : "";
}

bool CAppClientEffectLinks::IsMyPet(const CAppObjectBase* pkObject)
{
    const CAppPetSystem* pkPets = CAppPetSystem::GetInstancePointer();
    return pkPets && pkObject && pkPets->GetPetID() != 0 && pkPets->GetPetID() == pkObject->GetObjectID();
}

bool CAppClientEffectLinks::CheckQuestLevel(const char*)
{
    ReportNotBuilt(CAppUnanswered::eQuestScroll);
    return true;
}

void CAppClientEffectLinks::SetGuildWarScores(int32_t, int32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
}

int32_t CAppClientEffectLinks::GetGuildWarSide()
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return -1;
}

void CAppClientEffectLinks::ShowGuildWarResult(int32_t, const char*, const char*, int32_t, int32_t,
                                               const CAppGuildWarResultEntry*, int32_t, const CAppGuildWarResultEntry*,
                                               int32_t, const CAppGuildWarResultEntry*)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
}

void CAppClientEffectLinks::OnLootObjectDied(CAppObjectBase* pkObject)
{
    CAppObjectLootServices::Get().OnObjectDied(pkObject);
}
