// CAppCharacterStatusWindow: the player character's own status and the model of the character information window
// and the land gauges: one "DID_AVATAR_" data item per shown value, the server's 55-entry statistic table, the
// two combo pages, the experience percentages, the stat-point and stat-reset requests and the recently-hit timer.
// GetLevel is the one source of the land (0) and sea (1) levels every other system reads.
//
// The parameter and download families feed it through the client's links; what it asks of systems outside the
// login library (messages, the level-up effect, the option that shows experience gains, refreshes that follow a
// level change) goes through CAppStatusWindowServices, whose operations are pure: until the client installs its own
// a stand-in says so in the debug log once and answers neutrally (nothing sent or shown, land). Statistic
// indexes outside 0-54 and class types above 20 are ignored. Created on first use. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"
#include "NiRefPtr.h"

class UIObjectBase;

class CAppStatusWindowServices
{
public:
    virtual ~CAppStatusWindowServices() = default;
    // The string-table entry of the key for the player, formatted with the argument when there is one.
    virtual void ShowGameMessage(const char* pcKey, const char* pcArg) = 0;
    // The option that shows experience gains.
    virtual bool IsShowExpOn() = 0;
    // The level-up effect on the player's actor, then the systems that follow the levels.
    virtual void OnLevelChanged(int32_t iKind, const char* pcEffectFile) = 0;
    // The stat requests of the parameter family: 31 the stat reset, 34 one stat point.
    virtual bool SendStatReset() = 0;
    virtual bool SendStatPoint(uint8_t ucStat) = 0;
    // The current world type (0 land, 2 sea, ...).
    virtual int32_t GetWorldType() = 0;
};

class CAppCharacterStatusWindow : public AppSingletonBase<CAppCharacterStatusWindow>
{
public:
    static constexpr int32_t STAT_COUNT = 55;
    static constexpr int32_t CLASS_COUNT = 21;
    static constexpr float COMBAT_TIME = 10.0f;

    CAppCharacterStatusWindow();
    ~CAppCharacterStatusWindow() override;
    static CAppCharacterStatusWindow* GetInstance();
    // The services the window asks (null restores the neutral ones); the caller keeps ownership.
    static void SetServices(CAppStatusWindowServices* pkServices);

    void SetIdentity(uint32_t uiIdentity);
    void SetName(const char* pcName);
    // The character's name (empty before the character data came).
    const char* GetName() const;
    void SetFeature(uint32_t uiFeature);
    uint32_t GetFeature() const { return m_uiFeature; }
    void SetEquip(uint32_t uiEquip);
    // Race byte 0 is human; every other byte shows the unknown race text.
    void SetRaceType(uint32_t uiRace);
    // The class and its origin class; ignored above 20.
    void SetClassType(int32_t iClass);
    // 0 male, 1 female; another value keeps the text it had.
    void SetSexType(int32_t iSex);
    int32_t GetClassType() const { return m_iClassType; }
    int32_t GetOriginClassType() const { return m_iOriginClass; }
    int32_t GetSexType() const { return m_iSexType; }

    // HP is shown clamped to 0..maximum; the last HP given is re-applied when the maximum changes. ACT is not
    // clamped.
    void SetHP(int32_t iHP);
    void SetMaxHP(int32_t iMax);
    void SetACT(int32_t iACT);
    void SetMaxACT(int32_t iMax);
    int32_t GetLastHP() const { return m_iLastHP; }
    int32_t GetHP() const { return m_iHP; }
    int32_t GetACT() const { return m_iACT; }
    int32_t GetMaxHP() const { return m_iMaxHP; }
    int32_t GetMaxACT() const { return m_iMaxACT; }

    // Kind 0 land, 1 sea; 255 (level) or -1 (experience) for another kind.
    void SetLevel(int32_t iKind, uint8_t ucLevel);
    uint8_t GetLevel(int32_t iKind) const;
    void SetExperience(int32_t iKind, double dExperience);
    double GetExperience(int32_t iKind) const;
    // The share of the level already earned, in percent; 0 for 0 experience, past the level table or for a level
    // whose end equals its start.
    static float Percent(double dExperience, int32_t iKind, uint8_t ucLevel);
    // The same between a level's start and end (a negative end: past the table).
    static float Percent(double dExperience, double dStart, double dEnd);

    void SetStat(int32_t iIndex, int32_t iValue);
    int32_t GetStat(int32_t iIndex) const;
    void SetBaseStats(const uint16_t (&ausStats)[8]);
    // The stat and resistance items, both combo pages and the maxima from the table.
    void RefreshStats();
    // Side 0 left, 1 right: pages 0, 1, 2, 3, 5, then 0 again.
    void CyclePage(int32_t iSide);
    int32_t GetPage(int32_t iSide) const;
    void SetPage(int32_t iSide, int32_t iPage);

    void SetStatusPoint(uint32_t uiPoints);
    uint32_t GetStatusPoint() const { return m_uiStatusPoints; }
    // The six stat buttons are shown while points are left.
    bool AreStatButtonsShown() const { return m_bStatButtonsShown; }
    // Finds the six increase buttons (with their tooltip types) and the reset button in "UID_CHARINFOACTIONFAMEVIEW";
    // the buttons show while stat points are left, the reset button is disabled while IsResetEnabled is false; the
    // experience bars of the screen width show. Nothing without the form.
    void BindControls();
    void SetInitStatusPoint(uint32_t uiCount);
    // The server's reset count: the low 16 bits are stored, nothing else changes.
    void SetInitStatusPointValue(uint32_t uiCount);
    // The reset button is enabled with resets left and stats other than the origin class's base values.
    bool IsResetEnabled() const;
    // Sends the stat reset when resets are left, else tells the player there are none.
    void RequestStatusReset();
    // Sends one stat point for STR, DEX, CON, INT, WIS or VOL (0-5); false for another stat.
    bool RequestStatPoint(int32_t iStat);

    // Whether the character meets the item's requirements, by the category of its kind: equipment (class, both
    // levels, sex), ship parts (sea level), accessories (class, land level), bullets and shells (their level
    // limit), random boxes (both levels); other categories pass. An unknown code fails.
    bool CanUseItemCode(const char* pcCode) const;

    // Save point 0 or 1: its code and the key of its map, as the character download gives them.
    void SetSavePoint(int32_t iPoint, const char* pcCode, const char* pcMapKey);
    const char* GetSavePointCode(int32_t iPoint) const;
    const char* GetSavePointMapKey(int32_t iPoint) const;
    // The display name of save point 0 or 1's map (by resource name, else area code), or the text of
    // "SAVEPOINT_MSG3" when no map has that key.
    std::string GetSavePointMapName(int32_t iPoint) const;

    // The land and sea gauge animations ("UID_LAND_GAGEBARANIMATION_HP"/"_MP", "UID_SEA_GAGEBARANIMATION_HP"/
    // "_MP") stop and hide, each pair only when both are animated images. Every level change runs it.
    void StopGaugeAnimations();
    // The experience bars of the screen width (1600, 1280 or 1024 and wider; none below) and the combat and naval
    // bars: each side shows its penalty bar while the penalty applies to it (land in a land world with forLand,
    // sea in a sea world without it), else its normal bar.
    void SetExperienceBars(bool bPenalty, int32_t iScreenWidth, bool bForLand);

    // false keeps where "UID_CHARINFOACTIONFAMEVIEW" stands on the screen, whether it is shown and the tab index
    // ("DID_AVATAR_UITABINDEX"); true puts the form back there, shows it again when it was shown (it is never hidden
    // here) and sets the tab index back. Windows that borrow the form (the crew window) call both. Nothing without
    // the form.
    void SaveOrRestoreWindowState(bool bRestore);

    // The stat modifiers of the character's buffs: an additive bonus and a multiplier for each of STAT_MOD_COUNT
    // indexes, 0 at the start; the buffs' stat-modifier messages add to them (and take their amounts off again).
    // Indexes outside 0 to STAT_MOD_COUNT - 1 are ignored and read 0.
    static constexpr int32_t STAT_MOD_COUNT = 174;
    void AddStatModifier(bool bMultiplier, int32_t iIndex, float fAmount);
    float GetStatModifier(bool bMultiplier, int32_t iIndex) const;
    // The skill cast time's two modifiers: the additive bonus and the multiplier of index CAST_TIME_MOD.
    static constexpr int32_t CAST_TIME_MOD = 19;

    // The character left the world: name, levels, experience, HP, ACT, stats, stat modifiers and points back to
    // none, without the level-change effects or messages, and no combat; the bound controls stay.
    void Reset();

    void StartCombatTimer() { m_fCombatTimer = COMBAT_TIME; }
    bool IsInCombat() const { return m_fCombatTimer != 0.0f; }
    void UpdateCombatTimer(float fDelta);

private:
    void ShowStatButtons(bool bShow);
    void RefreshResetButton();
    void CreateDataItems();
    void ShowHPGauge();
    void ShowACTGauge();
    void DrawPage(int32_t iSide);

    CAppDataItemSet m_kItems;
    int32_t m_aiStat[STAT_COUNT] = {};
    // The additive bonuses, then the multipliers.
    float m_afStatModifier[2][STAT_MOD_COUNT] = {};
    int32_t m_aiPage[2] = {0, 0};
    int32_t m_iClassType = 0;
    int32_t m_iOriginClass = 0;
    int32_t m_iSexType = 0;
    int32_t m_iLastHP = 0;
    int32_t m_iHP = 0;
    int32_t m_iMaxHP = 0;
    int32_t m_iACT = 0;
    int32_t m_iMaxACT = 0;
    uint8_t m_aucLevel[2] = {};
    uint32_t m_auiExperience[2] = {};
    uint32_t m_uiStatusPoints = 0;
    uint32_t m_uiInitStatusPoints = 0;
    uint32_t m_uiFeature = 0;
    bool m_bStatButtonsShown = false;
    NiRefPtr<UIObjectBase> m_aspStatButtons[6];
    NiRefPtr<UIObjectBase> m_spResetButton;
    float m_fCombatTimer = 0.0f;
    // The form as SaveOrRestoreWindowState(false) found it.
    struct SavedWindow
    {
        int16_t m_sX = 0;
        int16_t m_sY = 0;
        uint8_t m_ucShown = 0;
        int32_t m_iTabIndex = 0;
    };
    SavedWindow m_kSavedWindow;
    std::string m_akSaveCode[2];
    std::string m_akSaveMapKey[2];
    // Watches both level items; made after them and deleted before them.
    class LevelObserver;
    std::unique_ptr<LevelObserver> m_pkLevelObserver;
};
