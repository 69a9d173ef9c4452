/*
 * Carries the personal-shop traffic between the client and the server. The send methods pack their
 * arguments into fixed byte layouts, and the static handlers parse the answers and pass them to
 * one installed services object, without which they return false. Two static marks let one
 * registration and one take-back be in flight at a time: a successful send sets the mark and the
 * matching answer clears it. Refreshes and purchases share the version kept by the services, so an
 * older or equal one is dropped. Many handlers return false even after doing their work, so the
 * return value does not tell success.
 */
#include "CAppFreeMarketMsgProtocolManager.h"

#include "CAppFreeMarketNetServices.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetworkManager.h"
#include "CAppWireText.h"

namespace marketwire
{
// Counts the terminator too, so ReadTailName takes at most 26 units. It differs from
// MAX_NAME_UNITS, the limit of 20 that SendMarketOpen puts on a name being sent.
constexpr std::uint32_t MARKET_NAME_UNITS = 27;
// Not owned: it is never deleted here, and it is null until SetServices is called. The handlers
// test it before they use it.
CAppFreeMarketNetServices* s_pkMarketServices = nullptr;

// A name from a byte offset to the end of the payload, at most a name field's units.
std::string ReadTailName(CAppMsgReader& kReader)
{
    // The name runs to the payload's end (no terminator needed), at most a name field's 26 characters.
    const std::uint32_t uiUnits = std::min(kReader.Remaining() / 2, MARKET_NAME_UNITS - 1);
    // Halving drops an odd last byte: 11 remaining bytes give 5 units and a span of 10. With 60
    // bytes left the limit applies, giving 26 units and a span of 52.
    return ReadWireText(kReader.Span(2 * uiUnits), uiUnits + 1);
}
} // namespace marketwire

using namespace marketwire;

// The handlers are static, so what they share with the send methods, the two marks and the
// services pointer, has to be static as well.
const CAppMsgHandlerEntry CAppFreeMarketMsgProtocolManager::ms_akHandlers[] = {
    {1, &RecvMarketContent},      {2, &RecvMarketValue},       {5, &RecvMarketList},
    {11, &RecvRegisterItemResult}, {21, &RecvTakeBackItemResult}, {41, &RecvMarketOpenResult},
    {42, &RecvMarketSearch},      {51, &RecvMarketCloseResult}, {52, &RecvMarketRefresh},
    {61, &RecvBuyResult},         {62, &RecvItemSold},          {70, &RecvMarketState},
    {80, &RecvMarketRename},
};

CAppFreeMarketMsgProtocolManager::CAppFreeMarketMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers)
{
}

CAppFreeMarketMsgProtocolManager::~CAppFreeMarketMsgProtocolManager()
{
    // The marks are static and outlive the object. If an answer was still awaited when the manager
    // went away, a later manager would refuse every registration or take-back until such an answer
    // came.
    ms_bRegistering = false;
    ms_bTakingBack = false;
}

CAppFreeMarketMsgProtocolManager* CAppFreeMarketMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    // As the cast is unchecked, the manager registered under FAMILY must be of this class. The
    // result is null without a network manager.
    return pkNetwork ? static_cast<CAppFreeMarketMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY))
                     : nullptr;
}

void CAppFreeMarketMsgProtocolManager::SetServices(CAppFreeMarketNetServices* pkServices)
{
    // The pointer is simply replaced, and null uninstalls the services. Whoever owns the object
    // must reset this before destroying it, or the next handler would use a dangling pointer.
    s_pkMarketServices = pkServices;
}

CAppFreeMarketNetServices* CAppFreeMarketMsgProtocolManager::GetServices()
{
    return s_pkMarketServices;
}

bool CAppFreeMarketMsgProtocolManager::SendMarketShow(std::uint32_t uiSecondID, std::uint32_t uiObjectID)
{
    CAppMsgWriter<8> kRecord;
    kRecord.U32(0, uiSecondID);
    kRecord.U32(4, uiObjectID);
    return SendMsg(0, kRecord.Data(), kRecord.Size());
}

// The record is the same as in SendMarketShow; only the subtype, 9 instead of 0, tells the two
// requests apart.
bool CAppFreeMarketMsgProtocolManager::SendStopShopping(std::uint32_t uiSecondID, std::uint32_t uiObjectID)
{
    CAppMsgWriter<8> kRecord;
    kRecord.U32(0, uiSecondID);
    kRecord.U32(4, uiObjectID);
    return SendMsg(9, kRecord.Data(), kRecord.Size());
}

bool CAppFreeMarketMsgProtocolManager::SendMarketListRequest(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                                                             std::uint32_t uiC, std::uint16_t usA, std::uint32_t uiB)
{
    // The third value goes out before the u16, in parameter order and not in the order of the
    // letters. The last u32 follows the u16 directly at offset 14, so the record is 14 + 4 = 18
    // bytes without padding.
    CAppMsgWriter<18> kRecord;
    kRecord.U32(0, uiSecondID);
    kRecord.U32(4, uiObjectID);
    kRecord.U32(8, uiC);
    kRecord.U16(12, usA);
    kRecord.U32(14, uiB);
    return SendMsg(4, kRecord.Data(), kRecord.Size());
}

bool CAppFreeMarketMsgProtocolManager::SendMarketRegisterItem(const MarketItem& kItem)
{
    // Refused before anything is built, so a second call sends nothing while the first is
    // unanswered. The take-back mark is separate and does not block a registration.
    if (ms_bRegistering)
        return false;
    // Sends 4 + 4 + 1 + 2 + 2 + 4 + 1 + 2 = 20 bytes. m_ucInvenIndex and m_usValue of the item are
    // not part of this record, so setting them has no effect here.
    CAppMsgWriter<20> kRecord;
    kRecord.U32(0, kItem.m_uiSecondID);
    kRecord.U32(4, kItem.m_uiObjectID);
    kRecord.U8(8, kItem.m_ucType);
    kRecord.U16(9, kItem.m_usIndex);
    kRecord.U16(11, kItem.m_usAmount);
    kRecord.U32(13, kItem.m_uiPrice);
    kRecord.U8(17, kItem.m_ucValue);
    kRecord.U16(18, kItem.m_usSerial);
    if (!SendMsg(10, kRecord.Data(), kRecord.Size()))
        return false;
    // Set only after the send has succeeded. Setting it earlier would block later registrations
    // after a failed send, because no answer would come to clear it.
    ms_bRegistering = true;
    return true;
}

bool CAppFreeMarketMsgProtocolManager::SendMarketTakeBackItem(const MarketItem& kItem)
{
    if (ms_bTakingBack)
        return false;
    // This record leaves out the amount and the price and adds the inventory index and m_usValue,
    // so the fields after offset 11 lie elsewhere than in a registration: 4 + 4 + 1 + 2 + 1 + 2 +
    // 1 + 2 = 17 bytes.
    CAppMsgWriter<17> kRecord;
    kRecord.U32(0, kItem.m_uiSecondID);
    kRecord.U32(4, kItem.m_uiObjectID);
    kRecord.U8(8, kItem.m_ucType);
    kRecord.U16(9, kItem.m_usIndex);
    kRecord.U8(11, kItem.m_ucValue);
    kRecord.U16(12, kItem.m_usSerial);
    kRecord.U8(14, kItem.m_ucInvenIndex);
    kRecord.U16(15, kItem.m_usValue);
    if (!SendMsg(20, kRecord.Data(), kRecord.Size()))
        return false;
    // As with a registration, a failed send leaves the mark clear so that the caller can try
    // again.
    ms_bTakingBack = true;
    return true;
}

bool CAppFreeMarketMsgProtocolManager::SendMarketOpen(std::uint32_t uiA, std::uint32_t uiB, const char* pcName)
{
    const std::u16string kName = ToWireUnits(pcName);
    // The limit counts UTF-16 units, so a character outside the basic plane uses two of the 20.
    // The check comes before any packing, and the name is refused, not shortened.
    if (kName.size() > MAX_NAME_UNITS)
    {
        if (s_pkMarketServices)
            s_pkMarketServices->ShowMessage("TOOMUCHLONGMARKETNAME", {});
        return false;
    }
    // The name field has 21 units, one more than the longest accepted name, which leaves room for
    // a terminator. The record is 8 + 42 = 50 bytes whatever the length of the name.
    CAppMsgWriter<8 + 2 * (MAX_NAME_UNITS + 1)> kRecord;
    kRecord.U32(0, uiA);
    kRecord.U32(4, uiB);
    std::uint8_t aucName[2 * (MAX_NAME_UNITS + 1)];
    // The buffer starts uninitialised and all 42 bytes are sent, so this call has to fill the
    // units after the name too.
    WriteWireUnits(aucName, MAX_NAME_UNITS + 1, kName);
    kRecord.Put(8, aucName, sizeof aucName);
    return SendMsg(40, kRecord.Data(), kRecord.Size());
}

bool CAppFreeMarketMsgProtocolManager::SendMarketClose(std::uint32_t uiSecondID, std::uint32_t uiObjectID,
                                                       std::uint16_t usValue, std::uint32_t uiValue)
{
    CAppMsgWriter<14> kRecord;
    kRecord.U32(0, uiSecondID);
    kRecord.U32(4, uiObjectID);
    kRecord.U16(8, usValue);
    kRecord.U32(10, uiValue);
    return SendMsg(50, kRecord.Data(), kRecord.Size());
}

bool CAppFreeMarketMsgProtocolManager::SendMarketBuy(const MarketBuy& kBuy)
{
    // Fields follow each other without padding, so several lie at odd offsets, such as the index
    // at 17 and the price at 19. The one-byte amount at 25 completes the 26 bytes; changing a
    // width means moving every later offset.
    CAppMsgWriter<26> kRecord;
    kRecord.U32(0, kBuy.m_uiSecondID);
    kRecord.U32(4, kBuy.m_uiObjectID);
    kRecord.U16(8, kBuy.m_usVersion);
    kRecord.U32(10, kBuy.m_uiOwner);
    kRecord.U16(14, kBuy.m_usSerial);
    kRecord.U8(16, kBuy.m_ucType);
    kRecord.U16(17, kBuy.m_usIndex);
    kRecord.U32(19, kBuy.m_uiPrice);
    kRecord.U16(23, kBuy.m_usValue);
    kRecord.U8(25, kBuy.m_ucAmount);
    return SendMsg(60, kRecord.Data(), kRecord.Size());
}

bool CAppFreeMarketMsgProtocolManager::RecvMarketContent(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiSeconds = 0;
    std::uint8_t ucCapacity = 0;
    std::uint8_t ucFlag = 0;
    if (!s_pkMarketServices || !kReader.U32(uiResult))
        return false;
    // A refused request counts as handled and leaves the shown market untouched. The remaining
    // head fields are not required in that case.
    if (uiResult != 0)
        return true;
    if (!kReader.U32(uiSeconds) || !kReader.U8(ucCapacity) || !kReader.U8(ucFlag))
        return false;
    // The head read above is 4 + 4 + 1 + 1 = 10 bytes, equal to MARKET_RECORD_OFFSET, so the
    // subtraction cannot wrap below zero. A 30-byte message passes on 20 bytes of records. The two
    // must change together.
    s_pkMarketServices->SetMarket(uiSeconds, ucCapacity, ucFlag, pMsg + MARKET_RECORD_OFFSET,
                                  uiLength - MARKET_RECORD_OFFSET);
    return true;
}

bool CAppFreeMarketMsgProtocolManager::RecvMarketValue(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiValue = 0;
    if (!s_pkMarketServices || !kReader.U32(uiValue))
        return false;
    s_pkMarketServices->SetMarketValue(uiValue);
    return true;
}

bool CAppFreeMarketMsgProtocolManager::RecvMarketList(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiContinuation = 0;
    std::uint32_t uiStamp = 0;
    std::uint16_t usCount = 0;
    // The head is five fields, 4 + 4 + 4 + 4 + 2 = 18 bytes, which matches LIST_SHOPS_OFFSET and
    // keeps the length below from wrapping. The second field is skipped unread, and a non-zero
    // result drops the list.
    if (!s_pkMarketServices || !kReader.U32(uiResult) || !kReader.Skip(4) || !kReader.U32(uiContinuation) ||
        !kReader.U32(uiStamp) || !kReader.U16(usCount) || uiResult != 0)
        return false;
    // The shops are not parsed here. The service gets their count, a pointer into the message and
    // the number of bytes left.
    s_pkMarketServices->SetMarketList(uiContinuation, static_cast<std::int32_t>(uiStamp), usCount,
                                      pMsg + LIST_SHOPS_OFFSET, uiLength - LIST_SHOPS_OFFSET);
    // The family answers the list with false whatever it held.
    return false;
}

bool CAppFreeMarketMsgProtocolManager::RecvRegisterItemResult(const char* pMsg, std::uint32_t uiLength)
{
    // Cleared before any check, so even a cut answer or missing services ends the wait. Otherwise
    // one bad answer would block further registrations.
    ms_bRegistering = false;
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    if (!s_pkMarketServices || !kReader.U32(uiResult))
        return false;
    switch (uiResult)
    {
    // The item's bytes start right after the 4-byte result. That read succeeded, so the length
    // passed on is at least 0.
    case 0:
        // The market system shows "FREEMARKET_ITEM_RECORD_MSG" with the item it made.
        s_pkMarketServices->AddMarketItem(pMsg + 4, uiLength - 4);
        break;
    case 3:
        s_pkMarketServices->ShowMessage("PCFREEMARKET_LICENSE_USE_MSG", {});
        break;
    case 36:
        s_pkMarketServices->ShowMessage("MAXIMUMGELT_MSG2", {});
        break;
    case 38:
    case 41:
        s_pkMarketServices->ShowMessage("TRADEITEM_FAILURE_MSG1", {});
        break;
    default:
        break;
    }
    // False is returned on every path, including a successful registration. The effect shows only
    // in the service calls and the cleared mark.
    return false;
}

bool CAppFreeMarketMsgProtocolManager::RecvTakeBackItemResult(const char* pMsg, std::uint32_t uiLength)
{
    // Released first for the same reason as the registration mark: no early return may leave it
    // set.
    ms_bTakingBack = false;
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint16_t usSerial = 0;
    if (!s_pkMarketServices || !kReader.U32(uiResult))
        return false;
    // A result of 0 with the serial cut off removes nothing, and it matches neither of the later
    // branches.
    if (uiResult == 0 && kReader.U16(usSerial))
        s_pkMarketServices->RemoveMarketItem(usSerial);
    else if (uiResult == 3)
        s_pkMarketServices->ShowMessage("CONNOTMOVE_MARKETITEM", {});
    else if (uiResult == 20)
        s_pkMarketServices->ShowMessage("INVENFULL_COMMON_MSG1", {});
    return false;
}

bool CAppFreeMarketMsgProtocolManager::RecvMarketOpenResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint16_t usIndex = 0;
    std::uint32_t uiShopID = 0;
    if (!s_pkMarketServices || !kReader.U32(uiResult))
        return false;
    // Both values must be readable before the market is reported as open. A result other than 0 or
    // 3 passes without a message.
    if (uiResult == 0 && kReader.U16(usIndex) && kReader.U32(uiShopID))
        s_pkMarketServices->OnMarketOpened(usIndex, uiShopID);
    else if (uiResult == 3)
        s_pkMarketServices->ShowMessage("LICENSEUSE_TIMEOVER_MSG1", {});
    return false;
}

bool CAppFreeMarketMsgProtocolManager::RecvMarketSearch(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiValue = 0;
    if (!s_pkMarketServices || !kReader.U32(uiValue))
        return false;
    // The first value is handed on without being tested, so the service has to interpret it. The
    // bytes from offset 4 go along, possibly none.
    s_pkMarketServices->SetSearchResult(uiValue, pMsg + 4, uiLength - 4);
    return false;
}

bool CAppFreeMarketMsgProtocolManager::RecvMarketCloseResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint8_t ucReason = 0;
    if (!s_pkMarketServices || !kReader.U32(uiResult))
        return false;
    // Only a successful close that carries its reason byte reaches the service; a refusal is
    // dropped without a message.
    if (uiResult == 0 && kReader.U8(ucReason))
        s_pkMarketServices->OnMarketClosed(ucReason);
    return false;
}

bool CAppFreeMarketMsgProtocolManager::RecvMarketRefresh(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiVersion = 0;
    std::uint32_t uiValue = 0;
    if (!s_pkMarketServices || !kReader.U32(uiVersion) || !kReader.Skip(2) || !kReader.U32(uiValue))
        return false;
    // With version 7 kept, 8 is applied while 7 and 6 are ignored, so a repeated or late notice
    // cannot undo a newer state. The new version is stored before Refresh runs.
    if (uiVersion > s_pkMarketServices->GetKeptVersion())
    {
        s_pkMarketServices->SetKeptVersion(uiVersion);
        s_pkMarketServices->Refresh(uiVersion, uiValue);
    }
    return false;
}

bool CAppFreeMarketMsgProtocolManager::RecvBuyResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiVersion = 0;
    std::uint32_t uiBuyer = 0;
    std::uint16_t usValue = 0;
    std::uint16_t usValue2 = 0;
    if (!s_pkMarketServices || !kReader.U32(uiResult))
        return false;
    switch (uiResult)
    {
    case 0:
        // The version is compared last, after all 16 bytes have been read. RecvMarketRefresh moves
        // the same kept version, so if a refresh to 8 came first, a purchase answer with version 8
        // is not reported through OnBought.
        if (kReader.U32(uiVersion) && kReader.U32(uiBuyer) && kReader.U16(usValue) && kReader.U16(usValue2) &&
            uiVersion > s_pkMarketServices->GetKeptVersion())
        {
            s_pkMarketServices->SetKeptVersion(uiVersion);
            // The first u16 is reinterpreted as signed, so 0xFFFF arrives as -1, while the second
            // stays unsigned.
            s_pkMarketServices->OnBought(uiBuyer, static_cast<std::int16_t>(usValue), usValue2);
        }
        break;
    case 13:
        s_pkMarketServices->ShowMessage("NOTEXISTENCE_ITEM", {});
        break;
    case 26:
        s_pkMarketServices->ShowMessage("NOMONEY_MSG", {});
        break;
    case 28:
        s_pkMarketServices->ShowMessage("CANNOTBUY_MYMARKETITEM", {});
        break;
    case 36:
        s_pkMarketServices->ShowMessage("MONEY_OVER_MAX", {});
        break;
    case 41:
        s_pkMarketServices->ShowMessage("ITEMDATE_LACKOFTIME", {});
        break;
    case 42:
        s_pkMarketServices->ShowMessage("ITEMDATE_END2", {});
        break;
    default:
        break;
    }
    return false;
}

bool CAppFreeMarketMsgProtocolManager::RecvItemSold(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiValue = 0;
    std::uint16_t usA = 0;
    std::uint16_t usB = 0;
    if (!s_pkMarketServices || !kReader.U32(uiValue) || !kReader.U16(usA) || !kReader.U16(usB))
        return false;
    // The name begins after the 8-byte head and runs to the end of the payload. Its length is not
    // checked, so the sale is reported even when no name bytes follow.
    s_pkMarketServices->OnItemSold(uiValue, usA, usB, ReadTailName(kReader));
    return true;
}

bool CAppFreeMarketMsgProtocolManager::RecvMarketState(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucState = 0;
    if (!s_pkMarketServices || !kReader.U8(ucState))
        return false;
    s_pkMarketServices->SetMarketState(ucState);
    return true;
}

bool CAppFreeMarketMsgProtocolManager::RecvMarketRename(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiKey = 0;
    if (!s_pkMarketServices || !kReader.U32(uiKey))
        return false;
    // The key takes the first 4 bytes and the rest is the new name, limited by ReadTailName to 26
    // units.
    s_pkMarketServices->RenameMarket(uiKey, ReadTailName(kReader));
    return true;
}
