// CAppBasketSellLine: one line of the shopping basket's sell list: a held item (by serial) with the amount to sell,
// its table type and index, its storage (0 bag, 2 trade-goods hold) and the price the shop pays for one.
// Owned by CAppShopBasket; a bag item's slot stays locked for the shop sale while its line exists.
#pragma once

#include <cstdint>

class CAppBasketSellLine
{
public:
    std::uint16_t m_usSerial = 0;
    std::uint16_t m_usAmount = 0;
    std::uint8_t m_ucType = 0;
    std::uint16_t m_usIndex = 0;
    std::uint8_t m_ucStorage = 0;
    float m_fUnitSellPrice = 0.0f;
};
