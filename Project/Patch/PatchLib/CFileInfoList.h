// CFileInfoList: a list of files (relative name, last write time, size) as the patch protocol exchanges them:
// the server's list of a release and the list of what is installed. Lists are saved to and loaded from a small
// text file (CR LF lines), built by scanning a folder, and compared into a CFileCompareResult.
//
// Text format: a header line "count listTimeHigh listTimeLow totalSizeLow totalSizeHigh", then one line per entry
// "name| writeTimeHigh writeTimeLow size"; numbers are unsigned decimal.
// Lookups by name (Find) ignore case and are hashed; Apply matches names with their case.
// Threads: one thread at a time per list; the compare progress callback is one setting for all lists.
// Failure: Load refuses a file that is missing, truncated or malformed (the list is then empty); Save reports a
// file that could not be written. Nothing throws.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "CFileCompareResult.h"
#include "FileInfoEntry.h"

typedef void (*PatchCompareProgress)(int iTotal, int iDone);

class CFileInfoList
{
public:
    CFileInfoList() = default;
    virtual ~CFileInfoList() = default;

    // Appends an entry found by a scan at its full path (the base class does not use the path).
    virtual void AddFile(const std::string& kFullPath, const FileInfoEntry& kEntry);

    // Empties the list and scans the folder: every file that is not hidden, not empty and has a name a list may
    // carry, with its path relative to the folder. Always true.
    bool Create(const std::string& kFolder);
    // Writes the list (the list time becomes now, count and total are recounted); creates the folder chain when
    // the first attempt fails. False when the file could not be written.
    bool Save(const std::string& kPath);
    // Reads a list; false (and an empty list) for a missing, unreadable, truncated or malformed file.
    bool Load(const std::string& kPath);
    // The same over list text in memory.
    bool LoadFromText(const char* pcText, size_t uiSize);
    // Reads a list of recorded times and sets the last write time of each listed file of the game folder that can
    // be opened; then deletes the list file and answers whether that succeeded. False, with nothing changed, for a
    // missing or malformed list or a program that runs outside an installation.
    bool ApplyFileTimes(const std::string& kPath);

    // Compares an old list with a new one (both are sorted by name on the way). Names match ignoring case; a file
    // is different when its size differs or its last write time differs by more than 3 seconds (or the high
    // halves differ). Deleted files are reported only when asked.
    static bool Compare(CFileInfoList& kOld, CFileInfoList& kNew, CFileCompareResult& kResult, bool bReportDeleted);
    static void SetCompareProgressCallback(PatchCompareProgress pfnCallback);

    // Appends the new entries, overwrites the first entry of the same name (same case) with each different one,
    // erases the first entry of the same name for each deleted one, then recounts.
    bool Apply(const CFileCompareResult& kResult);

    // Position of the first entry whose name matches ignoring case, or -1.
    int Find(const std::string& kName) const;
    bool RemoveAt(size_t uiPosition);
    // The entry at a position; a position beyond the list writes an assertion report and answers an empty entry.
    const FileInfoEntry& GetAt(size_t uiPosition) const;
    size_t GetEntryCount() const { return m_vecFileList.size(); }
    // Stable sort by name ignoring case.
    void Sort();
    void ComputeTotals();
    void Clear();

    uint32_t GetCount() const { return m_uiCount; }
    const FILETIME& GetListTime() const { return m_ftListTime; }
    uint64_t GetTotalSize() const { return (uint64_t(m_uiTotalSizeHigh) << 32) | m_uiTotalSizeLow; }

    // True when two names are equal ignoring ASCII case; and their order ignoring case.
    static bool NamesEqualNoCase(const std::string& kA, const std::string& kB);
    static int CompareNamesNoCase(const std::string& kA, const std::string& kB);

protected:
    void AppendEntry(const FileInfoEntry& kEntry);

private:
    void ScanFolder(const std::string& kFolder, const std::string& kPrefix);
    void InvalidateIndex() { m_bIndexValid = false; }

    std::vector<FileInfoEntry> m_vecFileList;
    uint32_t m_uiCount = 0;
    FILETIME m_ftListTime = {0, 0};
    uint32_t m_uiTotalSizeLow = 0;
    uint32_t m_uiTotalSizeHigh = 0;

    // Lower-case name -> first position, rebuilt on demand after a change.
    mutable std::unordered_map<std::string, size_t> m_kFoldedIndex;
    mutable bool m_bIndexValid = false;
};
