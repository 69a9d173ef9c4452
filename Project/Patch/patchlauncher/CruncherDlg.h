// CruncherDlg: the launcher's main dialog. It guards the single launcher instance, keeps the option boxes and the
// language, runs the patch thread (refuse while the game client runs, self-update, patch until current) and
// shows its progress in two bars and two status lines; when patching is complete it starts the game client on
// request or automatically.
// The skinned buttons, the language flags and the web panes are not built yet: the dialog uses plain controls
// with the same control ids.
//
// Owner: the application (one dialog per process, reachable through ms_pCruncherDlg for the thread and the
// callbacks). Threads: the dialog thread; the patch thread and the callbacks it causes write the controls through
// the window layer, which serialises them. Failure: message boxes and status lines as the texts name them.
#pragma once

#include "CLauncherBrowsers.h"
#include "CLauncherPages.h"
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include <afxwin.h>

#include "CDownloadSpeedMeter.h"
#include "CRuncherMgr.h"
#include "CXProgressBar.h"

class CruncherDlg : public CDialog
{
public:
    enum
    {
        IDD = 102,
        IDC_START = 1000,
        IDC_FILE_BAR = 1003,
        IDC_FILES_BAR = 1004,
        IDC_SPEED = 1005,
        IDC_STATUS = 1006,
        IDC_EXIT = 1014,
        IDC_AUTOSTART = 1015,
        IDC_WINDOWMODE = 1016,
        eCloseTimer = 102,
        eWidth = 1000,
        eHeight = 650
    };

    // What the dialog shows, for a face that mirrors it elsewhere (the terminal).
    struct DisplayState
    {
        std::string m_kStatus;
        std::string m_kSpeed;
        int m_iFilesPosition = 0;
        int m_iFilesHigh = 0;
        int m_iFilePosition = 0;
    };
    typedef std::function<void(const DisplayState&)> DisplayObserver;

    CruncherDlg();
    ~CruncherDlg() override;

    BOOL OnInitDialog() override;

    // The patch thread's body (runs on the patch thread).
    void PatchThread();
    // The terminal face has no buttons: the dialog then ends with the patch thread unless it is closing anyway.
    void SetEndWithPatchThread(bool bEnd) { m_bEndWithPatchThread = bEnd; }
    // Waits until the patch thread has ended (the program's end, tests).
    void WaitPatchThread();

    void OnProgressReset();
    void OnDownloadProgress(uint32_t uiTotal, uint32_t uiDone);
    void OnFileProgress(int iTotal, int iDone);
    void OnLogLine(const char* pcLine);
    void SetStatusText(const std::string& kText, CWnd& kControl);
    void OnGameStart();

    // Called after every change of the status lines or the files bar (any thread).
    void SetDisplayObserver(DisplayObserver pfnObserver) { m_pfnObserver = std::move(pfnObserver); }
    DisplayState GetDisplayState() const;

    bool IsStartAllowed() const { return m_bStartAllowed; }
    int GetLanguageIndex() const { return m_iLanguage; }
    CRuncherMgr& GetRuncherMgr() { return m_kRuncherMgr; }
    CWnd& GetStartButton() { return m_kStartButton; }

    static CruncherDlg* ms_pCruncherDlg;

protected:
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnDestroy() override;

private:
    void RunPatch();
    bool CreateControls();
    void SetupBars();
    void SetBar(CXProgressBar& kBar, int iLow, int iHigh, int iPosition);
    void LoadOptions();
    void SaveOptions();
    void ApplySavedLanguage();
    void OnExit();
    void Notify();
    std::string SettingFolder() const;

    static void FileProgressThunk(int iTotal, int iDone);
    static void LogLineThunk(const char* pcLine);

    CRuncherMgr m_kRuncherMgr;
    CLauncherPages m_kPages;
    CLauncherBrowsers m_kBrowsers;
    std::atomic<bool> m_bStartAllowed{false};
    std::atomic<bool> m_bPatchRunning{false};
    CWnd m_kStatusLine;
    CWnd m_kSpeedLine;
    CXProgressBar m_kFilesBar;
    CXProgressBar m_kFileBar;
    CWnd m_kStartButton;
    CWnd m_kExitButton;
    CWnd m_kAutoStartBox;
    CWnd m_kWindowModeBox;
    int m_iLanguage = 0;
    HANDLE m_hInstanceMutex = nullptr;
    std::atomic<bool> m_bDownloadActive{false};
    std::atomic<bool> m_bClosePending{false};
    bool m_bEndWithPatchThread = false;
    CDownloadSpeedMeter m_kSpeedMeter;
    DWORD m_uiFileProgressTick = 0;
    bool m_bFileProgressStarted = false;
    std::atomic<int> m_iFilesHigh{100};
    DisplayObserver m_pfnObserver;
    std::thread m_kPatchThread;
};
