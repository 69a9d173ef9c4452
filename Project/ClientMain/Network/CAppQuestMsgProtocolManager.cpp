/*
 * Packs the client's quest requests into fixed byte layouts and turns incoming quest messages into
 * calls on the installed quest services. An incoming message is matched by subtype in
 * ms_akHandlers, passes the suspension check wrapped around each entry, and reaches a static
 * handler that makes sure the message is long enough before it calls a service. The sending
 * methods test the suspension flag themselves and need no services. The joint-quest asker is the
 * one value kept from a received message for a later send.
 */
#include "CAppQuestMsgProtocolManager.h"

#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetworkManager.h"
#include "CAppQuestNetServices.h"

namespace questwire
{
// Shared by the handlers and borrowed: nothing here deletes it, so it must be replaced or set to
// null through SetServices before the object it points to is destroyed.
CAppQuestNetServices* s_pkQuestServices = nullptr;

// Serves messages of which only a leading u32 result is used. The reader ends with the call, so a
// handler that needs later fields must keep its own reader, as RecvGiveupResult does.
bool ReadQuestResult(const char* pMsg, std::uint32_t uiLength, std::uint32_t& uiResult)
{
    CAppMsgReader kReader(pMsg, uiLength);
    return kReader.U32(uiResult);
}
} // namespace questwire

using namespace questwire;

// Binds the handler into WhenActive at compile time, so the table holds a plain function pointer
// that tests ms_bSuspended first. A handler entered without this macro, or called directly, would
// still run during suspension.
#define QUEST_HANDLER(SUBTYPE, NAME) {SUBTYPE, &WhenActive<&NAME>}

// A reply often sits one above its request: 10 is answered by 11, 60 by 61, 130 by 131. Subtypes
// 136 and 152 are listed with RecvIgnored so that they are taken without touching the services.
const CAppMsgHandlerEntry CAppQuestMsgProtocolManager::ms_akHandlers[] = {
    QUEST_HANDLER(11, RecvStartByNPCResult),
    QUEST_HANDLER(13, RecvStartByItemResult),
    QUEST_HANDLER(100, RecvAdd),
    QUEST_HANDLER(61, RecvGiveupResult),
    QUEST_HANDLER(71, RecvDialogWithNPCResult),
    QUEST_HANDLER(131, RecvRewardResult),
    QUEST_HANDLER(110, RecvWorkCountInform),
    QUEST_HANDLER(120, RecvWorkPassInform),
    QUEST_HANDLER(121, RecvQuestCompleteInform),
    QUEST_HANDLER(123, RecvFailureInform),
    QUEST_HANDLER(40, RecvEndInform),
    QUEST_HANDLER(41, RecvAddHistory),
    QUEST_HANDLER(137, RecvQuestTimer),
    QUEST_HANDLER(141, RecvJointResult),
    QUEST_HANDLER(142, RecvJointAsk),
    QUEST_HANDLER(144, RecvJointQuestGiven),
    QUEST_HANDLER(145, RecvJointAnswer),
    QUEST_HANDLER(146, RecvQuestStates),
    QUEST_HANDLER(151, RecvPartyQuestResult),
    QUEST_HANDLER(160, RecvGuardNPC),
    QUEST_HANDLER(161, RecvGuardNPCState),
    QUEST_HANDLER(162, RecvGuardNPCPathInform),
    QUEST_HANDLER(163, RecvLimitTime),
    QUEST_HANDLER(165, RecvQuestItemInfo),
    QUEST_HANDLER(136, RecvIgnored),
    QUEST_HANDLER(152, RecvIgnored),
};

#undef QUEST_HANDLER

CAppQuestMsgProtocolManager::CAppQuestMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

CAppQuestMsgProtocolManager* CAppQuestMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    // The cast is unchecked, so the manager registered under FAMILY must really be of this class.
    // Null comes back when there is no network manager or no such registration, so callers must
    // test the result.
    return pkNetwork ? static_cast<CAppQuestMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
}

// Makes no call on the old or the new object. After a null, handlers that need services return
// false, while the sending methods keep working.
void CAppQuestMsgProtocolManager::SetServices(CAppQuestNetServices* pkServices)
{
    s_pkQuestServices = pkServices;
}

CAppQuestNetServices* CAppQuestMsgProtocolManager::GetServices()
{
    return s_pkQuestServices;
}

// Each field goes to an explicit offset: bytes 0 to 3, 4 to 7, then 8 and 9, which fills the
// 10-byte record. Widening a field means moving the later offsets and the writer's size together.
// The outcome arrives in RecvStartByNPCResult.
bool CAppQuestMsgProtocolManager::SendQuestByNPC(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                                                 std::uint16_t usQuest)
{
    if (ms_bSuspended)
        return true;
    CAppMsgWriter<10> kRecord;
    kRecord.U32(0, uiSecondID);
    kRecord.U32(4, uiObjectID);
    kRecord.U16(8, usQuest);
    return SendMsg(10, kRecord.Data(), kRecord.Size());
}

bool CAppQuestMsgProtocolManager::SendQuestByItem(std::uint16_t usSerial, std::uint16_t usItemIndex,
                                                  std::uint16_t usQuest)
{
    if (ms_bSuspended)
        return true;
    CAppMsgWriter<6> kRecord;
    kRecord.U16(0, usSerial);
    kRecord.U16(2, usItemIndex);
    kRecord.U16(4, usQuest);
    return SendMsg(12, kRecord.Data(), kRecord.Size());
}

bool CAppQuestMsgProtocolManager::SendQuestGiveup(std::uint8_t ucSlot)
{
    // The || skips SendMsg during suspension and still yields true. A single byte has no layout to
    // build, so its own address serves as the payload.
    return ms_bSuspended || SendMsg(60, &ucSlot, 1);
}

// The last byte follows directly at offset 8, giving 9 bytes. A plain struct of these fields would
// usually be padded to 12, so it could not replace the writer.
bool CAppQuestMsgProtocolManager::SendRequestNPCDialog(std::uint32_t uiA, std::uint32_t uiB, std::uint8_t ucValue)
{
    if (ms_bSuspended)
        return true;
    CAppMsgWriter<9> kRecord;
    kRecord.U32(0, uiA);
    kRecord.U32(4, uiB);
    kRecord.U8(8, ucValue);
    return SendMsg(70, kRecord.Data(), kRecord.Size());
}

bool CAppQuestMsgProtocolManager::SendReward(std::uint8_t ucSlot, std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                                             const std::vector<std::uint8_t>& kChoices)
{
    if (ms_bSuspended)
        return true;
    // A list that is too long is dropped whole, not cut: 6 choices give a count of 6, but 7 give
    // 0. The limit also keeps the loop's writes within the record, whose last offset is 15.
    const std::uint32_t uiCount =
        kChoices.size() > MAX_REWARD_CHOICES ? 0 : static_cast<std::uint32_t>(kChoices.size());
    CAppMsgWriter<10 + MAX_REWARD_CHOICES> kRecord;
    kRecord.U8(0, ucSlot);
    kRecord.U32(1, uiSecondID);
    kRecord.U32(5, uiObjectID);
    kRecord.U8(9, static_cast<std::uint8_t>(uiCount));
    for (std::uint32_t i = 0; i < uiCount; ++i)
        kRecord.U8(10 + i, kChoices[i]);
    // Only the filled part is sent: two choices make 12 bytes and none makes 10, although the
    // record has room for 16.
    return SendMsg(130, kRecord.Data(), static_cast<std::uint16_t>(10 + uiCount));
}

bool CAppQuestMsgProtocolManager::SendQuestMiniview(std::uint8_t ucSlot, std::uint8_t ucShow)
{
    const std::uint8_t aucRecord[2] = {ucSlot, ucShow};
    return ms_bSuspended || SendMsg(135, aucRecord, 2);
}

bool CAppQuestMsgProtocolManager::SendJoint(std::uint8_t ucValue)
{
    return ms_bSuspended || SendMsg(140, &ucValue, 1);
}

bool CAppQuestMsgProtocolManager::SendJointAskReply(std::uint8_t ucAnswer, std::uint16_t usQuest)
{
    if (ms_bSuspended)
        return true;
    // Tested after the suspension check, so a reply tried during suspension returns true and
    // leaves the asker in place for a later one.
    if (ms_llJointAsker < 0)
        return false;
    CAppMsgWriter<7> kRecord;
    kRecord.U8(0, ucAnswer);
    // The asker is held in 64 bits so that -1 cannot collide with an id: 0xFFFFFFFF is kept as
    // 4294967295. Past the check above the value fits in 32 bits, so narrowing loses nothing.
    kRecord.U32(1, static_cast<std::uint32_t>(ms_llJointAsker));
    kRecord.U16(5, usQuest);
    // Cleared before the send, so one ask gets at most one reply. A second call returns false even
    // if SendMsg failed here.
    ms_llJointAsker = -1;
    return SendMsg(143, kRecord.Data(), kRecord.Size());
}

bool CAppQuestMsgProtocolManager::SendPartyQuest(std::uint8_t ucValue)
{
    return ms_bSuspended || SendMsg(150, &ucValue, 1);
}

bool CAppQuestMsgProtocolManager::RecvIgnored(const char*, std::uint32_t)
{
    return true;
}

bool CAppQuestMsgProtocolManager::RecvStartByNPCResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint16_t usQuest = 0;
    // The quest number is not used afterwards, but reading it makes a message shorter than 6 bytes
    // fail before a box is shown.
    if (!s_pkQuestServices || !kReader.U32(uiResult) || !kReader.U16(usQuest))
        return false;
    // Other codes, 0 included, pass silently and still return true. The quest itself is not added
    // here but in RecvAdd.
    if (uiResult == 3)
        s_pkQuestServices->ShowBox("QUESTGET_FAILUREMSG1");
    else if (uiResult == 4)
        s_pkQuestServices->ShowBox("INVENFULL_COMMON_MSG1");
    return true;
}

bool CAppQuestMsgProtocolManager::RecvStartByItemResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    if (!s_pkQuestServices || !ReadQuestResult(pMsg, uiLength, uiResult))
        return false;
    // Code 4 shows no box here, unlike in the reply to an NPC start.
    if (uiResult == 3)
        s_pkQuestServices->ShowBox("QUESTGET_FAILUREMSG1");
    return true;
}

bool CAppQuestMsgProtocolManager::RecvAdd(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint16_t usQuest = 0;
    std::uint8_t ucSlot = 0;
    if (!s_pkQuestServices || !kReader.U16(usQuest) || !kReader.U8(ucSlot))
        return false;
    s_pkQuestServices->AddQuest(usQuest, ucSlot);
    return true;
}

bool CAppQuestMsgProtocolManager::RecvGiveupResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint8_t ucSlot = 0;
    // A non-zero result is turned away together with a short message, so false covers both cases
    // and no sound plays.
    if (!s_pkQuestServices || !kReader.U32(uiResult) || !kReader.U8(ucSlot) || uiResult != 0)
        return false;
    s_pkQuestServices->PlayEventSound("questfail");
    // The sound plays for each successful give-up, but marks are removed only if the slot holds a
    // quest. The slot itself is not emptied here.
    if (s_pkQuestServices->HasQuest(ucSlot))
        s_pkQuestServices->RemoveQuestMarks(ucSlot);
    return true;
}

bool CAppQuestMsgProtocolManager::RecvDialogWithNPCResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    // The return value is the only effect, so no services are needed. The skip requires 12 bytes
    // in total even though the last 8 are not looked at.
    return kReader.U32(uiResult) && kReader.Skip(8) && uiResult == 0;
}

bool CAppQuestMsgProtocolManager::RecvRewardResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint8_t ucSlot = 0;
    if (!s_pkQuestServices || !kReader.U32(uiResult) || !kReader.U8(ucSlot))
        return false;
    if (uiResult == 0)
    {
        s_pkQuestServices->OnRewarded(ucSlot);
        return true;
    }
    if (uiResult == 4)
        s_pkQuestServices->ShowBox("INVENSPACE_FAILURE_MSG1");
    else if (uiResult == 6)
        s_pkQuestServices->ShowMessage("QUESTITEM_NOTHING", {});
    // A refused reward returns false even after the player was told the reason, so false does not
    // prove that the message was malformed.
    return false;
}

bool CAppQuestMsgProtocolManager::RecvWorkCountInform(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucSlot = 0;
    std::uint8_t ucWork = 0;
    std::uint16_t usCount = 0;
    // The || chain reads the fields in wire order and stops at the first failure. Swapping two
    // reads would assign the wrong bytes to both fields.
    if (!s_pkQuestServices || !kReader.U8(ucSlot) || !kReader.U8(ucWork) || !kReader.U16(usCount))
        return false;
    s_pkQuestServices->SetWorkCount(ucSlot, ucWork, usCount);
    return true;
}

bool CAppQuestMsgProtocolManager::RecvWorkPassInform(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucSlot = 0;
    std::uint8_t ucWork = 0;
    std::uint8_t ucValue = 0;
    if (!s_pkQuestServices || !kReader.U8(ucSlot) || !kReader.U8(ucWork) || !kReader.U8(ucValue))
        return false;
    // The value is passed on unchanged, whereas the completion and failure flags are reduced to a
    // bool.
    s_pkQuestServices->SetWorkPass(ucSlot, ucWork, ucValue);
    return true;
}

bool CAppQuestMsgProtocolManager::RecvQuestCompleteInform(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucSlot = 0;
    std::uint8_t ucComplete = 0;
    if (!s_pkQuestServices || !kReader.U8(ucSlot) || !kReader.U8(ucComplete))
        return false;
    // Any non-zero byte counts, so 2 also marks the quest complete, and 0 takes the mark back.
    s_pkQuestServices->SetComplete(ucSlot, ucComplete != 0);
    return true;
}

bool CAppQuestMsgProtocolManager::RecvFailureInform(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucSlot = 0;
    std::uint8_t ucFailure = 0;
    if (!s_pkQuestServices || !kReader.U8(ucSlot) || !kReader.U8(ucFailure))
        return false;
    // Failure is reported separately from completion: this call does not also clear the completion
    // flag.
    s_pkQuestServices->SetFailure(ucSlot, ucFailure != 0);
    return true;
}

bool CAppQuestMsgProtocolManager::RecvEndInform(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucSlot = 0;
    std::uint32_t uiEnd = 0;
    if (!s_pkQuestServices || !kReader.U8(ucSlot) || !kReader.U32(uiEnd))
        return false;
    // Values 0 to 3 end the quest. A value of 4 or more is still taken with true, but the slot
    // stays as it is.
    if (uiEnd <= 3)
        s_pkQuestServices->EndQuest(ucSlot);
    return true;
}

bool CAppQuestMsgProtocolManager::RecvAddHistory(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint16_t usQuest = 0;
    std::uint16_t usCount = 0;
    if (!s_pkQuestServices || !kReader.U16(usQuest) || !kReader.U16(usCount))
        return false;
    // History goes by quest number, not by slot, so the two must not be exchanged when this call
    // is changed.
    s_pkQuestServices->AddHistory(usQuest, usCount);
    return true;
}

bool CAppQuestMsgProtocolManager::RecvQuestTimer(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucSlot = 0;
    std::uint32_t uiValue = 0;
    if (!s_pkQuestServices || !kReader.U8(ucSlot) || !kReader.U32(uiValue))
        return false;
    s_pkQuestServices->SetQuestTimer(ucSlot, uiValue);
    return true;
}

bool CAppQuestMsgProtocolManager::RecvJointResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    if (!s_pkQuestServices || !ReadQuestResult(pMsg, uiLength, uiResult))
        return false;
    // Every code is handed on for the services to interpret, unlike the start replies, whose codes
    // are mapped to text keys here.
    s_pkQuestServices->ShowJointResult(uiResult);
    return true;
}

bool CAppQuestMsgProtocolManager::RecvJointAsk(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiAsker = 0;
    std::uint16_t usQuest = 0;
    if (!s_pkQuestServices || !kReader.U32(uiAsker) || !kReader.U16(usQuest))
        return false;
    // Stored before the callback, so a service that answers at once through SendJointAskReply
    // finds the asker. A newer ask overwrites an unanswered one, and the reply then goes to the
    // latest asker.
    ms_llJointAsker = uiAsker;
    s_pkQuestServices->OnJointAsk(uiAsker, usQuest);
    return true;
}

bool CAppQuestMsgProtocolManager::RecvJointQuestGiven(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    if (!s_pkQuestServices || !ReadQuestResult(pMsg, uiLength, uiResult))
        return false;
    s_pkQuestServices->OnJointQuestGiven(uiResult);
    return true;
}

bool CAppQuestMsgProtocolManager::RecvJointAnswer(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiA = 0;
    std::uint32_t uiB = 0;
    std::uint16_t usQuest = 0;
    if (!s_pkQuestServices || !kReader.U32(uiA) || !kReader.U32(uiB) || !kReader.U16(usQuest))
        return false;
    s_pkQuestServices->OnJointAnswer(uiA, uiB, usQuest);
    return true;
}

bool CAppQuestMsgProtocolManager::RecvQuestStates(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucCount = 0;
    // Each entry takes 3 bytes, a u16 and a u8, so a count of 4 needs 12 more. Checking the whole
    // list first keeps a truncated message from applying only some of its states, and lets the
    // loop ignore the read results.
    if (!s_pkQuestServices || !kReader.U8(ucCount) || !kReader.Holds(ucCount, 3))
        return false;
    for (std::uint8_t i = 0; i < ucCount; ++i)
    {
        std::uint16_t usQuest = 0;
        std::uint8_t ucState = 0;
        kReader.U16(usQuest);
        kReader.U8(ucState);
        s_pkQuestServices->SetQuestState(usQuest, ucState);
    }
    // The family answers this list with false whatever it held.
    return false;
}

bool CAppQuestMsgProtocolManager::RecvPartyQuestResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint8_t ucValue = 0;
    if (!s_pkQuestServices || !kReader.U32(uiResult) || !kReader.U8(ucValue))
        return false;
    s_pkQuestServices->ShowPartyQuestResult(uiResult, ucValue);
    return true;
}

bool CAppQuestMsgProtocolManager::RecvGuardNPC(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiID = 0;
    if (!s_pkQuestServices || !kReader.U32(uiID))
        return false;
    // The signed cast turns 0xFFFFFFFF into -1, the value for no guard NPC. RecvGuardNPCState
    // passes its id on unsigned.
    s_pkQuestServices->SetGuardNPC(static_cast<std::int32_t>(uiID));
    return true;
}

bool CAppQuestMsgProtocolManager::RecvGuardNPCState(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiID = 0;
    std::uint32_t uiValue = 0;
    if (!s_pkQuestServices || !kReader.U32(uiID) || !kReader.U32(uiValue))
        return false;
    s_pkQuestServices->SetGuardNPCState(uiID, uiValue);
    return true;
}

bool CAppQuestMsgProtocolManager::RecvGuardNPCPathInform(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiValue = 0;
    std::uint32_t uiType = 0;
    std::uint16_t usPath = 0;
    if (!s_pkQuestServices || !kReader.U32(uiValue) || !kReader.U32(uiType) || !kReader.U16(usPath))
        return false;
    s_pkQuestServices->SetGuardNPCPath(uiValue, uiType, usPath);
    return true;
}

bool CAppQuestMsgProtocolManager::RecvLimitTime(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint16_t usQuest = 0;
    std::uint32_t uiMinutes = 0;
    if (!s_pkQuestServices || !kReader.U16(usQuest) || !kReader.U32(uiMinutes))
        return false;
    // Keyed by quest number, whereas RecvQuestTimer addresses its quest by slot.
    s_pkQuestServices->SetLimitTime(usQuest, uiMinutes);
    return true;
}

bool CAppQuestMsgProtocolManager::RecvQuestItemInfo(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint16_t usKey = 0;
    std::uint32_t uiValue = 0;
    if (!s_pkQuestServices || !kReader.U16(usKey) || !kReader.U32(uiValue))
        return false;
    s_pkQuestServices->SetQuestItemInfo(usKey, uiValue);
    return true;
}
