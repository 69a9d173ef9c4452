/*
 * Fetches the bytes of a table from a pack archive or a loose file and, in the other direction,
 * assembles a table image and writes it to disk. One process-wide flag, off at start, picks the
 * source on each ReadTableData call, so it must be set before the first table is read. For output,
 * MakeColumn fills the descriptors, Build joins them with the records, and WriteFile stores the
 * bytes as a loose file whatever the flag says.
 */
#include "CAppTableFile.h"

#include <cstdio>
#include <cstring>
#include <new>

#include <win32crt.h>
#include <windows.h>

#include "CAppPakArchive.h"

char g_szTableErrorText[TABLE_ERROR_TEXT_SIZE] = {};

namespace
{
bool s_bDataTablePakMode = false;
}

void SetDataTablePakMode(bool bPakMode)
{
    s_bDataTablePakMode = bPakMode;
}

bool GetDataTablePakMode()
{
    return s_bDataTablePakMode;
}

uint32_t CAppTableFile::GetColumnWidth(int32_t iType)
{
    // Must agree with TableColumnWidth, which gives the same widths at compile time for the record
    // size checks.
    switch (iType)
    {
    case eColumnInt:
    case eColumnFloat:
    case eColumnBool:
        return 4;
    case eColumnText12:
        return 12;
    case eColumnText32:
        return 32;
    case eColumnText128:
        return 128;
    default:
        return 0;
    }
}

bool CAppTableFile::ReadTableData(const char* pcPath, uint8_t*& pucData, uint32_t& uiSize)
{
    // Cleared first, so every failing path leaves the caller with null and 0.
    pucData = nullptr;
    uiSize = 0;
    if (!pcPath)
        return false;

    // A failed archive read is final; the loose file is not tried instead.
    if (s_bDataTablePakMode)
    {
        CAppPakArchive kArchive;
        uint8_t* pucRead = nullptr;
        uint32_t uiRead = 0;
        if (!kArchive.ReadFile(pcPath, pucRead, uiRead))
            return false;
        pucData = pucRead;
        uiSize = uiRead;
        return true;
    }

    // Read-only through the C run-time with the platform's path rules: one open, one size query, one read.
    FILE* pkFile = _fsopen(pcPath, "rb", _SH_DENYNO);
    if (!pkFile)
        return false;
    setvbuf(pkFile, nullptr, _IONBF, 0); // the whole file goes straight into the table's buffer
    struct _stat64 kStat = {};
    bool bResult = false;
    // The upper bound keeps the size within uint32_t for the cast below.
    if (_fstat64(_fileno(pkFile), &kStat) == 0 && (kStat.st_mode & _S_IFMT) == _S_IFREG && kStat.st_size > 0 &&
        uint64_t(kStat.st_size) < 0xFFFFFFFFull)
    {
        const uint32_t uiFileSize = uint32_t(kStat.st_size);
        uint8_t* pucBuffer = new (std::nothrow) uint8_t[uiFileSize];
        if (pucBuffer && std::fread(pucBuffer, 1, uiFileSize, pkFile) == uiFileSize)
        {
            pucData = pucBuffer;
            uiSize = uiFileSize;
            bResult = true;
        }
        else
        {
            // Reached after a failed allocation too, where delete[] on null does nothing.
            delete[] pucBuffer;
        }
    }
    std::fclose(pkFile);
    return bResult;
}

CAppTableColumn CAppTableFile::MakeColumn(const char* pcName, int32_t iType)
{
    CAppTableColumn kColumn;
    std::memset(&kColumn, 0, sizeof(kColumn));
    if (pcName)
    {
        // Copies at most 31 bytes, so the zeroed last byte still ends the name.
        const size_t uiLength = strnlen(pcName, sizeof(kColumn.m_acName) - 1);
        std::memcpy(kColumn.m_acName, pcName, uiLength);
    }
    kColumn.m_iType = iType;
    return kColumn;
}

bool CAppTableFile::Build(const std::vector<CAppTableColumn>& kColumns, int32_t iRecordSize,
                          const std::vector<std::vector<uint8_t>>& kRecords, std::vector<uint8_t>& kOut)
{
    kOut.clear();
    if (iRecordSize < 0 || (!kRecords.empty() && iRecordSize < RECORD_HEAD_SIZE))
        return false;
    const int32_t aiHeader[3] = {static_cast<int32_t>(kRecords.size()), iRecordSize,
                                 static_cast<int32_t>(kColumns.size())};
    // Two columns and three records of 20 bytes give 12 + 72 + 60 = 144 bytes.
    kOut.reserve(HEADER_SIZE + COLUMN_SIZE * kColumns.size() + size_t(iRecordSize) * kRecords.size());
    const uint8_t* pucHeader = reinterpret_cast<const uint8_t*>(aiHeader);
    kOut.insert(kOut.end(), pucHeader, pucHeader + sizeof(aiHeader));
    for (const CAppTableColumn& kColumn : kColumns)
    {
        const uint8_t* pucColumn = reinterpret_cast<const uint8_t*>(&kColumn);
        kOut.insert(kOut.end(), pucColumn, pucColumn + sizeof(CAppTableColumn));
    }
    for (const std::vector<uint8_t>& kRecord : kRecords)
    {
        const size_t uiStart = kOut.size();
        // The new bytes start as zero, so with a record size of 20 a 16-byte record ends in four
        // zeros, while a 24-byte one loses its last four.
        kOut.resize(uiStart + size_t(iRecordSize), 0);
        std::memcpy(kOut.data() + uiStart, kRecord.data(), std::min(kRecord.size(), size_t(iRecordSize)));
    }
    return true;
}

bool CAppTableFile::WriteFile(const char* pcPath, const void* pvData, size_t uiSize)
{
    if (!pcPath || (!pvData && uiSize) || uiSize > 0xFFFFFFFFu)
        return false;
    HANDLE hFile = CreateFileA(pcPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    DWORD uiDone = 0;
    // The :: reaches the Windows function, which this method's name hides. Size 0 needs no write,
    // as CREATE_ALWAYS has already emptied the file.
    const bool bResult =
        uiSize == 0 || (::WriteFile(hFile, pvData, static_cast<DWORD>(uiSize), &uiDone, nullptr) && uiDone == uiSize);
    CloseHandle(hFile);
    return bResult;
}
