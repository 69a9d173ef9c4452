// CruncherApp: the launcher application. InitInstance runs the main dialog modally and answers false, so the
// program ends when the dialog closes. A face that mirrors the dialog (the terminal) passes its observer.
// Threads: the program's main thread. Failure: none beyond the dialog's own.
#pragma once

#include <afxwin.h>

#include "CruncherDlg.h"

class CruncherApp : public CWinApp
{
public:
    BOOL InitInstance() override;
    // The terminal face: no buttons, so the dialog ends with its patch thread.
    void SetTerminalFace(bool bTerminal) { m_bTerminal = bTerminal; }
    void SetDisplayObserver(CruncherDlg::DisplayObserver pfnObserver) { m_pfnObserver = std::move(pfnObserver); }
    // The program's exit code once InitInstance has returned: 1 when the patch run failed, else 0.
    int GetExitCode() const { return m_bPatchFailed ? 1 : 0; }

private:
    CruncherDlg::DisplayObserver m_pfnObserver;
    bool m_bTerminal = false;
    bool m_bPatchFailed = false;
};
