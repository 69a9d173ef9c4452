#include "CAppDataTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include <windows.h>

#include "AppTextUtil.h"
#include "NiSafeFormat.h"

namespace
{
// The error texts of the table files, kept in UTF-8 here and shown in the system code page.
enum eTableErrorText
{
    eDuplicateKey,
    eOpenFailed,
    eReadFailed,
    eSaveFailed,
    eTableErrorTextCount
};

const char* TableErrorFormat(eTableErrorText eText)
{
    static const std::string s_akTexts[eTableErrorTextCount] = {
        Utf8ToSystemText("%s 파일에 같은 키(%s)가 있다"), Utf8ToSystemText("%s 파일 열기 실패"),
        Utf8ToSystemText("%s 파일 읽기 실패"), Utf8ToSystemText("%s 파일 저장 실패")};
    return s_akTexts[eText].c_str();
}
// A file column's name (up to its first NUL, at most 32 bytes) and type.
struct ColumnKey
{
    std::string_view m_kName;
    int32_t m_iType;
    bool operator==(const ColumnKey& kOther) const { return m_iType == kOther.m_iType && m_kName == kOther.m_kName; }
};
struct ColumnKeyHash
{
    size_t operator()(const ColumnKey& kKey) const noexcept
    {
        return std::hash<std::string_view>()(kKey.m_kName) ^ (size_t(uint32_t(kKey.m_iType)) * 0x9E3779B97F4A7C15ull);
    }
};

// The in-memory record must hold the head and every expected column.
bool RecordHoldsColumns(const char* pcName, int32_t iColumnCount, const CAppTableColumnSpec* pkColumns,
                        uint32_t uiRecordSize)
{
    uint64_t uiNeeded = CAppTableFile::RECORD_HEAD_SIZE;
    for (int32_t j = 1; j < iColumnCount; j++)
        uiNeeded += CAppTableFile::GetColumnWidth(pkColumns[j].m_iType);
    if (uiRecordSize >= uiNeeded)
        return true;
    NiSafeFormat(g_szTableErrorText, sizeof(g_szTableErrorText),
                 "%s: record size %u is smaller than the %llu bytes of its columns", pcName, uiRecordSize,
                 static_cast<unsigned long long>(uiNeeded));
    return false;
}

// A table file's header: record count, file record size, column count; the bytes of the column descriptors.
struct TableHeader
{
    int32_t m_iRecords = 0;
    int32_t m_iRecordSize = 0;
    int32_t m_iColumns = 0;
    uint64_t m_uiColumnBytes = 0;
};

// Validates the header before trusting it: no negative values, a record that holds its head, and data that holds
// everything the header claims (computed in 64 bits so that no product wraps).
bool ReadTableHeader(const uint8_t* pucData, uint32_t uiDataSize, const char* pcName, TableHeader& kHeader)
{
    int32_t aiHeader[3];
    std::memcpy(aiHeader, pucData, sizeof(aiHeader));
    const int32_t iRecords = aiHeader[0];
    const int32_t iFileRecordSize = aiHeader[1];
    const int32_t iFileColumns = aiHeader[2];
    const uint64_t uiColumnBytes = uint64_t(iFileColumns < 0 ? 0 : iFileColumns) * CAppTableFile::COLUMN_SIZE;
    const uint64_t uiRecordBytes =
        uint64_t(iRecords < 0 ? 0 : iRecords) * uint64_t(iFileRecordSize < 0 ? 0 : iFileRecordSize);
    if (iRecords < 0 || iFileRecordSize < 0 || iFileColumns < 0 ||
        (iRecords > 0 && iFileRecordSize < CAppTableFile::RECORD_HEAD_SIZE) ||
        uint64_t(CAppTableFile::HEADER_SIZE) + uiColumnBytes + uiRecordBytes > uiDataSize)
    {
        NiSafeFormat(g_szTableErrorText, sizeof(g_szTableErrorText),
                     "%s: bad table header (records %d, record size %d, columns %d, %u bytes)", pcName, iRecords,
                     iFileRecordSize, iFileColumns, uiDataSize);
        return false;
    }
    kHeader = TableHeader{iRecords, iFileRecordSize, iFileColumns, uiColumnBytes};
    return true;
}

// Maps each expected column onto the first file column of the same name and type that lies within the file
// record: its offset in the file record, -1 for a column the file does not provide (column 0, the head, is at 0).
// Offsets grow along the file, so when the first column of a name and type does not fit, no later one does: one
// pass keeps the first of each name and type.
std::vector<int64_t> MapColumns(const uint8_t* pucDescriptors, const TableHeader& kHeader, int32_t iColumnCount,
                                const CAppTableColumnSpec* pkColumns)
{
    // The file's columns by name and type: open addressing over column positions (at most half full), each
    // name and type kept at its first column.
    const size_t uiFileColumns = size_t(kHeader.m_iColumns > 1 ? kHeader.m_iColumns - 1 : 0);
    std::vector<ColumnKey> kFileKeys(uiFileColumns);
    std::vector<int64_t> kFileOffsets(uiFileColumns);
    size_t uiColumnSlots = 16;
    while (uiColumnSlots < uiFileColumns * 2)
        uiColumnSlots <<= 1;
    std::vector<int32_t> kSlots(uiColumnSlots, -1);
    // The slot holding a key, or the empty one where it goes.
    auto slotOf = [&](const ColumnKey& kKey) -> int32_t&
    {
        for (size_t i = ColumnKeyHash()(kKey) & (uiColumnSlots - 1);; i = (i + 1) & (uiColumnSlots - 1))
            if (kSlots[i] < 0 || kFileKeys[size_t(kSlots[i])] == kKey)
                return kSlots[i];
    };
    uint64_t uiOffset = CAppTableFile::RECORD_HEAD_SIZE;
    for (size_t i = 0; i < uiFileColumns; i++)
    {
        const uint8_t* pucColumn = pucDescriptors + (i + 1) * CAppTableFile::COLUMN_SIZE;
        const char* pcColumnName = reinterpret_cast<const char*>(pucColumn);
        int32_t iType = 0;
        std::memcpy(&iType, pucColumn + sizeof(CAppTableColumn::m_acName), sizeof(iType));
        const uint32_t uiWidth = CAppTableFile::GetColumnWidth(iType);
        kFileKeys[i] =
            ColumnKey{std::string_view(pcColumnName, strnlen(pcColumnName, sizeof(CAppTableColumn::m_acName))), iType};
        kFileOffsets[i] = uiOffset + uiWidth <= uint64_t(kHeader.m_iRecordSize) ? int64_t(uiOffset) : -1;
        int32_t& iSlot = slotOf(kFileKeys[i]);
        if (iSlot < 0)
            iSlot = int32_t(i);
        uiOffset += uiWidth;
    }
    std::vector<int64_t> kSource(size_t(iColumnCount), -1);
    kSource[0] = 0;
    for (int32_t j = 1; j < iColumnCount; j++)
    {
        // A name of 32 bytes or more never equals a stored one, which ends within its 32 bytes.
        const std::string_view kExpected(pkColumns[j].m_pcName ? pkColumns[j].m_pcName : "");
        if (kExpected.size() >= sizeof(CAppTableColumn::m_acName))
            continue;
        const int32_t iFound = slotOf(ColumnKey{kExpected, pkColumns[j].m_iType});
        if (iFound >= 0)
            kSource[size_t(j)] = kFileOffsets[size_t(iFound)];
    }
    return kSource;
}
} // namespace

// The copies of one record, worked out once: runs of columns that lie side by side in both layouts merge into one
// copy (a file in the expected order copies its record body in one piece).
std::vector<CAppDataTable::CopyRun> CAppDataTable::PlanCopyRuns(const std::vector<int64_t>& kSource,
                                                                int32_t iColumnCount,
                                                                const CAppTableColumnSpec* pkColumns)
{
    std::vector<CopyRun> kRuns;
    size_t uiDest = CAppTableFile::RECORD_HEAD_SIZE;
    for (int32_t j = 1; j < iColumnCount; j++)
    {
        const uint32_t uiWidth = CAppTableFile::GetColumnWidth(pkColumns[j].m_iType);
        if (kSource[size_t(j)] >= 0 && uiWidth)
        {
            const size_t uiSource = size_t(kSource[size_t(j)]);
            if (!kRuns.empty() && kRuns.back().m_uiSource + kRuns.back().m_uiWidth == uiSource &&
                kRuns.back().m_uiDest + kRuns.back().m_uiWidth == uiDest)
                kRuns.back().m_uiWidth += uiWidth;
            else
                kRuns.push_back({uiSource, uiDest, uiWidth});
        }
        uiDest += uiWidth;
    }
    return kRuns;
}

CAppDataTable::CAppDataTable()
    : m_iRecordCount(0), m_iFileRecordSize(0), m_iColumnCount(0), m_uiMemRecordSize(0), m_iLoadedCount(0),
      m_pucFirstRecord(nullptr), m_pucBlock(nullptr), m_uiIndexMask(0)
{
}

CAppDataTable::~CAppDataTable()
{
    Release();
}

void CAppDataTable::Release()
{
    m_kIndex.clear();
    m_uiIndexMask = 0;
    delete[] m_pucBlock;
    m_pucBlock = nullptr;
    m_pucFirstRecord = nullptr;
    m_iLoadedCount = 0;
    m_iRecordCount = 0;
    m_iFileRecordSize = 0;
    m_iColumnCount = 0;
    m_uiMemRecordSize = 0;
}

std::string_view CAppDataTable::CodeOf(const uint8_t* pucRecord)
{
    const char* pcCode = reinterpret_cast<const char*>(pucRecord + CAppTableFile::CODE_OFFSET);
    return std::string_view(pcCode, strnlen(pcCode, CAppTableFile::CODE_SIZE));
}

bool CAppDataTable::LoadFromMemory(const void* pvData, uint32_t uiDataSize, const char* pcFileName,
                                   int32_t iColumnCount, const CAppTableColumnSpec* pkColumns, uint32_t uiRecordSize)
{
    return Parse(static_cast<const uint8_t*>(pvData), nullptr, uiDataSize, pcFileName, iColumnCount, pkColumns,
                 uiRecordSize);
}

bool CAppDataTable::LoadFromBuffer(uint8_t* pucData, uint32_t uiDataSize, const char* pcFileName, int32_t iColumnCount,
                                   const CAppTableColumnSpec* pkColumns, uint32_t uiRecordSize)
{
    return Parse(pucData, pucData, uiDataSize, pcFileName, iColumnCount, pkColumns, uiRecordSize);
}

bool CAppDataTable::Parse(const uint8_t* pucData, uint8_t* pucOwned, uint32_t uiDataSize, const char* pcFileName,
                          int32_t iColumnCount, const CAppTableColumnSpec* pkColumns, uint32_t uiRecordSize)
{
    // Owned bytes go at the end unless the table keeps them as its block.
    std::unique_ptr<uint8_t[]> pucOwnedBytes(pucOwned);
    const char* pcName = pcFileName ? pcFileName : "";
    if (!pucData || !pkColumns || iColumnCount < 1 || uiRecordSize == 0 || uiDataSize < CAppTableFile::HEADER_SIZE)
        return false;
    if (m_iRecordCount != 0 || m_pucBlock)
        return false; // loaded once, on an empty table
    TableHeader kHeader;
    if (!RecordHoldsColumns(pcName, iColumnCount, pkColumns, uiRecordSize) ||
        !ReadTableHeader(pucData, uiDataSize, pcName, kHeader))
        return false;
    m_iRecordCount = kHeader.m_iRecords;
    m_iFileRecordSize = kHeader.m_iRecordSize;
    m_iColumnCount = kHeader.m_iColumns;
    m_uiMemRecordSize = uiRecordSize;

    const uint8_t* pucDescriptors = pucData + CAppTableFile::HEADER_SIZE;
    const std::vector<int64_t> kSource = MapColumns(pucDescriptors, kHeader, iColumnCount, pkColumns);
    if (m_iRecordCount == 0)
        return true;
    if (!TakeRecords(pucDescriptors + kHeader.m_uiColumnBytes, pucData, pucOwnedBytes,
                     PlanCopyRuns(kSource, iColumnCount, pkColumns)))
    {
        Release();
        return false;
    }
    return IndexRecords(pcName);
}

bool CAppDataTable::TakeRecords(const uint8_t* pucFirst, const uint8_t* pucData,
                                std::unique_ptr<uint8_t[]>& pucOwnedBytes, const std::vector<CopyRun>& kRuns)
{
    // Every byte of a record's body comes from the same place in the file record: nothing to zero, and with
    // records of the same size nothing to copy either.
    const uint32_t uiRecordSize = m_uiMemRecordSize;
    const size_t uiBody = uiRecordSize - CAppTableFile::RECORD_HEAD_SIZE;
    const bool bBodyInPlace =
        uiBody == 0 || (kRuns.size() == 1 && kRuns[0].m_uiSource == CAppTableFile::RECORD_HEAD_SIZE &&
                        kRuns[0].m_uiDest == CAppTableFile::RECORD_HEAD_SIZE && kRuns[0].m_uiWidth == uiBody);
    if (pucOwnedBytes && bBodyInPlace && uint32_t(m_iFileRecordSize) == uiRecordSize)
    {
        m_pucBlock = pucOwnedBytes.release();
        m_pucFirstRecord = m_pucBlock + (pucFirst - pucData);
        return true;
    }
    const size_t uiBlock = size_t(m_iRecordCount) * uiRecordSize;
    m_pucBlock = bBodyInPlace ? new (std::nothrow) uint8_t[uiBlock] : new (std::nothrow) uint8_t[uiBlock]();
    if (!m_pucBlock)
        return false;
    m_pucFirstRecord = m_pucBlock;
    for (int32_t k = 0; k < m_iRecordCount; k++)
    {
        const uint8_t* pucSource = pucFirst + size_t(k) * size_t(m_iFileRecordSize);
        uint8_t* pucRecord = m_pucBlock + size_t(k) * uiRecordSize;
        std::memcpy(pucRecord, pucSource, CAppTableFile::RECORD_HEAD_SIZE);
        for (const CopyRun& kRun : kRuns)
            std::memcpy(pucRecord + kRun.m_uiDest, pucSource + kRun.m_uiSource, kRun.m_uiWidth);
    }
    return true;
}

bool CAppDataTable::IndexRecords(const char* pcName)
{
    size_t uiSlots = 16;
    while (uiSlots < size_t(m_iRecordCount) * 2)
        uiSlots <<= 1;
    m_kIndex.assign(uiSlots, IndexSlot{0, 0, 0});
    m_uiIndexMask = uiSlots - 1;
    for (int32_t k = 0; k < m_iRecordCount; k++)
    {
        const uint8_t* pucRecord = m_pucFirstRecord + size_t(k) * m_uiMemRecordSize;
        const std::string_view kCode = CodeOf(pucRecord);
        m_iLoadedCount = k + 1; // a record with a duplicate code is still read, as the ones before it
        if (!Insert(MakeKey(kCode), uint32_t(k)))
        {
            const std::string kCodeText(kCode);
            NiSafeFormat(g_szTableErrorText, sizeof(g_szTableErrorText), TableErrorFormat(eDuplicateKey), pcName,
                         kCodeText.c_str());
            return false;
        }
    }
    return true;
}

bool CAppDataTable::Insert(const CodeKey& kKey, uint32_t uiRecord)
{
    for (size_t i = HashKey(kKey) & m_uiIndexMask;; i = (i + 1) & m_uiIndexMask)
    {
        IndexSlot& kSlot = m_kIndex[i];
        if (kSlot.m_uiRecordEnd == 0)
        {
            kSlot = IndexSlot{kKey.m_aulWords[0], uint32_t(kKey.m_aulWords[1]), uiRecord + 1};
            return true;
        }
        if (kSlot.Holds(kKey))
            return false;
    }
}

const uint8_t* CAppDataTable::FindRecord(const char* pcCode) const
{
    if (!pcCode || m_kIndex.empty())
        return nullptr;
    // A text longer than a code field is no code.
    const size_t uiLength = strnlen(pcCode, CAppTableFile::CODE_SIZE + 1);
    if (uiLength > CAppTableFile::CODE_SIZE)
        return nullptr;
    const CodeKey kKey = MakeKey(std::string_view(pcCode, uiLength));
    for (size_t i = HashKey(kKey) & m_uiIndexMask;; i = (i + 1) & m_uiIndexMask)
    {
        const IndexSlot& kSlot = m_kIndex[i];
        if (kSlot.m_uiRecordEnd == 0)
            return nullptr;
        if (kSlot.Holds(kKey))
            return m_pucFirstRecord + size_t(kSlot.m_uiRecordEnd - 1) * m_uiMemRecordSize;
    }
}

CAppDataTable::CodeKey CAppDataTable::MakeKey(std::string_view kCode)
{
    CodeKey kKey{{0, 0}};
    std::memcpy(kKey.m_aulWords, kCode.data(), std::min<size_t>(kCode.size(), CAppTableFile::CODE_SIZE));
    return kKey;
}

size_t CAppDataTable::HashKey(const CodeKey& kKey)
{
    uint64_t ulHash = kKey.m_aulWords[0] ^ (kKey.m_aulWords[1] * 0x9E3779B97F4A7C15ull);
    ulHash ^= ulHash >> 32;
    ulHash *= 0xD6E8FEB86659FD93ull;
    ulHash ^= ulHash >> 32;
    // A second round: codes that differ only in their last characters (numbered codes) still spread over the
    // low bits the index uses.
    ulHash *= 0x9E3779B97F4A7C15ull;
    ulHash ^= ulHash >> 29;
    return size_t(ulHash);
}

const uint8_t* CAppDataTable::GetRecord(uint16_t usIndex) const
{
    return usIndex < m_iLoadedCount ? m_pucFirstRecord + size_t(usIndex) * m_uiMemRecordSize : nullptr;
}

uint8_t* CAppDataTable::GetRecordForWrite(uint16_t usIndex)
{
    return usIndex < m_iLoadedCount ? m_pucFirstRecord + size_t(usIndex) * m_uiMemRecordSize : nullptr;
}

bool CAppDataTable::SaveToFile(const char* pcPath, uint32_t uiRecordSize) const
{
    const char* pcName = pcPath ? pcPath : "";
    if (!pcPath)
        return false;

    // The descriptors come from the file on disk, the records from memory.
    HANDLE hFile =
        CreateFileA(pcPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
    {
        NiSafeFormat(g_szTableErrorText, sizeof(g_szTableErrorText), TableErrorFormat(eOpenFailed), pcName);
        return false;
    }
    int32_t aiHeader[3] = {};
    DWORD uiDone = 0;
    std::vector<uint8_t> kDescriptors;
    bool bRead = ReadFile(hFile, aiHeader, sizeof(aiHeader), &uiDone, nullptr) && uiDone == sizeof(aiHeader);
    if (bRead)
    {
        // A column count that the file cannot hold is a failed read, not an allocation of its size.
        const DWORD uiFileSize = GetFileSize(hFile, nullptr);
        const uint64_t uiBytes = uint64_t(aiHeader[2] < 0 ? 0 : aiHeader[2]) * CAppTableFile::COLUMN_SIZE;
        bRead = aiHeader[2] >= 0 && uiBytes + CAppTableFile::HEADER_SIZE <= uiFileSize;
        if (bRead && uiBytes)
        {
            kDescriptors.resize(size_t(uiBytes));
            bRead = ReadFile(hFile, kDescriptors.data(), DWORD(uiBytes), &uiDone, nullptr) && uiDone == uiBytes;
        }
    }
    CloseHandle(hFile);
    if (!bRead)
    {
        NiSafeFormat(g_szTableErrorText, sizeof(g_szTableErrorText), TableErrorFormat(eReadFailed), pcName);
        return false;
    }

    hFile = CreateFileA(pcPath, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
    {
        NiSafeFormat(g_szTableErrorText, sizeof(g_szTableErrorText), TableErrorFormat(eSaveFailed), pcName);
        return false;
    }
    const int32_t aiOwnHeader[3] = {m_iRecordCount, m_iFileRecordSize, m_iColumnCount};
    bool bWritten =
        WriteFile(hFile, aiOwnHeader, sizeof(aiOwnHeader), &uiDone, nullptr) && uiDone == sizeof(aiOwnHeader);
    if (bWritten && !kDescriptors.empty())
        bWritten = WriteFile(hFile, kDescriptors.data(), DWORD(kDescriptors.size()), &uiDone, nullptr) &&
                   uiDone == kDescriptors.size();
    if (!bWritten)
    {
        CloseHandle(hFile);
        NiSafeFormat(g_szTableErrorText, sizeof(g_szTableErrorText), TableErrorFormat(eSaveFailed), pcName);
        return false;
    }
    // Records: never more bytes than a record holds in memory.
    const uint32_t uiWrite = uiRecordSize < m_uiMemRecordSize ? uiRecordSize : m_uiMemRecordSize;
    for (int32_t k = 0; k < m_iRecordCount; k++)
    {
        const uint8_t* pucRecord = k < m_iLoadedCount ? m_pucFirstRecord + size_t(k) * m_uiMemRecordSize : nullptr;
        if (!pucRecord || !WriteFile(hFile, pucRecord, uiWrite, &uiDone, nullptr) || uiDone != uiWrite)
        {
            CloseHandle(hFile);
            return false;
        }
    }
    CloseHandle(hFile);
    return true;
}

bool CAppDataTable::SetColumnText(uint16_t usIndex, const char* pcName, const char* pcValue,
                                  const CAppTableColumnSpec* pkColumns, int32_t iColumnCount)
{
    uint8_t* pucRecord = GetRecordForWrite(usIndex);
    if (!pucRecord || !pcName || !pcValue || !pkColumns)
        return false;
    uint32_t uiOffset = CAppTableFile::RECORD_HEAD_SIZE;
    for (int32_t j = 1; j < iColumnCount; j++)
    {
        const int32_t iType = pkColumns[j].m_iType;
        const uint32_t uiWidth = CAppTableFile::GetColumnWidth(iType);
        if (pkColumns[j].m_pcName && std::strcmp(pkColumns[j].m_pcName, pcName) == 0)
        {
            if (uiOffset + uiWidth > m_uiMemRecordSize)
                return false;
            uint8_t* pucField = pucRecord + uiOffset;
            if (iType == eColumnInt || iType == eColumnBool)
            {
                const int32_t iValue = std::atoi(pcValue);
                std::memcpy(pucField, &iValue, sizeof(iValue));
                return true;
            }
            if (iType == eColumnFloat)
            {
                const float fValue = static_cast<float>(std::atof(pcValue));
                std::memcpy(pucField, &fValue, sizeof(fValue));
                return true;
            }
            const size_t uiLength = std::strlen(pcValue);
            if (uiWidth == 0 || uiLength >= uiWidth)
                return false;
            std::memset(pucField, 0, uiWidth);
            std::memcpy(pucField, pcValue, uiLength);
            return true;
        }
        uiOffset += uiWidth;
    }
    return false;
}
