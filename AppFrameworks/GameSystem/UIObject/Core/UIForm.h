// UIForm: a top-level window of the UI, the objects the UI manager's layers hold. It passes mouse messages to the
// child under the pointer, can be dragged by its move area, stay above the other forms of its layer, keep one
// child as its active popup holder, draw one top object over everything (an open list), carry an extension
// panel (a sub-form) that widens it, be made modal, and let clicks through to the game. Main thread only.
#pragma once

#include <memory>

#include "UINode.h"

class UISubForm;

class UIForm : public UINode
{
    NiDeclareTypeRecord(UIForm, UINode)

public:
    UIForm();
    ~UIForm() override;

    void Draw(NiRenderer* pkRenderer) override;
    // The active child's ClosePopup; without one, a plain form (exactly UIForm) hides itself.
    void ClosePopup() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // The node's copy, then the move area and the drag anchor.
    bool CopyTo(UIObjectBase* pkTarget) override;
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnLButtonDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnRButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnRButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnRButtonDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // Moves with the mouse while dragged; otherwise the child under the pointer gets the move. Always handled.
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // The form itself while it is dragged, else the node's hit test.
    UIObjectBase* HitTest(std::int16_t sX, std::int16_t sY) override;

    // The area (in form coordinates) by which the form is dragged; null: it cannot be moved by the mouse.
    void SetMoveRect(const UIRect& kRect);
    const UIRect* GetMoveRect() const { return m_spMoveRect.get(); }
    const UIPoint& GetDragAnchor() const { return m_kDragAnchor; }
    // Setting the flag raises the form in every layer that holds it.
    void SetAlwaysOnTop(bool bOnTop);
    bool IsAlwaysOnTop() const { return m_bAlwaysOnTop; }
    // The old active child is closed, the new one held and opened.
    void SetActiveChild(UIObjectBase* pkChild);
    UIObjectBase* GetActiveChild() const { return m_spActiveChild; }
    void SetTopObject(UIObjectBase* pkObject) { m_spTopObject = pkObject; }
    UIObjectBase* GetTopObject() const { return m_spTopObject; }
    // The extension panel; the form's present layout rectangle becomes its collapsed rectangle.
    void SetSubForm(UISubForm* pkSubForm);
    UISubForm* GetSubForm() const;
    void ShowSubForm(bool bShow);
    bool IsSubFormShown() const { return m_bSubFormShown; }
    void OpenSubForm();
    void CloseSubForm();
    const UIRect& GetCollapsedRect() const { return m_kCollapsedRect; }
    // Moves the form back inside the UI screen (after a resize).
    void KeepInsideScreen();
    void DoModal();
    void EndModal();
    // While this form is the last clicked one, the UI manager reports every message as not handled.
    void SetPassThrough(bool bPass) { m_bPassThrough = bPass; }
    bool IsPassThrough() const { return m_bPassThrough; }

private:
    bool IsDragged() const;

    std::unique_ptr<UIRect> m_spMoveRect;
    UIPoint m_kDragAnchor;
    bool m_bAlwaysOnTop = false;
    NiRefPtr<UIObjectBase> m_spActiveChild;
    NiRefPtr<UIObjectBase> m_spTopObject;
    NiRefPtr<UIObjectBase> m_spSubForm;
    bool m_bSubFormShown = false;
    UIRect m_kCollapsedRect;
    bool m_bPassThrough = false;
};
