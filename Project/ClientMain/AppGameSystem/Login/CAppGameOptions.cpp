/*
 * Keeps the player's options and moves them between memory and INI files. A value lives in its
 * data item when m_apkItems has one and in the initial values otherwise; the getters and setters
 * choose between the two, so loading and saving need not know which is in use. Construction
 * settles paths, defaults and the start-up screen mode. Loading reads a file, clamps the levels
 * and volumes and stores them, and LoadAll finishes with ApplyAll. Save splits the options between
 * the common file and the account file, so SetAccountFile must come before a Save meant for an
 * account.
 */
#include "CAppGameOptions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "AppIniUtil.h"
#include "AppLog.h"
#include "AppTextUtil.h"
#include "CAppDataRegistry.h"
#include "CAppDisplayModeList.h"
#include "CAppGameOptionsTables.h"
#include "CAppKeyMapTable.h"
#include "CAppOptionsFatal.h"
#include "CAppOptionsPaths.h"
#include "CAppOptionsTarget.h"
#include "CAppScalarData.h"
#include "CAppScreenSettings.h"
#include "CAppStructData.h"

namespace
{
// Shared by the whole class and not owned: nothing here deletes it, so whoever sets it must keep
// it alive or set null.
CAppOptionsTarget* s_pkTarget = nullptr;

// Collects the results of one file's writes; a failure is logged once.
class WriteBatch
{
public:
    explicit WriteBatch(const char* pcFile) : m_pcFile(pcFile) {}
    // The log line is written when the batch goes out of scope, so the scope of a WriteBatch
    // decides when a failure is reported.
    ~WriteBatch()
    {
        if (m_bFailed)
        {
            char acLine[600];
            std::snprintf(acLine, sizeof(acLine), "CAppGameOptions: cannot write %s", m_pcFile);
            WriteLog(acLine);
        }
    }
    void String(const char* pcSection, const char* pcKey, const char* pcValue)
    {
        // The write is on the right of |=, so it is still attempted after an earlier failure, and
        // a later success does not clear the flag.
        m_bFailed |= !SetINI_String(m_pcFile, pcSection, pcKey, pcValue);
    }
    void Int(const char* pcSection, const char* pcKey, std::int32_t iValue)
    {
        m_bFailed |= !SetINI_Int(m_pcFile, pcSection, pcKey, iValue);
    }
    void Bool(const char* pcSection, const char* pcKey, bool bValue)
    {
        m_bFailed |= !SetINI_Bool(m_pcFile, pcSection, pcKey, bValue);
    }
    void Float(const char* pcSection, const char* pcKey, float fValue)
    {
        m_bFailed |= !SetINI_Float(m_pcFile, pcSection, pcKey, fValue);
    }

private:
    // Only the pointer is kept, so the file name must outlive the batch.
    const char* m_pcFile;
    bool m_bFailed = false;
};

// A level saved as it is, or 0 when it is above 10 read as unsigned (every negative value included).
std::int32_t SavedLevel(std::int32_t iValue)
{
    // The cast turns -1 into 4294967295, so a single comparison catches both ends: 10 stays 10,
    // while 11 and -1 become 0.
    return static_cast<std::uint32_t>(iValue) > 10 ? 0 : iValue;
}
} // namespace

using namespace GameOptionTables;

CAppGameOptions* CAppGameOptions::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppGameOptions;
    return ms_pkInstance;
}

void CAppGameOptions::SetTarget(CAppOptionsTarget* pkTarget)
{
    s_pkTarget = pkTarget;
}

CAppOptionsTarget* CAppGameOptions::GetTarget()
{
    return s_pkTarget;
}

const char* CAppGameOptions::GetItemName(Item eItem)
{
    return eItem < eItemCount ? s_akItems[eItem].pcName : "";
}

// The order of the steps matters. The table's initial values go in first so that the common file
// can override the sound ones, InitFilePaths must precede the first use of m_kCommonFile, and
// InitDistanceTiers must precede WriteDefaultFile, which writes the tiers out. WriteDefaultFile in
// turn comes before ReadStartupScreenMode, which may need the file it creates.
CAppGameOptions::CAppGameOptions()
{
    for (auto& kTiers : m_afDistances)
        kTiers.fill(90000.0f);
    for (std::uint32_t i = 0; i < eItemCount; ++i)
        m_auiInitial[i] = s_akItems[i].uiInitial;
    InitDistanceTiers();
    InitFilePaths();
    // The volumes and enable flags start from the common file.
    const char* pcCommon = m_kCommonFile.c_str();
    // Initial values are 32-bit slots, so a float is stored as its bit pattern, 1.0 as 0x3F800000,
    // and GetFloat copies the bits back. A plain conversion to an integer would lose the fraction.
    m_auiInitial[eBgmVolume] = CAppNumericData::FloatBits(GetINI_Float(pcCommon, "SOUND", "BACKGROUNDSOUND", 1.0f));
    m_auiInitial[eEffectVolume] = CAppNumericData::FloatBits(GetINI_Float(pcCommon, "SOUND", "EFFECTSOUND", 1.0f));
    m_auiInitial[eEnvironmentVolume] =
        CAppNumericData::FloatBits(GetINI_Float(pcCommon, "SOUND", "ENVIRONMENTSOUND", 1.0f));
    m_auiInitial[eBgmOn] = GetINI_Bool(pcCommon, "SOUND", "ENABLEBACKGROUNDSOUND", true);
    m_auiInitial[eEffectOn] = GetINI_Bool(pcCommon, "SOUND", "ENABLEEFFECTSOUND", true);
    m_auiInitial[eEnvironmentOn] = GetINI_Bool(pcCommon, "SOUND", "ENABLEENVIRONMENTSOUND", true);
    WriteDefaultFile();
    ReadStartupScreenMode();
    LoadProjectileSettings();

    CAppKeyMapTable::GetInstance();
    CreateKeyList();
}

void CAppGameOptions::CreateKeyList()
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    // A second call does nothing once the list exists; without a registry the list stays null and
    // a later call can still make it.
    if (m_pkKeyList || !pkRegistry)
        return;
    m_pkKeyList = pkRegistry->GetOrCreate("DID_HOTKEY_DATALIST", eSTRUCTLIST);
    if (!m_pkKeyList)
        return;
    auto* pkList = static_cast<CAppStructListData*>(m_pkKeyList);
    // Each row is a pair of strings. The layout is set before the rows are added.
    auto* pkLayout = new CAppStructLayout;
    pkLayout->AddMember(eSTRING);
    pkLayout->AddMember(eSTRING);
    pkList->SetLayout(pkLayout);
    for (std::uint32_t i = 0; i < KEY_ROWS; ++i)
        pkList->AddStruct();
}

CAppGameOptions::~CAppGameOptions()
{
    // The observers are deleted before the items are removed, so no observer is left watching an
    // item that is gone.
    for (CAppDataObserver*& pkObserver : m_apkObservers)
    {
        delete pkObserver;
        pkObserver = nullptr;
    }
    // When the registry no longer exists the items are left alone, as it is the registry that
    // removes them.
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
    {
        for (CAppDataItem*& pkItem : m_apkItems)
        {
            if (pkItem)
                pkRegistry->Remove(&pkItem);
        }
        if (m_pkKeyList)
            pkRegistry->Remove(&m_pkKeyList);
    }
}

// Builds the account's option file name. A null or empty account leaves it empty, which makes Save
// stop after the common file.
void CAppGameOptions::SetAccountFile(const char* pcAccount)
{
    m_kAccountFile.clear();
    if (!pcAccount || !*pcAccount)
        return;
    std::string kName = pcAccount;
    // Only the '@' of each "@ZR" is replaced, so "ab@ZR" becomes "ab_ZR"; an '@' elsewhere
    // survives this step and the filter below.
    for (std::size_t st = kName.find("@ZR"); st != std::string::npos; st = kName.find("@ZR", st + 3))
        kName[st] = '_';
    for (char& c : kName)
    {
        // Read as unsigned so that bytes above 127 compare as large values and fall outside the
        // kept ranges. The filter works byte by byte: a multi-byte character turns into several
        // underscores.
        const unsigned char uc = static_cast<unsigned char>(c);
        const bool bKeep = (uc >= 'a' && uc <= 'z') || (uc >= 'A' && uc <= 'Z') || (uc >= '0' && uc <= '9') ||
                           uc == '@' || uc == '.' || uc == '_' || uc == '-';
        // Path separators and spaces are replaced too, so "a/b c" becomes "a_b_c" and the name
        // stays a single file name.
        if (!bKeep)
            c = '_';
    }
    m_kAccountFile = GetOptionSettingFile(kName.c_str()) + ".ini";
}

void CAppGameOptions::InitDistanceTiers()
{
    // Three runs of five: indexes 0-4 get 0.5, 5-9 get 0.7 and 10-14 get 1.0. WriteDefaultFile
    // writes them under s_apcVisionKeys in the same order, so the two must stay aligned.
    for (std::uint32_t i = 0; i < 15; ++i)
        m_afVisionMultipliers[i] = i < 5 ? 0.5f : i < 10 ? 0.7f : 1.0f;
    m_afCharacterTiers = {8000.0f, 14000.0f, 20000.0f};
    // The path is built here because the constructor calls this before InitFilePaths has set
    // m_kDefaultFile. Only the NPC tiers are read from the file; the character tiers are fixed.
    const std::string kDefaults = GetOptionSettingFile("DefualtOption.ini");
    m_afNpcTiers[0] = GetINI_Float(kDefaults.c_str(), "VISION", "NPC_L", 8000.0f);
    m_afNpcTiers[1] = GetINI_Float(kDefaults.c_str(), "VISION", "NPC_M", 14000.0f);
    m_afNpcTiers[2] = GetINI_Float(kDefaults.c_str(), "VISION", "NPC_H", 20000.0f);
}

void CAppGameOptions::InitFilePaths()
{
    m_kCommonFile = GetOptionSettingFile("CommonOption.ini");
    m_kDefaultFile = GetOptionSettingFile("DefualtOption.ini");
}

void CAppGameOptions::WriteDefaultFile()
{
    // An existing file is never overwritten, so values edited in it survive. Without the option
    // folder nothing is written.
    if (!HasOptionSettingFolder() || IsFileExist(m_kDefaultFile.c_str()))
        return;
    WriteBatch kOut(m_kDefaultFile.c_str());
    // Must have the exact spacing of the mode texts in CAppDisplayModeList, because FindMode
    // compares them byte for byte.
    kOut.String("GRAPHIC", "RESOLUTION", "1024 * 768 * 32");
    kOut.Bool("GRAPHIC", "WINDOWSCREEN", true);
    kOut.Int("GRAPHIC", "SHADOW", 1);
    kOut.Int("GRAPHIC", "OCEAN", 0);
    kOut.Int("GRAPHIC", "VISIONRANGE", 0);
    kOut.Int("GRAPHIC", "CHARACTERVISIONRENGE", 1);
    kOut.Bool("GRAPHIC", "GLOWEFFECT", false);
    kOut.Int("GRAPHIC", "TEXTUREDETAIL", 0);
    kOut.Float("SOUND", "BACKGROUNDSOUND", 0.5f);
    kOut.Float("SOUND", "EFFECTSOUND", 0.5f);
    kOut.Bool("SOUND", "ENABLEBACKGROUNDSOUND", true);
    kOut.Bool("SOUND", "ENABLEEFFECTSOUND", true);
    kOut.Int("CAMERA", "LANDCAMERA", 0);
    kOut.Int("CAMERA", "OCEANCAMERA", 0);
    for (const GameKey& kKey : s_akGameKeys)
    {
        // A negative iWritten marks a key that is left out of the default file; LoadCameraGame
        // then falls back to the key's bLoadDefault.
        if (kKey.iWritten >= 0)
            kOut.Bool("GAME", kKey.pcKey, kKey.iWritten != 0);
    }
    for (std::uint32_t i = 0; i < 15; ++i)
        kOut.Float("VISION", s_apcVisionKeys[i], m_afVisionMultipliers[i]);
    kOut.Float("VISION", "CHARACTER_L", m_afCharacterTiers[0]);
    kOut.Float("VISION", "CHARACTER_M", m_afCharacterTiers[1]);
    kOut.Float("VISION", "CHARACTER_H", m_afCharacterTiers[2]);
}

// Picks the screen mode from the common file, or from the default file when there is no common
// one, and hands it to the screen settings. It also selects that mode in CAppDisplayModeList,
// which is created here if nothing used it earlier.
void CAppGameOptions::ReadStartupScreenMode()
{
    const char* pcSource = nullptr;
    if (IsFileExist(m_kCommonFile.c_str()))
        pcSource = m_kCommonFile.c_str();
    else if (IsFileExist(m_kDefaultFile.c_str()))
        pcSource = m_kDefaultFile.c_str();
    // Reached when neither file exists, for instance when WriteDefaultFile had no option folder to
    // write to.
    if (!pcSource)
    {
        static const std::string s_kFormat = Utf8ToSystemText("%s 파일이 존재하지 않습니다.");
        char acText[800];
        std::snprintf(acText, sizeof(acText), s_kFormat.c_str(), m_kDefaultFile.c_str());
        OptionsFatal(acText, "ERROR");
        return;
    }
    char acResolution[256];
    GetINI_String(pcSource, "GRAPHIC", "RESOLUTION", acResolution, sizeof(acResolution), "DEFAULT");
    // Mode texts start with a number, so "DEFAULT" matches none of them and leads to the
    // first-mode fallback below.
    if (std::strcmp(acResolution, g_szIniMissingValue) == 0)
        std::strcpy(acResolution, "DEFAULT");
    const bool bWindowed = GetINI_Bool(pcSource, "GRAPHIC", "WINDOWSCREEN", false);

    CAppDisplayModeList* pkModes = CAppDisplayModeList::GetInstance();
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    std::uint32_t uiBits = 0;
    if (!pkModes->FindMode(acResolution, uiWidth, uiHeight, uiBits))
    {
        // GetModeText gives an empty text for an empty list, so the second FindMode fails as well
        // and the fatal message follows.
        const std::string kFirst = pkModes->GetModeText(0);
        if (!pkModes->FindMode(kFirst.c_str(), uiWidth, uiHeight, uiBits))
        {
            OptionsFatal("Cann't Search Screen Resolution!!\nExit Game!!", "ERROR");
            return;
        }
        // The replacement goes back into the file that was read, so the next start finds a
        // resolution that matches.
        WriteBatch kOut(pcSource);
        kOut.String("GRAPHIC", "RESOLUTION", kFirst.c_str());
    }
    if (CAppScreenSettings* pkScreen = CAppScreenSettings::GetInstancePointer())
    {
        pkScreen->m_uiScreenWidth = uiWidth;
        pkScreen->m_uiScreenHeight = uiHeight;
        // 1024 x 768 gives about 1.333; a height of 0 gives 0 instead of a division by zero.
        pkScreen->m_fAspectRatio = uiHeight ? static_cast<float>(uiWidth) / static_cast<float>(uiHeight) : 0.0f;
        // The file stores "windowed" while the screen settings store "full screen", hence the
        // negation.
        pkScreen->m_bFullScreen = !bWindowed;
    }
    // Reduced to two values: 0 stays 0, and any other number, like a missing key, gives 1.
    m_iStartupTextureDetail = GetINI_Int(pcSource, "GRAPHIC", "TEXTUREDETAIL", 1) != 0 ? 1 : 0;
}

void CAppGameOptions::LoadProjectileSettings()
{
    std::memset(m_acUserTracerTexture, 0, sizeof(m_acUserTracerTexture));
    std::memset(m_acMonsterTracerTexture, 0, sizeof(m_acMonsterTracerTexture));
    const std::string kFile = GetOptionSettingFile("ProjectileSetting.ini");
    const char* pcFile = kFile.c_str();
    // A missing number loads as -1, so users of these three fields must expect it. The two tracer
    // flags below default to on.
    m_iProjectileEffectDistance = GetINI_Int(pcFile, "PROJECTILE_SETTING", "PROJECTILE_EFFECT_DISTANCE", -1);
    m_iTracerWidth = GetINI_Int(pcFile, "PROJECTILE_SETTING", "TRACER_WIDTH", -1);
    m_iTracerLength = GetINI_Int(pcFile, "PROJECTILE_SETTING", "TRACER_LENGTH", -1);
    GetINI_String(pcFile, "PROJECTILE_SETTING", "TRACER_USER_TEX", m_acUserTracerTexture, sizeof(m_acUserTracerTexture),
                  g_szIniMissingValue);
    GetINI_String(pcFile, "PROJECTILE_SETTING", "TRACER_MON_TEX", m_acMonsterTracerTexture,
                  sizeof(m_acMonsterTracerTexture), g_szIniMissingValue);
    m_bUserTracer = GetINI_Bool(pcFile, "PROJECTILE_SETTING", "TRACER_USE_USER", true);
    m_bMonsterTracer = GetINI_Bool(pcFile, "PROJECTILE_SETTING", "TRACER_USE_MON", true);
}

// Returns false without changing any option when the file is missing, which lets a caller try
// another source. It does not call ApplyAll, so the caller has to.
bool CAppGameOptions::LoadGraphicSound(const char* pcFile)
{
    if (!pcFile || !*pcFile || !IsFileExist(pcFile))
        return false;
    char acResolution[256];
    GetINI_String(pcFile, "GRAPHIC", "RESOLUTION", acResolution, sizeof(acResolution), "DEFAULT");
    if (std::strcmp(acResolution, g_szIniMissingValue) == 0)
        std::strcpy(acResolution, "DEFAULT");
    SetText(eResolution, acResolution);
    const bool bWindowed = GetINI_Bool(pcFile, "GRAPHIC", "WINDOWSCREEN", true);
    // A missing level reads as -1 and is brought into the item's range by SetClampedInt below.
    const std::int32_t iShadow = GetINI_Int(pcFile, "GRAPHIC", "SHADOW", -1);
    const std::int32_t iOcean = GetINI_Int(pcFile, "GRAPHIC", "OCEAN", -1);
    const std::int32_t iVision = GetINI_Int(pcFile, "GRAPHIC", "VISIONRANGE", -1);
    const std::int32_t iLongRange = GetINI_Int(pcFile, "GRAPHIC", "CHARACTERVISIONRENGE", -1);
    // The glow stays what the common file says, whatever file is loaded.
    const bool bGlow = GetINI_Bool(m_kCommonFile.c_str(), "GRAPHIC", "GLOWEFFECT", false);
    const std::int32_t iTexture = GetINI_Int(pcFile, "GRAPHIC", "TEXTUREDETAIL", 1);
    // Despite its name, this item holds the windowed flag: true means a window, and Save writes it
    // back to WINDOWSCREEN unchanged.
    SetBool(eFullModeChange, bWindowed);
    SetClampedInt(eShadow, iShadow);
    SetClampedInt(eOcean, iOcean);
    SetClampedInt(eVisionRange, iVision);
    SetClampedInt(eLongRange, iLongRange);
    SetClampedInt(eTextureDetail, iTexture);
    SetBool(eGlow, bGlow);
    LoadSoundSection(pcFile);
    return true;
}

void CAppGameOptions::LoadSoundSection(const char* pcFile)
{
    // A missing volume counts as above the range, so it loads as the maximum.
    const float fBgm = GetINI_Float(pcFile, "SOUND", "BACKGROUNDSOUND", 2.0f);
    const float fEffect = GetINI_Float(pcFile, "SOUND", "EFFECTSOUND", 2.0f);
    // A missing music or effect flag loads as off, whereas a missing environment flag loads as on
    // with volume 0.5. The file made by WriteDefaultFile has no environment keys, so those
    // fallbacks are what it gives.
    const bool bBgmOn = GetINI_Bool(pcFile, "SOUND", "ENABLEBACKGROUNDSOUND", false);
    const bool bEffectOn = GetINI_Bool(pcFile, "SOUND", "ENABLEEFFECTSOUND", false);
    const float fEnvironment = GetINI_Float(pcFile, "SOUND", "ENVIRONMENTSOUND", 0.5f);
    const bool bEnvironmentOn = GetINI_Bool(pcFile, "SOUND", "ENABLEENVIRONMENTSOUND", true);
    SetClampedFloat(eBgmVolume, fBgm);
    SetClampedFloat(eEffectVolume, fEffect);
    SetClampedFloat(eEnvironmentVolume, fEnvironment);
    SetBool(eEnvironmentOn, bEnvironmentOn);
    SetBool(eBgmOn, bBgmOn);
    SetBool(eEffectOn, bEffectOn);
}

// Unlike LoadGraphicSound this ends with ApplyAll, so graphic and sound values stored beforehand
// are applied along with the camera and game ones.
bool CAppGameOptions::LoadCameraGame(const char* pcFile)
{
    if (!pcFile || !*pcFile || !IsFileExist(pcFile))
        return false;
    const std::int32_t iLand = GetINI_Int(pcFile, "CAMERA", "LANDCAMERA", -1);
    const std::int32_t iOcean = GetINI_Int(pcFile, "CAMERA", "OCEANCAMERA", -1);
    SetClampedInt(eLandCamera, iLand);
    SetClampedInt(eOceanCamera, iOcean);
    for (const GameKey& kKey : s_akGameKeys)
        SetBool(kKey.eItem, GetINI_Bool(pcFile, "GAME", kKey.pcKey, kKey.bLoadDefault));
    ApplyAll();
    return true;
}

void CAppGameOptions::LoadAll()
{
    // The two halves fall back separately: failing to load the account's camera and game options
    // does not discard graphics and sound read from the common file.
    if (!LoadGraphicSoundCommon())
        LoadGraphicSoundDefaults();
    if (!LoadCameraGameAccount())
        LoadCameraGameDefaults();
    ApplyAll();
}

void CAppGameOptions::LoadAllAtFullRange()
{
    LoadAll();
    // Set after LoadAll, which would otherwise overwrite them, and applied again because LoadAll
    // has already applied the loaded ranges. The files are untouched here, but a later Save writes
    // these 2s to the common file.
    SetInt(eVisionRange, 2);
    SetInt(eLongRange, 2);
    ApplyAll();
}

// Writes the current values, whether they sit in data items or in the initial values. Graphics and
// sound are shared by all accounts; camera and game keys go to the account's own file.
void CAppGameOptions::Save()
{
    if (!HasOptionSettingFolder())
        return;
    {
        // The inner block ends this batch before the account file is considered, so its failure is
        // logged even when Save returns early.
        WriteBatch kOut(m_kCommonFile.c_str());
        kOut.String("GRAPHIC", "RESOLUTION", GetText(eResolution).c_str());
        kOut.Int("GRAPHIC", "SHADOW", SavedLevel(GetInt(eShadow)));
        kOut.Int("GRAPHIC", "OCEAN", SavedLevel(GetInt(eOcean)));
        kOut.Int("GRAPHIC", "VISIONRANGE", SavedLevel(GetInt(eVisionRange)));
        kOut.Int("GRAPHIC", "CHARACTERVISIONRENGE", SavedLevel(GetInt(eLongRange)));
        kOut.Bool("GRAPHIC", "WINDOWSCREEN", GetBool(eFullModeChange));
        kOut.Bool("GRAPHIC", "GLOWEFFECT", GetBool(eGlow));
        kOut.Int("GRAPHIC", "TEXTUREDETAIL", GetInt(eTextureDetail));
        kOut.Bool("SOUND", "ENABLEBACKGROUNDSOUND", GetBool(eBgmOn));
        kOut.Bool("SOUND", "ENABLEEFFECTSOUND", GetBool(eEffectOn));
        kOut.Bool("SOUND", "ENABLEENVIRONMENTSOUND", GetBool(eEnvironmentOn));
        kOut.Float("SOUND", "BACKGROUNDSOUND", GetFloat(eBgmVolume));
        kOut.Float("SOUND", "EFFECTSOUND", GetFloat(eEffectVolume));
        kOut.Float("SOUND", "ENVIRONMENTSOUND", GetFloat(eEnvironmentVolume));
    }
    // Without an account there is no place for the camera and game options, so they are not saved.
    if (m_kAccountFile.empty())
        return;
    WriteBatch kOut(m_kAccountFile.c_str());
    kOut.Int("CAMERA", "LANDCAMERA", GetInt(eLandCamera));
    kOut.Int("CAMERA", "OCEANCAMERA", GetInt(eOceanCamera));
    for (const GameKey& kKey : s_akGameKeys)
        kOut.Bool("GAME", kKey.pcKey, GetBool(kKey.eItem));
}

// eItem indexes the arrays directly here and in the other getters and setters, so it must be below
// eItemCount. An item of another data type is passed over in favour of the initial value.
bool CAppGameOptions::GetBool(Item eItem) const
{
    if (const CAppDataItem* pkItem = m_apkItems[eItem]; pkItem && pkItem->IsDataType(eBOOL))
        return static_cast<const CAppBoolData*>(pkItem)->GetValue();
    return m_auiInitial[eItem] != 0;
}

// Both integer types are accepted and read as signed; a stored 4294967295 comes back as -1 from
// the initial value.
std::int32_t CAppGameOptions::GetInt(Item eItem) const
{
    if (const CAppDataItem* pkItem = m_apkItems[eItem];
        pkItem && (pkItem->IsDataType(eINT) || pkItem->IsDataType(eUINT)))
        return static_cast<const CAppNumericData*>(pkItem)->GetInt();
    return static_cast<std::int32_t>(m_auiInitial[eItem]);
}

float CAppGameOptions::GetFloat(Item eItem) const
{
    if (const CAppDataItem* pkItem = m_apkItems[eItem]; pkItem && pkItem->IsDataType(eFLOAT))
        return static_cast<const CAppNumericData*>(pkItem)->GetFloat();
    float f;
    // Copies the bits that FloatBits stored: 0x3F800000 becomes 1.0. A cast would give the
    // integer's value instead.
    std::memcpy(&f, &m_auiInitial[eItem], sizeof(f));
    return f;
}

std::string CAppGameOptions::GetText(Item eItem) const
{
    if (const CAppDataItem* pkItem = m_apkItems[eItem]; pkItem && pkItem->IsDataType(eSTRING))
        return static_cast<const CAppStringData*>(pkItem)->GetText();
    // There is one initial text for all items, and SetText fills it for eResolution only.
    return m_kInitialText;
}

// Once the item exists only the item is written; the initial value keeps its old content and is no
// longer what GetBool returns for a boolean item.
void CAppGameOptions::SetBool(Item eItem, bool bValue)
{
    if (CAppDataItem* pkItem = m_apkItems[eItem])
        pkItem->SetBoolValue(bValue);
    else
        m_auiInitial[eItem] = bValue;
}

void CAppGameOptions::SetInt(Item eItem, std::int32_t iValue)
{
    if (CAppDataItem* pkItem = m_apkItems[eItem])
        pkItem->SetIntValue(static_cast<std::uint32_t>(iValue));
    else
        m_auiInitial[eItem] = static_cast<std::uint32_t>(iValue);
}

void CAppGameOptions::SetFloat(Item eItem, float fValue)
{
    // The float travels through the integer setter as its bit pattern, the same form the initial
    // values use.
    if (CAppDataItem* pkItem = m_apkItems[eItem])
        pkItem->SetIntValue(CAppNumericData::FloatBits(fValue));
    else
        m_auiInitial[eItem] = CAppNumericData::FloatBits(fValue);
}

void CAppGameOptions::SetText(Item eItem, const char* pcText)
{
    // Without a data item the text of anything but eResolution is dropped; a null text then
    // becomes an empty one.
    if (CAppDataItem* pkItem = m_apkItems[eItem])
        pkItem->SetText(pcText);
    else if (eItem == eResolution)
        m_kInitialText = pcText ? pcText : "";
}

void CAppGameOptions::SetClampedInt(Item eItem, std::int32_t iValue)
{
    const ItemSpec& kSpec = s_akItems[eItem];
    // The limits are stored as floats and cut to whole numbers here. With a range of 0 to 2, for
    // example, -1 becomes 0 and 5 becomes 2.
    SetInt(eItem, std::clamp(iValue, static_cast<std::int32_t>(kSpec.fMin), static_cast<std::int32_t>(kSpec.fMax)));
}

void CAppGameOptions::SetClampedFloat(Item eItem, float fValue)
{
    // Volumes use the fixed range 0 to 1 and do not consult the item's table limits, so the 2.0
    // read for a missing music volume becomes 1.0.
    SetFloat(eItem, std::clamp(fValue, 0.0f, 1.0f));
}
