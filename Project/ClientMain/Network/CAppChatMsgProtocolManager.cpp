/*
 * Builds the chat family's outgoing requests and turns its incoming messages into calls on the
 * chat services and the chatting system. The handler table leads each incoming subtype to a Recv
 * method, which reads its payload through a CAppMsgReader and returns false when the payload is
 * too short. Requests with free text share SendText, which adds the length byte and the closing
 * zero. Two flags link separate calls: the suspension flag makes most send methods report success
 * without sending, and the all-win mark is set by SendCheat and used up by RecvCheatResult.
 */
#include "CAppChatMsgProtocolManager.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "AppTextUtil.h"
#include "CAppChatGameServices.h"
#include "CAppChattingSystem.h"
#include "CAppLobbyMsgProtocolManager.h"
#include "CAppMsgReader.h"
#include "CAppStageManager.h"

namespace
{
// A name field holds 27 UTF-16 units, the last one kept for the terminator, so it takes 54 bytes
// on the wire.
constexpr std::uint32_t NAME_UNITS = 27;
constexpr std::uint32_t NAME_BYTES = 2 * NAME_UNITS;
// Twenty text bytes and a closing zero.
constexpr std::uint32_t HEAD_NOTICE_FIELD = 21;
// The sum of the fields RecvPartyBoardUpdate reads: 4 + 2 + 54 + 7 + 4 + 4 + 1 + 1 + 1 + 4 + 22.
constexpr std::uint32_t BOARD_RECORD_SIZE = 104;
constexpr std::uint32_t NOTICE_TEXT_UNITS = 33;
constexpr std::uint32_t NOTICE_MAX_TEXTS = 10;
constexpr std::uint8_t NO_SPEAKER_ITEM = 255;
constexpr std::uint32_t WHISPER_NO_TARGET = 1;
constexpr std::uint32_t WHISPER_BLOCKED = 7;
// On this result RecvCheatResult shows no line and leaves the all-win mark as it was.
constexpr std::uint32_t CHEAT_SILENT = 4;

// Low byte first: the bytes 34 12 (hex) give 0x1234. Each char goes through uint8_t because a
// signed char of 0x80 or more would sign-extend and, as the low byte, set all the bits above it.
// Reading single bytes also allows the odd addresses that packed fields can have.
std::uint16_t ReadU16At(const char* pc)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(pc[0]) | (static_cast<std::uint8_t>(pc[1]) << 8));
}

// The units of a UTF-16 field as multi-byte text, apostrophes restored; at most uiUnits units are read and the
// result is cut to uiMaxBytes bytes.
std::string WideField(const char* pcField, std::uint32_t uiUnits, std::size_t stMaxBytes)
{
    std::vector<WCHAR> kUnits;
    for (std::uint32_t i = 0; i < uiUnits; ++i)
    {
        const WCHAR wc = ReadU16At(pcField + 2 * i);
        if (wc == 0)
            break;
        kUnits.push_back(wc);
    }
    // A field whose units are all used carries no terminator, and the conversion gets only a
    // pointer, so the end has to be marked here.
    kUnits.push_back(0);
    std::string kText = ConvertToMultiByte(kUnits.data(), true);
    // The limit counts bytes after the conversion, not units, since one unit can become several
    // bytes.
    if (kText.size() > stMaxBytes)
        kText.resize(stMaxBytes);
    return kText;
}

// A zero-terminated text from the reader's position to its terminator or the payload's end.
std::string TailText(CAppMsgReader& kReader)
{
    // Remaining has to be asked before Span moves the reader on. strnlen keeps the search inside
    // the payload when no terminator was sent.
    const std::uint32_t uiLeft = kReader.Remaining();
    const char* pc = kReader.Span(uiLeft);
    return pc ? std::string(pc, strnlen(pc, uiLeft)) : std::string();
}

// Needs stSize of at least 1, as one byte is kept for the zero: a 7-byte map code field takes 6
// characters and loses the rest.
void CopyText(char* pcOut, std::size_t stSize, const std::string& kText)
{
    const std::size_t stCount = std::min(kText.size(), stSize - 1);
    std::memcpy(pcOut, kText.data(), stCount);
    pcOut[stCount] = 0;
}

// For payloads of which only the first four bytes matter; further bytes are ignored.
bool ReadLeadingU32(const char* pMsg, std::uint32_t uiLength, std::uint32_t& uiOut)
{
    CAppMsgReader kReader(pMsg, uiLength);
    return kReader.U32(uiOut);
}

void SendChatLine(std::uint8_t ucKind, const char* pcText)
{
    CAppChattingSystem::GetInstance()->AddSystemLine(ucKind, pcText);
}

// One compact party-board entry; false when it runs past the message. Values longer than the record's fields
// are cut.
bool ReadCompactEntry(CAppMsgReader& kReader, CAppPartyBoardEntryInfo& kEntry)
{
    std::uint8_t ucNameBytes = 0;
    std::uint8_t ucMapBytes = 0;
    std::uint8_t ucTextBytes = 0;
    std::uint8_t aucSmall[6] = {};
    // Wire order: u32 object id, u16 value, name, map code, six single bytes, text. Name, map code
    // and text each follow their own count byte. The spans are taken at their full count even when
    // the value is cut afterwards, so the reader ends exactly at the next entry.
    if (!kReader.U32(kEntry.m_uiObjectID) || !kReader.U16(kEntry.m_usValue) || !kReader.U8(ucNameBytes))
        return false;
    const char* pcName = kReader.Span(ucNameBytes);
    if (!pcName || !kReader.U8(ucMapBytes))
        return false;
    const char* pcMap = kReader.Span(ucMapBytes);
    if (!pcMap || !kReader.Bytes(aucSmall, sizeof aucSmall) || !kReader.U8(ucTextBytes))
        return false;
    const char* pcText = kReader.Span(ucTextBytes);
    if (!pcText)
        return false;
    // The count is in bytes, two to a unit: 60 bytes are 30 units and get cut to 26, while 7 bytes
    // give 3. The 27th unit of a fresh entry stays 0 and terminates the name.
    const std::uint32_t uiUnits = std::min<std::uint32_t>(ucNameBytes / 2u, NAME_UNITS - 1);
    for (std::uint32_t i = 0; i < uiUnits; ++i)
        kEntry.m_awcName[i] = ReadU16At(pcName + 2 * i);
    CopyText(kEntry.m_acMapCode, sizeof kEntry.m_acMapCode, std::string(pcMap, ucMapBytes));
    // The compact form carries the portraits and the tab as single bytes, where the fixed record
    // in RecvPartyBoardUpdate has a u32 for each.
    kEntry.m_uiPortraitA = aucSmall[0];
    kEntry.m_uiPortraitB = aucSmall[1];
    kEntry.m_ucColumn3 = aucSmall[2];
    kEntry.m_ucColumn4 = aucSmall[3];
    kEntry.m_ucColumn8 = aucSmall[4];
    kEntry.m_uiTab = aucSmall[5];
    CopyText(kEntry.m_acText, sizeof kEntry.m_acText, std::string(pcText, ucTextBytes));
    return true;
}

// Reads u32 id, start and end time as two u32 each, u32 interval, u8 count and then that many
// fixed 66-byte texts. A count above 10 refuses the whole record instead of cutting it. Texts are
// appended, so kNotice has to come in empty; on false it may be partly filled and must be dropped.
bool ReadNoticeRecord(const char* pMsg, std::uint32_t uiLength, CAppScheduledNoticeInfo& kNotice)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t auiTimes[4] = {};
    std::uint8_t ucCount = 0;
    if (!kReader.U32(kNotice.m_uiNoticeID) || !kReader.U32(auiTimes[0]) || !kReader.U32(auiTimes[1]) ||
        !kReader.U32(auiTimes[2]) || !kReader.U32(auiTimes[3]) || !kReader.U32(kNotice.m_uiInterval) ||
        !kReader.U8(ucCount) || ucCount > NOTICE_MAX_TEXTS)
        return false;
    // Low word first. The high word is widened before the shift, because shifting a 32-bit value
    // by 32 is undefined. The words 5 and 1 give 4294967301.
    kNotice.m_llStartTime = static_cast<std::int64_t>(auiTimes[0] | (static_cast<std::uint64_t>(auiTimes[1]) << 32));
    kNotice.m_llEndTime = static_cast<std::int64_t>(auiTimes[2] | (static_cast<std::uint64_t>(auiTimes[3]) << 32));
    for (std::uint8_t i = 0; i < ucCount; ++i)
    {
        const char* pcText = kReader.Span(2 * NOTICE_TEXT_UNITS);
        if (!pcText)
            return false;
        kNotice.m_kTexts.push_back(WideField(pcText, NOTICE_TEXT_UNITS, 1023));
    }
    return true;
}

// The pieces of the text that end at a comma; the rest after the last comma is not a piece.
std::vector<std::string> CommaPieces(const std::string& kText)
{
    // "a,b,c" gives a and b, while "a,b,c," gives all three, so the number of pieces equals the
    // number of commas. ShowEventMessages relies on that. Two commas in a row give an empty piece.
    std::vector<std::string> kPieces;
    std::size_t stStart = 0;
    for (std::size_t stComma = kText.find(','); stComma != std::string::npos; stComma = kText.find(',', stStart))
    {
        kPieces.push_back(kText.substr(stStart, stComma - stStart));
        stStart = stComma + 1;
    }
    return kPieces;
}

// The experience-event messages of a successful cheat echo.
void ShowEventMessages(const std::string& kEcho)
{
    // The order matters: four solo words, then four party words, each group as event, check, free,
    // day. "partyfree" has index 6, so it is a party word (not below 4) and takes case 2 (6 % 4).
    // When the echo holds several words, the first in table order wins.
    static const char* const apcWords[] = {"soloevent",  "solocheck",  "solofree",  "soloday",
                                           "partyevent", "partycheck", "partyfree", "partyday"};
    int iWord = -1;
    for (int i = 0; i < 8 && iWord < 0; ++i)
        if (kEcho.find(apcWords[i]) != std::string::npos)
            iWord = i;
    if (iWord < 0)
        return;
    const std::vector<std::string> kPieces = CommaPieces(kEcho);
    const std::size_t stCommas = kPieces.size();
    // An index past the end gives an empty text, which atoi turns into 0, so missing pieces need
    // no checks of their own.
    const auto Piece = [&](std::size_t st) { return st < kPieces.size() ? kPieces[st] : std::string(); };
    std::string a = "0", b = "0", c = "0";
    // Piece 0 is what stands before the first comma; the numbers start at piece 1.
    // "solocheck,5,10,0,time," has five pieces: a is 5, b is 10, c is 0 and bTime is true, so the
    // check case shows EXP_EVENT_CHECK_START_MIN with 5 and 10.
    if (stCommas >= 2)
    {
        a = std::to_string(std::atoi(Piece(1).c_str()));
        b = std::to_string(std::atoi(Piece(2).c_str()));
        c = std::to_string(std::atoi(Piece(3).c_str()));
    }
    CAppChatGameServices* pkServices = CAppChatGameServices::Get();
    // This headline appears for every recognised word, even when the number of pieces then lets no
    // detail message through.
    pkServices->ShowMessage(iWord < 4 ? "SOLO_EXP_EVENT" : "PARTY_EXP_EVENT", {});
    const bool bTime = Piece(4) == "time";
    switch (iWord % 4)
    {
    case 0: // event
        if (stCommas >= 3)
            pkServices->ShowMessage("EXP_EVENT", {a, b, c});
        break;
    case 1: // check
        // One comma gives the plain check message, and four or more give the details, with c of 0
        // choosing the start messages. With none, two or three commas only the headline is shown.
        if (stCommas == 1)
            pkServices->ShowMessage("EXP_EVENT_CHECK", {});
        else if (stCommas >= 4 && c == "0")
            pkServices->ShowMessage(bTime ? "EXP_EVENT_CHECK_START_MIN" : "EXP_EVENT_CHECK_START_DAY", {a, b});
        else if (stCommas >= 4)
            pkServices->ShowMessage(bTime ? "EXP_EVENT" : "EXP_EVENT_DAY", {a, b, c});
        break;
    case 2: // free
        pkServices->ShowMessage("EXP_EVENT_FREE", {});
        break;
    default: // day
        if (stCommas >= 3)
            pkServices->ShowMessage("EXP_EVENT_DAY", {a, b, c});
        break;
    }
}
} // namespace

// Incoming subtypes only. The send methods below use other numbers of the same family (3, 4, 6, 8,
// 10, 11, 20, 30 and 60), so a new handler needs an entry here to be reached.
const CAppMsgHandlerEntry CAppChatMsgProtocolManager::ms_akHandlers[] = {{1, &WhenActive<&RecvHeadNoticeResult>},
                                                                         {2, &WhenActive<&RecvHeadNoticeStart>},
                                                                         {5, &WhenActive<&RecvHeadNoticeEnd>},
                                                                         {7, &WhenActive<&RecvPartyBoardList>},
                                                                         {9, &WhenActive<&RecvPartyBoardUpdate>},
                                                                         {35, &WhenActive<&RecvCheatResult>},
                                                                         {40, &WhenActive<&RecvWhisperResult>},
                                                                         {50, &WhenActive<&RecvChat>},
                                                                         {61, &WhenActive<&RecvSocialAction>},
                                                                         {65, &WhenActive<&RecvScheduledNoticeAdd>},
                                                                         {66, &WhenActive<&RecvScheduledNoticeReplace>},
                                                                         {67, &WhenActive<&RecvScheduledNoticeRemove>},
                                                                         {68, &WhenActive<&RecvObjChat>}};

CAppChatMsgProtocolManager::CAppChatMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

// Payload: the prefix, a length byte, the text, a zero. The length leaves out the zero: slot 3
// with "hi" from SendSpeakerChat goes out as 3, 2, 'h', 'i', 0. A null text is sent as an empty
// one, and a text above MAX_TEXT is refused, not cut.
bool CAppChatMsgProtocolManager::SendText(std::uint8_t ucSubtype, const std::uint8_t* pucPrefix, std::uint32_t uiPrefix,
                                          const char* pcText)
{
    const std::size_t stText = pcText ? std::strlen(pcText) : 0;
    if (stText > MAX_TEXT)
        return false;
    std::vector<std::uint8_t> kPayload(pucPrefix, pucPrefix + uiPrefix);
    kPayload.push_back(static_cast<std::uint8_t>(stText));
    kPayload.insert(kPayload.end(), pcText, pcText + stText);
    kPayload.push_back(0);
    return SendMsg(ucSubtype, kPayload.data(), static_cast<std::uint16_t>(kPayload.size()));
}

bool CAppChatMsgProtocolManager::SendHeadNotice(std::uint8_t ucType, const char* pcText)
{
    // While suspended the request reports success, so the caller can't tell it from one that was
    // sent.
    if (ms_bSuspended)
        return true;
    // The type sets the first byte and the initialiser zeroes the other 21. As at most 20 text
    // bytes are copied, the field always ends in a zero, and a null text sends it empty.
    std::uint8_t aucPayload[1 + HEAD_NOTICE_FIELD] = {ucType};
    if (pcText)
        std::memcpy(aucPayload + 1, pcText, strnlen(pcText, HEAD_NOTICE_FIELD - 1));
    return SendMsg(3, aucPayload, sizeof aucPayload);
}

// The || stops at the suspension flag, so nothing is sent then and the answer is true. Otherwise
// one filler byte makes up the payload. The two party board requests below work the same way.
bool CAppChatMsgProtocolManager::SendHeadNoticeClose()
{
    const std::uint8_t ucFiller = 0;
    return ms_bSuspended || SendMsg(4, &ucFiller, 1);
}

bool CAppChatMsgProtocolManager::SendPartyBoardOpen()
{
    const std::uint8_t ucFiller = 0;
    return ms_bSuspended || SendMsg(6, &ucFiller, 1);
}

bool CAppChatMsgProtocolManager::SendPartyBoardClose()
{
    const std::uint8_t ucFiller = 0;
    return ms_bSuspended || SendMsg(8, &ucFiller, 1);
}

bool CAppChatMsgProtocolManager::SendChat(std::uint32_t uiKind, const char* pcText)
{
    if (ms_bSuspended)
        return true;
    // The kind goes out low byte first whatever the machine's byte order: 0x0102 becomes 2, 1, 0,
    // 0.
    const std::uint8_t aucKind[4] = {static_cast<std::uint8_t>(uiKind), static_cast<std::uint8_t>(uiKind >> 8),
                                     static_cast<std::uint8_t>(uiKind >> 16), static_cast<std::uint8_t>(uiKind >> 24)};
    return SendText(10, aucKind, 4, pcText);
}

bool CAppChatMsgProtocolManager::SendSpeakerChat(const char* pcText, std::uint8_t ucSlot)
{
    if (ms_bSuspended)
        return true;
    // Slot 255 means there is no speaker item to use, so the request fails. The suspension test
    // comes first and answers true even for this slot.
    if (ucSlot == NO_SPEAKER_ITEM)
        return false;
    return SendText(11, &ucSlot, 1, pcText);
}

bool CAppChatMsgProtocolManager::SendWhisper(const char* pcText, const char* pcTarget)
{
    if (ms_bSuspended)
        return true;
    // A filtered text counts as dealt with: the player sees the message, nothing is sent and the
    // result is true. This runs before the target test, so a filtered text gives true even with an
    // unusable target.
    if (CAppChatGameServices::Get()->IsFilteredWhisper(pcText ? pcText : ""))
    {
        CAppChatGameServices::Get()->ShowMessage("CHATTING_MSG_FILTERING", {});
        return true;
    }
    // "NULL" anywhere in the target refuses it, not just a target that equals it, and so does a
    // space at any place.
    if (!pcTarget || std::strstr(pcTarget, "NULL") || std::strchr(pcTarget, ' '))
        return false;
    std::uint8_t aucName[NAME_BYTES];
    CAppLobbyMsgProtocolManager::WriteName(aucName, pcTarget);
    return SendText(20, aucName, NAME_BYTES, pcText);
}

bool CAppChatMsgProtocolManager::SendCheat(const char* pcText)
{
    // The answer is matched to the request through this mark, so it has to be set before sending.
    // Each cheat sent rewrites it: one without "allwin 1" clears the mark of an earlier one still
    // waiting for its answer.
    ms_bAllWin = pcText && std::strstr(pcText, "allwin 1");
    return SendText(30, nullptr, 0, pcText);
}

bool CAppChatMsgProtocolManager::SendSocialAction(std::uint16_t usAction)
{
    const std::uint8_t aucPayload[2] = {static_cast<std::uint8_t>(usAction), static_cast<std::uint8_t>(usAction >> 8)};
    return ms_bSuspended || SendMsg(60, aucPayload, sizeof aucPayload);
}

bool CAppChatMsgProtocolManager::RecvHeadNoticeResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    if (!ReadLeadingU32(pMsg, uiLength, uiResult))
        return false;
    // Any other result is taken without telling the services.
    if (uiResult == 0)
        CAppChatGameServices::Get()->OnHeadNoticeAccepted();
    return true;
}

bool CAppChatMsgProtocolManager::RecvHeadNoticeStart(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint8_t ucType = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U8(ucType))
        return false;
    // The text has no length byte here; it runs to its zero or to the end of the payload, and may
    // be empty.
    const std::string kText = TailText(kReader);
    CAppChatGameServices::Get()->ShowHeadNotice(ucType, uiObjectID, kText.c_str());
    return true;
}

bool CAppChatMsgProtocolManager::RecvHeadNoticeEnd(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiObjectID = 0;
    if (!ReadLeadingU32(pMsg, uiLength, uiObjectID))
        return false;
    CAppChatGameServices::Get()->HideHeadNotice(uiObjectID);
    return true;
}

bool CAppChatMsgProtocolManager::RecvPartyBoardList(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucFlag = 0;
    if (!kReader.U8(ucFlag))
        return false;
    CAppChatGameServices* pkServices = CAppChatGameServices::Get();
    // Flag 0 carries no list: the board opens with the entries it already has.
    if (ucFlag == 0)
    {
        pkServices->OpenPartyBoard();
        return true;
    }
    std::uint32_t uiSize = 0;
    std::uint16_t usCount = 0;
    if (!kReader.U32(uiSize))
        return false;
    pkServices->ClearPartyBoard();
    bool bWhole = true;
    // The size only decides whether entries follow; below 2 there is no room for the count.
    // Outside 2 to 64000 the board stays cleared and still opens. The reading itself is bounded by
    // the payload, not by this size.
    if (uiSize >= 2 && uiSize <= 64000)
    {
        bWhole = kReader.U16(usCount);
        for (std::uint16_t i = 0; bWhole && i < usCount; ++i)
        {
            CAppPartyBoardEntryInfo kEntry;
            // A broken entry ends the loop, but the ones before it stay on the board, which opens
            // all the same; the false result then reports the bad message.
            bWhole = ReadCompactEntry(kReader, kEntry);
            if (bWhole)
                pkServices->AddPartyBoardEntry(kEntry);
        }
    }
    pkServices->OpenPartyBoard();
    return bWhole;
}

bool CAppChatMsgProtocolManager::RecvPartyBoardUpdate(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucFlag = 0;
    if (!kReader.U8(ucFlag))
        return false;
    // Flag 0 takes the entry of one object id away; any other value brings a full record to add.
    if (ucFlag == 0)
    {
        std::uint32_t uiObjectID = 0;
        if (!kReader.U32(uiObjectID))
            return false;
        CAppChatGameServices::Get()->RemovePartyBoardEntry(uiObjectID);
        return true;
    }
    const char* pcRecord = kReader.Span(BOARD_RECORD_SIZE);
    if (!pcRecord)
        return false;
    // The span above holds all 104 bytes and the fields below add up to exactly that, so none of
    // these reads can run short and their results go unchecked. Changing a field means changing
    // BOARD_RECORD_SIZE with it.
    CAppMsgReader kRecord(pcRecord, BOARD_RECORD_SIZE);
    CAppPartyBoardEntryInfo kEntry;
    kRecord.U32(kEntry.m_uiObjectID);
    kRecord.U16(kEntry.m_usValue);
    const char* pcName = kRecord.Span(NAME_BYTES);
    // Copies 26 units and leaves the 27th at 0, so a name sent without a terminator still ends.
    for (std::uint32_t i = 0; i + 1 < NAME_UNITS; ++i)
        kEntry.m_awcName[i] = ReadU16At(pcName + 2 * i);
    const char* pcMap = kRecord.Span(7);
    // The field may use all 7 bytes without a zero, hence strnlen; CopyText then keeps at most 6
    // characters.
    CopyText(kEntry.m_acMapCode, sizeof kEntry.m_acMapCode, std::string(pcMap, strnlen(pcMap, 7)));
    kRecord.U32(kEntry.m_uiPortraitA);
    kRecord.U32(kEntry.m_uiPortraitB);
    kRecord.U8(kEntry.m_ucColumn3);
    kRecord.U8(kEntry.m_ucColumn4);
    kRecord.U8(kEntry.m_ucColumn8);
    kRecord.U32(kEntry.m_uiTab);
    const char* pcText = kRecord.Span(22);
    CopyText(kEntry.m_acText, sizeof kEntry.m_acText, std::string(pcText, strnlen(pcText, 22)));
    CAppChatGameServices::Get()->AddPartyBoardEntry(kEntry);
    return true;
}

bool CAppChatMsgProtocolManager::RecvCheatResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!kReader.U32(uiResult))
        return false;
    if (uiResult == CHEAT_SILENT)
        return true;
    if (uiResult != 0)
    {
        // A failed cheat must drop the mark, or the next success would set the quiz's all-win.
        ms_bAllWin = false;
        SendChatLine(CAppChattingSystem::CHEAT, "cheat failure");
        return true;
    }
    // One byte stands between the result and the echoed text.
    kReader.Skip(1);
    const std::string kEcho = TailText(kReader);
    const std::size_t stOK = kEcho.find(" >> OK");
    // Only what follows " >> OK" (6 characters) is searched for event words, so the words of the
    // typed command before it don't count. An echo without it passes an empty text, which shows no
    // event message.
    ShowEventMessages(stOK == std::string::npos ? std::string() : kEcho.substr(stOK + 6));
    if (ms_bAllWin)
    {
        CAppChatGameServices::Get()->SetQuizAllWin();
        ms_bAllWin = false;
    }
    SendChatLine(CAppChattingSystem::CHEAT, "cheat success");
    return true;
}

bool CAppChatMsgProtocolManager::RecvWhisperResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    if (!ReadLeadingU32(pMsg, uiLength, uiResult))
        return false;
    if (uiResult == WHISPER_NO_TARGET)
        CAppChatGameServices::Get()->ShowMessage("NOTEXISTENCE", {});
    else if (uiResult == WHISPER_BLOCKED)
        CAppChatGameServices::Get()->ShowMessage("PCREFUSE_RECORD_MSG3",
                                                 {CAppChattingSystem::GetInstance()->GetWhisperTarget()});
    return true;
}

bool CAppChatMsgProtocolManager::RecvChat(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    CAppChatLine kLine;
    std::uint8_t ucTextLength = 0;
    std::uint32_t uiSenderID = 0;
    // Payload: u8 GM flag, u32 sender, u8 kind, 54-byte UTF-16 name, u8 text length, text.
    // Everything is read before the line is handed on, so a short message leaves no partial line
    // in the chat.
    if (!kReader.U8(kLine.m_ucIsGM) || !kReader.U32(uiSenderID) || !kReader.U8(kLine.m_ucKind))
        return false;
    kLine.m_iSenderID = static_cast<std::int32_t>(uiSenderID);
    const char* pcName = kReader.Span(NAME_BYTES);
    if (!pcName || !kReader.U8(ucTextLength))
        return false;
    const char* pcText = kReader.Span(ucTextLength);
    if (!pcText)
        return false;
    // The name is converted to multi-byte text here, while the chat text is copied as it came.
    CopyText(kLine.m_acName, sizeof kLine.m_acName, WideField(pcName, NAME_UNITS, sizeof kLine.m_acName - 1));
    std::memcpy(kLine.m_acText, pcText, ucTextLength);
    // kLine lives on the stack, so the pointer is good only during this call.
    CAppChattingSystem::GetInstance()->ReceiveChatLine(&kLine);
    return true;
}

bool CAppChatMsgProtocolManager::RecvSocialAction(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint16_t usAction = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U16(usAction))
        return false;
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    // Without a stage manager, or in a world type other than 0, the message is taken and nothing
    // is played.
    if (pkStages && pkStages->GetWorldType() == 0)
        CAppChatGameServices::Get()->PlaySocialAction(uiObjectID, usAction);
    return true;
}

bool CAppChatMsgProtocolManager::RecvScheduledNoticeAdd(const char* pMsg, std::uint32_t uiLength)
{
    CAppScheduledNoticeInfo kNotice;
    if (!ReadNoticeRecord(pMsg, uiLength, kNotice))
        return false;
    CAppChatGameServices::Get()->AddScheduledNotice(kNotice);
    return true;
}

bool CAppChatMsgProtocolManager::RecvScheduledNoticeReplace(const char* pMsg, std::uint32_t uiLength)
{
    CAppScheduledNoticeInfo kNotice;
    if (!ReadNoticeRecord(pMsg, uiLength, kNotice))
        return false;
    // There is one notice per id, so the old one goes before the new one is added. The record is
    // read in full first; a bad message therefore leaves the old notice in place.
    CAppChatGameServices::Get()->RemoveScheduledNotice(kNotice.m_uiNoticeID);
    CAppChatGameServices::Get()->AddScheduledNotice(kNotice);
    return true;
}

bool CAppChatMsgProtocolManager::RecvScheduledNoticeRemove(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiNoticeID = 0;
    if (!ReadLeadingU32(pMsg, uiLength, uiNoticeID))
        return false;
    CAppChatGameServices::Get()->RemoveScheduledNotice(uiNoticeID);
    return true;
}

bool CAppChatMsgProtocolManager::RecvObjChat(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiLine = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U32(uiLine))
        return false;
    // Only the two numbers travel; the chatting system gets the line as a number, not as text.
    CAppChattingSystem::GetInstance()->RecvObjChat(uiObjectID, uiLine);
    return true;
}

// Gives callers outside this file the same record reading as the two handlers above, without
// adding a notice. The same rule holds: kNotice comes in empty and is dropped on false.
bool CAppChatMsgProtocolManager::ReadScheduledNotice(const char* pMsg, std::uint32_t uiLength,
                                                     CAppScheduledNoticeInfo& kNotice)
{
    return ReadNoticeRecord(pMsg, uiLength, kNotice);
}
