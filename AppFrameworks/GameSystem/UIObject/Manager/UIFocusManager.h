// UIFocusManager: the object with the keyboard focus, the object holding the mouse capture (with the Win32
// capture of the main window) while a button is held or a form dragged, the saved focus and the last edit box
// that lost the focus. It holds no references: every pointer is a handle that becomes null when its object is
// destroyed. Created by the UI manager and deleted by it. Main thread only; nothing fails.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "UIObjectHandle.h"
#include "windef.h"

class UIObjectBase;
class UIEditBox;

class UIFocusManager : public AppSingletonBase<UIFocusManager>
{
public:
    // The manager, created on first use.
    static UIFocusManager* GetInstance();

    UIFocusManager();
    ~UIFocusManager() override;

    // The old focus loses it (an edit box becomes the last edit box and leaves the input method); the new object
    // takes it only when its focus flag is set.
    void SetFocus(UIObjectBase* pkObject);
    // The focus loses it; the saved focus, if any, takes it without a flag test.
    void RestoreFocus();
    void SaveFocus(UIObjectBase* pkObject) { m_kSavedFocus = pkObject; }
    UIObjectBase* GetFocus() const { return m_kFocus; }
    UIObjectBase* GetSavedFocus() const { return m_kSavedFocus; }
    bool IsFocus(const UIObjectBase* pkObject) const { return pkObject != nullptr && pkObject == m_kFocus.Get(); }
    bool IsFocusEditBox() const;
    UIEditBox* GetLastEditBox() const;

    // Win32 SetCapture on the window when one is given; the object becomes the capture.
    void SetCapture(HWND hWnd, UIObjectBase* pkObject);
    // True when an object held the capture (it is cleared and the Win32 capture released).
    bool ReleaseCapture();
    UIObjectBase* GetCapture() const { return m_kCapture; }
    bool IsCapture(const UIObjectBase* pkObject) const { return pkObject == m_kCapture.Get(); }
    // The capture gets the move while the pointer is over it, else a focus-out notice (the move is handled).
    bool OnCaptureMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    bool OnCaptureLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    bool OnCaptureRButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    // ESC releases a capture; other keys go to the focus.
    bool OnKeyDown(std::int32_t iVirtualKey);
    // All four pointers null, without notices.
    void Clear();

private:
    UIObjectHandle m_kFocus;
    UIObjectHandle m_kSavedFocus;
    UIObjectHandle m_kCapture;
    UIObjectHandle m_kLastEditBox;
};
