// The launcher program as the build makes it, installed by hand into a game folder and run windowed on an X display
// of its own (Xvfb, 1280 x 900, no window manager): its shaped window appears centred on the screen and shows what
// the headless face draws (the stored picture of the face test, compared by block averages), with the display's
// black root where the shape leaves the corners out. Skipped with a message where Xvfb cannot start.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <windows.h>

#include "CLauncherSkin.h"
#include "CruncherDlg.h"
#include "LauncherPicture.h"
#include "PatchProcess.h"
#include "PatchPrograms.h"
#include "PatchTestFolder.h"
#include "XvfbDisplay.h"

extern char** environ;

namespace
{
class LauncherWindowTest : public PatchTestFolder
{
protected:
    void TearDown() override
    {
        if (m_iLauncher > 0)
        {
            kill(m_iLauncher, SIGKILL);
            waitpid(m_iLauncher, nullptr, 0);
        }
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

    // Starts the installed launcher windowed on the display; its output goes to a file.
    pid_t StartLauncher(const std::string& kDisplay, const std::string& kRuntime)
    {
        std::vector<std::string> kEnvironment = {
            "DISPLAY=" + kDisplay, "TALUVESTA_HEADLESS=0", "XDG_RUNTIME_DIR=" + kRuntime,
            // The pages find nothing at once (a refused proxy): the panes stay blank, as in the stored picture.
            "http_proxy=http://127.0.0.1:1", "https_proxy=http://127.0.0.1:1",
            // The display's libraries keep allocations for the life of the process.
            "ASAN_OPTIONS=detect_leaks=0"};
        for (char** ppcVariable = environ; *ppcVariable != nullptr; ++ppcVariable)
        {
            const std::string kVariable = *ppcVariable;
            const std::string kName = kVariable.substr(0, kVariable.find('='));
            if (kName != "DISPLAY" && kName != "TALUVESTA_HEADLESS" && kName != "XDG_RUNTIME_DIR" &&
                kName != "SDL_VIDEODRIVER" && kName != "ASAN_OPTIONS" && kName.find("proxy") == std::string::npos &&
                kName.find("PROXY") == std::string::npos)
                kEnvironment.push_back(kVariable);
        }
        std::vector<char*> kEnvp;
        for (std::string& kVariable : kEnvironment)
            kEnvp.push_back(kVariable.data());
        kEnvp.push_back(nullptr);
        const std::string kProgram = Game() + "Bin/" + GetLauncherProgramName();
        std::vector<char*> kArgv = {const_cast<char*>(kProgram.c_str()), nullptr};
        posix_spawn_file_actions_t kActions;
        posix_spawn_file_actions_init(&kActions);
        const std::string kOutput = Output();
        posix_spawn_file_actions_addopen(&kActions, 1, kOutput.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&kActions, 1, 2);
        pid_t iPid = -1;
        const int iResult = posix_spawn(&iPid, kProgram.c_str(), &kActions, nullptr, kArgv.data(), kEnvp.data());
        posix_spawn_file_actions_destroy(&kActions);
        return iResult == 0 ? iPid : -1;
    }

    std::string Output() const { return Root() + "/launcher-output.txt"; }

    pid_t m_iLauncher = -1;
    HANDLE m_hClient = nullptr;
};

TEST_F(LauncherWindowTest, TheShapedWindowShowsCentredAsTheHeadlessFaceDrawsIt)
{
    const int iScreenWidth = 1280;
    const int iScreenHeight = 900;
    XvfbDisplay kDisplay(iScreenWidth, iScreenHeight);
    if (!kDisplay.IsRunning())
        GTEST_SKIP() << "no X display for the test: " << kDisplay.GetError();

    const std::string kProgram = Game() + "Bin/" + GetLauncherProgramName();
    std::filesystem::copy_file(PATCHLAUNCHER_PATH, kProgram, std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(MakeProgramRunnable(kProgram));
    ASSERT_TRUE(CLauncherSkin::Write(Game() + "Bin/res", false));
    const std::string kRuntime = Root() + "/run";
    HoldClient(kRuntime);
    ASSERT_NE(m_hClient, nullptr);

    int iColumns = 0;
    int iRows = 0;
    std::vector<int> kExpected;
    ASSERT_TRUE(launchertest::ReadPicture(std::string(LAUNCHER_TEST_DATA) + "/launcher_window.ppm", iColumns, iRows,
                                          kExpected));

    m_iLauncher = StartLauncher(kDisplay.GetName(), kRuntime);
    ASSERT_GT(m_iLauncher, 0);
    // The window is centred: the picture is looked for there until it matches or a minute has passed.
    const int x = (iScreenWidth - CruncherDlg::eWidth) / 2;
    const int y = (iScreenHeight - CruncherDlg::eHeight) / 2;
    std::vector<std::string> kFaults = {"nothing was read from the screen"};
    std::vector<uint32_t> kScreen;
    int iSlightlyOff = 0;
    bool bEnded = false;
    for (int i = 0; i < 600 && !kFaults.empty() && !bEnded; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        bEnded = waitpid(m_iLauncher, nullptr, WNOHANG) == m_iLauncher;
        if (!kDisplay.Capture(x, y, CruncherDlg::eWidth, CruncherDlg::eHeight, kScreen))
            continue;
        int iShownColumns = 0;
        int iShownRows = 0;
        const std::vector<int> kShown =
            launchertest::BlockAverages(kScreen, CruncherDlg::eWidth, CruncherDlg::eHeight, iShownColumns, iShownRows);
        kFaults = launchertest::CompareBlocks(kShown, kExpected, iColumns, iSlightlyOff);
    }
    if (bEnded)
        m_iLauncher = -1;
    EXPECT_FALSE(bEnded) << "the launcher ended: " << Read(Output());
    for (size_t i = 0; i < kFaults.size() && i < 20; ++i)
        ADD_FAILURE() << kFaults[i];
    EXPECT_TRUE(kFaults.empty()) << kFaults.size() << " blocks differ; the launcher said: " << Read(Output());
    EXPECT_LE(iSlightlyOff, 20);

    // Nothing of the window lies beside that place: the screen around it is the black root.
    std::vector<uint32_t> kBeside;
    ASSERT_TRUE(kDisplay.Capture(x - 10, y + 300, 10, 10, kBeside));
    ASSERT_TRUE(kDisplay.Capture(x + CruncherDlg::eWidth, y + 300, 10, 10, kScreen));
    kBeside.insert(kBeside.end(), kScreen.begin(), kScreen.end());
    for (uint32_t uiPixel : kBeside)
        ASSERT_EQ(uiPixel, 0u);
}
} // namespace
