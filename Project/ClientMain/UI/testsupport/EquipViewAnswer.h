// Writes the equipment view's answer record as the server sends it: the tests, and the fuzz seeds, build their
// answers from entries with these fields.
#pragma once

#include <cstdint>
#include <vector>

namespace EquipViewAnswer
{
struct Entry
{
    std::int32_t m_iSlot = 0;
    std::uint8_t m_ucKind = 0;
    std::uint16_t m_usIndex = 0;
    std::uint16_t m_usValue = 0;
    std::uint8_t m_ucSockets = 0;
    std::uint16_t m_usFirstSocket = 0xFFFF;
    std::uint8_t m_ucAttribute = 0;
    std::int32_t m_iOptionValue2 = 0; // every option slot's second value
    std::uint32_t m_uiOptionExtra = 0;
    std::uint8_t m_ucDetailByte = 0; // the detail block's first byte
    std::uint8_t m_ucFlag = 0;
    std::int32_t m_iLast = 0;
};

inline void Put(std::vector<std::uint8_t>& kOut, std::size_t uiAt, std::uint32_t uiValue, int iBytes)
{
    for (int i = 0; i < iBytes; ++i)
        kOut[uiAt + std::size_t(i)] = std::uint8_t(uiValue >> (8 * i));
}

// The answer with the count written as given (uiCount) and the entries that follow it.
inline std::vector<std::uint8_t> Write(std::int32_t iResult, std::uint32_t uiObjectID, std::uint32_t uiCount,
                                       const std::vector<Entry>& kEntries)
{
    std::vector<std::uint8_t> kOut(12 + 390 * kEntries.size(), 0);
    Put(kOut, 0, std::uint32_t(iResult), 4);
    Put(kOut, 4, uiObjectID, 4);
    Put(kOut, 8, uiCount, 4);
    for (std::size_t i = 0; i < kEntries.size(); ++i)
    {
        const Entry& kEntry = kEntries[i];
        const std::size_t uiBase = 12 + 390 * i;
        Put(kOut, uiBase, std::uint32_t(kEntry.m_iSlot), 4);
        Put(kOut, uiBase + 4, kEntry.m_ucKind, 1);
        Put(kOut, uiBase + 5, kEntry.m_usIndex, 2);
        Put(kOut, uiBase + 9, kEntry.m_usValue, 2);
        Put(kOut, uiBase + 11, kEntry.m_ucSockets, 1);
        for (int iSocket = 0; iSocket < 5; ++iSocket)
            Put(kOut, uiBase + 12 + 8 * std::size_t(iSocket), iSocket == 0 ? kEntry.m_usFirstSocket : 0xFFFF, 2);
        Put(kOut, uiBase + 52, kEntry.m_ucAttribute, 1);
        for (int iOption = 0; iOption < 10; ++iOption)
        {
            Put(kOut, uiBase + 53 + 4 * std::size_t(iOption), std::uint32_t(kEntry.m_iOptionValue2), 4);
            Put(kOut, uiBase + 93 + 4 * std::size_t(iOption), std::uint32_t(iOption), 4);
            Put(kOut, uiBase + 133 + 4 * std::size_t(iOption), std::uint32_t(100 + iOption), 4);
        }
        Put(kOut, uiBase + 173, kEntry.m_uiOptionExtra, 4);
        Put(kOut, uiBase + 177, kEntry.m_ucDetailByte, 1);
        Put(kOut, uiBase + 385, kEntry.m_ucFlag, 1);
        Put(kOut, uiBase + 386, std::uint32_t(kEntry.m_iLast), 4);
    }
    return kOut;
}
} // namespace EquipViewAnswer
