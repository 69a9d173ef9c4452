// The 28 attribute bytes of a pack archive's index record, as the launcher's packer fills them from the source
// file: attribute word, last access, last write and creation times in seconds since 1970 (UTC), the DOS date and
// time of the last write (UTC), and the last write time as a FILETIME. Readers of archives carry these bytes
// without interpreting them; the launcher's archive listing reads the FILETIME back.
// Plain data with pure helpers: no engine services, no file access; any thread on its own copy.
#pragma once

#include <cstdint>

struct CAppPakEntryAttributes
{
    // Platform file attribute bits the attribute word is built from (real values).
    enum : uint32_t
    {
        SOURCE_READONLY = 0x01,
        SOURCE_HIDDEN = 0x02,
        SOURCE_SYSTEM = 0x04,
        SOURCE_DIRECTORY = 0x10,
        SOURCE_ARCHIVE = 0x20
    };

    uint32_t m_uiAttributeWord = 0;
    uint32_t m_uiAccessSeconds = 0;
    uint32_t m_uiWriteSeconds = 0;
    uint32_t m_uiCreationSeconds = 0;
    uint32_t m_uiDosStamp = 0; // DOS date in the high 16 bits, DOS time in the low 16 bits
    uint32_t m_uiWriteFileTimeLow = 0;
    uint32_t m_uiWriteFileTimeHigh = 0;

    // Fills every field from the source file's attribute bits, its contents (for the executable-header check)
    // and its three times as 64-bit FILETIME values (100 ns since 1601-01-01 UTC).
    void Fill(uint32_t uiSourceAttributes, const uint8_t* pucData, uint64_t uiDataSize, uint64_t uiCreation,
              uint64_t uiLastAccess, uint64_t uiLastWrite);

    // Little-endian, in record order (index record bytes 268-295).
    void Encode(uint8_t* pucOut) const;
    void Decode(const uint8_t* pucIn);

    uint64_t GetWriteFileTime() const { return (uint64_t(m_uiWriteFileTimeHigh) << 32) | m_uiWriteFileTimeLow; }

    // The attribute word: the first of archive 0x20, directory 0x10, system 0x04, hidden 0x02, read-only 0x01
    // (else 0) in the low byte, plus 0x40000000 for a directory or 0x80000000 otherwise, always 0x01000000,
    // 0x00800000 when writable, and 0x00400000 for contents that carry the executable-header marks.
    static uint32_t MakeAttributeWord(uint32_t uiSourceAttributes, const uint8_t* pucData, uint64_t uiDataSize);

    // Low 32 bits of the whole seconds since 1970-01-01 UTC (signed division, so earlier times round to zero).
    static uint32_t SecondsSince1970(uint64_t uiFileTime);

    // DOS date (year - 1980 modulo 128, month, day) and time (hour, minute, second / 2) of a FILETIME, UTC.
    static uint32_t MakeDosStamp(uint64_t uiFileTime);
};
