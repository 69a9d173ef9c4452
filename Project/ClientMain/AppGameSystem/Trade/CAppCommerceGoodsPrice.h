// CAppCommerceGoodsPrice: what the merchants of one area do with one goods group: the factor of the base price they
// pay (sell factor), the factor they ask (buy factor) and the group's state there. Starts as (1, 1, 2).
#pragma once

#include <cstdint>

class CAppCommerceGoodsPrice
{
public:
    float m_fSellFactor = 1.0f;
    float m_fBuyFactor = 1.0f;
    std::int8_t m_cState = 2;
};
