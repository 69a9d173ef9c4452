// CAppUIManager: the routing of window messages.
#include "AppLog.h"
#include "CAppUIManager.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UILayer.h"
#include "UIMenuBar.h"
#include "UIMouseOverManager.h"
#include "UIPeerCalls.h"
#include "UIPoint.h"
#include "winuser.h"

namespace
{
// The form under a mouse message's position (window coordinates), with its layer; null over no form.
NiRefPtr<UIObjectBase> FormUnderMessage(const CAppUIManager& kManager, LPARAM lParam, std::int32_t& iLayer)
{
    // The caller gets a counted reference because a handler may close or remove its own form, and
    // the routing goes on using the form afterwards.
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    return kManager.FindFormAt(kPoint.x, kPoint.y, iLayer);
}
} // namespace

bool CAppUIManager::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    bool bHandled = false;
    // bHandled is written only when Route returns normally. What the routing changed before a
    // fault stays changed.
    const bool bRan =
        AppGuardedCall("INLINE bool CAppUIManager::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)\n",
                       __FILE__, __LINE__, [&] { bHandled = Route(hWnd, uiMsg, wParam, lParam); });
    return bRan && bHandled;
}

bool CAppUIManager::Route(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // After a normal focus change the TAB key still travels on to OnKeyDown; only a focus object
    // without a parent node ends the routing here.
    if (uiMsg == WM_KEYDOWN && wParam == VK_TAB && !MoveFocusToNextEditBox())
        return true;
    // Drag and drop sees the message ahead of the modal form, the capture and every handler below,
    // and a message it takes also skips the pass-through test at the end.
    if (UIPeer::DragDropHandleMessage(hWnd, uiMsg, wParam, lParam))
        return true;

    bool bHandled = false;
    switch (uiMsg)
    {
    case WM_KEYDOWN:
        bHandled = OnKeyDown(wParam);
        break;
    case WM_MOUSEMOVE:
        bHandled = OnMouseMove(hWnd, uiMsg, wParam, lParam);
        break;
    case WM_LBUTTONDOWN:
        bHandled = OnLButtonDown(hWnd, uiMsg, wParam, lParam);
        break;
    case WM_LBUTTONUP:
        bHandled = OnLButtonUp(hWnd, uiMsg, wParam, lParam);
        break;
    case WM_LBUTTONDBLCLK:
        bHandled = OnLButtonDblClk(hWnd, uiMsg, wParam, lParam);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        bHandled = OnRButtonDownOrDblClk(hWnd, uiMsg, wParam, lParam);
        break;
    case WM_RBUTTONUP:
        bHandled = OnRButtonUp(hWnd, uiMsg, wParam, lParam);
        break;
    case WM_MBUTTONDOWN:
        // The middle button only ends a capture; no form is told, and the message counts as not
        // handled.
        UIFocusManager::GetInstance()->ReleaseCapture();
        break;
    case WM_MOUSEWHEEL:
        bHandled = OnMouseWheel(hWnd, uiMsg, wParam, lParam);
        break;
    default:
        break;
    }

    // While the last clicked form lets messages through, the game sees every message too.
    const UIForm* pkLast = NiCastTo<UIForm>(m_spLastClicked.Get());
    // Tested after the dispatch, so a click that has just made a pass-through form the last
    // clicked one already counts. The form has had the message by then; only the result becomes
    // false.
    if (pkLast != nullptr && pkLast->IsPassThrough())
        return false;
    return bHandled;
}

// Looks among the siblings of the focus object only: first those after it, then from the start of
// the parent. With writable boxes at places 0 and 2 of four children and the focus on 2, the first
// loop tries 3 and the second finds 0.
bool CAppUIManager::MoveFocusToNextEditBox()
{
    UIFocusManager* pkFocusManager = UIFocusManager::GetInstance();
    UIObjectBase* pkFocus = pkFocusManager->GetFocus();
    if (pkFocus == nullptr)
        return true;
    UINode* pkParent = NiCastTo<UINode>(pkFocus->GetParent());
    if (pkParent == nullptr)
        return false;
    const auto IsTarget = [](UIObjectBase* pkChild)
    {
        const UIEditBox* pkBox = NiCastTo<UIEditBox>(pkChild);
        return pkBox != nullptr && !pkBox->IsReadOnly();
    };
    const std::uint32_t uiCount = pkParent->GetChildCount();
    const std::int32_t iFocus = pkParent->IndexOf(pkFocus);
    UIObjectBase* pkNext = nullptr;
    for (std::uint32_t i = static_cast<std::uint32_t>(iFocus + 1); i < uiCount && !pkNext; i++)
    {
        if (IsTarget(pkParent->GetChildAt(i)))
            pkNext = pkParent->GetChildAt(i);
    }
    // This pass covers the focus object too, so a lone writable box finds itself and is simply
    // given the focus again.
    for (std::uint32_t i = 0; i < uiCount && !pkNext; i++)
    {
        if (IsTarget(pkParent->GetChildAt(i)))
            pkNext = pkParent->GetChildAt(i);
    }
    if (pkNext == nullptr)
        return true;
    pkFocusManager->SetFocus(pkNext);
    // The casts are valid because IsTarget accepts nothing but a UIEditBox. The input method has
    // to follow the focus, or typed text would still be meant for the old box.
    UIPeer::ImeSetDefaultEditBox(static_cast<UIEditBox*>(pkNext));
    UIPeer::ImeSetEditBox(static_cast<UIEditBox*>(pkNext));
    return true;
}

bool CAppUIManager::OnKeyDown(WPARAM wParam)
{
    const std::int32_t iKey = static_cast<std::int32_t>(wParam);
    // The message box is asked first and the focus manager only if it declines. Escape therefore
    // closes the popup only when neither of them used the key.
    if (UIPeer::MessageBoxOnKeyDown(iKey) || UIFocusManager::GetInstance()->OnKeyDown(iKey))
        return true;
    if (m_spPopup && iKey == VK_ESCAPE)
    {
        SetPopup(nullptr);
        return true;
    }
    return false;
}

void CAppUIManager::ReleaseInput()
{
    // Only the current edit box is dropped; the default one stays set, unlike in ClearLayers.
    UIPeer::ImeSetEditBox(nullptr);
    UIFocusManager* pkFocus = UIFocusManager::GetInstance();
    pkFocus->RestoreFocus();
    pkFocus->ReleaseCapture();
}

void CAppUIManager::ResetInput()
{
    SetPopup(nullptr);
    ReleaseInput();
}

void CAppUIManager::ClosePopupUnless(UIObjectBase* pkForm, bool bMenuBarKeeps)
{
    // pkForm is the form that was clicked, so a click inside the popup itself keeps it open.
    if (!m_spPopup || m_spPopup == pkForm)
        return;
    // The left-button handlers pass true, so a click on a menu bar leaves the popup to the bar;
    // the right button passes false and closes it there too.
    if (bMenuBarKeeps && NiIsKindOf(UIMenuBar::ms_kTypeRecord, pkForm))
        return;
    SetPopup(nullptr);
}

void CAppUIManager::RaiseAndFocus(UIObjectBase* pkForm, std::int32_t iLayer, bool bClearMouseOver)
{
    // iLayer must be the number FindFormAt reported together with this form, as the raising is
    // done in that layer.
    if (UILayer* pkLayer = GetLayer(iLayer))
        pkLayer->BringToTop(NiCastTo<UIForm>(pkForm));
    UIFocusManager::GetInstance()->SetFocus(pkForm);
    if (bClearMouseOver)
        UIMouseOverManager::GetInstance()->ClearMouseOver();
}

// The modal form is not consulted here: moves go to the capture, then to the mouse-over manager,
// then to the form under the pointer.
bool CAppUIManager::OnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (UIFocusManager::GetInstance()->OnCaptureMouseMove(hWnd, uiMsg, wParam, lParam))
        return true;
    UIMouseOverManager* pkMouseOver = UIMouseOverManager::GetInstancePointer();
    if (pkMouseOver && pkMouseOver->OnMouseMove(hWnd, uiMsg, wParam, lParam))
        return true;
    // Called before the form lookup, so it also hears of moves over forms; the tooltip and icon
    // calls further down run only when no form is there.
    UIPeer::ObjectExplainOnMouseMove(hWnd, uiMsg, wParam, lParam);
    std::int32_t iLayer = 0;
    NiRefPtr<UIObjectBase> spForm = FormUnderMessage(*this, lParam, iLayer);
    if (spForm)
    {
        // The form's own answer is ignored: any form under the pointer makes the move handled.
        spForm->OnMouseMove(hWnd, uiMsg, wParam, lParam);
        return true;
    }
    UIMouseOverManager::GetInstance()->ClearMouseOver();
    UIPeer::TooltipOnMouseMove(hWnd, uiMsg, wParam, lParam);
    UIPeer::IconExplainOnMouseMove(hWnd, uiMsg, wParam, lParam);
    return false;
}

bool CAppUIManager::OnLButtonDown(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // The position is not tested, so the modal form gets clicks outside its area as well. The
    // local reference keeps it alive should its handler end the modal state.
    if (NiRefPtr<UIObjectBase> spModal = m_spModalForm)
    {
        if (spModal->OnLButtonDown(hWnd, uiMsg, wParam, lParam))
            return true;
        ReleaseInput();
        return false;
    }
    std::int32_t iLayer = 0;
    NiRefPtr<UIObjectBase> spForm = FormUnderMessage(*this, lParam, iLayer);
    // A press over no form leaves popup and focus alone; OnLButtonUp resets them when the button
    // comes up.
    if (!spForm)
        return false;
    // Raising and focusing come before the handler, so a handler that moves the focus, for
    // instance to a child, has the last word.
    RaiseAndFocus(spForm, iLayer, true);
    spForm->OnLButtonDown(hWnd, uiMsg, wParam, lParam);
    UIPeer::IconExplainOnButton(hWnd, uiMsg, wParam, lParam);
    UIPeer::ObjectExplainOnButton(hWnd, uiMsg, wParam, lParam);
    m_spLastClicked = spForm;
    // The player's buff view lets its clicks reach the game as well.
    const std::int32_t iBuffView = UIIDRegistry::GetInstance()->GetID("UID_PCBUFFINFO_VIEW");
    // Without the test for -1, an unregistered name would match any form that has no id, and
    // clicks on those forms would be reported as not handled.
    return iBuffView == -1 || spForm->GetID() != iBuffView;
}

bool CAppUIManager::OnLButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (NiRefPtr<UIObjectBase> spModal = m_spModalForm)
    {
        if (spModal->OnLButtonUp(hWnd, uiMsg, wParam, lParam))
            return true;
    }
    else
    {
        // An object holding the capture gets the release first, wherever the pointer is, so a drag
        // can end outside the object it began on.
        if (UIFocusManager::GetInstance()->OnCaptureLButtonUp(hWnd, uiMsg, wParam, lParam))
            return true;
        std::int32_t iLayer = 0;
        NiRefPtr<UIObjectBase> spForm = FormUnderMessage(*this, lParam, iLayer);
        if (spForm)
        {
            if (spForm->OnLButtonUp(hWnd, uiMsg, wParam, lParam))
                return true;
            // Reached only when the form declined the release; one that takes it also decides what
            // becomes of the popup.
            ClosePopupUnless(spForm, true);
        }
        else
            ResetInput();
    }
    // Common end for a release nobody took: the modal form or the form under the pointer declined
    // it, or there was no form.
    UIPeer::ObjectExplainHide();
    UIFocusManager::GetInstance()->ReleaseCapture();
    return false;
}

bool CAppUIManager::OnLButtonDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (NiRefPtr<UIObjectBase> spModal = m_spModalForm)
    {
        if (spModal->OnLButtonDblClk(hWnd, uiMsg, wParam, lParam))
            return true;
        ReleaseInput();
        return false;
    }
    std::int32_t iLayer = 0;
    NiRefPtr<UIObjectBase> spForm = FormUnderMessage(*this, lParam, iLayer);
    if (!spForm)
    {
        // Over empty space a double click resets the input at once, whereas a single press leaves
        // that to its release.
        ResetInput();
        return false;
    }
    RaiseAndFocus(spForm, iLayer, true);
    // The icon explanation is told only of a double click the form took, but the message counts as
    // handled either way.
    if (spForm->OnLButtonDblClk(hWnd, uiMsg, wParam, lParam))
        UIPeer::IconExplainOnButton(hWnd, uiMsg, wParam, lParam);
    ClosePopupUnless(spForm, true);
    return true;
}

bool CAppUIManager::OnRButtonDownOrDblClk(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    const bool bDown = uiMsg == WM_RBUTTONDOWN;
    if (NiRefPtr<UIObjectBase> spModal = m_spModalForm)
    {
        // The modal form's answer is returned as it is; a declined right click releases neither
        // focus nor capture, unlike a declined left one.
        return bDown ? spModal->OnRButtonDown(hWnd, uiMsg, wParam, lParam)
                     : spModal->OnRButtonDblClk(hWnd, uiMsg, wParam, lParam);
    }
    std::int32_t iLayer = 0;
    NiRefPtr<UIObjectBase> spForm = FormUnderMessage(*this, lParam, iLayer);
    if (!spForm)
    {
        ResetInput();
        return false;
    }
    // The mouse-over object is kept here, while a left click clears it.
    RaiseAndFocus(spForm, iLayer, false);
    UIPeer::IconExplainOnRButton(hWnd, uiMsg, wParam, lParam);
    if (bDown)
        spForm->OnRButtonDown(hWnd, uiMsg, wParam, lParam);
    else
        spForm->OnRButtonDblClk(hWnd, uiMsg, wParam, lParam);
    ClosePopupUnless(spForm, false);
    // Right presses over a form are reported as not handled even though the form received them, so
    // the caller goes on with the click; only a modal form can make the result true.
    return false;
}

bool CAppUIManager::OnRButtonUp(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (NiRefPtr<UIObjectBase> spModal = m_spModalForm)
    {
        if (spModal->OnRButtonUp(hWnd, uiMsg, wParam, lParam))
            return true;
        UIFocusManager::GetInstance()->ReleaseCapture();
        return false;
    }
    if (UIFocusManager::GetInstance()->OnCaptureRButtonUp(hWnd, uiMsg, wParam, lParam))
        return true;
    std::int32_t iLayer = 0;
    NiRefPtr<UIObjectBase> spForm = FormUnderMessage(*this, lParam, iLayer);
    if (spForm && spForm->OnRButtonUp(hWnd, uiMsg, wParam, lParam))
        return true;
    // Ending the capture is enough here, as the popup was already dealt with by the press in
    // OnRButtonDownOrDblClk.
    UIFocusManager::GetInstance()->ReleaseCapture();
    return false;
}

bool CAppUIManager::OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (NiRefPtr<UIObjectBase> spModal = m_spModalForm)
        return spModal->OnMouseWheel(hWnd, uiMsg, wParam, lParam);
    // While an object holds the capture, the wheel is left alone and reported as not handled.
    if (UIFocusManager::GetInstance()->GetCapture() != nullptr)
        return false;
    // The wheel's position is in screen coordinates: make it the window's, as the other mouse messages are.
    RECT kWindow;
    if (hWnd == nullptr || !GetWindowRect(hWnd, &kWindow))
        return false;
    const UIPoint kScreen = UIPoint::FromLParam(lParam);
    // With the window at left 100 and top 50, a wheel position of (340, 250) becomes (240, 200).
    // Left of or above the window the result is negative.
    const std::int16_t sX = static_cast<std::int16_t>(kScreen.x - kWindow.left);
    const std::int16_t sY = static_cast<std::int16_t>(kScreen.y - kWindow.top);
    // Each offset is packed as its 16-bit pattern: -10 travels as 65526 and is -10 again when read
    // as a signed 16-bit value.
    const LPARAM lLocal = MAKELPARAM(static_cast<std::uint16_t>(sX), static_cast<std::uint16_t>(sY));
    std::int32_t iLayer = 0;
    NiRefPtr<UIObjectBase> spForm = FindFormAt(sX, sY, iLayer);
    if (!spForm)
        return false;
    spForm->OnMouseWheel(hWnd, uiMsg, wParam, lLocal);
    return true;
}
