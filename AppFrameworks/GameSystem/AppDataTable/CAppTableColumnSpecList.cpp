/*
 * Turns column definitions into a flat list of names, converted to the system code page, and
 * types. Both constructors fill m_kNames and m_kSpecs in step and end with Finish, which links the
 * two; the record size and the position of a name are then computed from these lists.
 */
#include "CAppTableColumnSpecList.h"

#include <cstdio>
#include <cstring>

#include "AppTextUtil.h"

CAppTableColumnSpecList::CAppTableColumnSpecList(std::initializer_list<CAppTableColumnSpec> kUtf8Columns)
{
    m_kNames.reserve(kUtf8Columns.size());
    for (const CAppTableColumnSpec& kColumn : kUtf8Columns)
    {
        m_kNames.push_back(Utf8ToSystemText(kColumn.m_pcName));
        m_kSpecs.push_back({nullptr, kColumn.m_iType});
    }
    Finish();
}

CAppTableColumnSpecList::CAppTableColumnSpecList(const CAppTableColumnDef* pkDefs, size_t uiCount)
{
    for (size_t i = 0; i < uiCount; i++)
    {
        const CAppTableColumnDef& kDef = pkDefs[i];
        if (kDef.m_pcUtf8Name)
        {
            m_kNames.push_back(Utf8ToSystemText(kDef.m_pcUtf8Name));
            m_kSpecs.push_back({nullptr, kDef.m_iType});
            continue;
        }
        // A definition without a name opens a group, and the m_ucGroupColumns definitions after it
        // are repeated for each number. First 1, repeat 2 and the columns "A%d" and "B%d" give A1,
        // B1, A2, B2.
        for (int iNumber = kDef.m_ucFirst; iNumber < kDef.m_ucFirst + kDef.m_ucRepeat; iNumber++)
        {
            for (size_t j = 1; j <= kDef.m_ucGroupColumns && i + j < uiCount; j++)
            {
                // Group names hold one "%d" (the number), written here by hand to keep the format a literal.
                const std::string kPattern = pkDefs[i + j].m_pcUtf8Name;
                const size_t uiMark = kPattern.find("%d");
                std::string kName = kPattern;
                if (uiMark != std::string::npos)
                    kName = kPattern.substr(0, uiMark) + std::to_string(iNumber) + kPattern.substr(uiMark + 2);
                m_kNames.push_back(Utf8ToSystemText(kName.c_str()));
                m_kSpecs.push_back({nullptr, pkDefs[i + j].m_iType});
            }
        }
        // Passes over the group's columns, which would otherwise be added again as plain ones.
        i += kDef.m_ucGroupColumns;
    }
    Finish();
}

// Runs after the last push_back, because a growing vector moves its strings and pointers taken
// earlier could dangle.
void CAppTableColumnSpecList::Finish()
{
    for (size_t i = 0; i < m_kSpecs.size(); i++)
        m_kSpecs[i].m_pcName = m_kNames[i].c_str();
}

uint32_t CAppTableColumnSpecList::GetRecordSize() const
{
    uint32_t uiSize = CAppTableFile::RECORD_HEAD_SIZE;
    for (size_t j = 1; j < m_kSpecs.size(); j++)
        uiSize += CAppTableFile::GetColumnWidth(m_kSpecs[j].m_iType);
    return uiSize;
}

int32_t CAppTableColumnSpecList::Find(const char* pcName) const
{
    if (!pcName)
        return -1;
    for (size_t j = 0; j < m_kNames.size(); j++)
        if (m_kNames[j] == pcName)
            return int32_t(j);
    return -1;
}
