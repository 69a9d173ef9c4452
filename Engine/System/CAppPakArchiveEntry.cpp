/*
 * Converts index records between their 296 file bytes and the structure, field by field at fixed
 * positions, and compares entry names without regard to ASCII case.
 */
#include "CAppPakArchiveEntry.h"

#include <cstring>

namespace
{
char PakEntryFold(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
} // namespace

uint32_t CAppPakArchiveEntry::LoadU32(const uint8_t* puc)
{
    // The bytes 28 01 00 00 (hex) give 0x128, or 296. Widening before the shift keeps the top byte
    // out of a signed int's sign bit.
    return uint32_t(puc[0]) | (uint32_t(puc[1]) << 8) | (uint32_t(puc[2]) << 16) | (uint32_t(puc[3]) << 24);
}

void CAppPakArchiveEntry::StoreU32(uint8_t* puc, uint32_t uiValue)
{
    puc[0] = uint8_t(uiValue);
    puc[1] = uint8_t(uiValue >> 8);
    puc[2] = uint8_t(uiValue >> 16);
    puc[3] = uint8_t(uiValue >> 24);
}

void CAppPakArchiveEntry::Decode(const uint8_t* pucRecord)
{
    // The fields lie at 0, 260, 264 and 268, and 268 + 28 makes 296; Encode must use the same
    // positions.
    std::memcpy(m_acName, pucRecord, NAME_SIZE);
    m_uiOffset = LoadU32(pucRecord + 260);
    m_uiSize = LoadU32(pucRecord + 264);
    std::memcpy(m_aucAttributes, pucRecord + 268, ATTRIBUTE_SIZE);
}

void CAppPakArchiveEntry::Encode(uint8_t* pucRecord) const
{
    std::memcpy(pucRecord, m_acName, NAME_SIZE);
    StoreU32(pucRecord + 260, m_uiOffset);
    StoreU32(pucRecord + 264, m_uiSize);
    std::memcpy(pucRecord + 268, m_aucAttributes, ATTRIBUTE_SIZE);
}

uint32_t CAppPakArchiveEntry::GetNameLength() const
{
    const void* pvEnd = std::memchr(m_acName, '\0', NAME_SIZE);
    return pvEnd ? uint32_t(static_cast<const char*>(pvEnd) - m_acName) : uint32_t(NAME_SIZE);
}

bool CAppPakArchiveEntry::NameEquals(const char* pcName) const
{
    if (!pcName)
        return false;
    uint32_t uiLen = GetNameLength();
    for (uint32_t i = 0; i < uiLen; ++i)
    {
        if (pcName[i] == '\0' || PakEntryFold(pcName[i]) != PakEntryFold(m_acName[i]))
            return false;
    }
    // Rejects longer names: "a.nif2" matches all of "a.nif" but goes on.
    return pcName[uiLen] == '\0';
}
