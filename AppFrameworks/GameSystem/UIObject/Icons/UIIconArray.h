// UIIconArray: an icon set whose slots form a grid of square cells (columns x rows, icon size plus the gaps apart)
// and show a window onto a longer icon list: slot i shows data index start + i, and the window scrolls by whole
// rows (wheel, scroll operations, a scroll bar's position) while scrolling is enabled. Commands, drags and drops
// report start + index offset + slot. The capacity can exceed the grid when game code makes it the number of
// entries a scrolling window moves over; only the grid's slots have rectangles. Main thread only.
#pragma once

#include "UIIconSet.h"

class UIIconArray;

// Observes an icon list for an icon array or a fixed icon array: the grid shows entries start .. end.
class UIIconArrayDataLink : public UIDataLink
{
public:
    // Every slot of the grid (within the capacity) shows its entry or empties; then the data count.
    void Refresh();
    // The same for an array and the icon list item it shows (nothing for another kind of item).
    static void RefreshArray(UIIconArray& kArray, const CAppDataItem* pkItem);
    // For data indexes inside the window: 1 empties the slot, 0 and 3 update the slot's icon (made again when the
    // name differs; 3 flashes the use effect); 2 empties every slot.
    void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) override;
};

class UIIconArray : public UIIconSet
{
    NiDeclareTypeRecord(UIIconArray, UIIconSet)

public:
    UIIconArray();
    ~UIIconArray() override;

    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // The set's copy, then columns, rows, gaps, start and end.
    bool CopyTo(UIObjectBase* pkTarget) override;
    // A press on a slot as the icon set's, dragging whatever the drag-enable flag says.
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // One row per notch while scrolling is enabled (towards the user: down); the scroll link's object follows.
    bool OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    void ScrollUp() override;
    void ScrollDown() override;
    // The window starts at row position x columns; a last row only partly filled is allowed, past it refused.
    void SetScrollPos(double dRowPosition) override;

    // Stores the grid, appends its slots and sets the capacity to rows x columns; false (nothing changes) when a
    // value is -1 or the grid is empty or larger than the largest capacity.
    bool SetLayout(std::int32_t iCol, std::int32_t iRow, std::int32_t iRowGap, std::int32_t iColumnGap,
                   std::int32_t iStartIndex);
    void SetColumns(std::int32_t iColumns);
    void SetRows(std::int32_t iRows);
    std::int32_t GetColumns() const { return m_iColumns; }
    std::int32_t GetRows() const { return m_iRows; }
    void SetColumnGap(std::int32_t iGap) { m_iColumnGap = iGap; }
    void SetRowGap(std::int32_t iGap) { m_iRowGap = iGap; }
    std::int32_t GetColumnGap() const { return m_iColumnGap; }
    std::int32_t GetRowGap() const { return m_iRowGap; }
    void SetStartIndex(std::int32_t iFirst);
    std::int32_t GetStartIndex() const { return m_iStart; }
    std::int32_t GetEndIndex() const { return m_iEnd; }
    void SetIndexOffset(std::int32_t iOffset) { m_iIndexOffset = iOffset; }
    std::int32_t GetIndexOffset() const { return m_iIndexOffset; }
    void SetScrollEnable(bool bEnable) { m_bScrollEnabled = bEnable; }
    bool IsScrollEnabled() const { return m_bScrollEnabled; }
    // The grid's cells appended as slots, row by row.
    void BuildSlotRects();
    // rows x columns, 0 for a grid larger than the largest capacity.
    std::int32_t GetCellCount() const;

protected:
    // start + index offset + slot, also the value a drag carries.
    std::int32_t ReportedIndex(std::uint32_t uiSlot) const override;
    double DragValue(std::uint32_t uiSlot) const override { return ReportedIndex(uiSlot); }
    void RefreshFromLink();
    void SetWindow(std::int32_t iStart);
    void SetGrid(std::int32_t iColumns, std::int32_t iRows, std::int32_t iRowGap, std::int32_t iColumnGap);
    void SetEndIndex(std::int32_t iEnd) { m_iEnd = iEnd; }

private:
    std::int32_t m_iColumns = 0;
    std::int32_t m_iRows = 0;
    std::int32_t m_iColumnGap = 0;
    std::int32_t m_iRowGap = 0;
    std::int32_t m_iStart = 0;
    std::int32_t m_iEnd = 0;
    std::int32_t m_iIndexOffset = 0;
    bool m_bScrollEnabled = false;
};
