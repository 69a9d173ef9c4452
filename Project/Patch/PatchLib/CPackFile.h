// CPackFile: the launcher's pack archive ("<folder>.pak", the format the client's file layer reads), built on the
// engine's archive codec. Open read-only lists and reads entries without touching the file; open for change (or
// CreateNew) holds the whole archive in memory, AddFile / DeleteEntry change it, and Close rewrites the file
// atomically (a temporary file in the same folder, flushed and renamed over the old one), so a failure or a crash
// leaves the old archive whole. Replacing a file is DeleteEntry then AddFile: the entry moves to the end.
// Threads: one thread at a time per object (the launcher's patch thread).
// Failure: false / 0 results; an archive that is malformed (index or data beyond the end, short reads) does not
// open. Nothing throws.
#pragma once

#include <cstdint>
#include <string>

#include <CAppPakArchive.h>
#include <CAppPakArchiveEntry.h>

class CPackFile
{
public:
    CPackFile();
    // Drops an archive still open for change without writing it.
    virtual ~CPackFile();
    CPackFile(const CPackFile&) = delete;
    CPackFile& operator=(const CPackFile&) = delete;

    // Reads the entry at a position into a new[] buffer (the caller deletes it); true when every byte was read.
    virtual bool ReadEntry(uint32_t uiIndex, uint8_t*& pucData);
    // Reads the first entry of a name (ignoring case); returns its size, 0 when it is missing or unreadable.
    virtual uint32_t ReadEntry(const char* pcName, uint8_t*& pucData);

    // Starts a new, empty archive for change; false when the file exists.
    bool CreateNew(const std::string& kPath);
    // Opens an existing archive read-only or for change. A zero-length file does not open; Close then turns it into
    // an empty archive (4 bytes).
    bool Open(const std::string& kPath, bool bReadOnly);
    // Change mode: appends the source file's contents under the entry name (1-259 bytes, no folder), with the
    // source's attribute word, times, DOS stamp and last write FILETIME.
    bool AddFile(const std::string& kSourcePath, const std::string& kEntryName);
    // Change mode: removes the first entry of the name (ignoring case); false when there is none.
    bool DeleteEntry(const std::string& kName);
    // In change mode rewrites the archive; then closes. False when the archive could not be written (the old file
    // is unchanged).
    bool Close();

    bool IsOpen() const { return m_kArchive.IsOpen(); }
    bool IsReadOnly() const { return m_kArchive.IsReadOnly(); }
    uint32_t GetEntryCount() const { return m_kArchive.GetEntryCount(); }
    // The index record at a position, or null.
    const CAppPakArchiveEntry* GetEntry(uint32_t uiIndex) const { return m_kArchive.GetEntry(uiIndex); }
    int32_t FindEntry(const std::string& kName) const { return m_kArchive.FindEntry(kName.c_str()); }

private:
    CAppPakArchive m_kArchive;
    std::string m_kEmptyFilePath; // a zero-length file that failed to open for change
};
