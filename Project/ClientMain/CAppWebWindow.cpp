/*
 * Keeps one native child window with a browser pane inside and turns the owner's place and size
 * calls into window and pane moves. CreateWindowExA sends WM_CREATE into WindowProc, which makes
 * the pane's site; later rectangles and addresses go to that site. WindowProc finds its object
 * through ms_pkWindow, so the pointer has to be set before the window is created and kept until it
 * is destroyed. SetPosition and SetObjectOrigin only store values, which a following Resize or
 * SetObjectSize applies.
 */
#include "CAppWebWindow.h"

#include <windows.h>

#include "CAppWebBrowserSite.h"

CAppWebWindow* CAppWebWindow::ms_pkWindow = nullptr;

CAppWebWindow::CAppWebWindow(HWND hParent, HINSTANCE hInstance) : m_hInstance(hInstance), m_hParent(hParent) {}

CAppWebWindow::~CAppWebWindow()
{
    // The class can be unregistered only when no window of it is left, so the window goes first.
    Destroy();
    UnregisterClassA(CLASS_NAME, m_hInstance);
}

bool CAppWebWindow::Create()
{
    if (m_hWindow)
        return false;
    ms_pkWindow = this;
    WNDCLASSA kClass = {};
    kClass.style = CS_OWNDC | CS_DBLCLKS;
    kClass.lpfnWndProc = &WindowProc;
    kClass.hInstance = m_hInstance;
    kClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    kClass.lpszClassName = CLASS_NAME;
    // A class the module has already is kept.
    RegisterClassA(&kClass);
    m_hWindow = CreateWindowExA(0, CLASS_NAME, TITLE, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_hParent, nullptr,
                                m_hInstance, nullptr);
    return m_hWindow != nullptr;
}

void CAppWebWindow::Destroy()
{
    // DestroyWindow sends WM_DESTROY before it returns, and that handler still needs ms_pkWindow
    // to give the parent the focus.
    if (m_hWindow)
        DestroyWindow(m_hWindow);
    m_hWindow = nullptr;
    // Another object's Create may have taken the pointer over since; then it is left alone.
    if (ms_pkWindow == this)
        ms_pkWindow = nullptr;
    delete m_pkSite;
    m_pkSite = nullptr;
}

void CAppWebWindow::SetPosition(std::int32_t iX, std::int32_t iY)
{
    m_iX = iX;
    m_iY = iY;
}

void CAppWebWindow::Resize(std::int32_t iWidth, std::int32_t iHeight)
{
    m_iWidth = iWidth;
    m_iHeight = iHeight;
    if (m_hWindow)
        MoveWindow(m_hWindow, m_iX, m_iY, m_iWidth, m_iHeight, FALSE);
}

void CAppWebWindow::SetObjectOrigin(std::int32_t iX, std::int32_t iY)
{
    m_iObjectX = iX;
    m_iObjectY = iY;
}

void CAppWebWindow::SetObjectSize(std::int32_t iWidth, std::int32_t iHeight)
{
    m_iObjectWidth = iWidth;
    m_iObjectHeight = iHeight;
    ApplyObjectRect();
}

void CAppWebWindow::ApplyObjectRect()
{
    if (!m_pkSite)
        return;
    // The rectangle as the pane's site takes it: the origin as left and top, the size as right and bottom.
    const RECT kRect = {m_iObjectX, m_iObjectY, m_iObjectWidth, m_iObjectHeight};
    m_pkSite->SetObjectRects(kRect);
}

void CAppWebWindow::Hide()
{
    // A size change sends WM_SIZE, which sets the pane's rectangle from the client size, so the
    // pane's own size has to come second.
    Resize(0, 0);
    SetObjectSize(0, 0);
}

void CAppWebWindow::Navigate(const char* pcAddress)
{
    if (!pcAddress || !pcAddress[0] || !m_pkSite)
        return;
    m_pkSite->Navigate(pcAddress);
}

LRESULT CALLBACK CAppWebWindow::WindowProc(HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam)
{
    CAppWebWindow* pkWindow = ms_pkWindow;
    if (!pkWindow)
        return 0;
    switch (uiMessage)
    {
    case WM_CREATE:
        pkWindow->m_pkSite = new CAppWebBrowserSite(hWnd);
        pkWindow->m_pkSite->Open();
        return 0;
    case WM_SIZE:
        if (pkWindow->m_pkSite)
        {
            const RECT kRect = {pkWindow->m_iObjectX, pkWindow->m_iObjectY, LOWORD(lParam), HIWORD(lParam)};
            pkWindow->m_pkSite->SetObjectRects(kRect);
        }
        return DefWindowProcA(hWnd, uiMessage, wParam, lParam);
    case WM_PAINT:
    {
        // BeginPaint and EndPaint validate the update region; without them WM_PAINT would keep
        // coming.
        PAINTSTRUCT kPaint;
        BeginPaint(hWnd, &kPaint);
        EndPaint(hWnd, &kPaint);
        return 0;
    }
    // DefWindowProcA would destroy the window on WM_CLOSE; for WM_ERASEBKGND the nonzero result
    // says the background is done.
    case WM_CLOSE:
    case WM_ERASEBKGND:
        return 1;
    case WM_DESTROY:
        SetFocus(pkWindow->m_hParent);
        return DefWindowProcA(hWnd, uiMessage, wParam, lParam);
    default:
        return DefWindowProcA(hWnd, uiMessage, wParam, lParam);
    }
}
