// One 296-byte index record of a pack archive: the entry's name, the offset and size of its data, and 28 bytes
// of the source file's attributes and times that the packer writes and readers carry without interpreting.
// Records are stored little-endian; Decode and Encode convert between the file bytes and this structure.
// Plain data: no engine services needed, usable from any thread on its own copy.
#pragma once

#include <cstdint>

struct CAppPakArchiveEntry
{
    enum
    {
        NAME_SIZE = 260,
        ATTRIBUTE_SIZE = 28,
        RECORD_SIZE = 296
    };

    char m_acName[NAME_SIZE]; // NUL-terminated within its 260 bytes when well formed
    uint32_t m_uiOffset;      // from the start of the archive
    uint32_t m_uiSize;
    uint8_t m_aucAttributes[ATTRIBUTE_SIZE];

    void Decode(const uint8_t* pucRecord);
    void Encode(uint8_t* pucRecord) const;

    // Length of the name within its 260 bytes (260 when no NUL terminates it).
    uint32_t GetNameLength() const;

    // Case-insensitive (ASCII) comparison of the stored name, bounded by its 260 bytes, with a C string.
    bool NameEquals(const char* pcName) const;

    // The little-endian 32-bit fields of the archive (the entry count, offsets, sizes and attribute words).
    static uint32_t LoadU32(const uint8_t* puc);
    static void StoreU32(uint8_t* puc, uint32_t uiValue);
};
