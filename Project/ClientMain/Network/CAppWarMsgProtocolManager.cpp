/*
 * Sends challenges, answers and surrenders for duels and party battles as small fixed records, and
 * turns the server's messages into commands, notices or result texts. Handlers read the fields
 * they need before they act, and most create a command that carries the values to the game.
 * Starts, answers and member lists are queued on lane 1, while deaths, finishes, departures and
 * ring-outs pass through PostAtSeaAtOnce, which may run and delete the command on the spot. A
 * command must therefore be completely filled before it is handed over and not touched afterwards.
 * Result codes go through ShowResult, which limits each handler to its own list of codes.
 */
#include "CAppWarMsgProtocolManager.h"

#include <cstring>

#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppBattleServices.h"
#include "CAppChatGameServices.h"
#include "CAppCommandQueue.h"
#include "CAppMainActorHud.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetworkManager.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectRegistry.h"
#include "CAppStageManager.h"
#include "CmdDuel.h"
#include "CmdPartyBattle.h"
#include "CmdWarPvpRingOut.h"

namespace
{
// Copies the bit pattern instead of converting the value: 0.5f becomes 0x3F000000, where a numeric
// cast would give 0. memcpy does this without breaking the aliasing rules.
std::uint32_t FloatBits(float fValue)
{
    std::uint32_t uiBits = 0;
    std::memcpy(&uiBits, &fValue, sizeof uiBits);
    return uiBits;
}

// Shows the message of the result when the code is one of the handler's.
void ShowResult(std::uint32_t uiResult, std::initializer_list<std::uint32_t> kCodes)
{
    // The list limits what a handler may show, even if ResultKey knows more. A surrender result of
    // 20, for example, stays silent because that handler lists only 2, 4 and 5.
    for (std::uint32_t uiCode : kCodes)
    {
        if (uiCode != uiResult)
            continue;
        const char* pcKey = CAppWarMsgProtocolManager::ResultKey(uiResult);
        // Guards against a listed code for which ResultKey has no text; a new code needs an entry
        // in both places to become visible.
        if (pcKey)
            CAppChatGameServices::Get()->ShowMessage(pcKey, {});
        return;
    }
}

// Lane 1 of the command queue; the queue owns the command.
void Post(CAppCommandBase* pkCommand)
{
    CAppCommandQueue::GetInstance()->Post(1, pkCommand);
}

// At sea the command runs at once (a sea stage may end the fight before lane 1 runs); elsewhere it is posted.
void PostAtSeaAtOnce(CAppCommandBase* pkCommand)
{
    // Without a stage manager the command is posted, as it is on land.
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    if (pkStages && pkStages->IsSeaWorld())
    {
        // No queue takes ownership on this path, so the command is deleted here after it ran. It
        // must come from new, and the caller may not use it again.
        pkCommand->Execute();
        delete pkCommand;
        return;
    }
    Post(pkCommand);
}

// The leading u32 values of the payload; false when it is shorter.
template <std::size_t N> bool ReadValues(const char* pMsg, std::uint32_t uiLength, std::uint32_t (&auiValues)[N])
{
    // N comes from the caller's array, so the array's size decides how much is required: two
    // elements need 8 bytes. On failure the leading elements may already be filled, which is why
    // callers return without using them.
    CAppMsgReader kReader(pMsg, uiLength);
    for (std::uint32_t& uiValue : auiValues)
        if (!kReader.U32(uiValue))
            return false;
    return true;
}

// A u8 flag and a u32 length in milliseconds: a ring-out of the duel or a ring-off of the party battle.
template <class T> bool PostRingOut(const char* pMsg, std::uint32_t uiLength)
{
    // T can be any command with a SetRingOut that takes a bool and a length. The length stays in
    // milliseconds, and any nonzero flag byte counts as true.
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucFlag = 0;
    std::uint32_t uiMilliseconds = 0;
    if (!kReader.U8(ucFlag) || !kReader.U32(uiMilliseconds))
        return false;
    // Allocated only after both fields were read, so the early return above has nothing to free.
    auto* pkCommand = new T;
    pkCommand->SetRingOut(ucFlag != 0, uiMilliseconds);
    PostAtSeaAtOnce(pkCommand);
    return true;
}

// A challenge: the challenger's values, the answer time in milliseconds and the rate as a fraction.
bool AddNotice(const char* pMsg, std::uint32_t uiLength, bool bTeam)
{
    CAppMsgReader kReader(pMsg, uiLength);
    CAppBattleNotice kNotice;
    kNotice.m_bTeam = bTeam;
    // A team challenge carries one more value, which shifts the time and rate behind it: the
    // fields add up to 20 bytes for a team and 16 for a duel. m_bTeam tells the receiver of the
    // notice how many values are filled.
    const std::uint32_t uiValues = bTeam ? 3 : 2;
    for (std::uint32_t i = 0; i < uiValues; ++i)
        if (!kReader.U32(kNotice.m_auiValues[i]))
            return false;
    std::uint32_t uiMilliseconds = 0;
    float fRate = 0.0f;
    if (!kReader.U32(uiMilliseconds) || !kReader.FiniteF32(fRate))
        return false;
    // Without the battle services there is nobody to show the challenge to, so the message is
    // refused.
    CAppBattleServices* pkServices = CAppBattleServices::Get();
    if (!pkServices)
        return false;
    // Both units change here: 15000 milliseconds become 15.0 seconds, and a rate of 0.25 becomes
    // 25.
    kNotice.m_fLifeSeconds = static_cast<float>(uiMilliseconds) / 1000.0f;
    kNotice.m_fRate = fRate * 100.0f;
    pkServices->AddRequestNotice(kNotice);
    return true;
}
} // namespace

// Lists incoming subtypes only. Each request sent by this class has its result one number higher:
// 10 is answered by 11, 13 by 14, 25 by 26, 50 by 51, 53 by 54, 59 by 60 and 65 by 66.
const CAppMsgHandlerEntry CAppWarMsgProtocolManager::ms_akHandlers[] = {
    {1, &RecvAlterCampCode},       {2, &RecvWarDie},
    {3, &RecvWarFinish},           {11, &RecvWarPvpRequestResult},
    {12, &RecvWarPvpAsk},          {14, &RecvWarPvpAnswerResult},
    {15, &RecvWarPvpAnswer},       {20, &RecvWarPvpStart},
    {21, &RecvWarPvpFinish},       {26, &RecvSurrenderResult},
    {30, &RecvWarPvpRingOut},      {51, &RecvWarTvtAskResult},
    {52, &RecvWarTvtAsk},          {54, &RecvWarTvtAnswerResult},
    {55, &RecvWarTvtAnswer},       {56, &RecvWarTvtStart},
    {58, &RecvWarTvtMember},       {60, &RecvWarTvtCancelResult},
    {61, &RecvTvtFinish},          {62, &RecvTvtMemberOut},
    {66, &RecvTvtSurrenderResult}, {70, &RecvTvtRingOff},
    {71, &RecvTvtLiveMemberCount},
};

CAppWarMsgProtocolManager::CAppWarMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

// Callers must expect null while there is no network manager. The cast is unchecked, so FAMILY has
// to be registered with this class.
CAppWarMsgProtocolManager* CAppWarMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppWarMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
}

// The keys are string literals, so the returned pointer stays valid for the whole run and is never
// freed.
const char* CAppWarMsgProtocolManager::ResultKey(std::uint32_t uiResult)
{
    switch (uiResult)
    {
    case 2:
        return "IDO_BATTLENOW";
    case 4:
        return "TARGETPC_BATTLENOW";
    case 5:
        return "TARGETPC_FAR_FROMPC_MSG1";
    case 6:
        return "BATTLEERRORDISTDIE1";
    case 8:
        return "BATTLEERRORDISTDIE2";
    case 10:
        return "BATTLEERRORDISTLOGOFF";
    case 15:
        return "BATTLEERRORDISTNOEEROR";
    case 16:
        return "BATTLEERRORDISTSTART";
    case 19:
        return "BATTLEERRORDISTNOREADY";
    case 20:
    // Two codes share one text, so the message alone does not tell which of them arrived.
    case 26:
        return "BATTLEERRORNOPVP";
    case 21:
        return "PVPREQUESTREFUSE";
    case 23:
        return "BATTLEERRORENOUGHEXP";
    case 24:
        return "BATTLELEVELGAP";
    // Null means there is no text for the code; ShowResult then stays silent.
    default:
        return nullptr;
    }
}

// The rate travels as the raw bits of the float, exactly as given. No percentage is formed here,
// unlike in AddNotice, which multiplies a received rate by 100.
bool CAppWarMsgProtocolManager::SendWarPvpRequest(std::uint32_t uiSecondID, std::uint32_t uiObjectID, float fRate)
{
    CAppMsgWriter<12> kRecord;
    kRecord.U32(0, uiSecondID);
    kRecord.U32(4, uiObjectID);
    kRecord.U32(8, FloatBits(fRate));
    return SendMsg(10, kRecord.Data(), kRecord.Size());
}

// The answer comes first in this record, whereas RecvWarPvpAnswer reads the object id first. The
// two layouts are not interchangeable.
bool CAppWarMsgProtocolManager::SendWarPvpAnswer(std::uint32_t uiAnswer, std::uint32_t uiSecondID,
                                                 std::uint32_t uiObjectID)
{
    CAppMsgWriter<12> kRecord;
    kRecord.U32(0, uiAnswer);
    kRecord.U32(4, uiSecondID);
    kRecord.U32(8, uiObjectID);
    return SendMsg(13, kRecord.Data(), kRecord.Size());
}

// The request has no values of its own; it still goes out as a record of one byte, which is not
// set here.
bool CAppWarMsgProtocolManager::SendSurrender()
{
    CAppMsgWriter<1> kRecord;
    return SendMsg(25, kRecord.Data(), kRecord.Size());
}

// Same 12-byte layout as the duel's request; only the subtype, 50 instead of 10, tells them apart.
bool CAppWarMsgProtocolManager::SendWarTvtAskRequest(std::uint32_t uiSecondID, std::uint32_t uiObjectID, float fRate)
{
    CAppMsgWriter<12> kRecord;
    kRecord.U32(0, uiSecondID);
    kRecord.U32(4, uiObjectID);
    kRecord.U32(8, FloatBits(fRate));
    return SendMsg(50, kRecord.Data(), kRecord.Size());
}

// Carries three values after the answer, one more than the duel's, the same number AddNotice reads
// from a team challenge.
bool CAppWarMsgProtocolManager::SendWarTvtAnswer(std::uint32_t uiAnswer, std::uint32_t uiA, std::uint32_t uiB,
                                                 std::uint32_t uiC)
{
    CAppMsgWriter<16> kRecord;
    kRecord.U32(0, uiAnswer);
    kRecord.U32(4, uiA);
    kRecord.U32(8, uiB);
    kRecord.U32(12, uiC);
    return SendMsg(53, kRecord.Data(), kRecord.Size());
}

bool CAppWarMsgProtocolManager::SendWarTvtCancel()
{
    CAppMsgWriter<1> kRecord;
    return SendMsg(59, kRecord.Data(), kRecord.Size());
}

// Separate from SendSurrender because the party battle has its own subtype, 65 instead of 25.
bool CAppWarMsgProtocolManager::SendWarTvtSurrender()
{
    CAppMsgWriter<1> kRecord;
    return SendMsg(65, kRecord.Data(), kRecord.Size());
}

bool CAppWarMsgProtocolManager::RecvAlterCampCode(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiCode = 0;
    std::uint32_t uiID = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U32(uiCode) || !kReader.U32(uiID))
        return false;
    // The wire values are unsigned but the game takes them signed, so 0xFFFFFFFF arrives as -1.
    const auto iCode = static_cast<std::int32_t>(uiCode);
    const auto iID = static_cast<std::int32_t>(uiID);
    if (uiObjectID == GetAvatarObjectID())
    {
        // The HUD keeps them for every later avatar; the avatar there now takes them at once.
        CAppMainActorHud::SetPendingWarState(iCode, iID);
        // The avatar may be absent at this moment; the state kept by the HUD then covers the one
        // that comes later.
        if (CAppActorBase* pkAvatar = NiCastTo<CAppActorBase>(GetAvatar()))
            pkAvatar->SetCamp(iCode, iID);
        return true;
    }
    // Another actor takes them on the loader thread, in order with the object commands that build it.
    auto* pkCommand = new CmdWarAlterHTTCode;
    pkCommand->Set(uiObjectID, iCode, iID);
    CAppObjectCommandQueue::GetInstance()->PostLow(pkCommand);
    return true;
}

bool CAppWarMsgProtocolManager::RecvWarDie(const char* pMsg, std::uint32_t uiLength)
{
    // An array of one element makes ReadValues ask for exactly four bytes.
    std::uint32_t auiValues[1] = {};
    if (!ReadValues(pMsg, uiLength, auiValues))
        return false;
    auto* pkCommand = new CmdWarDieInform;
    pkCommand->Set(auiValues[0]);
    PostAtSeaAtOnce(pkCommand);
    return true;
}

bool CAppWarMsgProtocolManager::RecvWarFinish(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint8_t ucFlag = 0;
    std::uint8_t ucSkip = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U8(ucFlag) || !kReader.U8(ucSkip))
        return false;
    // A nonzero skip byte means the message is accepted but no command is made. The test follows
    // the complete read, so a truncated message is refused whatever this byte would say.
    if (ucSkip != 0)
        return true;
    auto* pkCommand = new CmdWarFinishInform;
    pkCommand->Set(uiObjectID, ucFlag != 0);
    PostAtSeaAtOnce(pkCommand);
    return true;
}

bool CAppWarMsgProtocolManager::RecvWarPvpRequestResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    if (!ReadResult(pMsg, uiLength, uiResult))
        return false;
    // The result only selects a text; a code outside the list, such as 0, shows nothing and the
    // message still counts as handled.
    ShowResult(uiResult, {2, 4, 5, 20, 21, 23, 24});
    return true;
}

bool CAppWarMsgProtocolManager::RecvWarPvpAsk(const char* pMsg, std::uint32_t uiLength)
{
    return AddNotice(pMsg, uiLength, false);
}

bool CAppWarMsgProtocolManager::RecvWarPvpAnswerResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    if (!ReadResult(pMsg, uiLength, uiResult))
        return false;
    // Code 26 is listed here but not for the request result. It leads to the same text as 20.
    ShowResult(uiResult, {2, 4, 5, 20, 26});
    return true;
}

bool CAppWarMsgProtocolManager::RecvWarPvpAnswer(const char* pMsg, std::uint32_t uiLength)
{
    // The command takes (answer, object id).
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiAnswer = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U32(uiAnswer))
        return false;
    auto* pkCommand = new CmdWarPvpAskInform;
    // The message holds the id first and the answer second, so they are swapped here. Both are
    // 32-bit unsigned values, so the compiler would not notice a wrong order.
    pkCommand->Set(uiAnswer, uiObjectID);
    Post(pkCommand);
    return true;
}

bool CAppWarMsgProtocolManager::RecvWarPvpStart(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiOpponent = 0;
    float afPos[3] = {};
    std::uint32_t uiValue = 0;
    std::uint32_t uiLimit = 0;
    // The fields make 24 bytes: the opponent, three position floats and two further values. The
    // first failed read ends the chain, before any command exists.
    if (!kReader.U32(uiOpponent) || !kReader.FiniteF32(afPos[0]) || !kReader.FiniteF32(afPos[1]) ||
        !kReader.FiniteF32(afPos[2]) || !kReader.U32(uiValue) || !kReader.U32(uiLimit))
        return false;
    auto* pkCommand = new CmdWarPvpStartInform;
    pkCommand->Set(uiOpponent, afPos[0], afPos[1], afPos[2], uiValue, uiLimit);
    // Queued on lane 1 even in a sea world, unlike the finish message below.
    Post(pkCommand);
    return true;
}

bool CAppWarMsgProtocolManager::RecvWarPvpFinish(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t auiValues[2] = {};
    if (!ReadValues(pMsg, uiLength, auiValues))
        return false;
    auto* pkCommand = new CmdWarPvpFinishInform;
    pkCommand->Set(auiValues[0], auiValues[1]);
    PostAtSeaAtOnce(pkCommand);
    return true;
}

// RecvTvtSurrenderResult forwards to this handler, so a change to the list of codes affects duels
// and party battles together.
bool CAppWarMsgProtocolManager::RecvSurrenderResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    if (!ReadResult(pMsg, uiLength, uiResult))
        return false;
    ShowResult(uiResult, {2, 4, 5});
    return true;
}

bool CAppWarMsgProtocolManager::RecvWarPvpRingOut(const char* pMsg, std::uint32_t uiLength)
{
    return PostRingOut<CmdWarPvpRingOut>(pMsg, uiLength);
}

bool CAppWarMsgProtocolManager::RecvWarTvtAskResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    if (!ReadResult(pMsg, uiLength, uiResult))
        return false;
    // The longest list of the handlers. Codes 6, 8, 10, 15, 16 and 19 are shown nowhere else, and
    // RecvWarTvtAnswerResult uses this same list.
    ShowResult(uiResult, {2, 4, 5, 6, 8, 10, 15, 16, 19, 20});
    return true;
}

bool CAppWarMsgProtocolManager::RecvWarTvtAsk(const char* pMsg, std::uint32_t uiLength)
{
    return AddNotice(pMsg, uiLength, true);
}

bool CAppWarMsgProtocolManager::RecvWarTvtAnswerResult(const char* pMsg, std::uint32_t uiLength)
{
    return RecvWarTvtAskResult(pMsg, uiLength);
}

bool CAppWarMsgProtocolManager::RecvWarTvtAnswer(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiAnswer = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U32(uiAnswer))
        return false;
    auto* pkCommand = new CmdWarTvtAnswerInform;
    // As with the duel's answer, the order changes from (id, answer) on the wire to (answer, id)
    // in the command.
    pkCommand->Set(uiAnswer, uiObjectID);
    Post(pkCommand);
    return true;
}

bool CAppWarMsgProtocolManager::RecvWarTvtStart(const char* pMsg, std::uint32_t uiLength)
{
    // u32 opposing party id; the map code in 7 bytes; three f32; u32 (unused); u32 countdown in milliseconds; f32
    // rate (a fraction, passed as a percentage).
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiPartyID = 0;
    // Eight zeroed bytes for a code of seven: the last byte is never written, so the text is
    // terminated even when all seven are used.
    char acMapCode[8] = {};
    float afPos[3] = {};
    std::uint32_t uiValue = 0;
    std::uint32_t uiMilliseconds = 0;
    float fRate = 0.0f;
    if (!kReader.U32(uiPartyID) || !kReader.Bytes(acMapCode, 7) || !kReader.FiniteF32(afPos[0]) ||
        !kReader.FiniteF32(afPos[1]) || !kReader.FiniteF32(afPos[2]) || !kReader.U32(uiValue) ||
        !kReader.U32(uiMilliseconds) || !kReader.FiniteF32(fRate))
        return false;
    auto* pkCommand = new CmdWarTvtStartInform;
    // The countdown stays in milliseconds, unlike the seconds AddNotice produces, while the rate
    // is scaled in the same way: 0.1 becomes 10.
    pkCommand->Set(static_cast<std::int32_t>(uiPartyID), acMapCode, afPos[0], afPos[1], afPos[2], uiValue,
                   uiMilliseconds, fRate * 100.0f);
    Post(pkCommand);
    return true;
}

bool CAppWarMsgProtocolManager::RecvWarTvtMember(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiPartyID = 0;
    std::uint8_t ucValue = 0;
    std::uint8_t ucCount = 0;
    // The count comes from the message, so Holds checks that this many records of TVT_MEMBER_SIZE
    // really follow. The reads before it also prove a length of at least 4 + 1 + 1 = 6 bytes, so
    // uiLength - 6 below cannot wrap around.
    if (!kReader.U32(uiPartyID) || !kReader.U8(ucValue) || !kReader.U8(ucCount) ||
        !kReader.Holds(ucCount, TVT_MEMBER_SIZE))
        return false;
    // The records follow the six header bytes; the command keeps at most six of them.
    auto* pkCommand = new CmdWarTvtMemberInform;
    // Set can still refuse the records. The command has not been handed to a queue at that point,
    // so it has to be deleted here.
    if (!pkCommand->Set(static_cast<std::int32_t>(uiPartyID), ucValue, ucCount, pMsg + 6, uiLength - 6))
    {
        delete pkCommand;
        return false;
    }
    Post(pkCommand);
    return true;
}

bool CAppWarMsgProtocolManager::RecvWarTvtCancelResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    if (ReadResult(pMsg, uiLength, uiResult))
        ShowResult(uiResult, {2, 4, 5});
    return false;
}

bool CAppWarMsgProtocolManager::RecvTvtFinish(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t auiValues[2] = {};
    if (!ReadValues(pMsg, uiLength, auiValues))
        return false;
    auto* pkCommand = new CmdTvtFinishInform;
    // The party id is signed in the command, so it is converted here; the second value passes
    // through unchanged.
    pkCommand->Set(static_cast<std::int32_t>(auiValues[0]), auiValues[1]);
    PostAtSeaAtOnce(pkCommand);
    return true;
}

bool CAppWarMsgProtocolManager::RecvTvtMemberOut(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t auiValues[3] = {};
    if (!ReadValues(pMsg, uiLength, auiValues))
        return false;
    auto* pkCommand = new CmdTvtMemberOutInform;
    // Three values, 12 bytes in all; only the first, the party id, is converted to signed.
    pkCommand->Set(static_cast<std::int32_t>(auiValues[0]), auiValues[1], auiValues[2]);
    PostAtSeaAtOnce(pkCommand);
    return true;
}

bool CAppWarMsgProtocolManager::RecvTvtSurrenderResult(const char* pMsg, std::uint32_t uiLength)
{
    return RecvSurrenderResult(pMsg, uiLength);
}

// Same payload and path as the duel's ring-out; only the command type differs, so a change in
// PostRingOut reaches both.
bool CAppWarMsgProtocolManager::RecvTvtRingOff(const char* pMsg, std::uint32_t uiLength)
{
    return PostRingOut<CmdTvtRingOffInform>(pMsg, uiLength);
}

bool CAppWarMsgProtocolManager::RecvTvtLiveMemberCount(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiPartyID = 0;
    std::uint16_t usCount = 0;
    // The count is 16 bits wide, so ReadValues, which reads only u32 values, does not fit; the
    // payload needs 4 + 2 = 6 bytes.
    if (!kReader.U32(uiPartyID) || !kReader.U16(usCount))
        return false;
    auto* pkCommand = new CmdTvtCountLiveMemberInform;
    pkCommand->Set(static_cast<std::int32_t>(uiPartyID), usCount);
    // Goes through the queue in every world, whereas RecvTvtMemberOut runs its command at once at
    // sea.
    Post(pkCommand);
    return true;
}
