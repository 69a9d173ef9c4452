// The installed program at sea against demoserver: the avatar ship sails under the throttle and turns under the
// rudder keys, its speed and course requests reach the server as the ship family and the position family lay them
// out, and the server's course for it moves it; its guns hit the monster ship.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "JpegTestDecode.h"
#include "TestPaths.h"

namespace seaprogram
{
namespace fs = std::filesystem;

std::string ReadText(const fs::path& kPath)
{
    std::ifstream kIn(kPath, std::ios::binary);
    std::stringstream kText;
    kText << kIn.rdbuf();
    return kText.str();
}

// demoserver on a free login port in the scratch folder, stopped when the object goes.
struct Server
{
    explicit Server(const fs::path& kScratch) : m_kScratch(kScratch)
    {
        const std::string kCommand = "cd '" + kScratch.string() + "' && ('" + TestPath("DEMOSERVER_PATH") +
                                     "' --login-port 0 --log-folder logs >server.txt 2>&1 & echo $! >server.pid)";
        if (std::system(kCommand.c_str()) != 0)
            return;
        for (int i = 0; i < 100 && m_kPort.empty(); ++i)
        {
            const std::string kText = ReadText(kScratch / "server.txt");
            const size_t stAt = kText.find("login port ");
            const size_t stEnd = kText.find('\n', stAt);
            if (stAt != std::string::npos && stEnd != std::string::npos)
                m_kPort = kText.substr(stAt + 11, stEnd - stAt - 11);
            else
                usleep(50000);
        }
    }
    ~Server()
    {
        const std::string kPid = ReadText(m_kScratch / "server.pid");
        if (!kPid.empty())
            kill(std::atoi(kPid.c_str()), SIGTERM);
    }
    fs::path m_kScratch;
    std::string m_kPort;
};

struct SeaRun
{
    int iExitCode = -1;
    std::string kOut;
    std::string kErr;
    std::string kServerLog;
};

// The client headless with the demo script of the variable, against a server of its own, in a fresh scratch folder.
void RunScript(const char* pcScratch, const char* pcScriptVariable, int iFrames, SeaRun& kRun)
{
    const fs::path kScratch = fs::current_path() / pcScratch;
    fs::remove_all(kScratch);
    fs::create_directories(kScratch / "run");
    Server kServer(kScratch);
    ASSERT_FALSE(kServer.m_kPort.empty()) << ReadText(kScratch / "server.txt");
    const std::string kCommand =
        "cd '" + kScratch.string() + "' && env -u SDL_VIDEODRIVER TALUVESTA_HEADLESS=1 " + "XDG_RUNTIME_DIR='" +
        (kScratch / "run").string() + "' TALUVESTA_FRAMES=" + std::to_string(iFrames) +
        " TALUVESTA_LOGIN_PORT=" + kServer.m_kPort + " TALUVESTA_DEMO_SCRIPT='" + TestPath(pcScriptVariable) + "' '" +
        TestPath("GAMECLIENT_PATH") + "' >out.txt 2>err.txt";
    const int iStatus = std::system(kCommand.c_str());
    kRun.iExitCode = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    kRun.kOut = ReadText(kScratch / "out.txt");
    kRun.kErr = ReadText(kScratch / "err.txt");
    kRun.kServerLog = ReadText(kScratch / "server.txt");
    ASSERT_EQ(kRun.iExitCode, 0) << kRun.kErr << kRun.kOut;
}

// Every line of the text that starts with the tag, without it.
std::vector<std::string> LinesAfter(const std::string& kText, const std::string& kTag)
{
    std::vector<std::string> kLines;
    std::istringstream kIn(kText);
    std::string kLine;
    while (std::getline(kIn, kLine))
        if (kLine.rfind(kTag, 0) == 0)
            kLines.push_back(kLine.substr(kTag.size()));
    return kLines;
}

// The payload bytes a demoserver line lists as "(bytes 00 01 ...)".
std::vector<uint8_t> BytesOf(const std::string& kLine)
{
    std::vector<uint8_t> kBytes;
    const size_t stAt = kLine.find("(bytes");
    if (stAt == std::string::npos)
        return kBytes;
    std::istringstream kIn(kLine.substr(stAt + 6));
    std::string kWord;
    while (kIn >> kWord)
        kBytes.push_back(static_cast<uint8_t>(std::strtoul(kWord.c_str(), nullptr, 16)));
    return kBytes;
}

float FloatAt(const std::vector<uint8_t>& kBytes, size_t stOffset)
{
    float f = 0.0f;
    std::memcpy(&f, kBytes.data() + stOffset, sizeof(f));
    return f;
}

// The named shot the run printed, decoded to RGB; false when it is missing or not a JPEG file.
bool ReadShot(const std::string& kOut, const char* pcName, uint32_t& uiWidth, uint32_t& uiHeight,
              std::vector<uint8_t>& kRgb)
{
    const std::string kTag = std::string("gameclient: shot ") + pcName + " ";
    const size_t stAt = kOut.find(kTag);
    if (stAt == std::string::npos)
        return false;
    const std::string kFile = kOut.substr(stAt + kTag.size(), kOut.find('\n', stAt) - stAt - kTag.size());
    if (!DecodeJpegBytes(ReadText(kFile), uiWidth, uiHeight, kRgb))
        return false;
    fs::remove(kFile);
    return true;
}
} // namespace seaprogram

// At sea W held for 3 s opens the throttle: the ship family's speed request (14, 3: the desired speed as one f32)
// reaches the server, whose course for the own ship (5, 81) carries that speed, and the ship sails; A held for 2 s
// turns it, and its course requests (5, 75: the destination heading's bits, the ship's position, the point ahead)
// follow the new heading. The ship moves more than its length (the demo hull is 580 units long) and faces another
// way; "sail" shows it on the sea after the turn. Meanwhile the monster's ship fires its broadside at it.
TEST(GameClientSeaProgramTest, TheAvatarShipSailsUnderTheThrottleAndTurnsUnderTheRudder)
{
    using namespace seaprogram;
    SeaRun kRun;
    ASSERT_NO_FATAL_FAILURE(RunScript("gameclient_sail", "SAILSHIP_SCRIPT_PATH", 3000, kRun));
    EXPECT_EQ(kRun.kServerLog.find("refused"), std::string::npos) << kRun.kServerLog;

    const std::vector<std::string> kAt = LinesAfter(kRun.kOut, "gameclient: avatar at ");
    const std::vector<std::string> kFacing = LinesAfter(kRun.kOut, "gameclient: avatar facing ");
    ASSERT_EQ(kAt.size(), 3u) << kRun.kOut;
    ASSERT_EQ(kFacing.size(), 3u) << kRun.kOut;
    float afAt[3][3] = {};
    float afFacing[3][2] = {};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_EQ(std::sscanf(kAt[i].c_str(), "%f %f %f", &afAt[i][0], &afAt[i][1], &afAt[i][2]), 3) << kAt[i];
        ASSERT_EQ(std::sscanf(kFacing[i].c_str(), "%f %f", &afFacing[i][0], &afFacing[i][1]), 2) << kFacing[i];
    }
    // Standing before the throttle opens; under way after it.
    const float fFirstLeg = std::hypot(afAt[1][0] - afAt[0][0], afAt[1][1] - afAt[0][1]);
    const float fWhole = std::hypot(afAt[2][0] - afAt[0][0], afAt[2][1] - afAt[0][1]);
    EXPECT_GT(fFirstLeg, 100.0f) << kRun.kOut;
    EXPECT_GT(fWhole, 580.0f) << kRun.kOut;
    // The rudder turned the bow by more than 20 degrees between the second and the third report.
    const float fCos = afFacing[1][0] * afFacing[2][0] + afFacing[1][1] * afFacing[2][1];
    EXPECT_LT(fCos, std::cos(20.0f * 3.14159265f / 180.0f)) << kRun.kOut;

    // The speed request: 14, 3 with four bytes, the last one the full throttle of 2000 as an f32.
    EXPECT_NE(kRun.kServerLog.find("world: family 14 subtype 3 length 4\n"), std::string::npos) << kRun.kServerLog;
    const std::vector<std::string> kSpeeds = LinesAfter(kRun.kServerLog, "  ship speed request ");
    ASSERT_FALSE(kSpeeds.empty()) << kRun.kServerLog;
    const std::vector<uint8_t> kLastSpeed = BytesOf(kSpeeds.back());
    EXPECT_EQ(kLastSpeed, (std::vector<uint8_t>{0x00, 0x00, 0xFA, 0x44})) << kSpeeds.back();

    // The course requests: 5, 75 with 28 bytes. The first word holds the destination heading's bits; from offset 4
    // the ship's position, which lies on the way the avatar sailed; from 16 the point ahead of it. The heading
    // asked for at the end differs from the first one by the turn.
    EXPECT_NE(kRun.kServerLog.find("world: family 5 subtype 75 length 28\n"), std::string::npos) << kRun.kServerLog;
    const std::vector<std::string> kCourses = LinesAfter(kRun.kServerLog, "  sea move request ");
    ASSERT_GE(kCourses.size(), 2u) << kRun.kServerLog;
    const std::vector<uint8_t> kFirst = BytesOf(kCourses.front());
    const std::vector<uint8_t> kLast = BytesOf(kCourses.back());
    ASSERT_EQ(kFirst.size(), 28u) << kCourses.front();
    ASSERT_EQ(kLast.size(), 28u) << kCourses.back();
    EXPECT_GT(std::fabs(FloatAt(kLast, 0) - FloatAt(kFirst, 0)), 0.3f) << kCourses.front() << "\n" << kCourses.back();
    const float fMinX = std::min({afAt[0][0], afAt[1][0], afAt[2][0]}) - 600.0f;
    const float fMaxX = std::max({afAt[0][0], afAt[1][0], afAt[2][0]}) + 600.0f;
    const float fMinY = std::min({afAt[0][1], afAt[1][1], afAt[2][1]}) - 600.0f;
    const float fMaxY = std::max({afAt[0][1], afAt[1][1], afAt[2][1]}) + 600.0f;
    for (const std::vector<uint8_t>* pkCourse : {&kFirst, &kLast})
    {
        EXPECT_GE(FloatAt(*pkCourse, 4), fMinX);
        EXPECT_LE(FloatAt(*pkCourse, 4), fMaxX);
        EXPECT_GE(FloatAt(*pkCourse, 8), fMinY);
        EXPECT_LE(FloatAt(*pkCourse, 8), fMaxY);
        // The point ahead lies within two seconds of the top speed.
        EXPECT_LT(
            std::hypot(FloatAt(*pkCourse, 16) - FloatAt(*pkCourse, 4), FloatAt(*pkCourse, 20) - FloatAt(*pkCourse, 8)),
            4001.0f);
    }

    // The monster's ship lies at sea; its broadside (6, 13) and hits (6, 24) reach the avatar ship, whose
    // durability (14, 154) falls from the demo fleet's 1000 by the four shots of 25.
    EXPECT_NE(kRun.kServerLog.find("  monster ship 7002 fires a broadside at 1004\n"), std::string::npos)
        << kRun.kServerLog;
    EXPECT_NE(kRun.kOut.find("gameclient: object 7002 hp 300 of 300 dead 0\n"), std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_SHIP_INFODURAGAGESTRING 900 / 1000\n"), std::string::npos)
        << kRun.kOut;

    // "sail": the ship in the middle of the picture, its brown hull over the blue sea, the sea forms around.
    uint32_t uiWidth = 0;
    uint32_t uiHeight = 0;
    std::vector<uint8_t> kRgb;
    ASSERT_TRUE(ReadShot(kRun.kOut, "sail", uiWidth, uiHeight, kRgb)) << kRun.kOut;
    ASSERT_EQ(uiWidth, 1024u);
    int iHull = 0;
    for (uint32_t uiY = 300; uiY < 560; ++uiY)
        for (uint32_t uiX = 362; uiX < 662; ++uiX)
        {
            const uint8_t* pucPixel = kRgb.data() + (size_t(uiY) * uiWidth + uiX) * 3;
            if (pucPixel[0] > pucPixel[2] + 60 && pucPixel[1] > pucPixel[2] + 20)
                ++iHull;
        }
    EXPECT_GT(iHull, 400);
}

// The avatar ship's guns at sea: the fleet's ship carries normal guns (part slot 7) and the bag a stack of shells
// linked to them. The ship mode command asks for the general battle mode (14, 1: one byte, 1), the server grants it
// (14, 2) and the right attack key aims the right broadside at the monster ship lying off it: the cannon request
// (6, 12: side 3, slot 255, the shells' inventory index) reaches the server, whose volley (6, 13) and hits (6, 24)
// land on the monster ship, and the HP the client keeps for it falls by the four shots of 25.
TEST(GameClientSeaProgramTest, TheAvatarShipsRightBroadsideHitsTheMonsterShip)
{
    using namespace seaprogram;
    SeaRun kRun;
    ASSERT_NO_FATAL_FAILURE(RunScript("gameclient_cannons", "SEACANNONS_SCRIPT_PATH", 3000, kRun));
    EXPECT_EQ(kRun.kServerLog.find("refused"), std::string::npos) << kRun.kServerLog;

    EXPECT_NE(kRun.kServerLog.find("world: family 14 subtype 1 length 1\n  battle mode request 1\n"), std::string::npos)
        << kRun.kServerLog;
    const std::vector<std::string> kCannons = LinesAfter(kRun.kServerLog, "  cannon request side ");
    ASSERT_EQ(kCannons.size(), 1u) << kRun.kServerLog;
    const std::vector<uint8_t> kRequest = BytesOf(kCannons[0]);
    ASSERT_EQ(kRequest.size(), 31u) << kCannons[0];
    EXPECT_EQ(kRequest[0], 3u);    // the right broadside
    EXPECT_EQ(kRequest[4], 0xFFu); // no skill slot
    EXPECT_EQ(kRequest[29], 1u);   // one stack of shells
    EXPECT_EQ(kRequest[30], 10u);  // at its inventory index

    const std::vector<std::string> kHP = LinesAfter(kRun.kOut, "gameclient: object 7002 hp ");
    ASSERT_EQ(kHP.size(), 2u) << kRun.kOut;
    EXPECT_EQ(kHP[0], "300 of 300 dead 0");
    EXPECT_EQ(kHP[1], "200 of 300 dead 0");

    // "cannons": the battle mode shows its ranges on the water, lighter than the sea: the two broadside sectors
    // beside the ship and the bow sector ahead of it.
    uint32_t uiWidth = 0;
    uint32_t uiHeight = 0;
    std::vector<uint8_t> kRgb;
    ASSERT_TRUE(ReadShot(kRun.kOut, "cannons", uiWidth, uiHeight, kRgb)) << kRun.kOut;
    ASSERT_EQ(uiWidth, 1024u);
    const auto IsRange = [&](uint32_t uiX, uint32_t uiY)
    {
        const uint8_t* pucPixel = kRgb.data() + (size_t(uiY) * uiWidth + uiX) * 3;
        return pucPixel[0] > 60 && pucPixel[0] < 110 && pucPixel[2] > 150;
    };
    for (const auto& [uiX, uiY] : {std::pair{800u, 450u}, std::pair{150u, 450u}, std::pair{512u, 330u}})
        EXPECT_TRUE(IsRange(uiX, uiY)) << uiX << " " << uiY;
    EXPECT_FALSE(IsRange(800, 600));
}
