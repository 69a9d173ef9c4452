// CAppMapInfoTable: the map-information table singleton: the records by map id and the current map's id.
//
// Owns its records. Main thread only; no locking.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "AppSingletonBase.h"

class CAppMapInfo;

class CAppMapInfoTable : public AppSingletonBase<CAppMapInfoTable>
{
public:
    // The table, created on first use.
    static CAppMapInfoTable* GetInstance();

    CAppMapInfoTable();
    ~CAppMapInfoTable() override;

    // Takes ownership of the record; a record of the same id is replaced. Null is ignored.
    void AddRecord(CAppMapInfo* pkRecord);
    // The record of that map id, or null.
    const CAppMapInfo* FindById(int32_t iMapID) const;

    int32_t GetCurrentMapID() const { return m_iCurrentMapID; }
    void SetCurrentMapID(int32_t iMapID) { m_iCurrentMapID = iMapID; }
    // The record of the current map, or null.
    const CAppMapInfo* GetCurrentMapInfo() const { return FindById(m_iCurrentMapID); }

private:
    std::map<int32_t, std::unique_ptr<CAppMapInfo>> m_kRecords;
    int32_t m_iCurrentMapID = -1;
};
