/*
 * Routes keyboard focus and mouse capture to single UI objects. SetFocus tells the old object
 * before the new one and keeps the input method in step when an edit box loses the focus. While an
 * object holds the capture, the OnCapture methods pass mouse messages to it, and OnKeyDown sends
 * keys to the focus. Methods that call into a held object first take a counted reference in most
 * cases, because the handles alone do not keep it alive.
 */
#include "UIFocusManager.h"

#include "UIEditBox.h"
#include "UIPeerCalls.h"
#include "UIPoint.h"
#include "winuser.h"

UIFocusManager* UIFocusManager::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new UIFocusManager;
    return ms_pkInstance;
}

UIFocusManager::UIFocusManager() = default;

UIFocusManager::~UIFocusManager() = default;

void UIFocusManager::SetFocus(UIObjectBase* pkObject)
{
    if (pkObject == m_kFocus.Get())
        return;
    if (NiRefPtr<UIObjectBase> spOld = m_kFocus.Get())
    {
        const bool bEditBox = NiIsKindOf(UIEditBox::ms_kTypeRecord, spOld.Get());
        // Only the latest loser counts: when the old focus is not an edit box, the last edit box
        // becomes null.
        m_kLastEditBox = bEditBox ? spOld.Get() : nullptr;
        // Detach the input method only if it still serves this box; it may already have moved to
        // another one.
        if (bEditBox && UIPeer::ImeGetEditBox() == static_cast<UIEditBox*>(spOld.Get()))
            UIPeer::ImeSetEditBox(nullptr);
        spOld->OnFocusOut();
        m_kFocus = nullptr;
    }
    // The old focus is gone by now, so an object that refuses the focus leaves none at all.
    if (pkObject != nullptr && pkObject->IsFocusEnable())
    {
        m_kFocus = pkObject;
        pkObject->OnFocusIn();
    }
}

void UIFocusManager::RestoreFocus()
{
    if (NiRefPtr<UIObjectBase> spOld = m_kFocus.Get())
    {
        spOld->OnFocusOut();
        m_kFocus = nullptr;
    }
    // The saved handle is not cleared, so the same object can be restored again later.
    if (UIObjectBase* pkSaved = m_kSavedFocus.Get())
    {
        m_kFocus = pkSaved;
        pkSaved->OnFocusIn();
    }
}

bool UIFocusManager::IsFocusEditBox() const
{
    return NiIsKindOf(UIEditBox::ms_kTypeRecord, m_kFocus.Get());
}

UIEditBox* UIFocusManager::GetLastEditBox() const
{
    return static_cast<UIEditBox*>(m_kLastEditBox.Get());
}

void UIFocusManager::SetCapture(HWND hWnd, UIObjectBase* pkObject)
{
    if (hWnd != nullptr)
        ::SetCapture(hWnd);
    m_kCapture = pkObject;
}

bool UIFocusManager::ReleaseCapture()
{
    if (m_kCapture.Get() == nullptr)
        return false;
    // Cleared before the Win32 call, which sends WM_CAPTURECHANGED at once; a handler of it then
    // finds no capture.
    m_kCapture = nullptr;
    ::ReleaseCapture();
    return true;
}

bool UIFocusManager::OnCaptureMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    NiRefPtr<UIObjectBase> spCapture = m_kCapture.Get();
    if (!spCapture)
        return false;
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    if (spCapture->HitTest(kPoint.x, kPoint.y) != nullptr)
        return spCapture->OnMouseMove(hWnd, uiMsg, wParam, lParam);
    // The capture is kept, so moves reach the object again when the pointer returns.
    spCapture->OnFocusOut();
    return true;
}

bool UIFocusManager::OnCaptureLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    NiRefPtr<UIObjectBase> spCapture = m_kCapture.Get();
    return spCapture && spCapture->OnLButtonUp(hWnd, uiMsg, wParam, lParam);
}

bool UIFocusManager::OnCaptureRButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    NiRefPtr<UIObjectBase> spCapture = m_kCapture.Get();
    return spCapture && spCapture->OnRButtonUp(hWnd, uiMsg, wParam, lParam);
}

bool UIFocusManager::OnKeyDown(std::int32_t iVirtualKey)
{
    // ESC never reaches the focus, even when there is no capture to release; the result is then
    // false.
    if (iVirtualKey == VK_ESCAPE)
        return ReleaseCapture();
    NiRefPtr<UIObjectBase> spFocus = m_kFocus.Get();
    return spFocus && spFocus->OnKeyDown(iVirtualKey);
}

void UIFocusManager::Clear()
{
    m_kFocus = nullptr;
    m_kSavedFocus = nullptr;
    m_kCapture = nullptr;
    m_kLastEditBox = nullptr;
}
