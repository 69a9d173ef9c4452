/*
 * Passes drawing, updating, layout, alpha and data refreshes down an ordered list of children, and
 * searches that list by point, id or name. AddChildNode and RemoveChildNode keep the list and the
 * child's parent pointer in step, and changes to the list are reported through TouchTree. The
 * button handlers here decline their messages; derived classes can deliver them with RouteToChild
 * and MoveOrHoverChild. Code that may run a child's own logic holds a reference to that child,
 * because the call can change the list.
 */
#include "UINode.h"

#include <cstring>

#include "CAppMouseState.h"
#include "UIIDRegistry.h"
#include "UIMouseOverManager.h"
#include "UIPeerCalls.h"

UINode::UINode() = default;

UINode::~UINode()
{
    // Children that outlive the node (held elsewhere) find their parent handle null.
    m_kChildren.clear();
    TouchTree();
}

void UINode::Draw(NiRenderer* pkRenderer)
{
    // A hidden node hides its whole subtree, since the children are drawn only from here.
    if (!IsShow())
        return;
    for (std::size_t i = 0; i < m_kChildren.size(); i++)
        m_kChildren[i]->Draw(pkRenderer);
    // Comes after the children so that the highlight lies over them.
    DrawHighlight(pkRenderer);
}

void UINode::Update(float fTime, float fDelta)
{
    // A child may remove itself or others while it updates: hold it, and re-check the size at every step.
    for (std::size_t i = 0; i < m_kChildren.size(); i++)
    {
        NiRefPtr<UIObjectBase> spChild = m_kChildren[i];
        spChild->Update(fTime, fDelta);
    }
}

void UINode::UpdateRect()
{
    // The node's own rectangle comes first, so a child placed relative to its parent finds the new
    // one.
    UIObjectBase::UpdateRect();
    UpdateChildRects();
}

bool UINode::CopyTo(UIObjectBase* pkTarget)
{
    if (!UIObjectBase::CopyTo(pkTarget))
        return false;
    // The target is of this object's class (Clone makes it so); classes built on UINode whose records name
    // another base (edit boxes, texts) copy their children too.
    if (pkTarget->GetTypeRecord() != GetTypeRecord())
        return true;
    // The cast relies on the type records having just been found equal.
    UINode* pkNode = static_cast<UINode*>(pkTarget);
    for (std::size_t i = 0; i < m_kChildren.size(); i++)
    {
        NiRefPtr<UIObjectBase> spCopy;
        m_kChildren[i]->Clone(spCopy);
        // A child whose clone comes back null is left out and the copy still succeeds, so the
        // target may end up with fewer children.
        if (spCopy)
            pkNode->AddChildNode(spCopy);
    }
    return true;
}

bool UINode::OnLButtonDown(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

bool UINode::OnLButtonUp(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

bool UINode::OnLButtonDblClk(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

bool UINode::OnRButtonDown(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

bool UINode::OnRButtonUp(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

bool UINode::OnRButtonDblClk(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

UIObjectBase* UINode::ChildAt(LPARAM lParam)
{
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    // The qualified call bypasses overrides. If a derived class answered its hit test with itself,
    // RouteToChild would otherwise call that object's own handler again without end.
    return UINode::HitTest(kPoint.x, kPoint.y);
}

bool UINode::RouteToChild(bool (UIObjectBase::*pfnHandler)(HWND, UINT, WPARAM, LPARAM), HWND hWnd, UINT uiMsg,
                          WPARAM wParam, LPARAM lParam)
{
    // The reference keeps the child alive even if its handler takes it out of the tree.
    NiRefPtr<UIObjectBase> spChild = ChildAt(lParam);
    return spChild && (spChild.Get()->*pfnHandler)(hWnd, uiMsg, wParam, lParam);
}

bool UINode::MoveOrHoverChild(bool bDragged, HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (bDragged)
    {
        const CAppMouseState* pkMouse = CAppMouseState::GetInstance();
        std::int16_t sDX = pkMouse->GetMoveX();
        std::int16_t sDY = pkMouse->GetMoveY();
        SetPosition(sDX, sDY);
        return true;
    }
    NiRefPtr<UIObjectBase> spChild = ChildAt(lParam);
    if (spChild)
    {
        spChild->OnMouseMove(hWnd, uiMsg, wParam, lParam);
        // The targets are compared after the child has handled the move, and are set only when
        // they differ, so moving about within one child does not show the explanation again each
        // time.
        if (UIPeer::ObjectExplainGetTarget() != spChild)
            UIPeer::ObjectExplainShow(spChild);
        if (UIPeer::TooltipGetTarget() != spChild)
            UIPeer::TooltipSetTarget(spChild);
    }
    else
    {
        UIPeer::ObjectExplainHide();
        UIPeer::IconExplainHideAll();
        if (UIMouseOverManager* pkMouseOver = UIMouseOverManager::GetInstancePointer())
            pkMouseOver->ClearMouseOver();
    }
    return true;
}

bool UINode::OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    NiRefPtr<UIObjectBase> spChild = HitTest(kPoint.x, kPoint.y);
    // This hit test is the virtual one, so an override may return the node itself; passing the
    // move on would then recurse forever.
    if (!spChild || spChild == this)
        return true;
    return spChild->OnMouseMove(hWnd, uiMsg, wParam, lParam);
}

UIObjectBase* UINode::HitTest(std::int16_t sX, std::int16_t sY)
{
    // The base test decides first: where it refuses the point, no child is asked, even one that
    // reaches beyond the node.
    if (UIObjectBase::HitTest(sX, sY) == nullptr)
        return nullptr;
    for (std::size_t i = m_kChildren.size(); i-- > 0;)
    {
        if (UIObjectBase* pkHit = m_kChildren[i]->HitTest(sX, sY))
            return pkHit;
    }
    return nullptr;
}

void UINode::UpdateData()
{
    UIObjectBase::UpdateData();
    for (std::size_t i = 0; i < m_kChildren.size(); i++)
    {
        NiRefPtr<UIObjectBase> spChild = m_kChildren[i];
        spChild->UpdateData();
    }
}

void UINode::SetAlpha(float fAlpha)
{
    // Only the children receive the value; the base version is not called for the node itself.
    for (std::size_t i = 0; i < m_kChildren.size(); i++)
        m_kChildren[i]->SetAlpha(fAlpha);
}

void UINode::UpdateHighlightRect()
{
    UIObjectBase::UpdateHighlightRect();
    for (std::size_t i = 0; i < m_kChildren.size(); i++)
        m_kChildren[i]->UpdateHighlightRect();
}

void UINode::UpdateChildRects()
{
    for (std::size_t i = 0; i < m_kChildren.size(); i++)
        m_kChildren[i]->UpdateRect();
    if (IsShowHighlight() && m_spHighlightImage)
        UpdateHighlightRect();
}

void UINode::RemoveAllChildren()
{
    // The swap empties the list before any child is released, so a child's destructor cannot meet
    // a half-cleared list.
    std::vector<NiRefPtr<UIObjectBase>> kChildren;
    kChildren.swap(m_kChildren);
    TouchTree();
    // The former children keep their parent pointers (a handle: null once this node is gone).
}

// A matching parent pointer does not prove membership, because RemoveAllChildren leaves it set on
// former children. IsChild settles it, so such an object can be added again.
bool UINode::AddChildNode(UIObjectBase* pkChild)
{
    // Children name the node as their parent, so only such an object needs the search of the list (a wide node
    // built from a layout would otherwise cost a search per child).
    if (pkChild == nullptr || (pkChild->GetParent() == this && IsChild(pkChild)))
        return false;
    // Walks from this node up to the root. If C lies under B and B under A, adding A to C is
    // refused on the third step; accepting it would make a loop in which the recursive calls never
    // end.
    for (const UIObjectBase* pkWalk = this; pkWalk; pkWalk = pkWalk->GetParent())
    {
        if (pkWalk == pkChild)
            return false;
    }
    NiRefPtr<UIObjectBase> spChild = pkChild;
    pkChild->SetParent(this);
    m_kChildren.push_back(spChild);
    TouchTree();
    return true;
}

UIObjectBase* UINode::FindChildByID(std::int32_t iID)
{
    // An unknown name arrives from the registry as -1 and must not match an object whose id is
    // also -1.
    if (iID == -1)
        return nullptr;
    if (GetID() == iID)
        return this;
    return FindDescendantByID(iID);
}

UIObjectBase* UINode::FindDescendantByID(std::int32_t iID)
{
    for (std::size_t i = 0; i < m_kChildren.size(); i++)
    {
        UIObjectBase* pkChild = m_kChildren[i];
        if (UINode* pkNode = NiCastTo<UINode>(pkChild))
        {
            // The call is virtual, so a nested node with its own search rule applies it here. A
            // match inside an earlier child wins over a later sibling with the same id.
            if (UIObjectBase* pkFound = pkNode->FindChildByID(iID))
                return pkFound;
        }
        else if (pkChild->GetID() == iID)
            return pkChild;
    }
    return nullptr;
}

UIObjectBase* UINode::FindChildByIDSkippingPlaces(std::int32_t iID)
{
    if (iID == -1)
        return nullptr;
    if (GetID() == iID)
        return this;
    for (std::size_t i = 0; i < m_kChildren.size(); i++)
        if (UINode* pkNode = NiCastTo<UINode>(m_kChildren[i].Get()))
            if (UIObjectBase* pkFound = pkNode->FindDescendantByID(iID))
                return pkFound;
    return nullptr;
}

void UINode::SetShowHighlight(bool bShow)
{
    SetShowHighlightFlag(bShow);
    for (std::size_t i = 0; i < m_kChildren.size(); i++)
        m_kChildren[i]->SetShowHighlightFlag(bShow);
    // UpdateChildRects skips the highlight rectangle while the highlight is off, so it has to
    // catch up when switched on.
    if (bShow && m_spHighlightImage)
        UpdateHighlightRect();
}

void UINode::GetChildAt(NiRefPtr<UIObjectBase>& spOut, std::uint32_t uiIndex) const
{
    spOut = GetChildAt(uiIndex);
}

UIObjectBase* UINode::GetChildAt(std::uint32_t uiIndex) const
{
    return uiIndex < m_kChildren.size() ? m_kChildren[uiIndex].Get() : nullptr;
}

bool UINode::IsChild(const UIObjectBase* pkObject) const
{
    for (const NiRefPtr<UIObjectBase>& spChild : m_kChildren)
    {
        if (spChild.Get() == pkObject)
            return true;
    }
    return false;
}

std::int32_t UINode::IndexOf(const UIObjectBase* pkObject)
{
    // The result is also stored, and RemoveChildNode searches through here, so after a removal
    // GetFoundIndex gives the place the child used to have.
    m_iFoundIndex = -1;
    for (std::size_t i = 0; i < m_kChildren.size(); i++)
    {
        if (m_kChildren[i].Get() == pkObject)
        {
            m_iFoundIndex = static_cast<std::int32_t>(i);
            break;
        }
    }
    return m_iFoundIndex;
}

void UINode::RemoveChildNode(NiRefPtr<UIObjectBase>& spOut, UIObjectBase* pkObject)
{
    const std::int32_t iIndex = pkObject ? IndexOf(pkObject) : -1;
    if (iIndex < 0)
    {
        spOut = nullptr;
        return;
    }
    // The reference is moved out before the erase so that the child survives it. The parent is
    // cleared only once the list no longer contains the child.
    NiRefPtr<UIObjectBase> spChild = std::move(m_kChildren[static_cast<std::size_t>(iIndex)]);
    m_kChildren.erase(m_kChildren.begin() + iIndex);
    TouchTree();
    spChild->SetParent(nullptr);
    spOut = std::move(spChild);
}

UIObjectBase* UINode::FindChildByUID(const char* pcName)
{
    return FindChildByID(UIIDRegistry::GetInstance()->GetID(pcName));
}

UIObjectBase* UINode::FindChild(const char* pcName)
{
    if (pcName == nullptr)
        return nullptr;
    if (GetName().Equals(pcName))
        return this;
    return FindDescendant(pcName);
}

UIObjectBase* UINode::FindDescendant(const char* pcName)
{
    // Expects a non-null text; FindChild and FindChildByName turn null away before calling.
    for (std::size_t i = 0; i < m_kChildren.size(); i++)
    {
        UIObjectBase* pkChild = m_kChildren[i];
        if (UINode* pkNode = NiCastTo<UINode>(pkChild))
        {
            if (UIObjectBase* pkFound = pkNode->FindChild(pcName))
                return pkFound;
        }
        else if (pkChild->GetName().Equals(pcName))
            return pkChild;
    }
    return nullptr;
}

void UINode::FindChildByName(NiRefPtr<UIObjectBase>& spOut, const char* pcName)
{
    spOut = pcName ? FindDescendant(pcName) : nullptr;
}

void UINode::FindChildByIDRef(NiRefPtr<UIObjectBase>& spOut, std::int32_t iID)
{
    // FindDescendantByID does not check for -1 itself, so the check is made here.
    spOut = iID == -1 ? nullptr : FindDescendantByID(iID);
}

void UINode::FitToChildren()
{
    // Starting from the node's own rectangle means it can grow but never shrink: a node spanning 0
    // to 100 with a child at 80 to 130 ends up spanning 0 to 130.
    UIRect kRect = GetScreenRect();
    for (const NiRefPtr<UIObjectBase>& spChild : m_kChildren)
        kRect.UnionWith(spChild->GetScreenRect());
    SetScreenRect(kRect);
    if (IsShowHighlight() && m_spHighlightImage)
        UpdateHighlightRect();
}
