/*
 * Shows a window of records through a fixed set of rows cloned from a template. m_iTop and
 * m_iBottom are the first and last record of the window; m_iCurrentRow counts rows within it and
 * m_iSelectedIndex counts records, normally m_iTop plus the row. Mouse and key handlers update
 * these, move the highlight through SelectRow, run the command links with the record index and
 * pass mouse events on to the row. Scrolling shifts the window, notifies the data link and works
 * out the highlighted row again. The template has to be set before BuildRows can make rows.
 */
#include "UIListControl.h"

#include <algorithm>
#include <cstdio>

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppStructData.h"
#include "UIDragIconInfo.h"
#include "UIFocusManager.h"
#include "UIIconEntry.h"
#include "UIIconSet.h"
#include "UIListItem.h"
#include "UIMouseOverManager.h"
#include "UIPeerCalls.h"
#include "UIScrollBar.h"
#include "UIScrollLink.h"
#include "winuser.h"

namespace
{
// Keeps window arithmetic inside the integer range.
std::int32_t Clamped(std::int64_t llValue)
{
    // Callers must add in 64 bits before calling, since a 32-bit sum would overflow before it got
    // here. A top of INT32_MAX plus row 1 gives INT32_MAX.
    return llValue < INT32_MIN ? INT32_MIN : llValue > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(llValue);
}
} // namespace

UIListControl::UIListControl() = default;

UIListControl::~UIListControl()
{
    // The rows go before the selection image because SelectRow and BuildRows have handed that
    // image to them.
    m_kRows.clear();
    m_spTemplate = nullptr;
    m_spSelectionImage = nullptr;
}

void UIListControl::Draw(NiRenderer* pkRenderer)
{
    if (!IsShow())
        return;
    // Later calls paint over earlier ones: the form, then the rows, then the highlight.
    UIForm::Draw(pkRenderer);
    for (const NiRefPtr<UIListItem>& spRow : m_kRows)
        spRow->Draw(pkRenderer);
    DrawHighlight(pkRenderer);
}

void UIListControl::Update(float fTime, float fDelta)
{
    // Walks by index and holds a reference to the row, so that an Update which rebuilds m_kRows
    // neither breaks the loop nor destroys the row while it runs.
    for (std::size_t ui = 0; ui < m_kRows.size(); ++ui)
    {
        NiRefPtr<UIListItem> spRow = m_kRows[ui];
        spRow->Update(fTime, fDelta);
    }
    if (m_spSelectionImage)
        m_spSelectionImage->Update(fTime, fDelta);
}

void UIListControl::UpdateRect()
{
    UINode::UpdateRect();
    if (m_spSelectionImage)
        m_spSelectionImage->UpdateRect();
    for (const NiRefPtr<UIListItem>& spRow : m_kRows)
        spRow->UpdateRect();
}

std::int32_t UIListControl::RowAt(LPARAM lParam) const
{
    // The row rectangles are stored in the list's own coordinates, so the point is converted
    // first. The result is -1 when no row is hit.
    UIPoint kPoint = UIPoint::FromLParam(lParam);
    ToLocal(kPoint);
    return HitTestRowRect(kPoint);
}

void UIListControl::Fire(const char* pcText) const
{
    if (GetCommandLinkList() != nullptr)
        ExecuteCommandLinks(pcText, false);
}

void UIListControl::FireIndex() const
{
    // A 32-bit number takes at most 11 characters and the terminator, which fits.
    char acText[16];
    std::snprintf(acText, sizeof(acText), "%d", m_iSelectedIndex);
    Fire(acText);
}

void UIListControl::FocusList()
{
    if (!IsFocusEnable())
        return;
    // The edit box is detached from the input method before the focus moves to the list.
    UIPeer::ImeSetEditBox(nullptr);
    UIFocusManager::GetInstance()->SetFocus(this);
}

std::int32_t UIListControl::RecordCount() const
{
    // -1 means that there is no list, which callers keep apart from an empty list with 0 records.
    const CAppStructListData* pkList = UIListControlDataLink::GetList(GetDataLink());
    return pkList != nullptr ? pkList->GetCount() : -1;
}

bool UIListControl::OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const std::int32_t iRow = RowAt(lParam);
    if (iRow < 0)
        return true;
    const std::int32_t iOld = m_iCurrentRow;
    m_iCurrentRow = iRow;
    // This reference keeps the row alive while the command links run, since they may rebuild the
    // rows before the row gets the event.
    NiRefPtr<UIListItem> spRow = GetRow(static_cast<std::uint32_t>(iRow));
    if (!spRow)
        return true;
    // Turns the row into a record index: with the window starting at 5, row 2 is record 7.
    m_iSelectedIndex = Clamped(static_cast<std::int64_t>(m_iTop) + iRow);
    if (m_spSelectionImage)
        SelectRow(iOld, iRow);
    if (m_bLeftClickFires)
        FireIndex();
    FocusList();
    return spRow->OnLButtonDown(hWnd, uiMsg, wParam, lParam);
}

bool UIListControl::OnLButtonDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const std::int32_t iRow = RowAt(lParam);
    if (iRow < 0)
        return true;
    if (GetDataLink() != nullptr)
    {
        const std::int32_t iCount = RecordCount();
        // The clicked row must hold a record. With a top of 5, row 2 shows record 7 and needs at
        // least 8 records; otherwise the selection stays as it is.
        if (iCount < 0 || iCount < static_cast<std::int64_t>(m_iTop) + iRow + 1)
            return false;
    }
    const std::int32_t iOld = m_iCurrentRow;
    m_iCurrentRow = iRow;
    m_iSelectedIndex = Clamped(static_cast<std::int64_t>(m_iTop) + iRow);
    SelectRow(iOld, iRow);
    char acText[32];
    // The links get the index and a marker, such as "7,DBCLICK", which tells them a double click
    // from a plain selection. The longest result is 19 characters.
    std::snprintf(acText, sizeof(acText), "%d,%s", m_iSelectedIndex, "DBCLICK");
    Fire(acText);
    // Fetched only after the links have run, so a list they have rebuilt gives its new row, or
    // null if that row is gone.
    NiRefPtr<UIListItem> spRow = GetRow(static_cast<std::uint32_t>(iRow));
    if (!spRow)
        return false;
    FocusList();
    return spRow->OnLButtonDblClk(hWnd, uiMsg, wParam, lParam);
}

bool UIListControl::OnRButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const std::int32_t iRow = RowAt(lParam);
    if (iRow < 0)
        return true;
    m_iSelectedIndex = Clamped(static_cast<std::int64_t>(m_iTop) + iRow);
    const std::int32_t iOld = m_iCurrentRow;
    m_iCurrentRow = iRow;
    SelectRow(iOld, iRow);
    // Not subject to m_bLeftClickFires: a right click on a row runs the links in either case.
    FireIndex();
    NiRefPtr<UIListItem> spRow = GetRow(static_cast<std::uint32_t>(iRow));
    if (!spRow)
        return false;
    FocusList();
    return spRow->OnRButtonDown(hWnd, uiMsg, wParam, lParam);
}

bool UIListControl::OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const std::int32_t iRow = RowAt(lParam);
    if (iRow < 0)
        return true;
    if (GetDataLink() != nullptr)
    {
        const std::int32_t iCount = RecordCount();
        if (iCount < 0 || iCount < static_cast<std::int64_t>(m_iTop) + iRow + 1)
            return false;
    }
    // A release moves only the current row. The selected record stays, and RefreshRows derives the
    // current row from it again when it lies in the window.
    m_iCurrentRow = iRow;
    NiRefPtr<UIListItem> spRow = GetRow(static_cast<std::uint32_t>(iRow));
    return spRow ? spRow->OnLButtonUp(hWnd, uiMsg, wParam, lParam) : false;
}

bool UIListControl::OnRButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const std::int32_t iRow = RowAt(lParam);
    if (iRow < 0)
        return true;
    m_iCurrentRow = iRow;
    NiRefPtr<UIListItem> spRow = GetRow(static_cast<std::uint32_t>(iRow));
    return spRow ? spRow->OnRButtonUp(hWnd, uiMsg, wParam, lParam) : false;
}

bool UIListControl::OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    NiRefPtr<UIListItem> spRow;
    // Reset first, so the value is -1 whenever the pointer is over no row. If rows overlap, the
    // first one wins.
    m_iHoveredIndex = -1;
    for (std::size_t ui = 0; ui < m_kRows.size(); ++ui)
        if (m_kRows[ui]->IsInside(kPoint.x, kPoint.y))
        {
            spRow = m_kRows[ui];
            m_iHoveredIndex = Clamped(static_cast<std::int64_t>(m_iTop) + static_cast<std::int64_t>(ui));
            break;
        }
    if (spRow)
    {
        spRow->OnMouseMove(hWnd, uiMsg, wParam, lParam);
        if (UIPeer::ObjectExplainGetTarget() != spRow)
            UIPeer::ObjectExplainShow(spRow);
        if (UIPeer::TooltipGetTarget() != spRow)
            UIPeer::TooltipSetTarget(spRow);
        return true;
    }
    // Off the rows, the information windows are hidden and the hovered object is told that the
    // mouse has left.
    UIPeer::ObjectExplainHide();
    UIPeer::IconExplainHideAll();
    UIMouseOverManager::GetInstance()->ClearMouseOver();
    return true;
}

bool UIListControl::OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // Keeps the list alive through the loop, as a forwarded message may release the last other
    // reference to it.
    NiRefPtr<UIObjectBase> spHold = this;
    for (int i = 0; i < 3; ++i)
    {
        // Only the sign of the delta counts: each message scrolls up to three rows, and the linked
        // targets receive it three times.
        if (GET_WHEEL_DELTA_WPARAM(wParam) > 0)
            ScrollUp();
        else
            ScrollDown();
        UIScrollLink::ForwardWheel(this, hWnd, uiMsg, wParam, lParam);
    }
    return true;
}

bool UIListControl::OnKeyDown(std::int32_t iVirtualKey)
{
    if (!IsRow(m_iCurrentRow))
        return false;
    const std::int32_t iCount = RecordCount();
    if (iCount < 0)
        return false;
    // When the records fit in the rows, the last record is the end: with 3 records in 10 rows, the
    // down key on row 2 does nothing.
    if (iCount <= m_iRowCount && iVirtualKey == VK_DOWN && m_iCurrentRow >= iCount - 1)
        return false;
    bool bScrolled = false;
    if (iVirtualKey == VK_UP)
    {
        // Row and top add up to 0 only at the first record, which has nothing above it.
        if (static_cast<std::int64_t>(m_iCurrentRow) + m_iTop < 1)
            return false;
        if (m_iCurrentRow == 0)
        {
            ScrollUp();
            bScrolled = true;
        }
        // ScrollUp has already recomputed the current row. With records 5 to 14 shown and 5
        // selected, scrolling makes the top 4 and the row 1; this step then selects row 0, record
        // 4.
        SetCurrentRow(m_iCurrentRow - 1);
    }
    else if (iVirtualKey == VK_DOWN)
    {
        // On the last row of the window the list scrolls first. With 0 to 9 shown and 9 selected,
        // the window becomes 1 to 10 and the row 8; the step below then selects row 9, record 10.
        if (static_cast<std::int64_t>(m_iCurrentRow) + m_iTop >= m_iBottom)
        {
            ScrollDown();
            bScrolled = true;
        }
        SetCurrentRow(m_iCurrentRow + 1);
        // The step went past the last row, so it is taken back and the key counts as not handled.
        if (m_iCurrentRow >= m_iRowCount)
        {
            SetCurrentRow(m_iCurrentRow - 1);
            return false;
        }
    }
    else
        return false;
    if (GetCommandLinkList() == nullptr)
        return true;
    unsigned uiIndex = 0;
    // Each search starts one past the previous hit. The loop ends at the first result that is null
    // or not a scroll bar.
    for (unsigned uiFrom = 0;; uiFrom = uiIndex + 1)
    {
        UIScrollBar* pkBar = NiCastTo<UIScrollBar>(UIScrollLink::FindTarget(this, uiIndex, uiFrom));
        if (pkBar == nullptr)
            break;
        // The bars follow the window, not the selection, so a step inside the window leaves them
        // alone.
        if (bScrolled)
        {
            if (iVirtualKey == VK_UP)
                pkBar->StepBack();
            else
                pkBar->StepForward();
        }
    }
    FireIndex();
    return true;
}

bool UIListControl::OnDrop(UIDragIconInfo* pkDrag, std::int16_t sX, std::int16_t sY)
{
    std::int32_t iRowIndex = -1;
    UIListItem* pkRow = nullptr;
    // Takes the first row under the point and then the first icon set among its columns. If either
    // is missing no command is posted, but the base class still gets the drop.
    for (std::size_t ui = 0; ui < m_kRows.size(); ++ui)
        if (m_kRows[ui]->IsInside(sX, sY))
        {
            pkRow = m_kRows[ui];
            iRowIndex = static_cast<std::int32_t>(ui);
            break;
        }
    UIIconSet* pkSet = nullptr;
    for (std::uint32_t ui = 0; pkRow != nullptr && ui < pkRow->GetColumnCount() && pkSet == nullptr; ++ui)
        pkSet = NiCastTo<UIIconSet>(pkRow->GetColumn(ui));
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
    if (pkSet != nullptr && pkDrag != nullptr && pkCommands != nullptr)
        if (CAppCommandBase* pkCommand = pkCommands->CreateCommand("CID_DROPICON"))
        {
            char acArgument[64];
            // The last number is the row within the window; m_iTop is not added. Four numbers of
            // at most 11 characters and three commas fit in the buffer.
            std::snprintf(acArgument, sizeof(acArgument), "%d,%d,%d,%d", pkDrag->GetSetType(),
                          UIIconEntry::ToIndex(pkDrag->GetValue()), pkSet->GetIconSetType(), iRowIndex);
            pkCommand->SetArgument(acArgument);
            CAppCommandQueue::GetInstance()->Post(0, pkCommand);
        }
    return UIObjectBase::OnDrop(pkDrag, sX, sY);
}

UIObjectBase* UIListControl::HitTest(std::int16_t sX, std::int16_t sY)
{
    // Names the root class, so an override in a class between is not used.
    return UIObjectBase::HitTest(sX, sY);
}

void UIListControl::ScrollUp()
{
    if (m_iTop <= 0)
        return;
    // Both ends move together, which keeps the window's size. The top never goes below 0 here.
    --m_iTop;
    --m_iBottom;
    RefreshRows();
}

void UIListControl::ScrollDown()
{
    // Guards against overflow only; the record count plays no part.
    if (m_iTop == INT32_MAX || m_iBottom == INT32_MAX)
        return;
    ++m_iTop;
    ++m_iBottom;
    RefreshRows();
}

void UIListControl::SetScrollPos(double dPosition)
{
    // A position that is not a number or lies outside the integer range is ignored.
    if (!UIIconEntry::IsIndex(dPosition))
        return;
    m_iTop = UIIconEntry::ToIndex(dPosition);
    // Position 5 with 10 rows shows records 5 to 14.
    m_iBottom = Clamped(static_cast<std::int64_t>(m_iTop) + m_iRowCount - 1);
    RefreshRows();
}

void UIListControl::RefreshRows()
{
    // The link is notified of the new window first; the highlight is settled afterwards.
    if (UIDataLink* pkLink = GetDataLink())
        pkLink->OnNotify(0, 0, nullptr);
    // The selected record has scrolled out of view: its row loses the highlight, but
    // m_iSelectedIndex is kept so that the highlight returns when the record does.
    if (m_iSelectedIndex < m_iTop || m_iSelectedIndex > m_iBottom)
    {
        if (UIListItem* pkRow = IsRow(m_iCurrentRow) ? GetRow(static_cast<std::uint32_t>(m_iCurrentRow)) : nullptr)
            pkRow->SetHighlightImage(nullptr);
        return;
    }
    const std::int32_t iOld = m_iCurrentRow;
    // Record 7 in a window that starts at 5 is now on row 2.
    m_iCurrentRow = Clamped(static_cast<std::int64_t>(m_iSelectedIndex) - m_iTop);
    SelectRow(iOld, m_iCurrentRow);
}

void UIListControl::SetRowCount(std::int32_t iRows)
{
    if (iRows == m_iRowCount || iRows < 0 || iRows > MAX_ROWS)
        return;
    m_iRowCount = iRows;
    // Cleared here as well because BuildRows returns early, without clearing, for a count of 0 or
    // a missing template.
    m_kRows.clear();
    BuildRows();
    for (const NiRefPtr<UIListItem>& spRow : m_kRows)
        spRow->UpdateRect();
    // Keeps the bottom record in place: going from 10 to 5 rows with a bottom of 19 gives 15 to
    // 19. If the top would be negative, the window starts at 0 instead: 10 rows with a bottom of 4
    // give 0 to 9.
    m_iTop = Clamped(static_cast<std::int64_t>(m_iBottom) - iRows + 1);
    if (m_iTop < 0)
    {
        m_iTop = 0;
        m_iBottom = iRows - 1;
    }
    if (UIDataLink* pkLink = GetDataLink())
        pkLink->OnNotify(0, 0, nullptr);
}

UIListItem* UIListControl::GetRow(std::uint32_t uiRow) const
{
    // A negative row cast by a caller becomes a huge number and so gives null.
    return uiRow < m_kRows.size() ? m_kRows[uiRow].Get() : nullptr;
}

void UIListControl::SetRowTemplate(UIListItem* pkRow)
{
    if (pkRow == nullptr)
        return;
    // Existing rows are not touched; the new template counts from the next BuildRows.
    m_spTemplate = pkRow;
    pkRow->SetParent(this);
}

UIListItem* UIListControl::GetRowTemplate() const
{
    return static_cast<UIListItem*>(m_spTemplate.Get());
}

void UIListControl::SetSelectionImage(UIObjectBase* pkImage)
{
    m_spSelectionImage = pkImage;
    if (pkImage != nullptr)
        pkImage->SetParent(this);
}

void UIListControl::ShowSelectionImage()
{
    if (m_spSelectionImage)
        m_spSelectionImage->SetShow(true);
}

void UIListControl::HideSelectionImage()
{
    if (m_spSelectionImage)
        m_spSelectionImage->SetShow(false);
}

void UIListControl::SetSelectionPulse(bool bPulse)
{
    if (m_spSelectionImage)
        m_spSelectionImage->SetShowHighlightFlag(bPulse);
}

void UIListControl::SetCurrentRow(std::int32_t iRow)
{
    m_iCurrentRow = iRow;
    m_iSelectedIndex = Clamped(static_cast<std::int64_t>(m_iTop) + iRow);
    // The 0 stands in for the previous row and passes SelectRow's range test whenever there are
    // rows, so iRow alone decides.
    SelectRow(0, iRow);
}

void UIListControl::PlaceSelectionImage(std::int32_t iRow)
{
    const UIRect* pkRowRect = GetRowRect(static_cast<std::uint32_t>(iRow));
    if (!m_spSelectionImage || pkRowRect == nullptr)
        return;
    // Takes only top and bottom from the row, so the image keeps its own left and right edges.
    UIRect kRect = m_spSelectionImage->GetRect();
    kRect.m_sTop = pkRowRect->m_sTop;
    kRect.m_sBottom = pkRowRect->m_sBottom;
    m_spSelectionImage->SetRect(kRect);
}

void UIListControl::SelectRow(std::int32_t iPreviousRow, std::int32_t iRow)
{
    m_iSelectedRow = iRow;
    // The previous row is used only for this test, where -1 for no row is accepted. If either row
    // is out of range, no row keeps a highlight.
    if (iPreviousRow < -1 || iPreviousRow > m_iRowCount - 1 || !IsRow(iRow))
    {
        ClearRowHighlights();
        return;
    }
    PlaceSelectionImage(iRow);
    if (!m_spSelectionImage)
        return;
    // Visits all the rows, not just the old and the new one, so that at most one holds the image.
    for (std::size_t ui = 0; ui < m_kRows.size(); ++ui)
        m_kRows[ui]->SetHighlightImage(static_cast<std::int32_t>(ui) == iRow ? m_spSelectionImage.Get() : nullptr);
}

void UIListControl::SetVisibleRange(std::int32_t iTop, std::int32_t iBottom)
{
    m_iTop = iTop;
    m_iBottom = iBottom;
    UIScrollBar* pkBar = GetScrollBar();
    if (pkBar == nullptr)
        return;
    const double dMax = pkBar->GetMax();
    // The bar is changed only if the new bottom equals its maximum or lies one above it. With a
    // maximum of 19, a window of 11 to 20 calls SetRange with 9, 20 and 1 and sets the value to
    // 20.
    if (iBottom != dMax && iBottom != dMax + 1.0)
        return;
    pkBar->SetRange(static_cast<double>(iBottom) - iTop, iBottom, 1.0);
    pkBar->SetValue(iBottom, false);
}

void UIListControl::BuildRows()
{
    if (m_iRowCount <= 0 || !m_spTemplate)
        return;
    m_kRows.clear();
    m_kRowRects.clear();
    // The first row takes the template's rectangle and each later one is shifted by m_iItemGap,
    // which is thus the distance from one top to the next: a top of 10 and a gap of 20 give 10,
    // 30, 50.
    UIRect kRect = m_spTemplate->GetRect();
    for (std::int32_t i = 0; i < m_iRowCount; ++i)
    {
        NiRefPtr<UIObjectBase> spClone;
        m_spTemplate->Clone(spClone);
        UIListItem* pkRow = NiCastTo<UIListItem>(spClone.Get());
        // A clone that is not a list item ends the building, leaving fewer rows than m_iRowCount.
        if (pkRow == nullptr)
            break;
        pkRow->SetRect(kRect);
        pkRow->SetParent(this);
        m_kRows.emplace_back(pkRow);
        // Pushed together with the row, so that one index fits both vectors.
        m_kRowRects.push_back(kRect);
        kRect.Offset(0, static_cast<std::int16_t>(m_iItemGap));
    }
    // The rows are new, so the current one has to be given the highlight again.
    if (IsRow(m_iCurrentRow))
        if (UIListItem* pkRow = GetRow(static_cast<std::uint32_t>(m_iCurrentRow)))
            pkRow->SetHighlightImage(m_spSelectionImage);
}

void UIListControl::SetScrollBar(UIScrollBar* pkBar)
{
    m_kScrollBar = pkBar;
}

UIScrollBar* UIListControl::GetScrollBar() const
{
    return static_cast<UIScrollBar*>(m_kScrollBar.Get());
}

void UIListControl::ScrollToEnd()
{
    // With 25 records and 10 rows the window becomes 15 to 24; with 4 records it is 0 to 3.
    const std::int32_t iCount = RecordCount();
    // A bottom of -1 (a list never filled) compares as the largest value.
    if (iCount < 0 || static_cast<std::uint32_t>(m_iBottom) >= static_cast<std::uint32_t>(iCount - 1))
        return;
    // The window starts at 0 when the records do not fill it.
    SetVisibleRange(std::max(iCount - m_iRowCount, 0), iCount - 1);
    // The record count was read through this link, which is why it is used without a null test.
    GetDataLink()->OnNotify(0, 0, nullptr);
}

void UIListControl::ScrollToStart()
{
    if (m_iTop <= 0 || RecordCount() < 0)
        return;
    // The bottom follows from the row count, so 10 rows show 0 to 9.
    SetVisibleRange(0, m_iRowCount - 1);
    GetDataLink()->OnNotify(0, 0, nullptr);
}

std::int32_t UIListControl::HitTestRowRect(const UIPoint& kPoint) const
{
    // Tests the stored rectangles with a local point, unlike HitTestRow, which asks the row
    // objects with the point as given.
    for (std::size_t ui = 0; ui < m_kRowRects.size(); ++ui)
        if (m_kRowRects[ui].Contains(kPoint))
            return static_cast<std::int32_t>(ui);
    return -1;
}

UIListItem* UIListControl::HitTestRow(std::int16_t sX, std::int16_t sY) const
{
    for (const NiRefPtr<UIListItem>& spRow : m_kRows)
        if (spRow->IsInside(sX, sY))
            return spRow;
    return nullptr;
}

void UIListControl::ClearRowHighlights()
{
    for (const NiRefPtr<UIListItem>& spRow : m_kRows)
        spRow->SetHighlightImage(nullptr);
}

const UIRect* UIListControl::GetRowRect(std::uint32_t uiRow) const
{
    // The pointer leads into the vector and holds only until BuildRows fills it again.
    return uiRow < m_kRowRects.size() ? &m_kRowRects[uiRow] : nullptr;
}
