/*
 * Decodes one little-endian cash item record by fixed offsets, building integers from single bytes
 * so neither alignment nor host byte order matters.
 */
#include "CashItemRecord.h"

#include <cstring>
#include <string>

#include "AppTextUtil.h"
#include "CAppCashItem.h"

namespace
{
std::uint16_t CashU16(const std::uint8_t* pucAt)
{
    return static_cast<std::uint16_t>(pucAt[0] | (pucAt[1] << 8));
}
} // namespace

void CashItemRecord::Read(const std::uint8_t* pucRecord, CAppCashItem& kOut)
{
    kOut.m_iID = static_cast<std::int32_t>(std::uint32_t(pucRecord[0]) | (std::uint32_t(pucRecord[1]) << 8) |
                                           (std::uint32_t(pucRecord[2]) << 16) | (std::uint32_t(pucRecord[3]) << 24));
    // The extra zero unit terminates a name that fills all 27 units.
    WCHAR awcName[NAME_UNITS + 1] = {};
    for (std::uint32_t i = 0; i < NAME_UNITS; ++i)
        awcName[i] = static_cast<WCHAR>(CashU16(pucRecord + 4 + 2 * i));
    const char* pcName = ConvertToMultiByte(awcName, false);
    kOut.m_kSender = pcName ? pcName : "";
    // The 4-byte id and 54 name bytes put the kind at 58.
    kOut.m_ucKind = pucRecord[58];
    kOut.m_usIndex = CashU16(pucRecord + 59);
    kOut.m_usAmount = CashU16(pucRecord + 61);
    kOut.m_usUpgrade = CashU16(pucRecord + 63);
    kOut.m_ucFlag = pucRecord[65];
    const char* pcNote = reinterpret_cast<const char*>(pucRecord + 66);
    // A note of 21 non-zero bytes has no terminator, so strnlen stops there.
    kOut.m_kNote.assign(pcNote, strnlen(pcNote, NOTE_SIZE));
}
