// The program tests' shared steps: the installed client run with a demo script against a demo server of its own,
// its shots decoded from JPEG, and the texts it asked the string table for and did not find.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "JpegTestDecode.h"
#include "TestPaths.h"

namespace scriptrun
{
namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& kPath)
{
    std::ifstream kIn(kPath, std::ios::binary);
    std::stringstream kText;
    kText << kIn.rdbuf();
    return kText.str();
}

struct Picture
{
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    std::vector<std::uint8_t> kRgb;

    const std::uint8_t* At(std::uint32_t uiX, std::uint32_t uiY) const
    {
        return kRgb.data() + (std::size_t(uiY) * uiWidth + uiX) * 3;
    }
    // The pixels of the rectangle [x0, x1) x [y0, y1) that pass the test.
    int Count(std::uint32_t uiX0, std::uint32_t uiY0, std::uint32_t uiX1, std::uint32_t uiY1,
              const std::function<bool(int, int, int)>& kTest) const
    {
        int iCount = 0;
        for (std::uint32_t uiY = uiY0; uiY < uiY1 && uiY < uiHeight; ++uiY)
            for (std::uint32_t uiX = uiX0; uiX < uiX1 && uiX < uiWidth; ++uiX)
                iCount += kTest(At(uiX, uiY)[0], At(uiX, uiY)[1], At(uiX, uiY)[2]) ? 1 : 0;
        return iCount;
    }
};

inline bool DecodeJpegFile(const fs::path& kPath, Picture& kPicture)
{
    return DecodeJpegBytes(ReadText(kPath), kPicture.uiWidth, kPicture.uiHeight, kPicture.kRgb);
}

// One run of the installed client with a demo script against a demo server of its own (free ports), in a fresh
// scratch folder; the server is stopped by its process id once the client ended.
struct ScriptRun
{
    int iExitCode = -1;
    std::string kOut;
    std::string kErr;
    std::string kServerLog;
};

inline void RunScript(const char* pcScratch, const char* pcScriptVariable, int iFrames, ScriptRun& kRun)
{
    const fs::path kScratch = fs::current_path() / pcScratch;
    fs::remove_all(kScratch);
    fs::create_directories(kScratch / "run");
    const std::string kStart = "cd '" + kScratch.string() + "' && ('" + TestPath("DEMOSERVER_PATH") +
                               "' --login-port 0 --log-folder logs >server.txt 2>&1 & echo $! >server.pid)";
    ASSERT_EQ(std::system(kStart.c_str()), 0);
    std::string kPort;
    std::string kShopHost;
    for (int i = 0; i < 100 && kShopHost.empty(); ++i)
    {
        const std::string kText = ReadText(kScratch / "server.txt");
        const std::size_t stAt = kText.find("login port ");
        const std::size_t stEnd = kText.find('\n', stAt);
        // The shop host's line comes last of the three.
        const std::size_t stShop = kText.find("shop host ");
        const std::size_t stShopEnd = kText.find('\n', stShop);
        if (stAt != std::string::npos && stEnd != std::string::npos && stShop != std::string::npos &&
            stShopEnd != std::string::npos)
        {
            kPort = kText.substr(stAt + 11, stEnd - stAt - 11);
            kShopHost = kText.substr(stShop + 10, stShopEnd - stShop - 10);
        }
        else
            usleep(50000);
    }
    const std::string kClient =
        "cd '" + kScratch.string() + "' && env -u SDL_VIDEODRIVER TALUVESTA_HEADLESS=1 XDG_RUNTIME_DIR='" +
        (kScratch / "run").string() + "' TALUVESTA_FRAMES=" + std::to_string(iFrames) +
        " TALUVESTA_LOGIN_PORT=" + kPort + " TALUVESTA_SHOP_HOST='" + kShopHost + "' TALUVESTA_DEMO_SCRIPT='" +
        TestPath(pcScriptVariable) + "' '" + TestPath("GAMECLIENT_PATH") + "' >out.txt 2>err.txt";
    const int iStatus = kPort.empty() ? -1 : std::system(kClient.c_str());
    kRun.iExitCode = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    kRun.kOut = ReadText(kScratch / "out.txt");
    kRun.kErr = ReadText(kScratch / "err.txt");
    kRun.kServerLog = ReadText(kScratch / "server.txt");
    const std::string kPid = ReadText(kScratch / "server.pid");
    if (!kPid.empty())
        kill(std::atoi(kPid.c_str()), SIGTERM);
    ASSERT_FALSE(kPort.empty()) << kRun.kServerLog;
    ASSERT_EQ(kRun.iExitCode, 0) << kRun.kErr << kRun.kOut;
}

// One run of the installed client with a demo script and no server (the developer and tool stages), in a fresh
// scratch folder; it must end with code 0.
inline void RunServerless(const char* pcScratch, const char* pcScriptVariable, int iFrames, ScriptRun& kRun)
{
    const fs::path kScratch = fs::current_path() / pcScratch;
    fs::remove_all(kScratch);
    fs::create_directories(kScratch / "run");
    const std::string kClient =
        "cd '" + kScratch.string() + "' && env -u SDL_VIDEODRIVER TALUVESTA_HEADLESS=1 XDG_RUNTIME_DIR='" +
        (kScratch / "run").string() + "' TALUVESTA_FRAMES=" + std::to_string(iFrames) + " TALUVESTA_DEMO_SCRIPT='" +
        TestPath(pcScriptVariable) + "' '" + TestPath("GAMECLIENT_PATH") + "' >out.txt 2>err.txt";
    const int iStatus = std::system(kClient.c_str());
    kRun.iExitCode = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    kRun.kOut = ReadText(kScratch / "out.txt");
    kRun.kErr = ReadText(kScratch / "err.txt");
    ASSERT_EQ(kRun.iExitCode, 0) << kRun.kErr;
}

// The shot the run printed as "gameclient: shot NAME FILE", decoded; the file is removed.
inline void ReadShot(const std::string& kOut, const char* pcName, Picture& kShot)
{
    const std::string kTag = std::string("gameclient: shot ") + pcName + " ";
    const std::size_t stAt = kOut.find(kTag);
    ASSERT_NE(stAt, std::string::npos) << kOut;
    const std::string kFile = kOut.substr(stAt + kTag.size(), kOut.find('\n', stAt) - stAt - kTag.size());
    ASSERT_TRUE(DecodeJpegFile(kFile, kShot)) << kFile;
    fs::remove(kFile);
}

// The keys the run asked the string table for and did not find.
inline std::vector<std::string> MissingTexts(const std::string& kOut)
{
    std::vector<std::string> kKeys;
    const std::string kTag = "gameclient: missing text ";
    for (std::size_t stAt = kOut.find(kTag); stAt != std::string::npos; stAt = kOut.find(kTag, stAt + 1))
        kKeys.push_back(kOut.substr(stAt + kTag.size(), kOut.find('\n', stAt) - stAt - kTag.size()));
    return kKeys;
}
// The icon counts of every "item DID_INVENITEMLIST" line ("120 places U icons E enabled"), in the run's order: the
// icons in the bag's places (U), or with bEnabled those of them not disabled (E).
inline std::vector<int> BagIconCounts(const std::string& kOut, bool bEnabled = false)
{
    std::vector<int> kCounts;
    const std::string kTag = "gameclient: item DID_INVENITEMLIST ";
    const std::string kBefore = bEnabled ? " icons " : " places ";
    for (std::size_t stAt = kOut.find(kTag); stAt != std::string::npos; stAt = kOut.find(kTag, stAt + 1))
    {
        const std::size_t stCount = kOut.find(kBefore, stAt);
        if (stCount != std::string::npos)
            kCounts.push_back(std::atoi(kOut.c_str() + stCount + kBefore.size()));
    }
    return kCounts;
}
} // namespace scriptrun
