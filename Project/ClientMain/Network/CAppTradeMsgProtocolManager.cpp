/*
 * Packs the client's shop, price board and player-trade requests into fixed-layout records, and
 * unpacks the server's answers into calls on one installed services object. A send writes its
 * fields at explicit byte offsets and hands them to SendMsg. Incoming messages reach the static
 * handlers through the subtype table, and a handler reads its payload in order before it passes
 * values on. The trade itself is not stored here: its state, ready flags and money are read from
 * and written to the services, so the services must be installed before trade messages can take
 * effect.
 */
#include "CAppTradeMsgProtocolManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <string>

#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetworkManager.h"
#include "CAppStringTable.h"
#include "CAppTradeNetServices.h"
#include "CAppWireText.h"

namespace tradewire
{
// Counted in two-byte units, so a name field takes 54 bytes of the payload.
constexpr std::uint32_t NAME_UNITS = 27;
// Sum of the purchase fields: 2 + 2 + 2 + 1 + 2 + 4. It must change together with the offsets in
// SendShopBuy.
constexpr std::uint32_t BUY_LINE_SIZE = 13;
// Sum of the sale fields: 2 + 2 + 1 + 2 + 4 + 1. It must change together with the offsets in
// SendShopSell.
constexpr std::uint32_t SELL_LINE_SIZE = 12;
// One byte and two 32-bit values, in the order RecvPriceBoard reads them.
constexpr std::uint32_t BOARD_ENTRY_SIZE = 9;
// Bytes of an item report before its counted pairs. RecvTradeItemAdded compares its read position
// with this, so a changed field or array size in the item record makes it refuse every report
// until this number follows.
constexpr std::uint32_t TRADE_ITEM_FIXED_SIZE = 467;

// Shared by the handlers and by the sends that check trade state or money. It is not owned, so
// whoever installs the object must remove it here before destroying it.
CAppTradeNetServices* s_pkServices = nullptr;

// Builds the double from two 32-bit reads, low word first. With 0x00000000 then 0x3FF00000 the
// bits are 0x3FF0000000000000, which is 1.0. On a short payload dOut keeps its old value.
bool ReadF64(CAppMsgReader& kReader, double& dOut)
{
    std::uint32_t uiLow = 0;
    std::uint32_t uiHigh = 0;
    if (!kReader.U32(uiLow) || !kReader.U32(uiHigh))
        return false;
    const std::uint64_t ullBits = (std::uint64_t(uiHigh) << 32) | uiLow;
    // Copies the bit pattern; a cast would convert the integer's numeric value instead.
    std::memcpy(&dOut, &ullBits, sizeof dOut);
    return true;
}

// The shop's answer to a purchase or sale: 0 finishes it; 3 and 6 are explained; every failure returns false.
bool ShopResult(const char* pMsg, std::uint32_t uiLength, bool bBuy)
{
    CAppTradeNetServices* pkServices = s_pkServices;
    std::uint32_t uiResult = 0;
    // The services are tested first, so without them the payload is not read at all.
    if (!pkServices || !ReadResult(pMsg, uiLength, uiResult))
        return false;
    if (uiResult == 0)
    {
        if (bBuy)
            pkServices->OnBuyDone();
        else
            pkServices->OnSellDone();
        return true;
    }
    // The price quoted by the client no longer counts, so in commerce mode new prices are
    // requested right after the message. The handler still reports false.
    if (uiResult == 3)
    {
        pkServices->ShowMessage("TRADE_DISCORD_PRICE", {});
        if (pkServices->IsCommerceMode())
            pkServices->RequestPrices(-1);
    }
    else if (uiResult == 6)
        pkServices->ShowMessage("INVENFULL_COMMON_MSG1", {});
    return false;
}

// Shows nothing when the services cannot name the object, because the message text needs the name
// as its argument.
void ShowRefused(CAppTradeNetServices* pkServices, std::uint32_t uiObjectID)
{
    std::string kName;
    if (pkServices->GetObjectName(uiObjectID, kName))
        pkServices->ShowMessage("PCREFUSE_RECORD_MSG2", {kName});
}

// Rounds to a whole number without grouping or exponent, so 1234567.0 becomes "1234567". The text
// is cut at 63 characters, which only amounts far beyond the trade limit can reach.
std::string Amount(double dAmount)
{
    char acText[64];
    std::snprintf(acText, sizeof acText, "%.0f", dAmount);
    return acText;
}

// "%.0f %s" of the amount and the money's name.
std::string AmountWithGelt(double dAmount)
{
    // A missing string entry gives null, which must not reach the string concatenation; the result
    // is then the number and a trailing space.
    const char* pcGelt = CAppStringTable::Get()->GetString("GELT");
    return Amount(dAmount) + " " + (pcGelt ? pcGelt : "");
}
} // namespace tradewire

using namespace tradewire;

// Pairs each message subtype with its handler. The four subtypes on RecvIgnored are accepted
// without reading, so they do not count as failures. Adding a message means adding its handler and
// a row here.
const CAppMsgHandlerEntry CAppTradeMsgProtocolManager::ms_akHandlers[] = {
    {11, &RecvIgnored},
    {16, &RecvIgnored},
    {141, &RecvIgnored},
    {162, &RecvIgnored},
    {40, &RecvShopBuyResult},
    {60, &RecvShopSellResult},
    {62, &RecvSaveReturnStoneResult},
    {71, &RecvPriceBoardState},
    {72, &RecvPriceBoard},
    {101, &RecvTradeRequestResult},
    {102, &RecvTradeRequest},
    {104, &RecvTradeAnswerResult},
    {105, &RecvTradeAnswered},
    {110, &RecvTradeStart},
    {121, &RecvTradeAddItemResult},
    {122, &RecvTradeItemAdded},
    {124, &RecvTradeRemoveItemResult},
    {125, &RecvTradeItemRemoved},
    {127, &RecvTradeMoneyResult},
    {128, &RecvTradeMoneyChanged},
    {142, &RecvTradeConfirmed},
    {151, &RecvTradeReadyResult},
    {152, &RecvTradeReadyChanged},
    {160, &RecvTradeEnd},
    {163, &RecvTradeCancelled},
    {200, &RecvCommercePay},
};

CAppTradeMsgProtocolManager::CAppTradeMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

CAppTradeMsgProtocolManager* CAppTradeMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    // The cast is unchecked: it relies on the manager registered under FAMILY being of this class.
    // Callers must handle null, which comes back while there is no network manager.
    return pkNetwork ? static_cast<CAppTradeMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
}

// Replaces the previous pointer without telling the old object. Handlers look at the pointer anew
// for each message, so the change applies from the next one.
void CAppTradeMsgProtocolManager::SetServices(CAppTradeNetServices* pkServices)
{
    s_pkServices = pkServices;
}

CAppTradeNetServices* CAppTradeMsgProtocolManager::GetServices()
{
    return s_pkServices;
}

// Writes a 9-byte head followed by the lines packed without gaps. Two lines give 9 + 13 * 2 = 35
// bytes.
bool CAppTradeMsgProtocolManager::SendShopBuy(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                                              const std::vector<CAppShopBuyLine>& kLines)
{
    // The count is settled before anything is written, which keeps the loop inside a buffer sized
    // for 35 lines and the count inside its single byte.
    const std::uint32_t uiCount = kLines.size() > MAX_SHOP_LINES ? 0 : static_cast<std::uint32_t>(kLines.size());
    CAppMsgWriter<9 + BUY_LINE_SIZE * MAX_SHOP_LINES> kRecord;
    kRecord.U32(0, uiSecondID);
    kRecord.U32(4, uiObjectID);
    kRecord.U8(8, static_cast<std::uint8_t>(uiCount));
    for (std::uint32_t i = 0; i < uiCount; ++i)
    {
        const CAppShopBuyLine& kLine = kLines[i];
        const std::uint32_t uiAt = 9 + BUY_LINE_SIZE * i;
        kRecord.U16(uiAt, kLine.m_usGoodsA);
        kRecord.U16(uiAt + 2, kLine.m_usGoodsB);
        kRecord.U16(uiAt + 4, kLine.m_usAmount);
        kRecord.U8(uiAt + 6, kLine.m_ucKind);
        kRecord.U16(uiAt + 7, kLine.m_usIndex);
        // The cast keeps the bit pattern, so a negative price travels as its two's complement
        // value.
        kRecord.U32(uiAt + 9, static_cast<std::uint32_t>(kLine.m_iPrice));
    }
    // Only the filled part is sent, not the whole 464-byte capacity.
    return SendMsg(30, kRecord.Data(), static_cast<std::uint16_t>(9 + BUY_LINE_SIZE * uiCount));
}

// Same head as the purchase, but the size limits are refused up front, so the loop runs at least
// once. Three lines give 9 + 12 * 3 = 45 bytes.
bool CAppTradeMsgProtocolManager::SendShopSell(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                                               const std::vector<CAppShopSellLine>& kLines)
{
    if (kLines.empty() || kLines.size() > MAX_SHOP_LINES)
        return false;
    const std::uint32_t uiCount = static_cast<std::uint32_t>(kLines.size());
    CAppMsgWriter<9 + SELL_LINE_SIZE * MAX_SHOP_LINES> kRecord;
    kRecord.U32(0, uiSecondID);
    kRecord.U32(4, uiObjectID);
    kRecord.U8(8, static_cast<std::uint8_t>(uiCount));
    for (std::uint32_t i = 0; i < uiCount; ++i)
    {
        const CAppShopSellLine& kLine = kLines[i];
        const std::uint32_t uiAt = 9 + SELL_LINE_SIZE * i;
        kRecord.U16(uiAt, kLine.m_usSerial);
        kRecord.U16(uiAt + 2, kLine.m_usAmount);
        kRecord.U8(uiAt + 4, kLine.m_ucType);
        kRecord.U16(uiAt + 5, kLine.m_usIndex);
        kRecord.U32(uiAt + 7, static_cast<std::uint32_t>(kLine.m_iPrice));
        // The storage byte closes the line at offset 11, after the price; the purchase line has no
        // such field.
        kRecord.U8(uiAt + 11, kLine.m_ucStorage);
    }
    return SendMsg(50, kRecord.Data(), static_cast<std::uint16_t>(9 + SELL_LINE_SIZE * uiCount));
}

bool CAppTradeMsgProtocolManager::SendSaveReturnStone(std::uint32_t uiA, std::uint32_t uiB)
{
    CAppMsgWriter<8> kRecord;
    kRecord.U32(0, uiA);
    kRecord.U32(4, uiB);
    return SendMsg(61, kRecord.Data(), kRecord.Size());
}

bool CAppTradeMsgProtocolManager::SendPriceBoardRequest(std::uint16_t usValue, std::uint8_t ucIndex,
                                                        std::uint8_t ucKind)
{
    CAppMsgWriter<4> kRecord;
    kRecord.U16(0, usValue);
    kRecord.U8(2, ucIndex);
    kRecord.U8(3, ucKind);
    return SendMsg(70, kRecord.Data(), kRecord.Size());
}

bool CAppTradeMsgProtocolManager::SendTradeRequest(std::uint32_t uiSecondID, std::uint32_t uiObjectID)
{
    CAppMsgWriter<8> kRecord;
    kRecord.U32(0, uiSecondID);
    kRecord.U32(4, uiObjectID);
    return SendMsg(100, kRecord.Data(), kRecord.Size());
}

bool CAppTradeMsgProtocolManager::SendTradeAnswer(std::uint32_t uiA, std::uint32_t uiB, std::uint8_t ucAnswer)
{
    CAppMsgWriter<9> kRecord;
    kRecord.U32(0, uiA);
    kRecord.U32(4, uiB);
    kRecord.U8(8, ucAnswer);
    return SendMsg(103, kRecord.Data(), kRecord.Size());
}

// The fields are packed without alignment: the one-byte cell at offset 2 puts usC at the odd
// offset 3. The item is not added to the trade here; that happens when RecvTradeItemAdded gets the
// report.
bool CAppTradeMsgProtocolManager::SendTradeAddItem(std::uint16_t usSerial, std::uint8_t ucCell, std::uint16_t usC,
                                                   std::uint16_t usD)
{
    CAppMsgWriter<7> kRecord;
    kRecord.U16(0, usSerial);
    kRecord.U8(2, ucCell);
    kRecord.U16(3, usC);
    kRecord.U16(5, usD);
    return SendMsg(120, kRecord.Data(), kRecord.Size());
}

bool CAppTradeMsgProtocolManager::SendTradeRemoveItem(std::uint16_t usSerial)
{
    CAppMsgWriter<2> kRecord;
    kRecord.U16(0, usSerial);
    return SendMsg(123, kRecord.Data(), kRecord.Size());
}

bool CAppTradeMsgProtocolManager::SendTradeMoney(double dAmount)
{
    CAppTradeNetServices* pkServices = s_pkServices;
    // The finite test has to come before the comparisons below, since NaN compares false with both
    // limits and would pass them.
    if (!pkServices || !std::isfinite(dAmount) || dAmount < 0.0)
        return false;
    // Exactly 2000000000 is still allowed. This limit is tested before the player's own money, so
    // an amount above both shows only this message.
    if (dAmount > MAX_TRADE_MONEY)
    {
        pkServices->ShowMessage("MAXIMUMGELT_MSG1", {});
        return false;
    }
    if (dAmount > pkServices->GetMoney())
    {
        pkServices->ShowMessage("GELTOVER_MSG1", {});
        return false;
    }
    // The ready flag is withdrawn ahead of the new amount, so the server sees the two messages in
    // that order. The result of that send does not stop the amount from going out.
    if (pkServices->IsOwnReady())
        SendTradeReady(0);
    CAppMsgWriter<8> kRecord;
    // Copies the eight bytes of the double as they lie in memory. On a little-endian machine that
    // is the low-word-first order ReadF64 expects.
    kRecord.Put(0, &dAmount, 8);
    return SendMsg(126, kRecord.Data(), kRecord.Size());
}

// Moves the trade from state 3 to 4. A second call is refused because the state is no longer 3.
bool CAppTradeMsgProtocolManager::SendTradeConfirm()
{
    CAppTradeNetServices* pkServices = s_pkServices;
    if (!pkServices || pkServices->GetTradeState() != 3 || !pkServices->IsOwnReady())
        return false;
    const std::uint8_t ucFiller = 0;
    // The state changes only after a successful send, so a failed one leaves state 3 and the
    // player can confirm again.
    if (!SendMsg(140, &ucFiller, 1))
        return false;
    pkServices->SetTradeState(4);
    return true;
}

// Sends the flag without touching the local ready state; that is set when RecvTradeReadyChanged
// passes the server's report on.
bool CAppTradeMsgProtocolManager::SendTradeReady(std::uint8_t ucFlag)
{
    return SendMsg(150, &ucFlag, 1);
}

// Leaves the trade state as it is, so the services still hold the trade after the request has gone
// out.
bool CAppTradeMsgProtocolManager::SendTradeCancel()
{
    CAppTradeNetServices* pkServices = s_pkServices;
    if (!pkServices || pkServices->GetTradeState() == 0)
        return false;
    const std::uint8_t ucFiller = 0;
    return SendMsg(161, &ucFiller, 1);
}

bool CAppTradeMsgProtocolManager::RecvIgnored(const char*, std::uint32_t)
{
    return true;
}

bool CAppTradeMsgProtocolManager::RecvShopBuyResult(const char* pMsg, std::uint32_t uiLength)
{
    return ShopResult(pMsg, uiLength, true);
}

bool CAppTradeMsgProtocolManager::RecvShopSellResult(const char* pMsg, std::uint32_t uiLength)
{
    return ShopResult(pMsg, uiLength, false);
}

// Accepts result 26 as well as 0. It uses no services, so it works even while none are installed.
bool CAppTradeMsgProtocolManager::RecvSaveReturnStoneResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    return ReadResult(pMsg, uiLength, uiResult) && (uiResult == 0 || uiResult == 26);
}

// The two fields act independently: the value is stored whatever the result is, and result 33
// marks the board ready even if the value was skipped.
bool CAppTradeMsgProtocolManager::RecvPriceBoardState(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiValue = 0;
    if (!s_pkServices || !kReader.U32(uiResult) || !kReader.U32(uiValue))
        return false;
    // Read as signed, so 0xFFFFFFFF is -1 and leaves the stored value unchanged.
    if (static_cast<std::int32_t>(uiValue) >= 0)
        s_pkServices->SetPriceBoardValue(static_cast<std::int32_t>(uiValue));
    if (uiResult == 33)
        s_pkServices->SetPriceBoardReady(true);
    return true;
}

// Checks the count against both the table limit and the remaining bytes before allocating. Fifty
// entries need 450 bytes after the 6-byte head.
bool CAppTradeMsgProtocolManager::RecvPriceBoard(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint16_t usValue = 0;
    std::uint16_t usIndex = 0;
    std::uint16_t usCount = 0;
    // More entries than the shop's table holds: the message is dropped whole rather than cut.
    if (!s_pkServices || !kReader.U16(usValue) || !kReader.U16(usIndex) || !kReader.U16(usCount) ||
        usCount > MAX_BOARD_ENTRIES || !kReader.Holds(usCount, BOARD_ENTRY_SIZE))
        return false;
    std::vector<CAppPriceBoardEntry> kEntries(usCount);
    for (CAppPriceBoardEntry& kEntry : kEntries)
    {
        // These reads need no checks of their own, because Holds has already confirmed that every
        // entry is present.
        kReader.U8(kEntry.m_ucC);
        kReader.U32(kEntry.m_uiA);
        kReader.U32(kEntry.m_uiB);
    }
    // The index goes first here although the payload carries the value first. A count of 0 still
    // passes on an empty list.
    s_pkServices->SetPriceBoard(usIndex, usValue, kEntries);
    return true;
}

// Only results 0 and 25 have an effect. Other codes are taken without a message and still return
// true, since the payload itself was readable.
bool CAppTradeMsgProtocolManager::RecvTradeRequestResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiObjectID = 0;
    if (!s_pkServices || !kReader.U32(uiResult) || !kReader.U32(uiObjectID))
        return false;
    if (uiResult == 0)
        s_pkServices->OnRequestSent(uiObjectID);
    else if (uiResult == 25)
        ShowRefused(s_pkServices, uiObjectID);
    return true;
}

bool CAppTradeMsgProtocolManager::RecvTradeRequest(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiA = 0;
    std::uint32_t uiB = 0;
    const char* pcName = nullptr;
    std::uint32_t uiMilliseconds = 0;
    // The name pointer is assigned inside the condition so that the fields are read in wire order,
    // and a null span ends the reading.
    if (!s_pkServices || !kReader.U32(uiA) || !kReader.U32(uiB) || !(pcName = kReader.Span(2 * NAME_UNITS)) ||
        !kReader.U32(uiMilliseconds))
        return false;
    // In any other state the request is dropped silently, yet the message counts as handled.
    const std::int32_t iState = s_pkServices->GetTradeState();
    if (iState == 0 || iState == 2)
        s_pkServices->OnRequest(uiA, uiB, ReadWireText(pcName, NAME_UNITS),
                                static_cast<float>(uiMilliseconds) / 1000.0f);
    return true;
}

// The refusal message for result 25 is shown first; the services are then called for every result,
// without being given the code.
bool CAppTradeMsgProtocolManager::RecvTradeAnswerResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiA = 0;
    std::uint32_t uiB = 0;
    if (!s_pkServices || !kReader.U32(uiResult) || !kReader.U32(uiA) || !kReader.U32(uiB))
        return false;
    if (uiResult == 25)
        ShowRefused(s_pkServices, uiA);
    s_pkServices->OnAnswerResult(uiA, uiB);
    return true;
}

bool CAppTradeMsgProtocolManager::RecvTradeAnswered(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiA = 0;
    std::uint32_t uiB = 0;
    if (!s_pkServices || !kReader.U32(uiA) || !kReader.U32(uiB))
        return false;
    s_pkServices->OnAnswered(uiA, uiB);
    return true;
}

// Passes the two ids and the decoded partner name on. Unlike RecvTradeRequest it does not look at
// the trade state first.
bool CAppTradeMsgProtocolManager::RecvTradeStart(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiA = 0;
    std::uint32_t uiB = 0;
    const char* pcName = nullptr;
    if (!s_pkServices || !kReader.U32(uiA) || !kReader.U32(uiB) || !(pcName = kReader.Span(2 * NAME_UNITS)))
        return false;
    s_pkServices->StartTrade(uiA, uiB, ReadWireText(pcName, NAME_UNITS));
    return true;
}

// Result 17 is explained to the player and counts as handled; any other nonzero code returns
// false. The item itself arrives separately, through RecvTradeItemAdded.
bool CAppTradeMsgProtocolManager::RecvTradeAddItemResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    if (!s_pkServices || !ReadResult(pMsg, uiLength, uiResult))
        return false;
    if (uiResult == 17)
    {
        s_pkServices->ShowMessage("TRADEITEM_FAILURE_MSG1", {});
        return true;
    }
    return uiResult == 0;
}

// Reads the fixed part into a local record, then the counted pairs, and calls the services only
// when everything was present. A refused report therefore changes nothing in the trade.
bool CAppTradeMsgProtocolManager::RecvTradeItemAdded(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    CAppTradeItemRecord kItem;
    std::uint8_t ucPairs = 0;
    // The pair count stands in the middle of the fixed part, while the pairs it counts follow at
    // the end, so it is kept until the arrays have been read.
    if (!s_pkServices || !kReader.U32(kItem.m_uiOwner) || !kReader.U16(kItem.m_usCell) ||
        !kReader.U8(kItem.m_ucKind) || !kReader.U16(kItem.m_usIndex) || !kReader.U16(kItem.m_usValue) ||
        !kReader.U16(kItem.m_usValue2) || !kReader.U32(kItem.m_uiValue3) ||
        !kReader.Bytes(kItem.m_aucBlock, CAppTradeItemRecord::BLOCK_SIZE) || !kReader.U8(ucPairs) ||
        !kReader.U8(kItem.m_ucValue4))
        return false;
    // Results are not checked one by one in these loops; the Failed test below catches a payload
    // that ends early.
    for (auto& auiPair : kItem.m_auiPairs)
        kReader.U32(auiPair[0]), kReader.U32(auiPair[1]);
    for (auto& auiArray : kItem.m_auiArrays)
        for (std::uint32_t& uiValue : auiArray)
            kReader.U32(uiValue);
    const std::uint32_t uiPairs = ucPairs;
    // The position test ties the record's array sizes to the wire layout. With 5 pairs the payload
    // needs 467 + 5 * 8 = 507 bytes.
    if (kReader.Failed() || kReader.Position() != TRADE_ITEM_FIXED_SIZE || uiPairs > CAppTradeItemRecord::MAX_PAIRS ||
        !kReader.Holds(uiPairs, 8))
        return false;
    for (std::uint32_t i = 0; i < uiPairs; ++i)
    {
        std::uint32_t uiFirst = 0;
        std::uint32_t uiSecond = 0;
        kReader.U32(uiFirst);
        kReader.U32(uiSecond);
        kItem.m_kCounted.emplace_back(uiFirst, uiSecond);
    }
    s_pkServices->AddTradeItem(kItem);
    return true;
}

// Only reports whether the removal was accepted; the item leaves the trade in
// RecvTradeItemRemoved.
bool CAppTradeMsgProtocolManager::RecvTradeRemoveItemResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    return ReadResult(pMsg, uiLength, uiResult) && uiResult == 0;
}

bool CAppTradeMsgProtocolManager::RecvTradeItemRemoved(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiOwner = 0;
    // The cell is 32 bits wide here but 16 bits in the report of an added item, so the two layouts
    // cannot share a reader.
    std::uint32_t uiCell = 0;
    if (!s_pkServices || !kReader.U32(uiOwner) || !kReader.U32(uiCell))
        return false;
    s_pkServices->RemoveTradeItem(uiOwner, uiCell);
    return true;
}

// The player's own amount is stored here from the server's answer, not in SendTradeMoney. Any
// nonzero result leaves the previous amount standing.
bool CAppTradeMsgProtocolManager::RecvTradeMoneyResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    double dAmount = 0.0;
    if (!s_pkServices || !kReader.U32(uiResult) || !ReadF64(kReader, dAmount))
        return false;
    if (uiResult == 0)
        s_pkServices->SetOwnMoney(dAmount);
    return true;
}

bool CAppTradeMsgProtocolManager::RecvTradeMoneyChanged(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    double dAmount = 0.0;
    if (!s_pkServices || !kReader.U32(uiObjectID) || !ReadF64(kReader, dAmount))
        return false;
    s_pkServices->SetPartnerMoney(uiObjectID, dAmount);
    return true;
}

bool CAppTradeMsgProtocolManager::RecvTradeConfirmed(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    if (!s_pkServices || !kReader.U32(uiObjectID))
        return false;
    s_pkServices->OnConfirmed(uiObjectID);
    return true;
}

// Any code that can be read is accepted, and no ready flag changes here.
bool CAppTradeMsgProtocolManager::RecvTradeReadyResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    return ReadResult(pMsg, uiLength, uiResult);
}

bool CAppTradeMsgProtocolManager::RecvTradeReadyChanged(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiFlag = 0;
    if (!s_pkServices || !kReader.U32(uiObjectID) || !kReader.U32(uiFlag))
        return false;
    s_pkServices->SetReady(uiObjectID, uiFlag);
    return true;
}

// Hands the outcome code to the services uninterpreted; this handler does not tell a completed
// trade from a failed one.
bool CAppTradeMsgProtocolManager::RecvTradeEnd(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiOutcome = 0;
    std::uint32_t uiObjectID = 0;
    if (!s_pkServices || !kReader.U32(uiOutcome) || !kReader.U32(uiObjectID))
        return false;
    s_pkServices->EndTrade(uiOutcome, uiObjectID);
    return true;
}

// Reads a 6-byte payload of two single bytes and a 32-bit value, and leaves their meaning to the
// services.
bool CAppTradeMsgProtocolManager::RecvTradeCancelled(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucKind = 0;
    std::uint8_t ucValue = 0;
    std::uint32_t uiValue = 0;
    if (!s_pkServices || !kReader.U8(ucKind) || !kReader.U8(ucValue) || !kReader.U32(uiValue))
        return false;
    s_pkServices->OnCancelled(ucKind, ucValue, uiValue);
    return true;
}

// Takes a kind, an amount and the new money total. The kind only selects the message to show; the
// total is stored for every kind, including those the switch does not know.
bool CAppTradeMsgProtocolManager::RecvCommercePay(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiKind = 0;
    double dAmount = 0.0;
    double dMoney = 0.0;
    // Both doubles must be finite before anything is shown or stored, so a bad total cannot
    // replace the player's money.
    if (!s_pkServices || !kReader.U32(uiKind) || !ReadF64(kReader, dAmount) || !ReadF64(kReader, dMoney) ||
        !std::isfinite(dAmount) || !std::isfinite(dMoney))
        return false;
    switch (uiKind)
    {
    case 7:
        if (s_pkServices->IsMoneyMessageOn())
            s_pkServices->ShowMessage("GETMONEY", {Amount(dAmount)});
        break;
    case 14:
        // A zero payment shows no message, but the money total is still updated below.
        if (dAmount != 0.0)
            s_pkServices->ShowMessage("MSG_CREWPAY_1", {Amount(dAmount)});
        break;
    case 23:
        // The compensation is stored before its message is shown.
        s_pkServices->SetRandomBoxCompensation(dAmount);
        s_pkServices->ShowMessage("RANDOMITEM_COMPENSATION", {AmountWithGelt(dAmount)});
        break;
    case 31:
        // The amount is negated for display, so a booked -1500 reads as 1500 followed by the
        // money's name.
        s_pkServices->ShowMessage("COMMERCE_PAY_COMPLETE", {AmountWithGelt(-dAmount)});
        break;
    default:
        break;
    }
    // Sets the total the server reports and does not add dAmount to the old one, so a missed
    // message cannot leave a lasting difference.
    s_pkServices->SetMoney(dMoney);
    return true;
}
