/*
 * Routes mouse input through a form and manages its popups, dragging and side panel. A left click
 * goes to the open top object first, then to the child under the pointer, and only when no child
 * takes it can it start a drag. Dragging is not a stored flag: it means having a move area and
 * holding the mouse capture, and both hit testing and mouse moves depend on it. Handlers hold
 * local references to the objects they call, because a call may replace the member that held them.
 */
#include "UIForm.h"

#include "CAppMouseState.h"
#include "CAppScreenSettings.h"
#include "CAppUIManager.h"
#include "UIFocusManager.h"
#include "UILayer.h"
#include "UIMouseOverManager.h"
#include "UIPeerCalls.h"
#include "UISubForm.h"

UIForm::UIForm()
{
    // SetPosition takes its arguments by reference, hence the named zeros. During construction the
    // call cannot reach an override in a derived class such as UICombinationForm.
    std::int16_t sDX = 0;
    std::int16_t sDY = 0;
    SetPosition(sDX, sDY);
}

UIForm::~UIForm()
{
    // The active child is released without a ClosePopup call, so no popup handling runs while the
    // form is being destroyed.
    m_spActiveChild = nullptr;
    m_spMoveRect.reset();
    RemoveAllChildren();
    m_spSubForm = nullptr;
    m_spTopObject = nullptr;
}

void UIForm::Draw(NiRenderer* pkRenderer)
{
    UINode::Draw(pkRenderer);
    if (m_spTopObject)
        m_spTopObject->Draw(pkRenderer);
}

void UIForm::ClosePopup()
{
    if (m_spActiveChild)
    {
        // The local reference keeps the child alive even if its ClosePopup makes the form change
        // its active child.
        NiRefPtr<UIObjectBase> spChild = m_spActiveChild;
        spChild->ClosePopup();
    }
    else if (NiIsExactKindOf(UIForm::ms_kTypeRecord, this))
        SetShow(false);
}

void UIForm::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIForm;
}

bool UIForm::CopyTo(UIObjectBase* pkTarget)
{
    if (!UINode::CopyTo(pkTarget))
        return false;
    if (UIForm* pkForm = NiCastTo<UIForm>(pkTarget))
    {
        // Each form owns its move area, so the rectangle is copied, not shared. A source without
        // one leaves the target's as it is.
        if (m_spMoveRect)
            pkForm->m_spMoveRect = std::make_unique<UIRect>(*m_spMoveRect);
        pkForm->m_kDragAnchor = m_kDragAnchor;
    }
    return true;
}

bool UIForm::IsDragged() const
{
    const UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer();
    return m_spMoveRect && pkFocus && pkFocus->IsCapture(this);
}

bool UIForm::OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // Keeps the form alive to the end of the handler, even if a click handler drops the last
    // outside reference to it.
    NiRefPtr<UIForm> spSelf = this;
    if (m_spTopObject)
    {
        // A click anywhere on the form closes an open list before the children see it.
        NiRefPtr<UIObjectBase> spTop = m_spTopObject;
        spTop->OnLButtonDown(hWnd, uiMsg, wParam, lParam);
        spTop->SetShow(false);
        m_spTopObject = nullptr;
    }
    // Looked up only after the list is closed; the same click still goes on to the child.
    NiRefPtr<UIObjectBase> spChild = ChildAt(lParam);
    if (spChild && spChild->OnLButtonDown(hWnd, uiMsg, wParam, lParam))
    {
        SetActiveChild(spChild);
        return true;
    }
    // No child took the click: the active child's popup is closed, but the child stays the active
    // one.
    if (m_spActiveChild)
    {
        NiRefPtr<UIObjectBase> spActive = m_spActiveChild;
        spActive->ClosePopup();
    }
    if (m_spMoveRect)
    {
        // The anchor is converted to form coordinates before the test because the move area is
        // stored in them.
        m_kDragAnchor = UIPoint::FromLParam(lParam);
        ToLocal(m_kDragAnchor);
        if (m_spMoveRect->Contains(m_kDragAnchor))
        {
            // Taking the capture is what makes IsDragged true from here on.
            UIFocusManager::GetInstance()->SetCapture(hWnd, this);
            if (UIPeer::TooltipGetTarget() != spChild)
                UIPeer::TooltipSetTarget(spChild);
            return true;
        }
    }
    return false;
}

bool UIForm::OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // A member function pointer to a virtual function still calls the child's override.
    return RouteToChild(&UIObjectBase::OnLButtonUp, hWnd, uiMsg, wParam, lParam);
}

bool UIForm::OnLButtonDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return RouteToChild(&UIObjectBase::OnLButtonDblClk, hWnd, uiMsg, wParam, lParam);
}

bool UIForm::OnRButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return RouteToChild(&UIObjectBase::OnRButtonDown, hWnd, uiMsg, wParam, lParam);
}

bool UIForm::OnRButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return RouteToChild(&UIObjectBase::OnRButtonUp, hWnd, uiMsg, wParam, lParam);
}

bool UIForm::OnRButtonDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return RouteToChild(&UIObjectBase::OnRButtonDblClk, hWnd, uiMsg, wParam, lParam);
}

bool UIForm::OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return RouteToChild(&UIObjectBase::OnMouseWheel, hWnd, uiMsg, wParam, lParam);
}

bool UIForm::OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return MoveOrHoverChild(IsDragged(), hWnd, uiMsg, wParam, lParam);
}

UIObjectBase* UIForm::HitTest(std::int16_t sX, std::int16_t sY)
{
    // Children under the pointer must not receive the moves of a drag, so they are not tested.
    if (IsDragged())
        return this;
    return UINode::HitTest(sX, sY);
}

void UIForm::SetMoveRect(const UIRect& kRect)
{
    if (!m_spMoveRect)
        m_spMoveRect = std::make_unique<UIRect>();
    *m_spMoveRect = kRect;
}

void UIForm::SetAlwaysOnTop(bool bOnTop)
{
    m_bAlwaysOnTop = bOnTop;
    // Clearing the flag does not change the present order in the layers.
    if (!bOnTop)
        return;
    CAppUIManager* pkManager = CAppUIManager::GetInstancePointer();
    if (pkManager == nullptr)
        return;
    for (std::int32_t i = 0; i < CAppUIManager::LAYER_COUNT; i++)
    {
        UILayer* pkLayer = pkManager->GetLayer(i);
        if (pkLayer && pkLayer->FindObjectByID(GetID()) != nullptr)
            pkLayer->BringToTop(this);
    }
}

void UIForm::SetActiveChild(UIObjectBase* pkChild)
{
    // Choosing the same child again must not close and reopen its popup.
    if (m_spActiveChild == pkChild)
        return;
    NiRefPtr<UIObjectBase> spOld = m_spActiveChild;
    // Stored before the old child is closed, so code called from its ClosePopup already sees the
    // new active child.
    m_spActiveChild = pkChild;
    if (spOld)
        spOld->ClosePopup();
    if (pkChild != nullptr)
        pkChild->OnPopupOpen();
}

void UIForm::SetSubForm(UISubForm* pkSubForm)
{
    // Taken once, here: the form needs its normal size before the panel is set, because
    // ShowSubForm goes back to this rectangle.
    m_kCollapsedRect = GetRect();
    m_spSubForm = pkSubForm;
}

UISubForm* UIForm::GetSubForm() const
{
    return static_cast<UISubForm*>(m_spSubForm.Get());
}

void UIForm::ShowSubForm(bool bShow)
{
    m_bSubFormShown = bShow;
    NiRefPtr<UIObjectBase> spSubForm = m_spSubForm;
    if (spSubForm)
        spSubForm->SetShow(bShow);
    const UIRect kScreen = GetScreenRect();
    UIRect kRect;
    if (bShow && spSubForm)
    {
        // The size comes from the layout rectangles, the position from the screen. A 200 x 100
        // form with a panel spanning 200 to 300 across and 0 to 150 down becomes 300 x 150 at its
        // present top-left corner.
        UIRect kUnion = m_kCollapsedRect;
        kUnion.UnionWith(spSubForm->GetRect());
        kRect.Set(kScreen.m_sLeft, kScreen.m_sTop, kUnion.GetWidth(), kUnion.GetHeight());
        const CAppScreenSettings* pkScreen = CAppScreenSettings::GetInstancePointer();
        const std::int32_t iWidth = pkScreen ? static_cast<std::int32_t>(pkScreen->m_uiScreenWidth) : 1024;
        // Only the right edge is corrected: at 1100 on a 1024 wide screen the form moves 76 to the
        // left.
        if (kRect.m_sRight >= iWidth)
            kRect.Offset(static_cast<std::int16_t>(iWidth - kRect.m_sRight), 0);
        SetScreenRect(kRect);
        SetRect(kRect);
        AddChildNode(spSubForm);
    }
    else
    {
        // Collapsing keeps the present corner, so a shift made at the screen edge while opening is
        // not undone.
        kRect.Set(kScreen.m_sLeft, kScreen.m_sTop, m_kCollapsedRect.GetWidth(), m_kCollapsedRect.GetHeight());
        SetScreenRect(kRect);
        SetRect(kRect);
        NiRefPtr<UIObjectBase> spRemoved;
        // m_spSubForm still holds the panel after its removal from the children, so it can be
        // shown again.
        RemoveChildNode(spRemoved, spSubForm);
    }
}

void UIForm::OpenSubForm()
{
    if (m_spSubForm)
        ShowSubForm(true);
}

void UIForm::CloseSubForm()
{
    if (m_spSubForm)
        ShowSubForm(false);
}

void UIForm::KeepInsideScreen()
{
    const UIRect& kScreen = GetScreenRect();
    const std::int16_t sWidth = GetScreenWidth();
    const std::int16_t sHeight = GetScreenHeight();
    std::int16_t sDX = 0;
    // A left edge at -30 gives a move of 30; a right edge at 820 on a width of 800 gives -20. The
    // left edge is checked first, and a width of 0 means there is no right limit to apply. The
    // vertical case works the same way.
    if (kScreen.m_sLeft < 0)
        sDX = static_cast<std::int16_t>(-kScreen.m_sLeft);
    else if (sWidth != 0 && kScreen.m_sRight > sWidth)
        sDX = static_cast<std::int16_t>(sWidth - kScreen.m_sRight);
    std::int16_t sDY = 0;
    if (kScreen.m_sTop < 0)
        sDY = static_cast<std::int16_t>(-kScreen.m_sTop);
    else if (sHeight != 0 && kScreen.m_sBottom > sHeight)
        sDY = static_cast<std::int16_t>(sHeight - kScreen.m_sBottom);
    ApplyMove(sDX, sDY);
    UpdateRect();
}

void UIForm::DoModal()
{
    CAppUIManager::GetInstance()->SetModalForm(this);
}

void UIForm::EndModal()
{
    // With no manager there is no modal form to clear, so nothing happens.
    if (CAppUIManager* pkManager = CAppUIManager::GetInstancePointer())
        pkManager->SetModalForm(nullptr);
}
