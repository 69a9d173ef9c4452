/*
 * Keeps a set of page nodes, shows the one picked by id and draws it over an optional background.
 * A page's id is its child index and is rewritten after a removal, so an id kept by a caller goes
 * stale once an earlier page is removed. ShowPage, called directly or by the data link, sets
 * m_spCurrentPage, which Draw and the mouse handlers then read. Mouse messages go through
 * RouteToPage to the page, and UITabPanePage hands them on to its child under the point.
 */
#include "UITabPane.h"

#include "CAppScalarData.h"

UITabPane::UITabPane() = default;

UITabPane::~UITabPane() = default;

void UITabPane::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UITabPane;
}

void UITabPane::Draw(NiRenderer* pkRenderer)
{
    if (!IsShow())
        return;
    if (m_spBackImage)
        m_spBackImage->Draw(pkRenderer);
    if (m_spCurrentPage && m_spCurrentPage->IsShow())
        m_spCurrentPage->Draw(pkRenderer);
    DrawHighlight(pkRenderer);
}

void UITabPane::UpdateRect()
{
    UINode::UpdateRect();
    // SetBackImage does not add the background to the child list, so it has to be updated
    // separately here.
    if (m_spBackImage)
        m_spBackImage->UpdateRect();
}

void UITabPane::SetRect(const UIRect& kRect)
{
    UINode::SetRect(kRect);
    if (m_spBackImage)
    {
        UIRect kBack;
        // The background's rectangle counts from the pane's own corner: a pane from 100,50 to
        // 300,200 gives it 0,0 to 200,150.
        kBack.Set(0, 0, kRect.GetWidth(), kRect.GetHeight());
        m_spBackImage->SetRect(kBack);
    }
    UpdateRect();
}

void UITabPane::SetBackImage(UIObjectBase* pkImage)
{
    m_spBackImage = pkImage;
    if (pkImage == nullptr)
        return;
    pkImage->SetParent(this);
    UIRect kBack;
    kBack.Set(0, 0, GetRect().GetWidth(), GetRect().GetHeight());
    pkImage->SetRect(kBack);
}

bool UITabPane::AddPage(UIObjectBase* pkPage)
{
    if (pkPage == nullptr)
        return false;
    pkPage->SetClone(true);
    // The count before adding is the new page's index, so the third page gets id 2. Adding does
    // not make the page current; ShowPage does that.
    pkPage->SetID(static_cast<std::int32_t>(GetChildCount()));
    return AddChildNode(pkPage);
}

void UITabPane::RemovePageAt(std::uint32_t uiIndex)
{
    // Holds the removed page so that it can still be compared with the current one after leaving
    // the child list.
    NiRefPtr<UIObjectBase> spRemoved;
    RemoveChildNode(spRemoved, GetChildAt(uiIndex));
    if (spRemoved && spRemoved == m_spCurrentPage)
    {
        m_spCurrentPage = GetChildAt(0);
        if (m_spCurrentPage)
            m_spCurrentPage->SetShow(true);
    }
    // Closes the gap in the ids: removing page 1 of 0, 1, 2 turns page 2 into page 1. Without this
    // the next AddPage would give out id 2 a second time.
    for (std::uint32_t i = 0; i < GetChildCount(); ++i)
    {
        GetChildAt(i)->SetClone(true);
        GetChildAt(i)->SetID(static_cast<std::int32_t>(i));
    }
}

void UITabPane::RemovePage(UIObjectBase* pkPage)
{
    const std::int32_t iIndex = pkPage ? IndexOf(pkPage) : -1;
    if (iIndex >= 0)
        RemovePageAt(static_cast<std::uint32_t>(iIndex));
}

void UITabPane::RemovePageByID(std::int32_t iID)
{
    for (std::uint32_t i = 0; i < GetChildCount(); ++i)
    {
        if (GetChildAt(i)->GetID() == iID)
        {
            RemovePageAt(i);
            // Stops here because the removal has shifted the children and renumbered them.
            return;
        }
    }
}

void UITabPane::ShowPage(std::int32_t iID)
{
    // Cleared first, so an id that no page has leaves all pages hidden and no current page.
    m_spCurrentPage = nullptr;
    for (std::uint32_t i = 0; i < GetChildCount(); ++i)
    {
        UIObjectBase* pkPage = GetChildAt(i);
        const bool bShow = pkPage->GetID() == iID;
        pkPage->SetShow(bShow);
        if (bShow)
            m_spCurrentPage = pkPage;
    }
}

bool UITabPane::RouteToPage(bool (UIObjectBase::*pfnHandler)(HWND, UINT, WPARAM, LPARAM), HWND hWnd, UINT uiMsg,
                            WPARAM wParam, LPARAM lParam)
{
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    // A counted reference keeps the target alive while its handler runs, even if the handler
    // changes the current page.
    NiRefPtr<UIObjectBase> spTarget;
    if (m_spCurrentPage && m_spCurrentPage->HitTest(kPoint.x, kPoint.y))
        spTarget = m_spCurrentPage;
    else
        spTarget = ChildAt(lParam);
    return spTarget && (spTarget.Get()->*pfnHandler)(hWnd, uiMsg, wParam, lParam);
}

bool UITabPane::OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return RouteToPage(&UIObjectBase::OnLButtonDown, hWnd, uiMsg, wParam, lParam);
}

bool UITabPane::OnRButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return RouteToPage(&UIObjectBase::OnRButtonDown, hWnd, uiMsg, wParam, lParam);
}

bool UITabPane::OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return RouteToPage(&UIObjectBase::OnMouseMove, hWnd, uiMsg, wParam, lParam);
}

UITabPanePage::UITabPanePage() = default;

UITabPanePage::~UITabPanePage() = default;

void UITabPanePage::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UITabPanePage;
}

bool UITabPanePage::OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // The child's answer is dropped, so the pane's press handlers also return false when the press
    // went to such a page.
    RouteToChild(&UIObjectBase::OnLButtonDown, hWnd, uiMsg, wParam, lParam);
    return false;
}

bool UITabPanePage::OnRButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    RouteToChild(&UIObjectBase::OnRButtonDown, hWnd, uiMsg, wParam, lParam);
    return false;
}

bool UITabPanePage::OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return RouteToChild(&UIObjectBase::OnMouseMove, hWnd, uiMsg, wParam, lParam);
}

void UITabPaneDataLink::OnNotify(int32_t, uint32_t, void*)
{
    CAppDataItem* pkItem = GetSubject(0);
    UITabPane* pkPane = NiCastTo<UITabPane>(GetOwner());
    // The type test has to come before the cast below, which checks nothing itself.
    if (pkItem == nullptr || pkPane == nullptr || (pkItem->GetDataType() != eINT && pkItem->GetDataType() != eUINT))
        return;
    pkPane->ShowPage(static_cast<CAppNumericData*>(pkItem)->GetInt());
}
