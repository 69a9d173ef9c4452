// CAppBasketBuyLine: one line of the shopping basket's buy list: the store entry it was made from (section, slot
// and item code), the item's kind, table index and stack limit, the unit price the shop asks and the amount.
// Owned by CAppShopBasket.
#pragma once

#include <cstdint>
#include <string>

class CAppBasketBuyLine
{
public:
    std::string m_kCode;
    std::uint16_t m_usSection = 0;
    std::uint16_t m_usSlot = 0;
    std::uint16_t m_usAmount = 0;
    std::int32_t m_iKind = 0;
    std::uint16_t m_usIndex = 0;
    std::uint16_t m_usStackLimit = 1;
    // The shop's price of one item (ordinary shops), or the entry's current buy price (trade goods).
    float m_fUnitPrice = 0.0f;

    // Two lines come from the same store entry.
    bool SameEntry(const CAppBasketBuyLine& kOther) const
    {
        return m_usSection == kOther.m_usSection && m_usSlot == kOther.m_usSlot && m_kCode == kOther.m_kCode;
    }
};
