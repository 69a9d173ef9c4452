// The launcher program as the build makes it, installed by hand into a game folder and run windowed on an X display
// of its own (Xvfb, 1280 x 900, no window manager): its shaped window appears centred on the screen and shows what
// the headless face draws (the stored picture of the face test, compared by block averages), with the display's
// black root where the shape leaves the corners out; a news page served on loopback shows in its news pane as the
// pane's renderer draws it headless. Skipped with a message where Xvfb cannot start.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

#include <windows.h>

#include "CLauncherSkin.h"
#include "CruncherDlg.h"
#include "InetTestServer.h"
#include "LauncherPicture.h"
#include "PatchProcess.h"
#include "PatchPrograms.h"
#include "PatchTestFolder.h"
#include "ProgramRun.h"
#include "TestPaths.h"
#include "WebPaneSupport.h"
#include "XvfbDisplay.h"
#include <WebPageLoader.h>

extern char** environ;

namespace
{
class LauncherWindowTest : public PatchTestFolder
{
protected:
    void TearDown() override
    {
        m_kLauncher = std::make_unique<ProgramRun>(); // kills and reaps a launcher still running
        if (m_hClient != nullptr)
        {
            ReleaseMutex(m_hClient);
            CloseHandle(m_hClient);
        }
        PatchTestFolder::TearDown();
    }

    // Holds the game client's named object in a run-time folder of the test's own, so the launcher started with
    // that folder finds the client running and leaves the window as it opened (as the stored picture shows it).
    void HoldClient(const std::string& kRuntime)
    {
        std::filesystem::create_directories(kRuntime);
        chmod(kRuntime.c_str(), 0700);
        const char* pcOld = std::getenv("XDG_RUNTIME_DIR");
        const std::string kOld = pcOld != nullptr ? pcOld : "";
        setenv("XDG_RUNTIME_DIR", kRuntime.c_str(), 1);
        m_hClient = CreateMutexA(nullptr, TRUE, "Quellar_Taluvesta");
        if (pcOld != nullptr)
            setenv("XDG_RUNTIME_DIR", kOld.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    // Installs the built launcher and its skin into the game folder, holding the client's object in the
    // launcher's run-time folder.
    void InstallLauncher()
    {
        const std::string kProgram = Game() + "Bin/" + GetLauncherProgramName();
        std::filesystem::copy_file(TestPath("PATCHLAUNCHER_PATH"), kProgram,
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(MakeProgramRunnable(kProgram));
        ASSERT_TRUE(CLauncherSkin::Write(Game() + "Bin/res", false));
        HoldClient(Runtime());
        ASSERT_NE(m_hClient, nullptr);
    }

    // Starts the installed launcher windowed on the display with the proxy variables given ("name=value"); its
    // output goes to a file.
    void StartLauncher(const std::string& kDisplay, const std::vector<std::string>& kProxy)
    {
        std::vector<std::string> kEnvironment = {
            "DISPLAY=" + kDisplay, "TALUVESTA_HEADLESS=0", "XDG_RUNTIME_DIR=" + Runtime(),
            // The display's libraries keep allocations for the life of the process.
            "ASAN_OPTIONS=detect_leaks=0"};
        kEnvironment.insert(kEnvironment.end(), kProxy.begin(), kProxy.end());
        // No proxy variable of the test's own reaches the launcher.
        for (char** ppcVariable = environ; *ppcVariable != nullptr; ++ppcVariable)
        {
            const std::string kVariable = *ppcVariable;
            const std::string kName = kVariable.substr(0, kVariable.find('='));
            if (kName.find("proxy") != std::string::npos || kName.find("PROXY") != std::string::npos)
                kEnvironment.push_back(kName);
        }
        ASSERT_TRUE(m_kLauncher->Start(Game() + "Bin/" + GetLauncherProgramName(), {}, kEnvironment,
                                       std::filesystem::current_path().string(), Output()));
    }

    // Reads the screen until a rectangle's block averages match the expected ones or a minute has passed (or
    // the launcher ended). Answers the blocks that differ, empty when they matched.
    std::vector<std::string> AwaitPicture(const XvfbDisplay& kDisplay, int x, int y, int iWidth, int iHeight,
                                          const std::vector<int>& kExpected, int& iSlightlyOff)
    {
        std::vector<std::string> kFaults = {"nothing was read from the screen"};
        std::vector<uint32_t> kScreen;
        for (int i = 0; i < 600 && !kFaults.empty(); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            int iExitCode = 0;
            double dCpuSeconds = 0.0;
            if (m_kLauncher->Wait(std::chrono::milliseconds(0), iExitCode, dCpuSeconds))
            {
                kFaults.insert(kFaults.begin(), "the launcher ended: " + Read(Output()));
                break;
            }
            if (!kDisplay.Capture(x, y, iWidth, iHeight, kScreen))
                continue;
            int iColumns = 0;
            int iRows = 0;
            const std::vector<int> kShown = launchertest::BlockAverages(kScreen, iWidth, iHeight, iColumns, iRows);
            kFaults = launchertest::CompareBlocks(kShown, kExpected, iColumns, iSlightlyOff);
        }
        return kFaults;
    }

    std::string Output() const { return Root() + "/launcher-output.txt"; }
    std::string Runtime() const { return Root() + "/run"; }

    std::unique_ptr<ProgramRun> m_kLauncher = std::make_unique<ProgramRun>();
    HANDLE m_hClient = nullptr;
};

const int s_iScreenWidth = 1280;
const int s_iScreenHeight = 900;
// The window is centred on the screen.
const int s_iWindowX = (s_iScreenWidth - CruncherDlg::eWidth) / 2;
const int s_iWindowY = (s_iScreenHeight - CruncherDlg::eHeight) / 2;

TEST_F(LauncherWindowTest, TheShapedWindowShowsCentredAsTheHeadlessFaceDrawsIt)
{
    XvfbDisplay kDisplay(s_iScreenWidth, s_iScreenHeight);
    if (!kDisplay.IsRunning())
        GTEST_SKIP() << "no X display for the test: " << kDisplay.GetError();
    InstallLauncher();
    int iColumns = 0;
    int iRows = 0;
    std::vector<int> kExpected;
    ASSERT_TRUE(
        launchertest::ReadPicture(TestPath("LAUNCHER_TEST_DATA") + "/launcher_window.ppm", iColumns, iRows, kExpected));

    // The pages find nothing at once (a refused proxy): the panes stay blank, as in the stored picture.
    StartLauncher(kDisplay.GetName(), {"http_proxy=http://127.0.0.1:1", "https_proxy=http://127.0.0.1:1"});
    int iSlightlyOff = 0;
    const std::vector<std::string> kFaults = AwaitPicture(kDisplay, s_iWindowX, s_iWindowY, CruncherDlg::eWidth,
                                                          CruncherDlg::eHeight, kExpected, iSlightlyOff);
    for (size_t i = 0; i < kFaults.size() && i < 20; ++i)
        ADD_FAILURE() << kFaults[i];
    EXPECT_TRUE(kFaults.empty()) << kFaults.size() << " blocks differ; the launcher said: " << Read(Output());
    EXPECT_LE(iSlightlyOff, 20);

    // Nothing of the window lies beside that place: the screen around it is the black root.
    std::vector<uint32_t> kBeside;
    std::vector<uint32_t> kRight;
    ASSERT_TRUE(kDisplay.Capture(s_iWindowX - 10, s_iWindowY + 300, 10, 10, kBeside));
    ASSERT_TRUE(kDisplay.Capture(s_iWindowX + CruncherDlg::eWidth, s_iWindowY + 300, 10, 10, kRight));
    kBeside.insert(kBeside.end(), kRight.begin(), kRight.end());
    for (uint32_t uiPixel : kBeside)
        ASSERT_EQ(uiPixel, 0u);
}

TEST_F(LauncherWindowTest, TheNewsPaneShowsItsPageAsThePaneRendererDrawsIt)
{
    XvfbDisplay kDisplay(s_iScreenWidth, s_iScreenHeight);
    if (!kDisplay.IsRunning())
        GTEST_SKIP() << "no X display for the test: " << kDisplay.GetError();
    InstallLauncher();
    // A news page with a heading, a paragraph, a PNG picture and a link on a loopback portal.
    InetTestServer kServer;
    kServer.SetFile("/patch/news/", webtest::NewsPage());
    kServer.SetFile("/patch/news/news.css", webtest::NewsStyle());
    kServer.SetFile("/patch/news/images/red.png", webtest::SolidPng(6, 4, 0xff0000));
    Write(Game() + "Bin/Setting/LauncherSetting.ini", "[WEB]\r\nPORTAL=" + kServer.GetBaseUrl() + "\r\n");

    // The same page drawn headless at the news pane's size, without scroll bars as the dialog asks.
    const int iPaneWidth = 340;
    const int iPaneHeight = 380; // of the pane's 385, the rows that fill whole blocks
    detail::WebPageResult kPage;
    ASSERT_TRUE(detail::LoadWebPage(kServer.GetBaseUrl() + "/patch/news/", iPaneWidth, 385, true, kPage))
        << kPage.m_kError;
    ASSERT_TRUE(kPage.m_pkRenderer->SetBodyAttribute("scroll", "no"));
    ASSERT_TRUE(kPage.m_pkRenderer->Draw(iPaneWidth, 385, true));
    BITMAP kInfo = {};
    ASSERT_NE(GetObjectA(kPage.m_pkRenderer->GetBitmap(), sizeof(kInfo), &kInfo), 0);
    ASSERT_EQ(kInfo.bmBitsPixel, 32);
    std::vector<uint32_t> kDrawn;
    for (int y = 0; y < iPaneHeight; ++y)
        for (int x = 0; x < iPaneWidth; ++x)
        {
            uint32_t uiPixel = 0;
            std::memcpy(&uiPixel, static_cast<const uint8_t*>(kInfo.bmBits) + y * kInfo.bmWidthBytes + x * 4, 4);
            kDrawn.push_back(uiPixel & 0xffffff);
        }
    int iColumns = 0;
    int iRows = 0;
    const std::vector<int> kExpected = launchertest::BlockAverages(kDrawn, iPaneWidth, iPaneHeight, iColumns, iRows);

    StartLauncher(kDisplay.GetName(), {"http_proxy=http://127.0.0.1:1", "no_proxy=127.0.0.1"});
    int iSlightlyOff = 0;
    const std::vector<std::string> kFaults =
        AwaitPicture(kDisplay, s_iWindowX + 628, s_iWindowY + 29, iPaneWidth, iPaneHeight, kExpected, iSlightlyOff);
    for (size_t i = 0; i < kFaults.size() && i < 20; ++i)
        ADD_FAILURE() << kFaults[i];
    EXPECT_TRUE(kFaults.empty()) << kFaults.size() << " blocks differ; the launcher said: " << Read(Output());
    EXPECT_LE(iSlightlyOff, 4);
    // The picture is there: a red block where the style sheet puts it.
    std::vector<uint32_t> kPicture;
    ASSERT_TRUE(kDisplay.Capture(s_iWindowX + 628 + 210, s_iWindowY + 29 + 30, 40, 20, kPicture));
    for (uint32_t uiPixel : kPicture)
        ASSERT_EQ(uiPixel, 0xff0000u);
}
} // namespace
