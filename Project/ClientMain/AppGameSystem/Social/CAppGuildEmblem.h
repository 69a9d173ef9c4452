// CAppGuildEmblem: a guild's emblem as it travels and is stored, one 32-bit value: byte 0 the catalogue tab (0-5;
// 255, or any value with the top bit set, means none), byte 1 unused, bytes 2-3 the signed index inside the tab
// (-1 none).
#pragma once

#include <cstdint>

struct CAppGuildEmblem
{
    static constexpr std::uint32_t NONE = 0xFFFF00FFu;

    std::uint32_t m_uiValue = NONE;

    static CAppGuildEmblem Make(std::uint8_t ucTab, std::int16_t sIndex)
    {
        return CAppGuildEmblem{static_cast<std::uint32_t>(ucTab) |
                               (static_cast<std::uint32_t>(static_cast<std::uint16_t>(sIndex)) << 16)};
    }
    std::uint8_t GetTab() const { return static_cast<std::uint8_t>(m_uiValue); }
    std::int16_t GetIndex() const { return static_cast<std::int16_t>(m_uiValue >> 16); }
    // No emblem to draw: a tab with its top bit set or a negative index.
    bool IsNone() const { return (GetTab() & 0x80u) != 0 || GetIndex() < 0; }
    bool operator==(const CAppGuildEmblem&) const = default;
};
