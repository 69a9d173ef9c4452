/*
 * Fills, places and hides the windows that describe the icon under the mouse. ShowInfo finds the
 * handler for the icon's kind and lets it write the main window. It places and shows the windows
 * of the current layout only then, because a handler may fill comparison windows and change the
 * layout while it writes. The icon is kept as the target, and later mouse messages show or hide
 * windows by testing the pointer against it. HideAll forgets the target, HideWindows keeps it.
 * ShowAtMouse needs no icon and places its window itself.
 */
#include "UIIconExplainManager.h"

#include <algorithm>

#include "CAppMouseState.h"
#include "CAppUIManager.h"
#include "UIExplainWindow.h"
#include "UIIcon.h"
#include "UIIconArray.h"
#include "UIIconExplainHandler.h"
#include "UIListControl.h"
#include "UIObjectBase.h"
#include "UIPeerCalls.h"
#include "UIPoint.h"
#include "UIRect.h"

namespace
{

// Screen sizes are compared as unsigned numbers: a position left of or above the screen counts as past its end.
bool Beyond(std::int32_t iEdge, std::int32_t iScreen)
{
    // With a width of 1024, an edge of 1024 gives false, 1025 true, and -1 turns into 4294967295
    // and gives true. An edge equal to the screen size is neither Within nor Beyond.
    return static_cast<std::uint32_t>(iEdge) > static_cast<std::uint32_t>(iScreen);
}
bool Within(std::int32_t iEdge, std::int32_t iScreen)
{
    return static_cast<std::uint32_t>(iEdge) < static_cast<std::uint32_t>(iScreen);
}
std::int32_t LoadedWidth(const UIExplainWindow* pkWindow)
{
    return pkWindow != nullptr ? pkWindow->GetLoadedWidth() : 0;
}
std::int32_t Height(const UIExplainWindow* pkWindow)
{
    return pkWindow != nullptr ? pkWindow->GetHeight() : 0;
}
} // namespace

UIIconExplainManager* UIIconExplainManager::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new UIIconExplainManager;
    return ms_pkInstance;
}

UIIconExplainManager::UIIconExplainManager()
{
    m_apkWindows[WND_MAIN] = new UIExplainWindow;
    m_apkWindows[WND_MAIN]->Load("GameObjectInfoWnd.xml");
    m_apkWindows[WND_COMPARE1] = new UIExplainWindow;
    m_apkWindows[WND_COMPARE1]->Load("GameObjectInfoCompareWnd.xml");
    m_apkWindows[WND_COMPARE2] = m_apkWindows[WND_COMPARE1]->Clone();
    m_apkWindows[WND_COMPARE3] = m_apkWindows[WND_MAIN]->Clone();
    m_apkWindows[WND_MOUSE] = m_apkWindows[WND_MAIN]->Clone();
}

UIIconExplainManager::~UIIconExplainManager()
{
    m_kHandlers.Clear();
    m_kTarget = nullptr;
    DestroyWindows();
}

void UIIconExplainManager::SetHandler(std::int32_t iKind, UIIconExplainHandler* pkHandler)
{
    m_kHandlers.Set(iKind, pkHandler);
}

UIIconExplainHandler* UIIconExplainManager::GetHandler(std::int32_t iKind) const
{
    return m_kHandlers.Get(iKind);
}

UIExplainWindow* UIIconExplainManager::GetWindow(std::int32_t iWindow) const
{
    return iWindow >= 0 && iWindow < WND_COUNT ? m_apkWindows[iWindow] : nullptr;
}

bool UIIconExplainManager::ReadSourceExtra(std::int32_t iSourceKind, std::int32_t& iExtra) const
{
    // The sell list's icon array gives its hovered slot; the free-market and cash-shop lists the record under the
    // mouse.
    const char* pcName = nullptr;
    switch (iSourceKind)
    {
    case 18:
        pcName = "UID_SELLLIST_ICONARRAY";
        break;
    case 19:
        pcName = "UID_FREEMARKET_SELLITEM_LISTCONROL";
        break;
    case 24:
        pcName = "UID_CASHITEM_BUYLIST_LISTCONTROL";
        break;
    case 25:
        pcName = "UID_CASHITEM_PRESENTLIST_LISTCONTROL";
        break;
    default:
        return true;
    }
    // A control that is missing or of another type ends in false, which makes ShowInfo give up.
    UIObjectBase* pkControl = CAppUIManager::GetInstance()->FindObject(pcName);
    if (iSourceKind == 18)
    {
        const UIIconArray* pkArray = NiCastTo<UIIconArray>(pkControl);
        if (pkArray == nullptr)
            return false;
        iExtra = pkArray->GetHoveredSlot();
        return true;
    }
    const UIListControl* pkList = NiCastTo<UIListControl>(pkControl);
    if (pkList == nullptr)
        return false;
    iExtra = pkList->GetHoveredIndex();
    return true;
}

// An icon refused by the first checks leaves the previous windows, target and layout untouched.
// iExtra is a local copy, which ReadSourceExtra may replace before the handler sees it.
bool UIIconExplainManager::ShowInfo(UIIcon* pkIcon, std::int32_t iSourceKind, const UIRect& kSlotRect,
                                    std::int32_t iExtra)
{
    (void)kSlotRect; // The windows are placed around the icon itself.
    if (pkIcon == nullptr)
        return false;
    const CAppIconItemInfo* pkInfo = pkIcon->GetIconInfo();
    if (pkInfo == nullptr)
        return false;
    UIIconExplainHandler* pkHandler = nullptr;
    if (!m_kHandlers.Find(pkInfo->m_iKind, pkHandler))
        return false;
    if (pkHandler == nullptr)
        return true;

    m_kTarget = pkIcon;
    m_bMainShown = true;
    m_bCompareShown = false;
    if (m_apkWindows[WND_MAIN] != nullptr)
        m_apkWindows[WND_MAIN]->Reset();
    // These windows are hidden as well as emptied, because the layout of the new icon may not use
    // them.
    for (std::int32_t i = WND_COMPARE1; i < WND_COUNT; ++i)
    {
        if (m_apkWindows[i] != nullptr)
        {
            m_apkWindows[i]->Hide();
            m_apkWindows[i]->Reset();
        }
    }

    m_iSourceKind = iSourceKind;
    if (!ReadSourceExtra(iSourceKind, iExtra))
    {
        // Nothing is shown, and a later move over the icon must not bring up the emptied window.
        m_bMainShown = false;
        m_kTarget = nullptr;
        return false;
    }
    // The layout is set before BuildText runs, so a handler can still replace it. In the excluded
    // cases m_iLayout keeps its earlier value unless the handler sets it. The raised flag makes
    // HideAll go over the other four windows too.
    if (pkInfo->m_iID != NO_COMPARE_ID && iSourceKind != 1 && iSourceKind != 9 && iSourceKind != 10 &&
        iSourceKind != 32)
    {
        m_iLayout = LAYOUT_MAIN;
        m_bCompareShown = true;
    }

    if (m_apkWindows[WND_MAIN] == nullptr)
        return false;
    // ShowCompare leaves its own mode in the kind-0 handler, so the mode has to be set again
    // before each build.
    pkHandler->SetMode(WND_MAIN);
    pkHandler->BuildText(pkIcon, m_apkWindows[WND_MAIN], iExtra);

    // Placement reads the layout and the window heights, which the handler may just have changed,
    // so it cannot come earlier.
    PlaceWindows(pkIcon->GetScreenRect());
    switch (m_iLayout)
    {
    case LAYOUT_COMPARE1:
        ShowWindow(WND_MAIN, 0);
        return ShowWindow(WND_COMPARE1, 1);
    case LAYOUT_COMPARE2:
        ShowWindow(WND_MAIN, 0);
        ShowWindow(WND_COMPARE1, 1);
        return ShowWindow(WND_COMPARE2, 2);
    case LAYOUT_COMPARE3:
        ShowWindow(WND_MAIN, 0);
        return ShowWindow(WND_COMPARE3, 1);
    case LAYOUT_MOUSE:
        return ShowWindow(WND_MOUSE, 1);
    default:
        return ShowWindow(WND_MAIN, 0);
    }
}

// iPos selects a stored position and is not the window number: LAYOUT_COMPARE3 shows window 3 at
// position 1. Neither index is checked, so callers must pass a window below WND_COUNT and a
// position of 0 to 2.
bool UIIconExplainManager::ShowWindow(std::int32_t iWindow, std::int32_t iPos)
{
    UIExplainWindow* pkWindow = m_apkWindows[iWindow];
    return pkWindow != nullptr &&
           pkWindow->ShowAt(static_cast<std::int16_t>(m_aiX[iPos]), static_cast<std::int16_t>(m_aiY[iPos]));
}

void UIIconExplainManager::PlaceWindows(const UIRect& kIconRect)
{
    const std::int32_t iL = kIconRect.m_sLeft;
    const std::int32_t iT = kIconRect.m_sTop;
    const std::int32_t iR = kIconRect.m_sLeft + kIconRect.GetWidth();
    const std::int32_t iB = kIconRect.m_sBottom;
    const std::int32_t iSW = UIObjectBase::GetScreenWidth();
    const std::int32_t iSH = UIObjectBase::GetScreenHeight();
    const std::int32_t iWm = LoadedWidth(m_apkWindows[WND_MAIN]);
    const std::int32_t iHm = Height(m_apkWindows[WND_MAIN]);
    const std::int32_t iWa = LoadedWidth(m_apkWindows[WND_COMPARE1]);
    const std::int32_t iHa = Height(m_apkWindows[WND_COMPARE1]);
    const std::int32_t iWb = LoadedWidth(m_apkWindows[WND_COMPARE2]);
    const std::int32_t iHb = Height(m_apkWindows[WND_COMPARE2]);
    const std::int32_t iWc = LoadedWidth(m_apkWindows[WND_COMPARE3]);
    const std::int32_t iHc = Height(m_apkWindows[WND_COMPARE3]);

    std::int32_t& x0 = m_aiX[0];
    std::int32_t& y0 = m_aiY[0];
    x0 = iR;
    y0 = iB;
    // The main window goes above the icon when the tallest window shown would leave the screen.
    auto kAbove = [&](std::int32_t iTallest)
    {
        if (Beyond(y0 + iTallest, iSH))
            y0 = std::max(iT - iHm, 0);
    };

    switch (m_iLayout)
    {
    case LAYOUT_MAIN:
        // With an icon from 968 to 1000, a width of 200 and a screen of 1024, the window would end
        // at 1200, so it moves to 768 and ends where the icon begins.
        if (Beyond(x0 + iWm, iSW))
            x0 = iL - iWm;
        kAbove(iHm);
        break;
    case LAYOUT_COMPARE1:
    case LAYOUT_COMPARE3:
    {
        const std::int32_t iWo = m_iLayout == LAYOUT_COMPARE1 ? iWa : iWc;
        const std::int32_t iHo = m_iLayout == LAYOUT_COMPARE1 ? iHa : iHc;
        // Both windows go to the right of the icon or both to the left. With widths of 200 and a
        // screen of 1024, a right icon edge of 300 gives 300 and 500. An icon from 800 to 832
        // would need 1232, so the main window goes to 600 and the other to 400.
        if (Within(x0 + iWm + iWo, iSW))
            m_aiX[1] = x0 + iWm;
        else
        {
            x0 = iL - iWm;
            m_aiX[1] = x0 - iWo;
        }
        kAbove(std::max(iHm, iHo));
        m_aiY[1] = y0;
        break;
    }
    case LAYOUT_COMPARE2:
    {
        const std::int32_t iS = x0 + iWa + iWb;
        const std::int32_t iT2 = iS + iWm;
        if (Within(iT2, iSW))
        {
            m_aiX[1] = x0 + iWa;
            m_aiX[2] = m_aiX[1] + iWb;
        }
        else if (Within(iS, iSW))
        {
            // Two windows fit but three do not, so the row starts one main width earlier. With
            // widths of 200 and a screen of 1024, a right icon edge of 500 gives 300, 500 and 700.
            x0 = x0 - iWm;
            m_aiX[1] = x0 + iWa;
            m_aiX[2] = m_aiX[1] + iWb;
        }
        else if (Beyond(iT2, iSW))
        {
            x0 = iL - iWm;
            // When the left side has no room for both comparison windows, the main window moves
            // back over the icon. With widths of 200, a screen of 800 and an icon from 468 to 500,
            // x0 is 268, which is below 400, so it returns to 468 and the others take 268 and 68.
            if (Within(x0, iWa + iWb))
                x0 = x0 + iWm;
            m_aiX[2] = x0 - iWb;
            m_aiX[1] = m_aiX[2] - iWa;
        }
        kAbove(std::max(iHa, iHb));
        m_aiY[1] = y0;
        m_aiY[2] = y0;
        break;
    }
    default:
        break;
    }
}

// Writes the window without showing it: ShowInfo shows it later if the layout names it, and
// ShowAtMouse shows the mouse window itself.
void UIIconExplainManager::ShowCompare(std::int32_t iWindow, void* pvSource)
{
    m_bCompareShown = true;
    UIIconExplainHandler* pkHandler = GetHandler(0);
    if (pkHandler == nullptr || m_apkWindows[iWindow] == nullptr)
        return;
    pkHandler->SetMode(iWindow);
    pkHandler->BuildText(pvSource, m_apkWindows[iWindow], -1);
}

void UIIconExplainManager::ShowCompare1(void* pvSource)
{
    ShowCompare(WND_COMPARE1, pvSource);
}

void UIIconExplainManager::ShowCompare2(void* pvSource)
{
    ShowCompare(WND_COMPARE2, pvSource);
}

void UIIconExplainManager::ShowCompare3(void* pvSource)
{
    ShowCompare(WND_COMPARE3, pvSource);
}

void UIIconExplainManager::ShowMouseWindow(void* pvSource)
{
    ShowCompare(WND_MOUSE, pvSource);
}

void UIIconExplainManager::ShowAtMouse(void* pvSource)
{
    UIExplainWindow* pkWindow = m_apkWindows[WND_MOUSE];
    if (pkWindow == nullptr)
        return;
    // The window must be empty before ShowMouseWindow writes into it, and its height is read only
    // after that.
    pkWindow->Hide();
    pkWindow->Reset();
    ShowMouseWindow(pvSource);

    const CAppMouseState* pkMouse = CAppMouseState::GetInstance();
    std::int32_t iX = pkMouse->GetPosX() + 4;
    std::int32_t iY = pkMouse->GetPosY() + 4;
    const std::int32_t iW = pkWindow->GetLoadedWidth();
    const std::int32_t iH = pkWindow->GetHeight();
    // The gap of 4 is mirrored on the other side. A pointer at 1000 with a width of 200 and a
    // screen of 1024 gives 1004 to 1204, so the window moves to 796 and ends at 996.
    if (Beyond(iX + iW, UIObjectBase::GetScreenWidth()))
        iX = iX - 8 - iW;
    if (Beyond(iY + iH, UIObjectBase::GetScreenHeight()))
        iY = iY - 8 - iH;
    pkWindow->ShowAt(static_cast<std::int16_t>(iX), static_cast<std::int16_t>(iY));
}

void UIIconExplainManager::HideWindows()
{
    for (UIExplainWindow* pkWindow : m_apkWindows)
    {
        if (pkWindow != nullptr)
            pkWindow->Hide();
    }
}

void UIIconExplainManager::HideAll()
{
    if (m_bMainShown)
    {
        if (m_apkWindows[WND_MAIN] != nullptr)
            m_apkWindows[WND_MAIN]->Hide();
        m_bMainShown = false;
    }
    if (m_bCompareShown)
    {
        for (std::int32_t i = WND_COMPARE1; i < WND_COUNT; ++i)
        {
            if (m_apkWindows[i] != nullptr)
                m_apkWindows[i]->Hide();
        }
        m_bCompareShown = false;
    }
    m_kTarget = nullptr;
}

bool UIIconExplainManager::OnMouseMove(HWND, UINT, WPARAM, LPARAM lParam)
{
    UIObjectBase* pkTarget = m_kTarget.Get();
    if (pkTarget == nullptr)
        return true;
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    // When the pointer returns to the icon, only the main window comes back, at the stored
    // position 0; comparison windows are not shown again here.
    if (!pkTarget->IsInside(kPoint.x, kPoint.y))
        HideWindows();
    else
        ShowWindow(WND_MAIN, 0);
    return true;
}

bool UIIconExplainManager::OnButton(HWND, UINT, WPARAM, LPARAM lParam)
{
    UIObjectBase* pkTarget = m_kTarget.Get();
    if (pkTarget == nullptr)
        return true;
    const UIPoint kPoint = UIPoint::FromLParam(lParam);
    // The target is kept, so the next move inside the icon shows the main window again.
    if (pkTarget->IsInside(kPoint.x, kPoint.y))
        HideWindows();
    return true;
}

bool UIIconExplainManager::OnRButton(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    return OnButton(hWnd, uiMsg, wParam, lParam);
}

void UIIconExplainManager::ResetCompareValues()
{
    m_aiCompare[0] = COMPARE_RESET;
    m_aiCompare[1] = COMPARE_RESET;
}

void UIIconExplainManager::DestroyWindows()
{
    // The loop variable is a reference so that the null reaches the array; the destructor's call
    // after an explicit one then finds nothing to delete.
    for (UIExplainWindow*& pkWindow : m_apkWindows)
    {
        if (pkWindow != nullptr)
            pkWindow->Hide();
        delete pkWindow;
        pkWindow = nullptr;
    }
}

// The UI manager's and the forms' calls reach the manager only when it exists.
void UIPeer::IconExplainHideAll()
{
    // GetInstance is not used here, since it would create the manager and load its windows just to
    // hide them.
    if (UIIconExplainManager* pkManager = UIIconExplainManager::GetInstancePointer())
        pkManager->HideAll();
}

void UIPeer::IconExplainOnMouseMove(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (UIIconExplainManager* pkManager = UIIconExplainManager::GetInstancePointer())
        pkManager->OnMouseMove(hWnd, uiMsg, wParam, lParam);
}

void UIPeer::IconExplainOnButton(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (UIIconExplainManager* pkManager = UIIconExplainManager::GetInstancePointer())
        pkManager->OnButton(hWnd, uiMsg, wParam, lParam);
}

void UIPeer::IconExplainOnRButton(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (UIIconExplainManager* pkManager = UIIconExplainManager::GetInstancePointer())
        pkManager->OnRButton(hWnd, uiMsg, wParam, lParam);
}
