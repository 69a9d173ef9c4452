/*
 * Puts a thin layer over the engine's archive codec, which holds the entries and does the reading
 * and writing. The layer adds a bounds check for read-only archives, gathers a source file's data
 * and attributes for a new entry, and repairs zero-length files in two steps. For the repair, a
 * failed open for change remembers the path, and the next close consumes it to build an empty
 * archive there.
 */
#include "CPackFile.h"

#include <windows.h>

#include <vector>

#include <CAppPakEntryAttributes.h>

namespace
{
uint64_t PackFileTimeValue(const FILETIME& kTime)
{
    // The high half must be widened before the shift, or its bits would be lost. High 1 and low 2
    // give 4294967298.
    return (uint64_t(kTime.dwHighDateTime) << 32) | kTime.dwLowDateTime;
}

// The size of a file, or -1 when it cannot be opened.
int64_t PackFileSizeOf(const std::string& kPath)
{
    HANDLE hFile = CreateFileA(kPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return -1;
    LARGE_INTEGER kSize;
    const bool bKnown = GetFileSizeEx(hFile, &kSize) != FALSE;
    CloseHandle(hFile);
    return bKnown ? kSize.QuadPart : -1;
}
} // namespace

CPackFile::CPackFile() = default;

CPackFile::~CPackFile() = default;

bool CPackFile::CreateNew(const std::string& kPath)
{
    // Forgets an empty file noted by an earlier Open; otherwise a later Close would act on that
    // old path instead of this archive.
    m_kEmptyFilePath.clear();
    return m_kArchive.CreateNew(kPath.c_str());
}

bool CPackFile::Open(const std::string& kPath, bool bReadOnly)
{
    m_kEmptyFilePath.clear();
    if (!m_kArchive.Open(kPath.c_str(), bReadOnly))
    {
        // Only a size of exactly 0 counts. A missing or locked file gives -1 and is not
        // remembered, so Close will not touch it.
        if (!bReadOnly && PackFileSizeOf(kPath) == 0)
            m_kEmptyFilePath = kPath;
        return false;
    }
    if (bReadOnly)
    {
        // Every entry's data must lie inside the file, as the change mode requires too.
        const int64_t iFileSize = PackFileSizeOf(kPath);
        for (uint32_t i = 0; i < m_kArchive.GetEntryCount(); ++i)
        {
            const CAppPakArchiveEntry* pkEntry = m_kArchive.GetEntry(i);
            // The sum is formed in 64 bits so that large values cannot wrap. In a file of 100
            // bytes, an entry at offset 90 with size 20 ends at 110 and the archive is refused. An
            // unknown size of -1 refuses an archive with at least one entry.
            if (iFileSize < 0 || int64_t(pkEntry->m_uiOffset) + int64_t(pkEntry->m_uiSize) > iFileSize)
            {
                m_kArchive.Close();
                return false;
            }
        }
    }
    return true;
}

bool CPackFile::AddFile(const std::string& kSourcePath, const std::string& kEntryName)
{
    if (!m_kArchive.IsOpen() || m_kArchive.IsReadOnly())
        return false;

    // Sharing only for reading keeps other programs from writing to the source while its size,
    // times and data are taken.
    HANDLE hFile = CreateFileA(kSourcePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;

    LARGE_INTEGER kSize;
    FILETIME ftCreation;
    FILETIME ftAccess;
    FILETIME ftWrite;
    std::vector<uint8_t> kData;
    // Files of 4 GiB or more do not fit the format's 32-bit sizes.
    bool bRead = GetFileSizeEx(hFile, &kSize) != FALSE && kSize.QuadPart >= 0 && kSize.QuadPart <= 0xFFFFFFFFll &&
                 GetFileTime(hFile, &ftCreation, &ftAccess, &ftWrite) != FALSE;
    if (bRead)
    {
        kData.resize(size_t(kSize.QuadPart));
        DWORD dwRead = 0;
        // A read that succeeds but delivers fewer bytes than the measured size also counts as a
        // failure, so no partial entry is added.
        bRead = ReadFile(hFile, kData.data(), DWORD(kData.size()), &dwRead, nullptr) != FALSE && dwRead == kData.size();
    }
    // CloseHandle stands first in the condition so that the handle is released after a failed read
    // too.
    if (!CloseHandle(hFile) || !bRead)
        return false;
    const DWORD dwAttributes = GetFileAttributesA(kSourcePath.c_str());
    if (dwAttributes == INVALID_FILE_ATTRIBUTES)
        return false;

    CAppPakEntryAttributes kAttributes;
    kAttributes.Fill(dwAttributes, kData.data(), kData.size(), PackFileTimeValue(ftCreation),
                     PackFileTimeValue(ftAccess), PackFileTimeValue(ftWrite));
    uint8_t aucAttributes[CAppPakArchiveEntry::ATTRIBUTE_SIZE];
    kAttributes.Encode(aucAttributes);
    return m_kArchive.AddEntry(kEntryName.c_str(), kData.data(), uint32_t(kData.size()), aucAttributes);
}

bool CPackFile::DeleteEntry(const std::string& kName)
{
    return m_kArchive.DeleteEntry(kName.c_str());
}

bool CPackFile::Close()
{
    if (!m_kEmptyFilePath.empty())
    {
        // A zero-length file holds nothing to lose: it becomes a valid archive without entries.
        const std::string kPath = m_kEmptyFilePath;
        // The path is copied and then cleared before the attempt, so a second Close does not
        // repeat the conversion.
        m_kEmptyFilePath.clear();
        // The size is measured again because the file may have gained data since Open. It must be
        // deleted before CreateNew, which refuses an existing file.
        if (PackFileSizeOf(kPath) != 0 || !DeleteFileA(kPath.c_str()) || !m_kArchive.CreateNew(kPath.c_str()))
            return false;
    }
    return m_kArchive.Close();
}

bool CPackFile::ReadEntry(uint32_t uiIndex, uint8_t*& pucData)
{
    return m_kArchive.ReadEntryByIndex(uiIndex, pucData);
}

uint32_t CPackFile::ReadEntry(const char* pcName, uint8_t*& pucData)
{
    return m_kArchive.ReadEntry(pcName, pucData);
}
