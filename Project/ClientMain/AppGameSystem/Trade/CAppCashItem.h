// CAppCashItem: one cash item waiting on the server to be taken into the bag: who sent it, its note, the item
// (kind, table index, amount, upgrade state), a flag byte kept as it came, and its cash item id. Owned by
// CAppCashListSystem.
#pragma once

#include <cstdint>
#include <string>

class CAppCashItem
{
public:
    std::string m_kSender;
    std::string m_kNote;
    std::uint8_t m_ucKind = 0;
    std::uint16_t m_usIndex = 0;
    std::uint16_t m_usAmount = 0;
    std::uint8_t m_ucFlag = 0;
    std::int32_t m_iID = 0;
    std::uint16_t m_usUpgrade = 0;
};
