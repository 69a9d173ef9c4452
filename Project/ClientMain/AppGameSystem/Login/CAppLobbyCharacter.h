// CAppLobbyCharacter: a registered character as the world server lists it in the lobby (339 bytes, little-endian,
// packed): slot, name, id, the two levels, class and sex, appearance, the map code of its location, eighteen
// equipment entries and its alignment points. Read field by field from a message; the texts are cut at their
// field's end. Plain data; any thread.
#pragma once

#include <cstdint>
#include <string>

class CAppLobbyCharacter
{
public:
    static constexpr std::uint32_t SIZE = 339;
    static constexpr std::uint32_t NAME_UNITS = 27;
    static constexpr std::uint32_t MAP_CODE_SIZE = 13;
    static constexpr std::uint32_t EQUIP_COUNT = 18;
    static constexpr std::uint8_t NO_SLOT = 255;

    struct Equip
    {
        std::uint8_t m_ucSlot = 255; // 255 = empty
        std::uint16_t m_usItemCode = 0;
        std::uint16_t m_usItemValue = 0;
    };

    // Reads the 339 bytes at pcRecord (the caller checked they are there).
    void Read(const char* pcRecord);
    // The name in the system code page.
    std::string GetName() const;

    std::uint8_t m_ucSlot = NO_SLOT;
    char16_t m_awcName[NAME_UNITS + 1] = {}; // always terminated
    std::uint32_t m_uiID = 0;
    std::uint8_t m_ucLandLevel = 0;
    std::uint8_t m_ucSeaLevel = 0;
    std::uint32_t m_uiClass = 0;
    std::uint32_t m_uiSex = 0;
    std::uint32_t m_uiAppearanceA = 0;
    std::uint32_t m_uiAppearanceB = 0;
    char m_acMapCode[MAP_CODE_SIZE + 1] = {}; // always terminated
    Equip m_akEquip[EQUIP_COUNT];
    std::uint32_t m_uiAppearanceC = 4;
    std::int32_t m_iAlignment = 0;
};
