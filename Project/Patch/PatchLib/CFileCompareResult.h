// CFileCompareResult: the outcome of comparing two file lists: files that are new, different or deleted in the
// newer list. Deleted entries carry only the name. Plain value; one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FileInfoEntry.h"

class CFileCompareResult
{
public:
    void AddNew(const FileInfoEntry& kEntry) { m_kNew.push_back(kEntry); }
    void AddDifferent(const FileInfoEntry& kEntry) { m_kDifferent.push_back(kEntry); }
    // An entry with the name and zero time and size.
    void AddDeleted(const std::string& kName);

    uint32_t GetNewFilelistCount() const { return uint32_t(m_kNew.size()); }
    uint32_t GetDifferentFilelistCount() const { return uint32_t(m_kDifferent.size()); }
    uint32_t GetDeleteFileListCount() const { return uint32_t(m_kDeleted.size()); }

    // The entry at a position; a position at or beyond the count writes an assertion report and answers an empty
    // entry.
    const FileInfoEntry& GetNew(uint32_t uiPosition) const;
    const FileInfoEntry& GetDifferent(uint32_t uiPosition) const;
    const FileInfoEntry& GetDeleted(uint32_t uiPosition) const;

    bool IsEmpty() const { return m_kNew.empty() && m_kDifferent.empty() && m_kDeleted.empty(); }
    void Clear();
    void ClearDeleted() { m_kDeleted.clear(); }

private:
    std::vector<FileInfoEntry> m_kNew;
    std::vector<FileInfoEntry> m_kDifferent;
    std::vector<FileInfoEntry> m_kDeleted;
};
