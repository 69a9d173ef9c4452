/*
 * Takes a snapshot of a list entry's display state and puts it on an icon. The constructor reads
 * the entry once; ApplyMasks and PlayTimers then work from the stored values alone, so the entry
 * is not needed any more.
 */
#include "UIIconEntry.h"

#include <cmath>

#include "CAppIconData.h"
#include "UIIcon.h"

UIIconEntry::UIIconEntry(const CAppIconData& kEntry)
{
    char acName[UIIcon::NAME_SIZE + 1] = {};
    std::uint32_t uiCount = 0;
    // The name is dropped here; the call is made for the count and the number it returns along
    // with it.
    kEntry.GetIcon(acName, uiCount, m_iNumber);
    // A count of 3,000,000,000 becomes 2147483647 and does not turn negative.
    m_iCount = uiCount > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<std::int32_t>(uiCount);
    m_kColor = kEntry.GetColor();
    m_kTint = kEntry.GetOverlayColor();
    m_bVisible = kEntry.m_ucVisible != 0;
    m_bLocked = kEntry.IsLocked();
    m_bLocked2 = kEntry.IsBlocked();
    m_bLoading = kEntry.IsHighlighted();
    m_bSelected = kEntry.IsSelected();
    m_bMarked = kEntry.IsMarked();
    m_bFramed = kEntry.IsSecondMarked();
    m_bMask3 = kEntry.HasOutline();
    m_iMaskKind = kEntry.GetMaskKind();
    m_bToggled = kEntry.IsToggled();
    m_bToggleEffect = kEntry.GetEffectFlag();
    kEntry.GetTimingPair(m_fBlinkTotal, m_fBlinkPeriod);
    kEntry.GetCoolTime(m_fCoolTotal, m_fCoolElapsed);
    kEntry.GetSecondCoolTime(m_fSecondTotal, m_fSecondElapsed);
}

void UIIconEntry::ApplyMasks(UIIcon& kIcon) const
{
    kIcon.ShowMask3(m_bMask3);
    kIcon.SetMaskKind(m_iMaskKind);
    kIcon.ShowLoading(m_bLoading);
    kIcon.ShowSelected(m_bSelected);
    kIcon.ShowMark(m_bMarked);
    kIcon.ShowOutline(m_bFramed);
    kIcon.SetBlink(m_fBlinkTotal, m_fBlinkPeriod);
    kIcon.ShowToggled(m_bToggled);
}

void UIIconEntry::PlayTimers(UIIcon& kIcon, bool bFlash) const
{
    kIcon.PlayEffect(0, m_fCoolTotal, m_fCoolElapsed);
    kIcon.PlayEffect(3, m_fSecondTotal, m_fSecondElapsed);
    if (m_bToggleEffect)
        kIcon.PlayEffect(6, 0.0f, 0.0f);
    // Set in both cases, so a cleared flag also switches the effect off.
    kIcon.SetToggleEffectEnable(m_bToggleEffect);
    if (bFlash)
        kIcon.PlayEffect(1, 0.0f, 0.0f);
}

std::int32_t UIIconEntry::ToIndex(double dValue)
{
    // Converting an out-of-range double to an integer is undefined in C++, so the range is tested
    // first.
    if (!std::isfinite(dValue) || dValue < -2147483648.0 || dValue > 2147483647.0)
        return 0;
    return static_cast<std::int32_t>(dValue);
}
