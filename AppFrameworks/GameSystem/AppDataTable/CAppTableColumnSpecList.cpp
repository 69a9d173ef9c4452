#include "CAppTableColumnSpecList.h"

#include "AppTextUtil.h"

CAppTableColumnSpecList::CAppTableColumnSpecList(std::initializer_list<CAppTableColumnSpec> kUtf8Columns)
{
    m_kNames.reserve(kUtf8Columns.size());
    for (const CAppTableColumnSpec& kColumn : kUtf8Columns)
        m_kNames.push_back(Utf8ToSystemText(kColumn.m_pcName));
    size_t i = 0;
    for (const CAppTableColumnSpec& kColumn : kUtf8Columns)
        m_kSpecs.push_back({m_kNames[i++].c_str(), kColumn.m_iType});
}

uint32_t CAppTableColumnSpecList::GetRecordSize() const
{
    uint32_t uiSize = CAppTableFile::RECORD_HEAD_SIZE;
    for (size_t j = 1; j < m_kSpecs.size(); j++)
        uiSize += CAppTableFile::GetColumnWidth(m_kSpecs[j].m_iType);
    return uiSize;
}
