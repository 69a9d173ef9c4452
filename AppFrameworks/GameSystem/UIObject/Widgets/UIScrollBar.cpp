/*
 * Turns a value between 0 and the span into a place for the thumb on the track, and a dragged
 * thumb's place back into a value. Arrow releases, track presses, the wheel, drags and item
 * notifications all meet in SetValue, which clamps, writes to the bound item and has UpdateThumb
 * place the thumb. A drag comes in through the private item: UIThumbLink calls OnThumbMoved, which
 * reads the value from the thumb. Both directions rest on m_kTrack, which UpdateRect derives from
 * the arrows, so UpdateRect has to run after the bar or its arrows change place or size.
 */
#include "UIScrollBar.h"

#include <cmath>
#include <cstring>

#include "CAppDataRegistry.h"
#include "CAppScalarData.h"
#include "UIButton.h"
#include "UICommandLink.h"
#include "UIFocusManager.h"
#include "UIMouseOverManager.h"
#include "UIStateImage.h"
#include "UIThumb.h"
#include "winuser.h"

namespace
{
// The thumb's observer of the bar's private item: a drag of the thumb notifies it, and the bar follows.
class UIThumbLink : public UIDataLink
{
public:
    void OnNotify(int32_t, uint32_t, void*) override
    {
        if (UIScrollBar* pkBar = NiCastTo<UIScrollBar>(GetOwner()))
            pkBar->OnThumbMoved();
    }
};

bool IsScrollDataType(std::int32_t iType)
{
    return iType == eINT || iType == eUINT || iType == eFLOAT;
}

// Reads an item's raw 32 bits as the given type: 0xFFFFFFFF is -1 as eINT and 4294967295 as eUINT.
// Anything else is taken as float bits, so callers check the type first. A float that is infinite
// or not a number becomes 0, which keeps it out of the range and the pixel arithmetic.
double NumberOf(std::int32_t iType, std::uint32_t uiBits)
{
    if (iType == eINT)
        return static_cast<std::int32_t>(uiBits);
    if (iType == eUINT)
        return uiBits;
    float f;
    std::memcpy(&f, &uiBits, sizeof(f));
    return std::isfinite(f) ? f : 0.0;
}

// A picture (or any control) given its owner's whole area.
UIRect WholeRect(const UIObjectBase& kOwner)
{
    UIRect kRect;
    kRect.Set(0, 0, kOwner.GetRect().GetWidth(), kOwner.GetRect().GetHeight());
    return kRect;
}
} // namespace

// The item's own type and the link's data type must both be numeric, but they need not be equal:
// the link's type decides how the bits are read and written. Callers cast the result to
// CAppNumericData on the strength of this test.
CAppDataItem* UIScrollBarDataLink::UsableItem() const
{
    CAppDataItem* pkItem = GetSubjectCount() > 0 ? GetSubject(0) : nullptr;
    if (pkItem == nullptr || !IsScrollDataType(pkItem->GetDataType()) || !IsScrollDataType(m_iDataType))
        return nullptr;
    return pkItem;
}

bool UIScrollBarDataLink::ReadValue(double& dValue) const
{
    const CAppNumericData* pkItem = static_cast<const CAppNumericData*>(UsableItem());
    if (pkItem == nullptr)
        return false;
    dValue = NumberOf(m_iDataType, pkItem->m_uiValue);
    return true;
}

void UIScrollBarDataLink::SetValue(double dValue)
{
    CAppNumericData* pkItem = static_cast<CAppNumericData*>(UsableItem());
    if (pkItem == nullptr)
        return;
    // The value is turned into the bit pattern of the data type: -2.7 is stored as -2 for eINT and
    // as 0 for eUINT, which has no negative values.
    std::uint32_t uiBits = 0;
    if (m_iDataType == eFLOAT)
        uiBits = CAppNumericData::FloatBits(static_cast<float>(dValue));
    else if (m_iDataType == eINT)
        uiBits = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::trunc(dValue)));
    else
        uiBits = dValue <= 0.0 ? 0u : static_cast<std::uint32_t>(std::trunc(dValue));
    pkItem->SetIntValue(uiBits);
}

void UIScrollBarDataLink::OnNotify(int32_t, uint32_t, void*)
{
    UIScrollBar* pkBar = NiCastTo<UIScrollBar>(GetOwner());
    if (pkBar == nullptr)
        return;
    // The item's range may have changed with its value (a list refilled): the bar follows both.
    pkBar->UpdateFromDataLink();
    // Read after the range, because SetValue clamps to the span. If the maximum rises from 10 to
    // 50 (minimum 0) and the value is 30, the old span would cut it to 10 and write that 10 back
    // into the item.
    double dValue = 0.0;
    if (ReadValue(dValue))
        pkBar->SetValue(dValue, false);
}

UIScrollBar::UIScrollBar()
    : m_spIncrease(new UIButton), m_spDecrease(new UIButton), m_spThumb(new UIThumb),
      m_pkValueItem(CAppDataFactory::Get().Create(eINT))
{
    m_spIncrease->SetParent(this);
    m_spDecrease->SetParent(this);
    m_spThumb->SetParent(this);
    LinkThumb();
}

UIScrollBar::~UIScrollBar()
{
    // The thumb's link answers to this bar: it goes first, then the item it observes.
    if (m_spThumb)
        m_spThumb->SetDataLink(nullptr);
    m_pkValueItem.reset();
}

void UIScrollBar::LinkThumb()
{
    if (!m_spThumb)
        return;
    UIThumbLink* pkLink = new UIThumbLink;
    if (m_pkValueItem)
        m_pkValueItem->AddObserver(pkLink);
    m_spThumb->SetDataLink(pkLink);
    // Set after SetDataLink so that the bar is the owner in the end, though the thumb holds the
    // link. UIThumbLink looks for a UIScrollBar as its owner; with another owner a drag would be
    // dropped.
    pkLink->SetOwner(this);
}

// A maximum at or below the minimum gives 0, which leaves 0 as the one possible value. A range of
// 10 to 50 gives values from 0 to 40.
double UIScrollBar::GetSpan() const
{
    const double dSpan = m_dMaximum - m_dMinimum;
    return dSpan > 0.0 ? dSpan : 0.0;
}

void UIScrollBar::SetRange(double dMinimum, double dMaximum, double dStep)
{
    m_dMinimum = dMinimum;
    m_dMaximum = dMaximum;
    m_dStep = dStep;
    // Forced, because the same value now belongs elsewhere: 5 is halfway along a span of 10 but a
    // quarter along a span of 20.
    UpdateThumb(true);
}

void UIScrollBar::SetValue(double dValue, bool bForce)
{
    const double dSpan = GetSpan();
    // Written as a negated comparison so that a value that is not a number also ends up as 0.
    if (!(dValue > 0.0))
        dValue = 0.0;
    else if (dValue > dSpan)
        dValue = dSpan;
    const double dPrevious = m_dValue;
    // Stored before the link writes it, since the write notifies OnNotify, which calls SetValue
    // again; there the equal value ends the recursion. With an integer item 2.5 is written as 2,
    // so the inner call moves the bar to 2 and the bar and the item agree.
    m_dValue = dValue;
    if (dValue == dPrevious && !bForce)
        return;
    if (UIScrollBarDataLink* pkLink = static_cast<UIScrollBarDataLink*>(GetDataLink()))
        pkLink->SetValue(m_dValue);
    UpdateThumb(bForce);
}

void UIScrollBar::StepForward()
{
    // Forced, so a step at the end of the range still writes the item and places the thumb again,
    // though the clamped value is the same.
    SetValue(m_dValue + m_dStep, true);
}

void UIScrollBar::StepBack()
{
    SetValue(m_dValue - m_dStep, true);
}

void UIScrollBar::SetHorizontal(bool bHorizontal)
{
    m_bHorizontal = bHorizontal;
    if (m_spThumb)
        m_spThumb->SetHorizontal(bHorizontal);
    // Uses the track as it stands. The track is worked out in UpdateRect alone, so it follows the
    // new orientation when that next runs.
    UpdateThumb(true);
}

void UIScrollBar::UpdateThumb(bool bForce)
{
    if (!m_spThumb)
        return;
    UIRect kRect = m_spThumb->GetRect();
    const bool bVertical = !m_bHorizontal;
    const std::int16_t sTrackStart = bVertical ? m_kTrack.m_sTop : m_kTrack.m_sLeft;
    const int iTrackLength = bVertical ? m_kTrack.GetHeight() : m_kTrack.GetWidth();
    const int iThumbLength = bVertical ? kRect.GetHeight() : kRect.GetWidth();
    const int iFree = iTrackLength - iThumbLength;
    const double dSpan = GetSpan();
    int iQuantum = dSpan >= 1.0 && dSpan < 32768.0 ? static_cast<std::int16_t>(dSpan) : (dSpan >= 32768.0 ? 32767 : 0);
    if (iQuantum < 1)
        iQuantum = 0;

    int iTarget = sTrackStart;
    bool bApply = true;
    // A span below 1 leaves nothing to scroll: the move range shrinks to one point and the thumb
    // goes to the track's start.
    if (iQuantum == 0)
        m_spThumb->SetMoveRange(sTrackStart, sTrackStart);
    else
    {
        const double dUnit = 1.0 / iQuantum;
        const int iStepPx = static_cast<int>(std::trunc(dUnit * iFree + 0.5));
        if (m_dValue != 0.0)
            iTarget = static_cast<int>(std::trunc(m_dValue * dUnit * iFree + 0.5)) + sTrackStart;
        // This tolerance matches the truncation in ValueFromThumb. With 100 free pixels from 0 and
        // a span of 4, a step is 25 pixels and value 3 belongs at 75: a thumb dragged to 90 still
        // means 3 and stays at 90, while one at 74 is put at 75.
        const int iEdge = bVertical ? kRect.m_sTop : kRect.m_sLeft;
        // A thumb being dragged stays where the pointer put it while it is within one value step of its place.
        bApply = bForce || !(iTarget <= iEdge && iEdge <= iTarget + iStepPx);
        m_spThumb->SetMoveRange(sTrackStart, static_cast<std::int16_t>(sTrackStart + iFree));
    }
    if (!bApply)
        return;
    if (bVertical)
    {
        kRect.m_sTop = static_cast<std::int16_t>(iTarget);
        kRect.m_sBottom = static_cast<std::int16_t>(iTarget + iThumbLength);
    }
    else
    {
        kRect.m_sLeft = static_cast<std::int16_t>(iTarget);
        kRect.m_sRight = static_cast<std::int16_t>(iTarget + iThumbLength);
    }
    m_spThumb->SetRect(kRect);
}

// The inverse of UpdateThumb, truncated to a whole number: with 100 free pixels and a span of 4,
// each unit takes 25 pixels, so an offset of 80 gives 3.2 and thus 3. A thumb that fills the track
// gives 0. The result is not clamped here; SetValue does that.
double UIScrollBar::ValueFromThumb() const
{
    if (!m_spThumb)
        return 0.0;
    // A smaller span counts as 1, which keeps the pixels per unit below finite and positive.
    const double dSpan = m_dMaximum - m_dMinimum > 1.0 ? m_dMaximum - m_dMinimum : 1.0;
    const UIRect& kThumb = m_spThumb->GetRect();
    const int iFree =
        m_bHorizontal ? m_kTrack.GetWidth() - kThumb.GetWidth() : m_kTrack.GetHeight() - kThumb.GetHeight();
    if (iFree <= 0)
        return 0.0;
    const int iOffset = m_bHorizontal ? kThumb.m_sLeft - m_kTrack.m_sLeft : kThumb.m_sTop - m_kTrack.m_sTop;
    return static_cast<std::int16_t>(std::trunc(iOffset / (iFree / dSpan)));
}

void UIScrollBar::FireThumbAndTarget()
{
    if (m_spThumb)
        m_spThumb->FireLinks(m_dValue);
    // The handle is read after the links have run, so a control that one of their commands
    // destroyed reads as null and is skipped.
    if (UIObjectBase* pkTarget = m_kTarget.Get())
        pkTarget->SetScrollPos(m_dValue);
}

void UIScrollBar::OnThumbMoved()
{
    // Unforced, so the thumb is not pulled from under the pointer while it stays within its value
    // step. The links and the scrolled control are told afterwards, with the clamped value, even
    // when it did not change.
    SetValue(ValueFromThumb(), false);
    FireThumbAndTarget();
}

void UIScrollBar::Draw(NiRenderer* pkRenderer)
{
    if (!IsShow())
        return;
    if (m_spBackground)
        m_spBackground->Draw(pkRenderer);
    if (m_spThumb)
        m_spThumb->Draw(pkRenderer);
    if (m_spIncrease)
        m_spIncrease->Draw(pkRenderer);
    if (m_spDecrease)
        m_spDecrease->Draw(pkRenderer);
}

void UIScrollBar::UpdateRect()
{
    // The order matters: the arrows take their places first, the track is read from them, and the
    // thumb is placed on the finished track. The track is in the bar's own coordinates, starting
    // at 0.
    UIObjectBase::UpdateRect();
    if (m_spIncrease)
        m_spIncrease->UpdateRect();
    if (m_spDecrease)
        m_spDecrease->UpdateRect();
    const std::int16_t sWidth = GetRect().GetWidth();
    const std::int16_t sHeight = GetRect().GetHeight();
    m_kTrack.Set(0, 0, sWidth, sHeight);
    if (m_spIncrease && m_spDecrease)
    {
        const UIRect& kIncrease = m_spIncrease->GetRect();
        const UIRect& kDecrease = m_spDecrease->GetRect();
        if (!m_bHorizontal)
        {
            // The arrows' places relative to the middle tell the three layouts apart. In a bar 200
            // high, a decrease arrow at 160 with the increase arrow below it leaves a track from 0
            // to 160. Both at the top, with the increase arrow ending at 40, leave 40 to 200. One
            // of height 16 at each end leaves 16 to 184.
            const std::int16_t sHalf = static_cast<std::int16_t>(sHeight / 2);
            if (kDecrease.m_sTop > sHalf)
                m_kTrack.m_sBottom = kDecrease.m_sTop; // both arrows at the bottom end
            else if (kIncrease.m_sBottom < sHalf)
                m_kTrack.m_sTop = kIncrease.m_sBottom; // both arrows at the top end
            else
            {
                m_kTrack.m_sTop = static_cast<std::int16_t>(m_kTrack.m_sTop + kDecrease.GetHeight());
                m_kTrack.m_sBottom = static_cast<std::int16_t>(m_kTrack.m_sBottom - kIncrease.GetHeight());
            }
        }
        else
        {
            // The same three cases along the width, with left for top and right for bottom.
            const std::int16_t sHalf = static_cast<std::int16_t>(sWidth / 2);
            if (kDecrease.m_sLeft > sHalf)
                m_kTrack.m_sRight = kDecrease.m_sLeft;
            else if (kIncrease.m_sRight < sHalf)
                m_kTrack.m_sLeft = kIncrease.m_sRight;
            else
            {
                m_kTrack.m_sLeft = static_cast<std::int16_t>(m_kTrack.m_sLeft + kDecrease.GetWidth());
                m_kTrack.m_sRight = static_cast<std::int16_t>(m_kTrack.m_sRight - kIncrease.GetWidth());
            }
        }
    }
    if (m_spBackground)
        m_spBackground->SetRect(WholeRect(*this));
    UpdateThumb(true);
}

void UIScrollBar::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIScrollBar;
}

bool UIScrollBar::CopyTo(UIObjectBase* pkTarget)
{
    // The base part is copied before the type is checked, so a target that is no scroll bar may
    // already be changed when the answer is false.
    if (!UIObjectBase::CopyTo(pkTarget))
        return false;
    UIScrollBar* pkBar = NiCastTo<UIScrollBar>(pkTarget);
    if (pkBar == nullptr)
        return false;
    // Written straight to the fields: SetRange and SetValue would place a thumb that is about to
    // be replaced, and SetValue would also write to an item bound to the target.
    pkBar->m_dStep = m_dStep;
    pkBar->m_dMaximum = m_dMaximum;
    pkBar->m_dMinimum = m_dMinimum;
    pkBar->m_dValue = m_dValue;
    // A null source or a failed clone leaves the target's present button in place, so the target
    // is never left without one.
    const auto CloneButton = [pkBar](const NiRefPtr<UIButton>& spSource, NiRefPtr<UIButton>& spOut)
    {
        NiRefPtr<UIObjectBase> spClone;
        if (spSource)
            spSource->Clone(spClone);
        UIButton* pkButton = NiCastTo<UIButton>(spClone.Get());
        if (pkButton == nullptr)
            return;
        spOut = pkButton;
        spOut->SetParent(pkBar);
    };
    // The old link is dropped before the thumb may change. LinkThumb below makes a new one for
    // whichever thumb the target ends up with, observing the target's own private item and not the
    // source's.
    pkBar->m_spThumb->SetDataLink(nullptr);
    NiRefPtr<UIButton> spThumb = pkBar->m_spThumb.Get();
    CloneButton(m_spIncrease, pkBar->m_spIncrease);
    CloneButton(m_spDecrease, pkBar->m_spDecrease);
    CloneButton(m_spThumb.Get(), spThumb);
    if (UIThumb* pkThumb = NiCastTo<UIThumb>(spThumb.Get()))
        pkBar->m_spThumb = pkThumb;
    pkBar->LinkThumb();
    // The pictures are the clones' own, attached again with the copy as their parent.
    if (UIStateImage* pkImage = pkBar->m_spIncrease->GetStateImage())
        pkBar->SetIncreaseImage(pkImage);
    if (UIStateImage* pkImage = pkBar->m_spDecrease->GetStateImage())
        pkBar->SetDecreaseImage(pkImage);
    if (UIStateImage* pkImage = pkBar->m_spThumb->GetStateImage())
        pkBar->SetThumbImage(pkImage);
    pkBar->m_iDataType = m_iDataType;
    if (UIScrollBarDataLink* pkLink = static_cast<UIScrollBarDataLink*>(pkBar->GetDataLink()))
        pkLink->SetDataType(m_iDataType);
    // When the target has a usable item, that item's range replaces the copied one.
    pkBar->UpdateFromDataLink();
    // Must be set before UpdateRect, which picks the axis of the track by it.
    pkBar->m_bHorizontal = m_bHorizontal;
    pkBar->m_spThumb->SetHorizontal(m_bHorizontal);
    // The track follows the cloned arrows, and the thumb the track.
    pkBar->UpdateRect();
    return true;
}

void UIScrollBar::SetBackImage(UIObjectBase* pkImage)
{
    // Null takes the background away. The picture fills the bar here and again at each UpdateRect.
    m_spBackground = pkImage;
    if (!m_spBackground)
        return;
    m_spBackground->SetParent(this);
    m_spBackground->SetRect(WholeRect(*this));
}

namespace
{
void AttachPicture(UIButton& kButton, UIStateImage* pkImage, UIObjectBase* pkBar)
{
    if (pkImage == nullptr)
        return;
    kButton.SetStateImage(pkImage, pkBar);
    // The button takes the picture's rectangle, so an arrow's picture also decides how much of the
    // track it takes at the next UpdateRect. A null picture leaves the button as it was.
    kButton.SetRect(pkImage->GetRect());
}

void ReplaceLink(UIObjectBase& kButton, std::int32_t iCommandID, const char* pcParam)
{
    // Cleared first so that the new link is the button's first: GetIncreaseLink, GetDecreaseLink
    // and GetThumbLink read index 0.
    kButton.ClearCommandLinks();
    kButton.AddCommandLink(iCommandID, pcParam);
}
} // namespace

void UIScrollBar::SetIncreaseImage(const NiRefPtr<UIStateImage>& spImage)
{
    AttachPicture(*m_spIncrease, spImage, this);
}

void UIScrollBar::SetDecreaseImage(const NiRefPtr<UIStateImage>& spImage)
{
    AttachPicture(*m_spDecrease, spImage, this);
}

void UIScrollBar::SetThumbImage(const NiRefPtr<UIStateImage>& spImage)
{
    AttachPicture(*m_spThumb, spImage, this);
}

void UIScrollBar::SetIncreaseLink(std::int32_t iCommandID, const char* pcParam)
{
    ReplaceLink(*m_spIncrease, iCommandID, pcParam);
}

void UIScrollBar::SetDecreaseLink(std::int32_t iCommandID, const char* pcParam)
{
    ReplaceLink(*m_spDecrease, iCommandID, pcParam);
}

void UIScrollBar::SetThumbLink(std::int32_t iCommandID, const char* pcParam)
{
    ReplaceLink(*m_spThumb, iCommandID, pcParam);
}

UIButton* UIScrollBar::GetIncreaseButton() const
{
    return m_spIncrease;
}

UIButton* UIScrollBar::GetDecreaseButton() const
{
    return m_spDecrease;
}

UIThumb* UIScrollBar::GetThumb() const
{
    return m_spThumb;
}

UIStateImage* UIScrollBar::GetIncreaseImage() const
{
    return m_spIncrease->GetStateImage();
}

UIStateImage* UIScrollBar::GetDecreaseImage() const
{
    return m_spDecrease->GetStateImage();
}

UIStateImage* UIScrollBar::GetThumbImage() const
{
    return m_spThumb->GetStateImage();
}

UICommandLink* UIScrollBar::GetIncreaseLink() const
{
    return m_spIncrease->GetCommandLink(0);
}

UICommandLink* UIScrollBar::GetDecreaseLink() const
{
    return m_spDecrease->GetCommandLink(0);
}

UICommandLink* UIScrollBar::GetThumbLink() const
{
    return m_spThumb->GetCommandLink(0);
}

// Takes the range but leaves m_dValue alone; the item's value comes in through the link's
// OnNotify. The bits of the range are read by the bar's own m_iDataType.
void UIScrollBar::UpdateFromDataLink()
{
    const UIScrollBarDataLink* pkLink = static_cast<const UIScrollBarDataLink*>(GetDataLink());
    const CAppDataItem* pkItem = pkLink != nullptr && pkLink->GetSubjectCount() > 0 ? pkLink->GetSubject(0) : nullptr;
    if (pkItem == nullptr || !IsScrollDataType(pkItem->GetDataType()) || !IsScrollDataType(m_iDataType))
        return;
    const CAppNumericData& kItem = static_cast<const CAppNumericData&>(*pkItem);
    std::uint32_t uiMin = 0, uiMax = 0, uiStep = 0;
    kItem.GetRange(uiMin, uiMax, uiStep);
    m_dMinimum = NumberOf(m_iDataType, uiMin);
    m_dMaximum = NumberOf(m_iDataType, uiMax);
    m_dStep = NumberOf(m_iDataType, uiStep);
    UpdateThumb(true);
}

bool UIScrollBar::SetDataType(std::int32_t iType)
{
    UIScrollBarDataLink* pkLink = static_cast<UIScrollBarDataLink*>(GetDataLink());
    if (pkLink == nullptr)
        return false;
    // The type is held twice, here for the range and in the link for the value. Both have to
    // change together, or the same item would be read in two ways.
    m_iDataType = iType;
    pkLink->SetDataType(iType);
    UpdateFromDataLink();
    return true;
}

bool UIScrollBar::SetScrollDataLink(const char* pcDataName, std::int32_t iDataType)
{
    UIScrollBarDataLink* pkLink = new UIScrollBarDataLink;
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    // The new link is registered before the bar takes it. If that fails it is deleted here, and
    // the bar keeps the link, type and range it had.
    if (pcDataName == nullptr || pkRegistry == nullptr || !pkRegistry->AddObserver(pcDataName, pkLink))
    {
        delete pkLink;
        return false;
    }
    SetDataLink(pkLink);
    m_iDataType = iDataType;
    pkLink->SetDataType(iDataType);
    UpdateFromDataLink();
    return true;
}

// Remembers the pressed part for OnMouseMove and OnLButtonUp. An arrow scrolls the target at once,
// but the bar's own value steps on release. A press on the bare track steps the value right away
// and leaves the part at PART_NONE, so the release adds no second step.
bool UIScrollBar::OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    UIObjectBase* pkTarget = m_kTarget.Get();
    if (m_spIncrease->HitTest(kPoint.x, kPoint.y) != nullptr)
    {
        m_iPressedPart = PART_INCREASE;
        m_spIncrease->SetState(UIButton::STATE_PUSHED);
        if (pkTarget != nullptr)
            pkTarget->ScrollDown();
    }
    else if (m_spDecrease->HitTest(kPoint.x, kPoint.y) != nullptr)
    {
        m_iPressedPart = PART_DECREASE;
        m_spDecrease->SetState(UIButton::STATE_PUSHED);
        if (pkTarget != nullptr)
            pkTarget->ScrollUp();
    }
    else if (m_spThumb->HitTest(kPoint.x, kPoint.y) != nullptr)
    {
        m_iPressedPart = PART_THUMB;
        m_spThumb->OnLButtonDown(hWnd, uiMsg, wParam, lParam);
    }
    else
    {
        const UIRect& kThumb = m_spThumb->GetScreenRect();
        // The side of the thumb gives the direction of the step. The far edge belongs to the
        // track: on a vertical bar with the thumb from 40 to 60, y = 39 steps back, 59 does
        // nothing and 60 steps forward.
        int iSide = 0;
        if (m_bHorizontal)
            iSide = kPoint.x < kThumb.m_sLeft ? -1 : (kPoint.x >= kThumb.m_sRight ? 1 : 0);
        else
            iSide = kPoint.y < kThumb.m_sTop ? -1 : (kPoint.y >= kThumb.m_sBottom ? 1 : 0);
        if (iSide != 0)
        {
            SetValue(m_dValue + iSide * m_dStep, true);
            m_spThumb->FireLinks(m_dValue);
        }
    }
    UIFocusManager::GetInstance()->SetCapture(hWnd, this);
    return true;
}

bool UIScrollBar::OnLButtonUp(HWND, UINT, WPARAM, LPARAM)
{
    // Held for the links: a command may remove the bar from its window.
    NiRefPtr<UIObjectBase> spHold = this;
    UIFocusManager::GetInstance()->ReleaseCapture();
    // There is no hit test, so the step happens wherever the pointer is let go. The value is set
    // before the links run, so their commands find the new one.
    if (m_iPressedPart == PART_INCREASE)
    {
        SetValue(m_dValue + m_dStep, true);
        m_spIncrease->ExecuteCommandLinks(nullptr, false);
    }
    else if (m_iPressedPart == PART_DECREASE)
    {
        SetValue(m_dValue - m_dStep, true);
        m_spDecrease->ExecuteCommandLinks(nullptr, false);
    }
    // Done for each release, whichever part was pressed. Clearing the part stops later moves from
    // being passed to the thumb.
    m_iPressedPart = PART_NONE;
    m_spIncrease->SetState(UIButton::STATE_NORMAL);
    m_spDecrease->SetState(UIButton::STATE_NORMAL);
    m_spThumb->OnFocusOut();
    return true;
}

bool UIScrollBar::OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    UIMouseOverManager* pkOver = UIMouseOverManager::GetInstance();
    if (pkOver->IsMouseOver(m_spIncrease) || pkOver->IsMouseOver(m_spDecrease))
        return true;
    // Tested before the arrows, so a drag that crosses an arrow goes on moving the thumb and does
    // not highlight the arrow.
    if (m_iPressedPart == PART_THUMB)
    {
        m_spThumb->OnMouseMove(hWnd, uiMsg, wParam, lParam);
        return true;
    }
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    // An arrow is registered as the one under the mouse only if it accepted the mouse-over state.
    for (UIButton* pkArrow : {m_spIncrease.Get(), m_spDecrease.Get()})
        if (pkArrow->HitTest(kPoint.x, kPoint.y) != nullptr && pkArrow->SetState(UIButton::STATE_MOUSEOVER))
        {
            pkOver->SetMouseOver(pkArrow);
            break;
        }
    return true;
}

bool UIScrollBar::OnMouseWheel(HWND, UINT, WPARAM wParam, LPARAM)
{
    // The cast restores the sign: a delta of -120 arrives in the high word as 65416. Only the sign
    // counts, so a larger delta still moves one step.
    const std::int16_t sDelta = static_cast<std::int16_t>(HIWORD(wParam));
    SetValue(sDelta > 0 ? m_dValue - m_dStep : m_dValue + m_dStep, true);
    // SetValue does not tell the thumb's links or the scrolled control, so they are told here,
    // after the value has been clamped.
    FireThumbAndTarget();
    return true;
}
