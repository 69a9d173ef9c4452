// CAppTableColumnSpecList: an expected column list written with UTF-8 names in the source, converted once to the
// system code page (the table files store the names in code page 949). Tables keep one static list each and
// pass Get() and GetCount() to CAppDataTable::LoadFromMemory. Immutable after construction.
//
// The game's schemas are written as constexpr arrays of CAppTableColumnDef, where a ColumnGroup marker repeats
// the columns after it with a running number in place of "%d"; TableColumnCount and TableRecordSize evaluate
// such an array at compile time, so each record structure is checked against its list with static_assert.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "CAppTableFile.h"

struct CAppTableColumnDef
{
    const char* m_pcUtf8Name; // null on a group marker
    int32_t m_iType;
    uint8_t m_ucGroupColumns = 0; // group marker: the next m_ucGroupColumns definitions form the group
    uint8_t m_ucRepeat = 0;       // ... repeated this many times
    uint8_t m_ucFirst = 0;        // ... numbered from this value
};

// Repeats the next iColumns definitions iRepeat times, numbering them from iFirst ("%d" in their names).
constexpr CAppTableColumnDef ColumnGroup(int iColumns, int iRepeat, int iFirst)
{
    return {nullptr, -1, uint8_t(iColumns), uint8_t(iRepeat), uint8_t(iFirst)};
}

constexpr uint32_t TableColumnWidth(int32_t iType)
{
    return iType == eColumnInt || iType == eColumnFloat || iType == eColumnBool ? 4u
           : iType == eColumnText12                                             ? 12u
           : iType == eColumnText32                                             ? 32u
           : iType == eColumnText128                                            ? 128u
                                                                                : 0u;
}

// The number of columns, the key column included, of a definition array.
template <size_t N> constexpr int32_t TableColumnCount(const CAppTableColumnDef (&akDefs)[N])
{
    int32_t iCount = 0;
    for (size_t i = 0; i < N; i++)
    {
        if (akDefs[i].m_pcUtf8Name)
            iCount++;
        else
        {
            iCount += akDefs[i].m_ucGroupColumns * akDefs[i].m_ucRepeat;
            i += akDefs[i].m_ucGroupColumns;
        }
    }
    return iCount;
}

// 16 plus the widths of columns 1..: the in-memory record size of a definition array (element 0 is the key).
template <size_t N> constexpr uint32_t TableRecordSize(const CAppTableColumnDef (&akDefs)[N])
{
    uint32_t uiSize = 16;
    for (size_t i = 1; i < N; i++)
    {
        if (akDefs[i].m_pcUtf8Name)
            uiSize += TableColumnWidth(akDefs[i].m_iType);
        else
        {
            uint32_t uiGroup = 0;
            for (size_t j = 1; j <= akDefs[i].m_ucGroupColumns; j++)
                uiGroup += TableColumnWidth(akDefs[i + j].m_iType);
            uiSize += uiGroup * akDefs[i].m_ucRepeat;
            i += akDefs[i].m_ucGroupColumns;
        }
    }
    return uiSize;
}

class CAppTableColumnSpecList
{
public:
    CAppTableColumnSpecList(std::initializer_list<CAppTableColumnSpec> kUtf8Columns);
    // Expands a definition array (groups numbered) into the list.
    CAppTableColumnSpecList(const CAppTableColumnDef* pkDefs, size_t uiCount);
    template <size_t N>
    explicit CAppTableColumnSpecList(const CAppTableColumnDef (&akDefs)[N]) : CAppTableColumnSpecList(akDefs, N)
    {
    }

    const CAppTableColumnSpec* Get() const { return m_kSpecs.data(); }
    int32_t GetCount() const { return static_cast<int32_t>(m_kSpecs.size()); }
    // 16 plus the widths of columns 1..: the in-memory record size of the list.
    uint32_t GetRecordSize() const;
    // The position of a column by its system-code-page name, or -1.
    int32_t Find(const char* pcName) const;

private:
    void Finish();

    std::vector<std::string> m_kNames;
    std::vector<CAppTableColumnSpec> m_kSpecs;
};

// The one list of a definition array with static storage (the array itself is the template argument).
template <const auto& akDefs> const CAppTableColumnSpecList& TableColumnList()
{
    static const CAppTableColumnSpecList s_kList(akDefs);
    return s_kList;
}
