// CAppGameOptions: the player's client options. Each option is a typed data item ("DID_OT_...") the options window
// binds to; the record reads them from and writes them to the settings folder's files ("CommonOption.ini" for
// graphics and sound, "DefualtOption.ini" for the defaults, the account's file for camera and game options, and
// the read-only "%sProjectileSetting.ini"), pushes them into the game's systems (ApplyAll and its steps, through
// the installed CAppOptionsTarget), and answers the option queries of the rest of the client.
//
// An AppSingletonBase singleton. The constructor runs at the client's start-up, before any window: it writes the
// defaults file when missing and fills the screen settings from the saved screen mode (which may end the process,
// see CAppOptionsFatal). The data items, their observers and the developer group are made by InitDataItems at
// the client's data-item binding step; until then the accessors answer the items' initial values. Write failures
// are logged once per save. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "AppSingletonBase.h"

class CAppDataItem;
class CAppDataObserver;
class CAppKeyMapTable;
class CAppOptionsTarget;
class UIEditBox;
class UIListControl;
class UIObjectBase;
class UIScrollBar;

class CAppGameOptions : public AppSingletonBase<CAppGameOptions>
{
public:
    // The option items, in the order of their table.
    enum Item : std::uint32_t
    {
        eOptionTab,
        eResolution,
        eResolutionIndex,
        eResolutionList,
        eFullModeChange, // true = windowed
        eShadow,
        eGlow,
        eOcean,
        eVisionRange,
        eLongRange,
        eTextureDetail,
        eBgmVolume,
        eEffectVolume,
        eEnvironmentVolume,
        eBgmOn,
        eEffectOn,
        eEnvironmentOn,
        eLandCamera,
        eOceanCamera,
        eMouseReverse, // first item of the [GAME] table
        eTradeRefuse,
        ePlayerAutoSkill,
        eOceanAutoAcquisition,
        eShowPlayerName,
        eShowGuildName,
        eShowHonor,
        eShowNpcName,
        eShowOneSelfName,
        eShowMonsterName,
        eShowMagicEffect,
        eShowCallTime,
        eShowDocument,
        eShowTutorial,
        eShowOcean,
        ePartyRefuse,
        eShowHpMpBar,
        eShowKeyMap,
        eShowFlag,
        eShowGuildEmblem,
        eShowHat,
        eShowCloak,
        eItemLooting,
        eExp,
        eCameraShake,
        eItemCount
    };
    static constexpr std::uint32_t KEY_ROWS = 49;
    enum DistanceKind : std::uint32_t
    {
        eObjectDistance,
        eTreeDistance,
        eTreeSwitchDistance,
        eBuildingDistance,
        eEffectDistance,
        eDistanceKindCount
    };

    static CAppGameOptions* GetInstance();
    ~CAppGameOptions() override;

    // The systems the apply steps reach (null: none); the caller keeps ownership.
    static void SetTarget(CAppOptionsTarget* pkTarget);
    static CAppOptionsTarget* GetTarget();

    // The account's options file: settings folder + the account name + ".ini", "@ZR" written "_ZR" and every
    // character other than letters, digits, '@', '.', '_' and '-' written '_'. An empty name clears the path.
    void SetAccountFile(const char* pcAccount);
    const char* GetAccountFile() const { return m_kAccountFile.c_str(); }
    const char* GetCommonFile() const { return m_kCommonFile.c_str(); }
    const char* GetDefaultFile() const { return m_kDefaultFile.c_str(); }

    // Start-up steps of the constructor, public for the tests of their files.
    void InitDistanceTiers();
    void InitFilePaths();
    // Writes the defaults file when it does not exist.
    void WriteDefaultFile();
    // The screen settings from the saved screen mode (common file, else defaults file); the texture level.
    void ReadStartupScreenMode();
    void LoadProjectileSettings();
    // The texture-detail level the start-up read chose (1 normal, 0 low).
    std::int32_t GetStartupTextureDetail() const { return m_iStartupTextureDetail; }

    // The data items, the resolution list, the observers and the developer group (once).
    void InitDataItems();
    void CreateDataItems();
    void AttachObservers();
    void RegisterDevData();
    CAppDataItem* GetItem(Item eItem) const { return m_apkItems[eItem]; }
    static const char* GetItemName(Item eItem);

    // Loads: false when the file does not exist (nothing changes).
    bool LoadGraphicSound(const char* pcFile);
    bool LoadCameraGame(const char* pcFile); // applies all after loading
    void LoadAll();
    void LoadAllAtFullRange();
    bool LoadGraphicSoundDefaults() { return LoadGraphicSound(m_kDefaultFile.c_str()); }
    bool LoadCameraGameDefaults() { return LoadCameraGame(m_kDefaultFile.c_str()); }
    bool LoadGraphicSoundCommon() { return LoadGraphicSound(m_kCommonFile.c_str()); }
    bool LoadCameraGameAccount() { return LoadCameraGame(m_kAccountFile.c_str()); }
    void Save();

    // Applying (the steps of ApplyAll, in its order).
    void ApplyAll();
    void ApplyResolution();
    void ApplyWindowMode();
    void ApplyShadow();
    void ApplyGlow();
    void ApplyOcean();
    void ApplyCullingDistances();
    void ApplySoundVolumes();
    void ApplyCameraAutoRevert();
    void ApplyActorDistance();
    void ApplyMouseReverse();
    void ApplyTextureDetail();
    void ApplyShowCallTime();
    void ApplyCameraOption() { ApplyCameraAutoRevert(); }
    // The view groups again after a map was loaded: shadow, glow, water, culling and actor distances, the heads.
    void ApplyViewSettings();
    void ResetForCharacterSelect();
    // The scene's per-map culling tiers: kind 2 object, 3 tree, 1 or 11 building, 12 effect (others ignored);
    // tier 2 takes the first distance, tier 1 the second, tier 0 the third.
    void SetCullingDistances(std::int32_t iKind, float fFirst, float fSecond, float fThird);
    void SetTreeSwitchDistances(float fFirst, float fSecond, float fThird);
    float GetCullingDistance(DistanceKind eKind, std::uint32_t uiTier) const { return m_afDistances[eKind][uiTier]; }

    // The options window.
    void SetupKeyMapPage();
    void RefreshKeyMapList();
    void StoreKeyMapList();
    void SetKeyFromEditBox(UIEditBox* pkEditBox);
    // The key box (column 1 of a row of the key list) at that address, or null; the address is only compared.
    UIEditBox* FindKeyBox(const void* pvAddress) const;
    void ClearDuplicateKey(const char* pcKey, std::int32_t iSkipRow);
    void OnKeyBoxFocus(UIObjectBase* pkControl, bool bGained);
    void RaiseEffectVolume() { StepVolume(eEffectVolume, 0.1f); }
    void LowerEffectVolume() { StepVolume(eEffectVolume, -0.1f); }
    void RaiseBgmVolume() { StepVolume(eBgmVolume, 0.1f); }
    void LowerBgmVolume() { StepVolume(eBgmVolume, -0.1f); }
    void RaiseEnvironmentVolume() { StepVolume(eEnvironmentVolume, 0.1f); }
    void LowerEnvironmentVolume() { StepVolume(eEnvironmentVolume, -0.1f); }
    void SelectResolutionIndex(std::int32_t iIndex);
    bool GetSelectedResolution(std::uint32_t& uiWidth, std::uint32_t& uiHeight);
    void RebuildHotKeys();
    void SaveHotKeyFile();
    CAppDataItem* GetKeyList() const { return m_pkKeyList; }
    UIListControl* GetKeyListControl() const { return m_pkKeyListControl; }

    // Accessors.
    std::int32_t GetProjectileEffectDistance() const { return m_iProjectileEffectDistance; }
    std::int32_t GetTracerWidth() const { return m_iTracerWidth; }
    std::int32_t GetTracerLength() const { return m_iTracerLength; }
    const char* GetUserTracerTexture() const { return m_acUserTracerTexture; }
    const char* GetMonsterTracerTexture() const { return m_acMonsterTracerTexture; }
    bool IsUserTracerOn() const { return m_bUserTracer; }
    bool IsMonsterTracerOn() const { return m_bMonsterTracer; }
    float GetActorCullingDistance() const { return m_fActorDistance; }
    bool IsWindowed() const { return GetBool(eFullModeChange); }
    std::int32_t GetVisionRange() const { return GetInt(eVisionRange); }
    bool IsBgmOn() const { return GetBool(eBgmOn); }
    bool IsEffectSoundOn() const { return GetBool(eEffectOn); }
    bool IsEnvironmentSoundOn() const { return GetBool(eEnvironmentOn); }
    void SetBgmOn(bool bOn) { SetBool(eBgmOn, bOn); }
    void SetEffectSoundOn(bool bOn) { SetBool(eEffectOn, bOn); }
    void SetEnvironmentSoundOn(bool bOn) { SetBool(eEnvironmentOn, bOn); }
    void SetBgmVolume(float fVolume) { SetFloat(eBgmVolume, fVolume); }
    void SetEffectVolume(float fVolume) { SetFloat(eEffectVolume, fVolume); }
    void SetEnvironmentVolume(float fVolume) { SetFloat(eEnvironmentVolume, fVolume); }
    bool IsTradeRefused() const { return GetBool(eTradeRefuse); }
    bool IsOceanAutoAcquisitionOn() const { return GetBool(eOceanAutoAcquisition); }
    bool IsPlayerNameShown() const { return GetBool(eShowPlayerName); }
    bool IsGuildNameShown() const { return GetBool(eShowGuildName); }
    bool IsNpcNameShown() const { return GetBool(eShowNpcName); }
    bool IsMonsterNameShown() const { return GetBool(eShowMonsterName); }
    bool IsOwnNameShown() const { return GetBool(eShowOneSelfName); }
    bool IsGuildEmblemShown() const { return GetBool(eShowGuildEmblem); }
    bool IsDocumentShown() const { return GetBool(eShowDocument); }
    bool IsTutorialShown() const { return GetBool(eShowTutorial); }
    bool IsPartyRefused() const { return GetBool(ePartyRefuse); }
    bool IsHpMpBarShown() const { return GetBool(eShowHpMpBar); }
    bool IsKeyMapShown() const { return GetBool(eShowKeyMap); }
    bool IsCameraShakeOn() const { return GetBool(eCameraShake); }
    bool IsHatShown() const { return GetBool(eShowHat); }
    bool IsCloakShown() const { return GetBool(eShowCloak); }
    bool IsItemLootingShown() const { return GetBool(eItemLooting); }
    bool IsExpShown() const { return GetBool(eExp); }
    bool GetShowFlagSnapshot() const { return m_bShowFlag; }
    float GetNpcTier(std::uint32_t uiTier) const { return m_afNpcTiers[uiTier]; }

    // Item values (the initial value while the items do not exist).
    bool GetBool(Item eItem) const;
    std::int32_t GetInt(Item eItem) const;
    float GetFloat(Item eItem) const;
    std::string GetText(Item eItem) const;
    // Set and notify; numbers are stored as given (the loaders clamp).
    void SetBool(Item eItem, bool bValue);
    void SetInt(Item eItem, std::int32_t iValue);
    void SetFloat(Item eItem, float fValue);
    void SetText(Item eItem, const char* pcText);

private:
    CAppGameOptions();
    void StepVolume(Item eVolume, float fStep);
    // "DID_HOTKEY_DATALIST" with its 49 empty rows, once the data registry exists.
    void CreateKeyList();
    void SetClampedInt(Item eItem, std::int32_t iValue);
    void SetClampedFloat(Item eItem, float fValue);
    void LoadSoundSection(const char* pcFile);
    void ApplyHead();

    std::string m_kAccountFile;
    std::string m_kCommonFile;
    std::string m_kDefaultFile;
    std::array<std::array<float, 3>, eDistanceKindCount> m_afDistances{};
    std::array<float, 15> m_afVisionMultipliers{};
    float m_fActorDistance = 10000.0f;
    std::array<float, 3> m_afCharacterTiers{};
    std::array<float, 3> m_afNpcTiers{};
    std::int32_t m_iProjectileEffectDistance = -1;
    std::int32_t m_iTracerWidth = -1;
    std::int32_t m_iTracerLength = -1;
    char m_acUserTracerTexture[512] = {};
    char m_acMonsterTracerTexture[512] = {};
    bool m_bUserTracer = true;
    bool m_bMonsterTracer = true;
    bool m_bShowFlag = false;
    std::int32_t m_iStartupTextureDetail = 1;
    // Initial values kept for the accessors before the items exist.
    std::array<std::uint32_t, eItemCount> m_auiInitial{};
    std::string m_kInitialText; // the resolution text
    std::array<CAppDataItem*, eItemCount> m_apkItems{};
    std::array<CAppDataObserver*, 7> m_apkObservers{};

    CAppDataItem* m_pkKeyList = nullptr;
    UIListControl* m_pkKeyListControl = nullptr;
    UIScrollBar* m_pkKeyScrollBar = nullptr;
    std::array<std::string, KEY_ROWS> m_akKeyLabels;
};
