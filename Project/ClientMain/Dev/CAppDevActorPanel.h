// CAppDevActorPanel: the developer stage's actor panel. It lists the character resource records of the chosen
// object-table type ("DID_CURACTORTABLELIST": number, code, name, white when the model file exists and red
// otherwise, with the scroll range "DID_CURACTORTABLERANGE"), keeps the chosen record, spawns that actor or NPC at
// a point under the developer's own object ids (-2, -3, ... as 32-bit ids, never handed back) and writes the NPCs
// it placed to the NPC placement file. The data items are removed again by the destructor.
//
// An AppSingletonBase singleton created on first use and deleted at shut-down; main thread only. Refusals are null
// or false returns.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "AppSingletonBase.h"
#include "CAppDevUIFinder.h"

class CAppObjectBase;
class CAppStructListData;
class CAppUIntData;

class CAppDevActorPanel : public AppSingletonBase<CAppDevActorPanel>
{
public:
    static constexpr int32_t TABLE_TYPE_COUNT = 10;
    static constexpr int32_t NO_RECORD = -1;
    // Player records from this index on are the second appearance of record - SECOND_APPEARANCE_RECORD.
    static constexpr int32_t SECOND_APPEARANCE_RECORD = 5;
    static constexpr const char* LIST_NAME = "DID_CURACTORTABLELIST";
    static constexpr const char* RANGE_NAME = "DID_CURACTORTABLERANGE";
    static constexpr const char* LIST_CONTROL_NAME = "UID_DEV_ACTORLISTCONTROL";
    static constexpr const char* SCROLL_BAR_NAME = "UID_DEV_ACTOR_SCROLLBAR";

    static CAppDevActorPanel* GetInstance();
    ~CAppDevActorPanel() override;

    // Types 0-9, listed again; false (and nothing changes) otherwise.
    bool SetObjectType(int32_t iType);
    // Lists the type's character resource records; the scroll range is the count less the rows the panel's list
    // control (LIST_CONTROL_NAME, found through the finder) shows, and the panel's scroll bar (SCROLL_BAR_NAME,
    // bound to RANGE_NAME) takes that range when the list control is there.
    void Refresh();
    // The finder Refresh asks for the list control (the UI manager's by default).
    void SetUIFinder(CAppDevUIFinder kFinder) { m_kFinder = std::move(kFinder); }
    CAppStructListData* GetList() const { return m_pkList; }
    CAppUIntData* GetRange() const { return m_pkRange; }
    int32_t GetObjectType() const { return m_iObjectType; }
    void SelectRecord(int32_t iRecord) { m_iRecord = iRecord; }
    uint16_t GetRecord() const { return static_cast<uint16_t>(m_iRecord); }
    // The id the next spawn gets is this one minus one.
    int32_t GetLastObjectID() const { return m_iLastObjectID; }

    // True for merchants (2), guards (4), citizens (5) and guild-war objects (9).
    bool IsNPCTable() const { return IsNPCType(m_iObjectType); }
    static bool IsNPCType(int32_t iType);
    // Creates the selected actor through the land actor factory at the point under the next id. Returns it for the
    // types 0, 1, 2, 4, 5, 8 and 9 (pets and ground items are made but not returned); null without a selection,
    // with a point that is not finite, or when the factory refuses.
    CAppObjectBase* SpawnAt(float fX, float fY, float fZ);
    // Whether an NPC actor of the selected type and record exists under one of the panel's ids.
    bool IsSpawned() const;

    // Writes one section per NPC placed here that still exists, newest first, with CR LF line ends; the file is
    // created (empty) even when there is none. False when it cannot be written.
    bool WriteNPCBatchFile(const char* pcPath) const;
    // The file's contents as WriteNPCBatchFile writes them.
    std::string FormatNPCBatch() const;

private:
    CAppDevActorPanel();

    CAppStructListData* m_pkList = nullptr;
    CAppUIntData* m_pkRange = nullptr;
    CAppDevUIFinder m_kFinder;

    int32_t m_iObjectType = 0;
    int32_t m_iRecord = NO_RECORD;
    int32_t m_iLastObjectID = -1;
};
