// UIMouseOverManager: the object the mouse is over, so that a hovered control (a button, an icon slot, a scroll
// bar) is told when the mouse leaves it. The pointer is a handle (null once its object is destroyed). The slot
// outline pictures drawn around hovered icon slots come with the static image. Created and deleted by the UI
// manager. Main thread only; nothing fails.
#pragma once

#include "AppSingletonBase.h"
#include "UIObjectHandle.h"
#include "windef.h"

class UIObjectBase;

class UIMouseOverManager : public AppSingletonBase<UIMouseOverManager>
{
public:
    // The manager, created on first use.
    static UIMouseOverManager* GetInstance();

    UIMouseOverManager();
    ~UIMouseOverManager() override;

    // The old object is told it lost the mouse (not when there was none); the new one gets no notice.
    void SetMouseOver(UIObjectBase* pkObject);
    // The object, if any, is told it lost the mouse and forgotten.
    void ClearMouseOver();
    bool IsMouseOver(const UIObjectBase* pkObject) const { return pkObject == m_kMouseOver.Get(); }
    UIObjectBase* GetMouseOver() const { return m_kMouseOver; }
    // The object gets the move while the pointer is over it; otherwise it is told and forgotten (handled).
    bool OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);

private:
    UIObjectHandle m_kMouseOver;
};
