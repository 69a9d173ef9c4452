// UIMenuItem: one row of a menu bar: a button (the clickable part, carrying the item's command link and showing
// its text), an arrow picture drawn only while the item has a sub-menu, a name by which code finds it, and the
// sub-menu itself, opened at the item's right edge while the pointer rests on the item. The item holds its
// button, arrow and sub-menu; button and arrow have the item as parent. Main thread only.
#pragma once

#include "NiRefString.h"
#include "UIObjectBase.h"

class UIButton;
class UIMenuBar;
class UIStaticText;

class UIMenuItem : public UIObjectBase
{
    NiDeclareTypeRecord(UIMenuItem, UIObjectBase)

public:
    UIMenuItem();
    ~UIMenuItem() override;

    // The button, then the arrow when there is a sub-menu.
    void Draw(NiRenderer* pkRenderer) override;
    void UpdateRect() override;
    // The button shows state 0 unless it is a checked check button; an open sub-menu stays open.
    void OnFocusOut() override;
    void SetDisable(bool bDisable) override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override;
    // Into another menu item only: the base part and clones of the arrow and the button (not the name nor the
    // sub-menu).
    bool CopyTo(UIObjectBase* pkTarget) override;
    // Not handled without a button; otherwise the button shows pushed and the item takes the capture.
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // Not handled without a button or with a sub-menu. A release inside the button fires it and clears the UI
    // manager's popup; the capture is released.
    bool OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // Hovering lights the button and opens the sub-menu (through the bar, which closes the previous one).
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;

    void SetItemName(const char* pcName) { m_kItemName = pcName ? pcName : ""; }
    const char* GetItemName() const { return m_kItemName.GetText(); }
    // The button caption's text; nothing without a button.
    void SetText(const char* pcText);
    UIStaticText* GetCaption() const;
    void SetButton(UIButton* pkButton);
    UIButton* GetButton() const;
    void SetArrowImage(UIObjectBase* pkArrow);
    UIObjectBase* GetArrowImage() const { return m_spArrow; }
    void SetSubMenu(UIMenuBar* pkMenu);
    UIMenuBar* GetSubMenu() const;
    bool HasSubMenu() const { return m_spSubMenu.Get() != nullptr; }
    // Hides the sub-menu with its own sub-menus.
    void CloseSubMenu();
    // Shows a hidden sub-menu at (screen right, screen top) of the item.
    void ShowSubMenu();

private:
    // True when the button is a check button that is checked (its picture is left alone).
    bool IsCheckedButton() const;

    NiRefPtr<UIObjectBase> m_spSubMenu;
    NiRefPtr<UIObjectBase> m_spArrow;
    NiRefPtr<UIObjectBase> m_spButton;
    NiRefString m_kItemName;
};
