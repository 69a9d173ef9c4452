// The own shop of CAppFreeMarketSystem: its record, adding and taking back items, naming, opening and closing,
// sales and the selling time.
#include "CAppFreeMarketSystem.h"

#include <algorithm>
#include <cstring>

#include "AppTextUtil.h"
#include "CAppFreeMarketServices.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppMarketShopInfo.h"
#include "CAppMyMarketShopInfo.h"

namespace
{
// The item record of an added item (reply 11 from the item kind on).
constexpr std::uint32_t MYSHOP_ADDED_SIZE = 512;

// Builds the value byte by byte from the lowest up, so it works at offsets that are not aligned,
// as the record fields here are. The bytes 10 27 00 00 (hex) give 0x2710, which is 10000.
std::uint32_t MyShopU32(const unsigned char* puc)
{
    // Each byte is widened to unsigned before its shift; a top byte of 0x80 or more would
    // otherwise be shifted into the sign bit of an int.
    return static_cast<std::uint32_t>(puc[0]) | (static_cast<std::uint32_t>(puc[1]) << 8) |
           (static_cast<std::uint32_t>(puc[2]) << 16) | (static_cast<std::uint32_t>(puc[3]) << 24);
}

std::uint16_t MyShopU16(const unsigned char* puc)
{
    return static_cast<std::uint16_t>(puc[0] | (puc[1] << 8));
}

// The UTF-16 units a multi-byte text takes.
std::size_t MyShopNameUnits(const std::string& kName)
{
    // A text that yields no wide string counts as 0 units. The result is compared with
    // MAX_NAME_UNITS, so a character outside the basic plane, a surrogate pair in UTF-16, takes
    // two of the 20.
    const WCHAR* pwc = ConvertToWide(kName.c_str(), true);
    std::size_t stUnits = 0;
    while (pwc && pwc[stUnits])
        ++stUnits;
    return stUnits;
}
} // namespace

// Shows the window in its NPC form, with both buttons. The flags and the mode must be set before
// ShowWindows, which reads them; the mode is also what TakeBackSlot and the name box test to tell
// this view from the hot key's.
void CAppFreeMarketSystem::OpenMyShop()
{
    m_bMyShopShown = true;
    m_bMyShopButtons = true;
    m_iWindowMode = WINDOW_MY_SHOP;
    ShowWindows();
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        pkInven->OpenWithMarket();
    SetInventoryService(MY_SHOP_SERVICE, true);
    // A shop already received is redrawn from the copy held here and not asked for again;
    // otherwise the window stays unfilled until OnMyShopInfo brings the record.
    if (m_bInfoLoaded && m_pkMyShop)
    {
        RefreshMyShopView();
        return;
    }
    std::uint32_t uiSecondID = 0, uiObjectID = 0;
    // The services are used without a check of their own, so TargetNPC has to return false when
    // none are set.
    if (TargetNPC(uiSecondID, uiObjectID))
        ms_pkServices->SendMyShopRequest(uiSecondID, uiObjectID);
}

// Leaves the shop data and the selling state alone: closing the window does not stop the selling.
// With bAtNPC the server is told too, and the pending mark of a hot key request is cleared.
void CAppFreeMarketSystem::CloseMyShop(bool bAtNPC)
{
    m_bMyShopShown = false;
    m_iWindowMode = WINDOW_NONE;
    ShowWindows();
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    // While a request made by ToggleMyShop is marked pending, the bag window is left as it stands.
    // The test has to come before the mark is cleared below.
    if (pkInven && !m_bTogglePending)
        pkInven->SaveOrRestoreWindow(true);
    SetInventoryService(MY_SHOP_SERVICE, false);
    std::uint32_t uiSecondID = 0, uiObjectID = 0;
    if (bAtNPC && TargetNPC(uiSecondID, uiObjectID))
    {
        m_bTogglePending = false;
        ms_pkServices->SendLeave(uiSecondID, uiObjectID);
    }
}

// Replaces the own shop with the record received. The payload starts with the 7 bytes of the map
// code, and the shop record follows directly.
void CAppFreeMarketSystem::OnMyShopInfo(std::uint32_t uiSeconds, std::int32_t iCapacity, bool bNamed,
                                        const char* pcRecord, std::uint32_t uiSize)
{
    constexpr std::uint32_t MAP_CODE_SIZE = 7;
    if (!pcRecord || uiSize < MAP_CODE_SIZE)
        return;
    // The record is read into a new object first, and the old shop is deleted after that has
    // succeeded, so an unreadable record leaves the shop shown as it was.
    CAppMyMarketShopInfo* pkShop = new CAppMyMarketShopInfo;
    if (!pkShop->Read(pcRecord + MAP_CODE_SIZE, uiSize - MAP_CODE_SIZE))
    {
        delete pkShop;
        return;
    }
    delete m_pkMyShop;
    m_pkMyShop = pkShop;
    if (!bNamed)
        pkShop->SetName(Text("PCFREEMARKET_NAME", {pkShop->GetSeller()}));
    // A code that fills all 7 bytes has no terminator, so the length is bounded by the field size.
    // The code is then looked up with "map_" in front.
    const std::string kMapCode(pcRecord, strnlen(pcRecord, MAP_CODE_SIZE));
    pkShop->SetAreaName(ms_pkServices ? ms_pkServices->GetMapDisplayName("map_" + kMapCode) : std::string());
    // More slots than ITEM_CNT are cut to that number, since the windows' loops and slot sets are
    // built for ITEM_CNT slots.
    pkShop->SetCapacity(iCapacity > static_cast<std::int32_t>(CAppMarketShopInfo::ITEM_CNT)
                            ? static_cast<std::int32_t>(CAppMarketShopInfo::ITEM_CNT)
                            : iCapacity);
    pkShop->SetSellingTime(uiSeconds);
    // A shop with goods that is already selling keeps that state. Examples: 3600 seconds in state
    // 0 give state 2; 0 seconds with goods leave the state unchanged; a shop without goods becomes
    // state 2 whatever the seconds, and RefreshMyShopView still blocks its sell button at 0
    // seconds.
    if ((uiSeconds != 0 && m_iMyState != STATE_SELLING) || pkShop->GetItemCount() == 0)
        m_iMyState = STATE_READY;
    m_fSellingTime = static_cast<float>(uiSeconds);
    m_fSellingUsed = 0.0f;
    m_bInfoLoaded = true;
    RefreshMyShopView();
}

// Restarts the countdown from the new total. A selling shop goes on selling with it, and 0 seconds
// do not change the state here; that is left to OnMyShopClosed.
void CAppFreeMarketSystem::OnSellingTime(std::uint32_t uiSeconds)
{
    m_fSellingTime = static_cast<float>(uiSeconds);
    m_fSellingUsed = 0.0f;
    if (m_iMyState == STATE_NO_TIME && uiSeconds > 0)
        m_iMyState = STATE_READY;
    if (m_pkMyShop)
        m_pkMyShop->SetSellingTime(uiSeconds);
    RefreshMyShopView();
}

// Derives the buttons, the name lock and the tooltip prices from the state and the shop, then
// publishes them. Callers change the state and the shop first and call this last, or the window
// shows the old values.
void CAppFreeMarketSystem::RefreshMyShopView()
{
    m_bNameEditable = true;
    switch (m_iMyState)
    {
    case STATE_NO_TIME:
        m_bNameEditable = false;
        m_bSellEnabled = m_bStopEnabled = false;
        break;
    case STATE_SELLING:
        m_bNameEditable = false;
        m_bSellEnabled = false;
        m_bStopEnabled = true;
        break;
    default:
        m_bSellEnabled = m_pkMyShop && m_pkMyShop->GetItemCount() > 0;
        m_bStopEnabled = false;
        break;
    }
    // Overrides the switch above: without a shop or without seconds left in it both buttons are
    // off, even in the selling state.
    if (!m_pkMyShop || m_pkMyShop->GetSellingSeconds() == 0)
        m_bSellEnabled = m_bStopEnabled = false;
    // One entry per slot up to the capacity, so the index of a price equals its slot. With
    // capacity 3 and just slot 1 filled at 500 the list is -1, 500, -1.
    m_kSellPrices.clear();
    for (std::int32_t i = 0; m_pkMyShop && i < m_pkMyShop->GetCapacity(); ++i)
    {
        const CAppMarketSellItem* pkItem = m_pkMyShop->GetItem(static_cast<std::uint32_t>(i));
        m_kSellPrices.push_back(pkItem ? static_cast<std::int32_t>(pkItem->m_uiPrice) : -1);
    }
    PublishMyShop(false);
}

// Remembers the item and the amount until the price is known. Passing null clears both, whatever
// amount comes with it.
void CAppFreeMarketSystem::SelectItemToAdd(CAppItemBase* pkItem, std::uint16_t usAmount)
{
    m_pkItemToAdd = pkItem;
    m_usAmountToAdd = pkItem ? usAmount : 0;
}

// Sends the request and changes nothing in the shop; the item appears when OnItemAdded gets the
// reply.
bool CAppFreeMarketSystem::AddItemToMyShop(CAppItemBase& kItem, std::uint32_t uiPrice)
{
    std::uint32_t uiSecondID = 0, uiObjectID = 0;
    if (!m_pkMyShop || !TargetNPC(uiSecondID, uiObjectID))
        return false;
    const std::uint32_t uiUsed = m_pkMyShop->GetItemCount();
    if (static_cast<std::int32_t>(uiUsed) >= m_pkMyShop->GetCapacity())
    {
        Show("ERR_NOEMPTYCHARSLOT");
        return false;
    }
    // An amount chosen earlier through SelectItemToAdd holds for that same object, compared by
    // address. Another item replaces the choice and is offered with its whole stack.
    if (m_pkItemToAdd != &kItem)
        SelectItemToAdd(&kItem, kItem.GetAmount());
    CAppMarketAddRequest kAdd;
    kAdd.m_ucKind = static_cast<std::uint8_t>(kItem.GetItemType());
    kAdd.m_usIndex = kItem.GetItemIndex();
    kAdd.m_usAmount = m_usAmountToAdd;
    kAdd.m_uiPrice = uiPrice;
    // The number of goods serves as the slot asked for: with 3 items in the shop the request names
    // slot 3. The slot finally used is the one in the reply.
    kAdd.m_ucSlot = static_cast<std::uint8_t>(uiUsed);
    kAdd.m_usSerial = kItem.GetSerial();
    return ms_pkServices->SendAddItem(uiSecondID, uiObjectID, kAdd);
}

void CAppFreeMarketSystem::OnItemAdded(const char* pcRecord, std::uint32_t uiSize)
{
    // The waiting item is dropped before the checks, so a reply that is refused below also ends
    // the wait.
    SelectItemToAdd(nullptr, 0);
    const unsigned char* puc = reinterpret_cast<const unsigned char*>(pcRecord);
    if (!puc || uiSize < MYSHOP_ADDED_SIZE || !m_pkMyShop)
        return;
    // The server names the slot. A slot beyond the capacity or one already filled is refused, so a
    // repeated reply cannot overwrite an item.
    const std::uint32_t uiSlot = puc[10];
    if (static_cast<std::int32_t>(uiSlot) >= m_pkMyShop->GetCapacity() || m_pkMyShop->GetItem(uiSlot))
        return;
    const std::uint16_t usAmount = MyShopU16(puc + 3);
    const std::uint32_t uiPrice = MyShopU32(puc + 14);
    CAppItemBase* pkItem =
        CAppItemFactory::GetInstance()->CreateItem(MyShopU16(puc + 12), puc[11], puc[0], MyShopU16(puc + 1), puc + 5,
                                                   static_cast<std::int32_t>(MyShopU32(puc + 300)), usAmount, 0);
    if (!pkItem)
        return;
    // At most 5 seal options of 8 bytes each are read from offset 19. Five of them end at 19 + 40
    // = 59, where the fusion count stands, so a larger count would read into the next field.
    std::int32_t iSeals = puc[18] > 5 ? 5 : puc[18];
    pkItem->SetSealOptionCount(&iSeals);
    for (std::int32_t i = 0; i < iSeals; ++i)
        pkItem->SetSealOption(i, puc + 19 + 8 * i);
    // The count is capped at 10, but all 10 entries are read, as the record has room for each. The
    // pairs take 8 bytes each from 60 to 139; the four arrays after them take 40 bytes each, from
    // 140, 180, 220 and 260, and end at 299.
    std::int32_t iFusions = puc[59] > 10 ? 10 : puc[59];
    pkItem->SetFusionOptionCount(&iFusions);
    for (std::int32_t i = 0; i < 10; ++i)
    {
        pkItem->SetFusionOption(i, static_cast<std::int32_t>(MyShopU32(puc + 60 + 8 * i)),
                                static_cast<std::int32_t>(MyShopU32(puc + 64 + 8 * i)),
                                static_cast<std::int32_t>(MyShopU32(puc + 140 + 4 * i)),
                                static_cast<std::int32_t>(MyShopU32(puc + 180 + 4 * i)), MyShopU32(puc + 220 + 4 * i));
        pkItem->SetFusionOptionValue(i, static_cast<std::int32_t>(MyShopU32(puc + 260 + 4 * i)));
    }
    // For this kind the bytes from 304 on hold a pet record. The size check at the top leaves 512
    // - 304 = 208 bytes for it.
    if (pkItem->GetItemType() == CAppMarketShopInfo::PET_KIND)
        pkItem->SetPetRecord(puc + 304);
    const std::string kName = pkItem->GetName() ? pkItem->GetName() : "";
    m_pkMyShop->SetItem(uiSlot, CAppMarketSellItem{pkItem, usAmount, uiPrice});
    Show("FREEMARKET_ITEM_RECORD_MSG",
         {kName, std::to_string(usAmount), ms_pkServices ? ms_pkServices->GetMoneyText(uiPrice) : std::string()});
    RefreshMyShopView();
}

// Checks that concern the shop as a whole; the bag slot is checked in TakeBackItem. An empty slot
// returns false without a message.
bool CAppFreeMarketSystem::TakeBackSlot(std::uint32_t uiSlot, std::uint16_t usBagSlot)
{
    const CAppMarketSellItem* pkItem = m_pkMyShop ? m_pkMyShop->GetItem(uiSlot) : nullptr;
    if (!pkItem)
        return false;
    if (m_iMyState == STATE_SELLING)
    {
        Show("CANNOTMOVE_MARKETITEM2");
        return false;
    }
    // Rules out the hot key's view, which shows the same goods without setting this mode.
    if (m_iWindowMode != WINDOW_MY_SHOP)
    {
        Show("CANNOTMOVE_MARKETITEM3");
        return false;
    }
    return TakeBackItem(*pkItem->m_pkItem, usBagSlot);
}

// Three cases for the bag slot: below 120 it is used as named, 0xFFFF looks for a free one, and
// the rest, such as 120, is refused without a message. The item leaves the shop later, in
// OnItemTakenBack.
bool CAppFreeMarketSystem::TakeBackItem(const CAppItemBase& kItem, std::uint16_t usBagSlot)
{
    if (!ms_pkServices)
        return false;
    CAppMarketTakeBackRequest kTake;
    if (usBagSlot < BAG_SLOT_CNT)
    {
        if (const CAppItemBase* pkHeld = ms_pkServices->GetBagItem(usBagSlot))
        {
            // Only a like item takes the stack; another item in the slot keeps the request back.
            if (pkHeld->GetItemType() != kItem.GetItemType() || pkHeld->GetItemIndex() != kItem.GetItemIndex())
                return false;
            kTake.m_usStackSerial = pkHeld->GetSerial();
        }
    }
    else if (usBagSlot == NO_SLOT)
    {
        usBagSlot = ms_pkServices->FindFreeBagSlot();
        if (usBagSlot == NO_SLOT)
        {
            Show("INVENFULL_COMMON_MSG1");
            return false;
        }
    }
    else
        return false;
    std::uint32_t uiSecondID = 0, uiObjectID = 0;
    if (!m_pkMyShop || !TargetNPC(uiSecondID, uiObjectID))
        return false;
    kTake.m_ucKind = static_cast<std::uint8_t>(kItem.GetItemType());
    kTake.m_usIndex = kItem.GetItemIndex();
    kTake.m_ucBagSlot = static_cast<std::uint8_t>(usBagSlot);
    kTake.m_usSerial = kItem.GetSerial();
    kTake.m_ucInvenIndex = kItem.GetInvenIndex();
    return ms_pkServices->SendTakeBackItem(uiSecondID, uiObjectID, kTake);
}

void CAppFreeMarketSystem::OnItemTakenBack(std::uint16_t usSerial)
{
    if (m_pkMyShop)
        m_pkMyShop->RemoveBySerial(usSerial);
    RefreshMyShopView();
}

bool CAppFreeMarketSystem::OpenShopRequest(const std::string& kTyped)
{
    std::uint32_t uiSecondID = 0, uiObjectID = 0;
    if (!m_pkMyShop || !TargetNPC(uiSecondID, uiObjectID))
        return false;
    if (m_pkMyShop->GetItemCount() == 0)
    {
        Show("MARKETITEM_REISTER");
        return false;
    }
    std::string kName = kTyped;
    // An empty text and one of spaces alone both find no other character, so both count as blank.
    const bool bBlank = kName.find_first_not_of(' ') == std::string::npos;
    // A name with a line break is replaced by the default name, not refused; a percent sign or a
    // forbidden word is refused with a message.
    if (bBlank || kName.find_first_of("\r\n") != std::string::npos)
        kName = Text("PCFREEMARKET_NAME", {ms_pkServices->GetPlayerName()});
    else if (kName.find('%') != std::string::npos || ms_pkServices->HasForbiddenWords(kName))
    {
        Show("CHATTING_MSG_FILTERING");
        return false;
    }
    // Tested after the name is settled, so the default name has to fit too: 20 units pass, 21 are
    // refused.
    if (MyShopNameUnits(kName) > MAX_NAME_UNITS)
    {
        Show("TOOMUCHLONGMARKETNAME");
        return false;
    }
    // The name is kept before the server answers; the state changes later, in OnShopOpened.
    m_pkMyShop->SetName(kName);
    return ms_pkServices->SendOpenShop(uiSecondID, uiObjectID, kName);
}

// The index and the id stored here are what CloseShopRequest sends, and the id is how OnItemSold
// and OnMyShopClosed find this shop in the market list.
void CAppFreeMarketSystem::OnShopOpened(std::uint16_t usIndex, std::uint32_t uiShopID)
{
    m_iMyState = STATE_SELLING;
    if (m_pkMyShop)
    {
        m_pkMyShop->SetIndex(usIndex);
        m_pkMyShop->SetShopID(uiShopID);
        m_pkMyShop->SetAreaName(ms_pkServices ? ms_pkServices->GetCurrentMapDisplayName() : std::string());
    }
    RefreshMyShopView();
    Show("PCFREEMARKET_START_MSG");
}

bool CAppFreeMarketSystem::CloseShopRequest()
{
    std::uint32_t uiSecondID = 0, uiObjectID = 0;
    if (!m_pkMyShop || !TargetNPC(uiSecondID, uiObjectID))
        return false;
    return ms_pkServices->SendCloseShop(uiSecondID, uiObjectID, static_cast<std::uint16_t>(m_pkMyShop->GetIndex()),
                                        m_pkMyShop->GetShopID());
}

void CAppFreeMarketSystem::OnMyShopClosed(std::uint8_t ucReason)
{
    if (m_pkMyShop)
    {
        // Compared before MarkShopClosed runs, so the answer does not depend on what that call
        // does to the selection.
        const bool bSelected = m_pkMyShop->GetShopID() == m_uiSelectedShop;
        MarkShopClosed(m_pkMyShop->GetShopID());
        if (bSelected)
        {
            DropSelection();
            m_kItemRows.clear();
            RebuildShopRows();
        }
        m_pkMyShop->SetAreaName(std::string());
    }
    // Reason 5 leads to state 0 with the shop's seconds at 0, which turns both buttons off. Other
    // reasons lead to state 2, where the shop can be opened again if it has goods and time.
    if (ucReason == 5)
    {
        m_iMyState = STATE_NO_TIME;
        if (m_pkMyShop)
            m_pkMyShop->SetSellingTime(0);
    }
    else
        m_iMyState = STATE_READY;
    RefreshMyShopView();
    Show("PCFREEMARKET_END_MSG");
}

void CAppFreeMarketSystem::OnItemSold(std::uint16_t usSerial, std::uint16_t usAmount, const std::string& kBuyer)
{
    if (!m_pkMyShop)
        return;
    // The message reads the name and the price through this pointer, so it has to come before
    // ReduceItem changes the entry.
    const CAppMarketSellItem* pkItem = m_pkMyShop->FindBySerial(usSerial);
    if (pkItem)
        Show("FREEMARKET_BUY_MSG3",
             {kBuyer, pkItem->m_pkItem->GetName() ? pkItem->m_pkItem->GetName() : "", std::to_string(usAmount),
              ms_pkServices ? ms_pkServices->GetMoneyText(pkItem->m_uiPrice) : std::string()});
    m_pkMyShop->ReduceItem(usSerial, usAmount);
    // The market list holds its own object for this shop, so the sale is taken off there as well;
    // otherwise the list would still offer the sold amount.
    auto itEntry = FindEntry(m_pkMyShop->GetShopID());
    if (itEntry != m_kShops.end())
        (*itEntry)->ReduceItem(usSerial, usAmount);
    if (m_iWindowMode == WINDOW_LIST)
        RebuildShopRows();
    RefreshMyShopView();
}

void CAppFreeMarketSystem::OnCapacity(std::int32_t iCapacity)
{
    if (!m_pkMyShop)
        return;
    m_pkMyShop->SetCapacity(iCapacity > static_cast<std::int32_t>(CAppMarketShopInfo::ITEM_CNT)
                                ? static_cast<std::int32_t>(CAppMarketShopInfo::ITEM_CNT)
                                : iCapacity);
    RefreshMyShopView();
}

// Counts the time down while selling. In state 2 the time stands still and the view is refreshed
// after more than 10 seconds have added up.
void CAppFreeMarketSystem::TickSellingTime(float fFrameTime)
{
    if (m_iMyState == STATE_SELLING && m_fSellingTime > 0.0f)
    {
        const float fBefore = m_fSellingTime - m_fSellingUsed;
        m_fSellingUsed += fFrameTime;
        const float fLeft = m_fSellingTime - m_fSellingUsed;
        // The text is renewed when the whole second changes: from 61.2 to 60.9 it is, from 60.9 to
        // 60.8 it is not. This spares the text and the data item most frames.
        if (static_cast<std::int64_t>(fLeft) != static_cast<std::int64_t>(fBefore))
        {
            std::int32_t iDays = 0, iHours = 0, iMinutes = 0;
            CAppMyMarketShopInfo::SplitSellingTime(fLeft, iDays, iHours, iMinutes);
            m_kLeftTimeText.clear();
            // With days, hours and minutes all 0 the text is empty at 30 seconds, "NOTIME" from 1
            // up to below 2 seconds, and empty again below 1.
            if (fLeft >= 1.0f)
            {
                if (iDays > 0)
                    m_kLeftTimeText = Text("MARKET_LEFTDAY2",
                                           {std::to_string(iDays), std::to_string(iHours), std::to_string(iMinutes)});
                else if (iHours > 0)
                    m_kLeftTimeText = Text("MARKET_LEFTDAY", {std::to_string(iHours), std::to_string(iMinutes)});
                else if (iMinutes > 0)
                    m_kLeftTimeText = Text("MARKET_LEFTDAY4", {std::to_string(iMinutes)});
                else if (fLeft < 2.0f)
                    m_kLeftTimeText = Text("NOTIME");
            }
            PublishLeftTime(m_kLeftTimeText);
            // 4294967040 is the largest float below 2 to the 32nd. A total of 4294967295 seconds
            // becomes 4294967296 as a float, which no longer fits the integer, so it is cut first.
            if (m_pkMyShop)
                m_pkMyShop->SetSellingTime(fLeft > 0.0f ? static_cast<std::uint32_t>(std::min(fLeft, 4294967040.0f))
                                                        : 0);
        }
        // Clearing both values ends the countdown, as the branch needs a total above 0. The state
        // stays selling until OnMyShopClosed changes it.
        if (m_fSellingUsed > m_fSellingTime)
            m_fSellingUsed = m_fSellingTime = 0.0f;
    }
    else if (m_iMyState == STATE_READY && m_fSellingTime > 0.0f)
    {
        m_fRefreshTimer += fFrameTime;
        if (m_fRefreshTimer > 10.0f)
        {
            m_fRefreshTimer = 0.0f;
            RefreshMyShopView();
        }
    }
}
