// CAppMarketShopInfo: one personal shop of the shop list: closed flag, the server's shop index and id, shop and
// seller names, and at most 20 items for sale at fixed positions (null: empty), which it owns.
//
// Read reads a shop record from a received payload (little-endian): a 2-byte index, 4-byte id, the seller (27
// UTF-16 units), the shop name (23 units), the item count and that many 510-byte item records. The count is
// bounded by 20 and by what the payload holds, seal and fusion counts by their record's capacity; an item the
// item factory cannot make is skipped. Nothing is read past the payload. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppMarketSellItem.h"

class CAppMarketShopInfo
{
public:
    static constexpr std::uint32_t ITEM_CNT = 20;
    static constexpr std::uint32_t HEAD_SIZE = 107;
    static constexpr std::uint32_t ITEM_RECORD_SIZE = 510;
    static constexpr std::uint32_t SELLER_UNITS = 27;
    static constexpr std::uint32_t NAME_UNITS = 23;
    static constexpr std::uint32_t CLOSED_ID = 0xFFFFFFFF;
    static constexpr std::int32_t PET_KIND = 44;
    static constexpr std::uint32_t PET_DATA_SIZE = 208;

    CAppMarketShopInfo() = default;
    virtual ~CAppMarketShopInfo();
    CAppMarketShopInfo(const CAppMarketShopInfo&) = delete;
    CAppMarketShopInfo& operator=(const CAppMarketShopInfo&) = delete;

    // Fills the shop from a record; false (the shop unchanged) when the payload is shorter than the record's head.
    bool Read(const char* pcRecord, std::uint32_t uiSize);
    // Reads one 510-byte item record into an item for sale; false when the payload is short or no item is made.
    static bool ReadItemRecord(const unsigned char* pucRecord, std::uint32_t uiSize, CAppMarketSellItem& kItem);
    // Multi-byte text of a zero-terminated UTF-16 field of at most uiUnits units (apostrophes restored).
    static std::string ReadName(const unsigned char* pucField, std::uint32_t uiUnits);

    bool IsClosed() const { return m_bClosed; }
    // Closed: the shop id becomes CLOSED_ID and the name the closed text.
    void MarkClosed(const std::string& kClosedText);
    std::uint32_t GetIndex() const { return m_uiIndex; }
    void SetIndex(std::uint32_t uiIndex) { m_uiIndex = uiIndex; }
    std::uint32_t GetShopID() const { return m_uiShopID; }
    void SetShopID(std::uint32_t uiID) { m_uiShopID = uiID; }
    const std::string& GetName() const { return m_kName; }
    void SetName(const std::string& kName) { m_kName = kName; }
    const std::string& GetSeller() const { return m_kSeller; }
    void SetSeller(const std::string& kSeller) { m_kSeller = kSeller; }

    // The item at a position (null: empty or out of range), the number of filled positions.
    const CAppMarketSellItem* GetItem(std::uint32_t uiPosition) const;
    std::uint32_t GetItemCount() const;
    const CAppMarketSellItem* FindBySerial(std::uint16_t usSerial) const;
    // Takes the item over at a position; false (the caller keeping it) for a position out of range or filled.
    bool SetItem(std::uint32_t uiPosition, const CAppMarketSellItem& kItem);
    // The item of that serial deleted and its position emptied; false when the shop does not hold it.
    bool RemoveBySerial(std::uint16_t usSerial);
    // A sale of that amount: a non-stacking item or the whole amount leaves, else the amount shrinks; then the
    // items are moved to the front in order. False for a serial the shop does not hold.
    bool ReduceItem(std::uint16_t usSerial, std::uint16_t usAmount);
    void DeleteItems();

private:
    void Compact();

    bool m_bClosed = false;
    std::uint32_t m_uiIndex = 0;
    std::uint32_t m_uiShopID = 0;
    std::string m_kName;
    std::string m_kSeller;
    CAppMarketSellItem m_akItems[ITEM_CNT];
};
