// The parsed index of one pack archive file, opened read-only and shared between readers.
//
// Every archive is parsed once: the index records, a case-insensitive name table whose first entry of a name
// wins, and an open read-only file handle for positional reads. A process-wide cache keeps one index per archive
// path, with its handle open, and checks on every Acquire that the file at that path is still the one parsed
// (volume, file index, size and last write, one query by name); a file changed or replaced on disk is opened and
// parsed again, as is one a writer invalidated after a rewrite. Holders keep their snapshot alive with the shared
// pointer, so a refresh never pulls data from under a reader.
// Threads: Acquire and Invalidate are safe from any thread (one mutex); a snapshot is immutable and its reads
// are positional, so several threads may read through one snapshot at once.
// Failure: Acquire answers null for a missing, unreadable or malformed archive; ReadAt answers false on a short
// read. The archive file is never written and its attributes never changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <windef.h>

#include "CAppPakArchiveEntry.h"

class CAppPakArchiveIndex
{
public:
    // The index of the archive at a path, parsed now or taken from the cache when the file is unchanged.
    static std::shared_ptr<const CAppPakArchiveIndex> Acquire(const char* pcPath);

    // Drops the cached index of an archive path (after the archive was rewritten or removed).
    static void Invalidate(const char* pcPath);

    // Hashes names and paths as string views, so that maps keyed by strings are searched without a copy.
    struct NameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view kName) const { return std::hash<std::string_view>()(kName); }
    };

    ~CAppPakArchiveIndex();
    CAppPakArchiveIndex(const CAppPakArchiveIndex&) = delete;
    CAppPakArchiveIndex& operator=(const CAppPakArchiveIndex&) = delete;

    uint32_t GetEntryCount() const { return uint32_t(m_kEntries.size()); }
    const CAppPakArchiveEntry& GetEntry(uint32_t uiIndex) const { return m_kEntries[uiIndex]; }
    uint64_t GetFileSize() const { return m_kStamp.m_uiSize; }
    // The archive's path as it is spelled on disk (every spelling of one file gives the same).
    const std::string& GetLongPath() const { return m_kLongPath; }

    // Index of the first entry whose name equals the given one ignoring case, or -1.
    int32_t FindEntry(const char* pcName) const;

    // True when the entry's data lies inside the archive.
    bool IsEntryInBounds(uint32_t uiIndex) const;

    // Reads the whole data of an entry into the buffer (its size bytes); false on a short read or an entry
    // beyond the end of the archive.
    bool ReadEntryData(uint32_t uiIndex, uint8_t* pucBuffer) const;

    // Lower-case (ASCII) form of a name, the key of the name table.
    static void FoldName(const char* pcName, size_t uiLength, std::string& kOut);

    // Reads exactly uiSize bytes at an offset of a file, without moving its file pointer; false on a short read.
    static bool ReadAt(HANDLE hFile, void* pvBuffer, uint64_t uiSize, uint64_t uiOffset);

    // Reads the entry count and the index records of an archive file of the given size and decodes them; false
    // when the index does not lie inside the file or cannot be read (kEntries is then left unchanged).
    static bool ReadRecords(HANDLE hFile, uint64_t uiFileSize, std::vector<CAppPakArchiveEntry>& kEntries);

    // The size of an open regular file; false for a folder, a device or a failed query.
    static bool GetRegularFileSize(HANDLE hFile, uint64_t& uiSize);

private:
    // What tells one version of a file from another.
    struct FileStamp
    {
        uint64_t m_uiVolume = 0;
        uint64_t m_uiFileIndex = 0;
        uint64_t m_uiSize = 0;
        uint64_t m_uiLastWrite = 0;
        bool operator==(const FileStamp&) const = default;
    };
    // The stamp of an open handle; false for anything but a regular file.
    static bool GetHandleStamp(HANDLE hFile, FileStamp& kStamp);

    CAppPakArchiveIndex() = default;
    // True when the file at the archive's path is still the version this index was parsed from.
    bool IsCurrent() const;
    // The slow path of Acquire: resolves the name, opens the file and parses it unless the cached index of that
    // file is current.
    static std::shared_ptr<const CAppPakArchiveIndex> AcquireResolved(const char* pcPath);
    // Parses the archive of an open file; the index takes the handle over, also when parsing fails.
    static std::shared_ptr<const CAppPakArchiveIndex> Load(HANDLE hFile, const FileStamp& kStamp,
                                                           const std::string& kLongPath);

    HANDLE m_hFile = nullptr; // read-only; positioned reads from any thread
    FileStamp m_kStamp;
    std::string m_kLongPath;    // the path as spelled on disk, also the cache key
    std::u16string m_kWidePath; // the same for the query by name
    std::vector<CAppPakArchiveEntry> m_kEntries;
    std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> m_kByName;
};
