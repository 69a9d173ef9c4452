// The launcher of the demo (scripts/launcher-demo.sh: patchdemo serving a release and running the built launcher
// against it) on an X display of its own (Xvfb, skipped with a message where it cannot start): once the patch run
// is done and the window waits for the user, a SIGTERM to the demo, a Ctrl+C (SIGINT to the whole process group)
// and the end of the display each close the launcher's window; the launcher ends normally within 5 s, the demo
// reports its code 0, and nothing spins on the way out.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "ProgramRun.h"
#include "TestPaths.h"
#include "XvfbDisplay.h"

namespace
{
namespace fs = std::filesystem;

struct EndCase
{
    const char* pcName;
    int iSignal; // 0: the X display is stopped instead
    bool bWholeGroup;
    const char* pcNotice; // what the launcher's window layer says when it closes the window
};

class LauncherDemoEndTest : public testing::TestWithParam<EndCase>
{
};

std::string ReadText(const fs::path& kPath)
{
    std::ifstream kIn(kPath, std::ios::binary);
    std::stringstream kText;
    kText << kIn.rdbuf();
    return kText.str();
}

// The launcher the demo started (its one child), or -1.
pid_t ChildOf(pid_t iParent)
{
    std::ifstream kChildren("/proc/" + std::to_string(iParent) + "/task/" + std::to_string(iParent) + "/children");
    pid_t iChild = -1;
    return kChildren >> iChild ? iChild : -1;
}

TEST_P(LauncherDemoEndTest, TheLauncherEndsNormallyWithinFiveSeconds)
{
    const EndCase& kCase = GetParam();
    XvfbDisplay kDisplay(1280, 900);
    if (!kDisplay.IsRunning())
        GTEST_SKIP() << "no X display for the test: " << kDisplay.GetError();
    const fs::path kWork = fs::current_path() / (std::string("launcher_demo_") + kCase.pcName);
    fs::remove_all(kWork);
    fs::create_directories(kWork / "run");
    fs::permissions(kWork / "run", fs::perms::owner_all, fs::perm_options::replace);
    const fs::path kOutput = kWork.string() + ".txt";
    ProgramRun kDemo;
    ASSERT_TRUE(kDemo.Start(
        TestPath("PATCHDEMO_PATH"), {TestPath("PATCHLAUNCHER_PATH"), TestPath("SELFUPDATER_PATH"), kWork.string()},
        {"DISPLAY=" + kDisplay.GetName(), "TALUVESTA_HEADLESS=0", "XDG_RUNTIME_DIR=" + (kWork / "run").string(),
         // The display's libraries keep allocations for the life of the process.
         "ASAN_OPTIONS=detect_leaks=0"},
        kWork.string(), kOutput.string()));

    // The patch run has saved the game's file list and the launcher's window layer catches SIGTERM: the window
    // waits for the user.
    pid_t iLauncher = -1;
    const fs::path kFileList = kWork / "game" / "Bin" / "Setting" / "ClientFileInfo.bin";
    const auto kDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    bool bReady = false;
    while (!bReady && kDemo.IsRunning() && std::chrono::steady_clock::now() < kDeadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        iLauncher = ChildOf(kDemo.GetPid());
        if (iLauncher <= 0 || !fs::exists(kFileList))
            continue;
        std::ifstream kStatus("/proc/" + std::to_string(iLauncher) + "/status");
        for (std::string kLine; std::getline(kStatus, kLine);)
            if (kLine.rfind("SigCgt:", 0) == 0)
                bReady = ((std::stoull(kLine.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1u) != 0;
    }
    ASSERT_TRUE(bReady) << ReadText(kOutput);
    std::this_thread::sleep_for(std::chrono::seconds(1));

    const double dCpuBefore = kDemo.CpuSeconds() + ProgramRun::CpuSecondsOf(iLauncher);
    const auto kStart = std::chrono::steady_clock::now();
    if (kCase.iSignal != 0)
        kDemo.Signal(kCase.iSignal, kCase.bWholeGroup);
    else
        kDisplay.Stop();
    int iExitCode = -1;
    double dCpuSeconds = 0.0;
    const bool bEnded = kDemo.Wait(std::chrono::seconds(5), iExitCode, dCpuSeconds);
    const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
    const std::string kOut = ReadText(kOutput);
    ASSERT_TRUE(bEnded) << "still running 5 s later: " << kOut;
    EXPECT_LT(dSeconds, 5.0);
    // The demo waited for the launcher, which ended through its own shut-down with code 0.
    EXPECT_EQ(iExitCode, 0) << kOut;
    EXPECT_NE(kOut.find(kCase.pcNotice), std::string::npos) << kOut;
    EXPECT_NE(kOut.find("patchdemo: the launcher ended with code 0"), std::string::npos) << kOut;
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(iLauncher))) << "the launcher outlived the demo";
    // The demo's and the launcher's CPU time: far less than one core over those 5 seconds.
    EXPECT_LT((dCpuSeconds - dCpuBefore) / 5.0, 0.5) << dCpuSeconds - dCpuBefore << " s of CPU time";
}

INSTANTIATE_TEST_SUITE_P(
    Requests, LauncherDemoEndTest,
    testing::Values(EndCase{"Sigterm", SIGTERM, false, "windows: asked to quit, closing the windows"},
                    EndCase{"CtrlC", SIGINT, true, "windows: asked to quit, closing the windows"},
                    EndCase{"DisplayGone", 0, false,
                            "windows: the connection to the display was lost, closing the windows"}),
    [](const testing::TestParamInfo<EndCase>& kInfo) { return std::string(kInfo.param.pcName); });
} // namespace
