// CAppWinDialog: a modeless Win32 dialog made from a dialog template (CreateDialogParamA) whose messages go to
// the wrapper's OnMessage. The developer tool windows derive from it and handle what they need.
//
// The wrapper is stored in the dialog's pointer-sized user slot (DWLP_USER) at WM_INITDIALOG; messages before it
// reach no wrapper. The wrapper owns its window: Destroy or the destructor destroys it, and a window destroyed
// from elsewhere is forgotten (the handle becomes null). Main thread (the thread of the dialog).
#pragma once

#include "windef.h"

class CAppWinDialog
{
public:
    CAppWinDialog();
    virtual ~CAppWinDialog();
    CAppWinDialog(const CAppWinDialog&) = delete;
    CAppWinDialog& operator=(const CAppWinDialog&) = delete;

    // Creates the dialog of a template resource id under a parent. Creating a second window for the same wrapper
    // is a programming error (asserted; false otherwise).
    bool Create(HINSTANCE hInstance, int iResourceId, HWND hParent);
    // DestroyWindow's result, or FALSE without a window; the handle becomes null.
    BOOL Destroy();
    // A message of the dialog; true when handled. The base handles nothing.
    virtual bool OnMessage(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);

    bool IsCreated() const { return m_hWnd != nullptr; }
    HWND GetHandle() const { return m_hWnd; }

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd;
};
