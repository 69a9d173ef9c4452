// CPackZipFile: the launcher's archive object. It is a pack archive (CPackFile) and can also open one downloaded
// ZIP archive of the patch server and extract the one file it carries.
//
// The server packs every file of a release alone into "<file>.zip" under its bare name. Extraction therefore
// takes exactly that entry and nothing else: the archive must hold one entry, named exactly as expected (no
// folder, drive, "\", "..", no link, no encryption); its data must pass the CRC check and have the size the
// archive declares (and the size the file list expects, when given). The data is written to a temporary name in
// the base folder and renamed over the target only when all checks passed.
// Threads: one thread at a time per object. Failure: bool results; nothing throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "CPackFile.h"

class CPackZipFile : public CPackFile
{
public:
    CPackZipFile() = default;
    ~CPackZipFile() override;

    // Opens a ZIP archive (no password); true when a handle was obtained.
    bool OpenZip(const std::string& kPath);
    // Opens a ZIP archive held in memory; the bytes must stay in place until CloseZip (or another open).
    bool OpenZipMemory(const void* pvData, size_t uiSize);
    // The folder the entry is extracted into; false without an open archive.
    bool SetZipBaseFolder(const std::string& kFolder);
    // Extracts the archive's single entry, which must be named kExpectedName, to base folder + name. With
    // iExpectedSize >= 0 the extracted size must equal it. False, with the target untouched, on any check that
    // fails.
    bool ExtractEntry(const std::string& kExpectedName, int64_t iExpectedSize);
    // Closes the handle; true when the library reports success.
    bool CloseZip();

    bool IsZipOpen() const { return m_pvZip != nullptr; }

    // True for a name an extracted file may carry: 1-259 bytes, no "/", "\", ":", control characters, and not
    // "." or "..".
    static bool IsSafeEntryName(const std::string& kName);
    // The part of a path behind its last "/" or "\" (file names on this system need not have an extension).
    static std::string GetBareName(const std::string& kPath);

    // An archive in memory and the read position in it (used by the archive reader's callbacks).
    struct MemoryView
    {
        const uint8_t* m_pucData = nullptr;
        size_t m_uiSize = 0;
        size_t m_uiPosition = 0;
    };

private:
    void* m_pvZip = nullptr; // unzFile
    MemoryView m_kMemory;
    std::string m_kBaseFolder;
};
