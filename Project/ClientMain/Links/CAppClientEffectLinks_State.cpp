// The world, map, player and guild-war answers of the client's effect links.
#include "CAppClientEffectLinks.h"

#include "CAppAreaNameMessage.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppItemBase.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppObjectBase.h"
#include "CAppObjectLootServices.h"
#include "CAppPetSystem.h"
#include "CAppStageManager.h"
#include "CAppUnansweredServices.h"

namespace
{
// Null means either that the table does not exist yet or that it has no current map. The callers
// below don't tell the two apart and turn both into their neutral answer.
const CAppMapInfo* CurrentMap()
{
    const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    return pkMaps ? pkMaps->GetCurrentMapInfo() : nullptr;
}
} // namespace

// Without a stage manager the answer is false, so a caller can't tell "not a port" from "no stages
// yet".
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
    // Without a map the code is an empty string rather than null, so it can be compared or printed
    // directly.
    const CAppMapInfo* pkMap = CurrentMap();
    return pkMap ? pkMap->GetMapCode() : "";
}

int32_t CAppClientEffectLinks::GetCurrentMapKind()
{
    const CAppMapInfo* pkMap = CurrentMap();
    // -1 means no current map; 0 would be read as a map type.
    return pkMap ? pkMap->GetType() : -1;
}

// The type of the area last announced to the player.
int32_t CAppClientEffectLinks::GetAreaType()
{
    const CAppAreaNameMessage* pkArea = CAppAreaNameMessage::GetInstancePointer();
    // Here the neutral answer is 0, unlike the -1 of the map kind.
    return pkArea ? pkArea->GetAreaType() : 0;
}

const char* CAppClientEffectLinks::GetPlayerName()
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    return pkStatus ? pkStatus->GetName() : "";
}

bool CAppClientEffectLinks::IsMyPet(const CAppObjectBase* pkObject)
{
    // The order matters: the pet system's pointer is used without a test of its own, so
    // HasSummonedPet has to be asked first. The match is by object ID and not by address.
    return pkObject && CAppPetSystem::HasSummonedPet() &&
           CAppPetSystem::GetInstancePointer()->GetPetID() == pkObject->GetObjectID();
}

// Without the status window (before the character is known) every item counts as usable.
bool CAppClientEffectLinks::CanUseItem(const CAppItemBase* pkItem)
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    // A null item is usable too. The two null tests must stay ahead of the last term, which reads
    // through both pointers.
    return !pkStatus || !pkItem || pkStatus->CanUseItemCode(pkItem->GetItemCode());
}

bool CAppClientEffectLinks::CheckQuestLevel(const char*)
{
    ReportNotBuilt(CAppUnanswered::eQuestScroll);
    // True lets the quest level check pass, whatever code was given.
    return true;
}

void CAppClientEffectLinks::SetGuildWarScores(int32_t, int32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
}

int32_t CAppClientEffectLinks::GetGuildWarSide()
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    // -1 is the answer for no side.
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
