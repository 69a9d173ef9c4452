// CAppItemDetailInfo: the item objects' detail block carried inside every icon's item-information record. The
// item code fills and reads it; the icon only copies it whole and resets it.
#pragma once

#include <cstdint>
#include <cstring>

struct CAppItemDetailInfo
{
    static constexpr uint32_t SIZE = 208;

    uint8_t m_aucData[SIZE];

    // The empty block: all bytes 0.
    void Reset() { std::memset(m_aucData, 0, sizeof(m_aucData)); }
};
