/*
 * Turns mail requests into family-24 messages and the server's answers into calls on the installed
 * services object. Requests are laid out as byte records at fixed offsets and leave through
 * SendUnlessSuspended; answers enter through the handler table, whose wrappers test the suspension
 * flag first, and are parsed with CAppMsgReader. The received and the kept box share one content
 * parser and one delete parser, told apart by the box number. The services pointer, the suspension
 * flag and the last receiver's name are static, because the handlers are static functions without
 * a manager object. SetServices has to run before an answer can have an effect.
 */
#include "CAppMailMsgProtocolManager.h"

#include <cstring>
#include <vector>

#include "CAppMailNetServices.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetworkManager.h"
#include "CAppWireText.h"

namespace mailwire
{
using Self = CAppMailMsgProtocolManager;
// Where the text starts in a send record: flag 4, item index 4, receiver 2 * 27 = 54, title 2 * 29
// = 58, money 8 and four 4-byte slots 16, together 144.
constexpr std::uint32_t MAIL_FIXED_SIZE = 144;
constexpr std::uint32_t CONTENT_FIXED_SIZE = 72;

// Null until SetServices installs an object, so the handlers test it before they use it.
CAppMailNetServices* s_pkMailServices = nullptr;

// The received-mail entry: id, value, u8, u8, sender at 10, title at 64, date at 122, two bytes, u8 at 128, the
// read flag at 129, the type at 130.
CAppMailEntry ReadMailEntry(const char* pcEntry)
{
    // The reads below go unchecked because both callers have made sure of 134 bytes: the list
    // through Holds, the new mail by its length.
    CAppMsgReader kReader(pcEntry, Self::MAIL_ENTRY_SIZE);
    CAppMailEntry kEntry;
    std::uint8_t ucRead = 0;
    kReader.U32(kEntry.m_uiID);
    kReader.U32(kEntry.m_uiValue);
    kReader.U8(kEntry.m_aucValues[0]);
    kReader.U8(kEntry.m_aucValues[1]);
    // Each read moves the reader on, so the order is the layout: 10 bytes come before the sender,
    // its 54 end at 64, and the title's 58 end at 122. Leaving out one read would shift the fields
    // behind it.
    kEntry.m_kName = ReadWireText(kReader.Span(2 * Self::NAME_UNITS), Self::NAME_UNITS);
    kEntry.m_kTitle = ReadWireText(kReader.Span(2 * Self::TITLE_UNITS), Self::TITLE_UNITS);
    kReader.U16(kEntry.m_usYear);
    kReader.U8(kEntry.m_ucMonth);
    kReader.U8(kEntry.m_ucDay);
    // Steps over bytes 126 and 127 so that the next read takes byte 128.
    kReader.Skip(2);
    kReader.U8(kEntry.m_ucValue128);
    kReader.U8(ucRead);
    kReader.U32(kEntry.m_uiType);
    // Kept both as a number and as a flag: a byte of 3 gives m_ucValue129 = 3 and m_bRead = true.
    kEntry.m_ucValue129 = ucRead;
    kEntry.m_bRead = ucRead != 0;
    return kEntry;
}

// The kept-sent-mail entry: id, value, u8, receiver at 9, title at 63, date at 121, the rest not read.
CAppMailEntry ReadKeptEntry(const char* pcEntry)
{
    // The date ends at byte 125 of 131. The 6 bytes left over do not disturb the next entry, since
    // the list handler takes a full span for each one.
    CAppMsgReader kReader(pcEntry, Self::KEPT_ENTRY_SIZE);
    CAppMailEntry kEntry;
    kReader.U32(kEntry.m_uiID);
    kReader.U32(kEntry.m_uiValue);
    kReader.U8(kEntry.m_aucValues[0]);
    kEntry.m_kName = ReadWireText(kReader.Span(2 * Self::NAME_UNITS), Self::NAME_UNITS);
    kEntry.m_kTitle = ReadWireText(kReader.Span(2 * Self::TITLE_UNITS), Self::TITLE_UNITS);
    kReader.U16(kEntry.m_usYear);
    kReader.U8(kEntry.m_ucMonth);
    kReader.U8(kEntry.m_ucDay);
    return kEntry;
}

// A mail's content for a box: result, id, money, four slots of a 10-byte code and two u16, the text to the end.
bool ReadContent(const char* pMsg, std::uint32_t uiLength, std::int32_t iBox)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiID = 0;
    std::uint64_t ullMoney = 0;
    std::uint32_t auiMoney[2] = {};
    if (!s_pkMailServices || !kReader.U32(uiResult))
        return false;
    // A refusal counts as a message taken, but the box keeps what it shows.
    if (uiResult != 0)
        return true;
    if (!kReader.U32(uiID) || !kReader.U32(auiMoney[0]) || !kReader.U32(auiMoney[1]))
        return false;
    // The money is a double sent as two 32-bit halves, low half first. The halves are joined as an
    // integer and the bits copied, not converted: 0x00000000 and 0x40590000 become 100.0.
    ullMoney = (std::uint64_t(auiMoney[1]) << 32) | auiMoney[0];
    double dMoney = 0.0;
    std::memcpy(&dMoney, &ullMoney, sizeof dMoney);
    CAppMailAttachment akSlots[4];
    for (CAppMailAttachment& kSlot : akSlots)
    {
        const char* pcCode = kReader.Span(10);
        if (!pcCode || !kReader.U16(kSlot.m_usA) || !kReader.U16(kSlot.m_usB))
            return false;
        // A code may fill all 10 bytes without a terminator, so the length is bounded here instead
        // of relying on a zero.
        kSlot.m_kItemCode.assign(pcCode, strnlen(pcCode, 10));
    }
    // The text runs to the payload's end (its terminator may be missing), at most 300 code units.
    const std::uint32_t uiUnits = std::min(kReader.Remaining() / 2, Self::MAX_TEXT_UNITS);
    const std::string kText = ReadWireText(kReader.Span(2 * uiUnits), uiUnits + 1);
    s_pkMailServices->SetMailContent(iBox, uiID, kText, dMoney, akSlots);
    return true;
}

// Both fields must be present even for a refusal; a payload under 8 bytes returns false. A refusal
// with both fields returns true and leaves the mail in its box.
bool ReadDeleted(const char* pMsg, std::uint32_t uiLength, std::int32_t iBox)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiID = 0;
    if (!s_pkMailServices || !kReader.U32(uiResult) || !kReader.U32(uiID))
        return false;
    if (uiResult == 0)
        s_pkMailServices->RemoveMail(iBox, uiID);
    return true;
}
} // namespace mailwire

using namespace mailwire;

// Most answers carry the request's subtype plus one: list request 1 is answered by 2, send 3 by 4,
// delete 18 by 19. Subtypes 5, 20 and 21 have no request here. A handler entered without
// WhenActive would keep working during a suspension.
const CAppMsgHandlerEntry CAppMailMsgProtocolManager::ms_akHandlers[] = {
    {2, &WhenActive<&RecvMailList>},         {4, &WhenActive<&RecvSendMailResult>},
    {5, &WhenActive<&RecvNewMail>},          {7, &WhenActive<&RecvMailContent>},
    {9, &WhenActive<&RecvMailDeleted>},      {11, &WhenActive<&RecvTakeMoneyResult>},
    {13, &WhenActive<&RecvTakeItemResult>},  {15, &WhenActive<&RecvKeptMailList>},
    {17, &WhenActive<&RecvKeptMailContent>}, {19, &WhenActive<&RecvKeptMailDeleted>},
    {20, &WhenActive<&RecvMailBoxNotice20>}, {21, &WhenActive<&RecvMailBoxNotice21>},
};

CAppMailMsgProtocolManager::CAppMailMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

// The cast relies on the network manager holding this class under family 24. Callers must expect
// null when there is no network manager or no such manager in it.
CAppMailMsgProtocolManager* CAppMailMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppMailMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
}

// Stores the pointer only, so the object must stay alive until another one or null is set.
void CAppMailMsgProtocolManager::SetServices(CAppMailNetServices* pkServices)
{
    s_pkMailServices = pkServices;
}

CAppMailNetServices* CAppMailMsgProtocolManager::GetServices()
{
    return s_pkMailServices;
}

// Codes 4 and 8 share a text, while a code such as 1 or 9 gives null. The keys are string
// literals, so the pointer stays valid.
const char* CAppMailMsgProtocolManager::GetSendResultKey(std::uint32_t uiResult)
{
    switch (uiResult)
    {
    case 0:
        return "MSG_SEDN";
    case 2:
        return "ERR_NOEMPTYCHARSLOT";
    case 3:
        return "TARGETPC_MSGLIST_FULL";
    case 4:
    case 8:
        return "NOTEXISTENCE";
    case 5:
        return "NONTITLE";
    case 6:
        return "MSGCONTENTS_EDIT";
    case 7:
        return "PCREFUSE_RECORD_MSG1";
    case 13:
        return "NOMONEY_MSG";
    default:
        return nullptr;
    }
}

bool CAppMailMsgProtocolManager::SendMailListRequest(std::uint8_t ucPage)
{
    return SendUnlessSuspended(1, &ucPage, 1);
}

bool CAppMailMsgProtocolManager::SendKeptMailListRequest(std::uint8_t ucPage)
{
    return SendUnlessSuspended(14, &ucPage, 1);
}

bool CAppMailMsgProtocolManager::SendMail(const char* pcReceiver, const char* pcTitle, const char* pcText,
                                          double dMoney, std::uint32_t uiItemIndex)
{
    const std::u16string kReceiver = ToWireUnits(pcReceiver);
    const std::u16string kTitle = ToWireUnits(pcTitle);
    const std::u16string kText = ToWireUnits(pcText);
    // The name and title fields count their terminator, hence >=: a receiver of 26 units passes
    // and one of 27 does not. The text has its terminator outside the limit, so 300 units pass. An
    // empty title or text is accepted, an empty receiver is not.
    if (kReceiver.empty() || kReceiver.size() >= NAME_UNITS || kTitle.size() >= TITLE_UNITS ||
        kText.size() > MAX_TEXT_UNITS)
        return false;
    // The last 4 bytes are the terminator and the zero unit, already zero from the vector's fill.
    // A text of 2 units gives 144 + 4 + 4 = 152 bytes, the longest 748, which fits the 16-bit
    // length.
    const std::uint32_t uiLength = MAIL_FIXED_SIZE + 2 * static_cast<std::uint32_t>(kText.size()) + 4;
    std::vector<std::uint8_t> kRecord(uiLength, 0);
    const std::uint32_t uiMoneyFlag = dMoney > 0.0 ? 1 : 0;
    std::memcpy(&kRecord[0], &uiMoneyFlag, 4);
    std::memcpy(&kRecord[4], &uiItemIndex, 4);
    WriteWireUnits(&kRecord[8], NAME_UNITS, kReceiver);
    WriteWireUnits(&kRecord[62], TITLE_UNITS, kTitle);
    std::memcpy(&kRecord[120], &dMoney, 8);
    // Sets the first byte of slots 1 to 3, at 132, 136 and 140; slot 0 at 128 stays zero.
    for (std::uint32_t i = 1; i < 4; ++i)
        kRecord[128 + 4 * i] = 255;
    // Units go out low byte first whatever the host's order: 0xAC00 is written as 00 AC.
    for (std::size_t i = 0; i < kText.size(); ++i)
    {
        kRecord[MAIL_FIXED_SIZE + 2 * i] = static_cast<std::uint8_t>(kText[i]);
        kRecord[MAIL_FIXED_SIZE + 2 * i + 1] = static_cast<std::uint8_t>(kText[i] >> 8);
    }
    // Set after the checks, so a rejected mail does not replace the name that RecvSendMailResult
    // may still need.
    ms_kReceiver = pcReceiver;
    return SendUnlessSuspended(3, kRecord.data(), static_cast<std::uint16_t>(uiLength));
}

bool CAppMailMsgProtocolManager::SendID(std::uint8_t ucSubtype, std::uint32_t uiID)
{
    CAppMsgWriter<4> kRecord;
    kRecord.U32(0, uiID);
    return SendUnlessSuspended(ucSubtype, kRecord.Data(), kRecord.Size());
}

// True therefore does not prove that a message left: during a suspension nothing is sent and
// nothing is queued for later.
bool CAppMailMsgProtocolManager::SendUnlessSuspended(std::uint8_t ucSubtype, const void* pvData,
                                                     std::uint16_t usLength) const
{
    return ms_bSuspended || SendMsg(ucSubtype, pvData, usLength);
}

bool CAppMailMsgProtocolManager::SendMailRead(std::uint32_t uiID)
{
    return SendID(6, uiID);
}

bool CAppMailMsgProtocolManager::SendMailDelete(std::uint32_t uiID)
{
    return SendID(8, uiID);
}

bool CAppMailMsgProtocolManager::SendMailTakeMoney(std::uint32_t uiID)
{
    return SendID(10, uiID);
}

bool CAppMailMsgProtocolManager::SendMailTakeItem(std::uint32_t uiID)
{
    return SendID(12, uiID);
}

bool CAppMailMsgProtocolManager::SendKeptMailRead(std::uint32_t uiID)
{
    return SendID(16, uiID);
}

bool CAppMailMsgProtocolManager::SendKeptMailDelete(std::uint32_t uiID)
{
    return SendID(18, uiID);
}

// A nonzero result returns false, as a short payload does, and Holds checks the whole list first,
// so a bad count adds no mail at all. An empty page still sets the page numbers and refreshes the
// box.
bool CAppMailMsgProtocolManager::RecvMailList(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint8_t ucPage = 0;
    std::uint8_t ucPages = 0;
    std::uint8_t ucCount = 0;
    if (!s_pkMailServices || !kReader.U32(uiResult) || uiResult != 0 || !kReader.U8(ucPage) ||
        !kReader.U8(ucPages) || !kReader.U8(ucCount) || !kReader.Holds(ucCount, MAIL_ENTRY_SIZE))
        return false;
    for (std::uint8_t i = 0; i < ucCount; ++i)
        s_pkMailServices->AddMail(CAppMailNetServices::RECEIVED_BOX, ReadMailEntry(kReader.Span(MAIL_ENTRY_SIZE)));
    s_pkMailServices->SetPage(ucPage, ucPages, -1);
    s_pkMailServices->Refresh(CAppMailNetServices::RECEIVED_BOX);
    return true;
}

bool CAppMailMsgProtocolManager::RecvSendMailResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!s_pkMailServices || !kReader.U32(uiResult))
        return false;
    // The sent mail's values: id, receiver, title, date.
    CAppMailEntry kSent;
    // The values are optional: behind the id they need 2 * (27 + 29) + 4 = 116 bytes. A shorter
    // answer is still handled by its result alone.
    const bool bValues = kReader.U32(kSent.m_uiID) && kReader.Holds(1, 2 * (NAME_UNITS + TITLE_UNITS) + 4);
    if (bValues)
    {
        kSent.m_kName = ReadWireText(kReader.Span(2 * NAME_UNITS), NAME_UNITS);
        kSent.m_kTitle = ReadWireText(kReader.Span(2 * TITLE_UNITS), TITLE_UNITS);
        kReader.U16(kSent.m_usYear);
        kReader.U8(kSent.m_ucMonth);
        kReader.U8(kSent.m_ucDay);
    }
    if (uiResult == 0 && bValues)
        s_pkMailServices->AddSentMail(kSent);
    // Reported for success and failure alike. The name in the answer is preferred; without one,
    // the receiver stored by SendMail is used.
    s_pkMailServices->OnSendResult(uiResult, bValues && !kSent.m_kName.empty() ? kSent.m_kName : ms_kReceiver);
    return true;
}

// Uses the same entry layout as the received list, without a result or count in front; bytes past
// 134 are ignored.
bool CAppMailMsgProtocolManager::RecvNewMail(const char* pMsg, std::uint32_t uiLength)
{
    if (!s_pkMailServices || !pMsg || uiLength < MAIL_ENTRY_SIZE)
        return false;
    s_pkMailServices->OnNewMail(ReadMailEntry(pMsg));
    return true;
}

bool CAppMailMsgProtocolManager::RecvMailContent(const char* pMsg, std::uint32_t uiLength)
{
    return ReadContent(pMsg, uiLength, CAppMailNetServices::RECEIVED_BOX);
}

bool CAppMailMsgProtocolManager::RecvMailDeleted(const char* pMsg, std::uint32_t uiLength)
{
    return ReadDeleted(pMsg, uiLength, CAppMailNetServices::RECEIVED_BOX);
}

// Result 24 gets its own message box and does not reach OnTakeMoney; the other codes, 0 included,
// do.
bool CAppMailMsgProtocolManager::RecvTakeMoneyResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!s_pkMailServices || !kReader.U32(uiResult))
        return false;
    if (uiResult == 24)
        s_pkMailServices->ShowBox("GELTOVER_MSG1", {});
    else
        s_pkMailServices->OnTakeMoney(uiResult);
    return true;
}

// All three fields are required even for a refusal, which is then taken without telling the
// services.
bool CAppMailMsgProtocolManager::RecvTakeItemResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiID = 0;
    std::uint32_t uiValue = 0;
    if (!s_pkMailServices || !kReader.U32(uiResult) || !kReader.U32(uiID) || !kReader.U32(uiValue))
        return false;
    if (uiResult == 0)
        s_pkMailServices->OnTakeItem(uiID, uiValue);
    return true;
}

// Unlike the received list, the first 4 bytes are skipped unjudged and no page numbers follow, so
// SetPage is not called.
bool CAppMailMsgProtocolManager::RecvKeptMailList(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucCount = 0;
    if (!s_pkMailServices || !kReader.Skip(4) || !kReader.U8(ucCount) || !kReader.Holds(ucCount, KEPT_ENTRY_SIZE))
        return false;
    for (std::uint8_t i = 0; i < ucCount; ++i)
        s_pkMailServices->AddMail(CAppMailNetServices::KEPT_BOX, ReadKeptEntry(kReader.Span(KEPT_ENTRY_SIZE)));
    s_pkMailServices->Refresh(CAppMailNetServices::KEPT_BOX);
    return true;
}

bool CAppMailMsgProtocolManager::RecvKeptMailContent(const char* pMsg, std::uint32_t uiLength)
{
    return ReadContent(pMsg, uiLength, CAppMailNetServices::KEPT_BOX);
}

bool CAppMailMsgProtocolManager::RecvKeptMailDeleted(const char* pMsg, std::uint32_t uiLength)
{
    return ReadDeleted(pMsg, uiLength, CAppMailNetServices::KEPT_BOX);
}

// Passes the payload on unparsed and accepts any length, so the receiver has to check the size
// before reading.
bool CAppMailMsgProtocolManager::RecvMailBoxNotice20(const char* pMsg, std::uint32_t uiLength)
{
    if (!s_pkMailServices || !pMsg)
        return false;
    s_pkMailServices->OnBoxNotice(pMsg, uiLength);
    return true;
}

bool CAppMailMsgProtocolManager::RecvMailBoxNotice21(const char* pMsg, std::uint32_t uiLength)
{
    if (!s_pkMailServices || !pMsg)
        return false;
    s_pkMailServices->OnBoxNotice2(pMsg, uiLength);
    return true;
}
