/*
 * Builds the client's outgoing party requests and turns incoming party messages into calls on the
 * party system. A send method packs its arguments at fixed byte offsets and passes the record to
 * SendMsg with a subtype number. Incoming messages go through the handler table: a handler reads
 * its fields in wire order and returns false on a short payload before the party system is
 * touched. Decoded values then go to CAppPartySystem, except that the loot dice window and item
 * names go through CAppPartyNetServices and subtype 157 is posted as a command. No party state is
 * kept here.
 */
#include "CAppPartyMsgProtocolManager.h"

#include <string>

#include "CAppCommandQueue.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetworkManager.h"
#include "CAppPartyNetServices.h"
#include "CAppPartySystem.h"
#include "CAppWireText.h"
#include "CmdParty.h"

namespace partywire
{
// Names travel as two-byte units, so a field of 27 units takes 54 bytes. The loot dice result does
// not use this size: its name is 27 single bytes.
constexpr std::uint32_t NAME_BYTES = 2 * CAppPartyMsgProtocolManager::NAME_UNITS;

// Handlers use the result without a null test, so the party system has to exist before party
// messages are dispatched. The net services, in contrast, may be absent and are tested where they
// are used.
CAppPartySystem* Party()
{
    return CAppPartySystem::GetInstance();
}

// The rest of the payload from the reader's place, as bytes kept whole.
std::string Rest(CAppMsgReader& kReader)
{
    const std::uint32_t uiCount = kReader.Remaining();
    const char* pcRest = kReader.Span(uiCount);
    return pcRest ? std::string(pcRest, uiCount) : std::string();
}

// A request: u32 a, u32 b, name, u8 value, u32 milliseconds, u32, u32, u8, u8.
bool ReadRequest(CAppMsgReader& kReader, CAppPartyRequest& kRequest)
{
    // The record takes 77 bytes: 4 + 4 + 54 + 1 + 4 + 4 + 4 + 1 + 1. The || chain reads in wire
    // order and stops at the first failure, which can leave the request half filled; both callers
    // then drop it.
    std::uint32_t uiMilliseconds = 0;
    const char* pcName = nullptr;
    if (!kReader.U32(kRequest.m_uiA) || !kReader.U32(kRequest.m_uiB) || !(pcName = kReader.Span(NAME_BYTES)) ||
        !kReader.U8(kRequest.m_ucValue) || !kReader.U32(uiMilliseconds) || !kReader.U32(kRequest.m_uiShownA) ||
        !kReader.U32(kRequest.m_uiShownB) || !kReader.U8(kRequest.m_ucFlagA) || !kReader.U8(kRequest.m_ucFlagB))
        return false;
    // Converted only once the whole record has been read, as pcName still points into the payload.
    kRequest.m_kName = ReadWireText(pcName, CAppPartyMsgProtocolManager::NAME_UNITS);
    // The wire carries whole milliseconds and the request holds seconds: 1500 becomes 1.5.
    kRequest.m_fSeconds = static_cast<float>(uiMilliseconds) / 1000.0f;
    return true;
}

// Takes 12 bytes, three f32 in a row. A failure midway leaves the earlier elements written, so the
// array may be used only when the result is true.
bool ReadPosition(CAppMsgReader& kReader, float afPosition[3])
{
    return kReader.FiniteF32(afPosition[0]) && kReader.FiniteF32(afPosition[1]) && kReader.FiniteF32(afPosition[2]);
}

// Reads a fixed-size text field that may fill its space without a terminator. The length is tested
// before the byte, so the scan stays inside the field: a 7-byte field holding 'A', 'B', 0 gives
// two characters, and one with no zero gives all seven.
std::string ReadCode(const char* pcField, std::uint32_t uiSize)
{
    std::uint32_t uiLength = 0;
    while (uiLength < uiSize && pcField[uiLength] != 0)
        ++uiLength;
    return std::string(pcField, uiLength);
}
} // namespace partywire

using namespace partywire;

// Maps subtypes to handlers. Messages with the same layout share one: 12 and 61, 14 and 64, 15 and
// 65, 71, 121 and 131, 81 and 101. Some handler names differ from what they deliver: 154 passes a
// level, 156 appearance codes, 158 a class, 159 a new name and 160 the MP rate.
const CAppMsgHandlerEntry CAppPartyMsgProtocolManager::ms_akHandlers[] = {
    {11, &RecvPartyMakeRequest},  {62, &RecvPartyJoinRequest},  {12, &RecvPartyMakeResult},
    {61, &RecvPartyMakeResult},   {14, &RecvInviteResult},      {64, &RecvInviteResult},
    {15, &RecvInviteOutcome},     {65, &RecvInviteOutcome},     {20, &RecvPartyInfo},
    {21, &RecvPartyMemberAdded},  {71, &RecvResult},            {121, &RecvResult},
    {131, &RecvResult},           {81, &RecvResultWithObject},  {101, &RecvResultWithObject},
    {90, &RecvMemberLeft},        {105, &RecvLeaderChanged},    {110, &RecvMemberOffline},
    {111, &RecvMemberOnline},     {122, &RecvLootDivision},     {134, &RecvPartyDisbanded},
    {141, &RecvPvpReadyResult},   {150, &RecvMemberInfo},       {151, &RecvMemberHP},
    {152, &RecvMemberMoved},      {153, &RecvMemberBuff},       {154, &RecvMemberGauge},
    {155, &RecvMemberPickUp},     {156, &RecvMemberPosition},   {157, &RecvPvpReadyInform},
    {158, &RecvMemberState},      {159, &RecvMemberRecord},     {160, &RecvMemberLevel},
    {161, &RecvLootDice},         {163, &RecvLootDiceResult},
};

// Registers under the same FAMILY number that Get() looks up; the two have to agree for Get() to
// find this manager.
CAppPartyMsgProtocolManager::CAppPartyMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

// The cast is unchecked and relies on the manager registered under FAMILY being of this class. A
// null from the lookup stays null through the cast, so callers have to test the result.
CAppPartyMsgProtocolManager* CAppPartyMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppPartyMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
}

// Fields are written by offset, giving 9 packed bytes. A plain struct of the same fields would
// usually be padded to 12, so it can't replace the writer.
bool CAppPartyMsgProtocolManager::SendPartyMake(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                                                std::uint8_t ucFlag) const
{
    CAppMsgWriter<9> kRecord;
    kRecord.U32(0, uiSecondID);
    kRecord.U32(4, uiObjectID);
    kRecord.U8(8, ucFlag);
    return SendMsg(10, kRecord.Data(), kRecord.Size());
}

// The answer byte comes first, which puts the two u32 at the unaligned offsets 1 and 5.
// SendPartyInviteAnswer uses the same layout without the closing flag, 9 bytes instead of 10.
bool CAppPartyMsgProtocolManager::SendPartyMakeAnswer(std::uint8_t ucAnswer, std::uint32_t uiA, std::uint32_t uiB,
                                                      std::uint8_t ucFlag) const
{
    CAppMsgWriter<10> kRecord;
    kRecord.U8(0, ucAnswer);
    kRecord.U32(1, uiA);
    kRecord.U32(5, uiB);
    kRecord.U8(9, ucFlag);
    return SendMsg(13, kRecord.Data(), kRecord.Size());
}

// Same two ids at the same offsets as in SendPartyMake, but without the flag byte, so the record
// is 8 bytes.
bool CAppPartyMsgProtocolManager::SendPartyInvite(std::uint32_t uiSecondID, std::uint32_t uiObjectID) const
{
    CAppMsgWriter<8> kRecord;
    kRecord.U32(0, uiSecondID);
    kRecord.U32(4, uiObjectID);
    return SendMsg(60, kRecord.Data(), kRecord.Size());
}

bool CAppPartyMsgProtocolManager::SendPartyInviteAnswer(std::uint8_t ucAnswer, std::uint32_t uiA,
                                                        std::uint32_t uiB) const
{
    CAppMsgWriter<9> kRecord;
    kRecord.U8(0, ucAnswer);
    kRecord.U32(1, uiA);
    kRecord.U32(5, uiB);
    return SendMsg(63, kRecord.Data(), kRecord.Size());
}

// The request has no fields of its own, so a single zero byte serves as its body; SendPartyBreak
// does the same.
bool CAppPartyMsgProtocolManager::SendPartyLeave() const
{
    const std::uint8_t ucFiller = 0;
    return SendMsg(70, &ucFiller, 1);
}

bool CAppPartyMsgProtocolManager::SendPartyDismiss(std::uint32_t uiMemberID) const
{
    CAppMsgWriter<4> kRecord;
    kRecord.U32(0, uiMemberID);
    return SendMsg(80, kRecord.Data(), kRecord.Size());
}

bool CAppPartyMsgProtocolManager::SendPartyChangeBoss(std::uint32_t uiMemberID) const
{
    CAppMsgWriter<4> kRecord;
    kRecord.U32(0, uiMemberID);
    return SendMsg(100, kRecord.Data(), kRecord.Size());
}

// Only asks for the change. The local setting is left alone here and is updated when
// RecvLootDivision handles subtype 122.
bool CAppPartyMsgProtocolManager::SendPartyLoot(std::uint32_t uiDivision) const
{
    CAppMsgWriter<4> kRecord;
    kRecord.U32(0, uiDivision);
    return SendMsg(120, kRecord.Data(), kRecord.Size());
}

bool CAppPartyMsgProtocolManager::SendPartyBreak() const
{
    const std::uint8_t ucFiller = 0;
    return SendMsg(130, &ucFiller, 1);
}

bool CAppPartyMsgProtocolManager::SendPartyPvpReady(std::uint8_t ucFlag) const
{
    return SendMsg(140, &ucFlag, 1);
}

bool CAppPartyMsgProtocolManager::SendLootDiceAnswer(std::uint32_t uiAnswer) const
{
    CAppMsgWriter<4> kRecord;
    kRecord.U32(0, uiAnswer);
    const bool bSent = SendMsg(162, kRecord.Data(), kRecord.Size());
    // The window is hidden whether or not the send succeeded. The send result is kept beforehand
    // so the caller still learns of a failure.
    if (CAppPartyNetServices* pkServices = CAppPartyNetServices::Get())
        pkServices->HideLootDice();
    return bSent;
}

bool CAppPartyMsgProtocolManager::RecvPartyMakeRequest(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    CAppPartyRequest kRequest;
    // The kind is not on the wire; it tells OnRequest which message the request came from, 1 here
    // and 0 for the join request.
    kRequest.m_iKind = 1;
    if (!ReadRequest(kReader, kRequest))
        return false;
    Party()->OnRequest(kRequest);
    return true;
}

bool CAppPartyMsgProtocolManager::RecvPartyJoinRequest(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    CAppPartyRequest kRequest;
    kRequest.m_iKind = 0;
    // Four bytes precede the shared request record here, so this message needs 81 bytes against 77
    // for the make request. Without the skip, the fields would all be read four bytes early.
    if (!kReader.Skip(4) || !ReadRequest(kReader, kRequest))
        return false;
    Party()->OnRequest(kRequest);
    return true;
}

// Needs 12 bytes: the result at offset 0, four unused bytes, then the object id at offset 8.
bool CAppPartyMsgProtocolManager::RecvPartyMakeResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiObjectID = 0;
    if (!kReader.U32(uiResult) || !kReader.Skip(4) || !kReader.U32(uiObjectID))
        return false;
    Party()->ShowResult(uiResult, uiObjectID);
    return true;
}

// Needs 13 bytes: result at 0, outcome at 4, four skipped bytes, object id at 9.
bool CAppPartyMsgProtocolManager::RecvInviteResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint8_t ucOutcome = 0;
    std::uint32_t uiObjectID = 0;
    if (!kReader.U32(uiResult) || !kReader.U8(ucOutcome) || !kReader.Skip(4) || !kReader.U32(uiObjectID))
        return false;
    // A nonzero result takes precedence and the outcome byte is then ignored. With result 0 the
    // outcome is shown with an empty name, since this message carries none; RecvInviteOutcome
    // supplies one.
    if (uiResult != 0)
        Party()->ShowResult(uiResult, uiObjectID);
    else
        Party()->ShowInviteOutcome(ucOutcome, std::string());
    return true;
}

// Needs 63 bytes: the outcome byte, eight skipped bytes and the 54-byte name starting at offset 9.
bool CAppPartyMsgProtocolManager::RecvInviteOutcome(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucOutcome = 0;
    const char* pcName = nullptr;
    if (!kReader.U8(ucOutcome) || !kReader.Skip(8) || !(pcName = kReader.Span(NAME_BYTES)))
        return false;
    Party()->ShowInviteOutcome(ucOutcome, ReadWireText(pcName, NAME_UNITS));
    return true;
}

bool CAppPartyMsgProtocolManager::RecvPartyInfo(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiLootMode = 0;
    std::uint32_t uiPartyID = 0;
    std::uint32_t uiLeaderID = 0;
    std::uint8_t ucCount = 0;
    // The fixed head is 17 bytes. The full member count is checked against the payload before
    // anything is applied, so a truncated list leaves the current party as it was.
    if (!kReader.Skip(4) || !kReader.U32(uiLootMode) || !kReader.U32(uiPartyID) || !kReader.U32(uiLeaderID) ||
        !kReader.U8(ucCount) || !kReader.Holds(ucCount, CAppPartySystem::MEMBER_RECORD_SIZE))
        return false;
    CAppPartySystem* pkParty = Party();
    // The party data is set before the members are added. The argument order differs from the
    // wire: the leader id is passed ahead of the party id, and as both have the same type the
    // compiler would not notice a swap.
    pkParty->OnPartyInfo(static_cast<std::int32_t>(uiLootMode), static_cast<std::int32_t>(uiLeaderID),
                         static_cast<std::int32_t>(uiPartyID));
    for (std::uint8_t i = 0; i < ucCount; ++i)
    {
        // The span can't run out, because the size of all the records was checked above. A count
        // of zero skips the loop.
        const char* pcRecord = kReader.Span(CAppPartySystem::MEMBER_RECORD_SIZE);
        pkParty->AddMember(reinterpret_cast<const std::uint8_t*>(pcRecord), false);
    }
    return true;
}

// The payload is one raw member record, so the size and null tests are made by hand instead of
// through a reader. Bytes after the record are ignored. The true flag marks a single arrival,
// where RecvPartyInfo passes false for listed members.
bool CAppPartyMsgProtocolManager::RecvPartyMemberAdded(const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg || uiLength < CAppPartySystem::MEMBER_RECORD_SIZE)
        return false;
    Party()->AddMember(reinterpret_cast<const std::uint8_t*>(pMsg), true);
    return true;
}

bool CAppPartyMsgProtocolManager::RecvResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!kReader.U32(uiResult))
        return false;
    // These messages carry no object id, so 0 stands in for it.
    Party()->ShowResult(uiResult, 0);
    return true;
}

bool CAppPartyMsgProtocolManager::RecvResultWithObject(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiObjectID = 0;
    if (!kReader.U32(uiResult) || !kReader.U32(uiObjectID))
        return false;
    Party()->ShowResult(uiResult, uiObjectID);
    return true;
}

bool CAppPartyMsgProtocolManager::RecvMemberLeft(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiID = 0;
    std::uint32_t uiReason = 0;
    if (!kReader.U32(uiID) || !kReader.U32(uiReason))
        return false;
    // The wire has the id first, but OnMemberLeft takes the reason first. Both are u32, so a swap
    // would compile silently.
    Party()->OnMemberLeft(uiReason, uiID);
    return true;
}

bool CAppPartyMsgProtocolManager::RecvLeaderChanged(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiID = 0;
    if (!kReader.U32(uiID))
        return false;
    Party()->OnLeaderChanged(uiID);
    return true;
}

bool CAppPartyMsgProtocolManager::RecvMemberOffline(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiID = 0;
    if (!kReader.U32(uiID))
        return false;
    Party()->OnMemberLoggedOff(uiID);
    return true;
}

// The name comes before the id here, the reverse of RecvMemberRecord.
bool CAppPartyMsgProtocolManager::RecvMemberOnline(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    const char* pcName = kReader.Span(NAME_BYTES);
    std::uint32_t uiID = 0;
    if (!pcName || !kReader.U32(uiID))
        return false;
    // The name is read within its 54-byte field, terminated or not.
    Party()->OnMemberLoggedOn(uiID, ReadWireText(pcName, NAME_UNITS));
    return true;
}

bool CAppPartyMsgProtocolManager::RecvLootDivision(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiDivision = 0;
    if (!kReader.U32(uiDivision))
        return false;
    Party()->SetLootDivision(static_cast<std::int32_t>(uiDivision), true);
    return true;
}

// The message is its own signal: the payload is not looked at, so an empty or null one is
// accepted.
bool CAppPartyMsgProtocolManager::RecvPartyDisbanded(const char*, std::uint32_t)
{
    Party()->OnDisbanded();
    return true;
}

bool CAppPartyMsgProtocolManager::RecvPvpReadyResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!kReader.U32(uiResult))
        return false;
    Party()->OnBattleReadyResult(uiResult);
    return true;
}

bool CAppPartyMsgProtocolManager::RecvMemberInfo(const char* pMsg, std::uint32_t uiLength)
{
    // u32 id, f32 HP rate, f32 MP rate, map code (7), position (12), u8 land level, u8 sea level, u8 ready,
    // u8 buff count, count buff records of 3 bytes (checked against the payload).
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiID = 0;
    CAppPartySystem::MemberStatus kStatus;
    const char* pcMap = nullptr;
    std::uint8_t ucBuffs = 0;
    // The fixed part takes 35 bytes and a buff three more, so two buffs need 41. Nothing reaches
    // the party system until all of it has been checked.
    if (!kReader.U32(uiID) || !kReader.FiniteF32(kStatus.m_fHPRate) || !kReader.FiniteF32(kStatus.m_fMPRate) ||
        !(pcMap = kReader.Span(7)) || !ReadPosition(kReader, kStatus.m_afPosition) ||
        !kReader.U8(kStatus.m_ucLandLevel) || !kReader.U8(kStatus.m_ucSeaLevel) || !kReader.U8(kStatus.m_ucReady) ||
        !kReader.U8(ucBuffs) || !kReader.Holds(ucBuffs, 3))
        return false;
    kStatus.m_kMapCode = ReadCode(pcMap, 7);
    for (std::uint8_t i = 0; i < ucBuffs; ++i)
    {
        CAppPartyMember::Buff kBuff;
        // The read results need no test, as the space for all the buffs was confirmed above. One
        // u8 and one u16 make up the 3 bytes of a record.
        kReader.U8(kBuff.m_ucActType);
        kReader.U16(kBuff.m_usIndex);
        kStatus.m_kBuffs.push_back(kBuff);
    }
    Party()->OnMemberStatus(uiID, kStatus);
    return true;
}

bool CAppPartyMsgProtocolManager::RecvMemberHP(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiID = 0;
    float fRate = 0.0f;
    if (!kReader.U32(uiID) || !kReader.FiniteF32(fRate))
        return false;
    Party()->OnMemberHP(uiID, fRate);
    return true;
}

// Needs 24 bytes: id, 7-byte map code, 12-byte position and the aboard byte, of which any nonzero
// value counts as true.
bool CAppPartyMsgProtocolManager::RecvMemberMoved(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiID = 0;
    const char* pcMap = nullptr;
    float afPosition[3] = {};
    std::uint8_t ucAboard = 0;
    if (!kReader.U32(uiID) || !(pcMap = kReader.Span(7)) || !ReadPosition(kReader, afPosition) || !kReader.U8(ucAboard))
        return false;
    Party()->OnMemberMoved(uiID, ReadCode(pcMap, 7), afPosition, ucAboard != 0);
    return true;
}

// Changes one buff, in the same u8 and u16 form as the list in RecvMemberInfo. The byte before it
// selects between adding (nonzero) and removing (zero).
bool CAppPartyMsgProtocolManager::RecvMemberBuff(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiID = 0;
    std::uint8_t ucAdd = 0;
    CAppPartyMember::Buff kBuff;
    if (!kReader.U32(uiID) || !kReader.U8(ucAdd) || !kReader.U8(kBuff.m_ucActType) || !kReader.U16(kBuff.m_usIndex))
        return false;
    Party()->OnMemberBuff(uiID, ucAdd != 0, kBuff);
    return true;
}

// Delivers a level for one numbered slot, and not a rate as in RecvMemberHP.
bool CAppPartyMsgProtocolManager::RecvMemberGauge(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiID = 0;
    std::uint32_t uiSlot = 0;
    std::uint8_t ucLevel = 0;
    if (!kReader.U32(uiID) || !kReader.U32(uiSlot) || !kReader.U8(ucLevel))
        return false;
    Party()->OnMemberLevel(uiID, uiSlot, ucLevel);
    return true;
}

bool CAppPartyMsgProtocolManager::RecvMemberPickUp(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiID = 0;
    std::uint8_t ucKind = 0;
    std::uint16_t usIndex = 0;
    std::uint16_t usCount = 0;
    if (!kReader.U32(uiID) || !kReader.U8(ucKind) || !kReader.U16(usIndex) || !kReader.U16(usCount))
        return false;
    CAppPartyNetServices* pkServices = CAppPartyNetServices::Get();
    // Without the net services the pick-up is still shown, with an empty item name.
    Party()->ShowMemberPickUp(uiID, ucKind, pkServices ? pkServices->GetItemName(ucKind, usIndex) : std::string(),
                              usCount);
    return true;
}

bool CAppPartyMsgProtocolManager::RecvMemberPosition(const char* pMsg, std::uint32_t uiLength)
{
    // u32 id, 13 u16 ship appearance codes.
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiID = 0;
    // The codes are gathered in a local array first, so a message that ends partway through them
    // changes nothing.
    std::uint16_t ausCodes[CAppPartyMember::APPEARANCE_CODES] = {};
    if (!kReader.U32(uiID))
        return false;
    for (std::uint16_t& usCode : ausCodes)
        if (!kReader.U16(usCode))
            return false;
    Party()->OnMemberAppearance(uiID, ausCodes);
    return true;
}

bool CAppPartyMsgProtocolManager::RecvPvpReadyInform(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiID = 0;
    std::uint8_t ucReady = 0;
    if (!kReader.U32(uiID) || !kReader.U8(ucReady))
        return false;
    // Applied by the command on the main queue's next turn.
    auto* pkCommand = new CmdPartPvpReadyInform;
    // Both values are copied into the command, which runs later and so must not depend on the
    // payload. A short message has already returned, so no command is created for it.
    pkCommand->SetInfo(uiID, ucReady);
    CAppCommandQueue::GetInstance()->Post(0, pkCommand);
    return true;
}

bool CAppPartyMsgProtocolManager::RecvMemberState(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiID = 0;
    std::uint32_t uiClass = 0;
    if (!kReader.U32(uiID) || !kReader.U32(uiClass))
        return false;
    Party()->OnMemberClass(uiID, uiClass);
    return true;
}

bool CAppPartyMsgProtocolManager::RecvMemberRecord(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiID = 0;
    const char* pcName = nullptr;
    if (!kReader.U32(uiID) || !(pcName = kReader.Span(NAME_BYTES)))
        return false;
    Party()->OnMemberRenamed(uiID, ReadWireText(pcName, NAME_UNITS));
    return true;
}

// The rate goes to OnMemberMP, making this the MP counterpart of RecvMemberHP, with the same
// 8-byte layout.
bool CAppPartyMsgProtocolManager::RecvMemberLevel(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiID = 0;
    float fRate = 0.0f;
    if (!kReader.U32(uiID) || !kReader.FiniteF32(fRate))
        return false;
    Party()->OnMemberMP(uiID, fRate);
    return true;
}

// The payload is passed on unparsed along with its length, so checking its content is left to the
// receiver. The message counts as handled even when there are no net services to open the window.
bool CAppPartyMsgProtocolManager::RecvLootDice(const char* pMsg, std::uint32_t uiLength)
{
    if (!pMsg)
        return false;
    if (CAppPartyNetServices* pkServices = CAppPartyNetServices::Get())
        pkServices->OpenLootDice(pMsg, uiLength);
    return true;
}

// Needs 45 bytes: a 27-byte name, a 10-byte item code and two u32. The name is read as single
// bytes by ReadCode, not as wire text.
bool CAppPartyMsgProtocolManager::RecvLootDiceResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    const char* pcName = kReader.Span(27);
    const char* pcCode = kReader.Span(10);
    std::uint32_t uiDice = 0;
    std::uint32_t uiKind = 0;
    if (!pcName || !pcCode || !kReader.U32(uiDice) || !kReader.U32(uiKind))
        return false;
    // Copied into a string because the 10-byte field may have no terminator, while the lookup
    // below takes a C string.
    const std::string kCode = ReadCode(pcCode, 10);
    CAppPartyNetServices* pkServices = CAppPartyNetServices::Get();
    // The item name stays empty when the code is empty or the net services are absent; the dice
    // result is shown either way.
    const std::string kItem = pkServices && !kCode.empty() ? pkServices->GetItemNameByCode(kCode.c_str()) : "";
    Party()->ShowLootDiceResult(ReadCode(pcName, 27), kItem, static_cast<std::int32_t>(uiDice), uiKind);
    return true;
}
