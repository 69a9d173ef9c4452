/*
 * Copies one lobby record into plain members from fixed byte offsets, building each number from
 * single bytes so that neither alignment nor the host's byte order matters.
 */
#include "CAppLobbyCharacter.h"

#include <cstring>

#include "AppTextUtil.h"

namespace
{
std::uint16_t U16(const char* pc)
{
    const auto* puc = reinterpret_cast<const std::uint8_t*>(pc);
    return static_cast<std::uint16_t>(puc[0] | (puc[1] << 8));
}

std::uint32_t U32(const char* pc)
{
    return static_cast<std::uint32_t>(U16(pc)) | (static_cast<std::uint32_t>(U16(pc + 2)) << 16);
}
} // namespace

void CAppLobbyCharacter::Read(const char* pcRecord)
{
    m_ucSlot = static_cast<std::uint8_t>(pcRecord[0]);
    // The name fills bytes 1 to 54, 27 units of two bytes, and the id follows at 55.
    for (std::uint32_t i = 0; i < NAME_UNITS; ++i)
        m_awcName[i] = static_cast<char16_t>(U16(pcRecord + 1 + 2 * i));
    m_awcName[NAME_UNITS] = 0;
    m_uiID = U32(pcRecord + 55);
    m_ucLandLevel = static_cast<std::uint8_t>(pcRecord[59]);
    m_ucSeaLevel = static_cast<std::uint8_t>(pcRecord[60]);
    m_uiClass = U32(pcRecord + 62);
    m_uiSex = U32(pcRecord + 66);
    m_uiAppearanceA = U32(pcRecord + 70);
    m_uiAppearanceB = U32(pcRecord + 74);
    // The field may use all 13 bytes without a terminator, so the extra byte of the member
    // supplies one.
    std::memcpy(m_acMapCode, pcRecord + 78, MAP_CODE_SIZE);
    m_acMapCode[MAP_CODE_SIZE] = 0;
    for (std::uint32_t i = 0; i < EQUIP_COUNT; ++i)
    {
        // Entries are 12 bytes apart: the last one, i = 17, starts at 295 and ends just before the
        // field at 307.
        const char* pcEntry = pcRecord + 91 + 12 * i;
        m_akEquip[i].m_ucSlot = static_cast<std::uint8_t>(pcEntry[0]);
        m_akEquip[i].m_usItemCode = U16(pcEntry + 2);
        m_akEquip[i].m_usItemValue = U16(pcEntry + 4);
    }
    m_uiAppearanceC = U32(pcRecord + 307);
    m_iAlignment = static_cast<std::int32_t>(U32(pcRecord + 335));
}

std::string CAppLobbyCharacter::GetName() const
{
    return ConvertToMultiByte(m_awcName, true);
}
