/*
 * Turns mouse, key and scroll input into a selected record and keeps that selection on the right
 * row. UIRowWindow holds the rows and the top and bottom index; a row number plus the top gives
 * the data index that the command links receive. Scrolling moves the window first, then
 * RefreshRows lets the data link refill the rows, which may correct the window through
 * SetVisibleRange, and only then is the selection placed again. Presses, double clicks and keys
 * store row and index before the command links run, so a command already sees the new selection.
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

UIListControl::UIListControl() = default;

UIListControl::~UIListControl() = default;

void UIListControl::Draw(NiRenderer* pkRenderer)
{
    if (!IsShow())
        return;
    UIForm::Draw(pkRenderer);
    m_kWindow.DrawRows(pkRenderer);
    DrawHighlight(pkRenderer);
}

void UIListControl::Update(float fTime, float fDelta)
{
    for (std::uint32_t ui = 0; ui < GetRowItemCount(); ++ui)
    {
        // The reference keeps the row alive through its own update, even if that update rebuilds
        // the rows.
        NiRefPtr<UIListItem> spRow = GetRow(ui);
        spRow->Update(fTime, fDelta);
    }
    if (UIObjectBase* pkImage = GetSelectionImage())
        pkImage->Update(fTime, fDelta);
}

void UIListControl::UpdateRect()
{
    UINode::UpdateRect();
    m_kWindow.UpdateRects();
}

std::int32_t UIListControl::RowAt(LPARAM lParam) const
{
    UIPoint kPoint = UIPoint::FromLParam(lParam);
    // Row rectangles are relative to the list, so the point is made local first. HitTestRow, used
    // by OnMouseMove and OnDrop, takes the screen point unchanged.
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
    // Large enough for the longest 32-bit value: eleven characters with the sign, plus the
    // terminator.
    char acText[16];
    std::snprintf(acText, sizeof(acText), "%d", m_iSelectedIndex);
    Fire(acText);
}

void UIListControl::FocusList()
{
    if (!IsFocusEnable())
        return;
    // Null goes to the input method first, so that no edit box stays its target once the list has
    // the focus.
    UIPeer::ImeSetEditBox(nullptr);
    UIFocusManager::GetInstance()->SetFocus(this);
}

std::int32_t UIListControl::RecordCount() const
{
    const CAppStructListData* pkList = UIListControlDataLink::GetList(GetDataLink());
    // -1 means no struct list and 0 an empty one; callers test for a negative count before they
    // calculate with it.
    return pkList != nullptr ? pkList->GetCount() : -1;
}

void UIListControl::ChooseRow(std::int32_t iRow)
{
    const std::int32_t iOld = m_iCurrentRow;
    m_iCurrentRow = iRow;
    // Row 3 under a top of 20 selects record 23. The sum is made in 64 bits, so it cannot overflow
    // before Clamp.
    m_iSelectedIndex = UIIconEntry::Clamp(static_cast<std::int64_t>(GetTopIndex()) + iRow);
    SelectRow(iOld, iRow);
}

bool UIListControl::PassToRow(std::int32_t iRow, MouseHandler pfnHandler, HWND hWnd, UINT uiMsg, WPARAM wParam,
                              LPARAM lParam)
{
    // The reference holds the row while the focus change and the handler run, since either may
    // rebuild the rows. The list takes the focus first, so a handler that moves the focus has the
    // last word.
    NiRefPtr<UIListItem> spRow = GetRow(static_cast<std::uint32_t>(iRow));
    if (!spRow)
        return false;
    FocusList();
    return (spRow->*pfnHandler)(hWnd, uiMsg, wParam, lParam);
}

bool UIListControl::ShowsRecord(std::int32_t iRow) const
{
    if (GetDataLink() == nullptr)
        return true;
    const std::int32_t iCount = RecordCount();
    // The row needs top + row + 1 records: under a top of 10, row 2 shows a record from 13 records
    // on. An unlinked list accepts every row.
    return iCount >= 0 && iCount >= static_cast<std::int64_t>(GetTopIndex()) + iRow + 1;
}

bool UIListControl::OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const std::int32_t iRow = RowAt(lParam);
    if (iRow < 0)
        return true;
    const std::int32_t iOld = m_iCurrentRow;
    m_iCurrentRow = iRow;
    // Fetched before the links run and held until the end, so the press still reaches this row if
    // a command rebuilds the list.
    NiRefPtr<UIListItem> spRow = GetRow(static_cast<std::uint32_t>(iRow));
    if (!spRow)
        return true;
    m_iSelectedIndex = UIIconEntry::Clamp(static_cast<std::int64_t>(GetTopIndex()) + iRow);
    if (GetSelectionImage() != nullptr)
        SelectRow(iOld, iRow);
    if (m_bRowClickLinks)
        FireIndex();
    FocusList();
    return spRow->OnLButtonDown(hWnd, uiMsg, wParam, lParam);
}

bool UIListControl::OnLButtonDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const std::int32_t iRow = RowAt(lParam);
    if (iRow < 0)
        return true;
    if (!ShowsRecord(iRow))
        return false;
    ChooseRow(iRow);
    char acText[32];
    // Record 23 gives "23,DBCLICK"; the suffix tells a double click from the bare index that
    // FireIndex sends. PassToRow looks the row up after the command has run, so a row removed by
    // the command gets no message.
    std::snprintf(acText, sizeof(acText), "%d,%s", m_iSelectedIndex, "DBCLICK");
    Fire(acText);
    return PassToRow(iRow, &UIObjectBase::OnLButtonDblClk, hWnd, uiMsg, wParam, lParam);
}

bool UIListControl::OnRButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const std::int32_t iRow = RowAt(lParam);
    if (iRow < 0)
        return true;
    ChooseRow(iRow);
    FireIndex();
    return PassToRow(iRow, &UIObjectBase::OnRButtonDown, hWnd, uiMsg, wParam, lParam);
}

bool UIListControl::OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const std::int32_t iRow = RowAt(lParam);
    if (iRow < 0)
        return true;
    if (!ShowsRecord(iRow))
        return false;
    // Only the current row moves on release; the selected index stays as the press left it.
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
    std::int32_t iRow = -1;
    NiRefPtr<UIListItem> spRow = m_kWindow.HitTestRow(kPoint.x, kPoint.y, iRow);
    // Reset on each move, so the index is -1 whenever the pointer is over no row.
    m_iHoveredIndex = -1;
    if (spRow)
    {
        m_iHoveredIndex = UIIconEntry::Clamp(static_cast<std::int64_t>(GetTopIndex()) + iRow);
        spRow->OnMouseMove(hWnd, uiMsg, wParam, lParam);
        // Moves keep arriving over the same row; the target tests keep the explanation and the
        // tooltip from being set up again for each of them.
        if (UIPeer::ObjectExplainGetTarget() != spRow)
            UIPeer::ObjectExplainShow(spRow);
        if (UIPeer::TooltipGetTarget() != spRow)
            UIPeer::TooltipSetTarget(spRow);
        return true;
    }
    UIPeer::ObjectExplainHide();
    UIPeer::IconExplainHideAll();
    UIMouseOverManager::GetInstance()->ClearMouseOver();
    return true;
}

bool UIListControl::OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    UIScrollLink::ScrollByWheel(this, hWnd, uiMsg, wParam, lParam, 3);
    return true;
}

bool UIListControl::OnKeyDown(std::int32_t iVirtualKey)
{
    if (!IsRow(m_iCurrentRow))
        return false;
    const std::int32_t iCount = RecordCount();
    if (iCount < 0)
        return false;
    // When all records fit, Down stops at the last record instead of entering the blank rows: with
    // 3 records in 10 rows, row 2 is the end.
    if (iCount <= GetRowCount() && iVirtualKey == VK_DOWN && m_iCurrentRow >= iCount - 1)
        return false;
    bool bScrolled = false;
    if (iVirtualKey == VK_UP)
    {
        if (static_cast<std::int64_t>(m_iCurrentRow) + GetTopIndex() < 1)
            return false;
        if (m_iCurrentRow == 0)
        {
            // RefreshRows, called inside, moves the current row along with its record. With top 5,
            // row 0 and record 5 selected, one step up makes that row 1, and the step below then
            // lands on row 0, record 4.
            ScrollUp();
            bScrolled = true;
        }
        SetCurrentRow(m_iCurrentRow - 1);
    }
    else if (iVirtualKey == VK_DOWN)
    {
        if (static_cast<std::int64_t>(m_iCurrentRow) + GetTopIndex() >= GetBottomIndex())
        {
            ScrollDown();
            bScrolled = true;
        }
        SetCurrentRow(m_iCurrentRow + 1);
        // If the window could not scroll, the step has left the last row. Stepping back restores
        // row, index and highlight, and false reports that nothing moved.
        if (m_iCurrentRow >= GetRowCount())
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
    // Each search resumes one past the link found last and ends at the first result that is not a
    // scroll bar. The bars step only when the window scrolled, not when the selection moved inside
    // it.
    for (unsigned uiFrom = 0;; uiFrom = uiIndex + 1)
    {
        UIScrollBar* pkBar = NiCastTo<UIScrollBar>(UIScrollLink::FindTarget(this, uiIndex, uiFrom));
        if (pkBar == nullptr)
            break;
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
    UIListItem* pkRow = m_kWindow.HitTestRow(sX, sY, iRowIndex);
    UIIconSet* pkSet = nullptr;
    // The loop stops at the first icon set, so later ones in the same row are not considered.
    for (std::uint32_t ui = 0; pkRow != nullptr && ui < pkRow->GetColumnCount() && pkSet == nullptr; ++ui)
        pkSet = NiCastTo<UIIconSet>(pkRow->GetColumn(ui));
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
    if (pkSet != nullptr && pkDrag != nullptr && pkCommands != nullptr)
        if (CAppCommandBase* pkCommand = pkCommands->CreateCommand("CID_DROPICON"))
        {
            char acArgument[64];
            // The last number is the row within the window, not the data index that FireIndex
            // sends. Four 32-bit values with commas and terminator need at most 48 bytes.
            std::snprintf(acArgument, sizeof(acArgument), "%d,%d,%d,%d", pkDrag->GetSetType(),
                          UIIconEntry::ToIndex(pkDrag->GetValue()), pkSet->GetIconSetType(), iRowIndex);
            pkCommand->SetArgument(acArgument);
            CAppCommandQueue::GetInstance()->Post(0, pkCommand);
        }
    return UIObjectBase::OnDrop(pkDrag, sX, sY);
}

UIObjectBase* UIListControl::HitTest(std::int16_t sX, std::int16_t sY)
{
    return UIObjectBase::HitTest(sX, sY);
}

void UIListControl::ScrollUp()
{
    // Rows are refilled only when the window reports a move; ScrollDown and SetScrollPos follow
    // the same rule.
    if (m_kWindow.StepUp())
        RefreshRows();
}

void UIListControl::ScrollDown()
{
    if (m_kWindow.StepDown())
        RefreshRows();
}

void UIListControl::SetScrollPos(double dPosition)
{
    if (m_kWindow.MoveTo(dPosition))
        RefreshRows();
}

void UIListControl::RefreshRows()
{
    // This must come first: the link may correct the window, and the selection below is worked out
    // from the corrected top.
    if (UIDataLink* pkLink = GetDataLink())
        pkLink->OnNotify(0, 0, nullptr);
    // A selection outside the window loses its highlight but keeps its index, so it shows again
    // when its record scrolls back. Inside, record 12 under a top of 11 belongs to row 1.
    if (m_iSelectedIndex < GetTopIndex() || m_iSelectedIndex > GetBottomIndex())
    {
        if (UIListItem* pkRow = IsRow(m_iCurrentRow) ? GetRow(static_cast<std::uint32_t>(m_iCurrentRow)) : nullptr)
            pkRow->SetHighlightImage(nullptr);
        return;
    }
    const std::int32_t iOld = m_iCurrentRow;
    m_iCurrentRow = UIIconEntry::Clamp(static_cast<std::int64_t>(m_iSelectedIndex) - GetTopIndex());
    SelectRow(iOld, m_iCurrentRow);
}

void UIListControl::SetRowCount(std::int32_t iRows)
{
    if (!m_kWindow.AcceptsRowCount(iRows))
        return;
    m_kWindow.Resize(iRows, this, m_iCurrentRow);
    // The rebuilt rows hold no records until the link fills them.
    if (UIDataLink* pkLink = GetDataLink())
        pkLink->OnNotify(0, 0, nullptr);
}

void UIListControl::SetSelectionPulse(bool bPulse)
{
    if (UIObjectBase* pkImage = GetSelectionImage())
        pkImage->SetShowHighlightFlag(bPulse);
}

void UIListControl::SetCurrentRow(std::int32_t iRow)
{
    m_iCurrentRow = iRow;
    m_iSelectedIndex = UIIconEntry::Clamp(static_cast<std::int64_t>(GetTopIndex()) + iRow);
    // Zero passes SelectRow's test of the previous row whenever the list has rows, so iRow alone
    // decides the outcome.
    SelectRow(0, iRow);
}

void UIListControl::PlaceSelectionImage(std::int32_t iRow)
{
    if (const UIRect* pkRowRect = GetRowRect(static_cast<std::uint32_t>(iRow)))
        m_kWindow.PlaceSelectionImage(*pkRowRect);
}

// The previous row serves only as a validity test, where -1 stands for no row yet. One image is
// shared by the whole list: it is placed at the chosen row and handed to that row alone, while the
// others get null.
void UIListControl::SelectRow(std::int32_t iPreviousRow, std::int32_t iRow)
{
    m_iSelectedRow = iRow;
    if (iPreviousRow < -1 || iPreviousRow > GetRowCount() - 1 || !IsRow(iRow))
    {
        ClearRowHighlights();
        return;
    }
    PlaceSelectionImage(iRow);
    UIObjectBase* pkImage = GetSelectionImage();
    if (pkImage == nullptr)
        return;
    for (std::uint32_t ui = 0; ui < GetRowItemCount(); ++ui)
        GetRow(ui)->SetHighlightImage(static_cast<std::int32_t>(ui) == iRow ? pkImage : nullptr);
}

void UIListControl::SetVisibleRange(std::int32_t iTop, std::int32_t iBottom)
{
    m_kWindow.SetRange(iTop, iBottom);
    UIScrollBar* pkBar = GetScrollBar();
    if (pkBar == nullptr)
        return;
    const double dMax = pkBar->GetMax();
    // The bar follows only when the new bottom is its maximum or one more. With a maximum of 49, a
    // window of 41 to 50 sets the range to 9 and 50 and the value to 50; a bottom of 30 leaves the
    // bar alone.
    if (iBottom != dMax && iBottom != dMax + 1.0)
        return;
    pkBar->SetRange(static_cast<double>(iBottom) - iTop, iBottom, 1.0);
    pkBar->SetValue(iBottom, false);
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
    const std::int32_t iCount = RecordCount();
    // A bottom of -1 (a list never filled) compares as the largest value.
    if (iCount < 0 || static_cast<std::uint32_t>(GetBottomIndex()) >= static_cast<std::uint32_t>(iCount - 1))
        return;
    // The window starts at 0 when the records do not fill it.
    SetVisibleRange(std::max(iCount - GetRowCount(), 0), iCount - 1);
    // The link needs no null test, because a count of 0 or more proves that there is one.
    GetDataLink()->OnNotify(0, 0, nullptr);
}

void UIListControl::ScrollToStart()
{
    if (GetTopIndex() <= 0 || RecordCount() < 0)
        return;
    // The bottom may lie past the last record here; the notification that follows cuts it back.
    SetVisibleRange(0, GetRowCount() - 1);
    GetDataLink()->OnNotify(0, 0, nullptr);
}

UIListItem* UIListControl::HitTestRow(std::int16_t sX, std::int16_t sY) const
{
    std::int32_t iRow = -1;
    return m_kWindow.HitTestRow(sX, sY, iRow);
}
