// UITreeControl: a two-level expandable list (quests under their headings) shown through a fixed number of rows
// cloned from one row template and stacked one item gap apart. The lines are the nodes of a tree item, each
// followed by its child records while it is expanded; row r shows line top + r. A click on a node's line selects
// the row (the selection image moves behind it), fires the command links with the row and flips the node between
// expanded and collapsed; the row's first state-image column shows that state. The wheel and the scroll
// operations move the window one line. A clone of a tree is a plain form, and the form's update does not reach
// the rows.
//
// Ownership: the tree holds its rows, template and selection image by reference; expansion lives in the tree
// item, and every notification of the link fills the rows again from it. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "UIDataLink.h"
#include "UIForm.h"
#include "UIRowWindow.h"

class CAppTreeData;
class UIListItem;

// Fills a tree's rows from a tree item and flips its nodes.
class UITreeControlDataLink : public UIDataLink
{
public:
    // Clamps the window to the line count of the fully expanded tree and fills every row; rows past the lines
    // show nothing (user data -1). Nothing without a tree item.
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
    // Flips the node shown on the line by the tree's link (child lines and lines outside the window never
    // match): the row's state image, the node's expanded flag, then the link fills the rows again. Nothing when
    // the link observes no tree item.
    static void ToggleNode(UIDataLink* pkLink, UIListItem* pkRow, std::int32_t iLine);
    // The tree item the link observes, or null when the item is missing or of another kind.
    static CAppTreeData* GetTree(const UIDataLink* pkLink);
};

class UITreeControl : public UIForm
{
    NiDeclareTypeRecord(UITreeControl, UIForm)

public:
    // Rows beyond this are refused (layout files name the row count).
    static constexpr std::int32_t MAX_ROWS = UIRowWindow::MAX_ROWS;

    UITreeControl();
    ~UITreeControl() override;

    // When shown: the form's drawing, every row, then the base highlight.
    void Draw(NiRenderer* pkRenderer) override;
    // The node's layout, the selection image and every row.
    void UpdateRect() override;
    // Selects the row under the point; with a selection image it fires the links with the row, flips the node
    // of that line and passes the press to the row.
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // Always handled; Shift-release on the quest tree fires its links (but the sound link) with "<row>, true".
    bool OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // One line per notch; the scroll link's object gets the same message. Not handled.
    bool OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // The tree as one control.
    UIObjectBase* HitTest(std::int16_t sX, std::int16_t sY) override;
    void ScrollUp() override;
    void ScrollDown() override;
    void SetScrollPos(double dPosition) override;

    // Rebuilds the rows for n rows (0 .. MAX_ROWS; other values are ignored), keeps the window's bottom and
    // notifies the link.
    void SetRowCount(std::int32_t iRows);
    std::int32_t GetRowCount() const { return m_kWindow.GetRowCount(); }
    void SetItemGap(std::int32_t iGap) { m_kWindow.SetItemGap(iGap); }
    std::int32_t GetItemGap() const { return m_kWindow.GetItemGap(); }
    // The tree becomes the row's parent; null is ignored.
    void SetRowTemplate(UIListItem* pkRow) { m_kWindow.SetRowTemplate(pkRow, this); }
    UIListItem* GetRowTemplate() const { return m_kWindow.GetRowTemplate(); }
    void SetSelectionImage(UIObjectBase* pkImage) { m_kWindow.SetSelectionImage(pkImage, this); }
    UIObjectBase* GetSelectionImage() const { return m_kWindow.GetSelectionImage(); }
    void ShowSelectionImage() { m_kWindow.ShowSelectionImage(true); }
    void HideSelectionImage() { m_kWindow.ShowSelectionImage(false); }

    std::int32_t GetTopIndex() const { return m_kWindow.GetTop(); }
    std::int32_t GetBottomIndex() const { return m_kWindow.GetBottom(); }
    std::int32_t GetCurrentRow() const { return m_iCurrentRow; }
    std::int32_t GetSelectedLine() const { return m_iSelectedLine; }
    // A valid row becomes the current row and its line the selected one; the selection image is not moved.
    void SetCurrentRow(std::int32_t iRow);
    // Stores the window (used by the link).
    void SetVisibleRange(std::int32_t iTop, std::int32_t iBottom) { m_kWindow.SetRange(iTop, iBottom); }
    // The position in the tree item of the node whose line the row showed at the last fill, -1 for a child line
    // or an empty row (kept by the link; positions, not pointers, so a stale entry never reaches a freed node).
    void SetRowNode(std::uint32_t uiRow, std::int32_t iNode);
    std::int32_t GetRowNode(std::uint32_t uiRow) const;

    std::uint32_t GetRowItemCount() const { return m_kWindow.GetRowItemCount(); }
    // Null past the rows.
    UIListItem* GetRow(std::uint32_t uiRow) const { return m_kWindow.GetRow(uiRow); }
    const UIRect* GetRowRect(std::uint32_t uiRow) const { return m_kWindow.GetRowRect(uiRow); }
    // The first row rectangle holding the point (relative to the tree's screen top-left), or -1.
    std::int32_t HitTestRowRect(const UIPoint& kPoint) const { return m_kWindow.HitTestRowRect(kPoint); }

    // Moves the selection image behind the row and gives it to that row; false when it could not.
    bool SelectRow(std::int32_t iRow);
    // One clone of the template per row, the item gap apart; nothing without a template or rows.
    void BuildRows();
    void ClearRows();
    // The row's first column that is exactly a state image flips between 0 and 1.
    static void ToggleRowStateImage(UIListItem* pkRow);
    // The selection image keeps its left and right and takes the rectangle's top and bottom; false unless the
    // current row is a row.
    bool PlaceSelectionImage(const UIRect& kRowRect);
    void ClearRowHighlights() { m_kWindow.ClearRowHighlights(); }

private:
    bool IsRow(std::int32_t iRow) const { return m_kWindow.IsRow(iRow); }
    void Notify();
    // After a scroll: the selected line keeps its highlight while it is in the window.
    void FollowSelection();

    UIRowWindow m_kWindow;
    std::int32_t m_iCurrentRow = -1;
    std::int32_t m_iSelectedLine = -1;
    std::vector<std::int32_t> m_kRowNodes;
};
