// The UI manager's and the forms' calls into the UI's other managers (drag and drop, message boxes, tooltips,
// information windows, input method, centre messages). Each is called at its place in the routing, update and
// drawing; a manager that is not part of the UI yet answers "not handled" and does nothing. Internal to the UI
// library. Main thread only.
#pragma once

#include <cstdint>

#include "windef.h"

class NiRenderer;
class UIObjectBase;
class UIEditBox;
class UIDragIconInfo;

namespace UIPeer
{
// Drag and drop (when the manager exists): a message it takes ends the routing. Begin hands the record to the
// manager (made on first use); End releases the picture and ends the drag.
bool DragDropHandleMessage(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
void DragDropDraw(NiRenderer* pkRenderer);
std::int32_t DragDropBegin(UIDragIconInfo* pkDrag);
void DragDropEnd();

// Message boxes (when the manager exists): keys first, count-downs per frame.
bool MessageBoxOnKeyDown(int iVirtualKey);
void MessageBoxUpdate(float fDelta);

// Tooltips (when the manager exists).
UIObjectBase* TooltipGetTarget();
void TooltipSetTarget(UIObjectBase* pkTarget);
void TooltipOnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
void TooltipUpdate(float fTime, float fDelta);
void TooltipDraw(NiRenderer* pkRenderer);

// Control information window (when the manager exists).
UIObjectBase* ObjectExplainGetTarget();
void ObjectExplainShow(UIObjectBase* pkControl);
void ObjectExplainHide();
void ObjectExplainOnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
void ObjectExplainOnButton(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);

// Item information windows (when the manager exists).
void IconExplainHideAll();
void IconExplainOnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
void IconExplainOnButton(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
void IconExplainOnRButton(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);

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
