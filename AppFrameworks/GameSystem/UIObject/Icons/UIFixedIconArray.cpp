/*
 * Turns clicks on the filled slots of an icon grid into a choice shown by markers. A click is
 * hit-tested to a slot, ToggleMarker adds or removes the marker there, and Toggled fires the slot
 * command only if that succeeded. SetLayout prepares this by building the slot rects and sizing
 * the marker list through SetIconCapacity. Markers are icons of their own, drawn after the set so
 * that they lie on top.
 */
#include "UIFixedIconArray.h"

#include "UIIcon.h"
#include "UIIconEntry.h"

UIObjectHandle UIFixedIconArray::ms_kLastClicked;

UIFixedIconArray::UIFixedIconArray() = default;

UIFixedIconArray::~UIFixedIconArray()
{
    m_kMarkers.clear();
    m_spMarkerImage = nullptr;
}

void UIFixedIconArray::Draw(NiRenderer* pkRenderer)
{
    UIIconSet::Draw(pkRenderer);
    for (const NiRefPtr<UIIcon>& spMarker : m_kMarkers)
        if (spMarker)
            spMarker->Draw(pkRenderer);
}

void UIFixedIconArray::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIFixedIconArray;
}

bool UIFixedIconArray::CopyTo(UIObjectBase* pkTarget)
{
    UIFixedIconArray* pkArray = NiCastTo<UIFixedIconArray>(pkTarget);
    if (pkArray == nullptr || !UIIconArray::CopyTo(pkTarget))
        return false;
    if (m_spMarkerImage)
    {
        NiRefPtr<UIObjectBase> spClone;
        m_spMarkerImage->Clone(spClone);
        pkArray->m_spMarkerImage = spClone;
    }
    pkArray->m_iMaxMarkers = m_iMaxMarkers;
    return true;
}

void UIFixedIconArray::Toggled(std::int32_t iIndex)
{
    // Set before the command fires, so that a handler calling GetLastClicked during the command
    // already gets this array.
    ms_kLastClicked = this;
    FireSlotCommand(iIndex);
}

bool UIFixedIconArray::OnLButtonDown(HWND, UINT, WPARAM, LPARAM lParam)
{
    if (IsLocked())
        return true;
    std::uint32_t uiSlot = 0;
    if (!HitTestSlot(LocalPoint(lParam), uiSlot))
        return true;
    // While scrolling is enabled, markers belong to visible positions, so the marker uses the raw
    // slot and only the command gets the start added. With start 10, a click on slot 3 toggles
    // marker 3 and fires 13; without scrolling both use 13.
    if (IsScrollEnabled())
    {
        const std::int32_t iIndex = static_cast<std::int32_t>(uiSlot);
        if (iIndex >= GetIconCapacity() || GetIconAt(uiSlot) == nullptr)
            return false;
        if (ToggleMarker(iIndex))
            Toggled(UIIconEntry::Clamp(static_cast<std::int64_t>(iIndex) + GetStartIndex()));
        return true;
    }
    // Summed in 64 bits, so that a result past INT32_MAX is caught by the range test instead of
    // wrapping.
    const std::int64_t llIndex = static_cast<std::int64_t>(GetStartIndex()) + uiSlot;
    if (llIndex < 0 || llIndex > INT32_MAX || GetIconAt(static_cast<std::uint32_t>(llIndex)) == nullptr)
        return false;
    if (ToggleMarker(static_cast<std::int32_t>(llIndex)))
        Toggled(static_cast<std::int32_t>(llIndex));
    return true;
}

bool UIFixedIconArray::OnRButtonDown(HWND, UINT, WPARAM, LPARAM lParam)
{
    std::uint32_t uiSlot = 0;
    if (!HitTestSlot(LocalPoint(lParam), uiSlot))
        return true;
    if (GetIconAt(uiSlot) == nullptr)
        return false;
    if (ToggleMarker(static_cast<std::int32_t>(uiSlot)))
        Toggled(static_cast<std::int32_t>(uiSlot));
    return true;
}

bool UIFixedIconArray::OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // Markers are kept by visible position in this mode, so one left in place would sit over a
    // different icon once the window moves.
    if (IsScrollEnabled())
        ClearMarkers();
    return UIIconArray::OnMouseWheel(hWnd, uiMsg, wParam, lParam);
}

bool UIFixedIconArray::SetIconCapacity(std::int32_t iTot)
{
    if (!UIIconArray::SetIconCapacity(iTot))
        return false;
    m_kMarkers.resize(static_cast<std::size_t>(iTot));
    return true;
}

bool UIFixedIconArray::SetLayout(std::int32_t iCol, std::int32_t iRow, std::int32_t iRowGap, std::int32_t iColumnGap,
                                 bool bLock, std::int32_t iSize)
{
    if (iCol == -1 || iRow == -1 || iRowGap == -1 || iColumnGap == -1 || iCol <= 0 || iRow <= 0 ||
        static_cast<std::int64_t>(iCol) * iRow > MAX_CAPACITY)
        return false;
    SetGrid(iCol, iRow, iRowGap, iColumnGap);
    SetEndIndex(GetCellCount() - 1);
    SetWindow(0);
    SetIconSize(iSize);
    if (bLock)
        Lock();
    else
        Unlock();
    BuildSlotRects();
    SetIconCapacity(GetCellCount());
    return true;
}

UIIcon* UIFixedIconArray::GetMarker(std::uint32_t uiSlot) const
{
    return uiSlot < m_kMarkers.size() ? m_kMarkers[uiSlot].Get() : nullptr;
}

void UIFixedIconArray::ClearMarkers()
{
    for (NiRefPtr<UIIcon>& spMarker : m_kMarkers)
        spMarker = nullptr;
}

bool UIFixedIconArray::IsMarkerFull() const
{
    std::int32_t iCount = 0;
    for (const NiRefPtr<UIIcon>& spMarker : m_kMarkers)
        iCount += spMarker ? 1 : 0;
    return iCount >= m_iMaxMarkers;
}

bool UIFixedIconArray::ToggleMarker(std::int32_t iSlot)
{
    if (!m_spMarkerImage || iSlot < 0 || iSlot > 254 || static_cast<std::size_t>(iSlot) >= m_kMarkers.size())
        return false;
    NiRefPtr<UIIcon>& spMarker = m_kMarkers[static_cast<std::size_t>(iSlot)];
    // Removal is tested before the limit, so a marker can be taken away even when the maximum is
    // reached.
    if (spMarker)
    {
        spMarker = nullptr;
        return true;
    }
    if (IsMarkerFull())
    {
        // With a maximum of 1 and a marker on slot 3, a click on slot 5 empties slot 3 and goes on
        // to mark 5. The reference spMarker stays valid because ClearMarkers nulls the entries
        // without resizing the vector.
        if (m_iMaxMarkers != 1)
            return false;
        ClearMarkers();
    }
    NiRefPtr<UIIcon> spNew = new UIIcon("00");
    NiRefPtr<UIObjectBase> spPicture;
    // Each marker needs its own clone, since SetImage makes the new icon the parent of the picture
    // it is given.
    m_spMarkerImage->Clone(spPicture);
    spNew->SetImage(spPicture);
    if (const UIRect* pkSlot = GetSlotRect(static_cast<std::uint32_t>(iSlot)))
        spNew->SetRect(*pkSlot);
    spNew->SetParent(this);
    spMarker = spNew;
    return true;
}

UIFixedIconArray* UIFixedIconArray::GetLastClicked()
{
    return static_cast<UIFixedIconArray*>(ms_kLastClicked.Get());
}
