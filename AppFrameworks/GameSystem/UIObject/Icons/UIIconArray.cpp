/*
 * Shows a grid of icon slots as a window onto a longer icon list. SetWindow turns a start index
 * into an inclusive start and end pair, and scrolling or SetStartIndex moves that pair and then
 * calls RefreshFromLink. That hands the data link's first subject to RefreshArray, which dresses
 * the grid's slots again from the list. Between such passes OnNotify maps a changed list index to
 * a slot and patches that slot alone. The window depends on the cell count, so columns and rows
 * have to be stored before it is set.
 */
#include "UIIconArray.h"

#include <algorithm>

#include "CAppIconData.h"
#include "UIIcon.h"
#include "UIIconEntry.h"
#include "UIScrollLink.h"

UIIconArray::UIIconArray()
{
    Clear();
}

UIIconArray::~UIIconArray() = default;

void UIIconArray::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIIconArray;
}

bool UIIconArray::CopyTo(UIObjectBase* pkTarget)
{
    UIIconArray* pkArray = NiCastTo<UIIconArray>(pkTarget);
    // The cast is tested first, so the set's copy runs only on a target that is an icon array. The
    // index offset and the scroll switch are not among the members written below.
    if (pkArray == nullptr || !UIIconSet::CopyTo(pkTarget))
        return false;
    pkArray->m_iColumns = m_iColumns;
    pkArray->m_iRows = m_iRows;
    pkArray->m_iColumnGap = m_iColumnGap;
    pkArray->m_iRowGap = m_iRowGap;
    pkArray->m_iStart = m_iStart;
    pkArray->m_iEnd = m_iEnd;
    return true;
}

std::int32_t UIIconArray::GetCellCount() const
{
    // Multiplied in 64 bits because two large sides overflow 32: 70000 x 70000 is 4,900,000,000. A
    // refused grid counts as 0 cells, which makes the loops over cells do nothing. Two negative
    // sides would give a positive product, so SetColumns and SetRows test the sides themselves as
    // well.
    const std::int64_t llCells = static_cast<std::int64_t>(m_iRows) * m_iColumns;
    return llCells >= 0 && llCells <= MAX_CAPACITY ? static_cast<std::int32_t>(llCells) : 0;
}

std::int32_t UIIconArray::ReportedIndex(std::uint32_t uiSlot) const
{
    // Start 20, offset 100 and slot 3 report 123. Widening the first term makes the whole sum 64
    // bits wide before it is clamped.
    return UIIconEntry::Clamp(static_cast<std::int64_t>(m_iStart) + m_iIndexOffset + uiSlot);
}

void UIIconArray::RefreshFromLink()
{
    if (const UIDataLink* pkLink = GetDataLink())
        UIIconArrayDataLink::RefreshArray(*this, pkLink->GetSubject(0));
}

void UIIconArray::SetWindow(std::int32_t iStart)
{
    m_iStart = iStart;
    // The end is inclusive: start 10 with 12 cells ends at 21. With 0 cells it lies one before the
    // start, so no index falls inside the window.
    m_iEnd = UIIconEntry::Clamp(static_cast<std::int64_t>(iStart) + GetCellCount() - 1);
}

bool UIIconArray::OnLButtonDown(HWND, UINT, WPARAM, LPARAM lParam)
{
    return PressSlot(lParam);
}

bool UIIconArray::OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (!m_bScrollEnabled)
        return true;
    UIScrollLink::ScrollByWheel(this, hWnd, uiMsg, wParam, lParam, 1);
    return false;
}

void UIIconArray::ScrollUp()
{
    // A step that would pass the list's start is refused whole, not shortened: with 5 columns a
    // start of 3 stays at 3.
    if (!m_bScrollEnabled || static_cast<std::int64_t>(m_iStart) - m_iColumns < 0)
        return;
    SetWindow(m_iStart - m_iColumns);
    RefreshFromLink();
}

void UIIconArray::ScrollDown()
{
    // Only the entry after the window has to exist, so the last row may be partly filled. With 4
    // columns, 12 cells and capacity 14, window 0..11 moves to 4..15, and the next step is refused
    // because 16 >= 14. When the capacity equals the grid, a window that starts at 0 cannot move.
    if (!m_bScrollEnabled || static_cast<std::int64_t>(m_iEnd) + 1 >= GetIconCapacity())
        return;
    SetWindow(UIIconEntry::Clamp(static_cast<std::int64_t>(m_iStart) + m_iColumns));
    RefreshFromLink();
}

void UIIconArray::SetScrollPos(double dRowPosition)
{
    // A position that is not a number or lies outside the integer range is refused with the others past the ends.
    if (!m_bScrollEnabled || !UIIconEntry::IsIndex(m_iColumns * dRowPosition))
        return;
    // The product is truncated, not rounded to a row: 4 columns at position 1.6 give 6.4 and a
    // start of 6.
    const std::int32_t iStart = UIIconEntry::ToIndex(m_iColumns * dRowPosition);
    // With 4 columns, 12 cells and capacity 14 the limit is 14 + 4 - 1 = 17. Start 4 ends at 15
    // and is taken, start 8 ends at 19 and is refused.
    const std::int64_t llEnd = static_cast<std::int64_t>(iStart) + GetCellCount() - 1;
    // Before the first entry is past the list's start.
    if (iStart < 0 || llEnd >= static_cast<std::int64_t>(GetIconCapacity()) + m_iColumns - 1)
        return;
    SetWindow(iStart);
    RefreshFromLink();
}

// Stores the four values and nothing else; window, rectangles and capacity keep their old state
// until the caller updates them. The row gap comes before the column gap, as in SetLayout, and
// swapped arguments would compile without a warning.
void UIIconArray::SetGrid(std::int32_t iColumns, std::int32_t iRows, std::int32_t iRowGap, std::int32_t iColumnGap)
{
    m_iColumns = iColumns;
    m_iRows = iRows;
    m_iRowGap = iRowGap;
    m_iColumnGap = iColumnGap;
}

bool UIIconArray::SetLayout(std::int32_t iCol, std::int32_t iRow, std::int32_t iRowGap, std::int32_t iColumnGap,
                            std::int32_t iStartIndex)
{
    // Everything is tested before the first store, so a refused call leaves the old grid whole. Of
    // the gaps, only the value -1 is refused.
    if (iCol == -1 || iRow == -1 || iRowGap == -1 || iColumnGap == -1 || iCol <= 0 || iRow <= 0 ||
        static_cast<std::int64_t>(iCol) * iRow > MAX_CAPACITY)
        return false;
    SetGrid(iCol, iRow, iRowGap, iColumnGap);
    // Needs the grid stored above, because the end index comes from the cell count.
    SetWindow(iStartIndex);
    BuildSlotRects();
    SetIconCapacity(GetCellCount());
    return true;
}

void UIIconArray::SetColumns(std::int32_t iColumns)
{
    m_iColumns = iColumns;
    m_iEnd = GetCellCount() - 1;
    // Nothing is built while the other side is still 0. On a fresh array SetColumns(4) leaves 0
    // cells and an end of -1; SetRows(3) then gives 12 cells, an end of 11 and the slots.
    if (m_iColumns > 0 && m_iRows > 0 && GetCellCount() > 0)
    {
        // Comes before the rebuild because BuildSlotRects adds rectangles and does not replace the
        // existing ones.
        Clear();
        BuildSlotRects();
        SetIconCapacity(GetCellCount());
    }
}

void UIIconArray::SetRows(std::int32_t iRows)
{
    m_iRows = iRows;
    m_iEnd = GetCellCount() - 1;
    if (m_iColumns > 0 && m_iRows > 0 && GetCellCount() > 0)
    {
        Clear();
        BuildSlotRects();
        SetIconCapacity(GetCellCount());
    }
}

void UIIconArray::SetStartIndex(std::int32_t iFirst)
{
    // Unlike the scroll methods this works with scrolling disabled and checks no bounds. A
    // negative start is accepted, and RefreshArray empties the slots whose index falls below 0.
    SetWindow(iFirst);
    RefreshFromLink();
}

void UIIconArray::BuildSlotRects()
{
    if (GetCellCount() == 0)
        return;
    const std::int32_t iSize = GetIconSize();
    for (std::int32_t r = 0; r < m_iRows; ++r)
        for (std::int32_t c = 0; c < m_iColumns; ++c)
        {
            UIRect kRect;
            // With icon size 32 and column gap 4, column 2 starts at (32 + 4) * 2 = 72. Going row
            // by row gives the slot number row * columns + column, the order in which RefreshArray
            // counts through the list.
            kRect.Set(static_cast<std::int16_t>((iSize + m_iColumnGap) * c),
                      static_cast<std::int16_t>((iSize + m_iRowGap) * r), static_cast<std::int16_t>(iSize),
                      static_cast<std::int16_t>(iSize));
            AddSlotRect(kRect);
        }
}

void UIIconArrayDataLink::Refresh()
{
    if (UIIconArray* pkArray = NiCastTo<UIIconArray>(GetOwner()))
        RefreshArray(*pkArray, GetSubject(0));
}

void UIIconArrayDataLink::RefreshArray(UIIconArray& kArray, const CAppDataItem* pkItem)
{
    UIIconArray* pkArray = &kArray;
    // The type tag has to be checked before the static_cast below, which verifies nothing itself.
    if (pkItem == nullptr || pkItem->GetDataType() != eICONLIST)
        return;
    const CAppIconListData* pkList = static_cast<const CAppIconListData*>(pkItem);
    const std::int32_t iShown = std::min<std::int32_t>(pkArray->GetCellCount(), pkArray->GetIconCapacity());
    for (std::int32_t i = 0; i < iShown; ++i)
    {
        const std::int64_t llIndex = static_cast<std::int64_t>(pkArray->GetStartIndex()) + i;
        const CAppIconData* pkEntry =
            llIndex >= 0 && llIndex <= UINT32_MAX ? pkList->GetAt(static_cast<std::uint32_t>(llIndex)) : nullptr;
        if (pkEntry == nullptr)
        {
            // The loop goes on after a missing entry, so icons left from an earlier window
            // position are removed from the remaining slots too.
            pkArray->SetIconAt(i, nullptr);
            continue;
        }
        // A full refresh makes a new icon for each entry it finds, where OnNotify keeps one whose
        // name still matches.
        NiRefPtr<UIIcon> spIcon = UIIconSet::MakeEntryIcon(*pkEntry, pkArray->GetIconSize());
        const UIIconEntry kFlags(*pkEntry);
        spIcon->SetIconInfo(pkEntry->GetItemInfo());
        spIcon->SetColor(kFlags.m_kColor.r, kFlags.m_kColor.g, kFlags.m_kColor.b);
        spIcon->ShowMask3(kFlags.m_bMask3);
        spIcon->SetMaskKind(kFlags.m_iMaskKind);
        spIcon->ShowLoading(kFlags.m_bLoading);
        spIcon->ShowSelected(kFlags.m_bSelected);
        spIcon->ShowOutline(kFlags.m_bFramed);
        spIcon->ShowMark(kFlags.m_bMarked);
        spIcon->SetCount(kFlags.m_iCount);
        spIcon->SetNumber(kFlags.m_iNumber);
        spIcon->SetBlink(kFlags.m_fBlinkTotal, kFlags.m_fBlinkPeriod);
        spIcon->ShowToggled(kFlags.m_bToggled);
        pkArray->SetIconAt(i, spIcon);
    }
    // This is the length of the whole list, not the number of slots filled.
    pkArray->SetDataCount(static_cast<std::int32_t>(pkList->GetSize()));
}

void UIIconArrayDataLink::OnNotify(int32_t iEvent, uint32_t uiIndex, void*)
{
    const CAppDataItem* pkItem = GetSubject(0);
    UIIconArray* pkArray = NiCastTo<UIIconArray>(GetOwner());
    if (pkItem == nullptr || pkArray == nullptr || pkItem->GetDataType() != eICONLIST)
        return;
    const CAppIconListData* pkList = static_cast<const CAppIconListData*>(pkItem);
    // Widened so that an index above the signed 32-bit range is not compared as a negative number.
    const std::int64_t llIndex = uiIndex;
    const bool bInWindow = llIndex >= pkArray->GetStartIndex() && llIndex <= pkArray->GetEndIndex();
    // Meaningful only when bInWindow holds: in window 8..19, index 10 is slot 2. The branches
    // below test that before they use it.
    const std::int32_t iSlot = static_cast<std::int32_t>(llIndex - pkArray->GetStartIndex());
    if (iEvent == 1)
    {
        if (!bInWindow)
            return;
        pkArray->SetIconAt(iSlot, nullptr);
    }
    else if (iEvent == 2)
        pkArray->RemoveAllIcons();
    else if (iEvent == 0 || iEvent == 3)
    {
        const CAppIconData* pkEntry = pkList->GetAt(uiIndex);
        if (!bInWindow || pkEntry == nullptr || iSlot >= pkArray->GetIconCapacity())
            return;
        const UIIconEntry kFlags(*pkEntry);
        NiRefPtr<UIIcon> spIcon = pkArray->GetIconAt(static_cast<std::uint32_t>(iSlot));
        char acName[UIIcon::NAME_SIZE + 1] = {};
        std::uint32_t uiCount = 0;
        std::int32_t iNumber = 0;
        pkEntry->GetIcon(acName, uiCount, iNumber);
        // An icon of the same name stays in its slot and is merely dressed again below. A new one
        // goes into the slot first, and the shared setters then act on it through the same
        // pointer.
        if (!spIcon || !spIcon->IsIconName(acName))
        {
            spIcon = UIIconSet::MakeEntryIcon(*pkEntry, pkArray->GetIconSize());
            spIcon->SetIconInfo(pkEntry->GetItemInfo());
            spIcon->SetBlink(kFlags.m_fBlinkTotal, kFlags.m_fBlinkPeriod);
            pkArray->SetIconAt(iSlot, spIcon);
        }
        spIcon->SetLocked(kFlags.m_bLocked2);
        spIcon->SetColor(kFlags.m_kColor.r, kFlags.m_kColor.g, kFlags.m_kColor.b);
        spIcon->ShowLockMask(kFlags.m_bLocked);
        spIcon->ShowMask3(kFlags.m_bMask3);
        spIcon->SetMaskKind(kFlags.m_iMaskKind);
        spIcon->ShowLoading(kFlags.m_bLoading);
        spIcon->ShowSelected(kFlags.m_bSelected);
        spIcon->ShowMark(kFlags.m_bMarked);
        spIcon->ShowOutline(kFlags.m_bFramed);
        spIcon->SetCount(kFlags.m_iCount);
        spIcon->SetNumber(kFlags.m_iNumber);
        spIcon->SetBlink(kFlags.m_fBlinkTotal, kFlags.m_fBlinkPeriod);
        spIcon->ShowToggled(kFlags.m_bToggled);
        spIcon->SetShow(kFlags.m_bVisible);
        kFlags.PlayTimers(*spIcon, iEvent == 3);
        spIcon->SetIconInfo(pkEntry->GetItemInfo());
    }
    // Also reached after event 2 and for event codes not handled above.
    pkArray->SetDataCount(static_cast<std::int32_t>(pkList->GetSize()));
}
