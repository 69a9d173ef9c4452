// CAppObjectBase: a world object of the game: its server object id, its object-table type and table record.
//
// Owned by the object managers. Main thread only. Kind tests go through the engine's type records.
#pragma once

#include <cstdint>

#include "NiTypeRecord.h"

// The object-table type of a world object.
enum OBJ_TBL_TYPE : int32_t
{
    obj_tbl_player = 0,
    obj_tbl_monster = 1,
    obj_tbl_merchant = 2,
    obj_tbl_pet = 3,
    obj_tbl_guard = 4,
    obj_tbl_citizen = 5,
    obj_tbl_dropitem = 6,
    obj_tbl_lootitem = 7,
    obj_tbl_object = 8,
    obj_tbl_gwobject = 9,
    OBJ_TBL_CNT = 10
};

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

private:
    AppObjectID m_uiObjectID;
    int32_t m_iTableType;
    uint16_t m_usTableRecord = 0;
};
