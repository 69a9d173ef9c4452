// CAppPathManager: where the client's files lie.
//
// The program entry creates the one instance (g_pkAppPathManager), sets the service region and calls Build, which
// fills every folder and settings-file path once from the executable's folder (the program folder, normally
// "Bin", holding "Setting"; the "Data" folder beside it) and from the region's "DataPath.ini". Paths are texts
// in the system code page with '\' separators, as the game composes them; the file layer resolves them.
// Afterwards the fields are read-only (any thread); the composing operations share one result buffer or write
// into the caller's engine string and run on the main thread. Nothing here reports an error: missing settings
// give their defaults, and composing operations given a null path return false or an empty string.
#pragma once

#include <cstdint>

class NiRefString;

class CAppPathManager
{
public:
    enum
    {
        PATH_SIZE = 1024,
        VALUE_SIZE = 16,
        REGION_COUNT = 11,   // region indexes 0-10; 11 = not set
        SHIP_PART_SLOTS = 13 // ship-part model folders by slot
    };

    static void Create();
    static void Destroy();

    // Builds every field from the running executable's location. The region index must be set first.
    void Build();
    // The same from a given executable file name (program path with its file name).
    void BuildFromModuleFileName(const char* pcModuleFileName);

    // The region code of a region index ("Kr", "Jp", "En", ...), or null outside 0-10.
    static const char* GetRegionCode(int32_t iRegion);
    const char* GetRegionCode() const;

    // Paths composed into the shared result buffer (valid until the next such call).
    const char* GetStringTablePath();
    const char* GetFilteringKeywordPath();
    const char* GetFilteringNamePath();
    const char* GetServerListPath();
    const char* GetPortraitTablePath();
    const char* GetStringDataPath();
    const char* GetQuestIndexPath();
    const char* GetQuestListIndexPath();
    const char* GetTutorialDataPath();
    const char* GetBasicTutorialDataPath();

    // Names composed from the file name (without folder and extension) of a path.
    NiRefString GetLocalizedFileName(const char* pcPath) const;                // "name_<region code>.ext"
    NiRefString GetTutorialFileName(const char* pcPath) const;                 // "name_<tutorial value>.ext"
    bool GetMiniMapImageName(const char* pcPath, NiRefString& kOut) const;     // "name_<minimap>.png"
    bool GetLoadingImagePath(const char* pcPath, NiRefString& kOut) const;     // loading-image folder
    bool GetLoadingTextImagePath(const char* pcPath, NiRefString& kOut) const; // "..._load.png"
    // "<region>\name_<region>.png" below the UI texture folder, else the "En" variant, else the name as given
    // directly below the UI texture folder (untested). False only for a null name.
    bool GetLocalizedImagePath(const char* pcImageName, NiRefString& kOut) const;
    // "<sound>name.mp3", else "<sound>name.wav", else the name as given in the music folder; true when the last
    // candidate exists. kOut keeps the last candidate.
    bool GetSoundPath(const char* pcSoundName, NiRefString& kOut) const;

    // Model folder of an object-table type (0 player, 1 monster, 2 merchant, 3 pet, 4/6/7 guard, 5 citizen,
    // 8 object, 9 guild-war object), or null.
    const char* GetResourcePath(int32_t iObjectTableType) const;

    int32_t m_iRegion;
    char m_szProgramPath[PATH_SIZE];
    char m_szDataPath[PATH_SIZE];
    char m_szSettingPath[PATH_SIZE];
    char m_szWindowSettingFile[PATH_SIZE];
    char m_szCameraSettingFile[PATH_SIZE];
    char m_szDevDataSettingFile[PATH_SIZE];
    char m_szNetworkSettingFile[PATH_SIZE];
    char m_szMapPath[PATH_SIZE];
    char m_szMapTexturePath[PATH_SIZE];
    char m_szMapTextureLowPath[PATH_SIZE];
    char m_szMapObjectPath[PATH_SIZE];
    char m_szCursorPath[PATH_SIZE];
    char m_szCursorSettingFile[PATH_SIZE];
    char m_szFontPath[PATH_SIZE];
    char m_szFontSettingFile[PATH_SIZE];
    char m_szShaderPath[PATH_SIZE];
    char m_szShaderDX9Path[PATH_SIZE];
    char m_szUIPath[PATH_SIZE];
    char m_szUITexturePath[PATH_SIZE];
    char m_szLoadingImagePath[PATH_SIZE];
    char m_szLoadingTextPath[PATH_SIZE];
    char m_szLoadImageValue[VALUE_SIZE];
    char m_szLoadTextValue[VALUE_SIZE];
    char m_szIconPath[PATH_SIZE];
    char m_szDataTablePath[PATH_SIZE];
    char m_szSkillTableClientPath[PATH_SIZE];
    char m_szActorPath[PATH_SIZE];
    char m_szPetPath[PATH_SIZE];
    char m_szMonsterPath[PATH_SIZE];
    char m_szNPCPath[PATH_SIZE];
    char m_szMerchantPath[PATH_SIZE];
    char m_szGuardPath[PATH_SIZE];
    char m_szCitizenPath[PATH_SIZE];
    char m_szUserPath[PATH_SIZE];
    char m_szGroundItemPath[PATH_SIZE];
    char m_szObjectPath[PATH_SIZE];
    char m_szShipPath[PATH_SIZE];
    char m_szGuildWarPath[PATH_SIZE];
    char m_szSoundPath[PATH_SIZE];
    char m_szBGMPath[PATH_SIZE];
    char m_szMilesPath[PATH_SIZE];
    char m_szItemPath[PATH_SIZE];
    char m_szEffectPath[PATH_SIZE];
    char m_szProjectilePath[PATH_SIZE];
    char m_szEffectFontPath[PATH_SIZE];
    char m_szEffectTexturePath[PATH_SIZE];
    char m_szMenuTablePath[PATH_SIZE];
    char m_aszShipPartPath[SHIP_PART_SLOTS][PATH_SIZE];
    char m_szQuestDataPath[PATH_SIZE];
    char m_szMiniMapPath[PATH_SIZE];
    char m_szMiniMapCommonPath[PATH_SIZE];
    char m_szMiniMapValue[VALUE_SIZE];
    char m_szRegionSettingPath[PATH_SIZE];
    char m_szTutorialPath[PATH_SIZE];
    char m_szUIXmlPath[PATH_SIZE];
    char m_szTutorialValue[VALUE_SIZE];

private:
    CAppPathManager();

    // Formats into the shared result buffer and returns it.
    const char* ComposeResult(const char* pcFormat, ...) __attribute__((format(printf, 2, 3)));

    char m_szResult[PATH_SIZE];
};

// The one instance; null until CAppPathManager::Create.
extern CAppPathManager* g_pkAppPathManager;
