/*
 * Turns pointer movement into a clamped shift of a button's rectangle along one axis.
 * OnLButtonDown stores the pointer position and starts the drag; each OnMouseMove during it
 * applies the distance from the stored position and stores the new one. SetMoveRange pulls the
 * thumb into a changed range. FireLinks sends a value worked out by the caller to the command
 * links.
 */
#include "UIThumb.h"

#include <algorithm>
#include <cstdio>

#include "UICommandLink.h"
#include "UIDataLink.h"
#include "UIStateImage.h"

UIThumb::UIThumb() = default;

UIThumb::~UIThumb() = default;

void UIThumb::OnFocusOut()
{
    UIButton::OnFocusOut();
    // Without this, moves arriving after the focus is gone would go on shifting the thumb.
    m_bDragging = false;
}

void UIThumb::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIThumb;
}

bool UIThumb::CopyTo(UIObjectBase* pkTarget)
{
    // The base copies first, so a false from the cast below can leave the button's part already
    // copied. The drag state is not copied.
    if (!UIButton::CopyTo(pkTarget))
        return false;
    UIThumb* pkThumb = NiCastTo<UIThumb>(pkTarget);
    if (pkThumb == nullptr)
        return false;
    pkThumb->m_bVertical = m_bVertical;
    pkThumb->m_bHorizontal = m_bHorizontal;
    pkThumb->m_sMoveMin = m_sMoveMin;
    pkThumb->m_sMoveMax = m_sMoveMax;
    return true;
}

bool UIThumb::OnLButtonDown(HWND, UINT, WPARAM, LPARAM lParam)
{
    // The first move is measured from this point, so the thumb does not jump to the pointer.
    m_lLastMouse = lParam;
    m_bDragging = true;
    SetState(STATE_PUSHED);
    return true;
}

bool UIThumb::OnMouseMove(HWND, UINT, WPARAM, LPARAM lParam)
{
    if (!m_bDragging)
        return false;
    const UIPoint kNow = UIPoint::FromLParam(lParam);
    const UIPoint kLast = UIPoint::FromLParam(m_lLastMouse);
    UIRect kRect = GetRect();
    if (m_bVertical)
    {
        const std::int16_t sHeight = kRect.GetHeight();
        // With top 40, a pointer going from y 100 to 130 and a range of 0 to 60, 70 is clamped to
        // 60. Adding in int keeps the sum from wrapping before the clamp.
        const int iTop = std::clamp(kRect.m_sTop + (kNow.y - kLast.y), int(m_sMoveMin), int(m_sMoveMax));
        kRect.m_sTop = static_cast<std::int16_t>(iTop);
        kRect.m_sBottom = static_cast<std::int16_t>(iTop + sHeight);
    }
    else
    {
        const std::int16_t sWidth = kRect.GetWidth();
        const int iLeft = std::clamp(kRect.m_sLeft + (kNow.x - kLast.x), int(m_sMoveMin), int(m_sMoveMax));
        kRect.m_sLeft = static_cast<std::int16_t>(iLeft);
        kRect.m_sRight = static_cast<std::int16_t>(iLeft + sWidth);
    }
    // GetRect still gives the old place here, so a thumb held at the end of its range does not
    // notify the link again.
    if (kRect.m_sLeft != GetRect().m_sLeft || kRect.m_sTop != GetRect().m_sTop)
    {
        SetRect(kRect);
        if (UIDataLink* pkLink = GetDataLink())
            pkLink->OnNotify(0, 0, nullptr);
    }
    m_lLastMouse = lParam;
    return true;
}

void UIThumb::SetRect(const UIRect& kRect)
{
    UIObjectBase::SetRect(kRect);
    UIStateImage* pkImage = GetStateImage();
    // kRect is in the coordinates of the thumb's parent, so it does not fit an image whose parent
    // is the thumb.
    if (pkImage != nullptr && pkImage->GetParent() != this)
        pkImage->SetRect(kRect);
}

void UIThumb::SetMoveRange(std::int16_t sMinimum, std::int16_t sMaximum)
{
    m_sMoveMin = sMinimum;
    // std::clamp needs a low bound no greater than the high one, here and in OnMouseMove; a call
    // with 10 and 5 gives 10 to 10.
    m_sMoveMax = std::max(sMinimum, sMaximum);
    UIRect kRect = GetRect();
    const std::int16_t sEdge = m_bVertical ? kRect.m_sTop : kRect.m_sLeft;
    const std::int16_t sClamped = std::clamp(sEdge, m_sMoveMin, m_sMoveMax);
    if (sClamped == sEdge)
        return;
    // Offset keeps the size: top 80 in a range of 0 to 60 moves by -20. Unlike a drag, this does
    // not call the data link's OnNotify.
    if (m_bVertical)
        kRect.Offset(0, static_cast<std::int16_t>(sClamped - sEdge));
    else
        kRect.Offset(static_cast<std::int16_t>(sClamped - sEdge), 0);
    SetRect(kRect);
}

void UIThumb::GetMoveRange(std::int16_t& sMinimum, std::int16_t& sMaximum) const
{
    sMinimum = m_sMoveMin;
    sMaximum = m_sMoveMax;
}

void UIThumb::SetVertical(bool bVertical)
{
    // The two flags are kept opposite; the movement code reads only m_bVertical.
    m_bVertical = bVertical;
    m_bHorizontal = !bVertical;
}

void UIThumb::SetHorizontal(bool bHorizontal)
{
    m_bHorizontal = bHorizontal;
    m_bVertical = !bHorizontal;
}

void UIThumb::FireLinks(double dValue)
{
    const UICommandLinkList* pkLinks = GetCommandLinkList();
    const UICommandLink* pkFirst = pkLinks != nullptr ? pkLinks->GetAt(0) : nullptr;
    if (pkFirst == nullptr)
        return;
    const char* pcParam = pkFirst->GetParam().GetText();
    char acText[512];
    // A first parameter "vol" and the value 2.5 give "vol,2.500000". Text past 511 characters is
    // cut, and the value at the end goes first.
    std::snprintf(acText, sizeof(acText), "%s,%f", pcParam != nullptr ? pcParam : "", dValue);
    pkLinks->Execute(acText, true);
}
