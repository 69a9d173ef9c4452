/*
 * Holds the lines a player has picked to buy from or sell to an NPC shop, and turns them into the
 * records of a trade request. Adding a line checks price, stack and space first; each change then
 * recomputes the slot counter and the totals, and the totals step refreshes the shop's view.
 * m_iBasketMode decides which of the two lists is emptied or loses a line. Trade-goods mode swaps
 * in its own line limit, rounding, stack and hold rules, and pays no tax. Sell lines from storage
 * 0 keep their item marked in use in the inventory until they are removed.
 */
#include "CAppShopBasket.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "AppItemRules.h"
#include "AppTextUtil.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppNPCShopSystem.h"
#include "CAppShopServices.h"
#include "NiRefString.h"

namespace shopbasket
{
// The bag slots that hold an item (among all 120).
std::uint32_t CountOccupiedBagSlots(const CAppInventorySystem& kInventory)
{
    std::uint32_t uiCount = 0;
    for (std::uint16_t usSlot = 0; usSlot < CAppShopBasket::BAG_SIZE; ++usSlot)
        uiCount += kInventory.GetBagItem(usSlot) ? 1 : 0;
    return uiCount;
}

// Counts over every hold slot, not only the usable ones, so the result can be compared with
// GetGoodsSlotCount.
std::uint32_t CountOccupiedHoldSlots(const CAppInventorySystem& kInventory)
{
    std::uint32_t uiCount = 0;
    for (std::uint16_t usSlot = 0; usSlot < CAppInventorySystem::GOODS_SLOT_CNT; ++usSlot)
        uiCount += kInventory.GetGoodsItem(usSlot) ? 1 : 0;
    return uiCount;
}

std::uint16_t HeldStackLimit(const CAppItemBase& kItem)
{
    return GetItemMaxStack(kItem.GetItemType(), kItem.GetItemData());
}

// The tax reduced to four decimals, in f32 as the shop shows it.
float TaxOfFourDecimals(float fTax)
{
    // Cuts rather than rounds: 0.07259 becomes 725.9, then 725, then 0.0725.
    return std::trunc(fTax * 10000.0f) * 0.0001f;
}

// Guards the casts to a 32-bit price. NaN, infinity and negative values fail, and so does the -1
// that TradeGoodsLinePrice returns for a price out of range.
bool FitsI32(double dValue)
{
    return std::isfinite(dValue) && dValue >= 0.0 && dValue <= double(std::numeric_limits<std::int32_t>::max());
}
} // namespace shopbasket

using namespace shopbasket;

CAppShopBasket::CAppShopBasket(CAppNPCShopSystem* pkShop) : m_pkShop(pkShop) {}

CAppShopBasket::~CAppShopBasket()
{
    // The locks belong to the inventory, which may already be gone at exit: only forget the lines.
    m_kSellLines.clear();
}

bool CAppShopBasket::IsTradeGoods() const
{
    return m_pkShop && m_pkShop->GetMode() == CAppNPCShopSystem::MODE_TRADE_GOODS;
}

void CAppShopBasket::Refuse(const char* pcKey) const
{
    CAppShopServices* pkServices = m_pkShop ? m_pkShop->GetServices() : nullptr;
    if (pkServices)
        pkServices->ShowShopBox(pcKey, {});
}

// The counterpart of the marking in AddSellLine, so both must test for the same storage. It reads
// the line, which therefore has to exist still when this is called.
void CAppShopBasket::Unlock(const CAppBasketSellLine& kLine) const
{
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    if (pkInventory && kLine.m_ucStorage == 0)
        pkInventory->UnmarkInUse(0, kLine.m_usSerial);
}

void CAppShopBasket::Open(std::int32_t iMode)
{
    // Empty clears only the list of the current mode, so it runs once for the old mode and once
    // for the new one. Going from buying to selling, the first call drops the buy lines and the
    // second any sell lines left over, with their marks.
    Empty();
    m_iBasketMode = iMode;
    Empty();
    m_bOpen = true;
    RefreshSlotCounter();
    UpdateTotals(iMode);
}

void CAppShopBasket::Close()
{
    Empty();
    m_bOpen = false;
    m_pkShop->RefreshBasketView();
}

// Rounds the unit price to a whole number before multiplying: 3 pieces at 2.5 cost 3 x 3 = 9, not
// 7.5 rounded. Returns -1 when the product is negative or above the 32-bit range; callers must not
// add that up as a price.
std::int64_t CAppShopBasket::TradeGoodsLinePrice(std::uint16_t usAmount, float fUnitPrice)
{
    const double dUnit = std::trunc(double(fUnitPrice) + 0.5);
    return FitsI32(dUnit * usAmount) ? std::int64_t(dUnit) * usAmount : -1;
}

// The price without tax, as the buy record carries it. Outside trade goods the whole line is
// rounded up, so 3 pieces at 1.5 give 5. On false, iPrice is left untouched.
bool CAppShopBasket::LinePrice(const CAppBasketBuyLine& kLine, std::int32_t& iPrice) const
{
    const double dPrice = IsTradeGoods() ? double(TradeGoodsLinePrice(kLine.m_usAmount, kLine.m_fUnitPrice))
                                         : std::ceil(double(float(kLine.m_usAmount) * kLine.m_fUnitPrice));
    if (!FitsI32(dPrice))
        return false;
    iPrice = static_cast<std::int32_t>(dPrice);
    return true;
}

bool CAppShopBasket::IsFull() const
{
    return m_kBuyLines.size() >= (IsTradeGoods() ? MAX_GOODS_LINES : MAX_LINES);
}

bool CAppShopBasket::WouldOverflowBag() const
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    const std::uint32_t uiOccupied = pkInventory ? CountOccupiedBagSlots(*pkInventory) : 0;
    // Each line already in the basket is counted as one bag slot. With BAG_SIZE at 120, 100
    // occupied slots and 19 lines leave room for one more line; with 20 lines the next is refused.
    return uiOccupied + m_kBuyLines.size() >= BAG_SIZE;
}

bool CAppShopBasket::FitsStack(const CAppBasketBuyLine& kItem, std::uint16_t usAmount) const
{
    // Summed in 32 bits so that several 16-bit amounts cannot wrap round below the limit.
    std::uint32_t uiTotal = usAmount;
    for (const auto& pkLine : m_kBuyLines)
        uiTotal += pkLine->SameEntry(kItem) ? pkLine->m_usAmount : 0;
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    for (std::uint16_t usSlot = 0; pkInventory && usSlot < CAppInventorySystem::GOODS_SLOT_CNT; ++usSlot)
    {
        const CAppItemBase* pkHeld = pkInventory->GetGoodsItem(usSlot);
        if (pkHeld && pkHeld->GetItemIndex() == kItem.m_usIndex)
        {
            uiTotal += pkHeld->GetAmount();
            // Only the first held stack of the item counts. With a limit of 20, 8 held and 7 in
            // the basket, 5 more fit and 6 do not.
            break;
        }
    }
    return uiTotal <= kItem.m_usStackLimit;
}

// Counts the hold slots the buy lines would newly take. A line that fits on the held stack needs
// none; one that is not held, or would overflow a held stack, needs one. With 6 held and a limit
// of 10, a line of 4 adds nothing and a line of 5 adds a slot.
std::uint32_t CAppShopBasket::HoldSlotsNeeded() const
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    const std::int32_t iUsable = pkInventory ? pkInventory->GetGoodsSlotCount() : 0;
    std::uint32_t uiNeeded = 0;
    for (const auto& pkLine : m_kBuyLines)
    {
        // With no usable hold slots, or no inventory, every line counts as a slot; this also keeps
        // the null inventory from being used below.
        if (iUsable <= 0)
        {
            ++uiNeeded;
            continue;
        }
        bool bHeld = false;
        for (std::uint16_t usSlot = 0; usSlot < CAppInventorySystem::GOODS_SLOT_CNT; ++usSlot)
        {
            const CAppItemBase* pkHeld = pkInventory->GetGoodsItem(usSlot);
            if (!pkHeld || pkHeld->GetItemIndex() != pkLine->m_usIndex)
                continue;
            bHeld = true;
            if (std::uint32_t(pkHeld->GetAmount()) + pkLine->m_usAmount > HeldStackLimit(*pkHeld))
            {
                ++uiNeeded;
                break;
            }
        }
        // An overflowing stack was counted in the loop and has bHeld set, so it is not counted
        // twice.
        uiNeeded += bHeld ? 0 : 1;
    }
    return uiNeeded;
}

bool CAppShopBasket::WouldOverflowHold(const CAppBasketBuyLine& kItem) const
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    // Without an inventory the hold counts as full, so nothing is added.
    if (!pkInventory)
        return true;
    bool bHeld = false;
    for (std::uint16_t usSlot = 0; usSlot < CAppInventorySystem::GOODS_SLOT_CNT && !bHeld; ++usSlot)
    {
        const CAppItemBase* pkHeld = pkInventory->GetGoodsItem(usSlot);
        bHeld = pkHeld && pkHeld->GetItemIndex() == kItem.m_usIndex;
    }
    const std::int64_t iUsable = pkInventory->GetGoodsSlotCount();
    // Compared as signed 64-bit values, so a negative slot count stays below the need instead of
    // turning into a huge number. With 10 usable, 7 occupied, 2 needed by the basket and 1 for a
    // new item, the sum is 10 and still fits.
    return iUsable < std::int64_t(CountOccupiedHoldSlots(*pkInventory) + HoldSlotsNeeded() + (bHeld ? 0 : 1));
}

// Works in two stages: the amount first tops up an existing line, then what is left becomes a new
// line. The price and trade-goods stack checks come before either, so a refusal there leaves the
// basket unchanged.
bool CAppShopBasket::AddBuyLine(const CAppBasketBuyLine& kItem, std::uint16_t usAmount)
{
    // Items the tables give no price (or a price no request can carry) are not for sale.
    if (!std::isfinite(kItem.m_fUnitPrice) || kItem.m_fUnitPrice < 0.0f || kItem.m_fUnitPrice >= NO_PRICE ||
        usAmount == 0)
    {
        Refuse("TRADEITEM_FAILURE_MSG1");
        return false;
    }
    // The price is tested on a copy holding just the amount being added; BuildBuyRecords prices
    // the merged line again before anything is sent.
    CAppBasketBuyLine kProbe = kItem;
    kProbe.m_usAmount = usAmount;
    std::int32_t iPrice = 0;
    if (!LinePrice(kProbe, iPrice))
    {
        Refuse("TRADEITEM_FAILURE_MSG1");
        return false;
    }
    if (IsTradeGoods() && !FitsStack(kItem, usAmount))
    {
        Refuse("COMMERCE_ITEM_MAX_OVER");
        return false;
    }
    std::uint16_t usRest = usAmount;
    for (auto& pkLine : m_kBuyLines)
    {
        // Items with a stack limit of 1 or less are not merged; each addition gets its own line.
        // Full lines are passed over too.
        if (!pkLine->SameEntry(kItem) || pkLine->m_usStackLimit <= 1 || pkLine->m_usAmount >= pkLine->m_usStackLimit)
            continue;
        const std::uint16_t usRoom = static_cast<std::uint16_t>(pkLine->m_usStackLimit - pkLine->m_usAmount);
        // With a limit of 100 and 90 in the line, adding 25 puts 10 here and leaves 15 for a new
        // line.
        const std::uint16_t usTaken = usRoom < usRest ? usRoom : usRest;
        pkLine->m_usAmount = static_cast<std::uint16_t>(pkLine->m_usAmount + usTaken);
        usRest = static_cast<std::uint16_t>(usRest - usTaken);
        // Refreshed at once because the method may return just below without reaching the refresh
        // at its end.
        RefreshSlotCounter();
        UpdateTotals(MODE_BUY);
        if (usRest == 0)
            return true;
        break;
    }
    if (IsFull())
    {
        Refuse("SHOPPINGBASKET_FULL_MSG1");
        return false;
    }
    if (IsTradeGoods() ? WouldOverflowHold(kItem) : WouldOverflowBag())
    {
        Refuse("INVENFULL_COMMON_MSG1");
        return false;
    }
    // Lines are held by pointer, so one handed out by GetBuyLine stays valid when the list grows,
    // until that line is removed.
    auto pkLine = std::make_unique<CAppBasketBuyLine>(kItem);
    pkLine->m_usAmount = usRest;
    m_kBuyLines.push_back(std::move(pkLine));
    RefreshSlotCounter();
    UpdateTotals(MODE_BUY);
    return true;
}

bool CAppShopBasket::HasSellSerial(std::uint16_t usSerial) const
{
    for (const auto& pkLine : m_kSellLines)
        if (pkLine->m_usSerial == usSerial)
            return true;
    return false;
}

bool CAppShopBasket::AddSellLine(const CAppBasketSellLine& kLine)
{
    CAppShopServices* pkServices = m_pkShop ? m_pkShop->GetServices() : nullptr;
    // One serial may appear only once, which keeps each item's mark paired with a single line and
    // a single Unlock.
    if (HasSellSerial(kLine.m_usSerial))
    {
        if (pkServices)
            pkServices->ShowShopMessage("SELLLIST_ITEM_MSG", {});
        return false;
    }
    if (m_kSellLines.size() >= MAX_LINES)
    {
        if (pkServices)
            pkServices->ShowShopMessage("SHOPPINGBASKET_FULL_MSG", {});
        return false;
    }
    m_kSellLines.push_back(std::make_unique<CAppBasketSellLine>(kLine));
    RefreshSlotCounter();
    UpdateTotals(MODE_SELL);
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    // Only storage 0 items are marked; this happens after both refusals, so a refused line leaves
    // no mark behind.
    if (pkInventory && kLine.m_ucStorage == 0)
        pkInventory->MarkInUse(0, kLine.m_usSerial);
    return true;
}

bool CAppShopBasket::RemoveLine(std::uint32_t uiIndex)
{
    if (m_iBasketMode == MODE_SELL)
    {
        if (uiIndex >= m_kSellLines.size())
            return false;
        // Must precede the erase, which destroys the line whose serial is needed.
        Unlock(*m_kSellLines[uiIndex]);
        m_kSellLines.erase(m_kSellLines.begin() + uiIndex);
    }
    else
    {
        if (uiIndex >= m_kBuyLines.size())
            return false;
        m_kBuyLines.erase(m_kBuyLines.begin() + uiIndex);
    }
    RefreshSlotCounter();
    UpdateTotals(m_iBasketMode);
    return true;
}

void CAppShopBasket::Empty()
{
    if (m_iBasketMode == MODE_SELL)
    {
        for (const auto& pkLine : m_kSellLines)
            Unlock(*pkLine);
        m_kSellLines.clear();
    }
    else
        m_kBuyLines.clear();
    RefreshSlotCounter();
    UpdateTotals(m_iBasketMode);
}

// Unlike Empty, this clears both lists whatever the mode, and releases the marks of all sell lines
// first.
void CAppShopBasket::EmptyAll()
{
    for (const auto& pkLine : m_kSellLines)
        Unlock(*pkLine);
    m_kSellLines.clear();
    m_kBuyLines.clear();
    RefreshSlotCounter();
    UpdateTotals(m_iBasketMode);
}

const CAppBasketBuyLine* CAppShopBasket::GetBuyLine(std::uint32_t i) const
{
    return i < m_kBuyLines.size() ? m_kBuyLines[i].get() : nullptr;
}

const CAppBasketSellLine* CAppShopBasket::GetSellLine(std::uint32_t i) const
{
    return i < m_kSellLines.size() ? m_kSellLines[i].get() : nullptr;
}

// The list is chosen by iMode, not by m_iBasketMode, so callers that add a line name the side they
// changed.
void CAppShopBasket::UpdateTotals(std::int32_t iMode)
{
    const float fTax = TaxOfFourDecimals(m_pkShop ? m_pkShop->GetTaxFraction() : 0.0f);
    const bool bGoods = IsTradeGoods();
    double dTotal = 0.0;
    if (iMode == MODE_BUY)
    {
        for (const auto& pkLine : m_kBuyLines)
        {
            if (bGoods)
            {
                const std::int64_t iLine = TradeGoodsLinePrice(pkLine->m_usAmount, pkLine->m_fUnitPrice);
                // A line whose price is out of range counts as zero, so the -1 marker does not
                // lower the total.
                dTotal += iLine > 0 ? double(iLine) : 0.0;
                continue;
            }
            const float fLine = std::floor(float(pkLine->m_usAmount) * pkLine->m_fUnitPrice);
            // Tax is worked out per line and rounded up. Two pieces at 50.5 give 101; at a tax of
            // 0.05 that adds 5.05, rounded to 6, so the line costs 107.
            dTotal += double(fLine) + double(std::ceil(fLine * fTax));
        }
    }
    else
    {
        for (const auto& pkLine : m_kSellLines)
        {
            if (bGoods || pkLine->m_ucStorage == 2)
            {
                const std::int64_t iLine = TradeGoodsLinePrice(pkLine->m_usAmount, pkLine->m_fUnitSellPrice);
                dTotal += iLine > 0 ? double(iLine) : 0.0;
                continue;
            }
            const float fValue = std::trunc(pkLine->m_fUnitSellPrice * float(pkLine->m_usAmount));
            // The seller bears the tax, again rounded up: a line worth 101 at 0.05 brings 95.
            dTotal += double(fValue) - double(std::ceil(fValue * fTax));
        }
    }
    m_dTotal = dTotal;
    m_kTotalText = MakeMoneyString(dTotal).GetText();
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    const double dMoney = pkInventory ? pkInventory->GetMoney() : 0.0;
    // Buying takes the total from the money and selling adds it; 100 gelt against a purchase of
    // 107 leaves -7 and sets the negative flag.
    const double dAfter = iMode == MODE_BUY ? dMoney - dTotal : dMoney + dTotal;
    m_bRemainderNegative = dAfter < 0.0;
    m_kRemainderText = MakeMoneyString(dAfter).GetText();
    m_pkShop->RefreshBasketView();
}

void CAppShopBasket::RefreshSlotCounter()
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    if (IsTradeGoods())
    {
        const std::uint32_t uiUsable =
            pkInventory && pkInventory->GetGoodsSlotCount() > 0 ? std::uint32_t(pkInventory->GetGoodsSlotCount()) : 0;
        if (m_iBasketMode == MODE_SELL)
        {
            // Selling trade goods counts basket lines against the line limit, not hold slots, and
            // turns red from the sixth line.
            m_uiSlotsAfterTrade = GetSellLineCount();
            m_uiUsableSlots = MAX_GOODS_LINES;
            m_bSlotsAfterTradeRed = m_uiSlotsAfterTrade >= 6;
            return;
        }
        m_uiSlotsAfterTrade = (pkInventory ? CountOccupiedHoldSlots(*pkInventory) : 0) + HoldSlotsNeeded();
        m_uiUsableSlots = uiUsable;
        // With 8 usable slots, 6 occupied and 3 needed, the counter shows 9 and turns red; exactly
        // 8 would not.
        m_bSlotsAfterTradeRed = uiUsable < m_uiSlotsAfterTrade;
        return;
    }
    const std::uint32_t uiOccupied = pkInventory ? CountOccupiedBagSlots(*pkInventory) : 0;
    m_uiUsableSlots = pkInventory ? pkInventory->GetBagSlotCount() : 0;
    if (m_iBasketMode == MODE_SELL)
    {
        // While selling, the counter shows the present occupancy; the slots the sale would free
        // are not taken off.
        m_uiSlotsAfterTrade = uiOccupied;
        m_bSlotsAfterTradeRed = false;
        return;
    }
    m_uiSlotsAfterTrade = uiOccupied + GetBuyLineCount();
    m_bSlotsAfterTradeRed = m_uiUsableSlots < m_uiSlotsAfterTrade;
}

// All or nothing: one line without a valid price empties kOut and returns false, so a caller never
// gets a partial list. An empty basket is refused as well.
bool CAppShopBasket::BuildBuyRecords(std::vector<CAppShopBuyRecord>& kOut) const
{
    kOut.clear();
    if (m_kBuyLines.empty() || m_kBuyLines.size() > MAX_LINES)
        return false;
    for (const auto& pkLine : m_kBuyLines)
    {
        CAppShopBuyRecord kRecord;
        kRecord.m_usSection = pkLine->m_usSection;
        kRecord.m_usSlot = pkLine->m_usSlot;
        kRecord.m_usAmount = pkLine->m_usAmount;
        kRecord.m_ucKind = static_cast<std::uint8_t>(pkLine->m_iKind);
        kRecord.m_usIndex = pkLine->m_usIndex;
        if (!LinePrice(*pkLine, kRecord.m_iPrice))
        {
            kOut.clear();
            return false;
        }
        kOut.push_back(kRecord);
    }
    return true;
}

bool CAppShopBasket::BuildSellRecords(std::vector<CAppShopSellRecord>& kOut) const
{
    kOut.clear();
    if (m_kSellLines.empty() || m_kSellLines.size() > MAX_LINES)
        return false;
    for (const auto& pkLine : m_kSellLines)
    {
        if (pkLine->m_usAmount == 0)
        {
            kOut.clear();
            return false;
        }
        // The price before tax; the tax shown by UpdateTotals is not part of the record. Storage 2
        // lines round the unit price first, others cut the fraction of the whole line.
        const double dPrice = pkLine->m_ucStorage == 2
                                  ? double(TradeGoodsLinePrice(pkLine->m_usAmount, pkLine->m_fUnitSellPrice))
                                  : double(std::trunc(pkLine->m_fUnitSellPrice * float(pkLine->m_usAmount)));
        // Also catches the -1 of an out-of-range trade-goods line, so the cast below stays within
        // range.
        if (!FitsI32(dPrice))
        {
            kOut.clear();
            return false;
        }
        CAppShopSellRecord kRecord;
        kRecord.m_usSerial = pkLine->m_usSerial;
        kRecord.m_usAmount = pkLine->m_usAmount;
        kRecord.m_ucType = pkLine->m_ucType;
        kRecord.m_usIndex = pkLine->m_usIndex;
        kRecord.m_iPrice = static_cast<std::int32_t>(dPrice);
        kRecord.m_ucStorage = pkLine->m_ucStorage;
        kOut.push_back(kRecord);
    }
    return true;
}
