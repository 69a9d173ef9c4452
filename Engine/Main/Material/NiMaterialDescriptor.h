// NiMaterialDescriptor: the small fixed-size key of a generated shader or program: an interned identifier that
// says which kind of descriptor it is, and four 32-bit words of bits whose meaning belongs to the material that
// builds it. The same record keys material, vertex-program and pixel-program descriptors.
//
// Equality compares the identifier handle and the four words; the hash (37 buckets) and the name text use the
// words only, so descriptors of different identifiers may share a bucket and a name. Copied by value.
#pragma once

#include "NiInternedString.h"

#include <cstdint>

class NiMaterialDescriptor
{
public:
    static constexpr std::uint32_t WORD_COUNT = 4;
    static constexpr std::uint32_t HASH_BUCKETS = 37;
    // "%.8X-%.8X-%.8X-%.8X": 35 characters and the terminator.
    static constexpr std::uint32_t NAME_SIZE = 36;

    NiMaterialDescriptor() = default;

    const NiInternedString& GetIdentifier() const { return m_kIdentifier; }
    void SetIdentifier(const NiInternedString& kIdentifier) { m_kIdentifier = kIdentifier; }

    std::uint32_t GetWord(std::uint32_t uiIndex) const { return uiIndex < WORD_COUNT ? m_auiWords[uiIndex] : 0; }
    void SetWord(std::uint32_t uiIndex, std::uint32_t uiValue)
    {
        if (uiIndex < WORD_COUNT)
            m_auiWords[uiIndex] = uiValue;
    }

    // ((w0 * 33 + w1) * 33 + w2) * 33 + w3, wrapping, modulo 37.
    std::uint32_t GetHash() const;
    // The four words as "%.8X-%.8X-%.8X-%.8X", word 0 first; pcBuffer must hold NAME_SIZE characters.
    void GetName(char (&acBuffer)[NAME_SIZE]) const;

    bool operator==(const NiMaterialDescriptor& kOther) const;
    bool operator!=(const NiMaterialDescriptor& kOther) const { return !(*this == kOther); }

private:
    NiInternedString m_kIdentifier;
    std::uint32_t m_auiWords[WORD_COUNT] = {0, 0, 0, 0};
};
