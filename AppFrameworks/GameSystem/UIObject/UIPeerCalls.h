// The UI manager's and the forms' calls into the UI's other managers (drag and drop, message boxes, tooltips,
// information windows, input method, centre messages). Each is called at its place in the routing, update and
// drawing; a manager that is not part of the UI yet answers "not handled" and does nothing. Internal to the UI
// library. Main thread only.
#pragma once

#include "windef.h"

class NiRenderer;
class UIObjectBase;
class UIEditBox;

namespace UIPeer
{
// Drag and drop: a message it takes ends the routing.
inline bool DragDropHandleMessage(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}
inline void DragDropDraw(NiRenderer*) {}

// Message boxes (when the manager exists): keys first, count-downs per frame.
bool MessageBoxOnKeyDown(int iVirtualKey);
void MessageBoxUpdate(float fDelta);

// Tooltips.
inline UIObjectBase* TooltipGetTarget()
{
    return nullptr;
}
inline void TooltipSetTarget(UIObjectBase*) {}
inline void TooltipOnMouseMove(HWND, UINT, WPARAM, LPARAM) {}
inline void TooltipUpdate(float, float) {}
inline void TooltipDraw(NiRenderer*) {}

// Control information window.
inline UIObjectBase* ObjectExplainGetTarget()
{
    return nullptr;
}
inline void ObjectExplainShow(UIObjectBase*) {}
inline void ObjectExplainHide() {}
inline void ObjectExplainOnMouseMove(HWND, UINT, WPARAM, LPARAM) {}
inline void ObjectExplainOnButton(HWND, UINT, WPARAM, LPARAM) {}

// Item information windows.
inline void IconExplainHideAll() {}
inline void IconExplainOnMouseMove(HWND, UINT, WPARAM, LPARAM) {}
inline void IconExplainOnButton(HWND, UINT, WPARAM, LPARAM) {}
inline void IconExplainOnRButton(HWND, UINT, WPARAM, LPARAM) {}

// Input method (UIImeManager): the attached and the default edit box, the box's text and input through the
// input method. The getters never create the manager.
UIEditBox* ImeGetEditBox();
UIEditBox* ImeGetDefaultEditBox();
void ImeSetEditBox(UIEditBox* pkBox);
void ImeSetDefaultEditBox(UIEditBox* pkBox);
void ImeForgetEditBox(UIEditBox* pkBox);
void ImeSetEditText(const char* pcText);
void ImeClearBuffers();
void ImeEnableInput();
void ImeDisableInput();

// Centre messages, the game-master notice and the multi-line centre messages.
void CenterMessagesUpdate(float fDelta);
} // namespace UIPeer
