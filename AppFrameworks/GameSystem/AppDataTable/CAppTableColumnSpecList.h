// CAppTableColumnSpecList: an expected column list written with UTF-8 names in the source, converted once to the
// system code page (the table files store the names in code page 949). Tables keep one static list each and
// pass Get() and GetCount() to CAppDataTable::LoadFromMemory. Immutable after construction.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "CAppTableFile.h"

class CAppTableColumnSpecList
{
public:
    CAppTableColumnSpecList(std::initializer_list<CAppTableColumnSpec> kUtf8Columns);

    const CAppTableColumnSpec* Get() const { return m_kSpecs.data(); }
    int32_t GetCount() const { return static_cast<int32_t>(m_kSpecs.size()); }
    // 16 plus the widths of columns 1..: the in-memory record size of the list.
    uint32_t GetRecordSize() const;

private:
    std::vector<std::string> m_kNames;
    std::vector<CAppTableColumnSpec> m_kSpecs;
};
