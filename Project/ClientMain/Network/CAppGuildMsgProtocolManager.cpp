/*
 * Turns the player's guild actions into numbered messages and applies the server's guild messages
 * to the guild info, the guild services and the message display. Sending methods check their text,
 * or refuse during a port war stage, before they fill a fixed-offset record and call SendMsg.
 * Received numbers reach static handlers through ms_akHandlers; a fixed field that is cut short
 * makes the handler reading it return false. File-scope state joins messages that belong together:
 * a transfer ask keeps its ID and name for the answer, and an introduction request keeps its guild
 * ID for the reply.
 */
#include "CAppGuildMsgProtocolManager.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "AppTextUtil.h"
#include "CAppChatGameServices.h"
#include "CAppGuildInfo.h"
#include "CAppGuildMemberGrade.h"
#include "GuildClassText.h"
#include "CAppGuildServices.h"
#include "CAppGuildWarMsgProtocolManager.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetMessageBox.h"
#include "CAppNetworkManager.h"
#include "CAppObjectRegistry.h"
#include "CAppStringTable.h"
#include "CAppUserActor.h"
#include "CAppUserShip.h"

namespace
{
// The ID from the last transfer ask received; SendAnswerGuildTransfer sends it back, so the ask
// must come before the answer.
std::uint32_t s_uiPendingTransferID = 0;
std::string s_kPendingTransferName;
// The guild last asked about in SendRequestGuildIntroduce, kept because the reply names no guild.
std::uint32_t s_uiIntroduceRequestID = 0;

// The most units taken from a transfer ask's name; the message may hold fewer.
constexpr std::uint32_t TRANSFER_NAME_UNITS = 33;
// The fixed width of a member's info text, the same in the request that changes it (49) and the
// message that brings it (48).
constexpr std::uint32_t MEMBER_TEXT_UNITS = 129;

void Show(const char* pcKey, std::vector<std::string> kArgs = {})
{
    CAppChatGameServices::Get()->ShowMessage(pcKey, kArgs);
}

// The text as UTF-16 units, apostrophes as U+FEFE (without the terminator).
std::vector<WCHAR> WideUnits(const char* pcText)
{
    // A null text gives an empty list, the same as an empty one, so senders need a single check
    // for both.
    std::vector<WCHAR> kUnits;
    if (!pcText)
        return kUnits;
    for (const WCHAR* pwc = ConvertToWide(pcText, true); *pwc; ++pwc)
        kUnits.push_back(*pwc);
    return kUnits;
}

// Writes two bytes for each unit from uiOffset on, so unit 3 at offset 4 lands at byte 10. No
// terminator is written: callers leave room for it in the record. The caller must also have
// checked the length, since nothing is cut here.
template <std::uint32_t SIZE>
void PutUnits(CAppMsgWriter<SIZE>& kRecord, std::uint32_t uiOffset, const std::vector<WCHAR>& kUnits)
{
    for (std::size_t i = 0; i < kUnits.size(); ++i)
        kRecord.U16(uiOffset + static_cast<std::uint32_t>(2 * i), static_cast<std::uint16_t>(kUnits[i]));
}

// The UTF-16 text of at most uiUnits units at pc (ending at its terminator), apostrophes restored.
std::string WideText(const char* pc, std::uint32_t uiUnits)
{
    std::vector<WCHAR> kUnits;
    // One place of the conversion buffer is left for the terminator added below; a longer text is
    // cut.
    uiUnits = std::min(uiUnits, CONVERT_BUFFER_SIZE - 1);
    for (std::uint32_t i = 0; i < uiUnits; ++i)
    {
        // Each unit is put together from two bytes, low byte first, so the text may start at an
        // odd address: bytes 0x41 0x00 give 0x0041, the letter A.
        const auto* puc = reinterpret_cast<const std::uint8_t*>(pc + 2 * i);
        const WCHAR wc = static_cast<WCHAR>(puc[0] | (puc[1] << 8));
        if (wc == 0)
            break;
        kUnits.push_back(wc);
    }
    // The loop stops before the terminator or may never meet one, so it is added here for the
    // conversion.
    kUnits.push_back(0);
    return ConvertToMultiByte(kUnits.data(), true);
}

// A text field of uiUnits units at the reader's position; false when the payload ends inside it.
bool ReadWide(CAppMsgReader& kReader, std::uint32_t uiUnits, std::string& kOut)
{
    // The span covers the whole field even when the text ends early, so the reader stands at the
    // next field afterwards. A field of 14 units always takes 28 bytes.
    const char* pc = kReader.Span(2 * uiUnits);
    if (!pc)
        return false;
    kOut = WideText(pc, uiUnits);
    return true;
}

// The text from the reader's position to its terminator or the payload's end.
std::string ReadTailText(CAppMsgReader& kReader)
{
    // An odd last byte is left out: 7 remaining bytes give 3 units.
    const std::uint32_t uiUnits = kReader.Remaining() / 2;
    const char* pc = kReader.Span(2 * uiUnits);
    return pc ? WideText(pc, uiUnits) : std::string();
}

// A received text the keyword filter holds is replaced by the filter's notice.
std::string Filtered(const std::string& kText)
{
    // The filter's verdict covers the text as a whole: one hit replaces all of it, not just the
    // word found.
    if (CAppChatGameServices::Get()->IsFilteredWhisper(kText.c_str()))
        return CAppStringTable::Get()->GetString("CHATTING_MSG_FILTERING");
    return kText;
}

// The guild block shared by the answer to a join request (23), the decision on it (27) and the
// answer to an accepted invitation (43). The fields stand in wire order.
struct GuildSummary
{
    std::uint32_t m_uiGuildID = 0;
    std::uint32_t m_uiMemberGrade = 0;
    std::string m_kName;
    std::uint32_t m_uiGrade = 0;
    std::string m_kMaster;
    std::uint32_t m_uiPoints = 0;
};

// The order of the reads is the wire layout and must not change. The chain stops at the first
// field that fails and leaves the rest at their defaults, so callers use the summary only when
// this returns true.
bool ReadSummary(CAppMsgReader& kReader, GuildSummary& kOut)
{
    return kReader.U32(kOut.m_uiGuildID) && kReader.U32(kOut.m_uiMemberGrade) &&
           ReadWide(kReader, CAppGuildMsgProtocolManager::GUILD_NAME_UNITS, kOut.m_kName) &&
           kReader.U32(kOut.m_uiGrade) && ReadWide(kReader, CAppGuildMsgProtocolManager::NAME_UNITS, kOut.m_kMaster) &&
           kReader.U32(kOut.m_uiPoints);
}

// The own guild becomes the summary's guild; the player's own points start at 0.
void TakeSummary(const GuildSummary& kSummary)
{
    // The own member ID and the emblem are not in the summary, so they are not touched here;
    // RecvGuildJoinAskResult sets the member ID itself and the emblem comes with message 19.
    CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    pkInfo->SetGuildID(static_cast<std::int32_t>(kSummary.m_uiGuildID));
    pkInfo->SetGuildName(kSummary.m_kName);
    pkInfo->SetGrade(static_cast<std::int32_t>(kSummary.m_uiGrade));
    pkInfo->SetMemberGrade(static_cast<std::int32_t>(kSummary.m_uiMemberGrade));
    pkInfo->SetMasterName(kSummary.m_kMaster);
    pkInfo->SetPoint(static_cast<std::int32_t>(kSummary.m_uiPoints));
    pkInfo->SetMyPoint(0);
}

// The grade is read into an unsigned local because the reader fills unsigned words while the entry
// keeps a signed one. On failure the entry may be partly filled and must be dropped.
bool ReadListEntry(CAppMsgReader& kReader, CAppGuildListEntry& kOut)
{
    std::uint32_t uiGrade = 0;
    if (!kReader.U32(kOut.m_uiGuildID) ||
        !ReadWide(kReader, CAppGuildMsgProtocolManager::GUILD_NAME_UNITS, kOut.m_kName) || !kReader.U32(uiGrade) ||
        !ReadWide(kReader, CAppGuildMsgProtocolManager::NAME_UNITS, kOut.m_kMaster))
        return false;
    kOut.m_iGrade = static_cast<std::int32_t>(uiGrade);
    return true;
}

// Compared as signed, since the guild info keeps its ID that way: 0xFFFFFFFF on the wire equals a
// stored -1.
bool OwnGuild(std::uint32_t uiGuildID)
{
    return static_cast<std::int32_t>(uiGuildID) == CAppGuildInfo::GetInstance()->GetGuildID();
}

// The guild's data, its members and its applicants are forgotten.
void ClearGuild(CAppGuildServices& kGuild)
{
    // The name is lost here, so a message that needs the guild's name has to be shown before this
    // call.
    CAppGuildInfo::GetInstance()->Reset();
    kGuild.ClearMembers();
    kGuild.ClearCandidates();
}
} // namespace

// The direct answer to a request carries the request's number plus one: create is sent as 1 and
// answered by 2, leave is 33 and 34. Where that answer is ignored (15, 42, 52, 61, 66), the number
// after it brings the content: 16 the notice, 53 the new member grade, 67 the new introduction. A
// new message needs its line here to reach a handler.
const CAppMsgHandlerEntry CAppGuildMsgProtocolManager::ms_akHandlers[] = {
    {2, &RecvCreateGuildResult},
    {4, &RecvDissolveGuildResult},
    {6, &RecvGuildList},
    {7, &RecvGuildListAdd},
    {8, &RecvGuildDissolved},
    {9, &RecvGuildListRemove},
    {10, &RecvGuildGradeChanged},
    {11, &RecvIgnored},
    {13, &RecvUpgradeGuildResult},
    {15, &RecvIgnored},
    {16, &RecvGuildNotice},
    {18, &RecvSelectGuildEmblemResult},
    {19, &RecvGuildEmblem},
    {23, &RecvGuildJoinAskResult},
    {24, &RecvGuildCandidateAdd},
    {26, &RecvAnswerGuildCandidateResult},
    {27, &RecvGuildJoinAskAnswered},
    {28, &RecvGuildMemberAdd},
    {29, &RecvGuildMemberRemove},
    {32, &RecvGuildMemberLogin},
    {34, &RecvLeaveGuildResult},
    {36, &RecvCancelGuildJoinAskResult},
    {37, &RecvGuildCandidateRemove},
    {39, &RecvGuildInviteResult},
    {40, &RecvGuildInvite},
    {42, &RecvIgnored},
    {43, &RecvAnswerGuildInviteResult},
    {45, &RecvGuildMemberKickResult},
    {48, &RecvMemberInfoText},
    {50, &RecvChangeMyInfoTextResult},
    {52, &RecvIgnored},
    {53, &RecvGuildMemberGradeChanged},
    {56, &RecvGuildMemberValue},
    {58, &RecvChangeGuildMasterResult},
    {59, &RecvGuildTransferAsk},
    {61, &RecvIgnored},
    {62, &RecvGuildTransferAnswer},
    {64, &RecvGuildIntroduce},
    {66, &RecvIgnored},
    {67, &RecvGuildIntroduceChanged},
    {68, &RecvObjectGuildInfo},
    {70, &RecvGuildMemberName},
    {156, &RecvGuildMemberClass},
};

CAppGuildMsgProtocolManager::CAppGuildMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

CAppGuildMsgProtocolManager* CAppGuildMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    // The cast relies on the manager registered under this family being of this class.
    return pkNetwork ? static_cast<CAppGuildMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
}

std::uint32_t CAppGuildMsgProtocolManager::GetPendingTransferID()
{
    return s_uiPendingTransferID;
}

const std::string& CAppGuildMsgProtocolManager::GetPendingTransferName()
{
    return s_kPendingTransferName;
}

std::uint32_t CAppGuildMsgProtocolManager::GetIntroduceRequestID()
{
    return s_uiIntroduceRequestID;
}

const char* CAppGuildMsgProtocolManager::MemberGradeKey(std::int32_t iGrade)
{
    return GetGuildMemberGradeKey(iGrade);
}

const char* CAppGuildMsgProtocolManager::ClassKey(std::uint32_t uiClass)
{
    return GuildClassKey(uiClass);
}

// True means that the stage forbids the action and the failure box with pcKey was shown. The
// senders that ask this first then return true as well, although nothing was sent, so their result
// alone does not prove that a request went out.
bool CAppGuildMsgProtocolManager::IsGuardedInPortWar(const char* pcKey)
{
    if (!CAppGuildWarMsgProtocolManager::IsPortWarStage())
        return false;
    ShowNetBox("FAILURE", pcKey);
    return true;
}

bool CAppGuildMsgProtocolManager::SendCreateGuild(const char* pcName)
{
    // An empty or null name is refused silently, while a name that is too long tells the player.
    const std::vector<WCHAR> kUnits = WideUnits(pcName);
    if (kUnits.empty())
        return false;
    // Counted in UTF-16 units, not bytes: 13 pass and 14 are refused.
    if (kUnits.size() >= 14)
    {
        Show("GUILD_NAMELENGTH_MSG1");
        return false;
    }
    CAppMsgWriter<2 * GUILD_NAME_UNITS> kRecord;
    PutUnits(kRecord, 0, kUnits);
    // The whole name field is sent whatever the length of the name.
    return SendMsg(1, kRecord.Data(), kRecord.Size());
}

bool CAppGuildMsgProtocolManager::SendDissolveGuild()
{
    if (IsGuardedInPortWar("GW_NOTBREAKUP"))
        return true;
    CAppMsgWriter<4> kRecord;
    kRecord.U32(0, static_cast<std::uint32_t>(CAppGuildInfo::GetInstance()->GetGuildID()));
    return SendMsg(3, kRecord.Data(), kRecord.Size());
}

bool CAppGuildMsgProtocolManager::SendRequestGuildList()
{
    // The request has no content; a single byte is sent as its payload. RecvGuildList sends it
    // again for each further page.
    CAppMsgWriter<1> kRecord;
    return SendMsg(5, kRecord.Data(), kRecord.Size());
}

bool CAppGuildMsgProtocolManager::SendUpgradeGuild(std::uint8_t ucItemPosition)
{
    if (IsGuardedInPortWar("GW_NOTALTERATION"))
        return true;
    // Guild ID at offset 0 and the item's position at 4, which makes 5 bytes without padding.
    CAppMsgWriter<5> kRecord;
    kRecord.U32(0, static_cast<std::uint32_t>(CAppGuildInfo::GetInstance()->GetGuildID()));
    kRecord.U8(4, ucItemPosition);
    return SendMsg(12, kRecord.Data(), kRecord.Size());
}

bool CAppGuildMsgProtocolManager::SendChangeGuildNotice(const char* pcText)
{
    const std::vector<WCHAR> kUnits = WideUnits(pcText);
    // Refused without a message to the player. An empty text passes and sends only the ID and a
    // terminator, which clears the notice.
    if (kUnits.size() > MAX_TEXT)
        return false;
    CAppMsgWriter<4 + 2 * (MAX_TEXT + 1)> kRecord;
    kRecord.U32(0, static_cast<std::uint32_t>(CAppGuildInfo::GetInstance()->GetGuildID()));
    PutUnits(kRecord, 4, kUnits);
    // Only the part in use is sent: the ID, the units and one terminator. A text of 10 units gives
    // 4 + 2 * 11 = 26 bytes, although the record has room for MAX_TEXT units.
    return SendMsg(14, kRecord.Data(), static_cast<std::uint16_t>(4 + 2 * (kUnits.size() + 1)));
}

bool CAppGuildMsgProtocolManager::SendSelectGuildEmblem(std::uint32_t uiEmblem)
{
    CAppMsgWriter<4> kRecord;
    kRecord.U32(0, uiEmblem);
    return SendMsg(17, kRecord.Data(), kRecord.Size());
}

// Laid out like the notice change, with the wanted guild's ID in place of the own one. The text
// may be empty; one above MAX_TEXT units is refused silently.
bool CAppGuildMsgProtocolManager::SendGuildJoinAsk(std::uint32_t uiGuildID, const char* pcText)
{
    const std::vector<WCHAR> kUnits = WideUnits(pcText);
    if (kUnits.size() > MAX_TEXT)
        return false;
    CAppMsgWriter<4 + 2 * (MAX_TEXT + 1)> kRecord;
    kRecord.U32(0, uiGuildID);
    PutUnits(kRecord, 4, kUnits);
    return SendMsg(22, kRecord.Data(), static_cast<std::uint16_t>(4 + 2 * (kUnits.size() + 1)));
}

bool CAppGuildMsgProtocolManager::SendAnswerGuildCandidate(bool bAccept, std::uint32_t uiCharacterID)
{
    if (IsGuardedInPortWar("GW_NOTJOIN2"))
        return true;
    CAppMsgWriter<5> kRecord;
    // The answer comes first, so the ID starts at the odd offset 1.
    kRecord.U8(0, bAccept ? 1 : 0);
    kRecord.U32(1, uiCharacterID);
    return SendMsg(25, kRecord.Data(), kRecord.Size());
}

bool CAppGuildMsgProtocolManager::SendLeaveGuild()
{
    if (IsGuardedInPortWar("GW_NOTWITHDRAWAL"))
        return true;
    CAppMsgWriter<4> kRecord;
    // The server is given the player's own member ID, not the guild's. RecvLeaveGuildResult clears
    // the guild data once the answer is a success.
    kRecord.U32(0, static_cast<std::uint32_t>(CAppGuildInfo::GetInstance()->GetOwnMemberID()));
    return SendMsg(33, kRecord.Data(), kRecord.Size());
}

bool CAppGuildMsgProtocolManager::SendCancelGuildJoinAsk()
{
    CAppMsgWriter<4> kRecord;
    // Works because RecvGuildJoinAskResult stored the own member ID when the join request was
    // accepted for waiting.
    kRecord.U32(0, static_cast<std::uint32_t>(CAppGuildInfo::GetInstance()->GetOwnMemberID()));
    return SendMsg(35, kRecord.Data(), kRecord.Size());
}

bool CAppGuildMsgProtocolManager::SendGuildInvite(const char* pcName)
{
    // The stage is checked before the name, so during a port war the player sees that refusal even
    // for an empty name.
    if (IsGuardedInPortWar("GW_NOTINVITATION"))
        return true;
    const std::vector<WCHAR> kUnits = WideUnits(pcName);
    if (kUnits.empty())
    {
        Show("GUILD_INVITE_CHARNAME_MSG");
        return false;
    }
    // One unit of the field is kept for the terminator, so NAME_UNITS - 1 is the longest name
    // accepted.
    if (kUnits.size() > NAME_UNITS - 1)
    {
        Show("CHARCREATE_NAME_LENGTH_MSG");
        return false;
    }
    CAppMsgWriter<2 * NAME_UNITS> kRecord;
    PutUnits(kRecord, 0, kUnits);
    return SendMsg(38, kRecord.Data(), kRecord.Size());
}

bool CAppGuildMsgProtocolManager::SendAnswerGuildInvite(std::uint32_t uiFirstID, std::uint32_t uiSecondID,
                                                        std::uint8_t ucAnswer, const char* pcGuildName)
{
    // Answers 1 and 2 are the ones that do not join, and the player is told at once, before the
    // message is sent. A null guild name is shown as empty text.
    if (ucAnswer == 1 || ucAnswer == 2)
        Show("JOINGUILD_FAIL_MSG2", {pcGuildName ? pcGuildName : ""});
    CAppMsgWriter<9> kRecord;
    // The two IDs go back as RecvGuildInvite handed them to the invitation prompt.
    kRecord.U32(0, uiFirstID);
    kRecord.U32(4, uiSecondID);
    kRecord.U8(8, ucAnswer);
    return SendMsg(41, kRecord.Data(), kRecord.Size());
}

bool CAppGuildMsgProtocolManager::SendGuildMemberKick(std::uint32_t uiCharacterID)
{
    if (IsGuardedInPortWar("GW_NOTLEAVE"))
        return true;
    CAppMsgWriter<4> kRecord;
    kRecord.U32(0, uiCharacterID);
    return SendMsg(44, kRecord.Data(), kRecord.Size());
}

bool CAppGuildMsgProtocolManager::SendRequestMemberInfoText(std::uint32_t uiCharacterID)
{
    CAppMsgWriter<4> kRecord;
    kRecord.U32(0, uiCharacterID);
    return SendMsg(47, kRecord.Data(), kRecord.Size());
}

bool CAppGuildMsgProtocolManager::SendChangeMyInfoText(const char* pcText)
{
    const std::vector<WCHAR> kUnits = WideUnits(pcText);
    if (kUnits.size() > MAX_TEXT)
        return false;
    CAppMsgWriter<4 + 2 * MEMBER_TEXT_UNITS> kRecord;
    kRecord.U32(0, static_cast<std::uint32_t>(CAppGuildInfo::GetInstance()->GetOwnMemberID()));
    PutUnits(kRecord, 4, kUnits);
    // The full text field is sent, unlike the notice, where the length follows the text.
    return SendMsg(49, kRecord.Data(), kRecord.Size());
}

bool CAppGuildMsgProtocolManager::SendChangeGuildMemberGrade(std::uint32_t uiGrade, std::uint32_t uiCharacterID)
{
    if (IsGuardedInPortWar("GW_NOTALTERATION"))
        return true;
    CAppMsgWriter<8> kRecord;
    // The character goes first on the wire, the reverse of the parameter order.
    kRecord.U32(0, uiCharacterID);
    kRecord.U32(4, uiGrade);
    return SendMsg(51, kRecord.Data(), kRecord.Size());
}

bool CAppGuildMsgProtocolManager::SendChangeGuildMaster(std::uint32_t uiCharacterID)
{
    if (IsGuardedInPortWar("GW_NOTTRANSFER"))
        return true;
    CAppMsgWriter<8> kRecord;
    // The guild and then the new master; the member list is not changed here but when the server
    // reports the new grade (53).
    kRecord.U32(0, static_cast<std::uint32_t>(CAppGuildInfo::GetInstance()->GetGuildID()));
    kRecord.U32(4, uiCharacterID);
    return SendMsg(57, kRecord.Data(), kRecord.Size());
}

bool CAppGuildMsgProtocolManager::SendAnswerGuildTransfer(bool bRefuse)
{
    CAppMsgWriter<5> kRecord;
    // Byte 4 is 1 for a refusal and 0 for consent, the values RecvGuildTransferAnswer reads on the
    // other side.
    kRecord.U32(0, s_uiPendingTransferID);
    kRecord.U8(4, bRefuse ? 1 : 0);
    return SendMsg(60, kRecord.Data(), kRecord.Size());
}

bool CAppGuildMsgProtocolManager::SendRequestGuildIntroduce(std::uint32_t uiGuildID)
{
    // Stored before the request goes out, so that it is in place when the reply arrives.
    s_uiIntroduceRequestID = uiGuildID;
    CAppMsgWriter<4> kRecord;
    kRecord.U32(0, uiGuildID);
    return SendMsg(63, kRecord.Data(), kRecord.Size());
}

bool CAppGuildMsgProtocolManager::SendChangeGuildIntroduce(const char* pcText)
{
    const std::vector<WCHAR> kUnits = WideUnits(pcText);
    // The introduction has its own limit, MAX_INTRODUCTION, and its record is sent at full size. A
    // longer text is refused without a message.
    if (kUnits.size() > MAX_INTRODUCTION)
        return false;
    CAppMsgWriter<4 + 2 * (MAX_INTRODUCTION + 1)> kRecord;
    kRecord.U32(0, static_cast<std::uint32_t>(CAppGuildInfo::GetInstance()->GetGuildID()));
    PutUnits(kRecord, 4, kUnits);
    return SendMsg(65, kRecord.Data(), kRecord.Size());
}

bool CAppGuildMsgProtocolManager::RecvCreateGuildResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    // Only the length is checked here, a result or summary block and one more byte; the services
    // read the fields from the raw payload themselves.
    if (!pMsg || uiLength < SUMMARY_SIZE + 1 || !pkGuild)
        return false;
    pkGuild->OnCreateGuildResult(pMsg, uiLength);
    return true;
}

bool CAppGuildMsgProtocolManager::RecvDissolveGuildResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    std::uint32_t uiResult = 0;
    if (!pkGuild || !ReadResult(pMsg, uiLength, uiResult))
        return false;
    if (uiResult == 0)
    {
        Show("GUILD_DISSOLVE_MSG3");
        pkGuild->ResetGuild();
    }
    // The lock is released for a refused request too, so that the player can try again; only
    // success resets the guild.
    pkGuild->SetLeaveLock(false);
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildList(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint16_t usMore = 0;
    std::uint16_t usCount = 0;
    // Holds checks that all usCount entries are present before the first is added, so a page cut
    // short adds nothing. A count of 0 is valid and only reports the page as loaded.
    if (!pkGuild || !kReader.U32(uiResult) || uiResult != 0 || !kReader.U16(usMore) || !kReader.U16(usCount) ||
        !kReader.Holds(usCount, LIST_ENTRY_SIZE))
        return false;
    for (std::uint16_t i = 0; i < usCount; ++i)
    {
        CAppGuildListEntry kEntry;
        if (!ReadListEntry(kReader, kEntry))
            return false;
        pkGuild->AddListEntry(kEntry);
    }
    pkGuild->OnGuildListPageLoaded();
    // A nonzero mark means that more pages follow. The next is asked for only after this one has
    // been added, so the list is loaded page by page until the mark is 0.
    if (usMore != 0)
        if (CAppGuildMsgProtocolManager* pkManager = Get())
            pkManager->SendRequestGuildList();
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildListAdd(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    CAppMsgReader kReader(pMsg, uiLength);
    CAppGuildListEntry kEntry;
    if (!pkGuild || !ReadListEntry(kReader, kEntry))
        return false;
    kEntry.m_iGrade = 0; // the list does not read this entry's grade
    pkGuild->AddListEntry(kEntry);
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildDissolved(const char*, std::uint32_t)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    if (!pkGuild)
        return false;
    // The guild is reset without reading the payload, since the message itself says that the guild
    // is gone.
    pkGuild->ResetGuild();
    Show("GUILD_DISSOLVE_CHAR_LEAVE_MSG");
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildListRemove(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    std::uint32_t uiGuildID = 0;
    // The single word here is a guild ID, not a result code; ReadResult serves to read it.
    if (!pkGuild || !ReadResult(pMsg, uiLength, uiGuildID))
        return false;
    pkGuild->RemoveListEntry(uiGuildID);
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildGradeChanged(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiGuildID = 0;
    std::uint32_t uiGrade = 0;
    if (!kReader.U32(uiGuildID) || !kReader.U32(uiGrade))
        return false;
    // This is the grade of the guild, not of a member. A message about another guild is accepted
    // and changes nothing.
    if (OwnGuild(uiGuildID))
        CAppGuildInfo::GetInstance()->SetGrade(static_cast<std::int32_t>(uiGrade));
    return true;
}

bool CAppGuildMsgProtocolManager::RecvIgnored(const char*, std::uint32_t)
{
    // Listed numbers that need no action are accepted here, so they count as handled.
    return true;
}

bool CAppGuildMsgProtocolManager::RecvUpgradeGuildResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiGrade = 0;
    std::uint8_t ucLimit = 0;
    if (!pkGuild || !kReader.U32(uiResult))
        return false;
    // Results 7 and 9 have their own text in the NPC dialog; every other failure leaves without
    // one.
    if (uiResult == 7)
    {
        pkGuild->SetNpcDialogScript(3, "GUILDUPGRADE_ERR_MSG1");
        return false;
    }
    if (uiResult == 9)
    {
        pkGuild->SetNpcDialogScript(-1, "GUILDGRADEUPNEEDLOGIN");
        return false;
    }
    // The grade and the member limit are read only after success, so a failure answer may be just
    // the result word.
    if (uiResult != 0 || !kReader.U32(uiGrade) || !kReader.U8(ucLimit))
        return false;
    CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    // Grade 0 for a player of member grade 5 with the NPC dialog open is taken as the end of a
    // guild's creation, not an upgrade. This looks at the member grade already stored, so that has
    // to be set before this message arrives.
    if (uiGrade == 0 && pkInfo->GetMemberGrade() == 5 && pkGuild->IsNpcDialogOpen())
    {
        pkGuild->SetNpcDialogScript(-1, "GUILDCREATE_SUCCESS_MSG1");
        Show("GUILDCREATE_SUCCESS_MSG2");
    }
    pkInfo->SetGrade(static_cast<std::int32_t>(uiGrade));
    pkInfo->SetMaxMember(ucLimit);
    pkGuild->OnUpgraded();
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildNotice(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    // The leading word is stepped over without a check, and the text runs to its terminator or the
    // end of the payload. An empty tail sets an empty notice.
    if (!kReader.Skip(4))
        return false;
    CAppGuildInfo::GetInstance()->SetNotice(Filtered(ReadTailText(kReader)));
    return true;
}

bool CAppGuildMsgProtocolManager::RecvSelectGuildEmblemResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    std::uint32_t uiResult = 0;
    if (!pkGuild || !ReadResult(pMsg, uiLength, uiResult))
        return false;
    // On success the services apply the emblem they hold as selected, since the answer does not
    // carry it. Codes other than 0, 31, 32 and 33 pass without a message.
    if (uiResult == 0)
        pkGuild->ApplySelectedEmblem();
    else if (uiResult == 31)
        Show("GUILD_EMBLEM_ALREADYUSE");
    else if (uiResult == 32 || uiResult == 33)
        Show("GUILD_EMBLEM_NOTPROMOTION");
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildEmblem(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiEmblem = 0;
    // Two words stand before the emblem and are not used.
    if (!kReader.Skip(8) || !kReader.U32(uiEmblem))
        return false;
    CAppGuildInfo::GetInstance()->SetEmblem(CAppGuildEmblem{uiEmblem});
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildJoinAskResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiOwnID = 0;
    GuildSummary kSummary;
    if (!pkGuild || !kReader.U32(uiResult))
        return false;
    // Only result 0 carries the member ID and the summary; the other codes are a single word.
    switch (uiResult)
    {
    case 0:
        if (!kReader.U32(uiOwnID) || !ReadSummary(kReader, kSummary))
            return false;
        // The guild info takes the guild while the request is still waiting, which is why a
        // refusal (27) and a cancellation (36) both reset it.
        TakeSummary(kSummary);
        CAppGuildInfo::GetInstance()->SetOwnMemberID(static_cast<std::int32_t>(uiOwnID));
        pkGuild->RefreshGuildView();
        pkGuild->OnJoinAskSent();
        // Asked for after the guild info is filled, so the guild's data is in place when the
        // candidates arrive.
        pkGuild->RequestCandidateList();
        Show("MSG_GUILDJOINASKSUCCESS", {kSummary.m_kName});
        break;
    case 3:
        Show("GUILD_FULLMEMBER");
        break;
    case 5:
        Show("GUILD_JOINGUILD_MSG2");
        break;
    case 11:
        Show("GUILD_JOINGUILD_NOT_MSG00");
        break;
    default:
        break;
    }
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildCandidateAdd(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    CAppMsgReader kReader(pMsg, uiLength);
    CAppGuildCandidate kCandidate;
    if (!pkGuild || !kReader.U32(kCandidate.m_uiID) || !ReadWide(kReader, NAME_UNITS, kCandidate.m_kName) ||
        !kReader.U8(kCandidate.m_ucLandLevel) || !kReader.U8(kCandidate.m_ucSeaLevel) ||
        !kReader.U32(kCandidate.m_uiClass))
        return false;
    // A candidate already listed is kept as it is, so a repeated message adds no second entry and
    // updates none.
    if (!pkGuild->FindCandidate(kCandidate.m_uiID))
        pkGuild->AddCandidate(kCandidate);
    return true;
}

bool CAppGuildMsgProtocolManager::RecvAnswerGuildCandidateResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiID = 0;
    std::uint8_t ucAnswer = 0;
    if (!pkGuild || !kReader.U32(uiResult) || !kReader.U32(uiID) || !kReader.U8(ucAnswer))
        return false;
    // A full guild is reported to the player, yet returns false like the other failures.
    if (uiResult == 3)
    {
        Show("GUILDFULLMEMBER2");
        return false;
    }
    // The name for the message comes from the candidate list, as the answer holds only the ID. The
    // entry is not taken out here; messages 28 and 37 do that.
    const CAppGuildCandidate* pkCandidate = uiResult == 0 ? pkGuild->FindCandidate(uiID) : nullptr;
    if (!pkCandidate)
        return false;
    Show(ucAnswer != 0 ? "GUILD_CONFIRMJOINASK_MSG" : "GUILD_REFUSEJOINASK_MSG", {pkCandidate->m_kName});
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildJoinAskAnswered(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucAnswer = 0;
    GuildSummary kSummary;
    // The word between the answer and the summary is skipped. The summary is read for a refusal
    // too, because its guild name goes into the message.
    if (!pkGuild || !kReader.U8(ucAnswer) || !kReader.Skip(4) || !ReadSummary(kReader, kSummary))
        return false;
    // Answer 0 is the refusal: the guild taken over while the request was waiting is forgotten
    // again together with its candidates.
    if (ucAnswer == 0)
    {
        Show("GUILD_JOINASKREFUSE", {kSummary.m_kName});
        pkGuild->ClearCandidates();
        CAppGuildInfo::GetInstance()->Reset();
        return true;
    }
    Show("GUILD_JOINASKCONFIRM", {kSummary.m_kName});
    TakeSummary(kSummary);
    pkGuild->RefreshGuildView();
    // Up to now the player was only a candidate; as a member, the list of the others is needed.
    pkGuild->RequestMemberList();
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildMemberAdd(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    CAppGuildMember kMember;
    if (!pkGuild || !CAppGuildMember::ReadRecord(pMsg, uiLength, kMember))
        return false;
    // A member already listed is not added twice, but the candidate entry is still removed and the
    // message still shown.
    if (!pkGuild->FindMember(kMember.m_uiID))
        pkGuild->AddMember(kMember);
    pkGuild->RemoveCandidate(kMember.m_uiID);
    Show("JOINGUILD_SUCCESS_MSG1", {kMember.m_kName});
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildMemberRemove(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiReason = 0;
    std::uint32_t uiID = 0;
    if (!pkGuild || !kReader.U32(uiReason) || !kReader.U32(uiID))
        return false;
    // The windows are closed before the member goes, so that they do not go on showing a removed
    // entry.
    if (pkGuild->IsMemberShown(uiID))
        pkGuild->CloseMemberWindows();
    CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    // The player's own removal clears the whole guild, while another member's removal touches one
    // entry.
    if (static_cast<std::int32_t>(uiID) == pkInfo->GetOwnMemberID())
    {
        pkGuild->HideGuildDisplay(uiID);
        // Reasons above 2 end here for the player: the display over the character is hidden, but
        // the guild data stays.
        if (uiReason > 2)
            return true;
        // Shown before ClearGuild, which would empty the guild name the text needs.
        if (uiReason == 1)
            Show("CHAR_GUILD_PURGE_MSG3", {pkInfo->GetGuildName()});
        ClearGuild(*pkGuild);
        if (uiReason == 2)
            pkGuild->ReleaseAll();
        pkGuild->RefreshGuildView();
        return true;
    }
    if (const CAppGuildMember* pkMember = pkGuild->FindMember(uiID))
    {
        // Indexed by the reason: 0 the character was deleted, 1 was expelled, 2 left. A higher
        // reason shows no text, and the member is removed all the same.
        static const char* const s_apcKeys[] = {"GUILD_CHARDELETE_MSG1", "CHAR_GUILD_PURGE_MSG2", "GUILD_LEAVE_MSG3"};
        // The text uses the member's name, so it is shown before RemoveMember takes the entry
        // away.
        if (uiReason < std::size(s_apcKeys))
            Show(s_apcKeys[uiReason], {pkMember->m_kName});
        pkGuild->RemoveMember(uiID);
        pkGuild->HideGuildDisplay(uiID);
    }
    // Also done when no member was found, so an ID that was still a candidate disappears from that
    // list.
    pkGuild->RemoveCandidate(uiID);
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildMemberLogin(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucKind = 0;
    std::uint8_t ucOnline = 0;
    std::uint32_t uiID = 0;
    std::uint32_t uiSecondID = 0;
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiGroup = 0;
    if (!pkGuild || !kReader.U8(ucKind) || !kReader.U8(ucOnline) || !kReader.U32(uiID) || !kReader.U32(uiSecondID) ||
        !kReader.U32(uiObjectID) || !kReader.U32(uiGroup))
        return false;
    // Only kind 0 changes the list; another kind is accepted without effect.
    if (ucKind != 0)
        return true;
    CAppGuildMember* pkMember = pkGuild->FindMember(uiID);
    if (!pkMember)
    {
        // An unknown member means that the list here is out of step, so the full list is asked for
        // again, provided the player has a guild.
        if (CAppGuildInfo::GetInstance()->HasGuild())
            pkGuild->RequestMemberList();
        return false;
    }
    pkMember->m_ucOnline = ucOnline;
    // Both IDs count only while the member is online; going offline sets them to -1, so no old
    // object is addressed. The group is taken in both cases.
    pkMember->m_iSecondID = ucOnline ? static_cast<std::int32_t>(uiSecondID) : -1;
    pkMember->m_iObjectID = ucOnline ? static_cast<std::int32_t>(uiObjectID) : -1;
    pkMember->m_iGroup = static_cast<std::int32_t>(uiGroup);
    pkGuild->RefreshMemberList();
    return true;
}

bool CAppGuildMsgProtocolManager::RecvLeaveGuildResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    if (!pkGuild)
        return false;
    // Released before the payload is read, so a refusal or a short answer does not leave the lock
    // on either.
    pkGuild->SetLeaveLock(false);
    std::uint32_t uiResult = 0;
    if (!ReadResult(pMsg, uiLength, uiResult) || uiResult != 0)
        return false;
    Show("GUILD_LEAVE_MSG2");
    ClearGuild(*pkGuild);
    // The data is cleared first, so that the refreshed view already shows no guild; then the view
    // is hidden.
    pkGuild->RefreshGuildView();
    pkGuild->ShowGuildView(false);
    return true;
}

bool CAppGuildMsgProtocolManager::RecvCancelGuildJoinAskResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    std::uint32_t uiResult = 0;
    if (!pkGuild || !ReadResult(pMsg, uiLength, uiResult) || uiResult != 0)
        return false;
    // Shown before Reset, since the guild name comes from the info that Reset empties.
    Show("CANCELGUILDJOIN", {CAppGuildInfo::GetInstance()->GetGuildName()});
    pkGuild->ClearCandidates();
    CAppGuildInfo::GetInstance()->Reset();
    pkGuild->RefreshGuildView();
    pkGuild->ShowGuildView(false);
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildCandidateRemove(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    std::uint32_t uiID = 0;
    // The word is the candidate's ID, read with ReadResult although it is no result code.
    if (!pkGuild || !ReadResult(pMsg, uiLength, uiID))
        return false;
    pkGuild->RemoveCandidate(uiID);
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildInviteResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    CAppMsgReader kReader(pMsg, uiLength);
    std::string kName;
    std::uint32_t uiResult = 0;
    // The name stands before the result on the wire, unlike in the other answers. Both go to the
    // services, which choose what to show for each code.
    if (!pkGuild || !ReadWide(kReader, NAME_UNITS, kName) || !kReader.U32(uiResult))
        return false;
    pkGuild->OnInviteResult(uiResult, kName);
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildInvite(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiFirst = 0;
    std::uint32_t uiSecond = 0;
    std::string kInviter;
    std::string kGuild;
    // Two IDs, the inviter's name and the guild's name, in this order. The IDs are passed through
    // unchanged, as the player's answer has to return them.
    if (!pkGuild || !kReader.U32(uiFirst) || !kReader.U32(uiSecond) || !ReadWide(kReader, NAME_UNITS, kInviter) ||
        !ReadWide(kReader, GUILD_NAME_UNITS, kGuild))
        return false;
    pkGuild->ShowInviteAsk(uiFirst, uiSecond, kInviter, kGuild);
    return true;
}

bool CAppGuildMsgProtocolManager::RecvAnswerGuildInviteResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucResult = 0;
    GuildSummary kSummary;
    if (!pkGuild || !kReader.U8(ucResult) || !kReader.Skip(4) || !ReadSummary(kReader, kSummary))
        return false;
    // Checked before the result, so a late answer cannot replace a guild the player already has.
    if (CAppGuildInfo::GetInstance()->HasGuild())
        return true;
    // Here 0 means joined, whereas in RecvGuildJoinAskAnswered 0 is the refusal.
    if (ucResult == 0)
    {
        Show("JOINGUILD_SUCCESS_MSG2", {kSummary.m_kName});
        TakeSummary(kSummary);
        pkGuild->RefreshGuildView();
        pkGuild->RequestMemberList();
    }
    else if (ucResult == 1 || ucResult == 2)
    {
        Show("JOINGUILD_FAIL_MSG2", {kSummary.m_kName});
    }
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildMemberKickResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    std::uint32_t uiResult = 0;
    if (!pkGuild || !ReadResult(pMsg, uiLength, uiResult))
        return false;
    // The expelled member is not removed here; message 29 does that. A failure leaves the windows
    // open.
    if (uiResult == 0)
        pkGuild->CloseMemberWindows();
    return true;
}

bool CAppGuildMsgProtocolManager::RecvMemberInfoText(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::string kText;
    std::uint32_t uiID = 0;
    // The text comes before the ID and has a fixed width, so the ID is found behind it whatever
    // the length of the text.
    if (!pkGuild || !kReader.U32(uiResult) || uiResult != 0 || !ReadWide(kReader, MEMBER_TEXT_UNITS, kText) ||
        !kReader.U32(uiID))
        return false;
    kText = Filtered(kText);
    // The ID alone does not say where the person is listed: candidates are looked up first, then
    // members. For an ID in neither list nothing is shown.
    if (pkGuild->FindCandidate(uiID))
        pkGuild->ShowCandidateText(uiID, kText);
    else if (pkGuild->FindMember(uiID))
        pkGuild->ShowMemberInfo(uiID, kText);
    return true;
}

bool CAppGuildMsgProtocolManager::RecvChangeMyInfoTextResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    // The answer holds no text, so only the confirmation is shown, and only for result 0.
    if (!ReadResult(pMsg, uiLength, uiResult))
        return false;
    if (uiResult == 0)
        Show("REVISIONGUILDJOINNTRO");
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildMemberGradeChanged(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiGrade = 0;
    std::uint32_t uiID = 0;
    if (!pkGuild || !kReader.U32(uiGrade) || !kReader.U32(uiID))
        return false;
    CAppGuildMember* pkMember = pkGuild->FindMember(uiID);
    if (!pkMember)
        return false;
    // A copy of the name, used for both the box and the master name below.
    const std::string kName = pkMember->m_kName;
    CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    // Grade 5 is the guild master's: a member who gets it becomes the master in the guild info,
    // and a box tells the player.
    if (uiGrade == 5)
    {
        CAppNetMessageBox::Get()->Show(
            " ", CAppStringTable::Get()->FormatString("GUILDLEADERTRUST_MSG5", kName.c_str()), 0, true, nullptr, false);
        pkInfo->SetMasterName(kName);
    }
    pkMember->m_iGrade = static_cast<std::int32_t>(uiGrade);
    pkGuild->RefreshMemberList();
    // The player's own grade is kept twice, in the member entry and in the guild info, and both
    // have to change together. The member windows are closed, as they were opened under the old
    // grade.
    if (static_cast<std::int32_t>(uiID) == pkInfo->GetOwnMemberID())
    {
        pkGuild->CloseMemberWindows();
        pkInfo->SetMemberGrade(static_cast<std::int32_t>(uiGrade));
        pkGuild->RefreshGuildView();
    }
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildMemberValue(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiID = 0;
    std::uint32_t uiIndex = 0;
    std::uint8_t ucValue = 0;
    if (!pkGuild || !kReader.U32(uiID) || !kReader.U32(uiIndex) || !kReader.U8(ucValue))
        return false;
    CAppGuildMember* pkMember = pkGuild->FindMember(uiID);
    if (!pkMember)
        return false;
    // The index picks the field: 0 land level, 1 sea level, 2 online state. Index 1 with value 30
    // sets the sea level to 30; any other index changes no field, though the list is still
    // refreshed.
    if (uiIndex == 0)
        pkMember->m_ucLandLevel = ucValue;
    else if (uiIndex == 1)
        pkMember->m_ucSeaLevel = ucValue;
    else if (uiIndex == 2)
        pkMember->m_ucOnline = ucValue;
    pkGuild->RefreshMemberList();
    return true;
}

bool CAppGuildMsgProtocolManager::RecvChangeGuildMasterResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    std::uint32_t uiResult = 0;
    if (!pkGuild || !ReadResult(pMsg, uiLength, uiResult))
        return false;
    // Only code 24 has its own error display; the member windows close for success and failure
    // alike.
    if (uiResult == 24)
        pkGuild->ShowChannelError();
    pkGuild->CloseMemberWindows();
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildTransferAsk(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiID = 0;
    if (!pkGuild || !kReader.U32(uiID))
        return false;
    // The name may be shorter than its full width, so its length comes from what is left: 20
    // remaining bytes give 10 units, 80 give 33.
    const std::uint32_t uiUnits = std::min(kReader.Remaining() / 2, TRANSFER_NAME_UNITS);
    std::string kName;
    if (!ReadWide(kReader, uiUnits, kName))
        return false;
    // Stored only once the whole message has been read, and before the prompt opens, because the
    // player's answer sends this ID.
    s_uiPendingTransferID = uiID;
    s_kPendingTransferName = kName;
    pkGuild->ShowTransferAsk(kName);
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildTransferAnswer(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucAnswer = 0;
    if (!kReader.U8(ucAnswer))
        return false;
    // 0 is consent and 1 a refusal; other values show nothing.
    if (ucAnswer == 0)
        Show("GUILD_RECVCONFIRMGUILDTRANSFER", {s_kPendingTransferName});
    else if (ucAnswer == 1)
        Show("GUILD_RECVREFUSEGUILDTRANSFER", {s_kPendingTransferName});
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildIntroduce(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!pkGuild || !kReader.U32(uiResult) || uiResult != 0)
        return false;
    // The reply holds only a result and the text, so the guild is the one kept by the request.
    pkGuild->ShowGuildIntroduce(s_uiIntroduceRequestID, ReadTailText(kReader));
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildIntroduceChanged(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiGuildID = 0;
    if (!kReader.U32(uiGuildID))
        return false;
    // The text is read only for the own guild; for another guild the rest of the payload is left
    // unread.
    if (OwnGuild(uiGuildID))
        CAppGuildInfo::GetInstance()->SetIntro(ReadTailText(kReader));
    return true;
}

bool CAppGuildMsgProtocolManager::RecvObjectGuildInfo(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::string kName;
    std::uint32_t uiGrade = 0;
    std::uint32_t uiGuildID = 0;
    std::uint32_t uiEmblem = 0;
    if (!kReader.Skip(4) || !kReader.U32(uiObjectID) || !ReadWide(kReader, GUILD_NAME_UNITS, kName) ||
        !kReader.U32(uiGrade) || !kReader.U32(uiGuildID) || !kReader.U32(uiEmblem))
        return false;
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    // The object may have left the registry by the time the message arrives; then there is nothing
    // to label.
    if (!pkObject)
        return false;
    // Guild ID 0 means no guild: the name is emptied and the grade becomes 5, whatever the message
    // held.
    if (uiGuildID == 0)
    {
        uiGrade = 5;
        kName.clear();
    }
    const auto iGrade = static_cast<std::int32_t>(uiGrade);
    // A character takes the emblem in two parts, the low byte and the upper 16 bits: 0x00030007
    // gives 7 and 3. Bits 8 to 15 are not passed on. A ship takes the whole word, and any other
    // kind of object is left unchanged.
    if (CAppUserActor* pkActor = NiCastTo<CAppUserActor>(pkObject))
        pkActor->SetGuild(iGrade, kName.c_str(), static_cast<std::uint8_t>(uiEmblem),
                          static_cast<std::int16_t>(uiEmblem >> 16));
    else if (CAppUserShip* pkShip = NiCastTo<CAppUserShip>(pkObject))
        pkShip->SetGuildInfo(iGrade, kName.c_str(), static_cast<std::int32_t>(uiEmblem));
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildMemberName(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiID = 0;
    std::string kName;
    if (!pkGuild || !kReader.U32(uiID) || !ReadWide(kReader, NAME_UNITS, kName))
        return false;
    // The name is written into the listed member itself and then the list is redrawn. An unknown
    // member is no failure here, unlike in the class and grade changes.
    if (CAppGuildMember* pkMember = pkGuild->FindMember(uiID))
    {
        pkMember->m_kName = kName;
        pkGuild->RefreshMemberList();
    }
    return true;
}

bool CAppGuildMsgProtocolManager::RecvGuildMemberClass(const char* pMsg, std::uint32_t uiLength)
{
    CAppGuildServices* pkGuild = CAppGuildServices::Get();
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiID = 0;
    std::uint32_t uiClass = 0;
    if (!pkGuild || !kReader.U32(uiID) || !kReader.U32(uiClass))
        return false;
    CAppGuildMember* pkMember = pkGuild->FindMember(uiID);
    if (!pkMember)
        return false;
    // Only the number is stored; ClassKey gives the text key for it.
    pkMember->m_uiClass = uiClass;
    pkGuild->RefreshMemberList();
    return true;
}
