/*
 * Makes a menu row out of an inner button, which it draws, disables and clones along with itself,
 * while it answers the mouse on the button's behalf. Entering the row lights the button and asks
 * the parent bar to switch sub-menus. A press shows the button pushed; a release inside it passes
 * the message on to the button, then closes the bar's hovered sub-menu and clears the popup. A
 * checked check button keeps its picture and is not fired again.
 */
#include "UIMenuItem.h"

#include "CAppUIManager.h"
#include "UIButton.h"
#include "UICheckButton.h"
#include "UIFocusManager.h"
#include "UIMenuBar.h"
#include "UIMouseOverManager.h"
#include "UIStaticText.h"

UIMenuItem::UIMenuItem() = default;

UIMenuItem::~UIMenuItem() = default;

void UIMenuItem::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIMenuItem;
}

UIButton* UIMenuItem::GetButton() const
{
    return static_cast<UIButton*>(m_spButton.Get());
}

UIMenuBar* UIMenuItem::GetSubMenu() const
{
    return static_cast<UIMenuBar*>(m_spSubMenu.Get());
}

UIStaticText* UIMenuItem::GetCaption() const
{
    return m_spButton ? GetButton()->GetCaption() : nullptr;
}

void UIMenuItem::SetText(const char* pcText)
{
    if (UIStaticText* pkCaption = GetCaption())
        pkCaption->SetText(pcText, true);
}

void UIMenuItem::SetButton(UIButton* pkButton)
{
    m_spButton = pkButton;
    if (pkButton)
        pkButton->SetParent(this);
}

void UIMenuItem::SetArrowImage(UIObjectBase* pkArrow)
{
    m_spArrow = pkArrow;
    if (pkArrow)
        pkArrow->SetParent(this);
}

void UIMenuItem::SetSubMenu(UIMenuBar* pkMenu)
{
    m_spSubMenu = pkMenu;
}

bool UIMenuItem::IsCheckedButton() const
{
    const UICheckButton* pkCheck = NiCastTo<UICheckButton>(m_spButton.Get());
    return pkCheck != nullptr && pkCheck->GetCheck();
}

void UIMenuItem::CloseSubMenu()
{
    if (UIMenuBar* pkMenu = GetSubMenu())
        pkMenu->Hide();
}

void UIMenuItem::ShowSubMenu()
{
    UIMenuBar* pkMenu = GetSubMenu();
    // A sub-menu already shown is left alone, so it is not added to the UI layer twice. An item
    // with screen right 220 and top 40 opens it at (220, 40).
    if (pkMenu == nullptr || pkMenu->IsShow())
        return;
    pkMenu->Show(GetScreenRect().m_sRight, GetScreenRect().m_sTop);
}

void UIMenuItem::Draw(NiRenderer* pkRenderer)
{
    if (!IsShow())
        return;
    if (m_spButton)
        m_spButton->Draw(pkRenderer);
    if (m_spSubMenu && m_spArrow)
        m_spArrow->Draw(pkRenderer);
}

void UIMenuItem::UpdateRect()
{
    UIObjectBase::UpdateRect();
    if (m_spButton)
        m_spButton->UpdateRect();
    if (m_spArrow)
        m_spArrow->UpdateRect();
}

void UIMenuItem::OnFocusOut()
{
    UIObjectBase::OnFocusOut();
    if (m_spButton && !IsCheckedButton())
        GetButton()->SetState(UIButton::STATE_NORMAL);
}

void UIMenuItem::SetDisable(bool bDisable)
{
    UIObjectBase::SetDisable(bDisable);
    if (m_spButton)
        m_spButton->SetDisable(bDisable);
}

bool UIMenuItem::CopyTo(UIObjectBase* pkTarget)
{
    UIMenuItem* pkItem = NiCastTo<UIMenuItem>(pkTarget);
    if (pkItem == nullptr || !UIObjectBase::CopyTo(pkTarget))
        return false;
    NiRefPtr<UIObjectBase> spClone;
    if (m_spArrow)
    {
        // spClone is used again for the button: by then the target item holds its own reference to
        // the arrow.
        m_spArrow->Clone(spClone);
        pkItem->SetArrowImage(spClone);
    }
    if (m_spButton)
    {
        m_spButton->Clone(spClone);
        pkItem->SetButton(NiCastTo<UIButton>(spClone.Get()));
    }
    return true;
}

bool UIMenuItem::OnLButtonDown(HWND hWnd, UINT, WPARAM, LPARAM)
{
    if (!m_spButton)
        return false;
    // A check button is not shown pushed; the capture is taken either way.
    if (!NiIsKindOf(UICheckButton::ms_kTypeRecord, m_spButton.Get()))
        GetButton()->SetState(UIButton::STATE_PUSHED);
    UIFocusManager::GetInstance()->SetCapture(hWnd, this);
    return true;
}

bool UIMenuItem::OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (!m_spButton || m_spSubMenu)
        return false;
    // The button's command may remove this item or replace its button, so both are held until the
    // method ends.
    NiRefPtr<UIMenuItem> spKeep = this;
    NiRefPtr<UIObjectBase> spButton = m_spButton;
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    if (spButton->IsInside(kPoint.x, kPoint.y) && !IsCheckedButton())
    {
        UIFocusManager::GetInstance()->SetCapture(hWnd, spButton);
        spButton->OnLButtonUp(hWnd, uiMsg, wParam, lParam);
        if (UIMenuBar* pkBar = NiCastTo<UIMenuBar>(GetParent()))
            pkBar->HoverItem(nullptr);
        CAppUIManager::GetInstance()->SetPopup(nullptr);
    }
    // Reached by a release outside the button too, which ends the press without firing anything.
    UIFocusManager::GetInstance()->ReleaseCapture();
    return true;
}

bool UIMenuItem::OnMouseMove(HWND, UINT, WPARAM, LPARAM)
{
    if (!m_spButton)
        return false;
    UIMouseOverManager* pkOver = UIMouseOverManager::GetInstance();
    // Further moves within the item stop here, so lighting the button and switching sub-menus
    // happen only on entering it.
    if (pkOver->IsMouseOver(this))
        return true;
    pkOver->SetMouseOver(this);
    if (!IsCheckedButton())
        GetButton()->SetState(UIButton::STATE_MOUSEOVER);
    // The bar knows which sub-menu was open before and closes it; without a bar as parent the item
    // just opens its own.
    if (UIMenuBar* pkBar = NiCastTo<UIMenuBar>(GetParent()))
        pkBar->HoverItem(this);
    else
        ShowSubMenu();
    return true;
}
