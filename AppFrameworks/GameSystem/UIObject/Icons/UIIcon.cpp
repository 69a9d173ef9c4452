/*
 * Shows one game object as a picture with overlays stacked over it, held as ref-counted members
 * whose parent is the icon. TakeOverlay and TakeEffect create overlays and effects on first need;
 * later calls reuse them. Update advances the shown animations and the blink, while Draw and
 * UpdateRect walk the members in two fixed orders. Data arrives through OnDataChanged, which hands
 * an icon item to SetFromIconData to set picture, masks, effects, record and visibility in one go.
 * A tint has to be set after the picture, because SetImage builds a fresh transparent one.
 */
#include "UIIcon.h"

#include <cstring>
#include <string>

#include "CAppFontManager.h"
#include "NiMBCFont.h"
#include "NiPixelData.h"
#include "UICommonUIManager.h"
#include "UIIconManager.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"

UIIcon::UIIcon(const char* pcIconName)
{
    m_kInfo.Reset();
    // Copies at most 8 bytes into a zeroed array of 9, so the name stays zero-terminated. The
    // unused tail stays zero too, which IsIconName relies on when it compares all 8 bytes.
    if (pcIconName != nullptr)
        std::memcpy(m_acName, pcIconName, strnlen(pcIconName, NAME_SIZE));
}

UIIcon::~UIIcon()
{
    m_iBlinkPhase = BLINK_OFF;
}

// Translates an animation kind of the common UI manager into an index of m_aspEffects. Two pairs
// are easy to mix up: ANI_PRE_ORDER goes to EFFECT_TOGGLED, but ANI_TOGGLE to EFFECT_TOGGLE. Kinds
// without a member give -1, which callers must test before indexing.
std::int32_t UIIcon::EffectSlot(std::int32_t iKind)
{
    switch (iKind)
    {
    case UICommonUIManager::ANI_COOLTIME:
        return EFFECT_COOLTIME;
    case UICommonUIManager::ANI_USE_FLASH:
        return EFFECT_USE_FLASH;
    case UICommonUIManager::ANI_LOADING:
        return EFFECT_LOADING;
    case UICommonUIManager::ANI_SECOND_COOLTIME:
        return EFFECT_SECOND_COOLTIME;
    case UICommonUIManager::ANI_PRE_ORDER:
        return EFFECT_TOGGLED;
    case UICommonUIManager::ANI_TOGGLE:
        return EFFECT_TOGGLE;
    default:
        return -1;
    }
}

UIAniStateImage* UIIcon::GetEffect(std::int32_t iKind) const
{
    const std::int32_t iSlot = EffectSlot(iKind);
    return iSlot >= 0 ? m_aspEffects[iSlot].Get() : nullptr;
}

// Where GetEffect only looks, this also creates. If no clone could be made the member stays empty,
// so the next call tries again.
UIAniStateImage* UIIcon::TakeEffect(std::int32_t iKind)
{
    const std::int32_t iSlot = EffectSlot(iKind);
    if (iSlot < 0)
        return nullptr;
    NiRefPtr<UIAniStateImage>& spEffect = m_aspEffects[iSlot];
    if (!spEffect)
    {
        spEffect = UICommonUIManager::GetInstance()->CloneAnimation(iKind);
        if (spEffect)
            spEffect->SetParent(this);
    }
    return spEffect;
}

// The getter is a pointer to a member function of the common UI manager, so one body serves the
// different overlays. Visibility is left to the callers, which set it after each call.
template <class Getter> UIObjectBase* UIIcon::TakeOverlay(NiRefPtr<UIObjectBase>& spMember, Getter pfnGetter)
{
    if (!spMember)
    {
        NiRefPtr<UIStaticImage> spClone = (UICommonUIManager::GetInstance()->*pfnGetter)();
        if (!spClone)
            return nullptr;
        spMember = spClone.Get();
        spMember->SetParent(this);
    }
    return spMember;
}

// Array order is paint order, so later entries cover earlier ones: the loading animation lies
// under the count, the cool-down over the lock, loading and selection masks, and the two kind
// masks on top. Turning off m_bCoolTimeShown affects drawing alone; Update still runs the
// cool-down and its closing flash.
template <class Visit> void UIIcon::ForEachDrawn(Visit kVisit) const
{
    const UIObjectBase* apkMembers[] = {
        m_spPicture,
        m_spTint,
        m_spOutline,
        m_aspEffects[EFFECT_LOADING],
        m_spCount,
        m_spNumber,
        m_spCornerMark,
        m_spLockMask,
        m_spLoadingMask,
        m_spSelectedMask,
        m_spMask3,
        m_bCoolTimeShown ? m_aspEffects[EFFECT_COOLTIME].Get() : nullptr,
        m_aspEffects[EFFECT_SECOND_COOLTIME],
        m_aspEffects[EFFECT_TOGGLE],
        m_aspEffects[EFFECT_USE_FLASH],
        m_aspEffects[EFFECT_TOGGLED],
        m_spMaskKind1,
        m_spMaskKind2,
    };
    for (const UIObjectBase* pkMember : apkMembers)
        if (pkMember != nullptr)
            kVisit(const_cast<UIObjectBase*>(pkMember));
}

// Includes the cool-down whatever m_bCoolTimeShown says, so that its rect is already current when
// it is drawn again.
template <class Visit> void UIIcon::ForEachLaidOut(Visit kVisit) const
{
    const UIObjectBase* apkMembers[] = {
        m_spPicture,
        m_spTint,
        m_spOutline,
        m_spCount,
        m_spNumber,
        m_aspEffects[EFFECT_COOLTIME],
        m_aspEffects[EFFECT_SECOND_COOLTIME],
        m_aspEffects[EFFECT_TOGGLE],
        m_aspEffects[EFFECT_USE_FLASH],
        m_spCornerMark,
        m_spLockMask,
        m_spLoadingMask,
        m_spSelectedMask,
        m_spMask3,
        m_aspEffects[EFFECT_LOADING],
        m_aspEffects[EFFECT_TOGGLED],
        m_spMaskKind1,
        m_spMaskKind2,
    };
    for (const UIObjectBase* pkMember : apkMembers)
        if (pkMember != nullptr)
            kVisit(const_cast<UIObjectBase*>(pkMember));
}

void UIIcon::Draw(NiRenderer* pkRenderer)
{
    if (!IsShow())
        return;
    ForEachDrawn([pkRenderer](UIObjectBase* pkMember) { pkMember->Draw(pkRenderer); });
}

void UIIcon::UpdateRect()
{
    UIObjectBase::UpdateRect();
    ForEachLaidOut([](UIObjectBase* pkMember) { pkMember->UpdateRect(); });
}

// Does not ask whether the icon itself is shown, so cool-downs and blinking go on for a hidden
// icon as long as Update is called. An effect is advanced only while its own image is shown, so
// hiding an effect also halts it here.
void UIIcon::Update(float fTime, float fDelta)
{
    const auto Running = [](UIAniStateImage* pkEffect) { return pkEffect != nullptr && pkEffect->IsShow(); };
    if (UIAniStateImage* pkCool = m_aspEffects[EFFECT_COOLTIME]; Running(pkCool))
    {
        pkCool->Update(fTime, fDelta);
        if (pkCool->GetPlayState() == UIAniStateImage::FINISHED)
        {
            // Hiding the cool-down right after this makes Running false next time, so the flash
            // starts once per cool-down. As the flash is handled further down, it already gets its
            // first step in this same call.
            PlayEffect(UICommonUIManager::ANI_USE_FLASH, 0.0f, 0.0f);
            pkCool->SetShow(false);
        }
    }
    if (UIAniStateImage* pkSecond = m_aspEffects[EFFECT_SECOND_COOLTIME]; Running(pkSecond))
    {
        pkSecond->Update(fTime, fDelta);
        if (pkSecond->GetPlayState() == UIAniStateImage::FINISHED)
            pkSecond->SetShow(false);
    }
    if (UIAniStateImage* pkToggle = m_aspEffects[EFFECT_TOGGLE]; Running(pkToggle))
    {
        // The flag starts as false, so a toggle effect played without SetToggleEffectEnable(true)
        // is hidden again by the next Update.
        if (m_bToggleEffectEnabled)
            pkToggle->Update(fTime, fDelta);
        else
            pkToggle->SetShow(false);
    }
    if (UIAniStateImage* pkFlash = m_aspEffects[EFFECT_USE_FLASH]; Running(pkFlash))
    {
        pkFlash->Update(fTime, fDelta);
        if (pkFlash->GetPlayState() == UIAniStateImage::FINISHED)
            pkFlash->SetShow(false);
    }
    if (UIAniStateImage* pkLoading = m_aspEffects[EFFECT_LOADING]; Running(pkLoading))
        pkLoading->Update(fTime, fDelta);
    if (UIAniStateImage* pkToggled = m_aspEffects[EFFECT_TOGGLED]; Running(pkToggled))
        pkToggled->Update(fTime, fDelta);
    if (m_iBlinkPhase != BLINK_OFF)
        BlinkStep(fDelta);
}

void UIIcon::SetPictureShown(bool bShow)
{
    if (m_spPicture)
        m_spPicture->SetShow(bShow);
}

// Times are in seconds, since SetBlink divides its milliseconds by 1000. With SetBlink(1000, 250)
// and steps of 0.1, the phase timer reaches 0.3 on the third step, which is past 0.25, so the
// phase flips to hidden and the timer restarts from 0. The overshoot is not carried over, so
// phases here last 0.3. The end of the whole blink is tested first and wins over a flip.
void UIIcon::BlinkStep(float fDelta)
{
    m_fBlinkTimer += fDelta;
    m_fBlinkElapsed += fDelta;
    if (m_fBlinkElapsed >= m_fBlinkTotal)
    {
        // Zeroing the elapsed time and the timer matters for the next blink, because SetBlink sets
        // only the phase, total and period.
        m_fBlinkTotal = m_fBlinkElapsed = m_fBlinkPeriod = m_fBlinkTimer = 0.0f;
        m_iBlinkPhase = BLINK_OFF;
        // A blink never leaves the picture hidden.
        SetPictureShown(true);
    }
    else if (m_fBlinkTimer >= m_fBlinkPeriod)
    {
        m_fBlinkTimer = 0.0f;
        m_iBlinkPhase = m_iBlinkPhase == BLINK_HIDDEN ? BLINK_SHOWN : BLINK_HIDDEN;
        // The phase is applied on each step, not just on a flip, so a picture exchanged by
        // SetImage during a blink takes on the current phase.
        SetPictureShown(m_iBlinkPhase == BLINK_SHOWN);
    }
    else
        SetPictureShown(m_iBlinkPhase == BLINK_SHOWN);
}

void UIIcon::SetBlink(float fTotalMs, float fPeriodMs)
{
    if (fTotalMs == 0.0f || fPeriodMs == 0.0f)
        return;
    m_iBlinkPhase = BLINK_SHOWN;
    m_fBlinkTotal = fTotalMs / 1000.0f;
    m_fBlinkPeriod = fPeriodMs / 1000.0f;
}

void UIIcon::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIIcon(m_acName);
}

bool UIIcon::CopyTo(UIObjectBase* pkTarget)
{
    if (!UIObjectBase::CopyTo(pkTarget))
        return false;
    UIIcon* pkIcon = NiCastTo<UIIcon>(pkTarget);
    if (pkIcon == nullptr)
        return false;
    // Clones one member into the target icon. A member this icon lacks leaves the target's as it
    // was, and a clone that does not cast to the pointee type of the destination is dropped. The
    // parent is set to the target, so that the clone belongs to the copy and not to this icon.
    const auto CopyMember = [pkIcon](const UIObjectBase* pkSource, auto& spTarget)
    {
        if (pkSource == nullptr)
            return;
        NiRefPtr<UIObjectBase> spClone;
        const_cast<UIObjectBase*>(pkSource)->Clone(spClone);
        using Target = std::remove_reference_t<decltype(*spTarget.Get())>;
        if (Target* pkClone = NiCastTo<Target>(spClone.Get()))
        {
            spTarget = pkClone;
            spTarget->SetParent(pkIcon);
        }
    };
    CopyMember(m_spPicture, pkIcon->m_spPicture);
    CopyMember(m_spTint, pkIcon->m_spTint);
    CopyMember(m_spLockMask, pkIcon->m_spLockMask);
    CopyMember(m_spLoadingMask, pkIcon->m_spLoadingMask);
    CopyMember(m_spCornerMark, pkIcon->m_spCornerMark);
    CopyMember(m_spOutline, pkIcon->m_spOutline);
    CopyMember(m_spSelectedMask, pkIcon->m_spSelectedMask);
    CopyMember(m_spMask3, pkIcon->m_spMask3);
    CopyMember(m_spMaskKind1, pkIcon->m_spMaskKind1);
    CopyMember(m_spMaskKind2, pkIcon->m_spMaskKind2);
    for (int i = 0; i < EFFECT_COUNT; i++)
        CopyMember(m_aspEffects[i], pkIcon->m_aspEffects[i]);
    CopyMember(m_spCount, pkIcon->m_spCount);
    CopyMember(m_spNumber, pkIcon->m_spNumber);
    std::memcpy(pkIcon->m_acName, m_acName, sizeof(m_acName));
    pkIcon->m_kInfo = m_kInfo;
    pkIcon->m_iIconSize = m_iIconSize;
    pkIcon->m_iBlinkPhase = m_iBlinkPhase;
    pkIcon->m_fBlinkTotal = m_fBlinkTotal;
    pkIcon->m_fBlinkElapsed = m_fBlinkElapsed;
    pkIcon->m_fBlinkPeriod = m_fBlinkPeriod;
    pkIcon->m_fBlinkTimer = m_fBlinkTimer;
    return true;
}

bool UIIcon::IsDataTypeSupported(nsDataType eType)
{
    return eType == eICON || eType == eICONLIST;
}

// A null item counts as handled, while an unsupported type returns false. A list is shown through
// its entry 0, and SetFromIconData ignores that entry if it is null.
bool UIIcon::OnDataChanged(CAppDataItem* pkItem)
{
    if (pkItem == nullptr)
        return true;
    if (!IsDataTypeSupported(pkItem->GetDataType()))
        return false;
    if (pkItem->GetDataType() == eICON)
        SetFromIconData(static_cast<CAppIconData*>(pkItem));
    else
        SetFromIconData(static_cast<CAppIconListData*>(pkItem)->GetAt(0));
    return true;
}

// Keeps the given object itself, not a clone, and makes this icon its parent, so pass one that no
// other icon displays. A tint colour set earlier is lost, as the overlay is replaced and starts at
// alpha 0; call SetTintColor afterwards.
void UIIcon::SetImage(UIObjectBase* pkPicture)
{
    if (pkPicture == nullptr)
        return;
    m_spPicture = pkPicture;
    m_spPicture->SetParent(this);
    const UIPoint kSize = m_spPicture->GetSize();
    NiRefPtr<UIStaticImage> spTint = new UIStaticImage;
    if (kSize.x > 0 && kSize.y > 0)
    {
        NiRefPtr<NiPixelData> spBlank = NiPixelData::Create(static_cast<std::uint32_t>(kSize.x),
                                                            static_cast<std::uint32_t>(kSize.y), NiTexelFormat::RGBA32);
        if (spBlank)
        {
            // White, so that the overlay shows exactly its tint colour.
            std::memset(spBlank->GetPixels(), 0xFF, spBlank->TotalSize());
            spTint->SetImageFromPixelData(spBlank, kSize.x, kSize.y);
        }
    }
    m_spTint = spTint;
    m_spTint->SetParent(this);
    SetTintColor(NiColor(0.0f, 0.0f, 0.0f), 0.0f);
}

bool UIIcon::IsIconName(const char* pcName) const
{
    if (pcName == nullptr)
        return false;
    // The other name is zero-padded to 8 bytes just as m_acName is, so short names compare
    // exactly, and of a longer one only the first 8 bytes count.
    char acOther[NAME_SIZE] = {};
    std::memcpy(acOther, pcName, strnlen(pcName, NAME_SIZE));
    return std::memcmp(acOther, m_acName, NAME_SIZE) == 0;
}

void UIIcon::SetColor(float fR, float fG, float fB)
{
    if (UIStaticImage* pkPicture = NiCastTo<UIStaticImage>(m_spPicture.Get()))
        pkPicture->SetColor(fR, fG, fB, 1.0f);
}

void UIIcon::SetTintColor(const NiColor& kColor, float fAlpha)
{
    if (m_spTint)
        m_spTint->SetColor(kColor.r, kColor.g, kColor.b, fAlpha);
}

void UIIcon::SetCount(std::int32_t iCount)
{
    if (!m_spCount)
    {
        NiMBCFont* pkDefault = CAppFontManager::GetInstance()->GetDefaultFont();
        if (pkDefault == nullptr)
            return;
        m_spCount = new UIStaticText;
        m_spCount->SetFont(pkDefault->GetFaceName(), 12);
        m_spCount->SetTextAlign(ALIGN_BOTTOM, ALIGN_RIGHT);
        UIRect kRect;
        // The icon size is read once, when the text is made; a later SetIconSize does not change
        // this rect. The same holds for the text of SetNumber.
        kRect.Set(0, 0, static_cast<std::int16_t>(m_iIconSize), static_cast<std::int16_t>(m_iIconSize));
        m_spCount->SetRect(kRect);
        m_spCount->SetParent(this);
        m_spCount->SetShow(true);
    }
    // An empty text wipes an earlier count: 1 gives nothing, 2 gives "2" and 10000 gives "9999".
    const std::string kText = iCount > 1 ? (iCount > 9999 ? "9999" : std::to_string(iCount)) : "";
    m_spCount->SetText(kText.c_str(), true);
    m_spCount->UpdateRect();
}

void UIIcon::SetNumber(std::int32_t iNumber)
{
    if (!m_spNumber)
    {
        m_spNumber = new UIStaticText;
        m_spNumber->SetStyle(0);
        m_spNumber->SetFont("NUMBER2", 13);
        m_spNumber->SetTextAlign(ALIGN_BOTTOM, ALIGN_LEFT);
        UIRect kRect;
        kRect.Set(0, 0, static_cast<std::int16_t>(m_iIconSize), static_cast<std::int16_t>(m_iIconSize));
        m_spNumber->SetRect(kRect);
        m_spNumber->SetParent(this);
        m_spNumber->SetShow(true);
    }
    // Unlike in SetCount, 0 and 1 are shown here.
    const std::string kText = iNumber >= 0 ? std::to_string(iNumber) : "";
    m_spNumber->SetText(kText.c_str(), true);
    m_spNumber->UpdateRect();
}

void UIIcon::SetLocked(bool bLocked)
{
    if (bLocked)
        Lock();
    else
        Unlock();
}

void UIIcon::ShowLockMask(bool bShow)
{
    UIObjectBase* pkMask = TakeOverlay(m_spLockMask, &UICommonUIManager::CloneIconMask);
    // Without the mask resource the lock state is left alone too, so this method does not lock an
    // icon without showing it.
    if (pkMask == nullptr)
        return;
    pkMask->SetShow(bShow);
    SetLocked(bShow);
}

void UIIcon::ShowMask3(bool bShow)
{
    if (UIObjectBase* pkMask = TakeOverlay(m_spMask3, &UICommonUIManager::CloneIconMask3))
        pkMask->SetShow(bShow);
}

void UIIcon::ShowMark(bool bShow)
{
    if (UIObjectBase* pkMark = TakeOverlay(m_spCornerMark, &UICommonUIManager::CloneCornerMark))
        pkMark->SetShow(bShow);
}

void UIIcon::ShowOutline(bool bShow)
{
    if (UIObjectBase* pkOutline = TakeOverlay(m_spOutline, &UICommonUIManager::CloneIconOutline))
        pkOutline->SetShow(bShow);
}

// The other mask is hidden only once the wanted one exists; if its clone cannot be made, the
// display stays as it was. The numbers do not match the getters: kind 1 uses CloneIconMask5 and
// kind 2 CloneIconMask4.
void UIIcon::SetMaskKind(std::int32_t iKind)
{
    if (iKind == 1)
    {
        if (UIObjectBase* pkMask = TakeOverlay(m_spMaskKind1, &UICommonUIManager::CloneIconMask5))
        {
            pkMask->SetShow(true);
            if (m_spMaskKind2)
                m_spMaskKind2->SetShow(false);
        }
    }
    else if (iKind == 2)
    {
        if (UIObjectBase* pkMask = TakeOverlay(m_spMaskKind2, &UICommonUIManager::CloneIconMask4))
        {
            pkMask->SetShow(true);
            if (m_spMaskKind1)
                m_spMaskKind1->SetShow(false);
        }
    }
    else
    {
        if (m_spMaskKind1)
            m_spMaskKind1->SetShow(false);
        if (m_spMaskKind2)
            m_spMaskKind2->SetShow(false);
    }
}

void UIIcon::ShowLoading(bool bShow)
{
    UIObjectBase* pkMask = TakeOverlay(m_spLoadingMask, &UICommonUIManager::CloneIconMaskSecond);
    if (pkMask == nullptr)
        return;
    if (bShow)
    {
        if (UIAniStateImage* pkLoading = TakeEffect(UICommonUIManager::ANI_LOADING))
        {
            pkLoading->SetShow(true);
            pkLoading->Play(0.0f);
        }
        pkMask->SetShow(true);
        return;
    }
    // Reads the member directly instead of calling TakeEffect, so that hiding does not create an
    // animation just to stop it.
    if (UIAniStateImage* pkLoading = m_aspEffects[EFFECT_LOADING])
    {
        pkLoading->Stop();
        pkLoading->SetShow(false);
    }
    pkMask->SetShow(false);
}

// Uses the same loading animation member as ShowLoading, so each method also acts on the other's
// animation; only the masks are separate.
void UIIcon::ShowSelected(bool bShow)
{
    UIObjectBase* pkMask = TakeOverlay(m_spSelectedMask, &UICommonUIManager::CloneIconMask2);
    if (pkMask == nullptr)
        return;
    if (bShow)
    {
        if (UIAniStateImage* pkLoading = TakeEffect(UICommonUIManager::ANI_LOADING))
        {
            pkLoading->SetShow(true);
            pkLoading->Play(0.0f);
        }
        pkMask->SetShow(true);
        return;
    }
    pkMask->SetShow(false);
    if (UIAniStateImage* pkLoading = m_aspEffects[EFFECT_LOADING])
        pkLoading->SetShow(false);
}

void UIIcon::ShowToggled(bool bShow)
{
    if (bShow)
        PlayEffect(UICommonUIManager::ANI_PRE_ORDER, 0.5f, 0.0f);
    else if (UIAniStateImage* pkToggled = m_aspEffects[EFFECT_TOGGLED])
        pkToggled->SetShow(false);
}

// An effect is shown, and given its length where it takes one, before Play starts it. The
// cool-downs and ANI_PRE_ORDER use both times: a total of 10 with 4 elapsed starts 4 seconds in.
// The flash, loading and toggle kinds ignore fTotal and fElapsed.
void UIIcon::PlayEffect(std::int32_t iKind, float fTotal, float fElapsed)
{
    switch (iKind)
    {
    case UICommonUIManager::ANI_COOLTIME:
    case UICommonUIManager::ANI_SECOND_COOLTIME:
    {
        // A cool-down without length or already over leaves a running one as it is.
        if (fTotal == 0.0f || fTotal == fElapsed)
            return;
        UIAniStateImage* pkEffect = TakeEffect(iKind);
        if (pkEffect == nullptr)
            return;
        pkEffect->SetShow(true);
        pkEffect->SetAniTime(fTotal);
        pkEffect->Play(fElapsed);
        return;
    }
    case UICommonUIManager::ANI_USE_FLASH:
    case UICommonUIManager::ANI_LOADING:
    {
        UIAniStateImage* pkEffect = TakeEffect(iKind);
        if (pkEffect == nullptr)
            return;
        pkEffect->SetShow(true);
        pkEffect->Play(0.0f);
        return;
    }
    case UICommonUIManager::ANI_PRE_ORDER:
    {
        UIAniStateImage* pkEffect = TakeEffect(iKind);
        if (pkEffect == nullptr)
            return;
        pkEffect->SetShow(true);
        pkEffect->SetAniTime(fTotal);
        pkEffect->SetState(0);
        pkEffect->Play(fElapsed);
        return;
    }
    case UICommonUIManager::ANI_TOGGLE:
    {
        UIAniStateImage* pkEffect = TakeEffect(iKind);
        if (pkEffect == nullptr)
            return;
        pkEffect->SetShow(true);
        pkEffect->SetAniTime(2.0f);
        pkEffect->SetLoopType(UIAniStateImage::LOOP_REPEAT);
        pkEffect->Play(0.0f);
        return;
    }
    default:
        return;
    }
}

void UIIcon::SetFromIconData(CAppIconData* pkItem)
{
    if (pkItem == nullptr)
        return;
    char acCode[NAME_SIZE + 1] = {};
    std::uint32_t uiCount = 0;
    std::int32_t iNumber = 0;
    pkItem->GetIcon(acCode, uiCount, iNumber);
    float fCoolTotal = 0.0f, fCoolElapsed = 0.0f, fSecondTotal = 0.0f, fSecondElapsed = 0.0f;
    pkItem->GetCoolTime(fCoolTotal, fCoolElapsed);
    pkItem->GetSecondCoolTime(fSecondTotal, fSecondElapsed);

    // If GetIcon gives nothing, the previous picture and its tint stay. Otherwise SetImage also
    // resets the tint to transparent.
    if (NiRefPtr<UIStaticImage> spPicture =
            UIIconManager::GetInstance()->GetIcon(acCode, static_cast<std::uint32_t>(m_iIconSize)))
        SetImage(spPicture);
    if (pkItem->IsToggled())
    {
        if (UIAniStateImage* pkToggled = TakeEffect(UICommonUIManager::ANI_PRE_ORDER))
        {
            pkToggled->SetShow(true);
            pkToggled->SetAniTime(0.5f);
            pkToggled->SetState(0);
            pkToggled->Play(0.0f);
        }
    }
    else if (UIAniStateImage* pkToggled = m_aspEffects[EFFECT_TOGGLED])
        pkToggled->SetShow(false);
    // The item's outline flag drives mask 3 here; the m_spOutline overlay is left to ShowOutline.
    ShowMask3(pkItem->HasOutline());
    SetMaskKind(pkItem->GetMaskKind());
    PlayEffect(UICommonUIManager::ANI_COOLTIME, fCoolTotal, fCoolElapsed);
    if (fSecondTotal != 0.0f && fSecondTotal != fSecondElapsed)
    {
        if (UIAniStateImage* pkSecond = TakeEffect(UICommonUIManager::ANI_SECOND_COOLTIME))
        {
            pkSecond->SetShow(true);
            pkSecond->SetAniTime(fSecondTotal);
            pkSecond->Play(fSecondElapsed);
        }
    }
    m_kInfo = pkItem->GetItemInfo();
    // Visibility covers the whole icon: while it is hidden, Draw skips the members, though the
    // effects started above keep their state.
    SetShow(pkItem->m_ucVisible != 0);
}
