/*
 * Turns the executable's location and the chosen region into the folder and file paths the client
 * reads from. Build finds the program folder, and BuildFromModuleFileName then derives the fields
 * in sequence, later ones from earlier ones, with a few folder names taken from the region's
 * "DataPath.ini". After that, the getters either hand out a field, compose a text in the shared
 * result buffer, or fill the caller's string, in some cases testing whether the file exists. The
 * region index has to be set before Build, since the folders freeze its code while the composing
 * getters look it up again on each call.
 */
#include "CAppPathManager.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include <windows.h>

#include "NiEngineFile.h"
#include "NiRefString.h"
#include "NiSafeFormat.h"

CAppPathManager* g_pkAppPathManager = nullptr;

namespace
{
// Indexed by the region number, so the order is part of the meaning: 0 gives "Kr", 2 gives "En",
// 10 gives "Tw". A new region needs its entry here and a larger REGION_COUNT together; a missing
// entry would leave a null pointer at the end.
const char* const s_apcRegionCodes[CAppPathManager::REGION_COUNT] = {"Kr", "Jp", "En", "Ger", "It", "Esp",
                                                                     "Pt", "Fr", "Tr", "Cn",  "Tw"};
const char* const s_pcFallbackRegionCode = "En";

bool IsSeparator(char c)
{
    // Both kinds are accepted because the module name comes from outside; the paths composed here
    // are written with '\'.
    return c == '\\' || c == '/';
}

// The file name of a path without folder and extension, and its extension (with the dot).
struct PathName
{
    // Drive and folder are passed as null because they are not wanted. Only the last dot starts
    // the extension: "UI\a.b.tga" gives the name "a.b" and the extension ".tga".
    explicit PathName(const char* pcPath) { _splitpath(pcPath, nullptr, nullptr, m_acName, m_acExtension); }

    char m_acName[_MAX_FNAME];
    char m_acExtension[_MAX_EXT];
};

// "name_<suffix>.ext" from the file name of a path; empty for a null path.
NiRefString SuffixedFileName(const char* pcPath, const char* pcSuffix)
{
    NiRefString kOut("");
    if (!pcPath)
        return kOut;
    const PathName kName(pcPath);
    // The extension already carries its dot, so the format adds none: "logo.tga" with the suffix
    // "En" becomes "logo_En.tga", and a name without extension simply ends after the suffix.
    kOut.Format("%s_%s%s", kName.m_acName, pcSuffix, kName.m_acExtension);
    return kOut;
}

// Reads one "DataPath.ini" value into a 16-byte field, the default when missing.
void ReadDataPathValue(const char* pcIniFile, const char* pcKey, const char* pcDefault, char* pcOut)
{
    // The size passed is that of the whole field, so a longer value is cut to 15 characters plus
    // the terminator. pcOut must therefore point to at least VALUE_SIZE bytes.
    GetPrivateProfileStringA("DATAPATH", pcKey, pcDefault, pcOut, CAppPathManager::VALUE_SIZE, pcIniFile);
}
} // namespace

CAppPathManager::CAppPathManager()
{
    // Clearing the object as raw bytes works because it holds just an integer and character
    // arrays. A virtual function or a member with its own constructor, such as std::string, would
    // be destroyed by this line. Zeroed arrays read as empty texts until Build runs.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    // Zero would mean region "Kr", so the unset state needs the value just past the last region.
    m_iRegion = REGION_COUNT;
}

void CAppPathManager::Create()
{
    // A second call keeps the existing instance together with the paths already built in it.
    if (!g_pkAppPathManager)
        g_pkAppPathManager = new CAppPathManager;
}

void CAppPathManager::Destroy()
{
    // Deleting null does nothing, so calling this without Create or twice is harmless; resetting
    // the pointer lets Create make a fresh instance. Pointers to path fields handed out earlier
    // end here.
    delete g_pkAppPathManager;
    g_pkAppPathManager = nullptr;
}

const char* CAppPathManager::GetRegionCode(int32_t iRegion)
{
    return iRegion >= 0 && iRegion < REGION_COUNT ? s_apcRegionCodes[iRegion] : nullptr;
}

const char* CAppPathManager::GetRegionCode() const
{
    const char* pcCode = GetRegionCode(m_iRegion);
    // An unset region gives an empty text instead of null, because the result goes straight into
    // "%s" conversions.
    return pcCode ? pcCode : "";
}

void CAppPathManager::Build()
{
    // The buffer starts zeroed so that a failed call leaves an empty name. The folders then become
    // relative ones, such as "Setting\" and "Data\".
    char acModule[PATH_SIZE] = {};
    GetModuleFileNameA(nullptr, acModule, sizeof(acModule));
    BuildFromModuleFileName(acModule);
}

void CAppPathManager::BuildFromModuleFileName(const char* pcModuleFileName)
{
    // Read once for the whole build. Changing m_iRegion afterwards leaves these folders on the old
    // region while getters such as GetServerListPath put the new code into the file name, so a
    // region change needs another build.
    const char* pcRegion = GetRegionCode();

    // Program folder: the executable's folder with its trailing separator.
    const char* pcModule = pcModuleFileName ? pcModuleFileName : "";
    // uiCut ends just past the last separator: for "C:\Game\Bin\Client.exe" it is 12, which keeps
    // "C:\Game\Bin\". Without any separator it stays 0 and the program folder is empty.
    size_t uiCut = 0;
    for (size_t i = 0; pcModule[i]; i++)
        if (IsSeparator(pcModule[i]))
            uiCut = i + 1;
    // Leaves room for the terminator written below, since the module name may be longer than the
    // field.
    uiCut = std::min(uiCut, size_t(PATH_SIZE - 1));
    std::memcpy(m_szProgramPath, pcModule, uiCut);
    m_szProgramPath[uiCut] = '\0';

    // Data folder: "Data\" beside the program folder, i.e. its last component removed.
    size_t uiParent = uiCut;
    // Steps over the trailing separator first; otherwise the loop below would stop at once and
    // "Data\" would land inside the program folder.
    if (uiParent > 0 && IsSeparator(m_szProgramPath[uiParent - 1]))
        uiParent--;
    // Walks back over the last folder name and stops just after the separator before it. In the
    // example uiParent goes from 11 to 8, which leaves "C:\Game\".
    while (uiParent > 0 && !IsSeparator(m_szProgramPath[uiParent - 1]))
        uiParent--;
    // The precision limits the copy to the first uiParent characters, giving "C:\Game\Data\"
    // without altering the program path. The cast is needed because "%.*s" takes an int.
    NiSafeFormat(m_szDataPath, PATH_SIZE, "%.*sData\\", static_cast<int>(uiParent), m_szProgramPath);

    NiSafeFormat(m_szSettingPath, PATH_SIZE, "%sSetting\\", m_szProgramPath);
    NiSafeFormat(m_szWindowSettingFile, PATH_SIZE, "%sWindowSetting.ini", m_szSettingPath);
    NiSafeFormat(m_szCameraSettingFile, PATH_SIZE, "%sCameraSetting.ini", m_szSettingPath);
    NiSafeFormat(m_szDevDataSettingFile, PATH_SIZE, "%sDevDataSetting.ini", m_szSettingPath);
    NiSafeFormat(m_szNetworkSettingFile, PATH_SIZE, "%sNetworkSetting.ini", m_szSettingPath);
    NiSafeFormat(m_szRegionSettingPath, PATH_SIZE, "%s%s\\", m_szSettingPath, pcRegion);

    // Needed only while building, so it is not kept as a field. It depends on the region settings
    // folder composed just above, and the ReadDataPathValue calls below depend on it.
    char acDataPathIni[PATH_SIZE];
    NiSafeFormat(acDataPathIni, sizeof(acDataPathIni), "%sDataPath.ini", m_szRegionSettingPath);

    NiSafeFormat(m_szMapPath, PATH_SIZE, "%sMap\\", m_szDataPath);
    NiSafeFormat(m_szMapTexturePath, PATH_SIZE, "%sTextures\\", m_szMapPath);
    NiSafeFormat(m_szMapTextureLowPath, PATH_SIZE, "%sTextures_Low\\", m_szMapPath);
    NiSafeFormat(m_szMapObjectPath, PATH_SIZE, "%sObject\\", m_szMapPath);
    NiSafeFormat(m_szCursorPath, PATH_SIZE, "%sCursor\\", m_szDataPath);
    NiSafeFormat(m_szCursorSettingFile, PATH_SIZE, "%sCursorSetting.ini", m_szCursorPath);
    NiSafeFormat(m_szFontPath, PATH_SIZE, "%sFont\\", m_szDataPath);
    NiSafeFormat(m_szFontSettingFile, PATH_SIZE, "%sFontSetting_%s.ini", m_szFontPath, pcRegion);
    NiSafeFormat(m_szShaderPath, PATH_SIZE, "%sShader\\", m_szDataPath);
    NiSafeFormat(m_szShaderDX9Path, PATH_SIZE, "%sShader\\DX9\\", m_szDataPath);
    NiSafeFormat(m_szUIPath, PATH_SIZE, "%sUI\\", m_szDataPath);
    NiSafeFormat(m_szUITexturePath, PATH_SIZE, "%sTexture\\", m_szUIPath);

    // Loading images default to the folder "Common", whereas the other values read from this file
    // default to the region code. The value is stored because GetLoadingImagePath also uses it as
    // a file name suffix.
    ReadDataPathValue(acDataPathIni, "loadimage", "Common", m_szLoadImageValue);
    NiSafeFormat(m_szLoadingImagePath, PATH_SIZE, "%sSplashImage\\%s\\", m_szUIPath, m_szLoadImageValue);
    ReadDataPathValue(acDataPathIni, "loadtext", pcRegion, m_szLoadTextValue);
    NiSafeFormat(m_szLoadingTextPath, PATH_SIZE, "%sSplashImage\\%s\\", m_szUIPath, m_szLoadTextValue);

    NiSafeFormat(m_szIconPath, PATH_SIZE, "%sIcon\\", m_szUIPath);
    NiSafeFormat(m_szDataTablePath, PATH_SIZE, "%sDataTable\\", m_szDataPath);
    NiSafeFormat(m_szSkillTableClientPath, PATH_SIZE, "%sSkillTableClient\\", m_szDataTablePath);
    NiSafeFormat(m_szActorPath, PATH_SIZE, "%sActor\\", m_szDataPath);
    NiSafeFormat(m_szPetPath, PATH_SIZE, "%sPet\\", m_szActorPath);
    NiSafeFormat(m_szMonsterPath, PATH_SIZE, "%sMonster\\", m_szActorPath);
    NiSafeFormat(m_szNPCPath, PATH_SIZE, "%sNPC\\", m_szActorPath);
    NiSafeFormat(m_szMerchantPath, PATH_SIZE, "%sNPC\\Merchant\\", m_szActorPath);
    NiSafeFormat(m_szGuardPath, PATH_SIZE, "%sNPC\\Guard\\", m_szActorPath);
    NiSafeFormat(m_szCitizenPath, PATH_SIZE, "%sNPC\\Citizen\\", m_szActorPath);
    NiSafeFormat(m_szUserPath, PATH_SIZE, "%sUser\\", m_szActorPath);
    // These two have always carried a doubled separator; the file layer reads it as one.
    NiSafeFormat(m_szGroundItemPath, PATH_SIZE, "%s\\User\\Item\\ground\\", m_szActorPath);
    NiSafeFormat(m_szObjectPath, PATH_SIZE, "%s\\Object\\", m_szActorPath);
    NiSafeFormat(m_szShipPath, PATH_SIZE, "%sShip\\", m_szActorPath);
    NiSafeFormat(m_szGuildWarPath, PATH_SIZE, "%sNPC\\Guildwar\\", m_szActorPath);
    NiSafeFormat(m_szSoundPath, PATH_SIZE, "%sSound\\", m_szDataPath);
    NiSafeFormat(m_szBGMPath, PATH_SIZE, "%sSound\\BGM\\", m_szDataPath);
    // Stored without a trailing separator, so a file name cannot be appended directly as with the
    // sound folder above.
    NiSafeFormat(m_szMilesPath, PATH_SIZE, "%sSound\\Miles", m_szDataPath);
    NiSafeFormat(m_szItemPath, PATH_SIZE, "%sItem\\", m_szUserPath);
    NiSafeFormat(m_szEffectPath, PATH_SIZE, "%sEffect\\", m_szDataPath);
    NiSafeFormat(m_szProjectilePath, PATH_SIZE, "%sProjectile\\", m_szEffectPath);
    NiSafeFormat(m_szEffectFontPath, PATH_SIZE, "%sFont\\", m_szEffectPath);
    NiSafeFormat(m_szEffectTexturePath, PATH_SIZE, "%sTexture\\", m_szEffectPath);
    NiSafeFormat(m_szMenuTablePath, PATH_SIZE, "%sMenuTable\\", m_szDataTablePath);

    // Slot 4 is a second main-mast folder that no item kind selects.
    static const char* const s_apcShipParts[SHIP_PART_SLOTS] = {
        "Body",    "Front",   "Rear",       "MainMast", "MainMast", "HeadMast", "TailMast",
        "NWeapon", "CWeapon", "MagicStone", "Figure",   "Anchor",   "flag"};
    for (int i = 0; i < SHIP_PART_SLOTS; i++)
        NiSafeFormat(m_aszShipPartPath[i], PATH_SIZE, "%sActor\\Ship\\%s\\", m_szDataPath, s_apcShipParts[i]);

    NiSafeFormat(m_szQuestDataPath, PATH_SIZE, "%sQuestData\\", m_szDataTablePath);
    // Each value is read before the folder that contains it is composed. The minimap and tutorial
    // values stay in fields because file names built later end with them.
    ReadDataPathValue(acDataPathIni, "minimap", pcRegion, m_szMiniMapValue);
    NiSafeFormat(m_szMiniMapPath, PATH_SIZE, "%sMiniMap\\%s\\", m_szMapPath, m_szMiniMapValue);
    NiSafeFormat(m_szMiniMapCommonPath, PATH_SIZE, "%sMiniMap\\common\\", m_szMapPath);
    ReadDataPathValue(acDataPathIni, "tutorial", pcRegion, m_szTutorialValue);
    NiSafeFormat(m_szTutorialPath, PATH_SIZE, "%sTutorial\\%s\\", m_szUITexturePath, m_szTutorialValue);
    // Serves just the folder below, so it needs no field.
    char acUIXml[VALUE_SIZE];
    ReadDataPathValue(acDataPathIni, "uixml", pcRegion, acUIXml);
    NiSafeFormat(m_szUIXmlPath, PATH_SIZE, "%sXml\\%s\\", m_szUIPath, acUIXml);
}

const char* CAppPathManager::ComposeResult(const char* pcFormat, ...)
{
    va_list kArgs;
    va_start(kArgs, pcFormat);
    // Each call overwrites the previous result, so two composed paths cannot be held at once
    // without copying the first. An earlier result must not be passed in as an argument either,
    // because it would be read while being overwritten.
    NiSafeVFormat(m_szResult, PATH_SIZE, pcFormat, kArgs);
    va_end(kArgs);
    return m_szResult;
}

const char* CAppPathManager::GetStringTablePath()
{
    return ComposeResult("%sStringTable\\", m_szDataTablePath);
}

const char* CAppPathManager::GetFilteringKeywordPath()
{
    // The region appears in both the folder and the name: region 2 gives
    // "Setting\En\FilteringKeyword_En.dic" below the program folder.
    return ComposeResult("%sFilteringKeyword_%s.dic", m_szRegionSettingPath, GetRegionCode());
}

const char* CAppPathManager::GetFilteringNamePath()
{
    return ComposeResult("%sFilteringName_%s.dic", m_szRegionSettingPath, GetRegionCode());
}

const char* CAppPathManager::GetServerListPath()
{
    return ComposeResult("%sServerList_%s.ini", m_szRegionSettingPath, GetRegionCode());
}

const char* CAppPathManager::GetPortraitTablePath()
{
    return ComposeResult("%sPortraitTable\\", m_szDataTablePath);
}

const char* CAppPathManager::GetStringDataPath()
{
    return ComposeResult("%sStringData_%s.in_", m_szQuestDataPath, GetRegionCode());
}

const char* CAppPathManager::GetQuestIndexPath()
{
    // No region code here or in the quest list index: these names are shared by the regions,
    // unlike the string data above.
    return ComposeResult("%sQuestIndex.xml", m_szQuestDataPath);
}

const char* CAppPathManager::GetQuestListIndexPath()
{
    return ComposeResult("%sQuestListIndex.xml", m_szQuestDataPath);
}

const char* CAppPathManager::GetTutorialDataPath()
{
    return ComposeResult("%sTutorial\\Tutorial_%s.dat", m_szDataTablePath, GetRegionCode());
}

const char* CAppPathManager::GetBasicTutorialDataPath()
{
    return ComposeResult("%sTutorial\\BasicTutorial_%s.dat", m_szDataTablePath, GetRegionCode());
}

NiRefString CAppPathManager::GetLocalizedFileName(const char* pcPath) const
{
    return SuffixedFileName(pcPath, GetRegionCode());
}

NiRefString CAppPathManager::GetTutorialFileName(const char* pcPath) const
{
    // Uses the value from "DataPath.ini", which can differ from the region code when the file sets
    // it.
    return SuffixedFileName(pcPath, m_szTutorialValue);
}

bool CAppPathManager::GetMiniMapImageName(const char* pcPath, NiRefString& kOut) const
{
    if (!pcPath)
        return false;
    const PathName kName(pcPath);
    // Gives the bare file name without a folder, unlike the loading-image operations below; the
    // extension of pcPath is replaced by ".png".
    kOut.Format("%s_%s.png", kName.m_acName, m_szMiniMapValue);
    return true;
}

bool CAppPathManager::GetLoadingImagePath(const char* pcPath, NiRefString& kOut) const
{
    if (!pcPath)
        return false;
    const PathName kName(pcPath);
    // The value serves as folder and suffix: "map1.tga" with "Common" ends in
    // "SplashImage\Common\map1_Common.png". Whether the file exists is not tested.
    kOut.Format("%s%s_%s.png", m_szLoadingImagePath, kName.m_acName, m_szLoadImageValue);
    return true;
}

bool CAppPathManager::GetLoadingTextImagePath(const char* pcPath, NiRefString& kOut) const
{
    if (!pcPath)
        return false;
    const PathName kName(pcPath);
    kOut.Format("%s%s_%s_load.png", m_szLoadingTextPath, kName.m_acName, m_szLoadTextValue);
    return true;
}

bool CAppPathManager::GetLocalizedImagePath(const char* pcImageName, NiRefString& kOut) const
{
    if (!pcImageName)
        return false;
    const PathName kName(pcImageName);
    const char* pcRegion = GetRegionCode();
    // The first two tries use the bare name: "Help\a.tga" in region 0 is sought as "Kr\a_Kr.png",
    // then as "En\a_En.png". Each try overwrites kOut, so it holds the match when the function
    // returns.
    kOut.Format("%s%s\\%s_%s.png", m_szUITexturePath, pcRegion, kName.m_acName, pcRegion);
    if (NiEngineFile::Exists(kOut.GetText()))
        return true;
    kOut.Format("%s%s\\%s_%s.png", m_szUITexturePath, s_pcFallbackRegionCode, kName.m_acName, s_pcFallbackRegionCode);
    if (NiEngineFile::Exists(kOut.GetText()))
        return true;
    // Here the given folder and extension count again, so the example becomes "Help\a.tga" below
    // the texture folder.
    kOut.Format("%s%s", m_szUITexturePath, pcImageName);
    return true;
}

bool CAppPathManager::GetSoundPath(const char* pcSoundName, NiRefString& kOut) const
{
    if (!pcSoundName)
        return false;
    const PathName kName(pcSoundName);
    // The given extension is ignored for the first two tries, so ".mp3" wins even when the caller
    // names a ".wav": "hit.wav" is sought as "hit.mp3", then "hit.wav", then as given in the music
    // folder.
    kOut.Format("%s%s.mp3", m_szSoundPath, kName.m_acName);
    if (NiEngineFile::Exists(kOut.GetText()))
        return true;
    kOut.Format("%s%s.wav", m_szSoundPath, kName.m_acName);
    if (NiEngineFile::Exists(kOut.GetText()))
        return true;
    kOut.Format("%s%s", m_szBGMPath, pcSoundName);
    return NiEngineFile::Exists(kOut.GetText());
}

const char* CAppPathManager::GetResourcePath(int32_t iObjectTableType) const
{
    // Several types share the guard folder. The result points into this object, so it must not be
    // freed, and callers have to handle null for an unknown type.
    switch (iObjectTableType)
    {
    case 0:
        return m_szUserPath;
    case 1:
        return m_szMonsterPath;
    case 2:
        return m_szMerchantPath;
    case 3:
        return m_szPetPath;
    case 4:
    case 6:
    case 7:
        return m_szGuardPath;
    case 5:
        return m_szCitizenPath;
    case 8:
        return m_szObjectPath;
    case 9:
        return m_szGuildWarPath;
    default:
        return nullptr;
    }
}
