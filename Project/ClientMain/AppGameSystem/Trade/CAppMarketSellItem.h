// CAppMarketSellItem: one item offered in a personal shop: the item object (owned, its amount equal to the amount
// for sale), the amount for sale and the unit price in gelt. Main thread only.
#pragma once

#include <cstdint>

class CAppItemBase;

struct CAppMarketSellItem
{
    CAppItemBase* m_pkItem = nullptr;
    std::uint16_t m_usAmount = 0;
    std::uint32_t m_uiPrice = 0;
};
