// CAppMapInfo: one record of the map-information table: the map's id, its type value, its short code text (at
// most 15 characters), the folder and file name its scene, settings and collision files are named from
// ("%s%s.ini" and the like: the folder ends with its separator) and its resource name. Owned by
// CAppMapInfoTable. Main thread only.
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
    const char* GetFolder() const { return m_kFolder.c_str(); }
    const char* GetFileName() const { return m_kFileName.c_str(); }
    const char* GetResName() const { return m_kResName.c_str(); }
    // Null texts are stored as empty ones.
    void SetFiles(const char* pcFolder, const char* pcFileName, const char* pcResName);
    void SetResName(const char* pcName) { m_kResName = pcName ? pcName : ""; }

private:
    int32_t m_iMapID;
    int32_t m_iType;
    std::string m_kMapCode;
    std::string m_kFolder;
    std::string m_kFileName;
    std::string m_kResName;
};
