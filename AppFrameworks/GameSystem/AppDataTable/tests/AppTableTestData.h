// Builders of table files for the tests: columns by UTF-8 name and type, records by code and per-column texts.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AppTextUtil.h"
#include "CAppTableFile.h"

// One file column to build. The type fixes the column's width in the record and how BuildTestTable
// encodes the row's text for it.
struct TestColumn
{
    const char* m_pcUtf8Name;
    int32_t m_iType;
};

struct TestRow
{
    std::string m_kCode;
    std::vector<std::string> m_kValues; // one per file column 1..
};

// Starts at column 1 because the code of column 0 sits in the record head, which RECORD_HEAD_SIZE
// already covers.
inline uint32_t TestRecordSize(const std::vector<TestColumn>& kColumns)
{
    uint32_t uiSize = CAppTableFile::RECORD_HEAD_SIZE;
    for (size_t i = 1; i < kColumns.size(); i++)
        uiSize += CAppTableFile::GetColumnWidth(kColumns[i].m_iType);
    return uiSize;
}

// A table file whose column 0 is the code column; iRecordSize < 0 means the natural size.
inline std::vector<uint8_t> BuildTestTable(const std::vector<TestColumn>& kColumns, const std::vector<TestRow>& kRows,
                                           int32_t iRecordSize = -1)
{
    std::vector<CAppTableColumn> kFileColumns;
    for (const TestColumn& kColumn : kColumns)
        kFileColumns.push_back(
            CAppTableFile::MakeColumn(Utf8ToSystemText(kColumn.m_pcUtf8Name).c_str(), kColumn.m_iType));
    const uint32_t uiNatural = TestRecordSize(kColumns);
    const int32_t iSize = iRecordSize < 0 ? int32_t(uiNatural) : iRecordSize;
    std::vector<std::vector<uint8_t>> kRecords;
    int32_t iNumber = 1;
    for (const TestRow& kRow : kRows)
    {
        // The buffer takes the larger of the two sizes, so the column writes below stay in bounds
        // even when the requested record size is shorter than the columns need.
        std::vector<uint8_t> kRecord(std::max<size_t>(uiNatural, size_t(iSize)), 0);
        std::memcpy(kRecord.data(), &iNumber, 4);
        iNumber++;
        // The head is the 1-based record number in bytes 0 to 3, then up to 12 code bytes from
        // byte 4. A shorter code is followed by zeros; a 12-byte code has no terminator.
        std::memcpy(kRecord.data() + 4, kRow.m_kCode.data(), std::min<size_t>(kRow.m_kCode.size(), 12));
        size_t uiOffset = CAppTableFile::RECORD_HEAD_SIZE;
        for (size_t i = 1; i < kColumns.size(); i++)
        {
            const uint32_t uiWidth = CAppTableFile::GetColumnWidth(kColumns[i].m_iType);
            // A row may list fewer values than there are columns. The missing ones read as empty
            // text, which gives 0 in a number column and zero bytes in a text column.
            const std::string& kValue = i - 1 < kRow.m_kValues.size() ? kRow.m_kValues[i - 1] : std::string();
            if (kColumns[i].m_iType == eColumnInt || kColumns[i].m_iType == eColumnBool)
            {
                const int32_t iValue = std::atoi(kValue.c_str());
                std::memcpy(kRecord.data() + uiOffset, &iValue, 4);
            }
            else if (kColumns[i].m_iType == eColumnFloat)
            {
                const float fValue = float(std::atof(kValue.c_str()));
                std::memcpy(kRecord.data() + uiOffset, &fValue, 4);
            }
            else if (uiWidth)
            {
                // A text as long as the column fills it without a terminator.
                std::memcpy(kRecord.data() + uiOffset, kValue.data(), std::min<size_t>(kValue.size(), uiWidth));
            }
            uiOffset += uiWidth;
        }
        // Brings the record to the requested size: a smaller size cuts its last columns, a larger
        // one keeps the zero padding.
        kRecord.resize(size_t(iSize));
        kRecords.push_back(kRecord);
    }
    std::vector<uint8_t> kOut;
    CAppTableFile::Build(kFileColumns, iSize, kRecords, kOut);
    return kOut;
}
