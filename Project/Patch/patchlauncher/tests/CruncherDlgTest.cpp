// The launcher dialog run headless against a loopback release tree: the two single-instance refusals, the patch
// run with its progress display, the game start's clean-up and failure, and an end-to-end run that starts a
// stand-in client in a game folder with blanks.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include <winbase.h>
#include <winerror.h>

#include "CruncherDlg.h"
#include "TestPaths.h"

#include "PatchProcess.h"
#include "PatchServerFixture.h"
#include "WebPaneSupport.h"
#include <WebDetail.h>
#include <Win32WindowDetail.h>

namespace
{
// Runs the launcher dialog against a test server and checks its message boxes, display states,
// windows and files, and the requests the server saw. SetUp publishes a launcher list without
// files and a release of two small files. Run then creates the dialog, waits for its patch thread
// and pumps the messages left over, so a test body sees the settled result. Tests that need
// another starting point, such as a held mutex, other settings or files already in place, prepare
// it before they call Run.
class CruncherDlgTest : public PatchServerFixture
{
protected:
    void SetUp() override
    {
        PatchServerFixture::SetUp();
        PublishLauncher({});
        m_kFiles = {
            {"Data/UI/y.ini", "new=2", FileTimeOfUnix(1700000000)},
            {"Data/UI/z.ini", "z=1", FileTimeOfUnix(1700000000)},
        };
        PublishRelease(m_kFiles, "20240101 release");
    }

    // Creates the dialog, lets the patch thread finish and runs the messages it left.
    void Run(CruncherDlg& kDialog)
    {
        // The observer is set before Create so that the states shown from the start of the patch
        // run are recorded too.
        kDialog.SetDisplayObserver(
            [this](const CruncherDlg::DisplayState& kState)
            {
                std::lock_guard<std::mutex> kGuard(m_kStatesMutex);
                m_kStates.push_back(kState);
            });
        ASSERT_TRUE(kDialog.Create(CruncherDlg::eWidth, CruncherDlg::eHeight));
        // Waiting comes before pumping: messages the thread posts just before it ends are then
        // already queued and get handled here.
        kDialog.WaitPatchThread();
        kDialog.PumpPendingMessages();
    }

    std::vector<PublishedFile> m_kFiles;
    // Guards m_kStates while the patch thread may still run. The tests read the list without it,
    // but only after Run has waited for that thread.
    std::mutex m_kStatesMutex;
    std::vector<CruncherDlg::DisplayState> m_kStates;
};

TEST_F(CruncherDlgTest, ASecondLauncherOfTheInstallationRefusesToRun)
{
    // This handle plays the first launcher. The mutex is not owned, so its mere existence is what
    // makes the dialog refuse, and its name is derived from the game folder.
    HANDLE hFirst = CreateMutexA(nullptr, FALSE, MakeInstanceLockName("Launcher", Game()).c_str());
    ASSERT_NE(hFirst, nullptr);
    {
        CruncherDlg kDialog;
        Run(kDialog);
        EXPECT_TRUE(kDialog.IsEnded());
        EXPECT_EQ(ms_kBoxes, std::vector<std::string>{"Launcher is already being executed!"});
    }
    // The refusal comes before any contact with the server.
    EXPECT_TRUE(m_kServer.GetRequests().empty());
    CloseHandle(hFirst);
}

TEST_F(CruncherDlgTest, ARunningClientStopsThePatchRunAndKeepsTheStartDisabled)
{
    // The named mutex stands for a running client. This thread owns it from the start, hence the
    // ReleaseMutex before the handle is closed.
    HANDLE hClient = CreateMutexA(nullptr, TRUE, "Quellar_Taluvesta");
    ASSERT_NE(hClient, nullptr);
    CruncherDlg kDialog;
    Run(kDialog);
    EXPECT_EQ(ms_kBoxes, std::vector<std::string>{"Now Game Playing AllGameClose Launcher restart"});
    // Unlike the refusal of a second launcher, this one leaves the dialog open with its start
    // button disabled.
    EXPECT_FALSE(kDialog.IsEnded());
    EXPECT_FALSE(kDialog.IsStartAllowed());
    EXPECT_FALSE(kDialog.GetStartButton().IsWindowEnabled());
    EXPECT_EQ(kDialog.GetDisplayState().m_kStatus, "In Preparation");
    EXPECT_TRUE(m_kServer.GetRequests().empty());
    ReleaseMutex(hClient);
    CloseHandle(hClient);
}

TEST_F(CruncherDlgTest, PatchesStepByFileThenCompletesAndEnablesTheStart)
{
    CruncherDlg kDialog;
    Run(kDialog);
    EXPECT_TRUE(ms_kBoxes.empty());
    EXPECT_EQ(Read(Game() + "Data/UI/y.ini"), "new=2");
    EXPECT_EQ(Read(Game() + "Data/UI/z.ini"), "z=1");
    EXPECT_TRUE(kDialog.IsStartAllowed());
    EXPECT_TRUE(kDialog.GetStartButton().IsWindowEnabled());
    EXPECT_FALSE(kDialog.IsEnded());
    const CruncherDlg::DisplayState kState = kDialog.GetDisplayState();
    EXPECT_EQ(kState.m_kStatus, "Patch Complete");
    EXPECT_EQ(kState.m_kSpeed, "Patch Complete");

    // The news pane ends on the page of the dialog's language.
    CLauncherPages kPages;
    const std::string kNews = kPages.GetNewsAddress(kDialog.GetLanguageIndex());
    bool bNewsShown = false;
    for (const auto& kNavigation : detail::GetWebNavigations())
        bNewsShown = bNewsShown || kNavigation.kAddress == kNews;
    EXPECT_TRUE(bNewsShown);

    // The files bar counts every logged download: set to the two files, it steps once per file (the list
    // downloads before and after count as well), then shows 1 of 1 and full.
    std::vector<std::pair<int, int>> kBar;
    // States that differ only in their texts repeat the same bar values. Dropping consecutive
    // repeats leaves just the bar's movements, so the three steps can be searched for as one
    // unbroken run.
    for (const CruncherDlg::DisplayState& kShown : m_kStates)
        if (kBar.empty() || kBar.back() != std::make_pair(kShown.m_iFilesPosition, kShown.m_iFilesHigh))
            kBar.emplace_back(kShown.m_iFilesPosition, kShown.m_iFilesHigh);
    const std::vector<std::pair<int, int>> kSteps = {{0, 2}, {1, 2}, {2, 2}};
    EXPECT_NE(std::search(kBar.begin(), kBar.end(), kSteps.begin(), kSteps.end()), kBar.end());
    // Guards the index below: with fewer than two entries, size() - 2 would wrap around or back()
    // would have nothing to read.
    ASSERT_GE(kBar.size(), 2u);
    EXPECT_EQ(kBar[kBar.size() - 2], std::make_pair(1, 1));
    EXPECT_EQ(kBar.back(), std::make_pair(100, 100));
}

TEST_F(CruncherDlgTest, TheStartCleansTheShaderCacheAndReportsAMissingClient)
{
    CruncherDlg kDialog;
    Write(Game() + "Data/Shader/Generated/a.fx", "cache");
    Write(Game() + "Data/Shader/Generated.pak", "cache");
    Write(Game() + "Bin/LogFile/old.txt", "log");

    // Before the patch run completes, the start only cleans the cache.
    kDialog.OnGameStart();
    EXPECT_FALSE(std::filesystem::exists(Game() + "Data/Shader/Generated"));
    EXPECT_FALSE(std::filesystem::exists(Game() + "Data/Shader/Generated.pak"));
    EXPECT_TRUE(ms_kBoxes.empty());

    Run(kDialog);
    ASSERT_TRUE(kDialog.IsStartAllowed());
    // Sends the command of the start button, so the start passes through the dialog's message
    // handling instead of a direct call.
    kDialog.SendMessage(WM_COMMAND, CruncherDlg::IDC_START);
    // The release holds only two data files and the test installs no client, so the start finds no
    // program to run.
    EXPECT_EQ(ms_kBoxes, std::vector<std::string>{"Can not find GamePlay File"});
    EXPECT_FALSE(kDialog.GetStartButton().IsWindowEnabled());
    EXPECT_FALSE(kDialog.IsEnded());
    // The log folder outlives a failed start. The end-to-end test below shows it removed once the
    // client does start.
    EXPECT_TRUE(std::filesystem::exists(Game() + "Bin/LogFile/old.txt"));
}

TEST_F(CruncherDlgTest, EndToEndPatchesThenStartsTheClientInAFolderWithBlanks)
{
    const std::string kGame = Root() + "/My Game/";
    std::filesystem::create_directories(kGame + "Bin/Setting");
    // Moves the installation to the folder with the blank. It must be set before the dialog is
    // created, as must the settings and the client below.
    SetProgramPathOverride(kGame + "Bin/patchlauncher");
    // With AUTOSTART=1 the client starts after patching without any click, which is why Run alone
    // is enough to end the dialog.
    Write(kGame + "Bin/Setting/LauncherSetting.ini", "[CONFIG]\r\nAUTOSTART=1\r\n");
    Write(kGame + "Bin/LogFile/old.txt", "log");
    Write(kGame + "Bin/NetLog/old.txt", "log");
    std::filesystem::copy_file(TestPath("FAKEGAMECLIENT_PATH"), kGame + "Bin/gameclient.bin");

    CruncherDlg kDialog;
    Run(kDialog);
    EXPECT_TRUE(ms_kBoxes.empty());
    EXPECT_EQ(Read(kGame + "Data/UI/y.ini"), "new=2");
    EXPECT_TRUE(kDialog.IsEnded());
    EXPECT_FALSE(std::filesystem::exists(kGame + "Bin/LogFile"));
    EXPECT_FALSE(std::filesystem::exists(kGame + "Bin/NetLog"));

    const HANDLE hProcess = kDialog.GetRuncherMgr().GetLastStartedProcess();
    ASSERT_NE(hProcess, nullptr);
    // The wait must come first: a process still running has no final exit code, and the client's
    // args.txt is sure to be complete only after it ends.
    ASSERT_EQ(WaitForSingleObject(hProcess, INFINITE), WAIT_OBJECT_0);
    DWORD uiExitCode = 1;
    EXPECT_TRUE(GetExitCodeProcess(hProcess, &uiExitCode));
    EXPECT_EQ(uiExitCode, 0u);
    const std::string kArgs = Read(kGame + "Bin/args.txt");
    // The first line of args.txt is the program path. Had the blank in "My Game" split the command
    // line, this line would stop at "My".
    EXPECT_EQ(kArgs.substr(0, kArgs.find('\n')), kGame + "Bin/gameclient.bin");
    // The line breaks on both sides make this match a whole argument, not a part of a longer one.
    EXPECT_NE(kArgs.find("\nENGLISH\n"), std::string::npos) << kArgs;
}
TEST_F(CruncherDlgTest, LogLinesDriveTheStatusLineAndTheFilesBarAndExitKeepsUnknownFolders)
{
    // The client mutex keeps Run from patching, so the log lines fed in below are what moves the
    // status and the files bar.
    HANDLE hClient = CreateMutexA(nullptr, TRUE, "Quellar_Taluvesta");
    ASSERT_NE(hClient, nullptr);
    Write(Game() + "downtemps/keep.bin", "x");
    CruncherDlg kDialog;
    Run(kDialog);
    ReleaseMutex(hClient);
    CloseHandle(hClient);

    const int iBefore = kDialog.GetDisplayState().m_iFilesPosition;
    const struct
    {
        const char* m_pcLine;
        const char* m_pcStatus;
        // Counted from iBefore, not from the previous row: the single download line raises it to
        // 1, and the later rows stay at 1.
        int m_iStep;
    } akCases[] = {
        {"LOG_WORK : File DownLoad", " File DownLoad", 0},
        {"LOG_WORK : two words : here\r\n", " two words : here", 0},
        {"LOG_DOWNLOAD : DownLoad: a.zip", " two words : here", 1},
        {"LOG_PATCH : ignored", " two words : here", 1},
        {"LOG_WORK", "", 1},
    };
    for (const auto& kCase : akCases)
    {
        kDialog.OnLogLine(kCase.m_pcLine);
        EXPECT_EQ(kDialog.GetDisplayState().m_kStatus, kCase.m_pcStatus) << kCase.m_pcLine;
        EXPECT_EQ(kDialog.GetDisplayState().m_iFilesPosition, iBefore + kCase.m_iStep) << kCase.m_pcLine;
    }

    // No patch run set the patch manager's paths: Exit closes without removing anything.
    kDialog.SendMessage(WM_COMMAND, CruncherDlg::IDC_EXIT);
    EXPECT_TRUE(kDialog.IsEnded());
    EXPECT_TRUE(std::filesystem::exists(Game() + "downtemps/keep.bin"));
}
TEST_F(CruncherDlgTest, TheTerminalFaceEndsWithThePatchThread)
{
    HANDLE hClient = CreateMutexA(nullptr, TRUE, "Quellar_Taluvesta");
    ASSERT_NE(hClient, nullptr);
    CruncherDlg kDialog;
    // Must be set before Run, because the patch thread has already finished when Run returns.
    kDialog.SetEndWithPatchThread(true);
    Run(kDialog);
    // The dialog ends although the running client stopped the patch run, where without the setting
    // it would stay open.
    EXPECT_TRUE(kDialog.IsEnded());
    EXPECT_EQ(kDialog.GetModalResult(), IDCANCEL);
    ReleaseMutex(hClient);
    CloseHandle(hClient);
}
} // namespace

namespace
{
// The average colour of a block of the dialog as it shows.
struct Rgb
{
    int r = 0, g = 0, b = 0;
};

// The block must not be empty and must lie inside the window: nothing is clipped, and the sums are
// divided by the pixel count. A white block of 40 x 40 gives 408000 / 1600 = 255 per channel.
Rgb DialogBlock(HWND hDialog, int x, int y, int cx, int cy)
{
    detail::PaintPendingWindows();
    HBITMAP hCapture = detail::CaptureWindow(hDialog);
    BITMAP kInfo = {};
    GetObjectA(hCapture, sizeof(kInfo), &kInfo);
    const uint8_t* pucBits = static_cast<const uint8_t*>(kInfo.bmBits);
    long alSum[3] = {};
    for (int iy = y; iy < y + cy; ++iy)
        for (int ix = x; ix < x + cx; ++ix)
            for (int c = 0; c < 3; ++c)
                alSum[c] += pucBits[iy * kInfo.bmWidthBytes + ix * 4 + c];
    // The pixel pointer belongs to the bitmap, so the capture can go only after the summing.
    DeleteObject(hCapture);
    const long lCount = long(cx) * cy;
    return {int(alSum[2] / lCount), int(alSum[1] / lCount), int(alSum[0] / lCount)};
}

TEST_F(CruncherDlgTest, ThePanesShowTheirPagesAndOnlyTheNewsPageLosesItsScrollBars)
{
    // The portal and the banner on the test server: news with a heading, a paragraph, an image and a link;
    // release notes; a banner page that does not exist.
    std::string kNotes = "<html><body>";
    for (int i = 0; i < 40; ++i)
        kNotes += "<p>Fix " + std::to_string(i) + "</p>";
    m_kServer.SetFile("/patch/news/", webtest::NewsPage());
    m_kServer.SetFile("/patch/news/news.css", webtest::NewsStyle());
    m_kServer.SetFile("/patch/news/images/red.png", webtest::SolidPng(6, 4, 0xff0000));
    m_kServer.SetFile("/patch/roll", kNotes + "</body></html>");
    const std::string kSettings = CPatchConfig::GetInstance().GetSettingFilePath();
    // The addresses are written before the dialog is created, so that its panes load from the test
    // server.
    ASSERT_TRUE(WritePrivateProfileStringA("WEB", "PORTAL", m_kServer.GetBaseUrl().c_str(), kSettings.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("WEB", "BANNER", (m_kServer.GetBaseUrl() + "/banner/none.html").c_str(),
                                           kSettings.c_str()));

    CruncherDlg kDialog;
    Run(kDialog);
    CLauncherBrowsers& kPanes = kDialog.GetBrowsers();
    // The pages load after Run has returned, so messages are pumped until all three panes are
    // idle. After 30 seconds the loop gives up and the checks below decide.
    const auto kEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((kPanes.GetNews().GetControl().IsBusy() || kPanes.GetReleaseNotes().GetControl().IsBusy() ||
            kPanes.GetBanner().GetControl().IsBusy()) &&
           std::chrono::steady_clock::now() < kEnd)
    {
        kDialog.PumpPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Handles messages that arrived between the last pump and the moment the panes turned idle.
    kDialog.PumpPendingMessages();

    // The news page's picture in the news pane (628, 29), the page's white beside it.
    const Rgb kPicture = DialogBlock(kDialog.m_hWnd, 628 + 204, 29 + 24, 52, 32);
    // The limits leave a little room for the picture's scaling and for the rounding of the
    // average.
    EXPECT_GT(kPicture.r, 240);
    EXPECT_LT(kPicture.g, 15);
    const Rgb kPaper = DialogBlock(kDialog.m_hWnd, 628 + 280, 29 + 200, 40, 40);
    // Averages are rounded down, so the sum reaches 765 only if every pixel of the block is pure
    // white.
    EXPECT_EQ(kPaper.r + kPaper.g + kPaper.b, 3 * 255);
    // The scroll attribute is set on the news page only.
    std::string kScroll;
    ASSERT_NE(kPanes.GetNews().GetDocument(), nullptr);
    EXPECT_TRUE(kPanes.GetNews().GetDocument()->GetBodyAttribute("scroll", kScroll));
    EXPECT_EQ(kScroll, "no");
    ASSERT_NE(kPanes.GetReleaseNotes().GetDocument(), nullptr);
    EXPECT_FALSE(kPanes.GetReleaseNotes().GetDocument()->GetBodyAttribute("scroll", kScroll));
    EXPECT_FALSE(kPanes.GetReleaseNotes().GetControl().HasScrollBar());
    // The failed banner leaves its pane blank; the dialog works on.
    EXPECT_EQ(kPanes.GetBanner().GetDocument(), nullptr);
    EXPECT_TRUE(kDialog.IsStartAllowed());
    EXPECT_TRUE(kDialog.GetStartButton().IsWindowEnabled());
}
} // namespace
