// NiInternedString: a one-word handle to an entry of the global string table.
//
// Equal texts share one entry, so two handles are equal exactly when their pointers are; copying a handle
// adds a reference with an interlocked increment, and the last release removes the entry. A null handle is a
// valid value (no string). The text and its length stay fixed while a handle holds them. Handles must not
// outlive the string table (the main library's shut-down). Any thread may create, copy and release handles.
#pragma once

#include <cstdint>
#include <cstring>

#include "NiGlobalStringTable.h"

class NiInternedString
{
public:
    NiInternedString() : m_hString(nullptr) {}
    NiInternedString(const char* pcText) : m_hString(pcText ? NiGlobalStringTable::AddString(pcText) : nullptr) {}
    NiInternedString(const NiInternedString& kOther) : m_hString(kOther.m_hString)
    {
        NiGlobalStringTable::IncRefCount(m_hString);
    }
    NiInternedString(NiInternedString&& kOther) noexcept : m_hString(kOther.m_hString) { kOther.m_hString = nullptr; }
    ~NiInternedString() { NiGlobalStringTable::DecRefCount(m_hString); }

    NiInternedString& operator=(const NiInternedString& kOther)
    {
        if (m_hString != kOther.m_hString)
        {
            NiGlobalStringTable::IncRefCount(kOther.m_hString);
            NiGlobalStringTable::DecRefCount(m_hString);
            m_hString = kOther.m_hString;
        }
        return *this;
    }
    NiInternedString& operator=(NiInternedString&& kOther) noexcept
    {
        if (this != &kOther)
        {
            NiGlobalStringTable::DecRefCount(m_hString);
            m_hString = kOther.m_hString;
            kOther.m_hString = nullptr;
        }
        return *this;
    }
    NiInternedString& operator=(const char* pcText)
    {
        if (pcText != m_hString)
        {
            NiGlobalStringTable::GlobalStringHandle hOld = m_hString;
            m_hString = pcText ? NiGlobalStringTable::AddString(pcText) : nullptr;
            NiGlobalStringTable::DecRefCount(hOld);
        }
        return *this;
    }

    // Same pointer: true; one side null: false; else the texts compared byte by byte.
    bool operator==(const char* pcText) const
    {
        if (m_hString == pcText)
            return true;
        if (!m_hString || !pcText)
            return false;
        return std::strcmp(m_hString, pcText) == 0;
    }
    bool operator!=(const char* pcText) const { return !(*this == pcText); }
    bool operator==(const NiInternedString& kOther) const { return m_hString == kOther.m_hString; }
    bool operator!=(const NiInternedString& kOther) const { return m_hString != kOther.m_hString; }

    operator const char*() const { return m_hString; }
    const char* GetString() const { return m_hString; }
    uint32_t GetLength() const { return NiGlobalStringTable::GetLength(m_hString); }
    bool Exists() const { return m_hString != nullptr; }

    // The entry's reference count (0 for null; read-back for checks and tests).
    uint32_t GetRefCount() const { return NiGlobalStringTable::GetRefCount(m_hString); }
    bool ValidateString() const { return NiGlobalStringTable::ValidateString(m_hString); }

private:
    NiGlobalStringTable::GlobalStringHandle m_hString;
};
