// CAppDropEntry: one dropped entry (money or an item) as the server announces it: 33 bytes, read field by field
// (entry id, item kind (255 money), item index, icon index, socket count, money amount, owner (-1 any party
// member), party id (-1 none), free-for-all flag, the holding object's id and the value sent back on taking).
#pragma once

#include <cstdint>

struct CAppDropEntry
{
    static constexpr std::uint32_t RECORD_SIZE = 33;
    static constexpr std::uint8_t MONEY_KIND = 255;
    static constexpr std::uint16_t NO_INDEX = 0xFFFF;

    std::uint32_t m_uiEntryID = 0;
    std::uint8_t m_ucItemKind = MONEY_KIND;
    std::uint16_t m_usItemIndex = NO_INDEX;
    std::uint16_t m_usIconIndex = 0;
    std::uint8_t m_ucSockets = 0;
    std::uint32_t m_uiMoney = 0;
    std::int32_t m_iOwner = -1;
    std::int32_t m_iPartyID = -1;
    std::uint8_t m_ucFreeForAll = 0;
    std::uint32_t m_uiObjectID = 0;
    std::uint32_t m_uiSecondValue = 0;

    // False (the entry untouched) when fewer than 33 bytes are given.
    bool Decode(const char* pData, std::uint32_t uiLength);
    bool IsMoney() const { return m_uiMoney != 0; }
};
