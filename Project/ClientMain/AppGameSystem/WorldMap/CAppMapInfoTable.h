// CAppMapInfoTable: the catalogue of every map and named area. Its constructor reads the area tree from
// "MiniMapFactorial.xml" in the map folder, completes each map with its mini-map settings ("<map>_MiniMap.ini",
// else the XML) and each area with its music and ambient settings ("<map>_BGMSound.ini"), and fills the list
// item "DID_MAPLISTDATA" with the maps' resource names. It answers lookups by map id, resource name and area
// code, keeps the current map and the explored areas, and hands an area's sound settings to the sound managers.
//
// Owns its records (through the area-code map). A missing or broken file leaves the table (or the record's
// settings) empty; nothing is shown. An AppSingletonBase singleton created on first use; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "AppSingletonBase.h"

class CAppDataItem;
class CAppMapInfo;
class CAppStructListData;
class TiXmlElement;

class CAppMapInfoTable : public AppSingletonBase<CAppMapInfoTable>
{
public:
    // The table, created (and loaded) on first use.
    static CAppMapInfoTable* GetInstance();

    CAppMapInfoTable();
    ~CAppMapInfoTable() override;

    // Registers a map record made by the caller under its id, resource name and code; the table owns it. Null
    // or a code the table already holds is refused (the record is deleted).
    void AddRecord(CAppMapInfo* pkRecord);

    CAppMapInfo* FindById(std::int32_t iMapID) const;
    // "map_bd1" and "map_bd2" are the floors "map_bd1_1f" and "map_bd1_1b".
    CAppMapInfo* FindByName(const char* pcResName) const;
    CAppMapInfo* FindByCode(const char* pcAreaCode) const;
    // FindByName("LandMap_" + n).
    CAppMapInfo* FindLandMap(std::int32_t iNumber) const;

    // The current map becomes the named one; an unknown name leaves it.
    void SetCurrentMap(const char* pcResName);
    std::int32_t GetCurrentMapID() const { return m_iCurrentMapID; }
    void SetCurrentMapID(std::int32_t iMapID) { m_iCurrentMapID = iMapID; }
    CAppMapInfo* GetCurrentMapInfo() const { return FindById(m_iCurrentMapID); }
    bool IsCurrentMapCode(const char* pcCode) const;
    bool IsCurrentMapType0() const;
    bool IsCurrentMapType3() const;

    // False for a code no record has; else the area is appended to the explored list.
    bool AddExploredArea(const char* pcAreaCode);
    bool IsAreaExplored(const char* pcAreaCode) const;
    const std::vector<std::pair<std::string, std::string>>& GetExploredAreas() const { return m_kExplored; }

    // The area's music (with the room type and environment level of its sound type) and ambient effects go to
    // the sound managers; nothing without a running sound manager or a record of the code.
    void PlayAreaBgm(const char* pcAreaCode) const;
    void PlayAreaEffects(const char* pcAreaCode) const;

    std::int32_t GetMapCount() const { return m_iCount; }
    std::uint32_t GetRecordCount() const { return static_cast<std::uint32_t>(m_kByCode.size()); }

private:
    void Load();
    void LoadFromText(const char* pcText, std::size_t stSize);
    void ReadAreas(const TiXmlElement* pkElement, CAppMapInfo* pkParent);
    void RegisterMap(CAppMapInfo* pkRecord, const TiXmlElement* pkElement);
    void LoadMiniMap(CAppMapInfo* pkRecord, const TiXmlElement* pkElement) const;
    void LoadMiniMapFromXml(CAppMapInfo* pkRecord, const TiXmlElement* pkElement) const;
    void LoadSound(CAppMapInfo* pkRecord) const;

    std::unordered_map<std::int32_t, CAppMapInfo*> m_kById;
    std::unordered_map<std::string, CAppMapInfo*> m_kByName;
    std::unordered_map<std::string, std::unique_ptr<CAppMapInfo>> m_kByCode;
    std::vector<std::pair<std::string, std::string>> m_kExplored; // display name, area code
    CAppStructListData* m_pkMapList = nullptr;
    std::int32_t m_iCurrentMapID = -1;
    std::int32_t m_iCount = 0;
};
