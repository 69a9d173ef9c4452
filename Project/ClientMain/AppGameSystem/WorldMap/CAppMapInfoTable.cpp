#include "CAppMapInfoTable.h"

#include "CAppMapInfo.h"

CAppMapInfoTable* CAppMapInfoTable::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppMapInfoTable;
    return ms_pkInstance;
}

CAppMapInfoTable::CAppMapInfoTable() = default;

CAppMapInfoTable::~CAppMapInfoTable() = default;

void CAppMapInfoTable::AddRecord(CAppMapInfo* pkRecord)
{
    if (pkRecord)
        m_kRecords[pkRecord->GetMapID()].reset(pkRecord);
}

const CAppMapInfo* CAppMapInfoTable::FindById(int32_t iMapID) const
{
    auto kIt = m_kRecords.find(iMapID);
    return kIt == m_kRecords.end() ? nullptr : kIt->second.get();
}
