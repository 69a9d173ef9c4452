/*
 * Hashes, prints and compares descriptors by walking their four words.
 */
#include "NiMaterialDescriptor.h"

#include <cstdio>

std::uint32_t NiMaterialDescriptor::GetHash() const
{
    // Unsigned arithmetic wraps on overflow, so large words need no care. Words 1, 2, 3, 4 run
    // through 35, 1158 and 38218, which lands in bucket 34.
    std::uint32_t uiHash = m_auiWords[0];
    for (std::uint32_t ui = 1; ui < WORD_COUNT; ++ui)
        uiHash = uiHash * 33u + m_auiWords[ui];
    return uiHash % HASH_BUCKETS;
}

void NiMaterialDescriptor::GetName(char (&acBuffer)[NAME_SIZE]) const
{
    std::snprintf(acBuffer, NAME_SIZE, "%.8X-%.8X-%.8X-%.8X", m_auiWords[0], m_auiWords[1], m_auiWords[2],
                  m_auiWords[3]);
}

bool NiMaterialDescriptor::operator==(const NiMaterialDescriptor& kOther) const
{
    if (m_kIdentifier != kOther.m_kIdentifier)
        return false;
    for (std::uint32_t ui = 0; ui < WORD_COUNT; ++ui)
    {
        if (m_auiWords[ui] != kOther.m_auiWords[ui])
            return false;
    }
    return true;
}
