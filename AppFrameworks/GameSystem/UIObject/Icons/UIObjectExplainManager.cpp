/*
 * Drives one shared explanation window for whichever control is the current target. Show records
 * the target, lets the handler registered for its explain type fill the window, and then places
 * it. The mouse and button entry points work from the remembered target, position and shown flag.
 * Target and flag are separate states: a target can be set while nothing is displayed. The UIPeer
 * functions at the end forward to the instance.
 */
#include "UIObjectExplainManager.h"

#include "UIExplainWindow.h"
#include "UIObjectBase.h"
#include "UIObjectExplainHandler.h"
#include "UIPeerCalls.h"
#include "UIPoint.h"
#include "UIRect.h"

namespace
{

// The unsigned comparison also counts a negative edge as beyond: -5 becomes 4294967291, which
// exceeds any screen size.
bool Beyond(std::int32_t iEdge, std::int32_t iScreen)
{
    return static_cast<std::uint32_t>(iEdge) > static_cast<std::uint32_t>(iScreen);
}
} // namespace

UIObjectExplainManager* UIObjectExplainManager::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new UIObjectExplainManager;
    return ms_pkInstance;
}

UIObjectExplainManager::UIObjectExplainManager()
{
    m_pkWindow = new UIExplainWindow;
    m_pkWindow->Load("GameObjectInfoWnd.xml");
}

UIObjectExplainManager::~UIObjectExplainManager()
{
    // Show hands the window to the handlers, so they are cleared while it still exists.
    m_kHandlers.Clear();
    m_kTarget = nullptr;
    DestroyWindow();
}

void UIObjectExplainManager::SetHandler(std::int32_t iExplainType, UIObjectExplainHandler* pkHandler)
{
    m_kHandlers.Set(iExplainType, pkHandler);
}

UIObjectExplainHandler* UIObjectExplainManager::GetHandler(std::int32_t iExplainType) const
{
    return m_kHandlers.Get(iExplainType);
}

void UIObjectExplainManager::Show(UIObjectBase* pkControl, std::int32_t iExtra)
{
    if (pkControl == nullptr || pkControl->GetExplainType() == NO_EXPLAIN)
    {
        m_kTarget = nullptr;
        return;
    }
    // Set before the window check, so GetTarget answers even after DestroyWindow or for a type
    // without a handler.
    m_kTarget = pkControl;
    if (m_pkWindow == nullptr)
        return;
    // The window of the previous control goes away with its content; the target stays so that the callers do
    // not ask again while the mouse rests on the control.
    if (m_bShown)
        m_pkWindow->Hide();
    m_bShown = false;
    m_pkWindow->Reset();
    UIObjectExplainHandler* pkHandler = GetHandler(pkControl->GetExplainType());
    if (pkHandler == nullptr)
        return;

    // Target, window and width must be set before Build, which itself receives only iExtra; one
    // handler serves every control of its type.
    pkHandler->SetTarget(pkControl);
    pkHandler->SetWindow(m_pkWindow);
    pkHandler->SetWindowWidth(m_pkWindow->GetLoadedWidth());
    if (!pkHandler->Build(iExtra))
    {
        // Unlike a missing handler, a failed Build also forgets the target; the window was already
        // hidden and reset above.
        m_kTarget = nullptr;
        return;
    }
    m_bShown = true;
    Place(pkControl);
    m_pkWindow->ShowAt(static_cast<std::int16_t>(m_iX), static_cast<std::int16_t>(m_iY));
}

void UIObjectExplainManager::Place(const UIObjectBase* pkControl)
{
    const UIRect& kRect = pkControl->GetScreenRect();
    const std::int32_t iW = m_pkWindow->GetLoadedWidth();
    const std::int32_t iH = m_pkWindow->GetHeight();
    // The window starts at the control's middle and flips to the left of it when too wide: left
    // 900 and width 40 give 920, and a 200 wide window on a 1024 screen ends at 1120, so x becomes
    // 720.
    m_iX = kRect.m_sLeft + kRect.GetWidth() / 2;
    m_iY = kRect.m_sBottom - 4;
    if (Beyond(m_iX + iW, UIObjectBase::GetScreenWidth()))
        m_iX -= iW;
    // With top 700, bottom 730, height 100 and a screen of 768, y is 726 and the edge 826, so the
    // window moves above to 604. Either way it overlaps the control by 4.
    if (Beyond(m_iY + iH, UIObjectBase::GetScreenHeight()))
        m_iY = kRect.m_sTop - iH + 4;
}

void UIObjectExplainManager::Hide()
{
    if (m_bShown)
    {
        if (m_pkWindow != nullptr)
            m_pkWindow->Hide();
        m_bShown = false;
    }
    m_kTarget = nullptr;
}

void UIObjectExplainManager::Close()
{
    UIObjectBase* pkTarget = m_kTarget.Get();
    if (pkTarget == nullptr)
        return;
    if (m_pkWindow != nullptr)
        m_pkWindow->Reset();
    if (GetHandler(pkTarget->GetExplainType()) != nullptr)
        Hide();
}

bool UIObjectExplainManager::OnMouseMove(HWND, UINT, WPARAM, LPARAM lParam)
{
    UIObjectBase* pkTarget = m_kTarget.Get();
    if (pkTarget == nullptr || m_pkWindow == nullptr)
        return true;
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    // Leaving the control keeps m_bShown and the target, so coming back shows the window again at
    // the stored position without another Build.
    if (!pkTarget->IsInside(kPoint.x, kPoint.y))
        m_pkWindow->Hide();
    else if (m_bShown)
        m_pkWindow->ShowAt(static_cast<std::int16_t>(m_iX), static_cast<std::int16_t>(m_iY));
    return true;
}

bool UIObjectExplainManager::OnButton(HWND, UINT, WPARAM, LPARAM lParam)
{
    UIObjectBase* pkTarget = m_kTarget.Get();
    if (pkTarget == nullptr)
        return true;
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    // A button message outside the target's area leaves window and target as they are.
    if (pkTarget->IsInside(kPoint.x, kPoint.y))
        Hide();
    return true;
}

void UIObjectExplainManager::DestroyWindow()
{
    if (m_pkWindow != nullptr)
        m_pkWindow->Hide();
    // Deleting null does nothing, so the destructor may call this again after an explicit call.
    delete m_pkWindow;
    m_pkWindow = nullptr;
    m_bShown = false;
}

// The UI manager's and the forms' calls reach the manager only when it exists.
UIObjectBase* UIPeer::ObjectExplainGetTarget()
{
    const UIObjectExplainManager* pkManager = UIObjectExplainManager::GetInstancePointer();
    return pkManager != nullptr ? pkManager->GetTarget() : nullptr;
}

void UIPeer::ObjectExplainShow(UIObjectBase* pkControl)
{
    if (UIObjectExplainManager* pkManager = UIObjectExplainManager::GetInstancePointer())
        pkManager->Show(pkControl, 0);
}

void UIPeer::ObjectExplainHide()
{
    if (UIObjectExplainManager* pkManager = UIObjectExplainManager::GetInstancePointer())
        pkManager->Hide();
}

void UIPeer::ObjectExplainOnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (UIObjectExplainManager* pkManager = UIObjectExplainManager::GetInstancePointer())
        pkManager->OnMouseMove(hWnd, uiMsg, wParam, lParam);
}

void UIPeer::ObjectExplainOnButton(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (UIObjectExplainManager* pkManager = UIObjectExplainManager::GetInstancePointer())
        pkManager->OnButton(hWnd, uiMsg, wParam, lParam);
}
