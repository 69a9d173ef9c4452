// UIListItem: one row of a list or tree control: a node whose columns are controls kept in a list of their own
// (column i shows member i of the record), with a highlight image drawn under them (the list's selection image
// while the row is selected; the list places it). Mouse messages go to the column under the pointer. The row
// holds its columns and highlight image by reference. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "UINode.h"

class UIListItem : public UINode
{
    NiDeclareTypeRecord(UIListItem, UINode)

public:
    UIListItem();
    ~UIListItem() override;

    // The node's children, then, when shown, the highlight image, the columns and the base highlight.
    void Draw(NiRenderer* pkRenderer) override;
    // The columns only.
    void Update(float fTime, float fDelta) override;
    void UpdateRect() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // The node's copy, then a clone of every column (the highlight image is not copied).
    bool CopyTo(UIObjectBase* pkTarget) override;
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnRButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnRButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // The node's children and every column.
    void RemoveAllChildren() override;

    // The control gets the row as parent and becomes the next column (null is ignored).
    void AddColumn(UIObjectBase* pkColumn);
    UIObjectBase* GetColumn(std::uint32_t uiColumn) const;
    std::uint32_t GetColumnCount() const { return static_cast<std::uint32_t>(m_kColumns.size()); }
    void SetHighlightImage(UIObjectBase* pkImage) { m_spRowHighlight = pkImage; }
    UIObjectBase* GetHighlightImage() const { return m_spRowHighlight; }
    // The last column (from the end) that is shown, enabled, unlocked and holds the point; null when none.
    UIObjectBase* HitTestColumn(std::int16_t sX, std::int16_t sY) const;
    void SetUserData(std::int32_t iData) { m_iUserData = iData; }
    std::int32_t GetUserData() const { return m_iUserData; }

private:
    NiRefPtr<UIObjectBase> m_spRowHighlight;
    std::vector<NiRefPtr<UIObjectBase>> m_kColumns;
    std::int32_t m_iUserData = -1;
};
