/*
 * Keeps a pack archive in one of two modes. Opened read-only, an object holds a shared
 * CAppPakArchiveIndex and asks it for records and data; opened for update, it holds m_kEntries and
 * m_kData, where position i in both belongs to the same entry. AddEntry and DeleteEntry change
 * only these vectors, and Close turns them into a file through WriteArchive and then invalidates
 * the cached index. ReadFile, GetEntryRecord and ContainsFile bypass this state: they split a path
 * into archive and entry name and acquire that archive's index for the one call.
 */
#include "CAppPakArchive.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include <windows.h>

#include "CAppPakArchiveIndex.h"

namespace
{
// WriteFile takes a 32-bit length and may write less than asked, so the loop sends at most 1 GiB
// at a time and advances by the count really written. A size of 0 succeeds without a write, which
// covers empty entries.
bool PakWriteAll(HANDLE hFile, const uint8_t* puc, size_t uiSize)
{
    while (uiSize > 0)
    {
        const DWORD uiChunk = DWORD(std::min<size_t>(uiSize, 1u << 30));
        DWORD uiWritten = 0;
        // A call that succeeds but writes nothing counts as a failure; otherwise the loop could
        // run forever.
        if (!::WriteFile(hFile, puc, uiChunk, &uiWritten, nullptr) || uiWritten == 0)
            return false;
        puc += uiWritten;
        uiSize -= uiWritten;
    }
    return true;
}

// Creates a new file beside the archive for the rewrite; INVALID_HANDLE_VALUE when none could be made.
HANDLE PakCreateTemporary(const std::string& kArchivePath, std::string& kTemp)
{
    static std::atomic<uint32_t> s_uiCounter{0};
    for (int iTry = 0; iTry < 64; ++iTry)
    {
        // The process id and a counter shared by all threads keep the names apart, as in
        // "Data.Pak.1234.1.tmp" for process 1234.
        kTemp =
            kArchivePath + "." + std::to_string(GetCurrentProcessId()) + "." + std::to_string(++s_uiCounter) + ".tmp";
        HANDLE hFile =
            CreateFileA(kTemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        // CREATE_NEW refuses a name that is already taken, and only that error is worth trying the
        // next number; any other ends the search at once.
        if (hFile != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return hFile;
    }
    return INVALID_HANDLE_VALUE;
}

// Closes the file on each return path of Open's update branch. Copying is deleted because two
// owners would close the same handle twice.
class PakFileCloser
{
public:
    explicit PakFileCloser(HANDLE hFile) : m_hFile(hFile) {}
    ~PakFileCloser()
    {
        if (m_hFile != INVALID_HANDLE_VALUE)
            CloseHandle(m_hFile);
    }
    PakFileCloser(const PakFileCloser&) = delete;
    PakFileCloser& operator=(const PakFileCloser&) = delete;

private:
    HANDLE m_hFile;
};
} // namespace

CAppPakArchive::CAppPakArchive() = default;

CAppPakArchive::~CAppPakArchive()
{
    // An archive still open for update is dropped without writing: only Close commits changes.
    m_spIndex.reset();
}

bool CAppPakArchive::SplitPath(char* pcPath, char* pcArchive, char* pcEntry)
{
    if (!pcPath || !pcArchive || !pcEntry || pcPath[0] == '\0')
        return false;

    size_t uiLength = std::strlen(pcPath);
    for (char* pc = std::strchr(pcPath, '/'); pc; pc = std::strchr(pc + 1, '/'))
        *pc = '\\';
    // "Data/Actor/" becomes "Data\Actor ", which splits into "Data.Pak" and the entry "Actor ";
    // with the separator kept, the name would be empty and the split refused.
    if (pcPath[uiLength - 1] == '\\')
        pcPath[uiLength - 1] = ' ';

    const char* pcLastSeparator = std::strrchr(pcPath, '\\');
    const char* pcName = pcLastSeparator ? pcLastSeparator + 1 : pcPath;
    size_t uiNameLength = std::strlen(pcName);
    if (uiNameLength == 0 || uiNameLength >= SPLIT_BUFFER_SIZE)
        return false;

    static const char s_acExtension[] = ".Pak";
    const size_t uiExtensionLength = sizeof(s_acExtension) - 1;

    size_t uiStemLength;
    if (pcLastSeparator)
    {
        // The folder part without its trailing separators; a leading one stays.
        uiStemLength = size_t(pcLastSeparator - pcPath) + 1;
        // Doubled separators collapse here: for "Data\\a.nif" the length goes from 6 to 4, leaving
        // "Data".
        while (uiStemLength > 1 && pcPath[uiStemLength - 1] == '\\')
            --uiStemLength;
    }
    else
    {
        // The first dot ends the stem, so "a.b.dds" gives "a.Pak". A name that starts with a dot
        // has no stem and is refused.
        const char* pcDot = std::strchr(pcName, '.');
        if (!pcDot || pcDot == pcName)
            return false;
        uiStemLength = size_t(pcDot - pcName);
    }
    // With the 4 extension characters and the terminator, a stem of at most 251 bytes fits.
    if (uiStemLength + uiExtensionLength >= SPLIT_BUFFER_SIZE)
        return false;

    // Both outputs are written only after the last check, so a failed split leaves them untouched.
    std::memcpy(pcArchive, pcPath, uiStemLength);
    std::memcpy(pcArchive + uiStemLength, s_acExtension, uiExtensionLength + 1);
    std::memcpy(pcEntry, pcName, uiNameLength + 1);
    return true;
}

bool CAppPakArchive::SplitConstPath(const char* pcPath, char* pcArchive, char* pcEntry)
{
    if (!pcPath)
        return false;
    // SplitPath writes nothing when it fails, so the outputs start as empty strings.
    pcArchive[0] = '\0';
    pcEntry[0] = '\0';
    // SplitPath changes the path in place, so it works on a copy: on the stack for every usual length.
    char acCopy[4 * SPLIT_BUFFER_SIZE];
    const size_t uiLength = std::strlen(pcPath);
    if (uiLength < sizeof(acCopy))
    {
        std::memcpy(acCopy, pcPath, uiLength + 1);
        return SplitPath(acCopy, pcArchive, pcEntry);
    }
    std::string kCopy(pcPath, uiLength);
    return SplitPath(kCopy.data(), pcArchive, pcEntry);
}

bool CAppPakArchive::Open(const char* pcArchivePath, bool bReadOnly)
{
    // Close commits an archive that is open for update, so pending changes go to the earlier file
    // before the new one is opened.
    if (m_bOpen)
        Close();

    if (!pcArchivePath)
        return false;

    if (bReadOnly)
    {
        // The shared pointer keeps this parsed version and its file handle alive even after the
        // cache has dropped it.
        m_spIndex = CAppPakArchiveIndex::Acquire(pcArchivePath);
        if (!m_spIndex)
            return false;
        m_kPath = pcArchivePath;
        m_bOpen = true;
        m_bReadOnly = true;
        return true;
    }

    // Update: an existing archive that may be written, loaded whole. Nothing is changed on disk until Close.
    HANDLE hFile = CreateFileA(pcArchivePath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    PakFileCloser kCloser(hFile);

    uint64_t uiFileSize = 0;
    if (!CAppPakArchiveIndex::GetRegularFileSize(hFile, uiFileSize))
        return false;

    std::vector<CAppPakArchiveEntry> kEntries;
    if (!CAppPakArchiveIndex::ReadRecords(hFile, uiFileSize, kEntries))
        return false;

    std::vector<std::vector<uint8_t>> kData(kEntries.size());
    for (size_t i = 0; i < kEntries.size(); ++i)
    {
        // The sum below needs 64 bits: offset 0xFFFFFFF0 plus size 0x20 is 0x100000010, which 32
        // bits would wrap to 0x10 and accept. Checking before the resize also limits each block to
        // the file's size.
        const CAppPakArchiveEntry& kEntry = kEntries[i];
        // Each entry's data is taken from its own offset, checked against the file.
        if (uint64_t(kEntry.m_uiOffset) + kEntry.m_uiSize > uiFileSize)
            return false;
        kData[i].resize(kEntry.m_uiSize);
        if (kEntry.m_uiSize > 0 &&
            !CAppPakArchiveIndex::ReadAt(hFile, kData[i].data(), kEntry.m_uiSize, kEntry.m_uiOffset))
            return false;
    }

    // The members change only after every read has succeeded, so a failed open leaves the object
    // closed and empty.
    m_kEntries.swap(kEntries);
    m_kData.swap(kData);
    m_kPath = pcArchivePath;
    m_bOpen = true;
    m_bReadOnly = false;
    return true;
}

bool CAppPakArchive::CreateNew(const char* pcArchivePath)
{
    if (m_bOpen)
        Close();

    if (!pcArchivePath || pcArchivePath[0] == '\0')
        return false;
    // Only a name that is free: anything already there, or a path that cannot be checked, is refused.
    if (GetFileAttributesA(pcArchivePath) != INVALID_FILE_ATTRIBUTES)
        return false;
    // The error code must be fetched before another system call replaces it. A missing folder is
    // accepted here, but nothing creates it, so Close fails if it is still missing then.
    const DWORD uiError = GetLastError();
    if (uiError != ERROR_FILE_NOT_FOUND && uiError != ERROR_PATH_NOT_FOUND)
        return false;

    m_kEntries.clear();
    m_kData.clear();
    m_kPath = pcArchivePath;
    m_bOpen = true;
    m_bReadOnly = false;
    return true;
}

bool CAppPakArchive::WriteArchive()
{
    const uint32_t uiCount = uint32_t(m_kEntries.size());
    // Data starts right behind the index. With two entries of 10 and 5 bytes the head takes 4 + 2
    // * 296 = 596 bytes, the first entry starts at 596 and the second at 606.
    uint64_t uiOffset = 4 + uint64_t(uiCount) * CAppPakArchiveEntry::RECORD_SIZE;

    std::vector<uint8_t> kHead(static_cast<size_t>(uiOffset));
    CAppPakArchiveEntry::StoreU32(kHead.data(), uiCount);
    for (uint32_t i = 0; i < uiCount; ++i)
    {
        if (uiOffset > 0xFFFFFFFFu)
            return false;
        // Offset and size are worked out afresh in a copy, so gaps or another data order in the
        // loaded file do not carry over.
        CAppPakArchiveEntry kEntry = m_kEntries[i];
        kEntry.m_uiOffset = uint32_t(uiOffset);
        kEntry.m_uiSize = uint32_t(m_kData[i].size());
        kEntry.Encode(kHead.data() + 4 + size_t(i) * CAppPakArchiveEntry::RECORD_SIZE);
        uiOffset += kEntry.m_uiSize;
    }

    std::string kTemp;
    HANDLE hFile = PakCreateTemporary(m_kPath, kTemp);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;

    bool bWritten = PakWriteAll(hFile, kHead.data(), kHead.size());
    for (uint32_t i = 0; bWritten && i < uiCount; ++i)
        bWritten = PakWriteAll(hFile, m_kData[i].data(), m_kData[i].size());
    bWritten = bWritten && FlushFileBuffers(hFile);
    // CloseHandle stands first so that it runs even after a failed write. The file was opened
    // without sharing, so it must be closed before it can be moved into place.
    bWritten = CloseHandle(hFile) && bWritten;

    // An archive that exists is replaced keeping its access rights; a new one (or one removed meanwhile) is moved
    // into place. Either way the change is on disk before the call returns.
    bool bPlaced = false;
    if (bWritten)
    {
        bPlaced = ReplaceFileA(m_kPath.c_str(), kTemp.c_str(), nullptr, REPLACEFILE_WRITE_THROUGH, nullptr, nullptr);
        if (!bPlaced && GetLastError() == ERROR_FILE_NOT_FOUND)
            bPlaced = MoveFileExA(kTemp.c_str(), m_kPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }
    if (!bPlaced)
    {
        DeleteFileA(kTemp.c_str());
        return false;
    }
    return true;
}

bool CAppPakArchive::Close()
{
    if (!m_bOpen)
        return true;

    bool bResult = true;
    if (!m_bReadOnly)
    {
        // The write comes first so that an old index cached by a reader in the meantime is dropped
        // as well. Both calls need m_kPath, which is cleared further down.
        bResult = WriteArchive();
        // Readers parse the archive again on their next access.
        CAppPakArchiveIndex::Invalidate(m_kPath.c_str());
    }

    // The object ends up closed even when the write failed, and its changes are discarded. A
    // second Close then returns true, so the first result is the one to check.
    m_spIndex.reset();
    m_kEntries.clear();
    m_kData.clear();
    m_kPath.clear();
    m_bOpen = false;
    m_bReadOnly = false;
    return bResult;
}

uint32_t CAppPakArchive::GetEntryCount() const
{
    // A count of 0 while closed makes GetEntry and ReadEntryByIndex refuse every index without a
    // check of their own.
    if (!m_bOpen)
        return 0;
    return m_bReadOnly ? m_spIndex->GetEntryCount() : uint32_t(m_kEntries.size());
}

// The pointer refers into the shared index or into m_kEntries, so do not keep it across AddEntry,
// DeleteEntry or Close. In update mode an added record's offset stays 0, since WriteArchive sets
// offsets only in its copies.
const CAppPakArchiveEntry* CAppPakArchive::GetEntry(uint32_t uiIndex) const
{
    if (uiIndex >= GetEntryCount())
        return nullptr;
    return m_bReadOnly ? &m_spIndex->GetEntry(uiIndex) : &m_kEntries[uiIndex];
}

int32_t CAppPakArchive::FindEntry(const char* pcName) const
{
    if (!m_bOpen || !pcName)
        return -1;
    if (m_bReadOnly)
        return m_spIndex->FindEntry(pcName);
    // Scanning from the front returns the first of several equal names, as the index does in
    // read-only mode.
    for (size_t i = 0; i < m_kEntries.size(); ++i)
    {
        if (m_kEntries[i].NameEquals(pcName))
            return int32_t(i);
    }
    return -1;
}

bool CAppPakArchive::ReadEntryByIndex(uint32_t uiIndex, uint8_t*& pucData)
{
    pucData = nullptr;
    if (uiIndex >= GetEntryCount())
        return false;

    if (!m_bReadOnly)
    {
        const std::vector<uint8_t>& kBlock = m_kData[uiIndex];
        // An empty entry still gets a one-byte buffer, so success always hands out a non-null
        // pointer to free.
        pucData = new uint8_t[kBlock.size() ? kBlock.size() : 1];
        if (!kBlock.empty())
            std::memcpy(pucData, kBlock.data(), kBlock.size());
        return true;
    }

    // The size was checked against the file, so the allocation is bounded by the archive's size.
    if (!m_spIndex->IsEntryInBounds(uiIndex))
        return false;
    uint32_t uiSize = m_spIndex->GetEntry(uiIndex).m_uiSize;
    uint8_t* pucBuffer = new uint8_t[uiSize ? uiSize : 1];
    if (!m_spIndex->ReadEntryData(uiIndex, pucBuffer))
    {
        delete[] pucBuffer;
        return false;
    }
    pucData = pucBuffer;
    return true;
}

// For an empty entry this returns 0 with a non-null pucData, which the caller must still free;
// after a failure pucData is null.
uint32_t CAppPakArchive::ReadEntry(const char* pcName, uint8_t*& pucData)
{
    pucData = nullptr;
    int32_t iIndex = FindEntry(pcName);
    if (iIndex < 0 || !ReadEntryByIndex(uint32_t(iIndex), pucData))
        return 0;
    return GetEntry(uint32_t(iIndex))->m_uiSize;
}

bool CAppPakArchive::AddEntry(const char* pcName, const void* pvData, uint32_t uiSize, const uint8_t* pucAttributes)
{
    if (!m_bOpen || m_bReadOnly || !pcName || (uiSize > 0 && !pvData))
        return false;
    // The scan stops at 260 bytes, and a result of 260 means the name leaves no room for its
    // terminator.
    size_t uiNameLength = strnlen(pcName, CAppPakArchiveEntry::NAME_SIZE);
    if (uiNameLength == 0 || uiNameLength >= CAppPakArchiveEntry::NAME_SIZE || std::strpbrk(pcName, "\\/"))
        return false;

    // Keep the whole archive addressable with 32-bit offsets.
    uint64_t uiTotal = 4 + uint64_t(m_kEntries.size() + 1) * CAppPakArchiveEntry::RECORD_SIZE + uiSize;
    // Adding 50 bytes to an archive with one 100-byte entry gives 4 + 2 * 296 + 50 + 100 = 746.
    for (const std::vector<uint8_t>& kBlock : m_kData)
        uiTotal += kBlock.size();
    if (uiTotal > 0xFFFFFFFFu)
        return false;

    CAppPakArchiveEntry kEntry;
    // Zeroing the record terminates the name and keeps stray memory out of the bytes behind it,
    // which Encode writes to the file.
    std::memset(&kEntry, 0, sizeof(kEntry));
    std::memcpy(kEntry.m_acName, pcName, uiNameLength);
    kEntry.m_uiSize = uiSize;
    if (pucAttributes)
        std::memcpy(kEntry.m_aucAttributes, pucAttributes, CAppPakArchiveEntry::ATTRIBUTE_SIZE);

    const uint8_t* pucData = static_cast<const uint8_t*>(pvData);
    // Both vectors must grow together. Equal names are not refused, but lookups find the earlier
    // entry, so replacing one means deleting it first.
    m_kData.emplace_back(pucData, pucData + uiSize);
    m_kEntries.push_back(kEntry);
    return true;
}

bool CAppPakArchive::DeleteEntry(const char* pcName)
{
    if (!m_bOpen || m_bReadOnly)
        return false;
    int32_t iIndex = FindEntry(pcName);
    if (iIndex < 0)
        return false;
    // Erasing the same position in both vectors keeps them paired; the indexes of later entries
    // drop by one.
    m_kEntries.erase(m_kEntries.begin() + iIndex);
    m_kData.erase(m_kData.begin() + iIndex);
    return true;
}

std::shared_ptr<const CAppPakArchiveIndex> CAppPakArchive::AcquireIndexFor(const char* pcPath, char* pcEntry)
{
    char acArchive[SPLIT_BUFFER_SIZE];
    if (!SplitConstPath(pcPath, acArchive, pcEntry))
        return nullptr;
    return CAppPakArchiveIndex::Acquire(acArchive);
}

uint8_t* CAppPakArchive::ReadFile(const char* pcPath, uint8_t*& pucData, uint32_t& uiSize)
{
    pucData = nullptr;
    uiSize = 0;

    char acEntry[SPLIT_BUFFER_SIZE];
    // Holding the index in a local keeps its file open until the read is done, even if another
    // thread invalidates the cache.
    std::shared_ptr<const CAppPakArchiveIndex> spIndex = AcquireIndexFor(pcPath, acEntry);
    if (!spIndex)
        return nullptr;

    int32_t iIndex = spIndex->FindEntry(acEntry);
    if (iIndex < 0 || !spIndex->IsEntryInBounds(uint32_t(iIndex)))
        return nullptr;
    uint32_t uiEntrySize = spIndex->GetEntry(uint32_t(iIndex)).m_uiSize;
    // An entry without data also gives null and size 0, although ContainsFile reports it as
    // present.
    if (uiEntrySize == 0)
        return nullptr;

    uint8_t* pucBuffer = new uint8_t[uiEntrySize];
    if (!spIndex->ReadEntryData(uint32_t(iIndex), pucBuffer))
    {
        delete[] pucBuffer;
        return nullptr;
    }
    pucData = pucBuffer;
    uiSize = uiEntrySize;
    return pucData;
}

// Only the index is consulted, so a record is returned even if its data range lies outside the
// file. On failure kRecord stays unchanged.
bool CAppPakArchive::GetEntryRecord(const char* pcPath, CAppPakArchiveEntry& kRecord)
{
    char acEntry[SPLIT_BUFFER_SIZE];
    std::shared_ptr<const CAppPakArchiveIndex> spIndex = AcquireIndexFor(pcPath, acEntry);
    int32_t iIndex = spIndex ? spIndex->FindEntry(acEntry) : -1;
    if (iIndex < 0)
        return false;
    kRecord = spIndex->GetEntry(uint32_t(iIndex));
    return true;
}

bool CAppPakArchive::ContainsFile(const char* pcPath)
{
    char acEntry[SPLIT_BUFFER_SIZE];
    std::shared_ptr<const CAppPakArchiveIndex> spIndex = AcquireIndexFor(pcPath, acEntry);
    // acEntry is read only when an index was found, which means the split has filled it.
    return spIndex && spIndex->FindEntry(acEntry) >= 0;
}
