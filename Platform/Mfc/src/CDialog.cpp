/*
 * Runs a dialog on its own message loop. Create makes the window, subclasses it so that its
 * messages reach the CDialog object, and calls OnInitDialog; DoModal then dispatches messages
 * until EndDialog sets the flag, and destroys the window. After a bare Create the owner pumps
 * messages, and EndDialog leaves the window standing.
 */
#include "CDialog.h"

namespace
{
const char* const g_pcDialogClass = "TaluvestaDialog";

// The dialog window class: the framework's procedure is installed by subclassing, so the class answers by default.
bool RegisterDialogClass()
{
    static const bool s_bRegistered = []
    {
        WNDCLASSA kClass = {};
        kClass.lpfnWndProc = &DefWindowProcA;
        kClass.lpszClassName = g_pcDialogClass;
        return RegisterClassA(&kClass) != 0;
    }();
    return s_bRegistered;
}
} // namespace

CDialog::~CDialog()
{
    // Done here because the CWnd destructor only detaches from the window and would leave it open.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CDialog::Create(int cx, int cy)
{
    if (m_hWnd != nullptr || !RegisterDialogClass())
        return FALSE;
    m_bEnded = false;
    m_nModalResult = 0;
    HWND hParent = m_pParent != nullptr ? m_pParent->m_hWnd : nullptr;
    HWND hWnd = CreateWindowExA(0, g_pcDialogClass, "", WS_POPUP | WS_VISIBLE | WS_SYSMENU, 0, 0, cx, cy, hParent,
                                nullptr, nullptr, nullptr);
    if (hWnd == nullptr)
        return FALSE;
    if (!SubclassWindow(hWnd))
    {
        ::DestroyWindow(hWnd);
        return FALSE;
    }
    // Set before OnInitDialog, since an override may already call EndDialog or start a thread that
    // does.
    m_hWakeWnd = hWnd;
    OnInitDialog();
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    if (!Create(m_iInitialWidth, m_iInitialHeight))
        return -1;
    MSG kMsg;
    // WM_QUIT (0) and an error (-1) end the loop too; the result is then 0 unless EndDialog has
    // run.
    while (!m_bEnded && GetMessageA(&kMsg, nullptr, 0, 0) > 0)
    {
        TranslateMessage(&kMsg);
        DispatchMessageA(&kMsg);
    }
    if (m_hWnd != nullptr)
        DestroyWindow();
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    // The result goes in before the flag that lets DoModal return it.
    m_nModalResult = nResult;
    m_bEnded = true;
    // Wakes the modal loop when it waits for a message.
    if (HWND hWnd = m_hWakeWnd)
        ::PostMessageA(hWnd, WM_NULL, 0, 0);
}

void CDialog::PumpPendingMessages()
{
    MSG kMsg;
    while (!m_bEnded && PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&kMsg);
        DispatchMessageA(&kMsg);
    }
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam))
    {
    case IDOK:
        OnOK();
        return TRUE;
    case IDCANCEL:
        OnCancel();
        return TRUE;
    default:
        return CWnd::OnCommand(wParam, lParam);
    }
}
