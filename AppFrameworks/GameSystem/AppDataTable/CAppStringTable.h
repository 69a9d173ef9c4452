// CAppStringTable: the localized messages of the service region, by message key.
//
// Loaded once from "Keyword_<region code>.dat" (UTF-16LE with its byte-order mark; lines of tab-separated
// columns: ignored first column ("__END" ends the table), output type name, key, text, optional parameter
// definitions "name=format ..."). Lookups by key are hash lookups; a missing key gives the key itself
// (GetString, FormatString) or the shared default entry showing the key (GetEntry). The reverse lookup
// FindKeyOfText visits the entries in the order the layout files have always relied on: 37 buckets by the
// engine's text hash, each from its newest entry.
// Returned texts and entries stay valid until the next call of the same kind. Main thread only.
// Failure: Load returns false for a missing file, a missing byte-order mark or an unknown output type (the last
// with a message box showing the line, caption "ERROR").
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "AppSingletonBase.h"
#include "CAppMessageArg.h"
#include "CAppStringEntry.h"
#include "NiRefString.h"

class CAppStringParamList;

class CAppStringTable : public AppSingletonBase<CAppStringTable>
{
public:
    enum
    {
        LEGACY_BUCKETS = 37
    };

    // The instance, created on first use.
    static CAppStringTable* GetInstance();
    static CAppStringTable* Get() { return ms_pkInstance ? ms_pkInstance : GetInstance(); }

    ~CAppStringTable() override;

    bool Load(const char* pcPath);
    // The parser behind Load: the complete file bytes (UTF-16LE with its mark).
    bool LoadFromMemory(const void* pvData, uint32_t uiSize);

    // The file image of a table text in the system code page: the mark U+FEFF, then the text as UTF-16LE. For the
    // tools and tests that write string tables.
    static bool BuildFileImage(const char* pcText, std::vector<uint8_t>& kOut);

    const char* GetString(const char* pcKey);
    CAppStringEntry* GetEntry(const char* pcKey);
    // The key's text with its parameters formatted from the values (CAppMessageArgs::FormatArgs: each value is
    // checked against the conversion the file declares for it).
    template <class... T> const char* FormatString(const char* pcKey, const T&... kValues)
    {
        const CAppMessageArg akArgs[] = {CAppMessageArg(kValues)..., CAppMessageArg()};
        return FormatStringArgs(pcKey, akArgs, sizeof...(T));
    }
    const char* FormatStringArgs(const char* pcKey, const CAppMessageArg* pkArgs, size_t uiCount);
    // Null when the key defines no parameters; the default entry, unformatted, for a missing key.
    template <class... T> CAppStringEntry* FormatEntry(const char* pcKey, const T&... kValues)
    {
        const CAppMessageArg akArgs[] = {CAppMessageArg(kValues)..., CAppMessageArg()};
        return FormatEntryArgs(pcKey, akArgs, sizeof...(T));
    }
    CAppStringEntry* FormatEntryArgs(const char* pcKey, const CAppMessageArg* pkArgs, size_t uiCount);
    const char* FindKeyOfText(const char* pcText);

    uint32_t GetCount() const { return static_cast<uint32_t>(m_kEntries.size()); }
    CAppStringEntry* GetDefaultEntry() { return m_pkDefaultEntry.get(); }
    const CAppStringParamList* GetParamList(const char* pcKey) const;

    // Visits the entries in the legacy order (see above); for the table tool and the layout files.
    template <class F> void ForEachInLegacyOrder(F&& kVisit);
    const char* GetKeyAt(uint32_t uiIndex) const;
    CAppStringEntry* GetEntryAt(uint32_t uiIndex) const;

private:
    CAppStringTable();

    struct Slot
    {
        std::string m_kKey;
        std::unique_ptr<CAppStringEntry> m_pkEntry;
        std::unique_ptr<CAppStringParamList> m_pkParams;
        uint32_t m_uiBucket;
    };

    Slot* Find(const char* pcKey);
    const Slot* Find(const char* pcKey) const;
    const std::vector<uint32_t>& LegacyOrder();

    std::deque<Slot> m_kEntries;                             // in load order; elements never move
    std::unordered_map<std::string_view, uint32_t> m_kIndex; // key -> position in m_kEntries
    std::vector<uint32_t> m_kLegacyOrder;                    // built on first use
    std::unique_ptr<CAppStringEntry> m_pkDefaultEntry;
    NiRefString m_kScratch;
};

template <class F> void CAppStringTable::ForEachInLegacyOrder(F&& kVisit)
{
    for (uint32_t uiIndex : LegacyOrder())
        kVisit(m_kEntries[uiIndex].m_kKey.c_str(), *m_kEntries[uiIndex].m_pkEntry);
}
