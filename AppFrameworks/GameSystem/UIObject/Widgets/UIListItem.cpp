/*
 * Forwards drawing, updating, layout, cloning and clearing to a row's columns, which sit in a
 * vector of their own beside the node's children and so need their own calls. AddColumn fills that
 * vector, and a column's index is its place in it. The mouse handlers turn lParam into a point,
 * let HitTestColumn pick a column and pass the message on.
 */
#include "UIListItem.h"

#include "UIPoint.h"

UIListItem::UIListItem() = default;

UIListItem::~UIListItem()
{
    m_kColumns.clear();
    m_spRowHighlight = nullptr;
}

void UIListItem::Draw(NiRenderer* pkRenderer)
{
    UINode::Draw(pkRenderer);
    if (!IsShow())
        return;
    if (m_spRowHighlight)
        m_spRowHighlight->Draw(pkRenderer);
    for (const NiRefPtr<UIObjectBase>& spColumn : m_kColumns)
        spColumn->Draw(pkRenderer);
    DrawHighlight(pkRenderer);
}

void UIListItem::Update(float fTime, float fDelta)
{
    for (const NiRefPtr<UIObjectBase>& spColumn : m_kColumns)
        spColumn->Update(fTime, fDelta);
}

void UIListItem::UpdateRect()
{
    UINode::UpdateRect();
    for (const NiRefPtr<UIObjectBase>& spColumn : m_kColumns)
        spColumn->UpdateRect();
}

void UIListItem::CreateObject(NiRefPtr<UIObjectBase>& spOut)
{
    spOut = new UIListItem;
}

bool UIListItem::CopyTo(UIObjectBase* pkTarget)
{
    // The cast comes first, so a target of another type is refused before the base copy changes
    // it.
    UIListItem* pkRow = NiCastTo<UIListItem>(pkTarget);
    if (pkRow == nullptr || !UINode::CopyTo(pkTarget))
        return false;
    for (const NiRefPtr<UIObjectBase>& spColumn : m_kColumns)
    {
        NiRefPtr<UIObjectBase> spClone;
        spColumn->Clone(spClone);
        // AddColumn appends, so the clones keep the source's order and come after any columns the
        // target already had.
        pkRow->AddColumn(spClone);
    }
    return true;
}

// Walks from the last column to the first, the reverse of Draw, so where columns overlap the one
// drawn on top gets the message.
UIObjectBase* UIListItem::HitTestColumn(std::int16_t sX, std::int16_t sY) const
{
    for (auto it = m_kColumns.rbegin(); it != m_kColumns.rend(); ++it)
        if ((*it)->IsInside(sX, sY))
            return *it;
    return nullptr;
}

bool UIListItem::OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    NiRefPtr<UIObjectBase> spColumn = HitTestColumn(kPoint.x, kPoint.y);
    if (!spColumn)
        return false;
    // The column's own result is dropped: a press on a column counts as handled. The local
    // reference keeps the column alive if its handler clears the row.
    spColumn->OnLButtonDown(hWnd, uiMsg, wParam, lParam);
    return true;
}

bool UIListItem::OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    // Unlike the press, the release reports not handled even when a column received it.
    if (NiRefPtr<UIObjectBase> spColumn = HitTestColumn(kPoint.x, kPoint.y))
        spColumn->OnLButtonUp(hWnd, uiMsg, wParam, lParam);
    return false;
}

bool UIListItem::OnRButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    if (NiRefPtr<UIObjectBase> spColumn = HitTestColumn(kPoint.x, kPoint.y))
        spColumn->OnRButtonDown(hWnd, uiMsg, wParam, lParam);
    return false;
}

bool UIListItem::OnRButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    if (NiRefPtr<UIObjectBase> spColumn = HitTestColumn(kPoint.x, kPoint.y))
        spColumn->OnRButtonUp(hWnd, uiMsg, wParam, lParam);
    return false;
}

bool UIListItem::OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    NiRefPtr<UIObjectBase> spColumn = HitTestColumn(kPoint.x, kPoint.y);
    // With no column under the pointer the move counts as handled; otherwise the column decides.
    return spColumn ? spColumn->OnMouseMove(hWnd, uiMsg, wParam, lParam) : true;
}

void UIListItem::RemoveAllChildren()
{
    UINode::RemoveAllChildren();
    m_kColumns.clear();
}

void UIListItem::AddColumn(UIObjectBase* pkColumn)
{
    if (pkColumn == nullptr)
        return;
    pkColumn->SetParent(this);
    m_kColumns.emplace_back(pkColumn);
}

UIObjectBase* UIListItem::GetColumn(std::uint32_t uiColumn) const
{
    return uiColumn < m_kColumns.size() ? m_kColumns[uiColumn].Get() : nullptr;
}
