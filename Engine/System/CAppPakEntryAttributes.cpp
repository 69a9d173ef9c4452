/*
 * Turns a source file's attribute bits, contents and three times into seven 32-bit fields, and
 * moves those fields to and from the index record. Fill computes the fields through the static
 * helpers, which use nothing but their arguments; Encode and Decode then copy them at fixed
 * offsets without checking their values. An object holds zeros until Fill or Decode has run, so
 * one of them has to come before Encode.
 */
#include "CAppPakEntryAttributes.h"

#include "CAppPakArchiveEntry.h"

namespace
{
constexpr int64_t PAK_ATTR_UNIX_EPOCH = 116444736000000000ll; // FILETIME of 1970-01-01 00:00:00 UTC
constexpr int64_t PAK_ATTR_TICKS_PER_SECOND = 10000000ll;

// Year, month, day of a count of days since 1970-01-01 (proleptic Gregorian).
void PakAttrCivilFromDays(int64_t iDays, int64_t& iYear, uint32_t& uiMonth, uint32_t& uiDay)
{
    // Day 0 moves to 1 March of year 0, so the leap day ends each counted year. For iDays 0, iZ is
    // 719468: era 4, day of era 135080, year of era 369, day of year 306 and uiMp 10, which gives
    // 1 January 1970.
    const int64_t iZ = iDays + 719468;
    // Division rounds toward zero, so a negative iZ is lowered first; this keeps uiDayOfEra within
    // 0 to 146096.
    const int64_t iEra = (iZ >= 0 ? iZ : iZ - 146096) / 146097;
    const uint32_t uiDayOfEra = uint32_t(iZ - iEra * 146097);
    const uint32_t uiYearOfEra = (uiDayOfEra - uiDayOfEra / 1460 + uiDayOfEra / 36524 - uiDayOfEra / 146096) / 365;
    const uint32_t uiDayOfYear = uiDayOfEra - (365 * uiYearOfEra + uiYearOfEra / 4 - uiYearOfEra / 100);
    const uint32_t uiMp = (5 * uiDayOfYear + 2) / 153;
    uiDay = uiDayOfYear - (153 * uiMp + 2) / 5 + 1;
    uiMonth = uiMp < 10 ? uiMp + 3 : uiMp - 9;
    // January and February close the March-based year, so their calendar year is one higher.
    iYear = int64_t(uiYearOfEra) + iEra * 400 + (uiMonth <= 2 ? 1 : 0);
}
} // namespace

// Encode and Decode use the fixed offsets 0 to 24; a record of another size stops the build here.
static_assert(CAppPakArchiveEntry::ATTRIBUTE_SIZE == 28, "the attribute bytes hold seven 32-bit fields");

uint32_t CAppPakEntryAttributes::MakeAttributeWord(uint32_t uiSourceAttributes, const uint8_t* pucData,
                                                   uint64_t uiDataSize)
{
    uint32_t uiWord = 0;
    // The order of the tests decides. For 0x21 (archive and read-only) the low byte is 0x20, and
    // read-only shows only in the absence of 0x00800000: the word is 0x81000020.
    if (uiSourceAttributes & SOURCE_ARCHIVE)
        uiWord = 0x20;
    else if (uiSourceAttributes & SOURCE_DIRECTORY)
        uiWord = 0x10;
    else if (uiSourceAttributes & SOURCE_SYSTEM)
        uiWord = 0x04;
    else if (uiSourceAttributes & SOURCE_HIDDEN)
        uiWord = 0x02;
    else if (uiSourceAttributes & SOURCE_READONLY)
        uiWord = 0x01;

    uiWord |= (uiSourceAttributes & SOURCE_DIRECTORY) ? 0x40000000u : 0x80000000u;
    uiWord |= 0x01000000u;
    if ((uiSourceAttributes & SOURCE_READONLY) == 0)
        uiWord |= 0x00800000u;

    if (pucData && uiDataSize > 40 && (uint32_t(pucData[0]) | (uint32_t(pucData[1]) << 8)) == 0x54AD)
    {
        const uint64_t uiHeader = CAppPakArchiveEntry::LoadU32(pucData + 36);
        // The sum is 64 bits wide, so a stored offset near 2^32 cannot wrap past this check.
        if (uiHeader + 52 < uiDataSize)
        {
            const uint32_t uiMark = CAppPakArchiveEntry::LoadU32(pucData + uiHeader);
            if (uiMark == 0x5A4D || uiMark == 0x454E || uiMark == 0x454C || uiMark == 0x4550)
                uiWord |= 0x00400000u;
        }
    }
    return uiWord;
}

uint32_t CAppPakEntryAttributes::SecondsSince1970(uint64_t uiFileTime)
{
    // The difference wraps in unsigned arithmetic: stored times of 2^63 and above (not valid times) cannot
    // overflow, and every valid time gives the signed difference.
    const int64_t iSeconds = int64_t(uiFileTime - uint64_t(PAK_ATTR_UNIX_EPOCH)) / PAK_ATTR_TICKS_PER_SECOND;
    // One second before 1970 becomes 0xFFFFFFFF, and the count starts again at 0 in February 2106.
    return uint32_t(uint64_t(iSeconds));
}

uint32_t CAppPakEntryAttributes::MakeDosStamp(uint64_t uiFileTime)
{
    // Whole seconds since 1601, then split into days and the time of day.
    const int64_t iSeconds = int64_t(uiFileTime / uint64_t(PAK_ATTR_TICKS_PER_SECOND)) - 11644473600ll;
    int64_t iDays = iSeconds / 86400;
    int64_t iOfDay = iSeconds % 86400;
    // Before 1970 the remainder can be negative, so a day is borrowed: -1 second becomes day -1
    // and 86399, which is 23:59:59 on 31 December 1969.
    if (iOfDay < 0)
    {
        iOfDay += 86400;
        --iDays;
    }
    int64_t iYear = 0;
    uint32_t uiMonth = 0;
    uint32_t uiDay = 0;
    PakAttrCivilFromDays(iDays, iYear, uiMonth, uiDay);

    // Seven bits hold the year, so 1970 is stored as -10 & 0x7F = 118, the same as 2098.
    const uint32_t uiDate = (uint32_t((iYear - 1980) & 0x7F) << 9) | (uiMonth << 5) | uiDay;
    const uint32_t uiHour = uint32_t(iOfDay / 3600);
    const uint32_t uiMinute = uint32_t(iOfDay / 60 % 60);
    const uint32_t uiSecond = uint32_t(iOfDay % 60);
    // Only five bits are left for the seconds, hence steps of two: 13:45:31 gives 0x6DAF, which
    // reads back as 13:45:30.
    const uint32_t uiTime = (uiHour << 11) | (uiMinute << 5) | (uiSecond / 2);
    return (uiDate << 16) | uiTime;
}

void CAppPakEntryAttributes::Fill(uint32_t uiSourceAttributes, const uint8_t* pucData, uint64_t uiDataSize,
                                  uint64_t uiCreation, uint64_t uiLastAccess, uint64_t uiLastWrite)
{
    m_uiAttributeWord = MakeAttributeWord(uiSourceAttributes, pucData, uiDataSize);
    m_uiAccessSeconds = SecondsSince1970(uiLastAccess);
    m_uiWriteSeconds = SecondsSince1970(uiLastWrite);
    m_uiCreationSeconds = SecondsSince1970(uiCreation);
    m_uiDosStamp = MakeDosStamp(uiLastWrite);
    m_uiWriteFileTimeLow = uint32_t(uiLastWrite);
    m_uiWriteFileTimeHigh = uint32_t(uiLastWrite >> 32);
}

void CAppPakEntryAttributes::Encode(uint8_t* pucOut) const
{
    CAppPakArchiveEntry::StoreU32(pucOut + 0, m_uiAttributeWord);
    CAppPakArchiveEntry::StoreU32(pucOut + 4, m_uiAccessSeconds);
    CAppPakArchiveEntry::StoreU32(pucOut + 8, m_uiWriteSeconds);
    CAppPakArchiveEntry::StoreU32(pucOut + 12, m_uiCreationSeconds);
    CAppPakArchiveEntry::StoreU32(pucOut + 16, m_uiDosStamp);
    CAppPakArchiveEntry::StoreU32(pucOut + 20, m_uiWriteFileTimeLow);
    CAppPakArchiveEntry::StoreU32(pucOut + 24, m_uiWriteFileTimeHigh);
}

void CAppPakEntryAttributes::Decode(const uint8_t* pucIn)
{
    m_uiAttributeWord = CAppPakArchiveEntry::LoadU32(pucIn + 0);
    m_uiAccessSeconds = CAppPakArchiveEntry::LoadU32(pucIn + 4);
    m_uiWriteSeconds = CAppPakArchiveEntry::LoadU32(pucIn + 8);
    m_uiCreationSeconds = CAppPakArchiveEntry::LoadU32(pucIn + 12);
    m_uiDosStamp = CAppPakArchiveEntry::LoadU32(pucIn + 16);
    m_uiWriteFileTimeLow = CAppPakArchiveEntry::LoadU32(pucIn + 20);
    m_uiWriteFileTimeHigh = CAppPakArchiveEntry::LoadU32(pucIn + 24);
}
