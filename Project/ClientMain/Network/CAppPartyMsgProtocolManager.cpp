#include "CAppPartyMsgProtocolManager.h"

#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetworkManager.h"
#include "CAppPartySystem.h"

const CAppMsgHandlerEntry CAppPartyMsgProtocolManager::ms_akHandlers[] = {
    {20, &RecvPartyInfo},
    {21, &RecvPartyMemberAdded},
    {90, &RecvMemberLeft},
    {134, &RecvPartyDisbanded},
};

CAppPartyMsgProtocolManager::CAppPartyMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

CAppPartyMsgProtocolManager* CAppPartyMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppPartyMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
}

bool CAppPartyMsgProtocolManager::SendPartyMake(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                                                std::uint8_t ucFlag) const
{
    CAppMsgWriter<9> kRecord;
    kRecord.U32(0, uiSecondID);
    kRecord.U32(4, uiObjectID);
    kRecord.U8(8, ucFlag);
    return SendMsg(10, kRecord.Data(), 9);
}

bool CAppPartyMsgProtocolManager::SendPartyInvite(std::uint32_t uiSecondID, std::uint32_t uiObjectID) const
{
    CAppMsgWriter<8> kRecord;
    kRecord.U32(0, uiSecondID);
    kRecord.U32(4, uiObjectID);
    return SendMsg(60, kRecord.Data(), 8);
}

bool CAppPartyMsgProtocolManager::SendPartyLeave() const
{
    const std::uint8_t ucFiller = 0;
    return SendMsg(70, &ucFiller, 1);
}

bool CAppPartyMsgProtocolManager::SendPartyDismiss(std::uint32_t uiMemberID) const
{
    CAppMsgWriter<4> kRecord;
    kRecord.U32(0, uiMemberID);
    return SendMsg(80, kRecord.Data(), 4);
}

bool CAppPartyMsgProtocolManager::RecvPartyInfo(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiLootMode = 0;
    std::uint32_t uiPartyID = 0;
    std::uint32_t uiLeaderID = 0;
    std::uint8_t ucCount = 0;
    if (!kReader.Skip(4) || !kReader.U32(uiLootMode) || !kReader.U32(uiPartyID) || !kReader.U32(uiLeaderID) ||
        !kReader.U8(ucCount) || !kReader.Holds(ucCount, CAppPartySystem::MEMBER_RECORD_SIZE))
        return false;
    CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
    pkParty->OnPartyInfo(static_cast<std::int32_t>(uiLootMode), static_cast<std::int32_t>(uiLeaderID),
                         static_cast<std::int32_t>(uiPartyID));
    for (std::uint8_t i = 0; i < ucCount; ++i)
    {
        const char* pcRecord = kReader.Span(CAppPartySystem::MEMBER_RECORD_SIZE);
        pkParty->AddMember(reinterpret_cast<const std::uint8_t*>(pcRecord), false);
    }
    return true;
}

bool CAppPartyMsgProtocolManager::RecvPartyMemberAdded(const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg || uiLength < CAppPartySystem::MEMBER_RECORD_SIZE)
        return false;
    CAppPartySystem::GetInstance()->AddMember(reinterpret_cast<const std::uint8_t*>(pMsg), true);
    return true;
}

bool CAppPartyMsgProtocolManager::RecvMemberLeft(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiID = 0;
    std::uint32_t uiReason = 0;
    if (!kReader.U32(uiID) || !kReader.U32(uiReason))
        return false;
    CAppPartySystem::GetInstance()->OnMemberLeft(uiReason, uiID);
    return true;
}

bool CAppPartyMsgProtocolManager::RecvPartyDisbanded(const char*, std::uint32_t)
{
    CAppPartySystem::GetInstance()->OnDisbanded();
    return true;
}
