#include "CAppPakArchiveIndex.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string_view>

#include <windows.h>

namespace
{
// An archive path as a caller spelled it, with the index it named last time.
struct PakSpelling
{
    std::shared_ptr<const CAppPakArchiveIndex> m_spIndex;
    bool m_bExact = false; // the spelling resolved to itself: no other file can take its place
};

struct PakIndexCache
{
    std::mutex m_kMutex;
    std::unordered_map<std::string, std::shared_ptr<const CAppPakArchiveIndex>> m_kIndexes; // by resolved name
    std::unordered_map<std::string, PakSpelling, CAppPakArchiveIndex::NameHash, std::equal_to<>>
        m_kSpellings;                        // by caller's name
    std::atomic<uint64_t> m_uiGeneration{1}; // changes whenever m_kSpellings does
};

// The last spelling each thread acquired, valid while the cache's generation is unchanged: repeated reads from
// one archive skip the lock and the hashing of the path.
struct PakLastSpelling
{
    std::string m_kSpelling;
    PakSpelling m_kEntry;
    uint64_t m_uiGeneration = 0;
};
thread_local PakLastSpelling t_kLastSpelling;

PakIndexCache& GetPakIndexCache()
{
    static PakIndexCache s_kCache;
    return s_kCache;
}

// The cache key of an archive path: its spelling on disk, so that every spelling of one file shares an entry.
// False when no file is there.
bool PakIndexKey(const char* pcPath, std::string& kKey)
{
    if (!pcPath)
        return false;
    kKey.resize(MAX_PATH);
    for (;;)
    {
        const DWORD uiLength = GetLongPathNameA(pcPath, kKey.data(), DWORD(kKey.size()));
        if (uiLength == 0)
            return false;
        if (uiLength < kKey.size())
        {
            kKey.resize(uiLength);
            return true;
        }
        kKey.resize(uiLength); // the size it needs, terminator included
    }
}

// The path in UTF-16 for the query by name, with '/' separators (both name the same file; the plain form is the
// layer's quickest).
std::u16string WidePath(const std::string& kPath)
{
    const int iLength = MultiByteToWideChar(CP_ACP, 0, kPath.data(), int(kPath.size()), nullptr, 0);
    std::u16string kWide(size_t(iLength > 0 ? iLength : 0), u'\0');
    if (iLength > 0)
        MultiByteToWideChar(CP_ACP, 0, kPath.data(), int(kPath.size()), kWide.data(), iLength);
    std::replace(kWide.begin(), kWide.end(), u'\\', u'/');
    return kWide;
}

// Whether a spelling is the file's own spelling on disk, either separator standing for the other.
bool SameSpelling(std::string_view kSpelling, std::string_view kLongPath)
{
    if (kSpelling.size() != kLongPath.size())
        return false;
    for (size_t i = 0; i < kSpelling.size(); ++i)
    {
        const char a = kSpelling[i] == '/' ? '\\' : kSpelling[i];
        const char b = kLongPath[i] == '/' ? '\\' : kLongPath[i];
        if (a != b)
            return false;
    }
    return true;
}
} // namespace

CAppPakArchiveIndex::~CAppPakArchiveIndex()
{
    if (m_hFile != nullptr)
        CloseHandle(m_hFile);
}

void CAppPakArchiveIndex::FoldName(const char* pcName, size_t uiLength, std::string& kOut)
{
    kOut.assign(pcName, uiLength);
    for (char& c : kOut)
    {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
}

bool CAppPakArchiveIndex::ReadAt(HANDLE hFile, void* pvBuffer, uint64_t uiSize, uint64_t uiOffset)
{
    uint8_t* puc = static_cast<uint8_t*>(pvBuffer);
    while (uiSize > 0)
    {
        OVERLAPPED kAt = {};
        kAt.Offset = DWORD(uiOffset);
        kAt.OffsetHigh = DWORD(uiOffset >> 32);
        const DWORD uiChunk = DWORD(std::min<uint64_t>(uiSize, 1u << 30));
        DWORD uiRead = 0;
        if (!::ReadFile(hFile, puc, uiChunk, &uiRead, &kAt) || uiRead == 0)
            return false;
        puc += uiRead;
        uiSize -= uiRead;
        uiOffset += uiRead;
    }
    return true;
}

bool CAppPakArchiveIndex::ReadRecords(HANDLE hFile, uint64_t uiFileSize, std::vector<CAppPakArchiveEntry>& kEntries)
{
    uint8_t aucCount[4];
    if (!ReadAt(hFile, aucCount, 4, 0))
        return false;
    const uint32_t uiCount = CAppPakArchiveEntry::LoadU32(aucCount);

    // The whole index must lie inside the file before anything is allocated for it.
    uint64_t uiIndexBytes = uint64_t(uiCount) * CAppPakArchiveEntry::RECORD_SIZE;
    if (4 + uiIndexBytes > uiFileSize)
        return false;

    std::vector<uint8_t> kRecords(static_cast<size_t>(uiIndexBytes));
    if (uiIndexBytes > 0 && !ReadAt(hFile, kRecords.data(), uiIndexBytes, 4))
        return false;

    std::vector<CAppPakArchiveEntry> kDecoded(uiCount);
    for (uint32_t i = 0; i < uiCount; ++i)
        kDecoded[i].Decode(kRecords.data() + size_t(i) * CAppPakArchiveEntry::RECORD_SIZE);
    kEntries.swap(kDecoded);
    return true;
}

bool CAppPakArchiveIndex::GetHandleStamp(HANDLE hFile, FileStamp& kStamp)
{
    BY_HANDLE_FILE_INFORMATION kInfo;
    if (!GetFileInformationByHandle(hFile, &kInfo) ||
        (kInfo.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
        return false;
    kStamp.m_uiVolume = kInfo.dwVolumeSerialNumber;
    kStamp.m_uiFileIndex = (uint64_t(kInfo.nFileIndexHigh) << 32) | kInfo.nFileIndexLow;
    kStamp.m_uiSize = (uint64_t(kInfo.nFileSizeHigh) << 32) | kInfo.nFileSizeLow;
    kStamp.m_uiLastWrite = (uint64_t(kInfo.ftLastWriteTime.dwHighDateTime) << 32) | kInfo.ftLastWriteTime.dwLowDateTime;
    return true;
}

bool CAppPakArchiveIndex::GetRegularFileSize(HANDLE hFile, uint64_t& uiSize)
{
    FileStamp kStamp;
    if (!GetHandleStamp(hFile, kStamp))
        return false;
    uiSize = kStamp.m_uiSize;
    return true;
}

std::shared_ptr<const CAppPakArchiveIndex> CAppPakArchiveIndex::Load(HANDLE hFile, const FileStamp& kStamp,
                                                                     const std::string& kLongPath)
{
    std::shared_ptr<CAppPakArchiveIndex> spIndex(new CAppPakArchiveIndex());
    spIndex->m_hFile = hFile;
    spIndex->m_kStamp = kStamp;
    spIndex->m_kLongPath = kLongPath;
    spIndex->m_kWidePath = WidePath(kLongPath);
    if (!ReadRecords(hFile, kStamp.m_uiSize, spIndex->m_kEntries))
        return nullptr;

    const uint32_t uiCount = uint32_t(spIndex->m_kEntries.size());
    spIndex->m_kByName.reserve(uiCount);
    std::string kKey;
    for (uint32_t i = 0; i < uiCount; ++i)
    {
        const CAppPakArchiveEntry& kEntry = spIndex->m_kEntries[i];
        FoldName(kEntry.m_acName, kEntry.GetNameLength(), kKey);
        spIndex->m_kByName.emplace(kKey, i); // keeps the first entry of a name
    }
    return spIndex;
}

bool CAppPakArchiveIndex::IsCurrent() const
{
    FILE_STAT_BASIC_INFORMATION kInfo;
    if (!GetFileInformationByName(m_kWidePath.c_str(), FileStatBasicByNameInfo, &kInfo, sizeof(kInfo)) ||
        (kInfo.FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
        return false;
    const FileStamp kStamp = {uint64_t(kInfo.VolumeSerialNumber.QuadPart), uint64_t(kInfo.FileId.QuadPart),
                              uint64_t(kInfo.EndOfFile.QuadPart), uint64_t(kInfo.LastWriteTime.QuadPart)};
    return kStamp == m_kStamp;
}

std::shared_ptr<const CAppPakArchiveIndex> CAppPakArchiveIndex::Acquire(const char* pcPath)
{
    if (!pcPath || pcPath[0] == '\0')
        return nullptr;
    PakIndexCache& kCache = GetPakIndexCache();
    const std::string_view kSpelling(pcPath);

    // Fast path: the index this spelling named last time, while the file at its path is still that version. A
    // spelling that needed the case-insensitive lookup is resolved again, since another file may now match it.
    PakLastSpelling& kLast = t_kLastSpelling;
    const uint64_t uiGeneration = kCache.m_uiGeneration.load(std::memory_order_acquire);
    if (kLast.m_uiGeneration != uiGeneration || kLast.m_kSpelling != kSpelling)
    {
        kLast.m_kEntry = PakSpelling();
        std::lock_guard<std::mutex> kLock(kCache.m_kMutex);
        auto kIt = kCache.m_kSpellings.find(kSpelling);
        if (kIt != kCache.m_kSpellings.end())
        {
            kLast.m_kSpelling = kSpelling;
            kLast.m_kEntry = kIt->second;
            kLast.m_uiGeneration = kCache.m_uiGeneration.load(std::memory_order_relaxed);
        }
    }
    const PakSpelling& kKnown = kLast.m_kEntry;
    if (kKnown.m_spIndex)
    {
        std::string kLongPath;
        if ((kKnown.m_bExact || (PakIndexKey(pcPath, kLongPath) && kLongPath == kKnown.m_spIndex->m_kLongPath)) &&
            kKnown.m_spIndex->IsCurrent())
            return kKnown.m_spIndex;
    }
    kLast = PakLastSpelling();

    std::shared_ptr<const CAppPakArchiveIndex> spIndex = AcquireResolved(pcPath);
    std::lock_guard<std::mutex> kLock(kCache.m_kMutex);
    kCache.m_uiGeneration.fetch_add(1, std::memory_order_release);
    if (!spIndex)
    {
        auto kIt = kCache.m_kSpellings.find(kSpelling);
        if (kIt != kCache.m_kSpellings.end())
        {
            // The archive this spelling named is gone: its index (and open handle) goes too.
            auto kIndex = kCache.m_kIndexes.find(kIt->second.m_spIndex->m_kLongPath);
            if (kIndex != kCache.m_kIndexes.end() && !kIndex->second->IsCurrent())
                kCache.m_kIndexes.erase(kIndex);
            kCache.m_kSpellings.erase(kIt);
        }
        return nullptr;
    }
    PakSpelling& kEntry = kCache.m_kSpellings[std::string(kSpelling)];
    kEntry.m_spIndex = spIndex;
    // A spelling that is the file's own names no other file; any other is looked up again each time.
    kEntry.m_bExact = SameSpelling(kSpelling, spIndex->m_kLongPath);
    return spIndex;
}

std::shared_ptr<const CAppPakArchiveIndex> CAppPakArchiveIndex::AcquireResolved(const char* pcPath)
{
    std::string kKey;
    if (!PakIndexKey(pcPath, kKey))
        return nullptr;
    PakIndexCache& kCache = GetPakIndexCache();

    // The file is opened first, so the version compared with the cache is the one that would be read.
    HANDLE hFile = CreateFileA(pcPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
    {
        std::lock_guard<std::mutex> kLock(kCache.m_kMutex);
        kCache.m_kIndexes.erase(kKey);
        return nullptr;
    }
    FileStamp kStamp;
    if (!GetHandleStamp(hFile, kStamp))
    {
        CloseHandle(hFile);
        return nullptr;
    }

    std::lock_guard<std::mutex> kLock(kCache.m_kMutex);
    auto kIt = kCache.m_kIndexes.find(kKey);
    if (kIt != kCache.m_kIndexes.end())
    {
        if (kIt->second->m_kStamp == kStamp)
        {
            CloseHandle(hFile);
            return kIt->second;
        }
        kCache.m_kIndexes.erase(kIt);
    }

    std::shared_ptr<const CAppPakArchiveIndex> spIndex = Load(hFile, kStamp, kKey);
    if (spIndex)
        kCache.m_kIndexes.emplace(kKey, spIndex);
    return spIndex;
}

void CAppPakArchiveIndex::Invalidate(const char* pcPath)
{
    std::string kKey;
    if (!PakIndexKey(pcPath, kKey))
        return;
    PakIndexCache& kCache = GetPakIndexCache();
    std::lock_guard<std::mutex> kLock(kCache.m_kMutex);
    kCache.m_kIndexes.erase(kKey);
    kCache.m_uiGeneration.fetch_add(1, std::memory_order_release);
    std::erase_if(kCache.m_kSpellings,
                  [&kKey](const auto& kPair) { return kPair.second.m_spIndex->m_kLongPath == kKey; });
}

int32_t CAppPakArchiveIndex::FindEntry(const char* pcName) const
{
    if (!pcName)
        return -1;
    size_t uiLength = strnlen(pcName, CAppPakArchiveEntry::NAME_SIZE + 1);
    if (uiLength > CAppPakArchiveEntry::NAME_SIZE)
        return -1;

    // Folded on the stack: an entry name fits the record's name field.
    char acKey[CAppPakArchiveEntry::NAME_SIZE];
    for (size_t i = 0; i < uiLength; ++i)
    {
        const char c = pcName[i];
        acKey[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    auto kIt = m_kByName.find(std::string_view(acKey, uiLength));
    return kIt == m_kByName.end() ? -1 : int32_t(kIt->second);
}

bool CAppPakArchiveIndex::IsEntryInBounds(uint32_t uiIndex) const
{
    if (uiIndex >= m_kEntries.size())
        return false;
    const CAppPakArchiveEntry& kEntry = m_kEntries[uiIndex];
    return uint64_t(kEntry.m_uiOffset) + kEntry.m_uiSize <= m_kStamp.m_uiSize;
}

bool CAppPakArchiveIndex::ReadEntryData(uint32_t uiIndex, uint8_t* pucBuffer) const
{
    if (!IsEntryInBounds(uiIndex))
        return false;
    const CAppPakArchiveEntry& kEntry = m_kEntries[uiIndex];
    return ReadAt(m_hFile, pucBuffer, kEntry.m_uiSize, kEntry.m_uiOffset);
}
