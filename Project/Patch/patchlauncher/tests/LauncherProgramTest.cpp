// The launcher and updater programs as the build makes them, installed by hand into a game folder and run against
// a loopback release: the launcher keeps its built-in server address and reaches the test server through the
// standard proxy variable. A failed release ends the launcher with a failure code and its failure text; a game
// list installs its data but neither the launcher's own files nor an unsigned client program; a signed launcher
// update is installed by the updater, which starts the new launcher, and that one finishes the patch.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

#include <windows.h>

#include "CLauncherSkin.h"
#include "PatchProcess.h"
#include "PatchPrograms.h"
#include "PatchServerFixture.h"
#include "ProgramRun.h"
#include "TestPaths.h"
#include "TestSigner.h"

namespace
{
class LauncherProgramTest : public PatchServerFixture
{
protected:
    void SetUp() override
    {
        PatchServerFixture::SetUp();
        // The built-in address is "http://patch.oskep.example/TVQ/".
        m_kBase = "/TVQ";
        std::filesystem::remove(Game() + "Bin/LauncherConnect.ini");
        m_kLauncherBytes = Read(TestPath("PATCHLAUNCHER_PATH"));
        ASSERT_FALSE(m_kLauncherBytes.empty());
        Install(TestPath("PATCHLAUNCHER_PATH"), "Bin/" + GetLauncherProgramName());
        Install(TestPath("SELFUPDATER_PATH"), "Bin/" + GetUpdaterProgramName());
        Install(TestPath("FAKEGAMECLIENT_PATH"), "Bin/gameclient.bin");
        ASSERT_TRUE(CLauncherSkin::Write(Game() + "Bin/res", false));
        m_kInstalledLauncher = {
            {GetLauncherProgramName(), m_kLauncherBytes, FileTimeOfUnix(1600000000)},
            {GetUpdaterProgramName(), Read(TestPath("SELFUPDATER_PATH")), FileTimeOfUnix(1600000000)},
        };
        Write(Game() + "Bin/Setting/LauncherVersion.bin", ListBytes(m_kInstalledLauncher));
        Write(Game() + "Bin/Setting/LauncherSetting.ini", "[CONFIG]\r\nAUTOSTART=1\r\n");
        PublishLauncher(m_kInstalledLauncher);
    }

    void Install(const std::string& kFrom, const std::string& kName)
    {
        std::filesystem::create_directories(std::filesystem::path(Game() + kName).parent_path());
        std::filesystem::copy_file(kFrom, Game() + kName, std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(MakeProgramRunnable(Game() + kName));
    }

    // Starts the installed launcher headless with the proxy pointing at the test server; output to a file.
    bool StartLauncher()
    {
        return m_kLauncher.Start(Game() + "Bin/" + GetLauncherProgramName(), {},
                                 {"http_proxy=" + m_kServer.GetBaseUrl(), "no_proxy", "NO_PROXY", "all_proxy",
                                  "ALL_PROXY", "TALUVESTA_HEADLESS=1"},
                                 std::filesystem::current_path().string(), Output());
    }

    // The launcher's exit code, -1 when it did not end within a minute (it is then killed with the fixture).
    int WaitExit()
    {
        int iExitCode = -1;
        double dCpuSeconds = 0.0;
        return m_kLauncher.Wait(std::chrono::minutes(1), iExitCode, dCpuSeconds) ? iExitCode : -1;
    }

    // Waits (a minute at most) until no launcher of the installation runs any more.
    bool WaitNoLauncher()
    {
        const std::string kLock = MakeInstanceLockName("Launcher", Game());
        for (int i = 0; i < 600; ++i)
        {
            HANDLE hMutex = CreateMutexA(nullptr, FALSE, kLock.c_str());
            const bool bExisted = GetLastError() == ERROR_ALREADY_EXISTS;
            if (hMutex != nullptr)
                CloseHandle(hMutex);
            if (hMutex != nullptr && !bExisted)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    std::string Output() const { return Root() + "/launcher-output.txt"; }

    std::string m_kLauncherBytes;
    std::vector<PublishedFile> m_kInstalledLauncher;
    ProgramRun m_kLauncher;
};

TEST_F(LauncherProgramTest, AFailedReleaseEndsWithItsFailureTextAndAFailureCode)
{
    struct Case
    {
        const char* m_pcWhat;
        bool m_bPublishList;
        const char* m_pcText;
    };
    const Case akCases[] = {
        {"no release", false, "Create not Patch File"},
        {"a file missing", true, "File Update"},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcWhat);
        std::filesystem::remove(Output());
        if (kCase.m_bPublishList)
        {
            PublishRelease({{"Data/readme.txt", "hello", FileTimeOfUnix(1700000000)}}, "20240101 release");
            m_kServer.RemoveFile("/TVQ/Patch/Update/Data/readme.txt.zip");
        }
        ASSERT_TRUE(StartLauncher());
        EXPECT_EQ(WaitExit(), 1);
        const std::string kOutput = Read(Output());
        // The last line the terminal face printed carries the failure text.
        std::string kLast = kOutput.substr(0, kOutput.size() - 1);
        kLast = kLast.substr(kLast.rfind('\n') + 1);
        EXPECT_NE(kLast.find(std::string("Error ") + kCase.m_pcText), std::string::npos) << kOutput;
        // Auto-start is on, but the game did not start.
        EXPECT_FALSE(std::filesystem::exists(Game() + "Bin/args.txt"));
    }
}

TEST_F(LauncherProgramTest, TheGameListInstallsDataButNeitherLauncherFilesNorAnUnsignedClient)
{
    // Over plain HTTP, without a key: a game list naming the launcher, the updater, the settings (with a key of
    // its own) and a new client program.
    Write(Game() + "Bin/Setting/LauncherSetting.ini", "[CONFIG]\r\nAUTOSTART=1\r\nLANGUAGE=ENGLISH\r\n");
    const std::vector<std::string> kKept = {"Bin/" + GetLauncherProgramName(), "Bin/" + GetUpdaterProgramName(),
                                            "Bin/Setting/LauncherSetting.ini", "Bin/gameclient.bin"};
    std::map<std::string, std::string> kInstalled;
    for (const std::string& kName : kKept)
        kInstalled[kName] = Read(Game() + kName);
    std::vector<PublishedFile> kRelease = {{"Data/readme.txt", "hello", FileTimeOfUnix(1700000000)}};
    for (const std::string& kName : kKept)
        kRelease.push_back({kName, "#!/bin/sh\n[SECURITY]\nLAUNCHER_PUBLIC_KEY=" + std::string(64, '0') + "\n",
                            FileTimeOfUnix(1700000000)});
    PublishRelease(kRelease, "20240101 release");

    ASSERT_TRUE(StartLauncher());
    // The client program could not be installed: the update failed, and the game (auto-start is on) did not start.
    EXPECT_EQ(WaitExit(), 1);
    const std::string kOutput = Read(Output());
    EXPECT_NE(kOutput.find("Error File Update"), std::string::npos) << kOutput;
    EXPECT_FALSE(std::filesystem::exists(Game() + "Bin/args.txt"));
    EXPECT_EQ(Read(Game() + "Data/readme.txt"), "hello") << kOutput;
    for (const std::string& kName : kKept)
        EXPECT_EQ(Read(Game() + kName), kInstalled[kName]) << kName;
    // Each refusal is in the launcher's log.
    std::string kLog;
    for (const auto& kEntry : std::filesystem::recursive_directory_iterator(Game() + "Bin/LogFile"))
        kLog += Read(kEntry.path().string());
    for (const std::string& kName : kKept)
    {
        const std::string kLine =
            kName == "Bin/gameclient.bin" ? "Program Update Unverified :" + kName : "Launcher File Refused :" + kName;
        EXPECT_NE(kLog.find(kLine), std::string::npos) << kLine;
    }
}

TEST_F(LauncherProgramTest, ASignedLauncherUpdateReplacesTheLauncherWhichRestartsAndPatches)
{
    TestSigner kSigner;
    Write(Game() + "Bin/Setting/LauncherSetting.ini",
          "[CONFIG]\r\nAUTOSTART=0\r\n[SECURITY]\r\nLAUNCHER_PUBLIC_KEY=" + kSigner.PublicHex() + "\r\n");
    // The new launcher: the same program with bytes of its own behind it.
    std::vector<PublishedFile> kRelease = m_kInstalledLauncher;
    kRelease[0].m_kData = m_kLauncherBytes + "\nlauncher v2\n";
    kRelease[0].m_ulFileTime = FileTimeOfUnix(1700000000);
    const std::string kList = PublishLauncher(kRelease);
    std::string kSignatures = "LauncherVersion.bin " + kSigner.Sign(kList) + "\n";
    for (const PublishedFile& kFile : kRelease)
        kSignatures += kFile.m_kName + " " + kSigner.Sign(kFile.m_kData) + "\n";
    m_kServer.SetFile("/TVQ/Patch/LauncherUpdate/LauncherVersion.bin.sig", kSignatures);
    PublishRelease({{"Data/readme.txt", "hello", FileTimeOfUnix(1700000000)}}, "20240101 release");

    ASSERT_TRUE(StartLauncher());
    EXPECT_EQ(WaitExit(), 0);
    // The updater replaces the launcher and starts it; the new launcher patches the game and ends.
    for (int i = 0; i < 600 && !std::filesystem::exists(Game() + "Data/readme.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(WaitNoLauncher());
    const std::string kOutput = Read(Output());
    EXPECT_EQ(Read(Game() + "Bin/" + GetLauncherProgramName()), kRelease[0].m_kData) << kOutput;
    // The server's list is the installation's now (saved anew, so only its time differs).
    const std::string kLocalList = Read(Game() + "Bin/Setting/LauncherVersion.bin");
    EXPECT_EQ(kLocalList.substr(kLocalList.find('\n')), kList.substr(kList.find('\n')));
    EXPECT_EQ(Read(Game() + "Data/readme.txt"), "hello") << kOutput;
    EXPECT_NE(kOutput.find("Launcher Patch Restart"), std::string::npos) << kOutput;
    EXPECT_NE(kOutput.find("Patch Complete"), std::string::npos) << kOutput;
    EXPECT_FALSE(std::filesystem::exists(Game() + "downtemps/" + GetLauncherProgramName()));

    // The next start finds its launcher current: one request for the launcher list, no updater.
    m_kServer.ClearRequests();
    ASSERT_TRUE(StartLauncher());
    EXPECT_EQ(WaitExit(), 0);
    const std::vector<std::string> kRequests = m_kServer.GetRequests();
    ASSERT_FALSE(kRequests.empty());
    EXPECT_EQ(kRequests[0], "/TVQ/Patch/LauncherUpdate/LauncherVersion.bin");
    for (const std::string& kRequest : kRequests)
        EXPECT_EQ(kRequest.find(".zip"), std::string::npos) << kRequest;
}
} // namespace
