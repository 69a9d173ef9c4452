/*
 * Shows a window of a longer list through a fixed set of rows cloned from a template. m_iTop and
 * m_iBottom are the first and last list line in the window; m_iCurrentRow is the selection counted
 * in rows on screen, m_iSelectedLine the same selection counted in list lines. Scrolling moves the
 * window, calls Notify so that the data link can react, and then lets FollowSelection put the
 * highlight on the row now showing the selected line. BuildRows fills m_kRows and m_kRowRects in
 * step, so one index serves both.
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

namespace
{
// Keeps window arithmetic inside the integer range.
std::int32_t Clamped(std::int64_t llValue)
{
    // Callers add in 64 bits and narrow here, so INT32_MAX + 1 comes back as INT32_MAX instead of
    // wrapping to a negative line.
    return llValue < INT32_MIN ? INT32_MIN : llValue > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(llValue);
}
} // namespace

UITreeControl::UITreeControl() = default;

UITreeControl::~UITreeControl()
{
    ClearRows();
    m_spTemplate = nullptr;
    m_spSelectionImage = nullptr;
}

void UITreeControl::Draw(NiRenderer* pkRenderer)
{
    if (!IsShow())
        return;
    UIForm::Draw(pkRenderer);
    // Rows are drawn over the form's own content, and the highlight comes last, on top of them.
    for (const NiRefPtr<UIListItem>& spRow : m_kRows)
        spRow->Draw(pkRenderer);
    DrawHighlight(pkRenderer);
}

void UITreeControl::UpdateRect()
{
    // The control's own rectangle comes first because the image and the rows have the control as
    // their parent.
    UINode::UpdateRect();
    if (m_spSelectionImage)
        m_spSelectionImage->UpdateRect();
    for (const NiRefPtr<UIListItem>& spRow : m_kRows)
        spRow->UpdateRect();
}

bool UITreeControl::OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    UIPoint kPoint = UIPoint::FromLParam(lParam);
    // The row rectangles are kept in the control's coordinates, so the point has to be converted
    // before the hit test.
    ToLocal(kPoint);
    const std::int32_t iRow = HitTestRowRect(kPoint);
    // A press beside the rows leaves the selection as it is.
    if (iRow < 0)
        return true;
    m_iCurrentRow = iRow;
    // Held while the link refills the rows and the row handles the press.
    NiRefPtr<UIListItem> spRow = GetRow(static_cast<std::uint32_t>(iRow));
    // Without a row object the selection is dropped in both of its forms, so that row and line
    // cannot disagree.
    if (!spRow)
    {
        m_iCurrentRow = -1;
        m_iSelectedLine = -1;
        return false;
    }
    m_iSelectedLine = Clamped(static_cast<std::int64_t>(m_iTop) + m_iCurrentRow);
    if (m_iSelectedLine > m_iBottom)
    {
        m_iSelectedLine = -1;
        m_iCurrentRow = -1;
    }
    // SelectRow also fails without a selection image, in which case neither the command links nor
    // the node toggle run.
    if (!SelectRow(m_iCurrentRow))
        return false;
    if (GetCommandLinkList() != nullptr)
    {
        char acText[16];
        // The links receive the row on screen, not the list line. Sixteen bytes hold the longest
        // 32-bit value, 11 characters with its sign, and the terminator.
        std::snprintf(acText, sizeof(acText), "%d", m_iCurrentRow);
        ExecuteCommandLinks(acText, false);
    }
    // m_iSelectedLine is read after the links have run, so a link that moves the selection also
    // changes the line toggled here, while spRow stays the row that was pressed.
    if (UIDataLink* pkLink = GetDataLink())
        UITreeControlDataLink::ToggleNode(pkLink, spRow, m_iSelectedLine);
    return spRow->OnLButtonDown(hWnd, uiMsg, wParam, lParam);
}

bool UITreeControl::OnLButtonUp(HWND, UINT, WPARAM wParam, LPARAM)
{
    const UICommandLinkList* pkLinks = GetCommandLinkList();
    // The release does work only with Shift held, and below only for the control registered under
    // one particular UID.
    if ((wParam & MK_SHIFT) == 0 || pkLinks == nullptr)
        return true;
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (pkUI == nullptr || pkUI->FindObject("UID_PCQUEST_TREEFORM") != this)
        return true;
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
    // -1 means that there is no sound command to leave out; the loop below then runs each link it
    // finds.
    const std::int32_t iSoundID = pkCommands != nullptr ? pkCommands->GetCommandID("CID_UISOUND") : -1;
    char acText[32];
    // Row 4 gives the argument "4, true".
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
    // Holds the control until ForwardWheel has finished, even if the data link drops it while
    // handling Notify.
    NiRefPtr<UIObjectBase> spHold = this;
    if (GET_WHEEL_DELTA_WPARAM(wParam) > 0)
        ScrollUp();
    else
        ScrollDown();
    UIScrollLink::ForwardWheel(this, hWnd, uiMsg, wParam, lParam);
    return false;
}

UIObjectBase* UITreeControl::HitTest(std::int16_t sX, std::int16_t sY)
{
    // Goes straight to the base test, passing by any override in UIForm or UINode.
    return UIObjectBase::HitTest(sX, sY);
}

void UITreeControl::ScrollUp()
{
    if (m_iTop <= 0)
        return;
    // Both ends move together, so the window keeps its height.
    --m_iTop;
    --m_iBottom;
    // Notify comes first because the data link may change the window; the highlight has to be
    // placed for the final range.
    Notify();
    FollowSelection();
}

void UITreeControl::ScrollDown()
{
    // Guards the increments against overflow. The length of the list plays no part here.
    if (m_iTop == INT32_MAX || m_iBottom == INT32_MAX)
        return;
    ++m_iTop;
    ++m_iBottom;
    Notify();
    FollowSelection();
}

void UITreeControl::SetScrollPos(double dPosition)
{
    // A position that is not a number or lies outside the integer range is ignored.
    if (!UIIconEntry::IsIndex(dPosition))
        return;
    m_iTop = UIIconEntry::ToIndex(dPosition);
    m_iBottom = Clamped(static_cast<std::int64_t>(m_iTop) + m_iRowCount - 1);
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
    // The highlight goes when the selected line leaves the window, but the line itself is
    // remembered, so scrolling back brings it up again.
    if (m_iSelectedLine < m_iTop || m_iSelectedLine > m_iBottom)
    {
        if (IsRow(m_iCurrentRow))
            if (UIListItem* pkRow = GetRow(static_cast<std::uint32_t>(m_iCurrentRow)))
                pkRow->SetHighlightImage(nullptr);
        return;
    }
    m_iCurrentRow = Clamped(static_cast<std::int64_t>(m_iSelectedLine) - m_iTop);
    SelectRow(m_iCurrentRow);
}

void UITreeControl::SetRowCount(std::int32_t iRows)
{
    if (iRows == m_iRowCount || iRows < 0 || iRows > MAX_ROWS)
        return;
    m_iRowCount = iRows;
    // Cleared here as well because BuildRows returns early, leaving old rows in place, when the
    // count is 0 or no template is set.
    ClearRows();
    BuildRows();
    for (const NiRefPtr<UIListItem>& spRow : m_kRows)
        spRow->UpdateRect();
    // The bottom line stays and the top moves: 10 to 14 with 8 rows becomes 7 to 14. With a bottom
    // of 4 the top would be -3, so the window becomes 0 to 7 instead.
    m_iTop = Clamped(static_cast<std::int64_t>(m_iBottom) - iRows + 1);
    if (m_iTop < 0)
    {
        m_iTop = 0;
        m_iBottom = iRows - 1;
    }
    Notify();
}

void UITreeControl::SetRowTemplate(UIListItem* pkRow)
{
    if (pkRow == nullptr)
        return;
    // Rows already built keep their old look; the new template takes effect at the next BuildRows.
    m_spTemplate = pkRow;
    pkRow->SetParent(this);
}

UIListItem* UITreeControl::GetRowTemplate() const
{
    return static_cast<UIListItem*>(m_spTemplate.Get());
}

void UITreeControl::SetSelectionImage(UIObjectBase* pkImage)
{
    m_spSelectionImage = pkImage;
    if (pkImage != nullptr)
        pkImage->SetParent(this);
}

void UITreeControl::ShowSelectionImage()
{
    if (m_spSelectionImage)
        m_spSelectionImage->SetShow(true);
}

void UITreeControl::HideSelectionImage()
{
    if (m_spSelectionImage)
        m_spSelectionImage->SetShow(false);
}

void UITreeControl::SetCurrentRow(std::int32_t iRow)
{
    if (!IsRow(iRow))
        return;
    // Sets the selection in both forms but moves no highlight; SelectRow does that.
    m_iCurrentRow = iRow;
    m_iSelectedLine = Clamped(static_cast<std::int64_t>(m_iTop) + iRow);
}

void UITreeControl::SetVisibleRange(std::int32_t iTop, std::int32_t iBottom)
{
    // Neither checks nor notifies, so a data link can set the range while handling Notify without
    // starting another round.
    m_iTop = iTop;
    m_iBottom = iBottom;
}

void UITreeControl::SetRowNode(std::uint32_t uiRow, std::int32_t iNode)
{
    if (uiRow >= m_kRows.size())
        return;
    // The list is sized on first use after ClearRows emptied it; -1 marks a row without a node.
    m_kRowNodes.resize(m_kRows.size(), -1);
    m_kRowNodes[uiRow] = iNode;
}

std::int32_t UITreeControl::GetRowNode(std::uint32_t uiRow) const
{
    return uiRow < m_kRowNodes.size() ? m_kRowNodes[uiRow] : -1;
}

UIListItem* UITreeControl::GetRow(std::uint32_t uiRow) const
{
    return uiRow < m_kRows.size() ? m_kRows[uiRow].Get() : nullptr;
}

const UIRect* UITreeControl::GetRowRect(std::uint32_t uiRow) const
{
    return uiRow < m_kRowRects.size() ? &m_kRowRects[uiRow] : nullptr;
}

std::int32_t UITreeControl::HitTestRowRect(const UIPoint& kPoint) const
{
    for (std::size_t ui = 0; ui < m_kRowRects.size(); ++ui)
        if (m_kRowRects[ui].Contains(kPoint))
            return static_cast<std::int32_t>(ui);
    return -1;
}

bool UITreeControl::SelectRow(std::int32_t iRow)
{
    // Cleared before the checks, so a failed selection leaves no row highlighted.
    ClearRowHighlights();
    // The signed 64-bit comparison keeps -1 from turning into a huge unsigned number, so it
    // reaches the branch below that drops the selected line.
    if (iRow >= static_cast<std::int64_t>(m_kRowRects.size()))
        return false;
    if (iRow < 0)
    {
        m_iSelectedLine = -1;
        return false;
    }
    UIListItem* pkRow = GetRow(static_cast<std::uint32_t>(iRow));
    // PlaceSelectionImage tests m_iCurrentRow rather than iRow, so callers must set m_iCurrentRow
    // first.
    if (!m_spSelectionImage || pkRow == nullptr || !PlaceSelectionImage(m_kRowRects[static_cast<std::size_t>(iRow)]))
        return false;
    pkRow->SetHighlightImage(m_spSelectionImage);
    return true;
}

void UITreeControl::BuildRows()
{
    if (m_iRowCount < 1 || !m_spTemplate)
        return;
    ClearRows();
    UIRect kRect = m_spTemplate->GetRect();
    for (std::int32_t i = 0; i < m_iRowCount; ++i)
    {
        NiRefPtr<UIObjectBase> spClone;
        m_spTemplate->Clone(spClone);
        UIListItem* pkRow = NiCastTo<UIListItem>(spClone.Get());
        // A clone of the wrong kind ends the loop. There are then fewer rows than m_iRowCount, but
        // rows and rectangles still match in number.
        if (pkRow == nullptr)
            break;
        pkRow->SetRect(kRect);
        pkRow->SetParent(this);
        m_kRows.emplace_back(pkRow);
        m_kRowRects.push_back(kRect);
        // The gap runs from top to top and so includes the row's height: a template at 10 with a
        // gap of 20 gives rows at 10, 30 and 50.
        kRect.Offset(0, static_cast<std::int16_t>(m_iItemGap));
    }
    // The clones are new objects, so the current row must be given its highlight again.
    if (IsRow(m_iCurrentRow))
        if (UIListItem* pkRow = GetRow(static_cast<std::uint32_t>(m_iCurrentRow)))
            pkRow->SetHighlightImage(m_spSelectionImage);
}

void UITreeControl::ClearRows()
{
    m_kRows.clear();
    m_kRowRects.clear();
    m_kRowNodes.clear();
}

void UITreeControl::ToggleRowStateImage(UIListItem* pkRow)
{
    for (std::uint32_t ui = 0; pkRow != nullptr && ui < pkRow->GetColumnCount(); ++ui)
    {
        UIObjectBase* pkColumn = pkRow->GetColumn(ui);
        // The exact type is required, so a column of a derived class is passed over. Only the
        // first match is toggled: state 1 becomes 0, and other states become 1.
        if (!NiIsExactKindOf(UIStateImage::ms_kTypeRecord, pkColumn))
            continue;
        UIStateImage* pkState = static_cast<UIStateImage*>(pkColumn);
        pkState->SetState(pkState->GetState() == 1 ? 0 : 1);
        return;
    }
}

bool UITreeControl::PlaceSelectionImage(const UIRect& kRowRect)
{
    if (!IsRow(m_iCurrentRow) || !m_spSelectionImage)
        return false;
    UIRect kRect = m_spSelectionImage->GetRect();
    // The image takes just the vertical extent of the row and keeps its own left and right edges.
    kRect.m_sTop = kRowRect.m_sTop;
    kRect.m_sBottom = kRowRect.m_sBottom;
    m_spSelectionImage->SetRect(kRect);
    return true;
}

void UITreeControl::ClearRowHighlights()
{
    for (const NiRefPtr<UIListItem>& spRow : m_kRows)
        spRow->SetHighlightImage(nullptr);
}
