#include "CAppActMsgProtocolManager.h"

#include <cstring>

#include "AppGameAccessors.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppGlobalLock.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetGameServices.h"
#include "CAppNetworkManager.h"
#include "CAppObjectCommandQueue.h"

namespace
{
// Result codes of the act family that have a message of their own.
constexpr std::uint32_t ACT_CAN_NOT_TARGET = 3;
constexpr std::uint32_t ACT_DIFFER_MAP = 5;
constexpr std::uint32_t ACT_OBSTACLE_BETWEEN = 9;
constexpr std::uint32_t ACT_CANNOT_ACT_ON_STATE = 11;

std::uint32_t ReadU32At(const char* pMsg, std::uint32_t uiOffset)
{
    std::uint32_t uiValue = 0;
    std::memcpy(&uiValue, pMsg + uiOffset, sizeof uiValue);
    return uiValue;
}

// Builds the named command with a copy of the record: the own character's runs at once, another's is posted to
// the low lane. A payload shorter than the record fails; the command handlers take every whole record.
bool RunRecordCommand(const char* pcCommand, const char* pMsg, std::uint32_t uiLength, std::uint32_t uiRecordSize,
                      std::uint32_t uiIdOffset)
{
    if (!pMsg || uiLength < uiRecordSize || uiIdOffset + 4 > uiRecordSize)
        return false;
    const bool bOwn = ReadU32At(pMsg, uiIdOffset) == GetAvatarObjectID();
    if (bOwn)
        CAppNetGameServices::Get()->ClearTargetPending();
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    CAppCommandBase* pkCommand = pkCommands ? pkCommands->CreateCommand(pcCommand) : nullptr;
    if (!pkCommand)
        return true;
    if (!pkCommand->SetRecord(pMsg, uiRecordSize))
    {
        delete pkCommand;
        return true;
    }
    if (bOwn)
    {
        pkCommand->Execute();
        delete pkCommand;
        return true;
    }
    CAppGlobalLockGuard kLock;
    CAppObjectCommandQueue::GetInstance()->PostLow(pkCommand);
    return true;
}
} // namespace

const CAppMsgHandlerEntry CAppActMsgProtocolManager::ms_akHandlers[] = {
    {1, &RecvActResult},    {5, &RecvCastingResult},    {7, &RecvCastingCancel}, {13, &RecvShipAct},
    {24, &RecvShipAct},     {25, &RecvShipAct},         {17, &RecvUserShipAct},  {19, &RecvUserShipAct},
    {22, &RecvUserShipAct}, {31, &RecvUserShipAct},     {26, &RecvUserShipAct},  {27, &RecvUserShipAct},
    {28, &RecvUserShipAct}, {29, &RecvUserShipAct},     {30, &RecvUserShipAct},  {23, &RecvActSuccess},
    {33, &RecvItemSuccess}, {37, &RecvActError},        {38, &RecvActMiss},      {39, &RecvCastingTimeChange},
    {40, &RecvDie},         {61, &RecvPushAfterDamage}, {62, &RecvDashAttack},   {81, &RecvIgnored},
    {84, &RecvIgnored},     {112, &RecvIgnored},        {136, &RecvAttendance}};

CAppActMsgProtocolManager::CAppActMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

CAppActMsgProtocolManager* CAppActMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppActMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
}

bool CAppActMsgProtocolManager::CheckSkill(std::uint32_t uiSkill)
{
    CAppNetGameServices* pkServices = CAppNetGameServices::Get();
    pkServices->HideLandMark();
    if (pkServices->SkillUsability(std::int32_t(uiSkill)) == 0)
    {
        pkServices->DispatchMessage("ERR_WRONGSKILL");
        return false;
    }
    return true;
}

bool CAppActMsgProtocolManager::SendResurrect(std::uint8_t ucMode, std::uint32_t uiValue)
{
    CAppMsgWriter<5> kRecord;
    kRecord.U8(0, ucMode);
    kRecord.U32(1, uiValue);
    return SendMsg(0, kRecord.Data(), kRecord.Size());
}

bool CAppActMsgProtocolManager::SendSkillToTarget(std::uint32_t uiA, std::uint32_t uiSkill,
                                                  std::uint32_t uiTargetSecond, std::uint32_t uiTarget,
                                                  std::uint32_t uiB, std::uint32_t uiC, std::uint32_t uiD)
{
    if (!CheckSkill(uiSkill))
        return false;
    CAppMsgWriter<32> kRecord;
    kRecord.U32(0, uiA);
    kRecord.U32(4, NextSequence());
    kRecord.U32(8, uiSkill & 0xFF);
    kRecord.U32(12, uiTargetSecond);
    kRecord.U32(16, uiTarget);
    kRecord.U32(20, uiB);
    kRecord.U32(24, uiC);
    kRecord.U32(28, uiD);
    return SendMsg(4, kRecord.Data(), kRecord.Size());
}

bool CAppActMsgProtocolManager::SendCastCancel()
{
    const std::uint8_t ucZero = 0;
    return SendMsg(6, &ucZero, 1);
}

bool CAppActMsgProtocolManager::SendSkillToTargets(std::uint32_t uiA, std::uint8_t ucSkill,
                                                   const std::uint32_t (&auiValues)[5],
                                                   std::span<const std::uint8_t> kTargets)
{
    if (kTargets.size() > 255 || !CheckSkill(ucSkill))
        return false;
    CAppMsgWriter<30 + 255> kRecord;
    kRecord.U32(0, uiA);
    kRecord.U8(4, ucSkill);
    kRecord.U32(5, NextSequence());
    for (std::uint32_t i = 0; i < 5; ++i)
        kRecord.U32(9 + 4 * i, auiValues[i]);
    kRecord.U8(29, std::uint8_t(kTargets.size()));
    kRecord.Put(30, kTargets.data(), std::uint32_t(kTargets.size()));
    return SendMsg(10, kRecord.Data(), std::uint16_t(30 + kTargets.size()));
}

bool CAppActMsgProtocolManager::SendSkillToArea(std::uint32_t uiA, std::uint8_t ucSkill,
                                                const std::uint32_t (&auiValues)[3],
                                                std::span<const std::uint8_t> kTargets)
{
    if (kTargets.size() > 255 || !CheckSkill(ucSkill))
        return false;
    CAppMsgWriter<22 + 255> kRecord;
    kRecord.U32(0, uiA);
    kRecord.U8(4, ucSkill);
    kRecord.U32(5, NextSequence());
    for (std::uint32_t i = 0; i < 3; ++i)
        kRecord.U32(9 + 4 * i, auiValues[i]);
    kRecord.U8(21, std::uint8_t(kTargets.size()));
    kRecord.Put(22, kTargets.data(), std::uint32_t(kTargets.size()));
    return SendMsg(11, kRecord.Data(), std::uint16_t(22 + kTargets.size()));
}

bool CAppActMsgProtocolManager::SendActToTargets(std::uint32_t uiA, std::uint8_t ucB,
                                                 const std::uint32_t (&auiValues)[5],
                                                 std::span<const std::uint8_t> kTargets)
{
    if (kTargets.size() > 255)
        return false;
    CAppMsgWriter<30 + 255> kRecord;
    kRecord.U32(0, uiA);
    kRecord.U8(4, ucB);
    kRecord.U32(5, NextSequence());
    for (std::uint32_t i = 0; i < 5; ++i)
        kRecord.U32(9 + 4 * i, auiValues[i]);
    kRecord.U8(29, std::uint8_t(kTargets.size()));
    kRecord.Put(30, kTargets.data(), std::uint32_t(kTargets.size()));
    return SendMsg(12, kRecord.Data(), std::uint16_t(30 + kTargets.size()));
}

bool CAppActMsgProtocolManager::SendAct(std::uint32_t uiA, std::uint8_t ucB, std::uint32_t uiC, std::uint32_t uiD)
{
    CAppMsgWriter<17> kRecord;
    kRecord.U32(0, uiA);
    kRecord.U8(4, ucB);
    kRecord.U32(5, NextSequence());
    kRecord.U32(9, uiC);
    kRecord.U32(13, uiD);
    return SendMsg(14, kRecord.Data(), kRecord.Size());
}

bool CAppActMsgProtocolManager::RecvActResult(const char* pMsg, std::uint32_t uiLength)
{
    return pMsg && uiLength >= 4 && ReadU32At(pMsg, 0) == 0;
}

bool CAppActMsgProtocolManager::RecvCastingResult(const char* pMsg, std::uint32_t uiLength)
{
    return RunRecordCommand(CASTING_RESULT, pMsg, uiLength, 31, 0);
}

bool CAppActMsgProtocolManager::RecvCastingCancel(const char* pMsg, std::uint32_t uiLength)
{
    return RunRecordCommand(CASTING_CANCEL, pMsg, uiLength, 12, 0);
}

bool CAppActMsgProtocolManager::RecvActSuccess(const char* pMsg, std::uint32_t uiLength)
{
    return RunRecordCommand(ACT_SUCCESS, pMsg, uiLength, ACT_SUCCESS_SIZE, 0);
}

bool CAppActMsgProtocolManager::RecvItemSuccess(const char* pMsg, std::uint32_t uiLength)
{
    return RunRecordCommand(ITEM_SUCCESS, pMsg, uiLength, 145, 0);
}

bool CAppActMsgProtocolManager::RecvActMiss(const char* pMsg, std::uint32_t uiLength)
{
    return RunRecordCommand(ACT_MISS, pMsg, uiLength, 20, 0);
}

bool CAppActMsgProtocolManager::RecvCastingTimeChange(const char* pMsg, std::uint32_t uiLength)
{
    return RunRecordCommand(CASTING_TIME, pMsg, uiLength, 12, 0);
}

bool CAppActMsgProtocolManager::RecvDie(const char* pMsg, std::uint32_t uiLength)
{
    return RunRecordCommand(DIE, pMsg, uiLength, 12, 4);
}

bool CAppActMsgProtocolManager::RecvPushAfterDamage(const char* pMsg, std::uint32_t uiLength)
{
    return RunRecordCommand(PUSH_AFTER_DAMAGE, pMsg, uiLength, 36, 4);
}

bool CAppActMsgProtocolManager::RecvDashAttack(const char* pMsg, std::uint32_t uiLength)
{
    return RunRecordCommand(DASH_ATTACK, pMsg, uiLength, 28, 0);
}

bool CAppActMsgProtocolManager::RecvShipAct(const char* pMsg, std::uint32_t uiLength)
{
    return pMsg && uiLength >= 4 && CAppNetGameServices::Get()->ShipKind(ReadU32At(pMsg, 0)) != 0;
}

bool CAppActMsgProtocolManager::RecvUserShipAct(const char* pMsg, std::uint32_t uiLength)
{
    return pMsg && uiLength >= 4 && CAppNetGameServices::Get()->ShipKind(ReadU32At(pMsg, 0)) == 2;
}

bool CAppActMsgProtocolManager::RecvActError(const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg || uiLength < 8)
        return false;
    CAppNetGameServices* pkServices = CAppNetGameServices::Get();
    switch (ReadU32At(pMsg, 4))
    {
    case ACT_CAN_NOT_TARGET:
        pkServices->ShowChatSystemLine("ERR_WRONGTARGET");
        break;
    case ACT_DIFFER_MAP:
    case ACT_OBSTACLE_BETWEEN:
        pkServices->ShowChatSystemLine("TARGETPC_FAR_FROMPC_MSG1");
        break;
    case ACT_CANNOT_ACT_ON_STATE:
        pkServices->DispatchMessage("SKILLINNOTUSE");
        break;
    default:
        break;
    }
    return pkServices->OnActError();
}

bool CAppActMsgProtocolManager::RecvAttendance(const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg || uiLength < 12)
        return false;
    CAppNetGameServices* pkServices = CAppNetGameServices::Get();
    switch (ReadU32At(pMsg, 0))
    {
    case 0:
        pkServices->ShowChatSystemLine("ATTEND_CHECK_COMPLETE");
        pkServices->OnAttendanceComplete();
        break;
    case 1:
        if (const char* pcName = pkServices->GetAvatarName())
            pkServices->ShowChatSystemLine("ATTEND_CHECK_COMPLETE_MSG00", pcName, ReadU32At(pMsg, 4),
                                           ReadU32At(pMsg, 8));
        break;
    case 2:
        pkServices->ShowChatSystemLine("ATTEND_CHECK_PASS_MSG00");
        break;
    default:
        break;
    }
    return true;
}

bool CAppActMsgProtocolManager::RecvIgnored(const char*, std::uint32_t)
{
    return true;
}
