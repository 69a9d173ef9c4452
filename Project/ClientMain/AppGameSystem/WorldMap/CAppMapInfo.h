// CAppMapInfo: one record of the map-information table: the map's id, its type value and its short code text
// (at most 15 characters). Owned by CAppMapInfoTable. Main thread only.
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

private:
    int32_t m_iMapID;
    int32_t m_iType;
    std::string m_kMapCode;
};
