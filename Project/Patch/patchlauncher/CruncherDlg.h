// CruncherDlg: the launcher's main dialog. It guards the single launcher instance, keeps the option boxes and the
// language, runs the patch thread (refuse while the game client runs, self-update, patch until current) and
// shows its progress in two bars and two status lines; when patching is complete it starts the game client on
// request or automatically.
// The window is skinned: a background bitmap that also gives the window its shape, bitmap buttons, image check
// boxes and language flags whose bitmaps follow the language (CLauncherSkin).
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
#include "CImageButton.h"
#include "CRuncherMgr.h"
#include "CXButton.h"
#include "CXFlatComboBox.h"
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
        IDC_HOMEPAGE = 1012,
        IDC_MANUAL = 1013,
        IDC_EXIT = 1014,
        IDC_AUTOSTART = 1015,
        IDC_WINDOWMODE = 1016,
        IDC_EVENT = 1017,
        IDC_EVENT2 = 1018,
        IDC_LANGUAGE_BOX = 1021,
        IDC_FAQ = 1023,
        IDC_FIRST_FLAG = 1034,
        eFlagCount = 7,
        eCloseTimer = 102,
        eWidth = 1000,
        eHeight = 650,
        eLinkSlotCount = 4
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
    // True once the patch run has failed (the failure text is on the status lines and the game is not started).
    bool HasPatchFailed() const { return m_bPatchFailed; }
    int GetLanguageIndex() const { return m_iLanguage; }
    CRuncherMgr& GetRuncherMgr() { return m_kRuncherMgr; }
    CXButton& GetStartButton() { return m_kStartButton; }
    CLauncherBrowsers& GetBrowsers() { return m_kBrowsers; }
    CImageButton& GetLanguageFlag(int i) { return m_akFlags[i]; }
    CImageButton& GetAutoStartBox() { return m_kAutoStartBox; }
    CImageButton& GetWindowModeBox() { return m_kWindowModeBox; }
    // The background bitmap number shown now (0 before the first one loaded).
    UINT GetBackgroundNumber() const { return m_nBackground; }

    static CruncherDlg* ms_pCruncherDlg;

protected:
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnDestroy() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT OnNcHitTest(POINT kPoint) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;
    HCURSOR OnQueryDragIcon() override { return reinterpret_cast<HCURSOR>(m_hIcon); }

private:
    void RunPatch();
    // Shows the error text of a key on both status lines and marks the run as failed.
    void ShowPatchFailure(const std::string& kKey);
    bool CreateControls();
    void SetupBars();
    void SetBar(CXProgressBar& kBar, int iLow, int iHigh, int iPosition);
    void LoadOptions();
    void SaveOptions();
    void ApplySavedLanguage();
    void ShowLanguage(int iLanguage);
    void OnLanguageFlag(int iLanguage);
    void ApplySkin(int iLanguage);
    void LayOutButton(CXButton& kButton, int x, int y, int cx, int cy, UINT nNormal, UINT nHover);
    void ChooseBackground();
    void OpenLink(CLauncherPages::Link eLink);
    void CloseLinkProcesses();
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
    std::atomic<bool> m_bPatchFailed{false};
    CWnd m_kStatusLine;
    CWnd m_kSpeedLine;
    CXProgressBar m_kFilesBar;
    CXProgressBar m_kFileBar;
    CXButton m_kStartButton;
    CXButton m_kExitButton;
    CXButton m_kManualButton;
    CXButton m_kHomepageButton;
    CXButton m_kFaqButton;
    int m_iLanguage = 0;
    CXFlatComboBox m_kLanguageBox;
    HANDLE m_hInstanceMutex = nullptr;
    HBITMAP m_hBackground = nullptr;
    UINT m_nBackground = 0;
    // The browser process each link last started: homepage, manual, event, and second event shared with FAQ.
    HANDLE m_ahLinkProcesses[eLinkSlotCount] = {};
    HFONT m_hStatusFont = nullptr;
    HICON m_hIcon = nullptr;
    std::atomic<bool> m_bDownloadActive{false};
    CImageButton m_kAutoStartBox;
    CImageButton m_kWindowModeBox;
    CXButton m_kEvent2Button;
    CXButton m_kEventButton;
    CImageButton m_akFlags[eFlagCount];
    std::atomic<bool> m_bClosePending{false};
    bool m_bEndWithPatchThread = false;
    CDownloadSpeedMeter m_kSpeedMeter;
    DWORD m_uiFileProgressTick = 0;
    bool m_bFileProgressStarted = false;
    std::atomic<int> m_iFilesHigh{100};
    DisplayObserver m_pfnObserver;
    std::thread m_kPatchThread;
};
