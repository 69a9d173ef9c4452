// UIThumb: the draggable button of a scroll bar. It moves along one axis only (vertical or horizontal) inside a
// travel range that the bar gives it, in its parent's coordinates. A press starts a drag (the bar holds the mouse
// capture); each move shifts the thumb by the pointer's travel, clamped to the range, and notifies the thumb's
// data link, whose owner (the bar) turns the new place into a value. Focus loss ends the drag. Main thread only.
#pragma once

#include <cstdint>

#include "UIButton.h"

class UIThumb : public UIButton
{
    NiDeclareTypeRecord(UIThumb, UIButton)

public:
    UIThumb();
    ~UIThumb() override;

    // Ends a drag.
    void OnFocusOut() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // The button's copy, the two orientation flags and the travel range.
    bool CopyTo(UIObjectBase* pkTarget) override;
    // Starts a drag: the point is kept and the thumb shows pushed.
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // While dragging: follows the pointer along its axis inside the travel range.
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // The picture, when another object is its parent, takes the same rectangle.
    void SetRect(const UIRect& kRect) override;

    // The travel of the top (vertical) or left (horizontal) edge: [a, max(a, b)]; a thumb outside is moved to the
    // nearer end.
    void SetMoveRange(std::int16_t sMinimum, std::int16_t sMaximum);
    void GetMoveRange(std::int16_t& sMinimum, std::int16_t& sMaximum) const;
    void SetVertical(bool bVertical);
    void SetHorizontal(bool bHorizontal);
    bool IsVertical() const { return m_bVertical; }
    bool IsHorizontal() const { return m_bHorizontal; }
    bool IsDragging() const { return m_bDragging; }

    // With a first command link: every link fires with "<first link's parameter>,<value %f>".
    void FireLinks(double dValue);

private:
    bool m_bVertical = true;
    bool m_bHorizontal = false;
    std::int16_t m_sMoveMin = 0;
    std::int16_t m_sMoveMax = 0;
    bool m_bDragging = false;
    LPARAM m_lLastMouse = 0;
};
