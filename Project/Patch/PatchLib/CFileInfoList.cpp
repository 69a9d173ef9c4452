/*
 * Builds, stores, compares and updates lists of files with their last-write times and sizes. A
 * list comes from a folder scan or from the text that Save writes and LoadFromText parses. Compare
 * sorts two lists and walks them in step to fill a CFileCompareResult, which Apply can merge into
 * a list. Find works through an index of lower-cased names that is built on demand, so code that
 * moves or replaces entries has to invalidate it. The count and total size are kept apart from the
 * entries, and adding or removing an entry does not refresh them.
 */
#include "CFileInfoList.h"

#include <windows.h>
#include <winfiletime.h>

#include <algorithm>
#include <cstdio>

#include "CMessageConvertSystem.h"
#include "CPatchConfig.h"
#include "CPatchLogger.h"
#include "PatchAssertReport.h"
#include "PatchPath.h"

namespace
{
// One callback for all lists in the process; while it is null, Compare reports no progress.
PatchCompareProgress s_pfnCompareProgress = nullptr;

// 100-ns units: times closer than this count as equal.
constexpr uint32_t FILE_LIST_TIME_TOLERANCE = 30000000u;

// Folds only A to Z, independent of the locale; bytes above 127 stay as they are, so accented
// letters still differ by case.
char FoldListChar(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

std::string FoldListName(const std::string& kName)
{
    std::string kFolded(kName);
    for (char& c : kFolded)
        c = FoldListChar(c);
    return kFolded;
}

// A strict reader of the list text: unsigned decimals separated by single blanks, lines ending in CR LF (a bare
// LF is accepted too).
class ListTextReader
{
public:
    // Keeps the pointer without copying, so the text must outlive the reader; it needs no
    // terminating zero.
    ListTextReader(const char* pcText, size_t uiSize) : m_pcText(pcText), m_uiSize(uiSize) {}

    bool AtEnd() const { return m_uiPos >= m_uiSize; }

    bool ReadNumber(uint32_t& uiValue)
    {
        uint64_t uiResult = 0;
        size_t uiDigits = 0;
        while (m_uiPos < m_uiSize && m_pcText[m_uiPos] >= '0' && m_pcText[m_uiPos] <= '9')
        {
            uiResult = uiResult * 10 + uint64_t(m_pcText[m_uiPos] - '0');
            // Tested at each digit, so the 64-bit sum cannot wrap: 4294967295 passes, 4294967296
            // fails at its tenth digit, and an eleventh digit fails even after leading zeros.
            if (++uiDigits > 10 || uiResult > 0xFFFFFFFFull)
                return false;
            ++m_uiPos;
        }
        uiValue = uint32_t(uiResult);
        return uiDigits > 0;
    }

    bool Expect(char c)
    {
        if (m_uiPos >= m_uiSize || m_pcText[m_uiPos] != c)
            return false;
        ++m_uiPos;
        return true;
    }

    // The end of a line; the last line may also end with the text.
    bool ReadLineEnd()
    {
        if (AtEnd())
            return true;
        // A CR stays consumed even if no LF follows; LoadFromText gives up at the first false, so
        // nothing has to step back.
        if (m_pcText[m_uiPos] == '\r')
            ++m_uiPos;
        return Expect('\n');
    }

    // The text up to the next '|' on this line.
    bool ReadName(std::string& kName)
    {
        const size_t uiStart = m_uiPos;
        // Stopping at LF as well makes a line without '|' fail, instead of taking the start of the
        // next line into the name.
        while (m_uiPos < m_uiSize && m_pcText[m_uiPos] != '|' && m_pcText[m_uiPos] != '\n')
            ++m_uiPos;
        if (m_uiPos >= m_uiSize || m_pcText[m_uiPos] != '|')
            return false;
        kName.assign(m_pcText + uiStart, m_uiPos - uiStart);
        ++m_uiPos;
        return true;
    }

private:
    const char* m_pcText;
    size_t m_uiSize;
    size_t m_uiPos = 0;
};

bool ReadWholeFile(const std::string& kPath, std::string& kText)
{
    HANDLE hFile = CreateFileA(kPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER kSize;
    // The limit keeps the size within the DWORD that ReadFile takes. An empty file is read
    // successfully here and is refused later, when LoadFromText finds no count.
    bool bRead = GetFileSizeEx(hFile, &kSize) != FALSE && kSize.QuadPart >= 0 && kSize.QuadPart < 0x7FFFFFFF;
    if (bRead)
    {
        kText.resize(size_t(kSize.QuadPart));
        DWORD dwRead = 0;
        bRead = ReadFile(hFile, kText.data(), DWORD(kText.size()), &dwRead, nullptr) != FALSE && dwRead == kText.size();
    }
    CloseHandle(hFile);
    return bRead;
}

bool WriteWholeFile(const std::string& kPath, const std::string& kText)
{
    // CREATE_ALWAYS replaces an existing file but makes no missing folders, which is why Save
    // creates the folder chain and tries a second time.
    HANDLE hFile = CreateFileA(kPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    DWORD dwWritten = 0;
    bool bWritten =
        WriteFile(hFile, kText.data(), DWORD(kText.size()), &dwWritten, nullptr) != FALSE && dwWritten == kText.size();
    // CloseHandle stands first in the condition so that the handle is closed after a failed write
    // too; a failed close also counts as a failed write.
    bWritten = CloseHandle(hFile) != FALSE && bWritten;
    return bWritten;
}
} // namespace

// ScanFolder passes the file's full path as the first argument; this implementation stores only
// the entry.
void CFileInfoList::AddFile(const std::string&, const FileInfoEntry& kEntry)
{
    AppendEntry(kEntry);
}

void CFileInfoList::AppendEntry(const FileInfoEntry& kEntry)
{
    m_vecFileList.push_back(kEntry);
    // A built index just gains the new key; an invalid one is left for Find to rebuild whole. The
    // count and totals stay as they were until ComputeTotals runs.
    if (m_bIndexValid)
        m_kFoldedIndex.emplace(FoldListName(kEntry.m_kName), m_vecFileList.size() - 1);
}

void CFileInfoList::Clear()
{
    m_vecFileList.clear();
    m_uiCount = 0;
    m_ftListTime = {0, 0};
    m_uiTotalSizeLow = 0;
    m_uiTotalSizeHigh = 0;
    InvalidateIndex();
}

// The answer is true even if the folder is empty or cannot be opened; the list is then simply
// empty.
bool CFileInfoList::Create(const std::string& kFolder)
{
    Clear();
    std::string kRoot = GetFolderPart(kFolder);
    if (!kRoot.empty())
        kRoot.pop_back();
    CPatchLogger::GetInstance().Log(LOG_WORK,
                                    CMessageConvertSystem::GetInstance().Convert("Create File List") + " : " + kRoot);
    if (!kRoot.empty())
        ScanFolder(kRoot, std::string());
    ComputeTotals();
    return true;
}

// kFolder is the path on disk and kPrefix the same place relative to the root, ending in a slash.
// With root C:/Game, the folder data is scanned with prefix "data/", and its file a.txt is listed
// as "data/a.txt".
void CFileInfoList::ScanFolder(const std::string& kFolder, const std::string& kPrefix)
{
    WIN32_FIND_DATAA kData;
    HANDLE hFind = FindFirstFileA((kFolder + "/*.*").c_str(), &kData);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do
    {
        // In a do-while, continue goes on to the FindNextFileA condition, so the scan still
        // advances. A hidden folder is left out with everything below it.
        if (kData.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)
            continue;
        const std::string kName = kData.cFileName;
        if (kData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            // Without this test the scan would enter "." again and again.
            if (kName != "." && kName != "..")
                ScanFolder(kFolder + "/" + kName, kPrefix + kName + "/");
            continue;
        }
        const std::string kListName = kPrefix + kName;
        if (kData.nFileSizeLow == 0)
        {
            CPatchLogger::GetInstance().Log(
                LOG_ERORR, CMessageConvertSystem::GetInstance().Convert("File Size 0 Byte") + " :" + kListName);
            continue;
        }
        // A name the list format cannot carry would not survive a save and load.
        if (!IsSafeListName(kListName))
            continue;
        FileInfoEntry kEntry;
        kEntry.m_kName = kListName;
        kEntry.m_ftLastWrite = kData.ftLastWriteTime;
        kEntry.m_uiSize = kData.nFileSizeLow;
        AddFile(kFolder + "/" + kName, kEntry);
    } while (FindNextFileA(hFind, &kData));
    FindClose(hFind);
}

bool CFileInfoList::Save(const std::string& kPath)
{
    CPatchLogger::GetInstance().Log(LOG_PATCH,
                                    CMessageConvertSystem::GetInstance().Convert("File List Save") + ": " + kPath);
    // The list's own time is set to the moment of saving, and the totals are refreshed before the
    // header is written, because LoadFromText reads exactly as many entry lines as the header's
    // count says.
    GetSystemTimeAsFileTime(&m_ftListTime);
    ComputeTotals();

    std::string kText;
    kText.reserve(64 + m_vecFileList.size() * 64);
    char acLine[128];
    // Five numbers of at most 10 digits, four blanks and CR LF make 56 characters, well within
    // acLine. The time goes high part first, the total size low part first, and LoadFromText
    // relies on that order.
    std::snprintf(acLine, sizeof(acLine), "%u %u %u %u %u\r\n", m_uiCount, m_ftListTime.dwHighDateTime,
                  m_ftListTime.dwLowDateTime, m_uiTotalSizeLow, m_uiTotalSizeHigh);
    kText += acLine;
    for (const FileInfoEntry& kEntry : m_vecFileList)
    {
        std::snprintf(acLine, sizeof(acLine), "| %u %u %u\r\n", kEntry.m_ftLastWrite.dwHighDateTime,
                      kEntry.m_ftLastWrite.dwLowDateTime, kEntry.m_uiSize);
        // The name is appended directly, so its length is not bound by acLine. A whole line reads
        // like "data/a.txt| 31000000 5 1200".
        kText += kEntry.m_kName;
        kText += acLine;
    }

    if (WriteWholeFile(kPath, kText))
        return true;
    CreateFolderChain(kPath);
    if (WriteWholeFile(kPath, kText))
        return true;
    PatchAssertReport("CFileInfoList", __LINE__, "SaveFile.is_open()");
    return false;
}

bool CFileInfoList::Load(const std::string& kPath)
{
    Clear();
    CMessageConvertSystem& kMessages = CMessageConvertSystem::GetInstance();
    CPatchLogger& kLog = CPatchLogger::GetInstance();
    kLog.Log(LOG_WORK, kMessages.Convert("File List Load") + ": " + kPath);

    std::string kText;
    // Both failures end in an empty list, since this method and LoadFromText clear it before
    // reading.
    if (!ReadWholeFile(kPath, kText) || !LoadFromText(kText.data(), kText.size()))
    {
        kLog.Log(LOG_ERORR, kMessages.ConvertError("File List Load") + ": " + kPath);
        return false;
    }
    return true;
}

// Parses into locals and takes them over only when every line was good, so a false answer leaves
// the list empty, never half filled. The totals are taken from the header without being
// recomputed, and text after the counted lines is not looked at.
bool CFileInfoList::LoadFromText(const char* pcText, size_t uiSize)
{
    Clear();
    ListTextReader kReader(pcText, uiSize);
    uint32_t uiCount = 0;
    FILETIME ftListTime;
    uint32_t uiTotalLow = 0;
    uint32_t uiTotalHigh = 0;
    if (!kReader.ReadNumber(uiCount) || !kReader.Expect(' ') || !kReader.ReadNumber(ftListTime.dwHighDateTime) ||
        !kReader.Expect(' ') || !kReader.ReadNumber(ftListTime.dwLowDateTime) || !kReader.Expect(' ') ||
        !kReader.ReadNumber(uiTotalLow) || !kReader.Expect(' ') || !kReader.ReadNumber(uiTotalHigh) ||
        !kReader.ReadLineEnd())
        return false;

    std::vector<FileInfoEntry> kEntries;
    // Every entry line takes at least 8 bytes, so the count cannot make this reserve more than the text allows.
    kEntries.reserve(std::min<size_t>(uiCount, uiSize / 8));
    for (uint32_t i = 0; i < uiCount; ++i)
    {
        FileInfoEntry kEntry;
        // Names are later joined to the game folder in ApplyFileTimes, so one refused by
        // IsSafeListName fails the whole load.
        if (kReader.AtEnd() || !kReader.ReadName(kEntry.m_kName) || !IsSafeListName(kEntry.m_kName) ||
            !kReader.Expect(' ') || !kReader.ReadNumber(kEntry.m_ftLastWrite.dwHighDateTime) || !kReader.Expect(' ') ||
            !kReader.ReadNumber(kEntry.m_ftLastWrite.dwLowDateTime) || !kReader.Expect(' ') ||
            !kReader.ReadNumber(kEntry.m_uiSize) || !kReader.ReadLineEnd())
            return false;
        kEntries.push_back(std::move(kEntry));
    }

    m_vecFileList.swap(kEntries);
    m_uiCount = uiCount;
    m_ftListTime = ftListTime;
    m_uiTotalSizeLow = uiTotalLow;
    m_uiTotalSizeHigh = uiTotalHigh;
    InvalidateIndex();
    return true;
}

// Replaces this object's entries with those of the list file, stamps the game files with the
// listed times and then deletes the list file. A second call therefore finds no file and answers
// false.
bool CFileInfoList::ApplyFileTimes(const std::string& kPath)
{
    if (!FileExists(kPath))
        return false;
    const std::string kGameFolder = CPatchConfig::GetInstance().GetGameFolder();
    std::string kText;
    if (kGameFolder.empty() || !ReadWholeFile(kPath, kText) || !LoadFromText(kText.data(), kText.size()))
        return false;

    for (const FileInfoEntry& kEntry : m_vecFileList)
    {
        // The folder and name are joined without a separator. Share mode 0 means that a file open
        // elsewhere cannot be opened here; like a missing file, it is skipped without failing the
        // call.
        HANDLE hFile = CreateFileA((kGameFolder + kEntry.m_kName).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hFile == INVALID_HANDLE_VALUE)
            continue;
        FILETIME ftCreation;
        FILETIME ftAccess;
        // The creation and access times are written back as read, so that only the last-write time
        // is changed.
        if (GetFileTime(hFile, &ftCreation, &ftAccess, nullptr))
            SetFileTime(hFile, &ftCreation, &ftAccess, &kEntry.m_ftLastWrite);
        CloseHandle(hFile);
    }
    return DeleteFileA(kPath.c_str()) != FALSE;
}

bool CFileInfoList::NamesEqualNoCase(const std::string& kA, const std::string& kB)
{
    if (kA.size() != kB.size())
        return false;
    for (size_t i = 0; i < kA.size(); ++i)
    {
        if (FoldListChar(kA[i]) != FoldListChar(kB[i]))
            return false;
    }
    return true;
}

// Sort and the merge in Compare both depend on this order. Bytes compare as unsigned, so those
// above 127 come after ASCII whatever the sign of char, and a name that is the start of another
// comes first: "data" before "data.pak".
int CFileInfoList::CompareNamesNoCase(const std::string& kA, const std::string& kB)
{
    const size_t uiLength = std::min(kA.size(), kB.size());
    for (size_t i = 0; i < uiLength; ++i)
    {
        const unsigned char ucA = static_cast<unsigned char>(FoldListChar(kA[i]));
        const unsigned char ucB = static_cast<unsigned char>(FoldListChar(kB[i]));
        if (ucA != ucB)
            return ucA < ucB ? -1 : 1;
    }
    return kA.size() == kB.size() ? 0 : (kA.size() < kB.size() ? -1 : 1);
}

// Entries whose names differ only in case keep their relative order. Positions obtained from Find
// earlier no longer hold.
void CFileInfoList::Sort()
{
    std::stable_sort(m_vecFileList.begin(), m_vecFileList.end(),
                     [](const FileInfoEntry& kA, const FileInfoEntry& kB)
                     { return CompareNamesNoCase(kA.m_kName, kB.m_kName) < 0; });
    InvalidateIndex();
}

void CFileInfoList::SetCompareProgressCallback(PatchCompareProgress pfnCallback)
{
    s_pfnCompareProgress = pfnCallback;
}

// Both lists are left sorted, which is why neither is const. With old names a, b, d and new names
// b, c, d, the walk reports a as deleted and c as new, and compares the times and sizes of b and
// d.
bool CFileInfoList::Compare(CFileInfoList& kOld, CFileInfoList& kNew, CFileCompareResult& kResult, bool bReportDeleted)
{
    kResult.Clear();
    CPatchLogger& kLog = CPatchLogger::GetInstance();
    kLog.Log(LOG_WORK, CMessageConvertSystem::GetInstance().Convert("File List Compare"));
    kOld.Sort();
    kNew.Sort();

    const std::vector<FileInfoEntry>& kOldList = kOld.m_vecFileList;
    const std::vector<FileInfoEntry>& kNewList = kNew.m_vecFileList;
    const int iTotal = int(kNewList.size());
    size_t i = 0;
    size_t j = 0;
    int iSteps = 0;
    while (i < kOldList.size() && j < kNewList.size())
    {
        const FileInfoEntry& kOldEntry = kOldList[i];
        const FileInfoEntry& kNewEntry = kNewList[j];
        const int iOrder = CompareNamesNoCase(kOldEntry.m_kName, kNewEntry.m_kName);
        if (iOrder == 0)
        {
            const FILETIME& ftOld = kOldEntry.m_ftLastWrite;
            const FILETIME& ftNew = kNewEntry.m_ftLastWrite;
            const uint32_t uiLowDistance = ftOld.dwLowDateTime > ftNew.dwLowDateTime
                                               ? ftOld.dwLowDateTime - ftNew.dwLowDateTime
                                               : ftNew.dwLowDateTime - ftOld.dwLowDateTime;
            // The tolerance is 30000000 x 100 ns = 3 seconds, and a distance of exactly that still
            // counts as equal. The size has no tolerance.
            const bool bDifferent = ftOld.dwHighDateTime != ftNew.dwHighDateTime ||
                                    uiLowDistance > FILE_LIST_TIME_TOLERANCE ||
                                    kOldEntry.m_uiSize != kNewEntry.m_uiSize;
            if (bDifferent)
            {
                // The newer entry is stored, so that Apply can write its time and size over the
                // old one.
                kResult.AddDifferent(kNewEntry);
                kLog.Log(LOG_PATCH, "DifferenceFile :" + kNewEntry.m_kName);
            }
            ++i;
            ++j;
        }
        else if (iOrder < 0)
        {
            if (bReportDeleted)
            {
                kResult.AddDeleted(kOldEntry.m_kName);
                kLog.Log(LOG_PATCH, "DeleteFile :" + kOldEntry.m_kName);
            }
            // The old list moves on even when deletions are not reported; otherwise the loop would
            // never end.
            ++i;
        }
        else
        {
            kResult.AddNew(kNewEntry);
            kLog.Log(LOG_PATCH, "NewFile :" + kNewEntry.m_kName);
            ++j;
        }
        // A step is one pass of this loop, whichever list moved on; the loops after it report no
        // progress.
        ++iSteps;
        if (s_pfnCompareProgress)
            s_pfnCompareProgress(iTotal, iSteps);
    }
    // At most one of the lists still has entries here: leftover old names are deletions, leftover
    // new names are additions.
    if (bReportDeleted)
    {
        for (; i < kOldList.size(); ++i)
        {
            kResult.AddDeleted(kOldList[i].m_kName);
            kLog.Log(LOG_PATCH, "DeleteFile :" + kOldList[i].m_kName);
        }
    }
    for (; j < kNewList.size(); ++j)
    {
        kResult.AddNew(kNewList[j]);
        kLog.Log(LOG_PATCH, "NewFile :" + kNewList[j].m_kName);
    }
    return true;
}

// The order is additions, replacements, then deletions. The additions bypass AppendEntry, so the
// index is stale until it is invalidated at the end.
bool CFileInfoList::Apply(const CFileCompareResult& kResult)
{
    for (uint32_t n = 0; n < kResult.GetNewFilelistCount(); ++n)
        m_vecFileList.push_back(kResult.GetNew(n));

    if (kResult.GetDifferentFilelistCount() > 0)
    {
        // Exact name -> first position.
        std::unordered_map<std::string, size_t> kByName;
        kByName.reserve(m_vecFileList.size());
        for (size_t n = 0; n < m_vecFileList.size(); ++n)
            kByName.emplace(m_vecFileList[n].m_kName, n);
        // Replacing in place moves nothing, so the positions in kByName hold for the whole loop;
        // erasing has to wait until after it.
        for (uint32_t n = 0; n < kResult.GetDifferentFilelistCount(); ++n)
        {
            const FileInfoEntry& kEntry = kResult.GetDifferent(n);
            auto kIt = kByName.find(kEntry.m_kName);
            if (kIt != kByName.end())
                m_vecFileList[kIt->second] = kEntry;
        }
    }

    if (kResult.GetDeleteFileListCount() > 0)
    {
        // Each deleted name erases the first remaining entry of that exact name.
        std::unordered_map<std::string, uint32_t> kToErase;
        // Counts how many entries of each name have to go. If a is deleted twice, the list a, b,
        // a, a becomes b, a.
        for (uint32_t n = 0; n < kResult.GetDeleteFileListCount(); ++n)
            ++kToErase[kResult.GetDeleted(n).m_kName];
        // One pass that collects the survivors avoids shifting the rest of the vector for each
        // erased name.
        std::vector<FileInfoEntry> kKept;
        kKept.reserve(m_vecFileList.size());
        for (FileInfoEntry& kEntry : m_vecFileList)
        {
            auto kIt = kToErase.find(kEntry.m_kName);
            if (kIt != kToErase.end() && kIt->second > 0)
            {
                --kIt->second;
                continue;
            }
            kKept.push_back(std::move(kEntry));
        }
        m_vecFileList.swap(kKept);
    }
    InvalidateIndex();
    ComputeTotals();
    return true;
}

// Answers the position of a name regardless of ASCII case, or -1. Although const, the first call
// after an invalidation fills the index, so simultaneous calls on one list need a lock.
int CFileInfoList::Find(const std::string& kName) const
{
    if (!m_bIndexValid)
    {
        m_kFoldedIndex.clear();
        m_kFoldedIndex.reserve(m_vecFileList.size());
        for (size_t n = 0; n < m_vecFileList.size(); ++n)
            m_kFoldedIndex.emplace(FoldListName(m_vecFileList[n].m_kName), n);
        m_bIndexValid = true;
    }
    auto kIt = m_kFoldedIndex.find(FoldListName(kName));
    return kIt == m_kFoldedIndex.end() ? -1 : int(kIt->second);
}

bool CFileInfoList::RemoveAt(size_t uiPosition)
{
    if (uiPosition >= m_vecFileList.size())
        return false;
    m_vecFileList.erase(m_vecFileList.begin() + std::ptrdiff_t(uiPosition));
    // Every later entry has moved down by one, so the indexed positions are wrong. The count and
    // totals are not adjusted here.
    InvalidateIndex();
    return true;
}

const FileInfoEntry& CFileInfoList::GetAt(size_t uiPosition) const
{
    if (uiPosition >= m_vecFileList.size())
    {
        PatchAssertReport("CFileInfoList", __LINE__, "Num < m_vecFileList.size()");
        // Static so that the returned reference stays valid after the call.
        static const FileInfoEntry s_kEmpty;
        return s_kEmpty;
    }
    return m_vecFileList[uiPosition];
}

void CFileInfoList::ComputeTotals()
{
    // Summed in 64 bits because the 32-bit sizes can together pass 4 GB: 5000000000 bytes are
    // stored as low 705032704 and high 1.
    uint64_t uiTotal = 0;
    for (const FileInfoEntry& kEntry : m_vecFileList)
        uiTotal += kEntry.m_uiSize;
    m_uiCount = uint32_t(m_vecFileList.size());
    m_uiTotalSizeLow = uint32_t(uiTotal);
    m_uiTotalSizeHigh = uint32_t(uiTotal >> 32);
}
