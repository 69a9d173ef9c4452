// The installed client against demoserver on the login road both ways: from the town back to the character
// selection and into the town again with another character (the server sees the lobby requests byte for byte);
// the server's end while in the town, whose box's OK ends the client through its shut-down; a world list or a
// character list the client refuses, answered with a box whose OK brings back the login screen.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "JpegTestDecode.h"
#include "TestPaths.h"

namespace lobbyrun
{
namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& kPath)
{
    std::ifstream kIn(kPath, std::ios::binary);
    std::stringstream kText;
    kText << kIn.rdbuf();
    return kText.str();
}

std::size_t CountOf(const std::string& kText, const std::string& kPart)
{
    std::size_t stCount = 0;
    for (std::size_t stAt = kText.find(kPart); stAt != std::string::npos; stAt = kText.find(kPart, stAt + 1))
        ++stCount;
    return stCount;
}

struct ClientRun
{
    int iExitCode = -1;
    std::string kOut;
    std::string kErr;
};

// The client headless in the scratch folder with the demo script the variable names, against the login port,
// stopped after the time limit (exit code 124 then).
ClientRun RunClient(const fs::path& kScratch, const char* pcScriptVariable, const std::string& kLoginPort, int iFrames,
              int iTimeLimitSeconds)
{
    const std::string kCommand = "cd '" + kScratch.string() + "' && timeout -k 5 " + std::to_string(iTimeLimitSeconds) +
                                 " env -u SDL_VIDEODRIVER TALUVESTA_HEADLESS=1 XDG_RUNTIME_DIR='" +
                                 (kScratch / "run").string() + "' TALUVESTA_FRAMES=" + std::to_string(iFrames) +
                                 " TALUVESTA_LOGIN_PORT=" + kLoginPort + " TALUVESTA_DEMO_SCRIPT='" +
                                 TestPath(pcScriptVariable) + "' '" + TestPath("GAMECLIENT_PATH") +
                                 "' >out.txt 2>err.txt";
    ClientRun kRun;
    const int iStatus = std::system(kCommand.c_str());
    kRun.iExitCode = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    kRun.kOut = ReadWhole(kScratch / "out.txt");
    kRun.kErr = ReadWhole(kScratch / "err.txt");
    return kRun;
}

// demoserver in the scratch folder on free ports, with extra switches; stopped by its process id.
struct Server
{
    Server(const fs::path& kScratch, const std::string& kSwitches) : m_kScratch(kScratch)
    {
        const std::string kCommand = "cd '" + kScratch.string() + "' && ('" + TestPath("DEMOSERVER_PATH") +
                                     "' --login-port 0 --log-folder logs " + kSwitches +
                                     " >server.txt 2>&1 & echo $! >server.pid)";
        if (std::system(kCommand.c_str()) != 0)
            return;
        for (int i = 0; i < 100 && m_kLoginPort.empty(); ++i)
        {
            const std::string kText = ReadWhole(kScratch / "server.txt");
            const std::size_t stAt = kText.find("login port ");
            const std::size_t stEnd = kText.find('\n', stAt);
            if (stAt != std::string::npos && stEnd != std::string::npos)
                m_kLoginPort = kText.substr(stAt + 11, stEnd - stAt - 11);
            else
                usleep(50000);
        }
    }
    ~Server() { Stop(); }
    void Stop()
    {
        const std::string kPid = ReadWhole(m_kScratch / "server.pid");
        if (!kPid.empty() && !m_bStopped)
            kill(std::atoi(kPid.c_str()), SIGTERM);
        m_bStopped = true;
    }
    std::string Log() const { return ReadWhole(m_kScratch / "server.txt"); }

    fs::path m_kScratch;
    std::string m_kLoginPort;
    bool m_bStopped = false;
};

fs::path FreshScratch(const char* pcName)
{
    const fs::path kScratch = fs::current_path() / pcName;
    fs::remove_all(kScratch);
    fs::create_directories(kScratch / "run");
    return kScratch;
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
};

// The shot the run printed as "gameclient: shot NAME FILE", decoded; the file is removed.
void ReadShot(const std::string& kOut, const char* pcName, Picture& kShot)
{
    const std::string kTag = std::string("gameclient: shot ") + pcName + " ";
    const std::size_t stAt = kOut.find(kTag);
    ASSERT_NE(stAt, std::string::npos) << kOut;
    const std::string kFile = kOut.substr(stAt + kTag.size(), kOut.find('\n', stAt) - stAt - kTag.size());
    ASSERT_TRUE(DecodeJpegBytes(ReadWhole(kFile), kShot.uiWidth, kShot.uiHeight, kShot.kRgb));
    ASSERT_EQ(kShot.uiWidth, 1024u);
    ASSERT_EQ(kShot.uiHeight, 768u);
    fs::remove(kFile);
}

bool Near(const std::uint8_t* pucPixel, std::uint32_t uiRGB, int iTolerance = 14)
{
    return std::abs(pucPixel[0] - int(uiRGB >> 16)) <= iTolerance &&
           std::abs(pucPixel[1] - int((uiRGB >> 8) & 0xFF)) <= iTolerance &&
           std::abs(pucPixel[2] - int(uiRGB & 0xFF)) <= iTolerance;
}

// Pixels in the rectangle that are of none of the colours.
int OtherPixels(const Picture& kShot, std::uint32_t uiLeft, std::uint32_t uiTop, std::uint32_t uiRight,
                std::uint32_t uiBottom, std::initializer_list<std::uint32_t> kColours)
{
    int iCount = 0;
    for (std::uint32_t uiY = uiTop; uiY < uiBottom; ++uiY)
        for (std::uint32_t uiX = uiLeft; uiX < uiRight; ++uiX)
        {
            bool bKnown = false;
            for (std::uint32_t uiRGB : kColours)
                bKnown = bKnown || Near(kShot.At(uiX, uiY), uiRGB, 24);
            iCount += bKnown ? 0 : 1;
        }
    return iCount;
}

constexpr std::uint32_t PANEL = 0x283C58; // the login windows' backdrop
constexpr std::uint32_t SKY = 0x72A6F2;   // the barracks' background
constexpr std::uint32_t FLOOR = 0x5A4033; // the barracks' floor

// From the town to the character selection and back into the town with another character: the lobby requests
// reach the server whole, the selection shows the server's list again over the barracks, and the second visit
// keeps nothing of the first (one welcome line, the second character's avatar).
TEST(GameClientLobbyProgramTest, TheLobbyLeadsBackToTheSelectionAndIntoTheTownAgain)
{
    const fs::path kScratch = FreshScratch("gameclient_backtolobby");
    Server kServer(kScratch, "");
    ASSERT_FALSE(kServer.m_kLoginPort.empty()) << kServer.Log();
    const ClientRun kRun = RunClient(kScratch, "BACKTOLOBBY_SCRIPT_PATH", kServer.m_kLoginPort, 20000, 400);
    const std::string kLog = kServer.Log();
    ASSERT_EQ(kRun.iExitCode, 0) << kRun.kErr << kRun.kOut << kLog;

    // The reservation, then the start its answer sends, each with its one zero byte.
    EXPECT_NE(kLog.find("world: family 3 subtype 21 length 1\n  lobby request 21: 00\n"), std::string::npos) << kLog;
    EXPECT_NE(kLog.find("world: family 3 subtype 23 length 1\n  lobby request 23: 00\n"), std::string::npos) << kLog;
    EXPECT_LT(kLog.find("lobby request 21"), kLog.find("lobby request 23"));
    // The character list was asked for again after the lobby's start, and a second character entered the world.
    EXPECT_GT(kLog.find("world: family 3 subtype 11", kLog.find("lobby request 23")), kLog.find("lobby request 23"));
    EXPECT_NE(kLog.find("world: family 3 subtype 11", kLog.find("lobby request 23")), std::string::npos) << kLog;
    EXPECT_EQ(CountOf(kLog, "world: family 3 subtype 17"), 2u) << kLog;
    EXPECT_EQ(CountOf(kLog, "world: family 3 subtype 19"), 2u) << kLog;
    EXPECT_EQ(kLog.find("refused"), std::string::npos) << kLog;

    // Back in the selection the server's summary of the character used last is shown; slot 2 then is Brisa.
    const std::size_t stName = kRun.kOut.find("gameclient: item DID_LOBBYCHARNAME ");
    ASSERT_NE(stName, std::string::npos) << kRun.kOut;
    const std::string kFirstName = "gameclient: item DID_LOBBYCHARNAME Arden\n";
    EXPECT_EQ(kRun.kOut.compare(stName, kFirstName.size(), kFirstName), 0) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_LOBBYCHARWARRIORLEVEL 1\n"), std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_LOBBYCHARNAME Brisa\n", stName), std::string::npos) << kRun.kOut;

    // The run ends in the town with Brisa's avatar (1002); the first visit's avatar and chat are gone.
    EXPECT_NE(kRun.kOut.find("gameclient: stage CAppTownStage state CAppTownIdleState\n"), std::string::npos)
        << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: avatar 1002 registered\n"), std::string::npos) << kRun.kOut;
    EXPECT_EQ(kRun.kOut.find("gameclient: object 1001 at"), std::string::npos) << kRun.kOut;
    EXPECT_EQ(CountOf(kRun.kOut, "gameclient: chat line Welcome to the demo town!\n"), 1u) << kRun.kOut;

    // "back-to-lobby": the character window over the barracks' sky and floor.
    Picture kLobby;
    ASSERT_NO_FATAL_FAILURE(ReadShot(kRun.kOut, "back-to-lobby", kLobby));
    EXPECT_TRUE(Near(kLobby.At(1000, 650), PANEL));
    EXPECT_TRUE(Near(kLobby.At(300, 100), SKY));
    EXPECT_TRUE(Near(kLobby.At(300, 600), FLOOR));
    for (const char* pcShot : {"town-first", "town-again"})
    {
        Picture kTown;
        ASSERT_NO_FATAL_FAILURE(ReadShot(kRun.kOut, pcShot, kTown));
        // The town's sky above the street.
        const std::uint8_t* pucSky = kTown.At(512, 100);
        EXPECT_GT(pucSky[2], pucSky[0] + 60) << pcShot;
    }
}

// The server stops while the character is in the town: the box "The game ends." comes up, and its OK ends the
// client through its normal shut-down (exit code 0, the loop's summary) long before the frame limit.
TEST(GameClientLobbyProgramTest, TheServersEndIsAnsweredByABoxWhoseOKEndsTheClient)
{
    const fs::path kScratch = FreshScratch("gameclient_servergone");
    Server kServer(kScratch, "");
    ASSERT_FALSE(kServer.m_kLoginPort.empty()) << kServer.Log();
    ClientRun kRun;
    std::thread kClient([&]
                        { kRun = RunClient(kScratch, "SERVERGONE_SCRIPT_PATH", kServer.m_kLoginPort, 100000, 300); });
    // Once the world is loaded (and the character has stood a while) the server goes.
    bool bLoaded = false;
    for (int i = 0; i < 2400 && !bLoaded; ++i)
    {
        bLoaded = kServer.Log().find("world: family 3 subtype 19") != std::string::npos;
        if (!bLoaded)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const std::string kLog = kServer.Log();
    kServer.Stop();
    kClient.join();
    ASSERT_TRUE(bLoaded) << kLog;
    ASSERT_EQ(kRun.iExitCode, 0) << kRun.kErr << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: stage CAppTownStage state CAppTownIdleState\n"), std::string::npos)
        << kRun.kOut;
    const std::size_t stFrames = kRun.kOut.find(" frames rendered\n");
    ASSERT_NE(stFrames, std::string::npos) << kRun.kOut;
    const std::size_t stLine = kRun.kOut.rfind("gameclient: ", stFrames);
    EXPECT_LT(std::atoi(kRun.kOut.c_str() + stLine + 12), 20000) << kRun.kOut;

    // The box shows the looked-up texts, not their keys: the message box panel in the middle of the town.
    Picture kGone;
    ASSERT_NO_FATAL_FAILURE(ReadShot(kRun.kOut, "server-gone", kGone));
    EXPECT_GT(OtherPixels(kGone, 412, 334, 612, 434, {}), 0);
}

// A world list claiming 65,535 worlds and a character list with a short record: the client closes its wait box,
// closes the connection and shows a box; its OK brings back the login screen.
TEST(GameClientLobbyProgramTest, RefusedListsAreAnsweredByABoxThatLeadsBackToTheLogin)
{
    struct Case
    {
        const char* pcHostile;
        const char* pcScript;
        const char* pcClosed; // the server's line for the client's closed connection
    };
    for (const Case& kCase : {Case{"worlds", "HOSTILEWORLDLIST_SCRIPT_PATH", "login: slot"},
                              Case{"characters", "HOSTILECHARACTERLIST_SCRIPT_PATH", "world: slot"}})
    {
        SCOPED_TRACE(kCase.pcHostile);
        const fs::path kScratch = FreshScratch((std::string("gameclient_hostile_") + kCase.pcHostile).c_str());
        Server kServer(kScratch, std::string("--hostile ") + kCase.pcHostile);
        ASSERT_FALSE(kServer.m_kLoginPort.empty()) << kServer.Log();
        const auto kStart = std::chrono::steady_clock::now();
        // The moment the server sent its hostile list, on the file clock the shot's time is read on.
        std::atomic<bool> bDone = false;
        std::optional<fs::file_time_type> kSent;
        std::thread kWatch(
            [&]
            {
                while (!bDone && !kSent)
                {
                    if (kServer.Log().find("  hostile ") != std::string::npos)
                        kSent = fs::file_time_type::clock::now();
                    else
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            });
        const ClientRun kRun = RunClient(kScratch, kCase.pcScript, kServer.m_kLoginPort, 6000, 120);
        bDone = true;
        kWatch.join();
        const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
        const std::string kLog = kServer.Log();
        ASSERT_EQ(kRun.iExitCode, 0) << kRun.kErr << kRun.kOut << kLog;
        EXPECT_NE(kLog.find(std::string("  hostile ") + (kCase.pcHostile[0] == 'w' ? "world" : "character")),
                  std::string::npos)
            << kLog;
        // The client closed its connection; the run is back on the login screen.
        const std::size_t stClosed = kLog.find(kCase.pcClosed, kLog.find("  hostile "));
        EXPECT_NE(stClosed, std::string::npos) << kLog;
        EXPECT_NE(kRun.kOut.find("gameclient: stage CAppLoginStage state CAppLoginState\n"), std::string::npos)
            << kRun.kOut;
        EXPECT_LT(dSeconds, 100.0);
        // The box was up, and its shot written, within 5 s of the hostile list.
        ASSERT_TRUE(kSent.has_value()) << kLog;
        const std::string kTag = "gameclient: shot refused ";
        const std::size_t stShot = kRun.kOut.find(kTag);
        ASSERT_NE(stShot, std::string::npos) << kRun.kOut;
        const fs::path kShotFile =
            kRun.kOut.substr(stShot + kTag.size(), kRun.kOut.find('\n', stShot) - stShot - kTag.size());
        EXPECT_LT(std::chrono::duration<double>(fs::last_write_time(kShotFile) - *kSent).count(), 5.0);
        Picture kRefused;
        Picture kLogin;
        ASSERT_NO_FATAL_FAILURE(ReadShot(kRun.kOut, "refused", kRefused));
        // The error box: its panel in the middle of the screen with its text.
        EXPECT_TRUE(Near(kRefused.At(356, 313), PANEL));
        EXPECT_GT(OtherPixels(kRefused, 364, 343, 660, 397, {PANEL}), 20) << "the box's text";
        ASSERT_NO_FATAL_FAILURE(ReadShot(kRun.kOut, "login-again", kLogin));
        // The login window is up again after OK.
        EXPECT_TRUE(Near(kLogin.At(370, 600), PANEL));
    }
}
// Quitting from the login screen as a player does: the system menu at (100, 100) with its four entries, the quit
// entry's question box in the middle of the screen, and its OK, which ends the client through its shut-down long
// before the frame limit (the script's last shot is never taken).
TEST(GameClientLobbyProgramTest, TheSystemMenusQuitEntryAsksAndItsOKEndsTheClient)
{
    const fs::path kScratch = FreshScratch("gameclient_quitgame");
    const ClientRun kRun = RunClient(kScratch, "QUITGAME_SCRIPT_PATH", "1", 5000, 240);
    ASSERT_EQ(kRun.iExitCode, 0) << kRun.kErr << kRun.kOut;
    EXPECT_EQ(kRun.kOut.find("gameclient: shot still-running "), std::string::npos) << kRun.kOut;
    const std::size_t stFrames = kRun.kOut.find(" frames rendered\n");
    ASSERT_NE(stFrames, std::string::npos) << kRun.kOut;
    const std::size_t stLine = kRun.kOut.rfind("gameclient: ", stFrames);
    EXPECT_LT(std::atoi(kRun.kOut.c_str() + stLine + 12), 1000) << kRun.kOut;

    Picture kMenu;
    Picture kQuestion;
    ASSERT_NO_FATAL_FAILURE(ReadShot(kRun.kOut, "system-menu", kMenu));
    ASSERT_NO_FATAL_FAILURE(ReadShot(kRun.kOut, "quit-box", kQuestion));
    // The menu's panel holds the title and four entries' texts; it is gone once its exit ran.
    EXPECT_TRUE(Near(kMenu.At(104, 104), PANEL));
    EXPECT_TRUE(Near(kMenu.At(295, 255), PANEL)) << "the menu grew by an entry height for each entry after the first";
    EXPECT_GT(OtherPixels(kMenu, 110, 134, 290, 248, {PANEL}), 40) << "the entries' texts";
    EXPECT_FALSE(Near(kQuestion.At(104, 104), PANEL));
    // The question box: the panel in the middle with its text.
    EXPECT_TRUE(Near(kQuestion.At(356, 313), PANEL));
    EXPECT_GT(OtherPixels(kQuestion, 364, 343, 660, 397, {PANEL}), 20) << "the question's text";
}
} // namespace lobbyrun
