// UIIcon: one item, skill or other game object shown as a square picture with what the game draws over it: a
// stack count and a second number, a tint, masks, an outline, a corner mark, the cool-down and loading
// animations, the toggle effects and a blinking of the picture. It carries the object's item-information record
// for the information windows and the eight-byte icon name of its picture.
//
// The picture and every overlay are members the icon draws, updates and lays out itself, each with the icon as its
// parent; overlays are clones of the common UI resources, made on first use and kept for the icon's life (a
// resource that does not exist leaves the operation without effect). Icons never handle input themselves; icon
// sets do. Main thread only.
#pragma once

#include <cstdint>

#include "CAppIconData.h"
#include "UIObjectBase.h"

class UIAniStateImage;
class UIStaticImage;
class UIStaticText;

class UIIcon : public UIObjectBase
{
    NiDeclareTypeRecord(UIIcon, UIObjectBase)

public:
    static constexpr std::size_t NAME_SIZE = 8;
    enum BlinkPhase
    {
        BLINK_HIDDEN = 0,
        BLINK_SHOWN = 1,
        BLINK_OFF = 2
    };

    // The name is read as at most eight bytes (null: no name).
    explicit UIIcon(const char* pcIconName);
    ~UIIcon() override;

    void Draw(NiRenderer* pkRenderer) override;
    void Update(float fTime, float fDelta) override;
    void UpdateRect() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // Clones of every member this icon has, the name, record, size and blink state; the toggle-effect and
    // cool-down-shown flags are not copied.
    bool CopyTo(UIObjectBase* pkTarget) override;
    // eICON and eICONLIST.
    bool IsDataTypeSupported(nsDataType eType) override;
    bool OnDataChanged(CAppDataItem* pkItem) override;

    // The picture (null changes nothing) with a new transparent tint overlay of its size.
    void SetImage(UIObjectBase* pkPicture);
    UIObjectBase* GetImage() const { return m_spPicture; }
    void SetIconInfo(const CAppIconItemInfo& kInfo) { m_kInfo = kInfo; }
    const CAppIconItemInfo* GetIconInfo() const { return &m_kInfo; }
    CAppIconItemInfo* GetIconInfo() { return &m_kInfo; }
    // The eight bytes are equal.
    bool IsIconName(const char* pcName) const;
    const char* GetIconName() const { return m_acName; }
    void SetIconSize(std::int32_t iSize) { m_iIconSize = iSize; }
    std::int32_t GetIconSize() const { return m_iIconSize; }
    void SetColor(float fR, float fG, float fB);
    void SetTintColor(const NiColor& kColor, float fAlpha);
    // Counts above 1 show ("9999" at most); the text is made on first use with the default font at size 12.
    void SetCount(std::int32_t iCount);
    // Negative numbers show nothing; the text is made on first use with font "NUMBER2" at size 13.
    void SetNumber(std::int32_t iNumber);
    // Locks (shown) or unlocks the icon.
    void SetLocked(bool bLocked);
    void SetToggleEffectEnable(bool bEnable) { m_bToggleEffectEnabled = bEnable; }
    bool IsToggleEffectEnabled() const { return m_bToggleEffectEnabled; }
    void SetCoolTimeVisible(bool bVisible) { m_bCoolTimeShown = bVisible; }
    bool IsCoolTimeVisible() const { return m_bCoolTimeShown; }
    // Blinks the picture for totalMs in phases of periodMs; a 0 in either changes nothing.
    void SetBlink(float fTotalMs, float fPeriodMs);
    std::int32_t GetBlinkPhase() const { return m_iBlinkPhase; }

    void ShowLockMask(bool bShow);
    void ShowLoading(bool bShow);
    void ShowSelected(bool bShow);
    void ShowMask3(bool bShow);
    // 1 and 2 show that mask and hide the other; anything else hides both.
    void SetMaskKind(std::int32_t iKind);
    void ShowMark(bool bShow);
    void ShowOutline(bool bShow);
    void ShowToggled(bool bShow);
    // Kinds 0 and 3 (cool-downs, from elapsed of total seconds), 1 (use flash), 2 (loading), 5 (toggled), 6 (toggle
    // effect); other kinds are ignored.
    void PlayEffect(std::int32_t iKind, float fTotal, float fElapsed);
    // The picture, toggled effect, masks, cool-downs, record and visibility of an icon item (null: nothing).
    void SetFromIconData(CAppIconData* pkItem);

    // Read-back of the members (null until made).
    UIStaticImage* GetTintOverlay() const { return m_spTint; }
    UIStaticText* GetCountText() const { return m_spCount; }
    UIStaticText* GetNumberText() const { return m_spNumber; }
    UIObjectBase* GetLockMask() const { return m_spLockMask; }
    UIObjectBase* GetLoadingMask() const { return m_spLoadingMask; }
    UIObjectBase* GetSelectedMask() const { return m_spSelectedMask; }
    UIObjectBase* GetMask3() const { return m_spMask3; }
    UIObjectBase* GetMaskKind1() const { return m_spMaskKind1; }
    UIObjectBase* GetMaskKind2() const { return m_spMaskKind2; }
    UIObjectBase* GetCornerMark() const { return m_spCornerMark; }
    UIObjectBase* GetOutline() const { return m_spOutline; }
    // The effect member of a kind (0, 1, 2, 3, 5, 6), or null.
    UIAniStateImage* GetEffect(std::int32_t iKind) const;

private:
    enum Effect
    {
        EFFECT_COOLTIME,
        EFFECT_TOGGLE,
        EFFECT_USE_FLASH,
        EFFECT_LOADING,
        EFFECT_SECOND_COOLTIME,
        EFFECT_TOGGLED,
        EFFECT_COUNT
    };
    static std::int32_t EffectSlot(std::int32_t iKind);
    // The effect member of the kind, cloned from the common resources when empty; null when there is none.
    UIAniStateImage* TakeEffect(std::int32_t iKind);
    // The overlay member, made from the getter's clone when empty; null when the resource does not exist.
    template <class Getter> UIObjectBase* TakeOverlay(NiRefPtr<UIObjectBase>& spMember, Getter pfnGetter);
    void BlinkStep(float fDelta);
    void SetPictureShown(bool bShow);
    // Members in drawing order, and in layout order.
    template <class Visit> void ForEachDrawn(Visit kVisit) const;
    template <class Visit> void ForEachLaidOut(Visit kVisit) const;

    NiRefPtr<UIObjectBase> m_spPicture;
    NiRefPtr<UIStaticImage> m_spTint;
    NiRefPtr<UIObjectBase> m_spLockMask;
    NiRefPtr<UIObjectBase> m_spLoadingMask;
    NiRefPtr<UIObjectBase> m_spCornerMark;
    NiRefPtr<UIObjectBase> m_spOutline;
    NiRefPtr<UIObjectBase> m_spSelectedMask;
    NiRefPtr<UIObjectBase> m_spMask3;
    NiRefPtr<UIObjectBase> m_spMaskKind1;
    NiRefPtr<UIObjectBase> m_spMaskKind2;
    NiRefPtr<UIAniStateImage> m_aspEffects[EFFECT_COUNT];
    NiRefPtr<UIStaticText> m_spCount;
    NiRefPtr<UIStaticText> m_spNumber;
    char m_acName[NAME_SIZE + 1] = {};
    CAppIconItemInfo m_kInfo;
    std::int32_t m_iIconSize = 32;
    std::int32_t m_iBlinkPhase = BLINK_OFF;
    float m_fBlinkTotal = 0.0f;
    float m_fBlinkElapsed = 0.0f;
    float m_fBlinkPeriod = 0.0f;
    float m_fBlinkTimer = 0.0f;
    bool m_bToggleEffectEnabled = false;
    bool m_bCoolTimeShown = true;
};
