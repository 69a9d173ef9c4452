/*
 * Shows the skinned launcher window, brings the game up to date on a background thread and starts
 * it once nothing remains to be patched. OnInitDialog takes the instance lock, builds and skins
 * the controls, registers the progress and log callbacks, and starts the patch thread last. That
 * thread runs RunPatch; comparisons, downloads and log lines come back through the callbacks and
 * move the two bars and the two status lines. m_bStartAllowed links both sides: the patch thread
 * sets it, and the start command and OnGameStart obey it. The patch thread must be joined before
 * the dialog's members are destroyed.
 */
#include "CruncherDlg.h"

#include <algorithm>
#include <cstdlib>

#include <winnls.h>

#include "CFileInfoList.h"
#include "CLauncherOptions.h"
#include "CLauncherPages.h"
#include "CLauncherSkin.h"
#include "CMessageConvertSystem.h"
#include "CPatchConfig.h"
#include "CPatchLogger.h"
#include "CUpdateMgr.h"
#include "PatchPath.h"
#include "PatchProcess.h"
#include "PatchPrograms.h"

// Set in OnInitDialog once the instance lock is held, and cleared by the destructor only if it
// still points to that dialog. A dialog refused by the lock therefore never replaces or clears it.
CruncherDlg* CruncherDlg::ms_pCruncherDlg = nullptr;

namespace
{
std::string MessageText(const std::string& kKey)
{
    return CMessageConvertSystem::GetInstance().Convert(kKey);
}

// One child window to create: window class, style, control number, and position and size in pixels
// of the dialog's client area.
struct ControlLayout
{
    const char* m_pcClass;
    DWORD m_uiStyle;
    int m_iId;
    int x, y, cx, cy;
};

const COLORREF g_uiDialogColor = RGB(0, 37, 67);
} // namespace

CruncherDlg::CruncherDlg() : CDialog(IDD), m_kFilesBar(10, 0), m_kFileBar(10, 0)
{
    m_iInitialWidth = eWidth;
    m_iInitialHeight = eHeight;
}

CruncherDlg::~CruncherDlg()
{
    // The thread works on this object's members and controls, so it has to end before anything
    // below is released.
    WaitPatchThread();
    // The controls' objects go before the base class would destroy the window: destroy it while they are bound.
    if (m_hWnd != nullptr)
        DestroyWindow();
    if (ms_pCruncherDlg == this)
        ms_pCruncherDlg = nullptr;
    if (m_hInstanceMutex != nullptr)
        CloseHandle(m_hInstanceMutex);
    // OnDestroy may have closed these handles already; closed slots are set to null, so a second
    // pass does nothing.
    CloseLinkProcesses();
    if (m_hBackground != nullptr)
        DeleteObject(m_hBackground);
    // The status lines were given this font, so it is deleted only after the window and its
    // controls are gone.
    if (m_hStatusFont != nullptr)
        DeleteObject(m_hStatusFont);
}

// Joins at most once: after a join the thread is no longer joinable, so both the application and
// the destructor may call this. It must not be called on the patch thread itself, which would wait
// for its own end.
void CruncherDlg::WaitPatchThread()
{
    if (m_kPatchThread.joinable())
        m_kPatchThread.join();
}

// Returns an empty string when no game folder is known, instead of a path relative to the current
// directory.
std::string CruncherDlg::SettingFolder() const
{
    const std::string kGame = CPatchConfig::GetInstance().GetGameFolder();
    return kGame.empty() ? std::string() : kGame + "Bin/Setting/";
}

BOOL CruncherDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(5));
    SendMessage(WM_SETICON, 1, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, 0, reinterpret_cast<LPARAM>(m_hIcon));

    // The instance name carries the installation, as the updater waits for it.
    const std::string kLockName = MakeInstanceLockName("Launcher", CPatchConfig::GetInstance().GetGameFolder());
    // An existing mutex still yields a valid handle, so a second launcher is recognised by the
    // last error, which must be read before another system call changes it. That handle is closed
    // too, or this process would help keep the name alive.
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

    // The static callback thunks find the dialog through this pointer, so it is set before they
    // are registered and before the patch thread starts.
    ms_pCruncherDlg = this;
    SetWindowText("Taluvesta Launcher");
    CInternetConnectMgr& kConnect = m_kRuncherMgr.GetConnectMgr();
    kConnect.SetRequestCallback([this] { OnProgressReset(); });
    kConnect.SetProgressCallback([this](uint32_t uiTotal, uint32_t uiDone, uint32_t)
                                 { OnDownloadProgress(uiTotal, uiDone); });
    SetWindowPos(nullptr, 0, 0, eWidth, eHeight, SWP_NOMOVE | SWP_NOZORDER);
    // A window made at this size already got no size change: its background and shape are chosen here.
    if (m_hBackground == nullptr)
        ChooseBackground();

    if (!CreateControls())
        return FALSE;
    SetStatusText("In Preparation", m_kStatusLine);
    SetStatusText("", m_kSpeedLine);
    // Language 0 gives the buttons their places and bitmaps first. ApplySavedLanguage may find no
    // matching language, and this skin then stays.
    ApplySkin(0);
    m_kStartButton.EnableWindow(FALSE);
    m_kExitButton.SetWindowText("");
    m_kExitButton.SetBitmaps(CLauncherSkin::eExitHover, CLauncherSkin::eTransparent, CLauncherSkin::eExitNormal,
                             CLauncherSkin::eTransparent);
    m_kAutoStartBox.m_nUncheckedBitmap = CLauncherSkin::eAutoStartUnchecked;
    m_kAutoStartBox.m_nCheckedBitmap = CLauncherSkin::eAutoStartChecked;
    m_kWindowModeBox.m_nUncheckedBitmap = CLauncherSkin::eWindowModeUnchecked;
    m_kWindowModeBox.m_nCheckedBitmap = CLauncherSkin::eWindowModeChecked;
    for (int i = 0; i < eFlagCount; ++i)
    {
        m_akFlags[i].m_nUncheckedBitmap = CLauncherSkin::GetFlagBitmap(i, false);
        m_akFlags[i].m_nCheckedBitmap = CLauncherSkin::GetFlagBitmap(i, true);
        m_akFlags[i].SetCheck(0);
    }
    m_hStatusFont = CreateFontA(10, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Gothic");
    m_kSpeedLine.SetFont(m_hStatusFont);
    m_kStatusLine.SetFont(m_hStatusFont);
    SetupBars();
    CPatchLogger::GetInstance().SetDisplayCallback(&LogLineThunk);
    LoadOptions();
    m_kLanguageBox.ShowWindow(SW_HIDE);
    ApplySavedLanguage();

    // The news, release-notes and banner panes: the first pages, then the pages of the saved language.
    const std::string kSettingFile = CPatchConfig::GetInstance().GetSettingFilePath();
    if (!kSettingFile.empty())
        m_kPages.Load(kSettingFile);
    m_kBrowsers.ShowInitialPages(m_kPages);
    m_kBrowsers.NavigateByLanguage(m_kPages, m_iLanguage);

    // Started last, because the thread writes to the controls, bars and status lines and relies on
    // the callbacks set up above.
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
    const DWORD uiCheck = uiChild | BS_AUTOCHECKBOX;
    // The rows pair by position with apkControls below. The assertion compares only the lengths,
    // so a row moved in one array must be moved in the other, or an object is bound to the wrong
    // control.
    const ControlLayout akLayouts[] = {
        {"Button", uiChild | BS_PUSHBUTTON | WS_DISABLED, IDC_START, 859, 465, 110, 110},
        {"Button", uiChild | BS_PUSHBUTTON, IDC_HOMEPAGE, 29, 465, 110, 110},
        {"Button", uiChild | BS_PUSHBUTTON, IDC_MANUAL, 151, 258, 107, 40},
        {"Button", uiChild | BS_PUSHBUTTON, IDC_EVENT, 270, 258, 107, 40},
        {"Button", uiChild | BS_PUSHBUTTON, IDC_EVENT2, 389, 258, 107, 40},
        {"Button", uiChild | BS_PUSHBUTTON, IDC_FAQ, 508, 258, 107, 40},
        {"Button", uiChild | BS_PUSHBUTTON, IDC_EXIT, 976, 13, 12, 12},
        {"Static", uiChild, IDC_FILE_BAR, 151, 419, 695, 7},
        {"Static", uiChild, IDC_FILES_BAR, 151, 430, 695, 7},
        {"Static", uiChild | SS_RIGHT, IDC_STATUS, 380, 444, 120, 10},
        {"Static", uiChild | SS_RIGHT, IDC_SPEED, 500, 444, 120, 10},
        {"Button", uiCheck, IDC_AUTOSTART, 29, 258, 111, 19},
        {"Button", uiCheck, IDC_WINDOWMODE, 29, 279, 111, 19},
        {"ComboBox", uiChild | CBS_DROPDOWN, IDC_LANGUAGE_BOX, 29, 300, 111, 19},
    };
    CWnd* apkControls[] = {&m_kStartButton, &m_kHomepageButton, &m_kManualButton,  &m_kEventButton, &m_kEvent2Button,
                           &m_kFaqButton,   &m_kExitButton,     &m_kFileBar,       &m_kFilesBar,    &m_kStatusLine,
                           &m_kSpeedLine,   &m_kAutoStartBox,   &m_kWindowModeBox, &m_kLanguageBox};
    static_assert(std::size(akLayouts) == std::size(apkControls));
    // Creates the plain system control, then binds the C++ object to it by subclassing, so the
    // object's own painting and message handling take over. Failure of either step makes
    // CreateControls return false, and no patch thread is started.
    auto create = [this](const ControlLayout& kLayout, CWnd& kControl)
    {
        HWND hControl =
            CreateWindowExA(0, kLayout.m_pcClass, "", kLayout.m_uiStyle, kLayout.x, kLayout.y, kLayout.cx, kLayout.cy,
                            m_hWnd, reinterpret_cast<HMENU>(INT_PTR(kLayout.m_iId)), nullptr, nullptr);
        return hControl != nullptr && kControl.SubclassWindow(hControl);
    };
    for (size_t i = 0; i < std::size(akLayouts); ++i)
        if (!create(akLayouts[i], *apkControls[i]))
            return false;
    // Flags stand 99 pixels apart: flag 0 starts at x = 151 and flag 6 at 151 + 594 = 745, ending
    // at 810. Their control numbers run on from IDC_FIRST_FLAG, which lets OnCommand turn a number
    // back into a language index.
    for (int i = 0; i < eFlagCount; ++i)
        if (!create({"Button", uiCheck, IDC_FIRST_FLAG + i, 151 + 99 * i, 465, 65, 25}, m_akFlags[i]))
            return false;
    return m_kBrowsers.CreatePanes(m_hWnd);
}

void CruncherDlg::LayOutButton(CXButton& kButton, int x, int y, int cx, int cy, UINT nNormal, UINT nHover)
{
    kButton.SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_SHOWWINDOW);
    kButton.SetWindowText("");
    // SetBitmaps takes the hover picture first, while this method's parameters name the normal one
    // first. eTransparent is the colour key for both pictures.
    kButton.SetBitmaps(nHover, CLauncherSkin::eTransparent, nNormal, CLauncherSkin::eTransparent);
}

void CruncherDlg::ApplySkin(int iLanguage)
{
    const CLauncherSkin::ButtonSet& kSet = CLauncherSkin::GetButtonSet(iLanguage);
    LayOutButton(m_kHomepageButton, 29, 465, 110, 110, kSet.m_nHomepageNormal, kSet.m_nHomepageHover);
    LayOutButton(m_kStartButton, 859, 465, 110, 110, kSet.m_nStartNormal, kSet.m_nStartHover);
    m_kStartButton.SetBitmapDisabled(kSet.m_nStartDisabled, CLauncherSkin::eTransparent);
    LayOutButton(m_kManualButton, 151, 258, 107, 40, kSet.m_nManualNormal, kSet.m_nManualHover);
    LayOutButton(m_kEventButton, 270, 258, 107, 40, kSet.m_nEventNormal, kSet.m_nEventHover);
    LayOutButton(m_kEvent2Button, 389, 258, 107, 40, kSet.m_nEvent2Normal, kSet.m_nEvent2Hover);
    LayOutButton(m_kFaqButton, 508, 258, 107, 40, kSet.m_nFaqNormal, kSet.m_nFaqHover);
}

void CruncherDlg::ChooseBackground()
{
    // The fourth number drawn after seeding with the tick count, in the range 0 to 32767.
    std::srand(GetTickCount());
    int r = 0;
    for (int i = 0; i < 4; ++i)
        r = std::rand() & 0x7FFF;
    // Scales 0 to 32767 down to an index from 0 to 5: r = 20000 gives 60000 / 16384 = 3, and r =
    // 32767 gives 5. An index at or above eBackgroundCount falls back to the first background.
    const int iIndex = r * 3 / 16384;
    const UINT nNumber = iIndex >= 0 && iIndex < CLauncherSkin::eBackgroundCount
                             ? UINT(CLauncherSkin::eFirstBackground + iIndex)
                             : UINT(CLauncherSkin::eFirstBackground);
    HBITMAP hBitmap = LoadBitmapA(nullptr, MAKEINTRESOURCEA(nNumber));
    if (hBitmap == nullptr)
        return; // no skin: the window keeps its plain look and rectangle
    // The old bitmap is released only once the new one has loaded, so a failed load keeps the
    // current background and shape.
    if (m_hBackground != nullptr)
        DeleteObject(m_hBackground);
    m_hBackground = hBitmap;
    m_nBackground = nNumber;

    // The window's shape: every run of non-magenta pixels of a row becomes a one-pixel-high rectangle.
    BITMAP kInfo = {};
    GetObjectA(hBitmap, sizeof(kInfo), &kInfo);
    HDC hMem = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hMem, hBitmap);
    HRGN hRegion = CreateRectRgn(0, 0, 0, 0);
    HRGN hRun = CreateRectRgn(0, 0, 0, 0);
    // Right and bottom edges of a region rectangle are exclusive. A row that is magenta except for
    // pixels 10 to 989 adds the rectangle from x = 10 to x = 990, one pixel high. A row that is
    // wholly magenta adds nothing.
    for (int y = 0; y < kInfo.bmHeight; ++y)
    {
        int x = 0;
        while (x < kInfo.bmWidth)
        {
            while (x < kInfo.bmWidth && GetPixel(hMem, x, y) == CLauncherSkin::eTransparent)
                ++x;
            const int iStart = x;
            while (x < kInfo.bmWidth && GetPixel(hMem, x, y) != CLauncherSkin::eTransparent)
                ++x;
            if (x > iStart)
            {
                SetRectRgn(hRun, iStart, y, x, y + 1);
                CombineRgn(hRegion, hRegion, hRun, RGN_OR);
            }
        }
    }
    DeleteObject(hRun);
    SelectObject(hMem, hOld);
    DeleteDC(hMem);
    // The system owns the region once it is set on the window, so hRegion is not deleted here,
    // unlike hRun.
    SetWindowRgn(hRegion, TRUE);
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
    // A single block replaces the ten given in the constructor, so a bar fills as one continuous
    // strip. Both bars begin full, at 100 of 100.
    for (CXProgressBar* pkBar : {&m_kFilesBar, &m_kFileBar})
    {
        pkBar->SendMessage(CXProgressBar::WM_XPB_SETCOUNT, 1);
        pkBar->SendMessage(CXProgressBar::WM_XPB_SETMODE, CXProgressBar::eModeProgress);
        SetBar(*pkBar, 0, 100, 100);
    }
}

// The range goes in before the position, so that the position is meant in the new range. Only the
// files bar records its upper end and notifies the observer, since the display state reports a
// range for that bar alone.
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

// The observer runs on the thread that made the change, often the patch thread, and receives a
// fresh copy of the texts and positions.
void CruncherDlg::Notify()
{
    if (m_pfnObserver)
        m_pfnObserver(GetDisplayState());
}

void CruncherDlg::LoadOptions()
{
    CLauncherOptions kOptions(SettingFolder());
    kOptions.m_bWindowMode = m_kWindowModeBox.GetCheck() != 0;
    kOptions.Load();
    m_kAutoStartBox.SetCheck(kOptions.m_bAutoStart ? 1 : 0);
    m_kWindowModeBox.SetCheck(kOptions.m_bWindowMode ? 1 : 0);
    m_kAutoStartBox.Invalidate(FALSE);
    m_kWindowModeBox.Invalidate(FALSE);
}

// Both boxes are written whichever one changed. Loading again afterwards makes the boxes show what
// the options object reads back.
void CruncherDlg::SaveOptions()
{
    CLauncherOptions kOptions(SettingFolder());
    kOptions.m_bAutoStart = m_kAutoStartBox.GetCheck() != 0;
    kOptions.m_bWindowMode = m_kWindowModeBox.GetCheck() != 0;
    kOptions.Save();
    LoadOptions();
}

// With no language chosen, the system's ANSI code page selects one. A word that is not in the
// language list gives a negative index, and then no flag is checked and the skin of language 0
// remains.
void CruncherDlg::ApplySavedLanguage()
{
    std::string kWord = CPatchConfig::GetInstance().GetLanguage();
    if (kWord == "DEFAULT" || kWord.empty())
        kWord = CLauncherPages::LanguageForCodePage(GetACP());
    const int iIndex = CLauncherPages::FindLanguage(kWord);
    if (iIndex >= 0)
        ShowLanguage(iIndex);
}

// Checks exactly the flag of this language, unchecks the others and swaps the button bitmaps. It
// neither stores the choice nor loads pages; OnLanguageFlag does both after calling it.
void CruncherDlg::ShowLanguage(int iLanguage)
{
    m_iLanguage = iLanguage;
    for (int i = 0; i < eFlagCount; ++i)
    {
        m_akFlags[i].SetCheck(i == iLanguage ? 1 : 0);
        m_akFlags[i].Invalidate(FALSE);
    }
    ApplySkin(iLanguage);
    const RECT kFlags = {151, 465, 846, 490};
    InvalidateRect(&kFlags, FALSE);
}

void CruncherDlg::OnLanguageFlag(int iLanguage)
{
    CPatchConfig& kConfig = CPatchConfig::GetInstance();
    // A flag that is already checked only has the current language stored again; the skin and the
    // browser panes are left alone.
    if (m_akFlags[iLanguage].GetCheck() != 0)
    {
        kConfig.SetLanguage(CLauncherPages::GetLanguageWord(m_iLanguage));
        return;
    }
    ShowLanguage(iLanguage);
    kConfig.SetLanguage(CLauncherPages::GetLanguageWord(iLanguage));
    m_kBrowsers.NavigateByLanguage(m_kPages, m_iLanguage);
}

void CruncherDlg::OpenLink(CLauncherPages::Link eLink)
{
    // A link whose browser still runs is not opened again; the second event and FAQ links share a slot.
    static_assert(CLauncherPages::eEvent2 + 1 == eLinkSlotCount);
    // The assertion fixes eEvent2 at 3, so FAQ uses slot 3 as well: FAQ does not open while the
    // browser of the second event link runs, nor the other way round.
    const int iSlot = eLink == CLauncherPages::eFaq ? CLauncherPages::eEvent2 : eLink;
    // A reference into the array, so the assignment at the end stores the new process handle in
    // its slot and replaces the one just closed.
    HANDLE& hProcess = m_ahLinkProcesses[iSlot];
    if (hProcess != nullptr)
    {
        DWORD uiExitCode = 0;
        if (GetExitCodeProcess(hProcess, &uiExitCode) && uiExitCode == STILL_ACTIVE)
            return;
        CloseHandle(hProcess);
    }
    hProcess = CLauncherBrowsers::OpenLink(m_kPages, eLink, m_iLanguage, m_hWnd);
}

void CruncherDlg::CloseLinkProcesses()
{
    for (HANDLE& hProcess : m_ahLinkProcesses)
    {
        if (hProcess != nullptr)
            CloseHandle(hProcess);
        hProcess = nullptr;
    }
}

BOOL CruncherDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int iId = LOWORD(wParam);
    if (iId >= IDC_FIRST_FLAG && iId < IDC_FIRST_FLAG + eFlagCount)
    {
        OnLanguageFlag(iId - IDC_FIRST_FLAG);
        return TRUE;
    }
    switch (iId)
    {
    case IDC_START:
    case IDOK:
        // The Enter key reaches the dialog as IDOK even while the start button is disabled, so the
        // flag is tested here. Returning TRUE also keeps Enter from closing the dialog through the
        // base class.
        if (m_bStartAllowed)
            OnGameStart();
        return TRUE;
    case IDC_EXIT:
        OnExit();
        return TRUE;
    case IDC_AUTOSTART:
    case IDC_WINDOWMODE:
    {
        CImageButton& kBox = iId == IDC_AUTOSTART ? m_kAutoStartBox : m_kWindowModeBox;
        kBox.SetCheck(kBox.GetCheck() != 0 ? 0 : 1);
        SaveOptions();
        return TRUE;
    }
    case IDC_HOMEPAGE:
        OpenLink(CLauncherPages::eHomepage);
        return TRUE;
    case IDC_MANUAL:
        OpenLink(CLauncherPages::eManual);
        return TRUE;
    case IDC_EVENT:
        OpenLink(CLauncherPages::eEvent);
        return TRUE;
    case IDC_EVENT2:
        OpenLink(CLauncherPages::eEvent2);
        return TRUE;
    case IDC_FAQ:
        OpenLink(CLauncherPages::eFaq);
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

void CruncherDlg::OnPaint()
{
    // Constructed before any early return, because it validates the update region; without that
    // the system would keep sending paint messages.
    CPaintDC kPaint(this);
    if (IsIconic(m_hWnd))
    {
        RECT kClient;
        GetClientRect(&kClient);
        const int x = (kClient.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (kClient.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
        DrawIcon(kPaint.m_hDC, x, y, m_hIcon);
        return;
    }
    if (m_hBackground == nullptr)
        return;
    CDC kMem;
    if (!kMem.CreateCompatibleDC(&kPaint))
        return;
    HGDIOBJ hOld = kMem.SelectObject(m_hBackground);
    kPaint.BitBlt(0, 0, eWidth, eHeight, &kMem, 0, 0, SRCCOPY);
    // The bitmap must leave the memory context again, since a bitmap still selected into one
    // cannot be deleted when ChooseBackground replaces it.
    kMem.SelectObject(hOld);
}

BOOL CruncherDlg::OnEraseBkgnd(CDC* pDC)
{
    RECT kClient;
    GetClientRect(&kClient);
    pDC->FillSolidRect(&kClient, g_uiDialogColor);
    return TRUE;
}

void CruncherDlg::OnSize(UINT nType, int cx, int cy)
{
    Default();
    ChooseBackground();
}

LRESULT CruncherDlg::OnNcHitTest(POINT kPoint)
{
    // The window has no caption: it is dragged from anywhere in its client area.
    const LRESULT lHit = Default();
    return lHit == HTCLIENT ? HTCAPTION : lHit;
}

// Static controls get transparent text and a hollow brush, so the skin shows through behind the
// status lines. Old text is therefore not erased by the control itself; SetStatusText has the
// dialog repaint that area. The brush is a stock object and needs no deletion.
HBRUSH CruncherDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor != CTLCOLOR_STATIC)
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    pDC->SetBkColor(g_uiDialogColor);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(255, 255, 255));
    return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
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
    // The patch thread can still be logging while the window goes away, so its lines are detached
    // from the controls first.
    CPatchLogger::GetInstance().SetDisplayCallback(nullptr);
    CloseLinkProcesses();
    CDialog::OnDestroy();
}

void CruncherDlg::PatchThread()
{
    RunPatch();
    m_bPatchRunning = false;
    // IsEnded covers a run that has already closed the dialog, as an automatic game start does
    // with IDOK; a second EndDialog would replace that result with IDCANCEL.
    if (m_bEndWithPatchThread && !m_bClosePending && !IsEnded())
        EndDialog(IDCANCEL);
}

// Alternates between building the list of outstanding files and fetching them until a fresh list
// is empty. Success is thus confirmed by a new comparison and not assumed from the download. With
// 12 files to fetch, the first pass runs the files bar from 0 to 12, and the second finds a total
// of 0 and allows the start. A failed list or a failed update ends the run as failed.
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
    // Closing the only handle destroys the object, so this test does not leave behind the very
    // mutex it looks for.
    if (hClient != nullptr)
        CloseHandle(hClient);

    CUpdateMgr kUpdate("Launcher", GetUpdaterProgramName());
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

    // The comparison and the downloads share the file bar, so comparison progress is connected
    // only while CreatePatchInfo runs and disconnected before files are fetched.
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
            // Set before the button is enabled and before the automatic start below, because both
            // OnCommand and OnGameStart refuse to act without it.
            m_bStartAllowed = true;
            const std::string kComplete = MessageText("Patch Complete");
            SetStatusText(kComplete, m_kStatusLine);
            SetStatusText(kComplete, m_kSpeedLine);
            m_kStartButton.EnableWindow(TRUE);
            SetBar(m_kFilesBar, 0, 100, 100);
            SetBar(m_kFileBar, 0, 100, 100);
            SaveOptions();
            if (m_kAutoStartBox.GetCheck() != 0)
                OnGameStart();
            return;
        }
        // Files can remain with nothing to download; the upper end is then 1 instead of 0, so the
        // range is never empty.
        SetBar(m_kFilesBar, 0, int(std::max<uint32_t>(uiDownloads, 1)), 0);
        m_bDownloadActive = true;
        if (!m_kRuncherMgr.UpdateFiles())
        {
            // The patch manager has logged the details; the dialog shows the failure and the start stays disabled.
            m_bDownloadActive = false;
            ShowPatchFailure("File Update");
            return;
        }
        CFileInfoList::SetCompareProgressCallback(&FileProgressThunk);
        bInfo = m_kRuncherMgr.CreatePatchInfo();
    }

    CFileInfoList::SetCompareProgressCallback(nullptr);
    MessageBoxA(m_hWnd, CMessageConvertSystem::GetInstance().ConvertError("Create not Patch File").c_str(), "", MB_OK);
    SetBar(m_kFilesBar, 0, 100, 100);
    SetBar(m_kFileBar, 0, 100, 100);
    ShowPatchFailure("Create not Patch File");
}

void CruncherDlg::ShowPatchFailure(const std::string& kKey)
{
    // Set before the texts, so an observer notified by them can already see the failure. The
    // application turns this flag into exit code 1.
    m_bPatchFailed = true;
    const std::string kText = CMessageConvertSystem::GetInstance().ConvertError(kKey);
    SetStatusText(kText, m_kStatusLine);
    SetStatusText(kText, m_kSpeedLine);
}

void CruncherDlg::OnProgressReset()
{
    m_kSpeedMeter.Reset();
    m_kFileBar.SendMessage(CXProgressBar::WM_XPB_SETPOS, 0);
    m_kFileBar.RedrawWindow();
}

// Ignored until the first UpdateFiles call is about to begin, so transfers made while the first
// patch list is built do not move the file bar. The speed line changes only when the meter reports
// a new text.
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
    // The first call only starts the clock. After that, calls within 100 ms of the last redraw are
    // dropped, so comparing many small files is not slowed by painting.
    if (!m_bFileProgressStarted)
    {
        m_bFileProgressStarted = true;
        m_uiFileProgressTick = uiNow;
        return;
    }
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x00000060
    // the difference is 112, so the bar is redrawn.
    if (uiNow - m_uiFileProgressTick <= 100)
        return;
    m_uiFileProgressTick = uiNow;
    // 50 of 200 gives 25. The product is 64-bit because iDone * 100 would overflow an int above
    // 21474836, and a total of 0 is divided as 1.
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
    // "LOG_WORK : Checking files" gives the level "LOG_WORK", skips the word ":" and leaves "
    // Checking files". A line without a blank is all level, and a line with fewer than two blanks
    // after its words leaves the rest empty.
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
        // Each download line counts as one file, so the bar moves one step within the range
        // RunPatch set from the download count. Lines of other levels change nothing.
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
    // The control's rectangle comes in screen coordinates and is converted, since InvalidateRect
    // expects the dialog's client coordinates.
    kControl.GetWindowRect(&kRect);
    POINT kTopLeft = {kRect.left, kRect.top};
    POINT kBottomRight = {kRect.right, kRect.bottom};
    ScreenToClient(m_hWnd, &kTopLeft);
    ScreenToClient(m_hWnd, &kBottomRight);
    const RECT kClient = {kTopLeft.x, kTopLeft.y, kBottomRight.x, kBottomRight.y};
    InvalidateRect(&kClient, TRUE);
    // Repaints at once instead of waiting for the message loop, so the text is visible before the
    // caller goes on to a long step or a sleep.
    UpdateWindow();
    Notify();
}

void CruncherDlg::OnGameStart()
{
    // The client rebuilds its shader cache at start.
    const std::string kGame = CPatchConfig::GetInstance().GetGameFolder();
    // Without a game folder these paths would be relative and would delete from the current
    // directory.
    if (!kGame.empty())
    {
        DeleteFolderTree(kGame + "Data/Shader/Generated/");
        std::remove((kGame + "Data/Shader/Generated.pak").c_str());
    }
    if (!m_bStartAllowed)
        return;
    if (m_kRuncherMgr.StartGame())
    {
        // Disabled on both outcomes. After a successful start the dialog closes; after a failed
        // one it stays open with the message.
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

// The callback is a plain function without an object, so the dialog is looked up here. The null
// test covers calls that come when no dialog is registered.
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
