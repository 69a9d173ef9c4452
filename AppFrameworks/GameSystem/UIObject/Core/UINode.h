// UINode: a UI object with an ordered list of children, the base of every composite control. Children are drawn
// from the first to the last and hit-tested from the last to the first, so the last one added is on top; the
// node itself is never hit. Id and name searches go depth first and descend only into children whose type
// record descends from UINode. The node holds one reference to each child. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "UIObjectBase.h"

class UINode : public UIObjectBase
{
    NiDeclareTypeRecord(UINode, UIObjectBase)

public:
    ~UINode() override;

    void Draw(NiRenderer* pkRenderer) override;
    // The children's updates in order; the node's own blink and highlight pulse do not run.
    void Update(float fTime, float fDelta) override;
    void UpdateRect() override;
    // The base copy, then a clone of every child added to the target in order.
    bool CopyTo(UIObjectBase* pkTarget) override;
    bool OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnLButtonDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnRButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnRButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnRButtonDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // The child under the point gets the move; a move over no child is handled.
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    // The top-most child that answers, never the node itself.
    UIObjectBase* HitTest(std::int16_t sX, std::int16_t sY) override;
    void UpdateData() override;
    void SetAlpha(float fAlpha) override;
    void UpdateHighlightRect() override;

    // Operations UINode appends to the virtual table.
    virtual void UpdateChildRects();
    // Releases every child.
    virtual void RemoveAllChildren();
    // False when the object is null, already a child, or this node or one of its ancestors (a tree stays a
    // tree); otherwise the child gets this node as parent and is appended.
    virtual bool AddChildNode(UIObjectBase* pkChild);
    // -1 finds nothing; the node itself, then its descendants depth first.
    virtual UIObjectBase* FindChildByID(std::int32_t iID);
    // Sets the show-highlight flag of the node and of its direct children.
    virtual void SetShowHighlight(bool bShow);

    std::uint32_t GetChildCount() const { return static_cast<std::uint32_t>(m_kChildren.size()); }
    void GetChildAt(NiRefPtr<UIObjectBase>& spOut, std::uint32_t uiIndex) const;
    UIObjectBase* GetChildAt(std::uint32_t uiIndex) const;
    bool IsChild(const UIObjectBase* pkObject) const;
    // The child's index or -1, kept as the found index.
    std::int32_t IndexOf(const UIObjectBase* pkObject);
    std::int32_t GetFoundIndex() const { return m_iFoundIndex; }
    // Takes a child out (it is laid out against the screen again); out = the object, or null when it was not
    // a child.
    void RemoveChildNode(NiRefPtr<UIObjectBase>& spOut, UIObjectBase* pkObject);
    // An unregistered name finds nothing.
    UIObjectBase* FindChildByUID(const char* pcName);
    // The node itself or a descendant with that name (exact case); null for a null text.
    UIObjectBase* FindChild(const char* pcName);
    // The same searches over the descendants only, returning a reference.
    void FindChildByName(NiRefPtr<UIObjectBase>& spOut, const char* pcName);
    void FindChildByIDRef(NiRefPtr<UIObjectBase>& spOut, std::int32_t iID);
    // Widens the screen rectangle to hold every child's.
    void FitToChildren();

protected:
    UINode();

    // The child under the point by the node's own hit test.
    UIObjectBase* ChildAt(LPARAM lParam);
    // Passes a mouse message to the child under the point; false without one or when the child does not take it.
    bool RouteToChild(bool (UIObjectBase::*pfnHandler)(HWND, UINT, WPARAM, LPARAM), HWND hWnd, UINT uiMsg,
                      WPARAM wParam, LPARAM lParam);
    // A form's mouse move: a dragged form follows the mouse; otherwise the child under the point gets the move and
    // becomes the explanation and tooltip target, and with no child the explanations and the mouse-over go.
    bool MoveOrHoverChild(bool bDragged, HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    // The id search of a node whose children carry their place as id (the pages of a tab pane, the tabs of a tab
    // control): the node itself, then what lies below each child, never the children themselves, so a place
    // number does not hide the control whose UI id equals it.
    UIObjectBase* FindChildByIDSkippingPlaces(std::int32_t iID);

private:
    UIObjectBase* FindDescendantByID(std::int32_t iID);
    UIObjectBase* FindDescendant(const char* pcName);

    std::int32_t m_iFoundIndex = -1;
    std::vector<NiRefPtr<UIObjectBase>> m_kChildren;
};
