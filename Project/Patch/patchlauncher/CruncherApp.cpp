/*
 * Runs the launcher dialog modally, then joins its patch thread before reading the failure flag
 * behind the exit code.
 */
#include "CruncherApp.h"

BOOL CruncherApp::InitInstance()
{
    SetRegistryKey("로컬 응용 프로그램 마법사에서 생성한 응용 프로그램");
    CruncherDlg kDialog;
    kDialog.SetDisplayObserver(m_pfnObserver);
    kDialog.SetEndWithPatchThread(m_bTerminal);
    m_pMainWnd = &kDialog;
    kDialog.DoModal();
    kDialog.WaitPatchThread();
    m_bPatchFailed = kDialog.HasPatchFailed();
    m_pMainWnd = nullptr;
    return FALSE;
}
