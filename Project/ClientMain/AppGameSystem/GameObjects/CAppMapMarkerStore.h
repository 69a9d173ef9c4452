// CAppMapMarkerStore: the three lists of marked places the server sends when a map is entered (list 1: the map's
// NPCs with their codes and positions), one record per map resource name and list, kept for the life of the
// client. The first record received for a map and list stays; later ones are ignored.
//
// Records are the server's 1281 bytes as they arrive: a count byte, then 64 entries of 20 bytes (x, y as i32, a
// 4-byte code text, two i32 values of the world map's markers). A record shorter than that is refused, and
// readers never walk more than 64 entries whatever the count byte claims. The store owns its copies.
// Main thread (the position protocol's handlers, the world map, the radar and the quest system).
#pragma once

#include <cstddef>
#include <cstdint>

#include "AppSingletonBase.h"
#include "NiTStringMap.h"

struct CAppMapMarkerEntry
{
    int32_t m_iX;
    int32_t m_iY;
    char m_acCode[4];
    int32_t m_iValue1;
    int32_t m_iValue2;
};

class CAppMapMarkerStore : public AppSingletonBase<CAppMapMarkerStore>
{
public:
    static constexpr size_t RECORD_SIZE = 1281;
    static constexpr size_t ENTRY_SIZE = 20;
    static constexpr uint32_t MAX_ENTRIES = 64;
    enum List : int32_t
    {
        LIST_NPC = 0,
        LIST_2 = 1,
        LIST_3 = 2,
        LIST_COUNT = 3
    };

    CAppMapMarkerStore();
    ~CAppMapMarkerStore() override;
    static CAppMapMarkerStore* GetInstance();

    // Store under the current map's resource name; false when refused (short record, no current map) or when
    // the map already has a record in that list. A new NPC list refreshes the quest system's NPC marks.
    bool StoreNpcList(const uint8_t* pucRecord, size_t stLength) { return Store(LIST_NPC, pucRecord, stLength); }
    bool StoreList2(const uint8_t* pucRecord, size_t stLength) { return Store(LIST_2, pucRecord, stLength); }
    bool StoreList3(const uint8_t* pucRecord, size_t stLength) { return Store(LIST_3, pucRecord, stLength); }
    bool Store(int32_t iList, const uint8_t* pucRecord, size_t stLength);
    // The same under a given map resource name.
    bool StoreFor(int32_t iList, const char* pcMapName, const uint8_t* pucRecord, size_t stLength);

    // The stored 1281-byte record or null.
    const uint8_t* GetNpcList(const char* pcMapName) const { return Get(LIST_NPC, pcMapName); }
    const uint8_t* GetList2(const char* pcMapName) const { return Get(LIST_2, pcMapName); }
    const uint8_t* GetList3(const char* pcMapName) const { return Get(LIST_3, pcMapName); }
    const uint8_t* Get(int32_t iList, const char* pcMapName) const;

    void Clear(int32_t iList);

    // Readers of a stored record: the entry count clamped to 64, and entry i (false past the count).
    static uint32_t GetEntryCount(const uint8_t* pucRecord);
    static bool GetEntry(const uint8_t* pucRecord, uint32_t uiIndex, CAppMapMarkerEntry& kOut);
    // The first entry of a list-1 record whose code equals the text, ignoring case.
    static bool FindNpc(const uint8_t* pucRecord, const char* pcCode, CAppMapMarkerEntry& kOut);

private:
    NiTStringMap<uint8_t*> m_akLists[LIST_COUNT];
};
