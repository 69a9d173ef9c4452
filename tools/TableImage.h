// A written data table read back whole, for the generators that patch the table skeleton's rows in place (shipgen,
// mapgen, skillgen).
#pragma once

#include "CAppTableFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The table's path with forward slashes, its bytes, its header (record count, record size, column count) and where
// its records begin, after the 36-byte column descriptors.
struct TableImage
{
    std::string m_kPath;
    std::vector<std::uint8_t> m_kBytes;
    std::int32_t m_aiHeader[3] = {};
    std::size_t m_uiFirst = 0;
};

// Reads the table file of the folder; false when the file is missing, its header is cut short or negative, or its
// records are not of the size given (the path is set either way, for the caller's message).
inline bool ReadTableImage(const std::string& kDataTable, const char* pcFile, std::size_t uiRecordSize,
                           TableImage& kTable)
{
    kTable.m_kPath = kDataTable + "/" + pcFile;
    for (char& c : kTable.m_kPath)
        if (c == '\\')
            c = '/';
    {
        std::ifstream kIn(kTable.m_kPath, std::ios::binary);
        kTable.m_kBytes.assign(std::istreambuf_iterator<char>(kIn), std::istreambuf_iterator<char>());
    }
    std::int32_t* aiHeader = kTable.m_aiHeader;
    if (kTable.m_kBytes.size() < sizeof(kTable.m_aiHeader))
        return false;
    std::memcpy(aiHeader, kTable.m_kBytes.data(), sizeof(kTable.m_aiHeader));
    if (aiHeader[0] < 0 || aiHeader[1] != std::int32_t(uiRecordSize) || aiHeader[2] < 0)
        return false;
    kTable.m_uiFirst = sizeof(kTable.m_aiHeader) + std::size_t(CAppTableFile::COLUMN_SIZE) * std::size_t(aiHeader[2]);
    return kTable.m_kBytes.size() == kTable.m_uiFirst + std::size_t(aiHeader[0]) * uiRecordSize;
}
