// CAppShopBasket: the NPC shop's shopping basket: the lines to buy and the lines to sell, the rules that refuse a
// line (a full basket, a full bag or hold, a stack that would overflow, an item on the list twice), the totals
// with the territory tax, and the records of the purchase and sale requests.
//
// Embedded in CAppNPCShopSystem, whose mode (0 ordinary, 1 trade goods), tax and services it reads; owns its
// lines. A sell line of a bag item holds that slot's lock for the shop sale (inventory service 0) until the line
// is removed, the basket is emptied or the sale ends. Refusals are reported through the shop's services and
// answered false. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CAppBasketBuyLine.h"
#include "CAppBasketSellLine.h"

class CAppNPCShopSystem;
struct CAppShopBuyRecord;
struct CAppShopSellRecord;

class CAppShopBasket
{
public:
    static constexpr std::uint32_t MAX_LINES = 35;
    static constexpr std::uint32_t MAX_GOODS_LINES = 5;
    static constexpr std::uint32_t BAG_SIZE = 120;
    static constexpr std::int32_t MODE_BUY = 0, MODE_SELL = 1;
    // What the shop's data tables give an item without a price: such items cannot be bought.
    static constexpr float NO_PRICE = 4294967296.0f;

    explicit CAppShopBasket(CAppNPCShopSystem* pkShop);
    ~CAppShopBasket();
    CAppShopBasket(const CAppShopBasket&) = delete;
    CAppShopBasket& operator=(const CAppShopBasket&) = delete;

    // Empties the basket and opens it for buying (0) or selling (1); Close empties and closes it.
    void Open(std::int32_t iMode);
    void Close();
    bool IsOpen() const { return m_bOpen; }
    std::int32_t GetBasketMode() const { return m_iBasketMode; }
    void SetBasketMode(std::int32_t iMode) { m_iBasketMode = iMode; }

    // Adds an amount of a store entry: merged into the first line of the same entry with room left, the rest as
    // a new line. False (reported) when the basket or the bag (hold) is full, the stack limit of trade goods
    // would be passed, the item has no price or the line's price does not fit the request; an amount merged
    // before a refusal stays.
    bool AddBuyLine(const CAppBasketBuyLine& kItem, std::uint16_t usAmount);
    // Adds a held item to the sell list and locks its bag slot. False (reported) when its serial is listed or
    // 35 lines are there.
    bool AddSellLine(const CAppBasketSellLine& kLine);
    // Removes line i of the basket mode's list (a sell line's lock goes); false past the end.
    bool RemoveLine(std::uint32_t uiIndex);
    // Removes every line of the basket mode's list (EmptyAll: both lists), unlocking the sell lines.
    void Empty();
    void EmptyAll();

    // The total of the list of the mode (0 buying, 1 selling) with the tax, and the texts shown for it.
    void UpdateTotals(std::int32_t iMode);
    double GetTotal() const { return m_dTotal; }
    const std::string& GetTotalText() const { return m_kTotalText; }
    const std::string& GetRemainderText() const { return m_kRemainderText; }
    // The money after a purchase is below 0 (its text then reads "0", drawn red).
    bool IsRemainderNegative() const { return m_bRemainderNegative; }
    // The slot counter under the basket: the slots taken after the trade, red when they pass what is usable.
    std::uint32_t GetSlotsAfterTrade() const { return m_uiSlotsAfterTrade; }
    bool IsSlotsAfterTradeRed() const { return m_bSlotsAfterTradeRed; }
    std::uint32_t GetUsableSlotCount() const { return m_uiUsableSlots; }
    void RefreshSlotCounter();

    // The request records; false (nothing to send) for an empty list, a sell line of amount 0 or a price that
    // does not fit 32 bits.
    bool BuildBuyRecords(std::vector<CAppShopBuyRecord>& kOut) const;
    bool BuildSellRecords(std::vector<CAppShopSellRecord>& kOut) const;

    // Bag and hold rules.
    bool IsFull() const;
    bool WouldOverflowBag() const;
    bool FitsStack(const CAppBasketBuyLine& kItem, std::uint16_t usAmount) const;
    std::uint32_t HoldSlotsNeeded() const;
    bool WouldOverflowHold(const CAppBasketBuyLine& kItem) const;

    std::uint32_t GetBuyLineCount() const { return static_cast<std::uint32_t>(m_kBuyLines.size()); }
    std::uint32_t GetSellLineCount() const { return static_cast<std::uint32_t>(m_kSellLines.size()); }
    const CAppBasketBuyLine* GetBuyLine(std::uint32_t i) const;
    const CAppBasketSellLine* GetSellLine(std::uint32_t i) const;
    bool HasSellSerial(std::uint16_t usSerial) const;

    // What one line adds to the total and sends as its price.
    static std::int64_t TradeGoodsLinePrice(std::uint16_t usAmount, float fUnitPrice);

private:
    bool IsTradeGoods() const;
    void Refuse(const char* pcKey) const;
    void Unlock(const CAppBasketSellLine& kLine) const;
    bool LinePrice(const CAppBasketBuyLine& kLine, std::int32_t& iPrice) const;

    CAppNPCShopSystem* m_pkShop;
    std::vector<std::unique_ptr<CAppBasketBuyLine>> m_kBuyLines;
    std::vector<std::unique_ptr<CAppBasketSellLine>> m_kSellLines;
    double m_dTotal = 0.0;
    std::string m_kTotalText = "0";
    std::string m_kRemainderText = "0";
    bool m_bRemainderNegative = false;
    std::uint32_t m_uiSlotsAfterTrade = 0;
    bool m_bSlotsAfterTradeRed = false;
    std::uint32_t m_uiUsableSlots = 0;
    std::int32_t m_iBasketMode = MODE_BUY;
    bool m_bOpen = false;
};
