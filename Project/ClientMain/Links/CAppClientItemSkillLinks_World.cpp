// The world, map, player, party and guild-war answers of the client's item-skill links.
#include "CAppClientItemSkillLinks.h"

#include "CAppAreaNameMessage.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppItemBase.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppObjectBase.h"
#include "CAppObjectLootServices.h"
#include "CAppPartyServices.h"
#include "CAppPathEngine.h"
#include "CAppPetSystem.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "CAppUnansweredServices.h"
#include "NiVector3.h"

namespace
{
const CAppMapInfo* CurrentMap()
{
    const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    return pkMaps ? pkMaps->GetCurrentMapInfo() : nullptr;
}
} // namespace

bool CAppClientItemSkillLinks::IsSeaWorld()
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && pkStages->IsSeaWorld();
}

// The path engine's ground height (0 without a map).
float CAppClientItemSkillLinks::GetGroundHeight(float fX, float fY)
{
    const CAppPathEngine* pkPaths = CAppPathEngine::GetInstance();
    return pkPaths ? pkPaths->GetHeight(NiVector3(fX, fY, 0.0f)) : 0.0f;
}

bool CAppClientItemSkillLinks::IsLandWorld()
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && pkStages->IsLandWorld();
}

void CAppClientItemSkillLinks::ShowMessage(const char* pcKey)
{
    if (CAppStringTable* pkTable = CAppStringTable::GetInstancePointer())
        CAppGameMessageDispatcher::GetInstance()->Dispatch(pkTable->GetEntry(pcKey));
}

bool CAppClientItemSkillLinks::IsPartyMember(const CAppObjectBase* pkObject)
{
    return pkObject && CAppPartyServices::Get().PartyIsMember(pkObject->GetObjectID());
}

int32_t CAppClientItemSkillLinks::GetAvatarLevel(int32_t iKind)
{
    const CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    return pkWindow && (iKind == 0 || iKind == 1) ? pkWindow->GetLevel(iKind) : 0;
}

bool CAppClientItemSkillLinks::IsPortWorld()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && pkStages->IsPortWorld();
}

bool CAppClientItemSkillLinks::IsDockWorld()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && pkStages->IsDockWorld();
}

// The map the map loader made current.
const char* CAppClientItemSkillLinks::GetCurrentMapCode()
{
    const CAppMapInfo* pkMap = CurrentMap();
    return pkMap ? pkMap->GetMapCode() : "";
}

int32_t CAppClientItemSkillLinks::GetCurrentMapKind()
{
    const CAppMapInfo* pkMap = CurrentMap();
    return pkMap ? pkMap->GetType() : -1;
}

// The type of the area last announced to the player.
int32_t CAppClientItemSkillLinks::GetAreaType()
{
    const CAppAreaNameMessage* pkArea = CAppAreaNameMessage::GetInstancePointer();
    return pkArea ? pkArea->GetAreaType() : 0;
}

const char* CAppClientItemSkillLinks::GetPlayerName()
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    return pkStatus ? pkStatus->GetName() : "";
}

bool CAppClientItemSkillLinks::IsMyPet(const CAppObjectBase* pkObject)
{
    return pkObject && CAppPetSystem::HasSummonedPet() &&
           CAppPetSystem::GetInstancePointer()->GetPetID() == pkObject->GetObjectID();
}

// Without the status window (before the character is known) every item counts as usable.
bool CAppClientItemSkillLinks::CanUseItem(const CAppItemBase* pkItem)
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    return !pkStatus || !pkItem || pkStatus->CanUseItemCode(pkItem->GetItemCode());
}

bool CAppClientItemSkillLinks::CheckQuestLevel(const char*)
{
    ReportNotBuilt(CAppUnanswered::eQuestScroll);
    return true;
}

void CAppClientItemSkillLinks::SetGuildWarScores(int32_t, int32_t)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
}

int32_t CAppClientItemSkillLinks::GetGuildWarSide()
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
    return -1;
}

void CAppClientItemSkillLinks::ShowGuildWarResult(int32_t, const char*, const char*, int32_t, int32_t,
                                                  const CAppGuildWarResultEntry*, int32_t,
                                                  const CAppGuildWarResultEntry*, int32_t,
                                                  const CAppGuildWarResultEntry*)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarSystem);
}

void CAppClientItemSkillLinks::OnLootObjectDied(CAppObjectBase* pkObject)
{
    CAppObjectLootServices::Get().OnObjectDied(pkObject);
}
