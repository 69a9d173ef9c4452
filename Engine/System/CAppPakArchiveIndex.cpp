#include "CAppPakArchiveIndex.h"

#include <cerrno>
#include <cstring>
#include <mutex>

// Positional reads and file identity come straight from POSIX: the archive reader needs pread, which the
// Win32 layer does not offer (it has no overlapped I/O).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct PakIndexCache
{
    std::mutex m_kMutex;
    std::unordered_map<std::string, std::shared_ptr<const CAppPakArchiveIndex>> m_kIndexes;
};

PakIndexCache& GetPakIndexCache()
{
    static PakIndexCache s_kCache;
    return s_kCache;
}

int64_t PakIndexModifiedNs(const struct stat& kStat)
{
    return int64_t(kStat.st_mtim.tv_sec) * 1000000000 + kStat.st_mtim.tv_nsec;
}
} // namespace

CAppPakArchiveIndex::~CAppPakArchiveIndex()
{
    if (m_iFile >= 0)
        close(m_iFile);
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

bool CAppPakArchiveIndex::ReadAt(int iFile, void* pvBuffer, uint64_t uiSize, uint64_t uiOffset)
{
    uint8_t* puc = static_cast<uint8_t*>(pvBuffer);
    while (uiSize > 0)
    {
        ssize_t iRead = pread(iFile, puc, size_t(uiSize), off_t(uiOffset));
        if (iRead < 0 && errno == EINTR)
            continue;
        if (iRead <= 0)
            return false;
        puc += iRead;
        uiSize -= uint64_t(iRead);
        uiOffset += uint64_t(iRead);
    }
    return true;
}

bool CAppPakArchiveIndex::ReadRecords(int iFile, uint64_t uiFileSize, std::vector<CAppPakArchiveEntry>& kEntries)
{
    uint8_t aucCount[4];
    if (!ReadAt(iFile, aucCount, 4, 0))
        return false;
    const uint32_t uiCount = CAppPakArchiveEntry::LoadU32(aucCount);

    // The whole index must lie inside the file before anything is allocated for it.
    uint64_t uiIndexBytes = uint64_t(uiCount) * CAppPakArchiveEntry::RECORD_SIZE;
    if (4 + uiIndexBytes > uiFileSize)
        return false;

    std::vector<uint8_t> kRecords(static_cast<size_t>(uiIndexBytes));
    if (uiIndexBytes > 0 && !ReadAt(iFile, kRecords.data(), uiIndexBytes, 4))
        return false;

    std::vector<CAppPakArchiveEntry> kDecoded(uiCount);
    for (uint32_t i = 0; i < uiCount; ++i)
        kDecoded[i].Decode(kRecords.data() + size_t(i) * CAppPakArchiveEntry::RECORD_SIZE);
    kEntries.swap(kDecoded);
    return true;
}

std::shared_ptr<const CAppPakArchiveIndex> CAppPakArchiveIndex::Load(const std::string& kHostPath)
{
    int iFile = open(kHostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (iFile < 0)
        return nullptr;

    std::shared_ptr<CAppPakArchiveIndex> spIndex(new CAppPakArchiveIndex());
    spIndex->m_iFile = iFile;

    struct stat kStat;
    if (fstat(iFile, &kStat) != 0 || !S_ISREG(kStat.st_mode))
        return nullptr;
    spIndex->m_uiFileSize = uint64_t(kStat.st_size);
    spIndex->m_uiDevice = uint64_t(kStat.st_dev);
    spIndex->m_uiInode = uint64_t(kStat.st_ino);
    spIndex->m_iModifiedNs = PakIndexModifiedNs(kStat);

    if (!ReadRecords(iFile, spIndex->m_uiFileSize, spIndex->m_kEntries))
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

std::shared_ptr<const CAppPakArchiveIndex> CAppPakArchiveIndex::Acquire(const std::string& kHostPath)
{
    PakIndexCache& kCache = GetPakIndexCache();

    struct stat kStat;
    if (stat(kHostPath.c_str(), &kStat) != 0)
    {
        Invalidate(kHostPath);
        return nullptr;
    }

    std::lock_guard<std::mutex> kLock(kCache.m_kMutex);
    auto kIt = kCache.m_kIndexes.find(kHostPath);
    if (kIt != kCache.m_kIndexes.end())
    {
        const CAppPakArchiveIndex& kIndex = *kIt->second;
        if (kIndex.m_uiFileSize == uint64_t(kStat.st_size) && kIndex.m_iModifiedNs == PakIndexModifiedNs(kStat) &&
            kIndex.m_uiInode == uint64_t(kStat.st_ino) && kIndex.m_uiDevice == uint64_t(kStat.st_dev))
        {
            return kIt->second;
        }
        kCache.m_kIndexes.erase(kIt);
    }

    std::shared_ptr<const CAppPakArchiveIndex> spIndex = Load(kHostPath);
    if (spIndex)
        kCache.m_kIndexes.emplace(kHostPath, spIndex);
    return spIndex;
}

void CAppPakArchiveIndex::Invalidate(const std::string& kHostPath)
{
    PakIndexCache& kCache = GetPakIndexCache();
    std::lock_guard<std::mutex> kLock(kCache.m_kMutex);
    kCache.m_kIndexes.erase(kHostPath);
}

int32_t CAppPakArchiveIndex::FindEntry(const char* pcName) const
{
    if (!pcName)
        return -1;
    size_t uiLength = strnlen(pcName, CAppPakArchiveEntry::NAME_SIZE + 1);
    if (uiLength > CAppPakArchiveEntry::NAME_SIZE)
        return -1;

    std::string kKey;
    FoldName(pcName, uiLength, kKey);
    auto kIt = m_kByName.find(kKey);
    return kIt == m_kByName.end() ? -1 : int32_t(kIt->second);
}

bool CAppPakArchiveIndex::IsEntryInBounds(uint32_t uiIndex) const
{
    if (uiIndex >= m_kEntries.size())
        return false;
    const CAppPakArchiveEntry& kEntry = m_kEntries[uiIndex];
    return uint64_t(kEntry.m_uiOffset) + kEntry.m_uiSize <= m_uiFileSize;
}

bool CAppPakArchiveIndex::ReadEntryData(uint32_t uiIndex, uint8_t* pucBuffer) const
{
    if (!IsEntryInBounds(uiIndex))
        return false;
    const CAppPakArchiveEntry& kEntry = m_kEntries[uiIndex];
    return ReadAt(m_iFile, pucBuffer, kEntry.m_uiSize, kEntry.m_uiOffset);
}
