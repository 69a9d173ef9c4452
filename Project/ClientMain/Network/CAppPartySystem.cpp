#include "CAppPartySystem.h"

#include <cstring>

#include "AppGameAccessors.h"
#include "CAppChatGameServices.h"
#include "CAppItemNetServices.h"
#include "CAppLevelTrialSystem.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPartyMsgProtocolManager.h"
#include "CAppTargetInfoSystem.h"

namespace
{
// The member record's fields.
constexpr std::uint32_t RECORD_OFFLINE = 4;
constexpr std::uint32_t RECORD_NAME = 5;
constexpr std::uint32_t RECORD_NAME_UNITS = 29;

void Show(const char* pcKey, const std::string* pkName = nullptr)
{
    if (pkName)
        CAppChatGameServices::Get()->ShowMessage(pcKey, {*pkName});
    else
        CAppChatGameServices::Get()->ShowMessage(pcKey, {});
}

CAppObjectBase* FindObject(std::uint32_t uiID)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry ? pkRegistry->GetObject(AppObjectID(uiID)) : nullptr;
}
} // namespace

CAppPartySystem::CAppPartySystem()
{
    ms_pkInstance = this;
}

CAppPartySystem::~CAppPartySystem() = default;

CAppPartySystem* CAppPartySystem::GetInstance()
{
    if (!ms_pkInstance)
        new CAppPartySystem();
    return ms_pkInstance;
}

bool CAppPartySystem::IsLeader() const
{
    return m_iLeaderID != 0 && static_cast<std::uint32_t>(m_iLeaderID) == GetAvatarObjectID();
}

const CAppPartySystem::Member* CAppPartySystem::FindMember(std::uint32_t uiID) const
{
    const auto kFound = m_kMembers.find(uiID);
    return kFound == m_kMembers.end() ? nullptr : &kFound->second;
}

bool CAppPartySystem::RefusedByLevelTrial()
{
    CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstancePointer();
    if (!pkTrial || !pkTrial->IsReserved())
        return false;
    pkTrial->ShowNoticeBox("TOWER_INFO", "TOWER_CANT_DO");
    return true;
}

bool CAppPartySystem::Invite(std::uint32_t uiObjectID, std::uint32_t uiSecondID, std::uint8_t ucFlag)
{
    if (RefusedByLevelTrial())
        return false;
    const CAppObjectBase* pkObject = FindObject(uiObjectID);
    if (!pkObject)
        return false;
    const CAppPartyMsgProtocolManager* pkProtocol = CAppPartyMsgProtocolManager::Get();
    if (HasMembers())
        return pkProtocol && pkProtocol->SendPartyInvite(uiSecondID, uiObjectID);
    Show("PARTY_PARTYMAKE", &pkObject->GetName());
    return pkProtocol && pkProtocol->SendPartyMake(uiSecondID, uiObjectID, ucFlag);
}

bool CAppPartySystem::Leave()
{
    const CAppPartyMsgProtocolManager* pkProtocol = CAppPartyMsgProtocolManager::Get();
    return pkProtocol && pkProtocol->SendPartyLeave();
}

bool CAppPartySystem::Dismiss()
{
    if (RefusedByLevelTrial() || m_iSelected == -1)
        return false;
    const CAppPartyMsgProtocolManager* pkProtocol = CAppPartyMsgProtocolManager::Get();
    return pkProtocol && pkProtocol->SendPartyDismiss(static_cast<std::uint32_t>(m_iSelected));
}

void CAppPartySystem::OnPartyInfo(std::int32_t iLootMode, std::int32_t iLeaderID, std::int32_t iPartyID)
{
    Reset();
    m_iLeaderID = iLeaderID;
    m_iPartyID = iPartyID;
    m_iLootMode = iLootMode;
}

void CAppPartySystem::AddMember(const std::uint8_t* pucRecord, bool bAnnounce)
{
    if (!pucRecord)
        return;
    std::uint32_t uiID = 0;
    std::memcpy(&uiID, pucRecord, sizeof uiID);
    if (uiID == GetAvatarObjectID())
        return;
    Member& kMember = m_kMembers[uiID];
    std::memcpy(kMember.m_aucRecord, pucRecord, MEMBER_RECORD_SIZE);
    kMember.m_bOffline = pucRecord[RECORD_OFFLINE] == 1;
    kMember.m_kName = ReadWireName(reinterpret_cast<const char*>(pucRecord + RECORD_NAME), RECORD_NAME_UNITS);
    const CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer();
    if (pkTarget && pkTarget->GetTargetId() == static_cast<std::int32_t>(uiID))
        m_iSelected = static_cast<std::int32_t>(uiID);
    if (bAnnounce && !IsLeader())
        Show("INVITE_SUCCESSMSG1", &kMember.m_kName);
}

void CAppPartySystem::OnMemberLeft(std::uint32_t uiReason, std::uint32_t uiID)
{
    if (uiID == GetAvatarObjectID())
    {
        Show(uiReason == LEFT_DISMISSED ? "PURGE_SUCCESSMSG3" : "PARTY_LEAVE12");
        EndParty();
        if (CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstancePointer())
            pkTrial->CancelAccept();
        return;
    }
    const auto kFound = m_kMembers.find(uiID);
    if (kFound == m_kMembers.end())
        return;
    if (uiReason == LEFT_DISMISSED)
        Show(IsLeader() ? "PURGE_SUCCESSMSG1" : "PURGE_SUCCESSMSG2", &kFound->second.m_kName);
    else
        Show("PARTY_LEAVE11", &kFound->second.m_kName);
    m_kMembers.erase(kFound);
    if (m_iSelected == static_cast<std::int32_t>(uiID))
        m_iSelected = -1;
}

void CAppPartySystem::OnDisbanded()
{
    EndParty();
    if (CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstancePointer())
        pkTrial->CancelAccept();
}

void CAppPartySystem::Reset()
{
    m_kMembers.clear();
    m_iSelected = -1;
}

void CAppPartySystem::EndParty()
{
    m_iPartyID = -1;
    m_iLeaderID = 0;
    Reset();
}
