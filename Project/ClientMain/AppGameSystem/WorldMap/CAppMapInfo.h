// CAppMapInfo: one record of the map-information table: the map's id, its type value, its short code text
// (at most 15 characters) and its resource name. Owned by CAppMapInfoTable. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class CAppMapInfo
{
public:
    CAppMapInfo(int32_t iMapID, int32_t iType, const char* pcMapCode);

    int32_t GetMapID() const { return m_iMapID; }
    int32_t GetType() const { return m_iType; }
    const char* GetMapCode() const { return m_kMapCode.c_str(); }
    // The map's resource name (its folder name), the key of the per-map marker lists.
    const char* GetResName() const { return m_kResName.c_str(); }
    void SetResName(const char* pcName) { m_kResName = pcName ? pcName : ""; }

private:
    int32_t m_iMapID;
    int32_t m_iType;
    std::string m_kMapCode;
    std::string m_kResName;
};
