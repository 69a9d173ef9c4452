// CAppTargetInfoSystem: the player's current target (one world object id, -1 for none). It asks the server to
// select or release a target (parameter family 120 and 125, through CAppWorldMapHooks), applies the answers,
// keeps the target window's data items ("DID_TARGET...") up to date, draws the HP bar's damage trail, shows the
// monster grade badge and the portrait, fills the buff and debuff icon lists and hands the target to the radar.
// Its controls sit on "UID_LAND_PCTARGET_VIEW"; every missing control leaves its feature silent.
//
// An AppSingletonBase singleton created on first use; it owns its gauge links and removes its data items when it
// goes. Main thread.
#pragma once

#include "AppSingletonBase.h"
#include "CAppDataItem.h"
#include "NiRefPtr.h"

#include <cstdint>
#include <string>

class CAppBoolData;
class CAppFloatData;
class CAppIconListData;
class CAppObjectBase;
class CAppStringData;
class CAppUIntData;
class UIAnimationImage;
class UIButton;
class UIForm;
class UIObjectBase;
class UIStateImage;
class UIStaticImage;

// Watches one gauge item; each change after the first draws a trail from the bar's old fraction to the new one.
class CAppTargetGaugeLink : public CAppDataObserver
{
public:
    CAppTargetGaugeLink() = default;
    ~CAppTargetGaugeLink() override;
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;

    void Bind(UIObjectBase* pkGauge, UIAnimationImage* pkTrail);
    void Release();
    UIObjectBase* GetGauge() const { return m_spGauge; }
    UIAnimationImage* GetTrail() const { return m_spTrail; }
    bool IsSkipNext() const { return m_bSkipNext; }

private:
    NiRefPtr<UIObjectBase> m_spGauge;
    NiRefPtr<UIAnimationImage> m_spTrail;
    bool m_bSkipNext = true;
};

class CAppTargetInfoSystem : public AppSingletonBase<CAppTargetInfoSystem>
{
public:
    // SelectTarget's answers.
    enum : int32_t
    {
        eSELECT_SAME = 1,
        eSELECT_SENT = 3,
        eSELECT_REFUSED = 4
    };
    static constexpr uint32_t BUFF_SLOTS = 11;
    static constexpr uint32_t DEBUFF_SLOTS = 10;

    CAppTargetInfoSystem();
    ~CAppTargetInfoSystem() override;
    static CAppTargetInfoSystem* GetInstance();

    int32_t GetTargetId() const { return m_iTargetID; }
    // The target's object from the registry; null without a target or when it is gone.
    CAppObjectBase* GetTargetObject() const;
    bool IsTarget(const CAppObjectBase* pkObject) const;
    // -1 when the target is not in the registry.
    int32_t GetTargetSecondId() const;
    UIForm* GetTargetView() const { return m_spView; }
    // The bound view holds the screen point while a target exists.
    bool IsPointOnView(int16_t sX, int16_t sY) const;
    bool IsSelectionLocked() const { return m_bLocked; }
    void LockSelection() { m_bLocked = true; }
    void UnlockSelection() { m_bLocked = false; }

    // 4 while locked; a null object sends the release request (3); the current target again gives 1 and sends
    // nothing; any other object is previewed and its select request sent (3).
    int32_t SelectTarget(CAppObjectBase* pkObject);
    // 4 also for an unknown id or an object of table type 8.
    int32_t SelectTargetById(uint32_t uiObjectID);
    // Asks the server to release the target (its send result), or clears it locally without a target or network.
    bool ReleaseTarget();
    void ClearTarget();
    void ApplyTarget(uint32_t uiObjectID, int32_t iLevel);
    void PreviewTarget(CAppObjectBase* pkObject);
    void SetTargetName(const char* pcName);
    void RefreshBuffIcons(uint32_t uiObjectID);
    void ClearBuffIcons();
    // The select (121) and release (126) answers.
    void OnSelectAnswer(int32_t iResult, uint32_t uiObjectID, int32_t iLevel);
    void OnReleaseAnswer(int32_t iResult);

    void BindControls();
    void Update();

    // The portrait file of a character resource row: with the class letter "#" a non-player first tries
    // "<folder><name>\<name>_<variant>.png" (bVariantExists tells whether it exists), else "<folder><name>\<name>.png";
    // a player with a class letter gets "<folder><name>\<name>_<letter>.png".
    static std::string BuildPortraitName(const char* pcFolder, const char* pcName, const char* pcVariant,
                                         char cClassLetter, bool bPlayer, bool bVariantExists);
    void LoadPortrait(uint32_t uiObjectID);

    CAppTargetGaugeLink& GetHPLink() { return m_kHPLink; }
    CAppTargetGaugeLink& GetDurabilityLink() { return m_kDurabilityLink; }
    UIStateImage* GetGradeBadge() const { return m_spGrade; }
    UIStaticImage* GetPortrait() const { return m_spPortrait; }

private:
    // The "TARGET_INFO" developer group over the seven items, when the developer settings ask for it.
    void AddDeveloperGroup();
    void BindGauges(CAppObjectBase* pkObject, int32_t iType);
    void RefreshGauges(CAppObjectBase* pkObject);
    void SetGauge(CAppFloatData* pkItem, float fMax, float fValue);

    int32_t m_iTargetID = -1;
    CAppBoolData* m_pkTargeting = nullptr;
    CAppStringData* m_pkName = nullptr;
    CAppFloatData* m_pkHP = nullptr;
    CAppUIntData* m_pkSerial = nullptr;
    CAppStringData* m_pkLevel = nullptr;
    CAppFloatData* m_pkDurability = nullptr;
    CAppStringData* m_pkPosition = nullptr;
    NiRefPtr<UIForm> m_spView;
    NiRefPtr<UIButton> m_spMenuButton;
    CAppTargetGaugeLink m_kHPLink;
    CAppTargetGaugeLink m_kDurabilityLink;
    bool m_bLocked = false;
    NiRefPtr<UIStaticImage> m_spPortrait;
    NiRefPtr<UIStateImage> m_spGrade;
    CAppIconListData* m_pkBuffIcons = nullptr;
    CAppIconListData* m_pkDebuffIcons = nullptr;
    float m_fShownHP = -1.0f;
    float m_fShownDurability = -1.0f;
    float m_fShownMaxHP = -1.0f;
    int32_t m_iPortraitType = -1;
};
