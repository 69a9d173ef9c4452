#include "CAppClientPartyLinks.h"

#include "CAppPartySystem.h"
#include "CAppUnansweredServices.h"

namespace
{
CAppClientPartyLinks s_kLinks;
} // namespace

void CAppClientPartyLinks::Install()
{
    CAppPartyServices::Set(&s_kLinks);
}

void CAppClientPartyLinks::Uninstall()
{
    CAppPartyServices::Set(nullptr);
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
