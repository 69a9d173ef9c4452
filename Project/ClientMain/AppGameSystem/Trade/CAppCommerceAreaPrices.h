// CAppCommerceAreaPrices: the prices of one trade area (an island group): the area id the server gave it (0xFFFF
// until the server has sent the area) and one CAppCommerceGoodsPrice per goods group.
#pragma once

#include <cstdint>

#include "CAppCommerceGoodsPrice.h"

class CAppCommerceAreaPrices
{
public:
    static constexpr std::int32_t GOODS_GROUP_CNT = 50;
    static constexpr std::uint16_t NO_AREA_ID = 0xFFFF;

    std::uint16_t m_usAreaID = NO_AREA_ID;
    CAppCommerceGoodsPrice m_akGoods[GOODS_GROUP_CNT];
};
