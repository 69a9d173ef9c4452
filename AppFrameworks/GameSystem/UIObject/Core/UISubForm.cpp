/*
 * Passes mouse messages of a panel to the child under the point and lets a press on the move area
 * start a drag. The press sets up what the other handlers rely on: it either picks the active
 * child or stores the drag anchor and takes the capture. While the panel holds the capture and has
 * a move rectangle, IsDragged is true, and mouse moves are handed on with the drag flag set.
 */
#include "UISubForm.h"

#include "CAppMouseState.h"
#include "UIFocusManager.h"
#include "UIMouseOverManager.h"
#include "UIPeerCalls.h"

UISubForm::UISubForm() = default;

UISubForm::~UISubForm()
{
    m_spActiveChild = nullptr;
    m_pkMoveRect.reset();
}

void UISubForm::SetMoveRect(const UIRect& kRect)
{
    if (!m_pkMoveRect)
        m_pkMoveRect = std::make_unique<UIRect>();
    *m_pkMoveRect = kRect;
}

bool UISubForm::IsDragged() const
{
    const UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer();
    return m_pkMoveRect && pkFocus != nullptr && pkFocus->IsCapture(this);
}

void UISubForm::ClosePopup()
{
    if (m_spActiveChild)
    {
        // The local reference keeps the child alive through the call, even if closing the popup
        // changes m_spActiveChild.
        NiRefPtr<UIObjectBase> spChild = m_spActiveChild;
        spChild->ClosePopup();
    }
}

bool UISubForm::OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // A handler called below may release this panel or the child; the two references keep both
    // alive until the return.
    NiRefPtr<UISubForm> spSelf = this;
    NiRefPtr<UIObjectBase> spChild = ChildAt(lParam);
    if (spChild && spChild->OnLButtonDown(hWnd, uiMsg, wParam, lParam))
    {
        // The old child's popup closes before the new child is stored and told of its opening. A
        // further press on the active child skips both.
        if (m_spActiveChild != spChild)
        {
            if (m_spActiveChild)
            {
                NiRefPtr<UIObjectBase> spOld = m_spActiveChild;
                spOld->ClosePopup();
            }
            m_spActiveChild = spChild;
            spChild->OnPopupOpen();
        }
        return true;
    }
    // No child took the press, so the active child's popup closes, whether or not a drag starts
    // below.
    if (m_spActiveChild)
    {
        NiRefPtr<UIObjectBase> spActive = m_spActiveChild;
        spActive->ClosePopup();
    }
    if (!m_pkMoveRect)
        return false;
    m_kDragAnchor = UIPoint::FromLParam(lParam);
    // The move rectangle is relative to the panel, so the anchor has to be made local before the
    // test.
    ToLocal(m_kDragAnchor);
    if (!m_pkMoveRect->Contains(m_kDragAnchor))
        return false;
    UIFocusManager::GetInstance()->SetCapture(hWnd, this);
    return true;
}

bool UISubForm::OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return RouteToChild(&UIObjectBase::OnLButtonUp, hWnd, uiMsg, wParam, lParam);
}

bool UISubForm::OnLButtonDblClk(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

bool UISubForm::OnRButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return RouteToChild(&UIObjectBase::OnRButtonDown, hWnd, uiMsg, wParam, lParam);
}

bool UISubForm::OnRButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return RouteToChild(&UIObjectBase::OnRButtonUp, hWnd, uiMsg, wParam, lParam);
}

bool UISubForm::OnRButtonDblClk(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

bool UISubForm::OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return RouteToChild(&UIObjectBase::OnMouseWheel, hWnd, uiMsg, wParam, lParam);
}

bool UISubForm::OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return MoveOrHoverChild(IsDragged(), hWnd, uiMsg, wParam, lParam);
}

UIObjectBase* UISubForm::HitTest(std::int16_t sX, std::int16_t sY)
{
    // During a drag the panel answers for every point, even one outside its own rectangle or over
    // a child.
    if (IsDragged())
        return this;
    return UINode::HitTest(sX, sY);
}

void UISubForm::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UISubForm;
}

bool UISubForm::CopyTo(UIObjectBase* pkTarget)
{
    if (!UINode::CopyTo(pkTarget))
        return false;
    if (UISubForm* pkSub = NiCastTo<UISubForm>(pkTarget))
    {
        // The copy gets a rectangle of its own. The active child is not carried over, as it
        // belongs to this panel and not to the copy.
        if (m_pkMoveRect)
            pkSub->m_pkMoveRect = std::make_unique<UIRect>(*m_pkMoveRect);
        pkSub->m_kDragAnchor = m_kDragAnchor;
    }
    return true;
}
