#include "CAppClientPartyLinks.h"

#include <cstring>

#include "AppSkillTables.h"
#include "CAppDataTableManager.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppPartySystem.h"
#include "CAppUnansweredServices.h"

namespace
{
CAppClientPartyLinks s_kLinks;
} // namespace

void CAppClientPartyLinks::Install()
{
    CAppPartyServices::Set(&s_kLinks);
    CAppPartyMember::SetServices(&s_kLinks);
}

void CAppClientPartyLinks::Uninstall()
{
    CAppPartyServices::Set(nullptr);
    CAppPartyMember::SetServices(nullptr);
}

std::int32_t CAppClientPartyLinks::GetMapType(const std::string& kMapCode)
{
    const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    const CAppMapInfo* pkMap = pkMaps ? pkMaps->FindByName(("map_" + kMapCode).c_str()) : nullptr;
    return pkMap ? pkMap->GetType() : -1;
}

bool CAppClientPartyLinks::GetBuffInfo(std::uint8_t ucActType, std::uint16_t usIndex, std::string& kGroup,
                                       std::string& kIconSet)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppSkillActionRecord* pkAction = pkTables ? pkTables->GetSkillActionRecord(ucActType, usIndex) : nullptr;
    const CAppSkillActionResRecord* pkResource =
        pkTables ? pkTables->GetSkillActionResRecord(ucActType, usIndex) : nullptr;
    if (!pkAction || !pkResource)
        return false;
    kGroup.assign(pkAction->m_acPrototypeCode,
                  strnlen(pkAction->m_acPrototypeCode, sizeof pkAction->m_acPrototypeCode));
    kIconSet.assign(pkResource->m_acIconCode, strnlen(pkResource->m_acIconCode, 8));
    return true;
}

bool CAppClientPartyLinks::PartyHasMembers()
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    return pkParty && pkParty->HasMembers();
}

bool CAppClientPartyLinks::PartyHitTestMember(int16_t, int16_t)
{
    ReportNotBuilt(CAppUnanswered::ePartyMemberHitTest);
    return false;
}

uint32_t CAppClientPartyLinks::PartyGetMenuTargetId()
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    return pkParty ? static_cast<uint32_t>(pkParty->GetSelectedMember()) : 0xFFFFFFFFu;
}

void CAppClientPartyLinks::PartySetMenuTargetId(uint32_t uiObjectID)
{
    CAppPartySystem::GetInstance()->SelectMember(static_cast<int32_t>(uiObjectID));
}

bool CAppClientPartyLinks::PartyIsLeader()
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    return pkParty && pkParty->IsLeader();
}

bool CAppClientPartyLinks::PartyIsMember(uint32_t uiObjectID)
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    return pkParty && pkParty->IsMember(uiObjectID);
}

bool CAppClientPartyLinks::PartyFindMemberName(uint32_t uiObjectID, std::string& kName)
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    const CAppPartyMember* pkMember = pkParty ? pkParty->FindMember(uiObjectID) : nullptr;
    if (!pkMember)
        return false;
    kName = pkMember->GetName();
    return true;
}

int32_t CAppClientPartyLinks::PartyGetLootDivision()
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    return pkParty ? pkParty->GetLootMode() : 0;
}

bool CAppClientPartyLinks::IsInPartyBattle()
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    return pkParty && pkParty->IsInPartyBattle();
}

bool CAppClientPartyLinks::IsPartyBattleOpponent(uint32_t uiObjectID)
{
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    return pkParty && pkParty->IsBattleOpponent(uiObjectID);
}
