/*
 * Turns presses, wheel steps and scroll calls into changes of a row window and of a selection held
 * in two forms: m_iCurrentRow counts from the window's top, m_iSelectedLine counts through the
 * whole list. A press sets both, moves the selection image, fires the command links and lets the
 * data link flip the node. A scroll moves the window, has the link refill the rows through Notify
 * and only then puts the highlight back. Rows and their rectangles live in m_kWindow, while
 * m_kRowNodes remembers which node each row shows.
 */
#include "UITreeControl.h"

#include <cstdio>

#include "CAppCommandManager.h"
#include "CAppUIManager.h"
#include "UICommandLink.h"
#include "UIIconEntry.h"
#include "UIListItem.h"
#include "UIScrollLink.h"
#include "UIStateImage.h"
#include "winuser.h"

UITreeControl::UITreeControl() = default;

UITreeControl::~UITreeControl() = default;

void UITreeControl::Draw(NiRenderer* pkRenderer)
{
    if (!IsShow())
        return;
    UIForm::Draw(pkRenderer);
    m_kWindow.DrawRows(pkRenderer);
    DrawHighlight(pkRenderer);
}

void UITreeControl::UpdateRect()
{
    UINode::UpdateRect();
    m_kWindow.UpdateRects();
}

bool UITreeControl::OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    UIPoint kPoint = UIPoint::FromLParam(lParam);
    ToLocal(kPoint);
    const std::int32_t iRow = HitTestRowRect(kPoint);
    // A press on no row rectangle counts as handled and leaves the selection as it was.
    if (iRow < 0)
        return true;
    m_iCurrentRow = iRow;
    // Held while the link refills the rows and the row handles the press.
    NiRefPtr<UIListItem> spRow = GetRow(static_cast<std::uint32_t>(iRow));
    if (!spRow)
    {
        m_iCurrentRow = -1;
        m_iSelectedLine = -1;
        return false;
    }
    m_iSelectedLine = UIIconEntry::Clamp(static_cast<std::int64_t>(GetTopIndex()) + m_iCurrentRow);
    if (m_iSelectedLine > GetBottomIndex())
    {
        m_iSelectedLine = -1;
        m_iCurrentRow = -1;
    }
    if (!SelectRow(m_iCurrentRow))
        return false;
    if (GetCommandLinkList() != nullptr)
    {
        // Sixteen bytes hold any 32-bit value: sign, ten digits and terminator take twelve.
        char acText[16];
        std::snprintf(acText, sizeof(acText), "%d", m_iCurrentRow);
        ExecuteCommandLinks(acText, false);
    }
    // The link works the row out again from the line and the current top, so it needs the line and
    // not the row number.
    if (UIDataLink* pkLink = GetDataLink())
        UITreeControlDataLink::ToggleNode(pkLink, spRow, m_iSelectedLine);
    return spRow->OnLButtonDown(hWnd, uiMsg, wParam, lParam);
}

bool UITreeControl::OnLButtonUp(HWND, UINT, WPARAM wParam, LPARAM)
{
    const UICommandLinkList* pkLinks = GetCommandLinkList();
    if ((wParam & MK_SHIFT) == 0 || pkLinks == nullptr)
        return true;
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (pkUI == nullptr || pkUI->FindObject("UID_PCQUEST_TREEFORM") != this)
        return true;
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
    // Without a command manager the ID is -1, and the loop below then filters nothing out.
    const std::int32_t iSoundID = pkCommands != nullptr ? pkCommands->GetCommandID("CID_UISOUND") : -1;
    char acText[32];
    std::snprintf(acText, sizeof(acText), "%d, true", m_iCurrentRow);
    for (std::uint32_t ui = 0; ui < pkLinks->GetCount(); ++ui)
    {
        const UICommandLink* pkLink = pkLinks->GetAt(ui);
        if (pkLink != nullptr && (iSoundID == -1 || pkLink->GetCommandID() != iSoundID))
            pkLink->Execute(acText, false);
    }
    return true;
}

bool UITreeControl::OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    UIScrollLink::ScrollByWheel(this, hWnd, uiMsg, wParam, lParam, 1);
    return false;
}

UIObjectBase* UITreeControl::HitTest(std::int16_t sX, std::int16_t sY)
{
    return UIObjectBase::HitTest(sX, sY);
}

void UITreeControl::ScrollUp()
{
    if (!m_kWindow.StepUp())
        return;
    // The refill comes before the highlight because the link may clamp the window during it, and
    // FollowSelection reads the resulting top and bottom. The other scroll operations keep the
    // same order.
    Notify();
    FollowSelection();
}

void UITreeControl::ScrollDown()
{
    if (!m_kWindow.StepDown())
        return;
    Notify();
    FollowSelection();
}

void UITreeControl::SetScrollPos(double dPosition)
{
    if (!m_kWindow.MoveTo(dPosition))
        return;
    Notify();
    FollowSelection();
}

void UITreeControl::Notify()
{
    if (UIDataLink* pkLink = GetDataLink())
        pkLink->OnNotify(0, 0, nullptr);
}

void UITreeControl::FollowSelection()
{
    if (m_iSelectedLine < GetTopIndex() || m_iSelectedLine > GetBottomIndex())
    {
        if (IsRow(m_iCurrentRow))
            if (UIListItem* pkRow = GetRow(static_cast<std::uint32_t>(m_iCurrentRow)))
                pkRow->SetHighlightImage(nullptr);
        return;
    }
    m_iCurrentRow = UIIconEntry::Clamp(static_cast<std::int64_t>(m_iSelectedLine) - GetTopIndex());
    SelectRow(m_iCurrentRow);
}

void UITreeControl::SetRowCount(std::int32_t iRows)
{
    // The test stands before ClearRows, so a refused count keeps the present rows.
    if (!m_kWindow.AcceptsRowCount(iRows))
        return;
    // Unlike a list, a tree left without rows keeps no rectangles of its old rows.
    ClearRows();
    m_kWindow.Resize(iRows, this, m_iCurrentRow);
    Notify();
}

void UITreeControl::SetCurrentRow(std::int32_t iRow)
{
    if (!IsRow(iRow))
        return;
    m_iCurrentRow = iRow;
    m_iSelectedLine = UIIconEntry::Clamp(static_cast<std::int64_t>(GetTopIndex()) + iRow);
}

void UITreeControl::SetRowNode(std::uint32_t uiRow, std::int32_t iNode)
{
    if (uiRow >= GetRowItemCount())
        return;
    // Building or clearing rows empties this table, so it grows back here on the first store;
    // entries not yet set hold -1, the same answer GetRowNode gives past its end.
    m_kRowNodes.resize(GetRowItemCount(), -1);
    m_kRowNodes[uiRow] = iNode;
}

std::int32_t UITreeControl::GetRowNode(std::uint32_t uiRow) const
{
    return uiRow < m_kRowNodes.size() ? m_kRowNodes[uiRow] : -1;
}

// Highlights are cleared before any test, so a failed call leaves no row highlighted.
// PlaceSelectionImage checks m_iCurrentRow and not iRow, so callers have to set m_iCurrentRow
// first.
bool UITreeControl::SelectRow(std::int32_t iRow)
{
    ClearRowHighlights();
    // The 64-bit cast keeps the comparison signed. In unsigned 32 bits a row of -1 would become
    // 4294967295 and leave here, without reaching the branch that resets m_iSelectedLine.
    if (iRow >= static_cast<std::int64_t>(m_kWindow.GetRowRectCount()))
        return false;
    if (iRow < 0)
    {
        m_iSelectedLine = -1;
        return false;
    }
    UIListItem* pkRow = GetRow(static_cast<std::uint32_t>(iRow));
    // The rectangle may be dereferenced because iRow was tested against the rectangle count above.
    if (GetSelectionImage() == nullptr || pkRow == nullptr ||
        !PlaceSelectionImage(*GetRowRect(static_cast<std::uint32_t>(iRow))))
        return false;
    pkRow->SetHighlightImage(GetSelectionImage());
    return true;
}

void UITreeControl::BuildRows()
{
    // Freshly built rows show no node yet, so entries of the former rows must not survive for a
    // later toggle to find.
    if (m_kWindow.BuildRows(this, m_iCurrentRow))
        m_kRowNodes.clear();
}

void UITreeControl::ClearRows()
{
    m_kWindow.ClearRows();
    m_kRowNodes.clear();
}

void UITreeControl::ToggleRowStateImage(UIListItem* pkRow)
{
    for (std::uint32_t ui = 0; pkRow != nullptr && ui < pkRow->GetColumnCount(); ++ui)
    {
        UIObjectBase* pkColumn = pkRow->GetColumn(ui);
        if (!NiIsExactKindOf(UIStateImage::ms_kTypeRecord, pkColumn))
            continue;
        UIStateImage* pkState = static_cast<UIStateImage*>(pkColumn);
        // State 1 becomes 0 and any other state becomes 1; the return leaves further state images
        // of the row alone.
        pkState->SetState(pkState->GetState() == 1 ? 0 : 1);
        return;
    }
}

bool UITreeControl::PlaceSelectionImage(const UIRect& kRowRect)
{
    return IsRow(m_iCurrentRow) && m_kWindow.PlaceSelectionImage(kRowRect);
}
