#include "CruncherDlg.h"

#include <algorithm>

#include <winnls.h>

#include "CFileInfoList.h"
#include "CLauncherOptions.h"
#include "CLauncherPages.h"
#include "CMessageConvertSystem.h"
#include "CPatchConfig.h"
#include "CPatchLogger.h"
#include "CUpdateMgr.h"
#include "PatchPath.h"
#include "PatchProcess.h"

CruncherDlg* CruncherDlg::ms_pCruncherDlg = nullptr;

namespace
{
std::string MessageText(const std::string& kKey)
{
    return CMessageConvertSystem::GetInstance().Convert(kKey);
}

struct ControlLayout
{
    const char* m_pcClass;
    DWORD m_uiStyle;
    int m_iId;
    int x, y, cx, cy;
};
} // namespace

CruncherDlg::CruncherDlg() : CDialog(IDD), m_kFilesBar(10, 0), m_kFileBar(10, 0)
{
    m_iInitialWidth = eWidth;
    m_iInitialHeight = eHeight;
}

CruncherDlg::~CruncherDlg()
{
    WaitPatchThread();
    // The controls' objects go before the base class would destroy the window: destroy it while they are bound.
    if (m_hWnd != nullptr)
        DestroyWindow();
    if (ms_pCruncherDlg == this)
        ms_pCruncherDlg = nullptr;
    if (m_hInstanceMutex != nullptr)
        CloseHandle(m_hInstanceMutex);
}

void CruncherDlg::WaitPatchThread()
{
    if (m_kPatchThread.joinable())
        m_kPatchThread.join();
}

std::string CruncherDlg::SettingFolder() const
{
    const std::string kGame = CPatchConfig::GetInstance().GetGameFolder();
    return kGame.empty() ? std::string() : kGame + "Bin/Setting/";
}

BOOL CruncherDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    // The instance name carries the installation, as the updater waits for it.
    const std::string kLockName = MakeInstanceLockName("Launcher", CPatchConfig::GetInstance().GetGameFolder());
    m_hInstanceMutex = CreateMutexA(nullptr, FALSE, kLockName.c_str());
    if (m_hInstanceMutex == nullptr || GetLastError() == ERROR_ALREADY_EXISTS)
    {
        MessageBoxA(m_hWnd, MessageText("Launcher is already being executed!").c_str(), "", MB_OK);
        OnOK();
        if (m_hInstanceMutex != nullptr)
            CloseHandle(m_hInstanceMutex);
        m_hInstanceMutex = nullptr;
        return FALSE;
    }

    ms_pCruncherDlg = this;
    SetWindowText("Taluvesta Launcher");
    CInternetConnectMgr& kConnect = m_kRuncherMgr.GetConnectMgr();
    kConnect.SetRequestCallback([this] { OnProgressReset(); });
    kConnect.SetProgressCallback([this](uint32_t uiTotal, uint32_t uiDone, uint32_t)
                                 { OnDownloadProgress(uiTotal, uiDone); });
    SetWindowPos(nullptr, 0, 0, eWidth, eHeight, SWP_NOMOVE | SWP_NOZORDER);

    if (!CreateControls())
        return FALSE;
    SetStatusText("In Preparation", m_kStatusLine);
    SetStatusText("", m_kSpeedLine);
    m_kStartButton.EnableWindow(FALSE);
    SetupBars();
    CPatchLogger::GetInstance().SetDisplayCallback(&LogLineThunk);
    LoadOptions();
    ApplySavedLanguage();

    // The news, release-notes and banner panes: the first pages, then the pages of the saved language.
    const std::string kSettingFile = CPatchConfig::GetInstance().GetSettingFilePath();
    if (!kSettingFile.empty())
        m_kPages.Load(kSettingFile);
    m_kBrowsers.ShowInitialPages(m_kPages);
    m_kBrowsers.NavigateByLanguage(m_kPages, m_iLanguage);

    if (!m_kPatchThread.joinable())
    {
        m_bPatchRunning = true;
        m_kPatchThread = std::thread([this] { PatchThread(); });
    }
    return TRUE;
}

bool CruncherDlg::CreateControls()
{
    const DWORD uiChild = WS_CHILD | WS_VISIBLE;
    const ControlLayout akLayouts[] = {
        {"Button", uiChild | BS_PUSHBUTTON, IDC_START, 859, 465, 110, 110},
        {"Button", uiChild | BS_PUSHBUTTON, IDC_EXIT, 976, 13, 12, 12},
        {"Static", uiChild, IDC_FILE_BAR, 151, 419, 695, 7},
        {"Static", uiChild, IDC_FILES_BAR, 151, 430, 695, 7},
        {"Static", uiChild | SS_RIGHT, IDC_STATUS, 380, 444, 120, 10},
        {"Static", uiChild | SS_RIGHT, IDC_SPEED, 500, 444, 120, 10},
        {"Button", uiChild | BS_AUTOCHECKBOX, IDC_AUTOSTART, 29, 258, 111, 19},
        {"Button", uiChild | BS_AUTOCHECKBOX, IDC_WINDOWMODE, 29, 279, 111, 19},
    };
    CWnd* apkControls[] = {&m_kStartButton, &m_kExitButton, &m_kFileBar,      &m_kFilesBar,
                           &m_kStatusLine,  &m_kSpeedLine,  &m_kAutoStartBox, &m_kWindowModeBox};
    for (size_t i = 0; i < std::size(akLayouts); ++i)
    {
        const ControlLayout& kLayout = akLayouts[i];
        HWND hControl =
            CreateWindowExA(0, kLayout.m_pcClass, "", kLayout.m_uiStyle, kLayout.x, kLayout.y, kLayout.cx, kLayout.cy,
                            m_hWnd, reinterpret_cast<HMENU>(INT_PTR(kLayout.m_iId)), nullptr, nullptr);
        if (hControl == nullptr || !apkControls[i]->SubclassWindow(hControl))
            return false;
    }
    m_kStartButton.SetWindowText("Start");
    m_kExitButton.SetWindowText("Exit");
    return true;
}

void CruncherDlg::SetupBars()
{
    m_kFilesBar.m_uiBackColor = RGB(40, 73, 100);
    m_kFilesBar.m_uiBlockFill = RGB(40, 73, 100);
    m_kFilesBar.m_uiBlockBorder = RGB(53, 199, 188);
    m_kFilesBar.m_uiActiveFill = RGB(53, 199, 188);
    m_kFilesBar.m_uiActiveBorder = RGB(53, 199, 188);
    m_kFileBar.m_uiBackColor = RGB(29, 73, 109);
    m_kFileBar.m_uiBlockFill = RGB(29, 73, 109);
    m_kFileBar.m_uiBlockBorder = RGB(164, 115, 62);
    m_kFileBar.m_uiActiveFill = RGB(164, 115, 62);
    m_kFileBar.m_uiActiveBorder = RGB(164, 115, 62);
    for (CXProgressBar* pkBar : {&m_kFilesBar, &m_kFileBar})
    {
        pkBar->SendMessage(CXProgressBar::WM_XPB_SETCOUNT, 1);
        pkBar->SendMessage(CXProgressBar::WM_XPB_SETMODE, CXProgressBar::eModeProgress);
        SetBar(*pkBar, 0, 100, 100);
    }
}

void CruncherDlg::SetBar(CXProgressBar& kBar, int iLow, int iHigh, int iPosition)
{
    kBar.SendMessage(CXProgressBar::WM_XPB_SETRANGE, WPARAM(iLow), LPARAM(iHigh));
    if (&kBar == &m_kFilesBar)
        m_iFilesHigh = iHigh;
    kBar.SendMessage(CXProgressBar::WM_XPB_SETPOS, WPARAM(iPosition));
    kBar.RedrawWindow();
    if (&kBar == &m_kFilesBar)
        Notify();
}

CruncherDlg::DisplayState CruncherDlg::GetDisplayState() const
{
    DisplayState kState;
    kState.m_kStatus = m_kStatusLine.GetWindowText();
    kState.m_kSpeed = m_kSpeedLine.GetWindowText();
    kState.m_iFilesPosition = m_kFilesBar.m_iPosition;
    kState.m_iFilesHigh = m_iFilesHigh;
    kState.m_iFilePosition = m_kFileBar.m_iPosition;
    return kState;
}

void CruncherDlg::Notify()
{
    if (m_pfnObserver)
        m_pfnObserver(GetDisplayState());
}

void CruncherDlg::LoadOptions()
{
    CLauncherOptions kOptions(SettingFolder());
    kOptions.m_bWindowMode = m_kWindowModeBox.SendMessage(BM_GETCHECK) == BST_CHECKED;
    kOptions.Load();
    m_kAutoStartBox.SendMessage(BM_SETCHECK, kOptions.m_bAutoStart ? BST_CHECKED : BST_UNCHECKED);
    m_kWindowModeBox.SendMessage(BM_SETCHECK, kOptions.m_bWindowMode ? BST_CHECKED : BST_UNCHECKED);
}

void CruncherDlg::SaveOptions()
{
    CLauncherOptions kOptions(SettingFolder());
    kOptions.m_bAutoStart = m_kAutoStartBox.SendMessage(BM_GETCHECK) == BST_CHECKED;
    kOptions.m_bWindowMode = m_kWindowModeBox.SendMessage(BM_GETCHECK) == BST_CHECKED;
    kOptions.Save();
    m_kAutoStartBox.SendMessage(BM_SETCHECK, kOptions.m_bAutoStart ? BST_CHECKED : BST_UNCHECKED);
    m_kWindowModeBox.SendMessage(BM_SETCHECK, kOptions.m_bWindowMode ? BST_CHECKED : BST_UNCHECKED);
}

void CruncherDlg::ApplySavedLanguage()
{
    std::string kWord = CPatchConfig::GetInstance().GetLanguage();
    if (kWord == "DEFAULT" || kWord.empty())
        kWord = CLauncherPages::LanguageForCodePage(GetACP());
    const int iIndex = CLauncherPages::FindLanguage(kWord);
    if (iIndex >= 0)
        m_iLanguage = iIndex;
}

BOOL CruncherDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam))
    {
    case IDC_START:
    case IDOK:
        if (m_bStartAllowed)
            OnGameStart();
        return TRUE;
    case IDC_EXIT:
        OnExit();
        return TRUE;
    case IDC_AUTOSTART:
    case IDC_WINDOWMODE:
        // The auto check box has toggled itself already.
        SaveOptions();
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CruncherDlg::OnExit()
{
    // The patch manager knows its temporary folder only once a patch run has set its paths; until then there is
    // nothing of its own to remove.
    if (!m_kRuncherMgr.GetTempFolder().empty())
        m_kRuncherMgr.RemoveTempFolder();
    OnOK();
}

void CruncherDlg::OnOK()
{
    EndDialog(IDOK);
}

void CruncherDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == eCloseTimer)
    {
        KillTimer(eCloseTimer);
        OnOK();
        return;
    }
    CDialog::OnTimer(nIDEvent);
}

void CruncherDlg::OnDestroy()
{
    CPatchLogger::GetInstance().SetDisplayCallback(nullptr);
    CDialog::OnDestroy();
}

void CruncherDlg::PatchThread()
{
    RunPatch();
    m_bPatchRunning = false;
    if (m_bEndWithPatchThread && !m_bClosePending && !IsEnded())
        EndDialog(IDCANCEL);
}

void CruncherDlg::RunPatch()
{
    CPatchConfig& kConfig = CPatchConfig::GetInstance();
    kConfig.LoadLanguage();

    // The game client holds this object while it runs; patching under it would replace files in use.
    HANDLE hClient = CreateMutexA(nullptr, TRUE, "Quellar_Taluvesta");
    if (hClient != nullptr && GetLastError() == ERROR_ALREADY_EXISTS)
    {
        ReleaseMutex(hClient);
        CloseHandle(hClient);
        MessageBoxA(m_hWnd, MessageText("Now Game Playing AllGameClose Launcher restart").c_str(), "", MB_OK);
        return;
    }
    if (hClient != nullptr)
        CloseHandle(hClient);

    CUpdateMgr kUpdate("Launcher", "selfupdater.exe");
    if (kUpdate.CheckLauncherUpdate())
    {
        SetStatusText(MessageText("Launcher Patch Restart"), m_kStatusLine);
        Sleep(1000);
        m_bClosePending = true;
        ::SetTimer(m_hWnd, eCloseTimer, 2000, nullptr);
        return;
    }

    if (!kConfig.GetGameFolder().empty())
    {
        CFileInfoList kTimes;
        kTimes.ApplyFileTimes(kConfig.GetGameFolder() + kConfig.GetInitFileTimePath());
    }

    CFileInfoList::SetCompareProgressCallback(&FileProgressThunk);
    bool bInfo = m_kRuncherMgr.CreatePatchInfo();
    while (bInfo)
    {
        CFileInfoList::SetCompareProgressCallback(nullptr);
        uint32_t uiDownloads = 0;
        uint32_t uiTotal = 0;
        m_kRuncherMgr.GetRemainCount(uiDownloads, uiTotal);
        if (uiTotal == 0)
        {
            SetBar(m_kFilesBar, 0, 1, 1);
            m_bStartAllowed = true;
            const std::string kComplete = MessageText("Patch Complete");
            SetStatusText(kComplete, m_kStatusLine);
            SetStatusText(kComplete, m_kSpeedLine);
            m_kStartButton.EnableWindow(TRUE);
            SetBar(m_kFilesBar, 0, 100, 100);
            SetBar(m_kFileBar, 0, 100, 100);
            SaveOptions();
            if (m_kAutoStartBox.SendMessage(BM_GETCHECK) == BST_CHECKED)
                OnGameStart();
            return;
        }
        SetBar(m_kFilesBar, 0, int(std::max<uint32_t>(uiDownloads, 1)), 0);
        m_bDownloadActive = true;
        if (!m_kRuncherMgr.UpdateFiles())
        {
            // The patch manager has reported the failure; the start stays disabled.
            m_bDownloadActive = false;
            return;
        }
        CFileInfoList::SetCompareProgressCallback(&FileProgressThunk);
        bInfo = m_kRuncherMgr.CreatePatchInfo();
    }

    CFileInfoList::SetCompareProgressCallback(nullptr);
    MessageBoxA(m_hWnd, CMessageConvertSystem::GetInstance().ConvertError("Create not Patch File").c_str(), "", MB_OK);
    SetBar(m_kFilesBar, 0, 100, 100);
    SetBar(m_kFileBar, 0, 100, 100);
}

void CruncherDlg::OnProgressReset()
{
    m_kSpeedMeter.Reset();
    m_kFileBar.SendMessage(CXProgressBar::WM_XPB_SETPOS, 0);
    m_kFileBar.RedrawWindow();
}

void CruncherDlg::OnDownloadProgress(uint32_t uiTotal, uint32_t uiDone)
{
    if (!m_bDownloadActive)
        return;
    m_kFileBar.SendMessage(CXProgressBar::WM_XPB_SETPOS, WPARAM(CDownloadSpeedMeter::FilePosition(uiTotal, uiDone)));
    m_kFileBar.RedrawWindow();
    std::string kSpeed;
    if (m_kSpeedMeter.OnProgress(uiDone, GetTickCount(), kSpeed))
        SetStatusText(kSpeed, m_kSpeedLine);
}

void CruncherDlg::OnFileProgress(int iTotal, int iDone)
{
    const DWORD uiNow = GetTickCount();
    if (!m_bFileProgressStarted)
    {
        m_bFileProgressStarted = true;
        m_uiFileProgressTick = uiNow;
        return;
    }
    if (uiNow - m_uiFileProgressTick <= 100)
        return;
    m_uiFileProgressTick = uiNow;
    const int64_t iPosition = int64_t(iDone) * 100 / std::max(iTotal, 1);
    m_kFileBar.SendMessage(CXProgressBar::WM_XPB_SETPOS, WPARAM(iPosition));
    m_kFileBar.RedrawWindow();
    UpdateWindow();
}

void CruncherDlg::OnLogLine(const char* pcLine)
{
    if (pcLine == nullptr)
        return;
    // "<level> : <text>": the level, the separator word, and the rest with its leading blank.
    std::string kLine(pcLine);
    const size_t uiEndOfLine = kLine.find_first_of("\r\n");
    if (uiEndOfLine != std::string::npos)
        kLine.resize(uiEndOfLine);
    const size_t uiLevelEnd = kLine.find(' ');
    const std::string kLevel = kLine.substr(0, uiLevelEnd);
    std::string kRest;
    if (uiLevelEnd != std::string::npos)
    {
        const size_t uiSecond = kLine.find_first_not_of(' ', uiLevelEnd);
        const size_t uiSecondEnd = uiSecond == std::string::npos ? std::string::npos : kLine.find(' ', uiSecond);
        if (uiSecondEnd != std::string::npos)
            kRest = kLine.substr(uiSecondEnd);
    }
    if (kLevel == "LOG_WORK")
    {
        SetStatusText(kRest, m_kStatusLine);
    }
    else if (kLevel == "LOG_DOWNLOAD")
    {
        m_kFilesBar.SendMessage(CXProgressBar::WM_XPB_SETPOS, WPARAM(m_kFilesBar.m_iPosition + 1));
        m_kFilesBar.RedrawWindow();
        Notify();
    }
}

void CruncherDlg::SetStatusText(const std::string& kText, CWnd& kControl)
{
    kControl.SetWindowText(kText.c_str());
    // The text is drawn transparently: the background under the control is repainted with it.
    RECT kRect;
    kControl.GetWindowRect(&kRect);
    POINT kTopLeft = {kRect.left, kRect.top};
    POINT kBottomRight = {kRect.right, kRect.bottom};
    ScreenToClient(m_hWnd, &kTopLeft);
    ScreenToClient(m_hWnd, &kBottomRight);
    const RECT kClient = {kTopLeft.x, kTopLeft.y, kBottomRight.x, kBottomRight.y};
    InvalidateRect(&kClient, TRUE);
    UpdateWindow();
    Notify();
}

void CruncherDlg::OnGameStart()
{
    // The client rebuilds its shader cache at start.
    const std::string kGame = CPatchConfig::GetInstance().GetGameFolder();
    if (!kGame.empty())
    {
        DeleteFolderTree(kGame + "Data/Shader/Generated/");
        std::remove((kGame + "Data/Shader/Generated.pak").c_str());
    }
    if (!m_bStartAllowed)
        return;
    if (m_kRuncherMgr.StartGame())
    {
        m_kStartButton.EnableWindow(FALSE);
        if (!kGame.empty())
        {
            DeleteFolderTree(kGame + "Bin/LogFile");
            DeleteFolderTree(kGame + "Bin/NetLog");
        }
        OnOK();
        return;
    }
    m_kStartButton.EnableWindow(FALSE);
    MessageBoxA(m_hWnd, MessageText("Can not find GamePlay File").c_str(), "", MB_OK);
}

void CruncherDlg::FileProgressThunk(int iTotal, int iDone)
{
    if (ms_pCruncherDlg != nullptr)
        ms_pCruncherDlg->OnFileProgress(iTotal, iDone);
}

void CruncherDlg::LogLineThunk(const char* pcLine)
{
    if (ms_pCruncherDlg != nullptr)
        ms_pCruncherDlg->OnLogLine(pcLine);
}
