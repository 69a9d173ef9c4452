// NiShaderConstantTableEntry: one row of the shader constant name tables (NiPredefinedShaderConstants): a
// constant id and one of the names that map to it. Several rows may share an id (aliases).
// The name is an interned handle, so entries must not outlive the global string table.
#pragma once

#include "NiInternedString.h"

#include <cstdint>

class NiShaderConstantTableEntry
{
public:
    NiShaderConstantTableEntry() = default;
    NiShaderConstantTableEntry(std::uint32_t uiID, const NiInternedString& kName) : m_uiID(uiID), m_kName(kName) {}
    NiShaderConstantTableEntry(const NiShaderConstantTableEntry&) = default;
    NiShaderConstantTableEntry& operator=(const NiShaderConstantTableEntry&) = default;

    // Back to id 0 with no name (the name's reference is released).
    void Clear()
    {
        m_uiID = 0;
        m_kName = NiInternedString();
    }

    std::uint32_t GetID() const { return m_uiID; }
    const NiInternedString& GetName() const { return m_kName; }

private:
    std::uint32_t m_uiID = 0;
    NiInternedString m_kName;
};
