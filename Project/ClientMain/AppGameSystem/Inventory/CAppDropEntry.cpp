/*
 * Fills a drop entry from a packed byte record, copying each field from its fixed offset.
 */
#include "CAppDropEntry.h"

#include <cstring>

namespace
{
template <class T> T ReadDropField(const char* pData, std::uint32_t uiOffset)
{
    T value;
    // Offsets such as 5 and 25 are not aligned for their types, so the bytes are copied rather
    // than read through a cast pointer.
    std::memcpy(&value, pData + uiOffset, sizeof(T));
    return value;
}
} // namespace

bool CAppDropEntry::Decode(const char* pData, std::uint32_t uiLength)
{
    // The last read covers bytes 29 to 32, so 33 bytes suffice; longer input is accepted and its
    // tail ignored.
    if (!pData || uiLength < RECORD_SIZE)
        return false;
    m_uiEntryID = ReadDropField<std::uint32_t>(pData, 0);
    m_ucItemKind = ReadDropField<std::uint8_t>(pData, 4);
    m_usItemIndex = ReadDropField<std::uint16_t>(pData, 5);
    // Bytes 7 and 8 are skipped.
    m_usIconIndex = ReadDropField<std::uint16_t>(pData, 9);
    m_ucSockets = ReadDropField<std::uint8_t>(pData, 11);
    m_uiMoney = ReadDropField<std::uint32_t>(pData, 12);
    m_iOwner = ReadDropField<std::int32_t>(pData, 16);
    m_iPartyID = ReadDropField<std::int32_t>(pData, 20);
    m_ucFreeForAll = ReadDropField<std::uint8_t>(pData, 24);
    m_uiObjectID = ReadDropField<std::uint32_t>(pData, 25);
    m_uiSecondValue = ReadDropField<std::uint32_t>(pData, 29);
    return true;
}
