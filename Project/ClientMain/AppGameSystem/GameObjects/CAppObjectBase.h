// CAppObjectBase: a world object of the game: its server object id, its object-table type and table record, and
// its name.
//
// Owned by the object managers. Main thread only. Kind tests go through the engine's type records.
#pragma once

#include <cstdint>
#include <string>

#include "AppObjectDefine.h" // OBJ_TBL_TYPE
#include "NiTypeRecord.h"

using AppObjectID = uint32_t;

class CAppObjectBase
{
    NiDeclareRootTypeRecord(CAppObjectBase)

public:
    CAppObjectBase(AppObjectID uiObjectID, int32_t iTableType);
    virtual ~CAppObjectBase();

    CAppObjectBase(const CAppObjectBase&) = delete;
    CAppObjectBase& operator=(const CAppObjectBase&) = delete;

    AppObjectID GetObjectID() const { return m_uiObjectID; }
    int32_t GetObjectTableType() const { return m_iTableType; }
    uint16_t GetTableRecord() const { return m_usTableRecord; }
    void SetTableRecord(uint16_t usRecord) { m_usTableRecord = usRecord; }
    virtual void SetName(const char* pcName) { m_kName = pcName ? pcName : ""; }
    const std::string& GetName() const { return m_kName; }

private:
    AppObjectID m_uiObjectID;
    int32_t m_iTableType;
    uint16_t m_usTableRecord = 0;
    std::string m_kName;
};
