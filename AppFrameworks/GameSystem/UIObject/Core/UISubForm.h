// UISubForm: a form's extension panel, added to its form as a child while the form shows it (UIForm::ShowSubForm).
// It passes mouse messages to the child under the point, keeps an active child and can be dragged by a move
// area; double clicks never reach its children. Its type record names UINode: it is no form to kind-of tests.
// Main thread only.
#pragma once

#include <memory>

#include "UINode.h"

class UISubForm : public UINode
{
    NiDeclareTypeRecord(UISubForm, UINode)

public:
    UISubForm();
    ~UISubForm() override;

    // The active child's popup closes; the sub-form never hides itself.
    void ClosePopup() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    bool CopyTo(UIObjectBase* pkTarget) override;
    // The child under the point first (it becomes the active child when it takes the press), then the move area.
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // False: double clicks do not reach the children.
    bool OnLButtonDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnRButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnRButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnRButtonDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // Dragging while captured with a move area, otherwise as a form; always handled.
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // Itself while dragged, otherwise its children only.
    UIObjectBase* HitTest(std::int16_t sX, std::int16_t sY) override;

    void SetMoveRect(const UIRect& kRect);
    const UIRect* GetMoveRect() const { return m_pkMoveRect.get(); }
    // Stored only: a sub-form is no member of a layer.
    void SetAlwaysOnTop(bool bOnTop) { m_bAlwaysOnTop = bOnTop; }
    bool IsAlwaysOnTop() const { return m_bAlwaysOnTop; }
    UIObjectBase* GetActiveChild() const { return m_spActiveChild; }

private:
    bool IsDragged() const;

    std::unique_ptr<UIRect> m_pkMoveRect;
    UIPoint m_kDragAnchor;
    bool m_bAlwaysOnTop = false;
    NiRefPtr<UIObjectBase> m_spActiveChild;
};
