// UIListControl: a scrolling list of records (members, mails, shop lines, the chat history) shown through a fixed
// number of rows cloned from one row template and stacked one item gap apart. Row r shows the record at data
// index top + r; the records come from a struct list item through the list's data link (member i of a record goes
// to column i). Clicks select a record (the selection image moves behind its row) and fire the command links with
// the data index; Up and Down move the selection; the wheel and an attached scroll bar move the window. The
// selection is a data index, so it follows its record while the window scrolls. A "chatting" list fills its rows
// from the bottom. A clone of a list is a plain form.
//
// Ownership: the list holds its rows, template and selection image by reference; the attached scroll bar is a
// handle (null once the bar is gone). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "UIDataLink.h"
#include "UIForm.h"
#include "UIObjectHandle.h"
#include "UIRowWindow.h"

class CAppStructListData;
class UIListItem;
class UIScrollBar;

// Fills an ordinary list's rows from a struct list item and clamps the window to the records.
class UIListControlDataLink : public UIDataLink
{
public:
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
    virtual void ScrollToBottom();
    virtual void ScrollToTop();
    // The struct list the link observes, or null when the item is missing or of another kind.
    static CAppStructListData* GetList(const UIDataLink* pkLink);
};

// A chatting list's link: the last row shows the newest record; a reader scrolled back keeps his lines.
class UIListControlChatDataLink : public UIListControlDataLink
{
public:
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
};

class UIListControl : public UIForm
{
    NiDeclareTypeRecord(UIListControl, UIForm)

public:
    // Rows beyond this are refused (layout files name the row count).
    static constexpr std::int32_t MAX_ROWS = UIRowWindow::MAX_ROWS;

    UIListControl();
    ~UIListControl() override;

    // The form's drawing, every row, then the base highlight.
    void Draw(NiRenderer* pkRenderer) override;
    void Update(float fTime, float fDelta) override;
    void UpdateRect() override;
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnLButtonDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnRButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnRButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // Three rows per notch; the scroll link's object gets the same message.
    bool OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // Up and Down move the selection by one record, scrolling at the window's edges; false when nothing moved.
    bool OnKeyDown(std::int32_t iVirtualKey) override;
    // "CID_DROPICON" for the first icon-set column of the row under the point, with the row index.
    bool OnDrop(UIDragIconInfo* pkDrag, std::int16_t sX, std::int16_t sY) override;
    // The list as one control.
    UIObjectBase* HitTest(std::int16_t sX, std::int16_t sY) override;
    void ScrollUp() override;
    void ScrollDown() override;
    void SetScrollPos(double dPosition) override;

    // Operation the list appends: the data link fills the rows, and the selection follows its record.
    virtual void RefreshRows();

    // Rebuilds the rows for n rows and keeps the window's bottom.
    void SetRowCount(std::int32_t iRows);
    std::int32_t GetRowCount() const { return m_kWindow.GetRowCount(); }
    std::uint32_t GetRowItemCount() const { return m_kWindow.GetRowItemCount(); }
    UIListItem* GetRow(std::uint32_t uiRow) const { return m_kWindow.GetRow(uiRow); }
    void SetItemGap(std::int32_t iGap) { m_kWindow.SetItemGap(iGap); }
    std::int32_t GetItemGap() const { return m_kWindow.GetItemGap(); }
    void SetChatting(bool bChatting) { m_bChatting = bChatting; }
    bool IsChatting() const { return m_bChatting; }
    // Null is ignored.
    void SetRowTemplate(UIListItem* pkRow) { m_kWindow.SetRowTemplate(pkRow, this); }
    UIListItem* GetRowTemplate() const { return m_kWindow.GetRowTemplate(); }
    void SetSelectionImage(UIObjectBase* pkImage) { m_kWindow.SetSelectionImage(pkImage, this); }
    UIObjectBase* GetSelectionImage() const { return m_kWindow.GetSelectionImage(); }
    void ShowSelectionImage() { m_kWindow.ShowSelectionImage(true); }
    void HideSelectionImage() { m_kWindow.ShowSelectionImage(false); }
    void SetSelectionPulse(bool bPulse);

    std::int32_t GetTopIndex() const { return m_kWindow.GetTop(); }
    std::int32_t GetBottomIndex() const { return m_kWindow.GetBottom(); }
    std::int32_t GetSelectedIndex() const { return m_iSelectedIndex; }
    std::int32_t GetCurrentRow() const { return m_iCurrentRow; }
    std::int32_t GetSelectedRow() const { return m_iSelectedRow; }
    std::int32_t GetHoveredIndex() const { return m_iHoveredIndex; }

    void SetCurrentRow(std::int32_t iRow);
    void SelectRow(std::int32_t iPreviousRow, std::int32_t iRow);
    // Stores the window; a scroll bar showing the list's end follows it.
    void SetVisibleRange(std::int32_t iTop, std::int32_t iBottom);
    void BuildRows() { m_kWindow.BuildRows(this, m_iCurrentRow); }
    void SetScrollBar(UIScrollBar* pkBar);
    UIScrollBar* GetScrollBar() const;
    // Shows the last records (nothing when the list never filled or already shows them).
    void ScrollToEnd();
    // Shows the first records.
    void ScrollToStart();
    // The number of records of the linked struct list, or -1 without a link to one.
    std::int32_t RecordCount() const;
    // The first row rectangle holding the point (relative to the list's screen top-left), or -1.
    std::int32_t HitTestRowRect(const UIPoint& kPoint) const { return m_kWindow.HitTestRowRect(kPoint); }
    // The first row (from row 0) holding the screen point, or null.
    UIListItem* HitTestRow(std::int16_t sX, std::int16_t sY) const;
    void ClearRowHighlights() { m_kWindow.ClearRowHighlights(); }
    void DeleteRowRects() { m_kWindow.ClearRowRects(); }
    const UIRect* GetRowRect(std::uint32_t uiRow) const { return m_kWindow.GetRowRect(uiRow); }

    // Row-click links (on by default): a left press on a row runs the command links with the row's data index.
    // Game code switches them off on lists whose left press must only select; the right button and the double
    // click fire either way.
    void SetRowClickLinks(bool bOn) { m_bRowClickLinks = bOn; }
    bool HasRowClickLinks() const { return m_bRowClickLinks; }

private:
    bool IsRow(std::int32_t iRow) const { return m_kWindow.IsRow(iRow); }
    void PlaceSelectionImage(std::int32_t iRow);
    void Fire(const char* pcText) const;
    void FireIndex() const;
    void FocusList();
    std::int32_t RowAt(LPARAM lParam) const;
    // False when the list is linked and the row shows no record (past the records, or the item is no struct list).
    bool ShowsRecord(std::int32_t iRow) const;
    // The row becomes the current row and its record the selected one; the selection image follows.
    void ChooseRow(std::int32_t iRow);
    using MouseHandler = bool (UIObjectBase::*)(HWND, UINT, WPARAM, LPARAM);
    // The list takes the focus and the row the message; false without that row.
    bool PassToRow(std::int32_t iRow, MouseHandler pfnHandler, HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);

    UIRowWindow m_kWindow;
    std::int32_t m_iCurrentRow = -1;
    std::int32_t m_iSelectedIndex = -1;
    std::int32_t m_iSelectedRow = -1;
    bool m_bChatting = false;
    std::int32_t m_iHoveredIndex = -1;
    UIObjectHandle m_kScrollBar;
    bool m_bRowClickLinks = true;
};
