// The installed client against demoserver, for the HUD windows: the status windows' run shows the money and the
// consumables the server's download sent in the inventory, and the first bag item's information window when the
// mouse rests on it, whatever window layout an earlier run saved in the installation's settings; the HUD run shows
// the radar in the town, fills the world map's area list for the island chosen in its island list and opens the
// player's menu in its frame. Neither run asks the
// string table for a text it lacks.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// The platform layer defines INT32 itself.
#define XMD_H
#include <jpeglib.h>

#include "TestPaths.h"

namespace hudprogram
{
namespace fs = std::filesystem;

std::string ReadText(const fs::path& kPath)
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

struct JpegFailure
{
    jpeg_error_mgr kManager;
    std::jmp_buf kJump;
};

bool DecodeJpegFile(const fs::path& kPath, Picture& kPicture)
{
    const std::string kBytes = ReadText(kPath);
    jpeg_decompress_struct kInfo;
    JpegFailure kError;
    kInfo.err = jpeg_std_error(&kError.kManager);
    kError.kManager.error_exit = [](j_common_ptr pkInfo)
    { std::longjmp(reinterpret_cast<JpegFailure*>(pkInfo->err)->kJump, 1); };
    if (setjmp(kError.kJump))
    {
        jpeg_destroy_decompress(&kInfo);
        return false;
    }
    jpeg_create_decompress(&kInfo);
    jpeg_mem_src(&kInfo, reinterpret_cast<const unsigned char*>(kBytes.data()), kBytes.size());
    jpeg_read_header(&kInfo, TRUE);
    kInfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&kInfo);
    kPicture.uiWidth = kInfo.output_width;
    kPicture.uiHeight = kInfo.output_height;
    kPicture.kRgb.resize(std::size_t(kPicture.uiWidth) * kPicture.uiHeight * 3);
    while (kInfo.output_scanline < kInfo.output_height)
    {
        JSAMPROW pkRow = kPicture.kRgb.data() + std::size_t(kInfo.output_scanline) * kPicture.uiWidth * 3;
        jpeg_read_scanlines(&kInfo, &pkRow, 1);
    }
    jpeg_finish_decompress(&kInfo);
    jpeg_destroy_decompress(&kInfo);
    return true;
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

void RunScript(const char* pcScratch, const char* pcScriptVariable, int iFrames, ScriptRun& kRun)
{
    const fs::path kScratch = fs::current_path() / pcScratch;
    fs::remove_all(kScratch);
    fs::create_directories(kScratch / "run");
    const std::string kStart = "cd '" + kScratch.string() + "' && ('" + TestPath("DEMOSERVER_PATH") +
                               "' --login-port 0 --log-folder logs >server.txt 2>&1 & echo $! >server.pid)";
    ASSERT_EQ(std::system(kStart.c_str()), 0);
    std::string kPort;
    for (int i = 0; i < 100 && kPort.empty(); ++i)
    {
        const std::string kText = ReadText(kScratch / "server.txt");
        const std::size_t stAt = kText.find("login port ");
        const std::size_t stEnd = kText.find('\n', stAt);
        if (stAt != std::string::npos && stEnd != std::string::npos)
            kPort = kText.substr(stAt + 11, stEnd - stAt - 11);
        else
            usleep(50000);
    }
    const std::string kClient =
        "cd '" + kScratch.string() + "' && env -u SDL_VIDEODRIVER TALUVESTA_HEADLESS=1 XDG_RUNTIME_DIR='" +
        (kScratch / "run").string() + "' TALUVESTA_FRAMES=" + std::to_string(iFrames) +
        " TALUVESTA_LOGIN_PORT=" + kPort + " TALUVESTA_DEMO_SCRIPT='" + TestPath(pcScriptVariable) + "' '" +
        TestPath("GAMECLIENT_PATH") + "' >out.txt 2>err.txt";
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

// The shot the run printed as "gameclient: shot NAME FILE", decoded; the file is removed.
void ReadShot(const std::string& kOut, const char* pcName, Picture& kShot)
{
    const std::string kTag = std::string("gameclient: shot ") + pcName + " ";
    const std::size_t stAt = kOut.find(kTag);
    ASSERT_NE(stAt, std::string::npos) << kOut;
    const std::string kFile = kOut.substr(stAt + kTag.size(), kOut.find('\n', stAt) - stAt - kTag.size());
    ASSERT_TRUE(DecodeJpegFile(kFile, kShot)) << kFile;
    fs::remove(kFile);
}

// The keys the run asked the string table for and did not find.
std::vector<std::string> MissingTexts(const std::string& kOut)
{
    std::vector<std::string> kKeys;
    const std::string kTag = "gameclient: missing text ";
    for (std::size_t stAt = kOut.find(kTag); stAt != std::string::npos; stAt = kOut.find(kTag, stAt + 1))
        kKeys.push_back(kOut.substr(stAt + kTag.size(), kOut.find('\n', stAt) - stAt - kTag.size()));
    return kKeys;
}

bool Near(int iValue, int iWanted, int iTolerance = 28)
{
    return std::abs(iValue - iWanted) <= iTolerance;
}

// The information windows' and menus' frame: its gold edge (0xBF9940).
bool IsFrameGold(int iR, int iG, int iB)
{
    return Near(iR, 0xBF) && Near(iG, 0x99) && Near(iB, 0x40);
}
} // namespace hudprogram

// The status windows' script: the inventory shows the 12345 gelt and the three consumables of the server's
// download (icons in the first bag cells where the crossed-out empty cell would be), and resting the mouse on the
// first opens its information window in the gold frame beside it. A window layout saved in the installation's
// settings, which would move the inventory, is not read: the run starts from a settings folder of its own, and
// the installation's file stays as it was.
TEST(GameClientProgramTest, TheStatusWindowsShowTheServersItemsAndTheirInformation)
{
    const std::filesystem::path kSettings =
        std::filesystem::path(TestPath("GAMECLIENT_PATH")).parent_path() / "Setting" / "UI.ini";
    const std::string kSaved = "[UID_CHARINVENVIEW]\nLEFT=0\nTOP=70\nRIGHT=228\nBOTTOM=546\nOPEN=1\nOPENMODE=0\n";
    {
        std::ofstream kFile(kSettings, std::ios::binary);
        kFile << kSaved;
    }
    hudprogram::ScriptRun kRun;
    hudprogram::RunScript("gameclient_statuswindows", "STATUSWINDOWS_SCRIPT_PATH", 3000, kRun);
    EXPECT_EQ(hudprogram::ReadText(kSettings), kSaved);
    std::filesystem::remove(kSettings);
    if (HasFatalFailure())
        return;
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_MONEY 12,345\n"), std::string::npos) << kRun.kOut;
    // The three consumables fill the first bag cells: two at their slots, the one sent without a slot in the first free
    // cell.
    const std::string kIcons = "gameclient: item DID_INVENITEMLIST 120 places ";
    const std::size_t stIcons = kRun.kOut.find(kIcons);
    ASSERT_NE(stIcons, std::string::npos) << kRun.kOut;
    EXPECT_GE(std::atoi(kRun.kOut.c_str() + stIcons + kIcons.size()), 3) << kRun.kOut;

    hudprogram::Picture kInventory;
    hudprogram::Picture kTooltip;
    ASSERT_NO_FATAL_FAILURE(hudprogram::ReadShot(kRun.kOut, "inventory", kInventory));
    ASSERT_NO_FATAL_FAILURE(hudprogram::ReadShot(kRun.kOut, "tooltip", kTooltip));
    // The information window's gold frame stands beside the hovered first bag item, and not before the hover.
    const int iGoldBefore = kInventory.Count(0, 0, kInventory.uiWidth, kInventory.uiHeight, hudprogram::IsFrameGold);
    const int iGoldAfter = kTooltip.Count(0, 0, kTooltip.uiWidth, kTooltip.uiHeight, hudprogram::IsFrameGold);
    EXPECT_GT(iGoldAfter, iGoldBefore + 400) << iGoldBefore << " " << iGoldAfter;
    EXPECT_TRUE(hudprogram::MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}

// The HUD script: the radar in the upper right corner, the world map's lists and the menu.
TEST(GameClientProgramTest, TheTownShowsTheRadarTheWorldMapListsAndThePlayersMenu)
{
    hudprogram::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(hudprogram::RunScript("gameclient_hudwindows", "HUDWINDOWS_SCRIPT_PATH", 3000, kRun));
    hudprogram::Picture kRadar;
    ASSERT_NO_FATAL_FAILURE(hudprogram::ReadShot(kRun.kOut, "radar", kRadar));
    ASSERT_EQ(kRadar.uiWidth, 1024u);
    // The radar's square about its centre (81.5 pixels from the right edge, 96.5 from the top): the backdrop's
    // sand (0.784, 0.729, 0.533) or the mini-map over it fills it, where the town's sky would be without it.
    const int iSquare = kRadar.Count(1024 - 81 - 60, 96 - 60, 1024 - 81 + 60, 96 + 60,
                                     [](int iR, int iG, int iB) { return iR > iB + 40 && iG > iB + 20; });
    EXPECT_GT(iSquare, 6000) << kRun.kOut;
    // The monster's red marker lies within the radar (the server's monster stands beside the entry point, so its
    // marker sits by the centre, partly under the other player's marker and the arrow); nothing else there is red.
    const int iMonster = kRadar.Count(1024 - 81 - 52, 96 - 52, 1024 - 81 + 52, 96 + 52,
                                      [](int iR, int iG, int iB) { return iR > 200 && iG < 90 && iB < 90; });
    EXPECT_GT(iMonster, 5) << kRun.kOut;
    // The heading arrow's white at the centre.
    const int iArrow = kRadar.Count(1024 - 81 - 8, 96 - 10, 1024 - 81 + 8, 96 + 10,
                                    [](int iR, int iG, int iB) { return iR > 220 && iG > 220 && iB > 220; });
    EXPECT_GT(iArrow, 20) << kRun.kOut;

    // The world map's island list names the demo's islands; choosing the second one lists its two areas.
    const std::string kAreas = "gameclient: item DID_WORLDMAP_AREALIST 2 rows: ";
    const std::size_t stWorldMap = kRun.kOut.find("gameclient: shot worldmap");
    ASSERT_NE(stWorldMap, std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_WORLDMAP_ISLANDLIST 4 rows: "), std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find(kAreas + "Coral Bay | Lantern Cove\n"), std::string::npos) << kRun.kOut;

    // The player's menu opened at the click in its gold frame, its entries named by their texts.
    hudprogram::Picture kMenu;
    ASSERT_NO_FATAL_FAILURE(hudprogram::ReadShot(kRun.kOut, "player-menu", kMenu));
    EXPECT_GT(kMenu.Count(490, 30, 640, 330, hudprogram::IsFrameGold), 300);
    EXPECT_LT(kRadar.Count(490, 30, 640, 330, hudprogram::IsFrameGold), 30);

    EXPECT_TRUE(hudprogram::MissingTexts(kRun.kOut).empty()) << kRun.kOut;
}
