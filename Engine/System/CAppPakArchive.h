// Pack archives: files named "<folder>.Pak" that hold every file of a data folder. Layout (little-endian): u32
// entry count N, N index records of 296 bytes (CAppPakArchiveEntry), then the entries' data back to back in
// index order. The engine's file layer reads files from them in pack mode; the launcher and the pak tool write
// them with the same code, which needs no engine services (plain new/delete, no engine start-up).
//
// Reading: Open (read-only) shares the archive's parsed index through CAppPakArchiveIndex; the file is opened
// read-only and its attributes are never touched. Entry names compare case-insensitively and the first of two
// equal names wins. Offsets and sizes from the file are checked against its size before use.
// Writing: Open for update (or CreateNew) loads the whole archive into memory; AddEntry/DeleteEntry change it;
// Close writes the new archive into a temporary file in the same folder, flushes it and renames it over the
// old one, so a failure at any point leaves the old archive intact.
// Threads: one archive object is used by one thread at a time; separate objects may read the same archive file
// from several threads.
// Failure: results only (false, 0, null, -1); a missing or malformed archive reads as "not found".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CAppPakArchiveEntry.h"

class CAppPakArchiveIndex;

class CAppPakArchive
{
public:
    enum
    {
        SPLIT_BUFFER_SIZE = 256 // size of each output buffer of SplitPath
    };

    CAppPakArchive();
    virtual ~CAppPakArchive();
    CAppPakArchive(const CAppPakArchive&) = delete;
    CAppPakArchive& operator=(const CAppPakArchive&) = delete;

    // Reads the data of the entry at an index into a new[] buffer handed out through pucData (the caller frees
    // it with delete[]). True when every byte was read; on failure pucData is null.
    virtual bool ReadEntryByIndex(uint32_t uiIndex, uint8_t*& pucData);

    // The same for the first entry whose name equals pcName ignoring case; returns the size, 0 on failure.
    virtual uint32_t ReadEntry(const char* pcName, uint8_t*& pucData);

    // Maps a file path to its archive and entry name. The path is changed in place ('/' becomes '\', a trailing
    // '\' becomes a blank). Folder components give the archive ("Data\Actor\Model.Pak" for
    // "Data/Actor/Model/a.nif"); without a folder the entry name up to its first '.' gives it ("b.Pak" for
    // "b.dds"). Both outputs hold SPLIT_BUFFER_SIZE bytes. False when the path maps to no archive (empty, no
    // folder and no '.') or a part does not fit its buffer.
    static bool SplitPath(char* pcPath, char* pcArchive, char* pcEntry);

    // Opens an existing archive. Read-only: parses (or shares) its index. For update: loads the index and every
    // entry's data into memory; the file stays as it is until Close. False for a missing, unreadable or
    // malformed archive (the object stays closed).
    bool Open(const char* pcArchivePath, bool bReadOnly);

    // Starts a new, empty archive in update mode; false when the file already exists.
    bool CreateNew(const char* pcArchivePath);

    // In update mode writes the archive (offsets 4 + N x 296 + the sizes of the entries before each one), then
    // closes. Returns false when the archive could not be written; the old file is then unchanged.
    bool Close();

    bool IsOpen() const { return m_bOpen; }
    bool IsReadOnly() const { return m_bReadOnly; }

    // Index of the first entry whose name equals pcName ignoring case, or -1.
    int32_t FindEntry(const char* pcName) const;
    uint32_t GetEntryCount() const;
    // The record at an index, or null when out of range.
    const CAppPakArchiveEntry* GetEntry(uint32_t uiIndex) const;

    // Update mode only: appends an entry (name without folder, 1-259 bytes, not containing '\' or '/') with a copy
    // of the data and the 28 attribute bytes (null: zeros). False in read-only mode, for a bad name, or when the
    // archive would outgrow the 32-bit offsets.
    bool AddEntry(const char* pcName, const void* pvData, uint32_t uiSize, const uint8_t* pucAttributes);
    // Update mode only: removes the first entry whose name equals pcName ignoring case.
    bool DeleteEntry(const char* pcName);

    // The three path operations below use the archive of the path (SplitPath) and leave this object's own open
    // archive alone.
    // Reads the file at a path from its archive: returns the new[] data (also through pucData) and its
    // size, or null (size 0) when the archive or the entry is missing or cannot be read.
    uint8_t* ReadFile(const char* pcPath, uint8_t*& pucData, uint32_t& uiSize);
    // Copies the index record of the file at a path; false when it is not packed.
    bool GetEntryRecord(const char* pcPath, CAppPakArchiveEntry& kRecord);
    // True when the archive of a path lists the file.
    bool ContainsFile(const char* pcPath);

private:
    static bool SplitConstPath(const char* pcPath, char* pcArchive, char* pcEntry);
    // The shared index of the archive of a path, with the entry name; null when the path is not packed.
    static std::shared_ptr<const CAppPakArchiveIndex> AcquireIndexFor(const char* pcPath, char* pcEntry);
    bool WriteArchive();

    std::shared_ptr<const CAppPakArchiveIndex> m_spIndex; // read-only mode
    std::vector<CAppPakArchiveEntry> m_kEntries;          // update mode
    std::vector<std::vector<uint8_t>> m_kData;            // update mode, one block per entry
    std::string m_kPath;                                  // as the caller named it
    bool m_bOpen = false;
    bool m_bReadOnly = false;
};
