/*
 * Ties a C++ object to a modeless dialog by passing this through CreateDialogParamA into the
 * window's DWLP_USER slot, where DialogProc finds it for later messages. The slot and m_hWnd are
 * cleared together, by Destroy from the object's side and at WM_NCDESTROY from the window's side,
 * after which Create may be called again.
 */
#include "CAppWinDialog.h"

#include <cassert>

#include "windows.h"

CAppWinDialog::CAppWinDialog() : m_hWnd(nullptr) {}

CAppWinDialog::~CAppWinDialog()
{
    Destroy();
}

bool CAppWinDialog::Create(HINSTANCE hInstance, int iResourceId, HWND hParent)
{
    assert(IsCreated() == false);
    if (IsCreated())
        return false;
    m_hWnd = CreateDialogParamA(hInstance, MAKEINTRESOURCEA(iResourceId), hParent, &CAppWinDialog::DialogProc,
                                reinterpret_cast<LPARAM>(this));
    return m_hWnd != nullptr;
}

BOOL CAppWinDialog::Destroy()
{
    if (!m_hWnd)
        return FALSE;
    // Cleared before DestroyWindow runs, so a second Destroy call made meanwhile finds no window
    // and returns FALSE.
    HWND hWnd = m_hWnd;
    m_hWnd = nullptr;
    // Messages of the destruction reach no wrapper: the object may be half destroyed already.
    SetWindowLongPtrA(hWnd, DWLP_USER, 0);
    return DestroyWindow(hWnd);
}

bool CAppWinDialog::OnMessage(HWND, UINT, WPARAM, LPARAM)
{
    return false;
}

INT_PTR CALLBACK CAppWinDialog::DialogProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (uiMsg == WM_INITDIALOG)
    {
        auto* pkDialog = reinterpret_cast<CAppWinDialog*>(lParam);
        if (pkDialog)
            pkDialog->m_hWnd = hWnd;
        SetWindowLongPtrA(hWnd, DWLP_USER, lParam);
    }
    // Read back after the store above, so WM_INITDIALOG itself already reaches OnMessage.
    auto* pkDialog = reinterpret_cast<CAppWinDialog*>(GetWindowLongPtrA(hWnd, DWLP_USER));
    if (pkDialog)
    {
        pkDialog->OnMessage(hWnd, uiMsg, wParam, lParam);
        if (uiMsg == WM_NCDESTROY)
        {
            // Destroyed from elsewhere (closed by its own handler, or with its parent): forget the window.
            pkDialog->m_hWnd = nullptr;
            SetWindowLongPtrA(hWnd, DWLP_USER, 0);
        }
    }
    return 0;
}
