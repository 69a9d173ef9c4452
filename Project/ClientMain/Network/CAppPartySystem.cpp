#include "CAppPartySystem.h"

#include <cstring>

#include "AppGameAccessors.h"
#include "CAppChatGameServices.h"
#include "CAppItemNetServices.h"
#include "CAppLevelTrialSystem.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPartyMsgProtocolManager.h"
#include "CAppPartyNetServices.h"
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

CAppPartyNetServices* s_pkPartyServices = nullptr;

CAppObjectBase* FindObject(std::uint32_t uiID)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry ? pkRegistry->GetObject(AppObjectID(uiID)) : nullptr;
}
} // namespace

CAppPartyNetServices* CAppPartyNetServices::Get()
{
    return s_pkPartyServices;
}

void CAppPartyNetServices::Set(CAppPartyNetServices* pkServices)
{
    s_pkPartyServices = pkServices;
}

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
    if (CAppPartyNetServices* pkServices = CAppPartyNetServices::Get())
        pkServices->OnJoinedParty();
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

CAppPartySystem::Member* CAppPartySystem::FindMemberToChange(std::uint32_t uiID)
{
    const auto kFound = m_kMembers.find(uiID);
    return kFound == m_kMembers.end() ? nullptr : &kFound->second;
}

void CAppPartySystem::OnRequest(const CAppPartyRequest& kRequest)
{
    CAppPartyNetServices* pkServices = CAppPartyNetServices::Get();
    if (!pkServices)
        return;
    if (pkServices->IsPartyRefused())
    {
        const CAppPartyMsgProtocolManager* pkProtocol = CAppPartyMsgProtocolManager::Get();
        if (!pkProtocol)
            return;
        if (kRequest.m_iKind == 1)
            pkProtocol->SendPartyMakeAnswer(1, kRequest.m_uiA, kRequest.m_uiB, kRequest.m_ucValue);
        else
            pkProtocol->SendPartyInviteAnswer(1, kRequest.m_uiA, kRequest.m_uiB);
        return;
    }
    pkServices->OpenRequestNotice(kRequest);
}

void CAppPartySystem::ShowResult(std::uint32_t uiResult, std::uint32_t uiObjectID)
{
    const CAppObjectBase* pkObject = uiObjectID != 0 ? FindObject(uiObjectID) : nullptr;
    switch (uiResult)
    {
    case 3:
    case 4:
        if (!pkObject)
            Show("NOTEXISTENCE");
        break;
    case 5:
        if (pkObject)
            Show("INVITE_ERRORMSG3", &pkObject->GetName());
        else
            Show("ALREADY_JOINPARTY");
        break;
    case 11:
        Show("INVITE_ERRORMSG6");
        break;
    case 12:
        Show("PMSG_NOPARTYBOSS");
        break;
    case 18:
        if (pkObject)
            Show("PCREFUSE_RECORD_MSG2", &pkObject->GetName());
        else
            Show("PCREFUSE_RECORD_MSG2");
        break;
    case 23:
        Show("PARTY_CANT_DO_ANYTHING");
        break;
    default:
        break;
    }
}

void CAppPartySystem::ShowInviteOutcome(std::uint8_t ucOutcome, const std::string& kName)
{
    if (!kName.empty())
    {
        if (ucOutcome == 0)
            Show("INVITE_SUCCESSMSG1", &kName);
        else if (ucOutcome == 1)
            Show("INVITE_ERRORMSG1", &kName);
        else if (ucOutcome == 2)
            Show("PMSG_TARGETALREADYJOINPARTY");
        return;
    }
    if (ucOutcome == 0)
        Show("INVITE_SUCCESSMSG2");
    else if (ucOutcome == 1)
        Show("INVITE_ERRORMSG2");
}

void CAppPartySystem::OnLeaderChanged(std::uint32_t uiLeaderID)
{
    m_iLeaderID = static_cast<std::int32_t>(uiLeaderID);
    if (uiLeaderID == GetAvatarObjectID())
        Show("TRUST_SUCCESSMSG1");
    else if (const Member* pkMember = FindMember(uiLeaderID))
        Show("TRUST_SUCCESSMSG2", &pkMember->m_kName);
    else
        Show("TRUST_SUCCESSMSG3");
}

void CAppPartySystem::SetLootDivision(std::int32_t iDivision)
{
    static const char* const s_apcNames[] = {"DIVISION_ROOTING",        "DIVISION_RANDOM",
                                             "DIVISION_TURN",           "LOOT_DISTRIBUTION_RARE",
                                             "LOOT_DISTRIBUTION_GRAND", "LOOT_DISTRIBUTION_UNIQUE"};
    m_iLootMode = iDivision;
    const std::string kDivision = iDivision >= 0 && iDivision < 6 ? s_apcNames[iDivision] : "";
    Show(IsLeader() ? "ROOTINGMETHOD_MSG1" : "ROOTINGMETHOD_MSG2", &kDivision);
}

void CAppPartySystem::SetReady(std::uint32_t uiID, std::uint8_t ucReady)
{
    if (uiID == GetAvatarObjectID())
        m_bPvpCheck = ucReady != 0;
    else if (Member* pkMember = FindMemberToChange(uiID))
        pkMember->m_ucReady = ucReady;
}

void CAppPartySystem::OnMemberOffline(std::uint32_t uiID)
{
    if (Member* pkMember = FindMemberToChange(uiID))
    {
        pkMember->m_bOffline = true;
        Show("OFF_MSG1", &pkMember->m_kName);
    }
}

void CAppPartySystem::OnMemberOnline(std::uint32_t uiID, const std::string& kName)
{
    if (Member* pkMember = FindMemberToChange(uiID))
    {
        pkMember->m_bOffline = false;
        Show("LOGIN_SUCCESSMSG1", &kName);
    }
}

void CAppPartySystem::SetMemberInfo(std::uint32_t uiID, const MemberInfo& kInfo)
{
    if (uiID == GetAvatarObjectID())
    {
        m_bPvpCheck = kInfo.m_ucReady != 0;
        return;
    }
    Member* pkMember = FindMemberToChange(uiID);
    if (!pkMember)
        return;
    pkMember->m_kMapCode = kInfo.m_kMapCode;
    pkMember->m_fHPRate = kInfo.m_fHPRate;
    pkMember->m_uiLevel = kInfo.m_uiLevel;
    std::memcpy(pkMember->m_aucGauges, kInfo.m_aucGauges, sizeof pkMember->m_aucGauges);
    std::memcpy(pkMember->m_afPosition, kInfo.m_afPosition, sizeof pkMember->m_afPosition);
    pkMember->m_ucReady = kInfo.m_ucReady;
    pkMember->m_kBuffs = kInfo.m_kBuffs;
}

void CAppPartySystem::SetMemberHP(std::uint32_t uiID, float fRate)
{
    Member* pkMember = FindMemberToChange(uiID);
    if (!pkMember)
        return;
    const bool bDied = pkMember->m_fHPRate > 0.0f && fRate <= 0.0f;
    pkMember->m_fHPRate = fRate;
    if (bDied)
        Show("DEATH_MSG2", &pkMember->m_kName);
}

void CAppPartySystem::SetMemberLocation(std::uint32_t uiID, const std::string& kMapCode, const float afPosition[3],
                                        std::uint8_t ucValue)
{
    if (Member* pkMember = FindMemberToChange(uiID))
    {
        pkMember->m_kMapCode = kMapCode;
        std::memcpy(pkMember->m_afPosition, afPosition, sizeof pkMember->m_afPosition);
        pkMember->m_ucMoveValue = ucValue;
    }
}

void CAppPartySystem::SetMemberBuff(std::uint32_t uiID, bool bAdd, const std::string& kRecord)
{
    Member* pkMember = FindMemberToChange(uiID);
    if (!pkMember)
        return;
    if (bAdd)
        pkMember->m_kBuffs += kRecord;
    else if (const std::size_t stAt = pkMember->m_kBuffs.find(kRecord); stAt != std::string::npos && !kRecord.empty())
        pkMember->m_kBuffs.erase(stAt, kRecord.size());
}

void CAppPartySystem::SetMemberGauge(std::uint32_t uiID, std::uint32_t uiGauge, std::uint8_t ucValue)
{
    Member* pkMember = FindMemberToChange(uiID);
    if (!pkMember || uiGauge > 1)
        return;
    pkMember->m_aucGauges[uiGauge] = ucValue;
    pkMember->m_fHPRate = 100.0f;
}

void CAppPartySystem::SetMemberPosition(std::uint32_t uiID, const std::string& kRecord)
{
    if (Member* pkMember = FindMemberToChange(uiID))
        pkMember->m_kPosition = kRecord;
}

void CAppPartySystem::SetMemberState(std::uint32_t uiID, std::uint32_t uiValue)
{
    if (Member* pkMember = FindMemberToChange(uiID))
        pkMember->m_uiState = uiValue;
}

void CAppPartySystem::UpdateMember(std::uint32_t uiID, const std::string& kRecord)
{
    if (Member* pkMember = FindMemberToChange(uiID))
        pkMember->m_kData = kRecord;
}

void CAppPartySystem::SetMemberLevel(std::uint32_t uiID, std::uint32_t uiLevel)
{
    if (Member* pkMember = FindMemberToChange(uiID))
        pkMember->m_uiLevel = uiLevel;
}

void CAppPartySystem::ShowMemberPickUp(std::uint32_t uiID, std::uint8_t, const std::string& kItemName,
                                       std::uint16_t usCount)
{
    CAppPartyNetServices* pkServices = CAppPartyNetServices::Get();
    const Member* pkMember = FindMember(uiID);
    if (!pkMember || !pkServices || !pkServices->IsPickUpShown())
        return;
    CAppChatGameServices::Get()->ShowMessage("ITEMPICKUP_MSG1",
                                             {pkMember->m_kName, kItemName, std::to_string(usCount)});
}

void CAppPartySystem::ShowLootDiceResult(const std::string& kName, const std::string& kItemName, std::int32_t iDice,
                                         std::uint32_t uiKind)
{
    CAppChatGameServices* pkChat = CAppChatGameServices::Get();
    switch (uiKind)
    {
    case 0:
    case 1:
    {
        const char* pcKey = uiKind == 0 ? "LOOT_DICE_BIDMSG" : "LOOT_DICE_GIVEUPMSG";
        if (kItemName.empty())
            pkChat->ShowMessage(pcKey, {kName});
        else
            pkChat->ShowMessage(pcKey, {kName, kItemName});
        break;
    }
    case 2:
        pkChat->ShowMessage("LOOT_DICE_RESULTMSG", {kName, std::to_string(iDice), kItemName});
        break;
    case 3:
        pkChat->ShowMessage("LOOT_DICE_GAINMSG", {kName, kItemName});
        break;
    case 4:
        pkChat->ShowMessage("LOOT_DICE_DESTROY", {});
        break;
    default:
        break;
    }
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
