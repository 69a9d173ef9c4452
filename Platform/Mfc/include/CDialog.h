// CDialog: a dialog window of the framework. Create makes the window (a pop-up of the given size) and runs
// OnInitDialog; DoModal does the same and then runs the calling thread's message loop until EndDialog is called
// (from any thread) or the quit message arrives, destroys the window and answers the result.
// The IDOK and IDCANCEL commands (Enter, Escape) reach OnOK and OnCancel, which end the dialog by default.
// Owner: the creator owns the object; the window is destroyed by DoModal or by the object's destructor.
// Threads: created and run on one thread; EndDialog from any. Failure: -1 from DoModal when no window was made.
#pragma once

#include <atomic>

#include "CWnd.h"

class CDialog : public CWnd
{
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParent = nullptr) : m_nIDTemplate(nIDTemplate), m_pParent(pParent) {}
    ~CDialog() override;

    // Creates the window and runs OnInitDialog. FALSE when the window could not be created.
    BOOL Create(int cx, int cy);
    virtual INT_PTR DoModal();
    // Ends the dialog with a result; the modal loop returns it.
    void EndDialog(int nResult);
    bool IsEnded() const { return m_bEnded; }
    int GetModalResult() const { return m_nModalResult; }
    // Runs the calling thread's messages until the dialog ended or nothing is pending (tests, headless faces).
    void PumpPendingMessages();

    virtual BOOL OnInitDialog() { return TRUE; }

    UINT m_nIDTemplate;

protected:
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Closing a dialog's window (the window manager's close) is its cancel command, as for a dialog box.
    void OnClose() override { OnCancel(); }

    // The dialog's initial size when DoModal creates it.
    int m_iInitialWidth = 400;
    int m_iInitialHeight = 300;

private:
    CWnd* m_pParent;
    std::atomic<bool> m_bEnded{false};
    std::atomic<int> m_nModalResult{0};
    // The window for EndDialog's wake-up, read from other threads (a destroyed handle is refused safely).
    std::atomic<HWND> m_hWakeWnd{nullptr};
};
