// CAppMapInfo: one map or named area of the map-information table: the map's id, type, code and resource name,
// the folder and file name its scene, settings and collision files are named from ("%s%s.ini" and the like: the
// folder ends with its separator), its mini-map settings (rectangle, zoom, texture, per-sub-area name rectangles,
// text and icon positions), the area's code and display name, its music and ambient-effect settings, and its place
// in the area tree (parent and children). Built and owned by CAppMapInfoTable, which fills it while loading;
// read-only afterwards. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CAppMapInfo
{
public:
    static constexpr std::int32_t NO_MAP_ID = 999999999;
    // A "Count" outside this range counts as 0: it sizes the per-sub-area arrays.
    static constexpr std::int32_t MAX_SUB_AREAS = 1024;

    // One name-collision rectangle of a sub-area ("TexColXYLTWH_" + n).
    struct NameRect
    {
        std::int32_t m_iX = 0;
        std::int32_t m_iY = 0;
        float m_fLeft = 0.0f;
        float m_fTop = 0.0f;
        float m_fWidth = 0.0f;
        float m_fHeight = 0.0f;
    };
    struct Point2
    {
        float m_fX = 0.0f;
        float m_fY = 0.0f;
    };

    CAppMapInfo() = default;
    // A registered map made by hand (the table's AddRecord): id, type and code.
    CAppMapInfo(std::int32_t iMapID, std::int32_t iType, const char* pcMapCode);

    std::int32_t GetMapID() const { return m_iMapID; }
    std::int32_t GetType() const { return m_iType; }
    const char* GetMapCode() const { return m_kMapCode.c_str(); }
    const char* GetFolder() const { return m_kFolder.c_str(); }
    const char* GetFileName() const { return m_kFileName.c_str(); }
    const char* GetResName() const { return m_kResName.c_str(); }
    // Null texts are stored as empty ones.
    void SetFiles(const char* pcFolder, const char* pcFileName, const char* pcResName);
    void SetResName(const char* pcName) { m_kResName = pcName ? pcName : ""; }
    const char* GetAreaCode() const { return m_kAreaCode.c_str(); }
    const char* GetDisplayName() const { return m_kDisplayName.c_str(); }
    // Whether the area-name table gave the record a name (the blank stands for none).
    bool HasOwnDisplayName() const { return m_kDisplayName != " "; }
    // The name of a record made by hand (tools); null keeps the blank.
    void SetDisplayName(const char* pcName) { m_kDisplayName = pcName ? pcName : " "; }
    const char* GetMapFolder() const { return m_kMapFolder.c_str(); }
    const char* GetMiniTextureName() const { return m_kMiniTexture.c_str(); }
    const char* GetCityNameImage() const { return m_kCityNameImage.c_str(); }
    // Left, top, width, height; false until read.
    bool GetMiniMapRect(float afLTWH[4]) const;
    bool HasMiniMapRect() const { return m_bHasRect; }
    const float* GetMiniMapZoom() const { return m_afZoom; }
    std::int32_t GetSubAreaCount() const { return m_iSubAreaCount; }
    // Null past the sub-area count.
    const NameRect* GetNameRect(std::int32_t iIndex) const;
    const Point2* GetChildTextPos(std::int32_t iIndex) const;
    const Point2* GetIconPos(std::int32_t iIndex) const;

    CAppMapInfo* GetParent() const { return m_pkParent; }
    // The child of that index, or null when the index is not below the sub-area count.
    CAppMapInfo* GetChild(std::int32_t iIndex) const;
    std::uint32_t GetChildCount() const { return static_cast<std::uint32_t>(m_kChildren.size()); }
    // Among the children whose map type is 0, 1, 3, 6 or 7, by their child index; null when none.
    CAppMapInfo* GetShownChild(std::int32_t iIndex) const;

    const std::vector<std::string>& GetMusicFiles() const { return m_kMusic; }
    const std::vector<std::string>& GetEffectFiles() const { return m_kEffects; }
    float GetMusicDelay() const { return m_fMusicDelay; }
    std::int32_t GetSoundType() const { return m_iSoundType; }
    float GetEffectLevel() const { return m_fEffectLevel; }
    std::int32_t GetOceanType() const { return m_iOceanType; }

    // Map types 0, 1, 2, 6, 7 (town and dungeon maps); 3 (sea).
    bool IsLandType() const;
    bool IsType3() const { return m_iType == 3; }

    void SetMiniTextureName(const char* pcName) { m_kMiniTexture = pcName ? pcName : ""; }
    // The area-label byte: a child record with it set is labelled on its parent's map once explored. The map
    // tables never set it, so it stays 0 unless set here.
    std::uint8_t GetLabelFlag() const { return m_ucLabel; }
    void SetLabelFlag(std::uint8_t ucLabel) { m_ucLabel = ucLabel; }

private:
    friend class CAppMapInfoTable;

    void SetSubAreaCount(std::int32_t iCount);
    void AddChild(CAppMapInfo* pkChild);
    // Takes every entry of the child out of both child maps (its index stays empty).
    void RemoveChild(const CAppMapInfo* pkChild);

    std::int32_t m_iType = -1;
    std::int32_t m_iMapID = NO_MAP_ID;
    float m_afRect[4] = {};
    bool m_bHasRect = false;
    std::vector<NameRect> m_kNameRects;
    std::string m_kMapCode;
    std::string m_kFolder;
    std::string m_kFileName;
    std::string m_kMiniTexture;
    std::string m_kMapFolder;
    std::string m_kResName;
    std::string m_kAreaCode;
    std::string m_kDisplayName = " ";
    std::uint8_t m_ucLabel = 0;
    std::string m_kCityNameImage;
    CAppMapInfo* m_pkParent = nullptr;
    std::map<std::int32_t, CAppMapInfo*> m_kChildren;
    std::map<std::int32_t, CAppMapInfo*> m_kShownChildren;
    std::vector<Point2> m_kChildTextPos;
    std::vector<Point2> m_kIconPos;
    std::int32_t m_iSubAreaCount = 0;
    float m_afZoom[3] = {};
    std::vector<std::string> m_kMusic;
    std::vector<std::string> m_kEffects;
    float m_fMusicDelay = 0.0f;
    std::int32_t m_iSoundType = 0;
    float m_fEffectLevel = 0.0f;
    std::int32_t m_iOceanType = 5;
};
