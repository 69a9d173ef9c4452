// UIRowWindow: the row window shared by the list and tree controls: a fixed number of rows cloned from one row
// template and stacked one item gap apart, their rectangles (relative to the control), the selection image drawn
// behind the selected row, and the window of lines the rows show (top .. bottom). The owning control decides what
// a line is and fills the rows; the window only makes, places, hit-tests and scrolls them. Held by value by its
// control, which it names as the parent of the rows, the template and the selection image. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "NiRefPtr.h"
#include "UIRect.h"

class NiRenderer;
class UIListItem;
class UIObjectBase;
class UIPoint;

class UIRowWindow
{
public:
    // Rows beyond this are refused (layout files name the row count).
    static constexpr std::int32_t MAX_ROWS = 1024;

    UIRowWindow();
    ~UIRowWindow();
    UIRowWindow(const UIRowWindow&) = delete;
    UIRowWindow& operator=(const UIRowWindow&) = delete;

    // Every row.
    void DrawRows(NiRenderer* pkRenderer) const;
    // The selection image and every row take their screen places again.
    void UpdateRects() const;

    std::int32_t GetRowCount() const { return m_iRowCount; }
    bool IsRow(std::int32_t iRow) const { return iRow >= 0 && iRow < m_iRowCount; }
    // True for a count other than the current one within 0 .. MAX_ROWS.
    bool AcceptsRowCount(std::int32_t iRows) const;
    // Takes an accepted count: the rows are made again (the rectangles of the old rows stay when none can be made)
    // and the window keeps its bottom, starting at 0 when the rows reach above the first line.
    void Resize(std::int32_t iRows, UIObjectBase* pkOwner, std::int32_t iCurrentRow);
    // One clone of the template per row, the item gap apart, the current row given the selection image; false
    // (nothing changes) without a template or rows. The clones count against the load budget (UILoadBudget, one of
    // its own outside a load): past it no rows are kept, and false.
    bool BuildRows(UIObjectBase* pkOwner, std::int32_t iCurrentRow);
    // Rows and their rectangles.
    void ClearRows();
    void ClearRowRects() { m_kRowRects.clear(); }
    void SetItemGap(std::int32_t iGap) { m_iItemGap = iGap; }
    std::int32_t GetItemGap() const { return m_iItemGap; }
    // The owner becomes the row's parent; null is ignored.
    void SetRowTemplate(UIListItem* pkRow, UIObjectBase* pkOwner);
    UIListItem* GetRowTemplate() const;
    // The owner becomes the image's parent.
    void SetSelectionImage(UIObjectBase* pkImage, UIObjectBase* pkOwner);
    UIObjectBase* GetSelectionImage() const { return m_spSelectionImage; }
    void ShowSelectionImage(bool bShow) const;
    // The selection image keeps its left and right and takes the rectangle's top and bottom; false without one.
    bool PlaceSelectionImage(const UIRect& kRowRect) const;

    std::uint32_t GetRowItemCount() const { return static_cast<std::uint32_t>(m_kRows.size()); }
    // Null past the rows.
    UIListItem* GetRow(std::uint32_t uiRow) const;
    const UIRect* GetRowRect(std::uint32_t uiRow) const;
    std::uint32_t GetRowRectCount() const { return static_cast<std::uint32_t>(m_kRowRects.size()); }
    // The first row rectangle holding the point (relative to the owner's screen top-left), or -1.
    std::int32_t HitTestRowRect(const UIPoint& kPoint) const;
    // The first row (from row 0) holding the screen point and its index, or null.
    UIListItem* HitTestRow(std::int16_t sX, std::int16_t sY, std::int32_t& iRow) const;
    void ClearRowHighlights() const;

    std::int32_t GetTop() const { return m_iTop; }
    std::int32_t GetBottom() const { return m_iBottom; }
    void SetRange(std::int32_t iTop, std::int32_t iBottom);
    // One line up; false (nothing moves) at the first line.
    bool StepUp();
    // One line down; false (nothing moves) at the end of the integer range.
    bool StepDown();
    // The window starts at the position; false (nothing moves) for a position that is not a number or lies
    // outside the integer range.
    bool MoveTo(double dPosition);

private:
    std::int32_t m_iRowCount = 0;
    std::int32_t m_iItemGap = 0;
    std::int32_t m_iTop = 0;
    std::int32_t m_iBottom = -1;
    NiRefPtr<UIObjectBase> m_spTemplate;
    NiRefPtr<UIObjectBase> m_spSelectionImage;
    std::vector<NiRefPtr<UIListItem>> m_kRows;
    std::vector<UIRect> m_kRowRects;
};
