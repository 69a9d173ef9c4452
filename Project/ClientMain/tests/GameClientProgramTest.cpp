// The installed program: gameclient runs headless on the demo installation the build lays out, renders its
// frames, saves the Print-Screen shot, prints its path and shows the shot's message in its centre line; its sound
// output starts on the loopback device and plays the demo's UI click when a click command is posted; the same run
// with a window on an X display of its own (Xvfb, skipped with a message where it cannot start) shows the frames
// centred on the screen; a second instance is refused before it creates anything. SIGTERM and SIGINT end it
// normally within 5 s, windowed and headless, and so does the end of the X display it draws on, without spinning.
// At start-up it parses the demo's text shaders into binary copies beside them and loads those.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ClientEntry.h"
#include "JpegTestDecode.h"
#include "MilesTestTones.h"
#include "NiVector3.h"
#include "ProgramRun.h"
#include "TestPaths.h"
#include "XvfbDisplay.h"
#include "windows.h"

namespace
{
namespace fs = std::filesystem;

struct RunResult
{
    int iExitCode = -1;
    std::string kOut;
    std::string kErr;
};

std::string ReadFile(const fs::path& kPath)
{
    std::ifstream kIn(kPath, std::ios::binary);
    std::stringstream kText;
    kText << kIn.rdbuf();
    return kText.str();
}

// Runs the program with the environment assignments, in its own scratch folder as the current folder; headless
// unless the assignments say otherwise. With a time limit the program is stopped once it has run that many seconds
// (its exit code is then 124, or 137 when it had to be killed).
RunResult RunProgram(const fs::path& kProgram, const std::string& kEnvironment, const std::string& kArguments,
                     const fs::path& kScratch, int iTimeLimitSeconds = 0)
{
    fs::create_directories(kScratch);
    const std::string kLimit =
        iTimeLimitSeconds > 0 ? "timeout -k 5 " + std::to_string(iTimeLimitSeconds) + " " : std::string();
    const std::string kCommand = "cd '" + kScratch.string() + "' && " + kLimit +
                                 "env -u SDL_VIDEODRIVER TALUVESTA_HEADLESS=1 " + kEnvironment + " '" +
                                 kProgram.string() + "' " + kArguments + " >out.txt 2>err.txt";
    RunResult kResult;
    const int iStatus = std::system(kCommand.c_str());
    kResult.iExitCode = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    kResult.kOut = ReadFile(kScratch / "out.txt");
    kResult.kErr = ReadFile(kScratch / "err.txt");
    return kResult;
}

std::string ScreenshotOf(const std::string& kOut)
{
    const std::string kTag = "gameclient: screenshot ";
    const size_t stAt = kOut.find(kTag);
    if (stAt == std::string::npos)
        return "";
    const size_t stEnd = kOut.find('\n', stAt);
    return kOut.substr(stAt + kTag.size(), stEnd - stAt - kTag.size());
}

// The Print-Screen shot the run printed: beside the program, at back-buffer size, showing the loading screen. The
// file is removed afterwards.
void ExpectDemoScreenshot(const std::string& kOut, const fs::path& kProgram)
{
    const std::string kShot = ScreenshotOf(kOut);
    ASSERT_FALSE(kShot.empty()) << kOut;
    EXPECT_EQ(fs::path(kShot).parent_path(), kProgram.parent_path() / "ScreenShot");
    EXPECT_NE(fs::path(kShot).filename().string().rfind("ScreenShot[", 0), std::string::npos);
    uint32_t uiWidth = 0;
    uint32_t uiHeight = 0;
    std::vector<uint8_t> kRgb;
    ASSERT_TRUE(DecodeJpegBytes(ReadFile(kShot), uiWidth, uiHeight, kRgb));
    EXPECT_EQ(uiWidth, 1024u);
    EXPECT_EQ(uiHeight, 768u);
    // The loading screen shows the demo's start-up picture (splashgen: sky over sea with a sun, 256 x 192 over the
    // whole frame) under the progress bar: a half-transparent strip across the bottom 84 rows and the fill over
    // it. JPEG keeps colours within a few steps.
    const auto ExpectColour = [&](std::uint32_t uiX, std::uint32_t uiY, int iR, int iG, int iB)
    {
        const uint8_t* pucPixel = kRgb.data() + (size_t(uiY) * uiWidth + uiX) * 3;
        EXPECT_NEAR(pucPixel[0], iR, 12) << uiX << ", " << uiY;
        EXPECT_NEAR(pucPixel[1], iG, 12) << uiX << ", " << uiY;
        EXPECT_NEAR(pucPixel[2], iB, 12) << uiX << ", " << uiY;
    };
    ExpectColour(100, 100, 0x38, 0x70, 0xB0);  // sky
    ExpectColour(768, 192, 0xF0, 0xC0, 0x40);  // the sun
    ExpectColour(100, 600, 0x1C, 0x48, 0x68);  // sea
    ExpectColour(1000, 700, 0x0E, 0x24, 0x34); // sea under the strip
    fs::remove(kShot);
}
} // namespace

TEST(GameClientProgramTest, RunsHeadlessAndSavesTheScreenshotAtBackBufferSize)
{
    const fs::path kProgram = TestPath("GAMECLIENT_PATH");
    const fs::path kScratch = fs::current_path() / "gameclient_run";
    fs::remove_all(kScratch);
    // Its own folder for the single-instance lock, so that no other run on the machine is in the way.
    fs::create_directories(kScratch / "run");
    const RunResult kRun = RunProgram(kProgram,
                                      "XDG_RUNTIME_DIR='" + (kScratch / "run").string() +
                                          "' TALUVESTA_FRAMES=12 TALUVESTA_SCREENSHOT=1 TALUVESTA_DEMO=loading",
                                      "GERMAN", kScratch); // the region's own string table is installed too
    ASSERT_EQ(kRun.iExitCode, 0) << kRun.kErr;
    EXPECT_NE(kRun.kOut.find("gameclient: 12 frames rendered"), std::string::npos) << kRun.kOut;
    // The string table's message for the shot, in the newest centre line of the screen.
    EXPECT_NE(kRun.kOut.find("gameclient: centre message The screen has been saved.\n"), std::string::npos)
        << kRun.kOut;

    ExpectDemoScreenshot(kRun.kOut, kProgram);
}

TEST(GameClientProgramTest, FirstStartWritesTheOptionFilesAndKeepsThePlayersKeys)
{
    const fs::path kProgram = TestPath("GAMECLIENT_PATH");
    const fs::path kSetting = kProgram.parent_path() / "Setting";
    for (const char* pcFile : {"DefualtOption.ini", "HotKey.ini", "SoundOption.ini", "CommonOption.ini"})
        fs::remove(kSetting / pcFile);
    const fs::path kScratch = fs::current_path() / "gameclient_options";
    fs::remove_all(kScratch);
    fs::create_directories(kScratch / "run");
    const std::string kEnvironment = "XDG_RUNTIME_DIR='" + (kScratch / "run").string() + "' TALUVESTA_FRAMES=6";
    RunResult kRun = RunProgram(kProgram, kEnvironment, "GERMAN", kScratch);
    ASSERT_EQ(kRun.iExitCode, 0) << kRun.kErr;
    const std::string kDefaults = ReadFile(kSetting / "DefualtOption.ini");
    EXPECT_NE(kDefaults.find("RESOLUTION=1024 * 768 * 32\r\n"), std::string::npos) << kDefaults;
    EXPECT_NE(kDefaults.find("CHARACTER_L=8000.000000\r\n"), std::string::npos) << kDefaults;
    const std::string kKeys = ReadFile(kSetting / "HotKey.ini");
    EXPECT_EQ(kKeys.rfind("[HOT_KEY]", 0), 0u) << kKeys;
    EXPECT_NE(kKeys.find("eCameraZoomOut=PAGE DOWN\r\n"), std::string::npos) << kKeys;
    EXPECT_NE(ReadFile(kSetting / "SoundOption.ini").find("MUD=stone_03.wav"), std::string::npos);

    // A player's binding read at start-up is written back at shut-down.
    std::ofstream(kSetting / "HotKey.ini", std::ios::binary) << "[HOT_KEY]\r\neShipInfoWndKey=U\r\n";
    kRun = RunProgram(kProgram, kEnvironment, "GERMAN", kScratch);
    ASSERT_EQ(kRun.iExitCode, 0) << kRun.kErr;
    const std::string kSaved = ReadFile(kSetting / "HotKey.ini");
    EXPECT_NE(kSaved.find("eShipInfoWndKey=U\r\n"), std::string::npos) << kSaved;
    EXPECT_NE(kSaved.find("eForwardKey=DEFAULT\r\n"), std::string::npos) << kSaved;
    fs::remove(kSetting / "HotKey.ini");
}

TEST(GameClientProgramTest, TheOptionsWindowShowsItsPagesAndTheKeyList)
{
    const fs::path kProgram = TestPath("GAMECLIENT_PATH");
    const fs::path kScratch = fs::current_path() / "gameclient_optionview";
    fs::remove_all(kScratch);
    fs::create_directories(kScratch / "run");
    struct Shot
    {
        const char* pcCommands = "";
        std::uint32_t uiWidth = 0;
        std::uint32_t uiHeight = 0;
        std::vector<uint8_t> kRgb;
    };
    Shot akShots[2];
    akShots[0].pcCommands = "CID_OPTIONOPEN";
    akShots[1].pcCommands = "CID_OPTIONOPEN;CID_UIHIDE,UID_OPTION_GRAPHICPAGE;CID_UIHIDE,UID_OPTION_GAMEPAGE;"
                            "CID_UISHOW,UID_OPTION_KEYPAGE";
    for (Shot& kShot : akShots)
    {
        const RunResult kRun = RunProgram(kProgram,
                                          "XDG_RUNTIME_DIR='" + (kScratch / "run").string() +
                                              "' TALUVESTA_FRAMES=20 TALUVESTA_SCREENSHOT=1 TALUVESTA_COMMAND_FRAME=10 "
                                              "TALUVESTA_DEMO=loading "
                                              "TALUVESTA_COMMAND='" +
                                              kShot.pcCommands + "'",
                                          "GERMAN", kScratch);
        ASSERT_EQ(kRun.iExitCode, 0) << kRun.kErr;
        const std::string kFile = ScreenshotOf(kRun.kOut);
        ASSERT_FALSE(kFile.empty()) << kRun.kOut;
        ASSERT_TRUE(DecodeJpegBytes(ReadFile(kFile), kShot.uiWidth, kShot.uiHeight, kShot.kRgb));
        ASSERT_EQ(kShot.uiWidth, 1024u);
        fs::remove(kFile);
    }
    const auto Pixel = [](const Shot& kShot, std::uint32_t uiX, std::uint32_t uiY)
    { return kShot.kRgb.data() + (size_t(uiY) * kShot.uiWidth + uiX) * 3; };
    const auto ExpectColour = [&](const Shot& kShot, std::uint32_t uiX, std::uint32_t uiY, int iR, int iG, int iB)
    {
        const uint8_t* pucPixel = Pixel(kShot, uiX, uiY);
        EXPECT_NEAR(pucPixel[0], iR, 14) << uiX << ", " << uiY;
        EXPECT_NEAR(pucPixel[1], iG, 14) << uiX << ", " << uiY;
        EXPECT_NEAR(pucPixel[2], iB, 14) << uiX << ", " << uiY;
    };
    // Bright text pixels in a rectangle (the labels and values are white or amber on the dark backdrop).
    const auto BrightPixels =
        [&](const Shot& kShot, std::uint32_t uiLeft, std::uint32_t uiTop, std::uint32_t uiRight, std::uint32_t uiBottom)
    {
        int iCount = 0;
        for (std::uint32_t uiY = uiTop; uiY < uiBottom; ++uiY)
            for (std::uint32_t uiX = uiLeft; uiX < uiRight; ++uiX)
                iCount += Pixel(kShot, uiX, uiY)[0] > 150 ? 1 : 0;
        return iCount;
    };
    // The window (112, 60, 800 x 560) darkens the loading picture under its backdrop; outside it the sky stays (the
    // run holds the loading screen once it is full).
    for (const Shot& kShot : akShots)
    {
        ExpectColour(kShot, 850, 300, 0x17, 0x28, 0x3A); // backdrop over the sky
        ExpectColour(kShot, 850, 600, 0x12, 0x21, 0x2D); // backdrop over the sea
        ExpectColour(kShot, 60, 300, 0x38, 0x70, 0xB0);  // the sky beside the window
    }
    // First page: the game page's check boxes, "Player names" checked (amber mark), "Mouse reverse" empty; the
    // resolution list shows the display modes.
    ExpectColour(akShots[0], 740, 214, 0xE8, 0xA0, 0x20);
    ExpectColour(akShots[0], 740, 148, 0x10, 0x18, 0x20);
    EXPECT_GT(BrightPixels(akShots[0], 292, 116, 392, 192), 60);
    EXPECT_GT(BrightPixels(akShots[0], 292, 222, 340, 346), 10); // the levels' values
    // Key page: the two pages are hidden (the sun shows dimly where the check box was) and the key column shows
    // the keys of the 20 visible rows.
    EXPECT_LT(Pixel(akShots[1], 740, 214)[0], 100);
    EXPECT_EQ(BrightPixels(akShots[1], 292, 116, 392, 192), 0);
    EXPECT_GT(BrightPixels(akShots[1], 422, 94, 470, 530), 120);
}

TEST(GameClientProgramTest, TheDemoScriptSetsItemsPostsCommandsAndTakesNamedShots)
{
    const fs::path kProgram = TestPath("GAMECLIENT_PATH");
    const fs::path kScratch = fs::current_path() / "gameclient_script";
    fs::remove_all(kScratch);
    fs::create_directories(kScratch / "run");
    // The login flow's state is 0 after start-up; the account item is set, the back command shows its wait box.
    std::ofstream(kScratch / "demo.txt") << "# demo\nwait-state 0\nset DID_ACCOUNTID player\nframes 3\n"
                                            "post CID_BACKSELECTGROUP\nframes 2\nwait-state 5\nshot first\n"
                                            "frames 1\nshot second\n";
    const RunResult kRun =
        RunProgram(kProgram,
                   "XDG_RUNTIME_DIR='" + (kScratch / "run").string() + "' TALUVESTA_FRAMES=20 TALUVESTA_DEMO_SCRIPT='" +
                       (kScratch / "demo.txt").string() + "'",
                   "", kScratch);
    ASSERT_EQ(kRun.iExitCode, 0) << kRun.kErr;
    for (const char* pcShot : {"first", "second"})
    {
        const std::string kTag = std::string("gameclient: shot ") + pcShot + " ";
        const size_t stAt = kRun.kOut.find(kTag);
        ASSERT_NE(stAt, std::string::npos) << kRun.kOut;
        const std::string kFile = kRun.kOut.substr(stAt + kTag.size(), kRun.kOut.find('\n', stAt) - stAt - kTag.size());
        EXPECT_EQ(fs::path(kFile), kProgram.parent_path() / "ScreenShot" / (std::string(pcShot) + ".jpg"));
        uint32_t uiWidth = 0;
        uint32_t uiHeight = 0;
        std::vector<uint8_t> kRgb;
        EXPECT_TRUE(DecodeJpegBytes(ReadFile(kFile), uiWidth, uiHeight, kRgb));
        EXPECT_EQ(uiWidth, 1024u);
        fs::remove(kFile);
    }
    // A bad line refuses the script and the run goes on without it.
    std::ofstream(kScratch / "bad.txt") << "frames x\n";
    const RunResult kBad =
        RunProgram(kProgram,
                   "XDG_RUNTIME_DIR='" + (kScratch / "run").string() + "' TALUVESTA_FRAMES=2 TALUVESTA_DEMO_SCRIPT='" +
                       (kScratch / "bad.txt").string() + "'",
                   "", kScratch);
    EXPECT_EQ(kBad.iExitCode, 0);
    EXPECT_NE(kBad.kErr.find("gameclient: demo script refused: line 1: frames x"), std::string::npos) << kBad.kErr;
}

TEST(GameClientProgramTest, StartUpParsesAndLoadsTheDemoShaders)
{
    const fs::path kProgram = TestPath("GAMECLIENT_PATH");
    const fs::path kShaders = kProgram.parent_path().parent_path() / "Data" / "Shader";
    ASSERT_TRUE(fs::exists(kShaders / "FxBaseMap.nsf"));
    // The build installs the glossy metal effect compiled, beside the source effects.
    ASSERT_TRUE(fs::exists(kShaders / "FxMetalGloss.fxo"));
    ASSERT_TRUE(fs::exists(kShaders / "FxMetal.fx"));
    for (const fs::directory_entry& kEntry : fs::directory_iterator(kShaders))
        if (kEntry.path().extension() == ".NSB")
            fs::remove(kEntry.path());
    const fs::path kScratch = fs::current_path() / "gameclient_shaders";
    fs::remove_all(kScratch);
    fs::create_directories(kScratch / "run");
    const RunResult kRun = RunProgram(
        kProgram, "XDG_RUNTIME_DIR='" + (kScratch / "run").string() + "' TALUVESTA_FRAMES=2", "GERMAN", kScratch);
    ASSERT_EQ(kRun.iExitCode, 0) << kRun.kErr;
    // The parser wrote the binary copies, the binary library loaded them and the effect library the effect
    // files: none of the set-up's three reports is in the log.
    EXPECT_TRUE(fs::exists(kShaders / "FxBaseMap_NoLighting.NSB"));
    const std::string kLog = ReadFile(kScratch / "Logs" / "Log.txt");
    EXPECT_EQ(kLog.find("NSF parser library failed to parse any shaders!"), std::string::npos) << kLog;
    EXPECT_EQ(kLog.find("NSB shader library failed to load any shaders!"), std::string::npos) << kLog;
    EXPECT_EQ(kLog.find("FX shader library failed to load any shaders!"), std::string::npos) << kLog;
}

// The running client writes, once at start-up, the services it leaves unanswered with the issues that build them,
// and its start-up check finds every service it installs in place (nothing asked for before it was installed).
TEST(GameClientProgramTest, StartUpListsTheUnansweredServicesOnceAndFindsItsServicesInstalled)
{
    const fs::path kProgram = TestPath("GAMECLIENT_PATH");
    const fs::path kScratch = fs::current_path() / "gameclient_unanswered";
    fs::remove_all(kScratch);
    fs::create_directories(kScratch / "run");
    const RunResult kRun = RunProgram(
        kProgram, "XDG_RUNTIME_DIR='" + (kScratch / "run").string() + "' TALUVESTA_FRAMES=120", "GERMAN", kScratch);
    ASSERT_EQ(kRun.iExitCode, 0) << kRun.kErr;
    const std::string kLog = ReadFile(kScratch / "Logs" / "Log.txt");
    const std::size_t stHead = kLog.find("unanswered services: 16\r\n");
    ASSERT_NE(stHead, std::string::npos) << kLog;
    EXPECT_EQ(kLog.find("unanswered services: ", stHead + 1), std::string::npos) << kLog;
    for (const char* pcService : {"CAppSceneHooks::IsGrassOptionOn", "CAppItemUseLearnServices::CanResetClass",
                                  "CAppItemNetBuffServices::UpdateBuffTime", "CAppItemNetBuffServices::FindBuffRow"})
        EXPECT_NE(kLog.find(std::string("  ") + pcService + " is not built yet: ", stHead), std::string::npos)
            << pcService;
    // The lobby entry's target clear, the act answers' pending request and the inventory's split dialog are answered.
    for (const char* pcService : {"CAppNetGameServices::ClearTargetPending", "CAppNetGameServices::ClearHudTarget",
                                  "CAppItemUseWindowServices::OpenSplitDialog"})
        EXPECT_EQ(kLog.find(std::string("  ") + pcService + " is not built yet: "), std::string::npos) << pcService;
    // The login loading state made the game's singletons, and the check that runs there found nothing missing.
    const std::size_t stCheck = kLog.find("start-up check: ");
    ASSERT_NE(stCheck, std::string::npos) << kLog;
    EXPECT_EQ(kLog.substr(stCheck, 53), "start-up check: the client's services are installed\r\n") << kLog;
    EXPECT_EQ(kLog.find("start-up check: ", stCheck + 1), std::string::npos) << kLog;
}

TEST(GameClientProgramTest, StartUpLoadsTheGeneratedEffectFolder)
{
    const fs::path kProgram = TestPath("GAMECLIENT_PATH");
    const fs::path kData = kProgram.parent_path().parent_path() / "Data";
    ASSERT_TRUE(fs::exists(kData / "Effect" / "Font" / "damage_number_dummy.nif"));
    ASSERT_TRUE(fs::exists(kData / "Effect.Pak"));
    const fs::path kScratch = fs::current_path() / "gameclient_effects";
    fs::remove_all(kScratch);
    fs::create_directories(kScratch / "run");
    const RunResult kRun = RunProgram(
        kProgram, "XDG_RUNTIME_DIR='" + (kScratch / "run").string() + "' TALUVESTA_FRAMES=20", "GERMAN", kScratch);
    ASSERT_EQ(kRun.iExitCode, 0) << kRun.kErr;
    // The loading state made the effect data table and the effect manager: neither reported a missing file
    // (headless message boxes go to the error stream).
    EXPECT_EQ(kRun.kErr.find("LoadFromXML"), std::string::npos) << kRun.kErr;
    EXPECT_EQ(kRun.kErr.find("LoadFontEffect"), std::string::npos) << kRun.kErr;

    // Without the font folder the manager reports each missing font model.
    fs::rename(kData / "Effect" / "Font", kData / "Effect" / "Font.moved");
    const RunResult kMissing = RunProgram(
        kProgram, "XDG_RUNTIME_DIR='" + (kScratch / "run").string() + "' TALUVESTA_FRAMES=20", "GERMAN", kScratch);
    fs::rename(kData / "Effect" / "Font.moved", kData / "Effect" / "Font");
    EXPECT_EQ(kMissing.iExitCode, 0);
    EXPECT_NE(kMissing.kErr.find("LoadFontEffect"), std::string::npos) << kMissing.kErr;
}

TEST(GameClientProgramTest, TimingSwitchPrintsEachStartUpStepUpToTheLoginScreensFirstFrame)
{
    const fs::path kProgram = TestPath("GAMECLIENT_PATH");
    const fs::path kScratch = fs::current_path() / "gameclient_timing";
    fs::remove_all(kScratch);
    fs::create_directories(kScratch / "run");
    const std::string kRunDir = "XDG_RUNTIME_DIR='" + (kScratch / "run").string() + "' TALUVESTA_FRAMES=40";
    const RunResult kRun = RunProgram(kProgram, kRunDir + " TALUVESTA_TIMING=1", "GERMAN", kScratch);
    ASSERT_EQ(kRun.iExitCode, 0) << kRun.kErr;
    // Each line: the time since the start, the time since the line before, the step; times never go back.
    std::vector<std::pair<std::string, double>> kSteps;
    std::istringstream kLines(kRun.kOut);
    for (std::string kLine; std::getline(kLines, kLine);)
    {
        double dAt = 0.0;
        double dSince = 0.0;
        int iName = 0;
        if (std::sscanf(kLine.c_str(), "gameclient: timing %lf ms %lf ms %n", &dAt, &dSince, &iName) == 2 && iName)
            kSteps.emplace_back(kLine.substr(static_cast<size_t>(iName)), dAt);
    }
    const auto Find = [&kSteps](const std::string& kStep)
    {
        const auto kAt =
            std::find_if(kSteps.begin(), kSteps.end(), [&kStep](const auto& kEntry) { return kEntry.first == kStep; });
        return kAt == kSteps.end() ? std::ptrdiff_t(-1) : kAt - kSteps.begin();
    };
    ASSERT_FALSE(kSteps.empty()) << kRun.kOut;
    EXPECT_EQ(kSteps.front().first, "WinMain");
    std::ptrdiff_t iBefore = -1;
    for (const char* pcStep :
         {"EngineStartup", "CreateMainWindow", "CreateRenderer", "RegisterAllCommands", "EnterLoginStage",
          "Frame CAppLoginStage/CAppLoginLoadingState", "LoadDataTables", "CreateUIManagers", "CreateGameSingletons",
          "LoadLoginMap", "Frame CAppLoginStage/CAppLoginState"})
    {
        const std::ptrdiff_t iAt = Find(pcStep);
        EXPECT_GT(iAt, iBefore) << pcStep << "\n" << kRun.kOut;
        iBefore = std::max(iBefore, iAt);
    }
    for (size_t i = 1; i < kSteps.size(); ++i)
        EXPECT_GE(kSteps[i].second, kSteps[i - 1].second) << kSteps[i].first;

    // Without the switch the run prints no timing.
    const RunResult kQuiet = RunProgram(kProgram, kRunDir, "GERMAN", kScratch);
    ASSERT_EQ(kQuiet.iExitCode, 0) << kQuiet.kErr;
    EXPECT_EQ(kQuiet.kOut.find("gameclient: timing"), std::string::npos) << kQuiet.kOut;
}

TEST(GameClientProgramTest, RunsInAWindowOnADisplayAndSavesTheSameScreenshot)
{
    const int iScreenWidth = 1280;
    const int iScreenHeight = 900;
    XvfbDisplay kDisplay(iScreenWidth, iScreenHeight);
    if (!kDisplay.IsRunning())
        GTEST_SKIP() << kDisplay.GetError();

    const fs::path kProgram = TestPath("GAMECLIENT_PATH");
    const fs::path kScratch = fs::current_path() / "gameclient_window";
    fs::remove_all(kScratch);
    fs::create_directories(kScratch / "run");
    // Enough frames to read the screen while the window is up; the run ends by itself after them. The display's
    // libraries (X, the GL driver, D-Bus) keep allocations for the life of the process, so the leak check is off
    // for this run; the headless run checks the client's own.
    RunResult kRun;
    std::atomic<bool> bEnded{false};
    std::thread kClient(
        [&]
        {
            kRun = RunProgram(kProgram,
                              "DISPLAY=" + kDisplay.GetName() + " TALUVESTA_HEADLESS=0 ASAN_OPTIONS=detect_leaks=0 " +
                                  "XDG_RUNTIME_DIR='" + (kScratch / "run").string() +
                                  "' TALUVESTA_FRAMES=400 TALUVESTA_SCREENSHOT=1 TALUVESTA_DEMO=loading",
                              "GERMAN", kScratch);
            bEnded = true;
        });

    // The window's client area (1024 x 768, no frame without a window manager) is centred on the screen and shows
    // the loading screen; the screen's black root lies around it.
    const int iLeft = (iScreenWidth - 1024) / 2;
    const int iTop = (iScreenHeight - 768) / 2;
    struct Spot
    {
        int x;
        int y;
        uint32_t uiColour;
    };
    const Spot akSpots[] = {{iLeft + 100, iTop + 100, 0x3870B0},
                            {iLeft + 768, iTop + 192, 0xF0C040},
                            {iLeft + 100, iTop + 600, 0x1C4868},
                            {iLeft - 20, iTop + 100, 0x000000},
                            {iLeft + 100, iTop - 20, 0x000000}};
    const auto Near = [](uint32_t uiShown, uint32_t uiExpected)
    {
        for (int iShift = 0; iShift < 24; iShift += 8)
        {
            const int iDelta = int((uiShown >> iShift) & 0xFF) - int((uiExpected >> iShift) & 0xFF);
            if (iDelta < -12 || iDelta > 12)
                return false;
        }
        return true;
    };
    bool bShown = false;
    std::vector<uint32_t> kScreen;
    const auto kDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!bShown && !bEnded && std::chrono::steady_clock::now() < kDeadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!kDisplay.Capture(0, 0, iScreenWidth, iScreenHeight, kScreen))
            continue;
        bShown = true;
        for (const Spot& kSpot : akSpots)
            bShown = bShown && Near(kScreen[size_t(kSpot.y) * iScreenWidth + size_t(kSpot.x)], kSpot.uiColour);
    }
    kClient.join();
    EXPECT_TRUE(bShown) << "the loading screen was not seen centred on the display";

    ASSERT_EQ(kRun.iExitCode, 0) << kRun.kErr;
    EXPECT_NE(kRun.kOut.find("gameclient: 400 frames rendered"), std::string::npos) << kRun.kOut;
    ExpectDemoScreenshot(kRun.kOut, kProgram);
}

TEST(GameClientProgramTest, TheLoginLoadingStartsTheSoundAndAUIClickIsHeard)
{
    const fs::path kProgram = TestPath("GAMECLIENT_PATH");
    const fs::path kScratch = fs::current_path() / "gameclient_sound";
    fs::remove_all(kScratch);
    fs::create_directories(kScratch / "run");
    // What the loopback device plays goes to a WAV file; the UI's click command (as a button's command link posts
    // it) is posted in frame 10, after the loading state's fifth update has started the sound.
    const auto Run = [&](const std::string& kCommand)
    {
        const fs::path kCapture = kScratch / "capture.wav";
        fs::remove(kCapture);
        const RunResult kRun =
            RunProgram(kProgram,
                       "XDG_RUNTIME_DIR='" + (kScratch / "run").string() +
                           "' TALUVESTA_FRAMES=120 TALUVESTA_SOUND=loopback TALUVESTA_SOUND_CAPTURE='" +
                           kCapture.string() + "' " + kCommand,
                       "", kScratch);
        EXPECT_EQ(kRun.iExitCode, 0) << kRun.kErr;
        EXPECT_TRUE(fs::exists(kCapture)) << "the sound output did not start";
        return milestest::ReadStereoFile(kCapture.string());
    };

    const std::vector<float> kQuiet = Run("");
    EXPECT_EQ(milestest::AudibleEnd(kQuiet), 0); // nothing plays by itself on the loading screen

    const std::vector<float> kClick = Run("TALUVESTA_COMMAND=CID_UISOUND,click.wav TALUVESTA_COMMAND_FRAME=10");
    ASSERT_FALSE(kClick.empty());
    // The click (tonegen's 880 Hz tone at half scale, a plain sound at full volume) is heard in both channels.
    EXPECT_GT(milestest::AudibleEnd(kClick), 0);
    EXPECT_GT(milestest::Rms(kClick, 0), 0.01);
    EXPECT_GT(milestest::Rms(kClick, 1), 0.01);
    float fPeak = 0.0f;
    for (float fSample : kClick)
        fPeak = std::max(fPeak, std::abs(fSample));
    EXPECT_GT(fPeak, 0.2f);
    EXPECT_LT(fPeak, 0.6f);
}

TEST(GameClientProgramTest, SecondInstanceIsRefusedBeforeItCreatesAnything)
{
    // A copy of the program in a folder of its own, so that its folders (crash logs) are visible.
    const fs::path kScratch = fs::current_path() / "gameclient_second";
    fs::remove_all(kScratch);
    fs::create_directories(kScratch / "Bin");
    fs::create_directories(kScratch / "run");
    const fs::path kCopy = kScratch / "Bin" / "gameclient.bin";
    fs::copy_file(TestPath("GAMECLIENT_PATH"), kCopy);

    // This process holds the instance object under the same lock folder.
    const std::string kRunFolder = (kScratch / "run").string();
    const char* pcOld = std::getenv("XDG_RUNTIME_DIR");
    const std::string kOld = pcOld ? pcOld : "";
    setenv("XDG_RUNTIME_DIR", kRunFolder.c_str(), 1);
    HANDLE hMutex = CreateMutexA(nullptr, FALSE, CLIENT_INSTANCE_NAME);
    ASSERT_NE(hMutex, nullptr);
    ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));

    const RunResult kRun = RunProgram(kCopy, "XDG_RUNTIME_DIR='" + kRunFolder + "' TALUVESTA_FRAMES=1", "", kScratch);
    CloseHandle(hMutex);
    if (pcOld)
        setenv("XDG_RUNTIME_DIR", kOld.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");

    EXPECT_EQ(kRun.iExitCode, 1);
    EXPECT_NE(kRun.kErr.find("Game is already operation."), std::string::npos) << kRun.kErr;
    EXPECT_NE(kRun.kErr.find("Error"), std::string::npos);
    EXPECT_FALSE(fs::exists(kScratch / "Bin" / "CrashLog"));
    EXPECT_FALSE(fs::exists(kScratch / "Bin" / "ScreenShot"));
}

TEST(GameClientProgramTest, AMissingWordListStopsTheStartWithTheSettingBox)
{
    // A copy of the installation that shares its data but lacks the keyword lists.
    const fs::path kInstall = fs::path(TestPath("GAMECLIENT_PATH")).parent_path().parent_path();
    const fs::path kScratch = fs::current_path() / "gameclient_nowords";
    fs::remove_all(kScratch);
    fs::create_directories(kScratch / "Bin");
    fs::copy(kInstall / "Bin" / "Setting", kScratch / "Bin" / "Setting", fs::copy_options::recursive);
    fs::create_directory_symlink(kInstall / "Data", kScratch / "Data");
    const fs::path kCopy = kScratch / "Bin" / "gameclient.bin";
    fs::copy_file(TestPath("GAMECLIENT_PATH"), kCopy);
    ASSERT_TRUE(fs::exists(kScratch / "Bin" / "Setting" / "En" / "FilteringKeyword_En.dic"));
    ASSERT_TRUE(fs::exists(kScratch / "Bin" / "Setting" / "En" / "FilteringName_En.dic"));
    for (const fs::directory_entry& kRegion : fs::directory_iterator(kScratch / "Bin" / "Setting"))
        if (kRegion.is_directory())
            fs::remove(kRegion.path() / ("FilteringName_" + kRegion.path().filename().string() + ".dic"));

    const RunResult kRun = RunProgram(kCopy, "TALUVESTA_FRAMES=1", "", kScratch / "run");
    EXPECT_EQ(kRun.iExitCode, 1);
    EXPECT_NE(kRun.kErr.find("Setting Fail : Keywoard data"), std::string::npos) << kRun.kErr;
    EXPECT_NE(kRun.kErr.find("ERROR"), std::string::npos);
    EXPECT_FALSE(fs::exists(kScratch / "Bin" / "ScreenShot"));
}

namespace
{
struct EndCase
{
    const char* pcName;
    bool bWindowed;
    int iSignal;          // 0: the X display is stopped instead
    const char* pcNotice; // what the window layer says when it closes the windows
    // Where the run is when the request comes: a demo script (empty: none) and the line its output shows once there
    // (empty: three seconds after the window layer is up); TALUVESTA_DEMO=loading keeps the loading screen.
    const char* pcScript = "";
    const char* pcReady = "";
    bool bKeepLoading = false;
};

class GameClientEndTest : public testing::TestWithParam<EndCase>
{
};

TEST_P(GameClientEndTest, EndsNormallyWithinFiveSeconds)
{
    const EndCase& kCase = GetParam();
    std::unique_ptr<XvfbDisplay> spDisplay;
    if (kCase.bWindowed)
    {
        spDisplay = std::make_unique<XvfbDisplay>(1280, 900);
        if (!spDisplay->IsRunning())
            GTEST_SKIP() << spDisplay->GetError();
    }
    const fs::path kScratch = fs::current_path() / (std::string("gameclient_end_") + kCase.pcName);
    fs::remove_all(kScratch);
    fs::create_directories(kScratch / "run");
    std::vector<std::string> kEnvironment = {"XDG_RUNTIME_DIR=" + (kScratch / "run").string()};
    if (kCase.bWindowed)
    {
        // The display's libraries keep allocations for the life of the process; headless runs check for leaks.
        kEnvironment.insert(kEnvironment.end(),
                            {"TALUVESTA_HEADLESS=0", "DISPLAY=" + spDisplay->GetName(), "ASAN_OPTIONS=detect_leaks=0"});
    }
    else
        kEnvironment.push_back("TALUVESTA_HEADLESS=1");
    if (kCase.bKeepLoading)
        kEnvironment.push_back("TALUVESTA_DEMO=loading");
    if (*kCase.pcScript)
    {
        std::ofstream(kScratch / "script.txt") << kCase.pcScript;
        kEnvironment.push_back("TALUVESTA_DEMO_SCRIPT=" + (kScratch / "script.txt").string());
    }
    const fs::path kOutput = kScratch / "output.txt";
    ProgramRun kRun;
    ASSERT_TRUE(kRun.Start(TestPath("GAMECLIENT_PATH"), {"GERMAN"}, kEnvironment, kScratch.string(), kOutput.string()));
    // Its window layer is up once it catches SIGTERM; then it runs its loop for a while, or until its script has
    // brought it where the case asks.
    ASSERT_TRUE(kRun.AwaitHandler(SIGTERM, std::chrono::seconds(60))) << ReadFile(kOutput);
    if (*kCase.pcReady)
    {
        const auto kGiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (ReadFile(kOutput).find(kCase.pcReady) == std::string::npos && kRun.IsRunning() &&
               std::chrono::steady_clock::now() < kGiveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_NE(ReadFile(kOutput).find(kCase.pcReady), std::string::npos) << ReadFile(kOutput);
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    else
        std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_TRUE(kRun.IsRunning());

    const double dCpuBefore = kRun.CpuSeconds();
    const auto kStart = std::chrono::steady_clock::now();
    if (kCase.iSignal != 0)
        kRun.Signal(kCase.iSignal);
    else
        spDisplay->Stop();
    int iExitCode = -1;
    double dCpuSeconds = 0.0;
    const bool bEnded = kRun.Wait(std::chrono::seconds(5), iExitCode, dCpuSeconds);
    const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
    const std::string kOut = ReadFile(kOutput);
    ASSERT_TRUE(bEnded) << "still running 5 s later: " << kOut;
    EXPECT_LT(dSeconds, 5.0);
    // The normal shut-down ran to its end: the loop's summary, and the exit code of a finished WinMain (a leak
    // left by an unfinished shut-down would fail a headless run here too).
    EXPECT_EQ(iExitCode, 0) << kOut;
    EXPECT_NE(kOut.find(kCase.pcNotice), std::string::npos) << kOut;
    EXPECT_NE(kOut.find(" frames rendered"), std::string::npos) << kOut;
    // No spinning on the way out: far less than one core over those 5 seconds.
    EXPECT_LT((dCpuSeconds - dCpuBefore) / 5.0, 0.5) << dCpuSeconds - dCpuBefore << " s of CPU time";
}

INSTANTIATE_TEST_SUITE_P(
    Requests, GameClientEndTest,
    testing::Values(EndCase{"HeadlessSigterm", false, SIGTERM, "windows: SIGTERM received, closing the windows"},
                    EndCase{"HeadlessSigint", false, SIGINT, "windows: SIGINT received, closing the windows"},
                    EndCase{"WindowedSigterm", true, SIGTERM, "windows: asked to quit, closing the windows"},
                    EndCase{"WindowedSigint", true, SIGINT, "windows: asked to quit, closing the windows"},
                    // The X server stops under the loading screen, the login screen and the town (the
                    // developer state on the entry town, which needs no server).
                    EndCase{"WindowedDisplayGoneLoading", true, 0,
                            "windows: the connection to the display was lost, closing the windows", "", "", true},
                    EndCase{"WindowedDisplayGoneLogin", true, 0,
                            "windows: the connection to the display was lost, closing the windows",
                            "frames 40\nitem DID_ACCOUNTID\n", "gameclient: item DID_ACCOUNTID"},
                    EndCase{"WindowedDisplayGoneTown", true, 0,
                            "windows: the connection to the display was lost, closing the windows",
                            "frames 15\nchange-stage 1 3 map_tn1\nframes 30\navatar\n", "gameclient: avatar at "}),
    [](const testing::TestParamInfo<EndCase>& kInfo) { return std::string(kInfo.param.pcName); });
} // namespace

namespace
{
// The demo server on free ports, stopped by its process id.
struct DemoServerRun
{
    explicit DemoServerRun(const fs::path& kScratch, const std::string& kArguments = "") : m_kScratch(kScratch)
    {
        const std::string kCommand = "cd '" + kScratch.string() + "' && ('" + TestPath("DEMOSERVER_PATH") +
                                     "' --login-port 0 --log-folder logs " + kArguments +
                                     " >server.txt 2>&1 & echo $! >server.pid)";
        if (std::system(kCommand.c_str()) != 0)
            return;
        for (int i = 0; i < 100 && m_kLoginPort.empty(); ++i)
        {
            const std::string kText = ReadFile(kScratch / "server.txt");
            const size_t stAt = kText.find("login port ");
            const size_t stEnd = kText.find('\n', stAt);
            if (stAt != std::string::npos && stEnd != std::string::npos)
                m_kLoginPort = kText.substr(stAt + 11, stEnd - stAt - 11);
            else
                usleep(50000);
        }
    }
    ~DemoServerRun()
    {
        const std::string kPid = ReadFile(m_kScratch / "server.pid");
        if (!kPid.empty())
            kill(std::atoi(kPid.c_str()), SIGTERM);
    }
    fs::path m_kScratch;
    std::string m_kLoginPort;
};

struct Picture
{
    uint32_t uiWidth = 0;
    uint32_t uiHeight = 0;
    std::vector<uint8_t> kRgb;
};

// The pixels in the middle of a port shot that the test says are of a thing.
int CountHarbourPixels(const Picture& kShot, bool (*pfnIsThing)(const uint8_t* pucPixel))
{
    int iCount = 0;
    for (uint32_t uiY = 200; uiY < 460 && uiY < kShot.uiHeight; ++uiY)
        for (uint32_t uiX = 250; uiX < 720 && uiX < kShot.uiWidth; ++uiX)
            iCount += pfnIsThing(kShot.kRgb.data() + (size_t(uiY) * kShot.uiWidth + uiX) * 3) ? 1 : 0;
    return iCount;
}

// The demo harbour's brown pier, none when the harbour is seen through another camera than its own (the flat water
// and sky only); the demo hull's red bow, none without the moored ship.
bool IsPierBrown(const uint8_t* pucPixel)
{
    return pucPixel[0] > pucPixel[2] + 60 && pucPixel[1] > pucPixel[2] + 20;
}
bool IsBowRed(const uint8_t* pucPixel)
{
    return pucPixel[0] > 180 && pucPixel[1] < 80 && pucPixel[2] < 80;
}
// Either of the two sands of the entry town's floor texture.
bool IsEntryTownGround(const uint8_t* pucPixel)
{
    const auto Near = [pucPixel](int iR, int iG, int iB)
    { return std::abs(pucPixel[0] - iR) <= 9 && std::abs(pucPixel[1] - iG) <= 9 && std::abs(pucPixel[2] - iB) <= 9; };
    return Near(140, 115, 77) || Near(128, 105, 69);
}

void ReadNamedShot(const std::string& kOut, const char* pcName, Picture& kShot)
{
    const std::string kTag = std::string("gameclient: shot ") + pcName + " ";
    const size_t stAt = kOut.find(kTag);
    ASSERT_NE(stAt, std::string::npos) << kOut;
    const std::string kFile = kOut.substr(stAt + kTag.size(), kOut.find('\n', stAt) - stAt - kTag.size());
    ASSERT_TRUE(DecodeJpegBytes(ReadFile(kFile), kShot.uiWidth, kShot.uiHeight, kShot.kRgb));
    fs::remove(kFile);
}

// Runs the client against a demo server of its own with the demo script the variable names, for the frames (and
// at most the seconds of the time limit, when one is given), in a fresh scratch folder; the server's log is read
// before the server stops.
void RunDemoScript(const char* pcScratch, const char* pcScriptVariable, int iFrames, RunResult& kRun, std::string& kLog,
                   int iTimeLimitSeconds = 0, const std::string& kServerArguments = "")
{
    const fs::path kScratch = fs::current_path() / pcScratch;
    fs::remove_all(kScratch);
    fs::create_directories(kScratch / "run");
    DemoServerRun kServer(kScratch, kServerArguments);
    ASSERT_FALSE(kServer.m_kLoginPort.empty()) << ReadFile(kScratch / "server.txt");
    kRun =
        RunProgram(TestPath("GAMECLIENT_PATH"),
                   "XDG_RUNTIME_DIR='" + (kScratch / "run").string() + "' TALUVESTA_FRAMES=" + std::to_string(iFrames) +
                       " TALUVESTA_LOGIN_PORT=" + kServer.m_kLoginPort + " TALUVESTA_DEMO_SCRIPT='" +
                       TestPath(pcScriptVariable) + "'",
                   "", kScratch, iTimeLimitSeconds);
    ASSERT_EQ(kRun.iExitCode, 0) << kRun.kErr << kRun.kOut;
    kLog = ReadFile(kScratch / "server.txt");
}
} // namespace

TEST(GameClientProgramTest, TheDemoCharacterEntersTheDemoTownFromTheCharacterSelection)
{
    const fs::path kProgram = TestPath("GAMECLIENT_PATH");
    const fs::path kScratch = fs::current_path() / "gameclient_enterworld";
    fs::remove_all(kScratch);
    // The default keys: W walks forward.
    fs::remove(kProgram.parent_path() / "Setting" / "HotKey.ini");
    fs::create_directories(kScratch / "run");
    DemoServerRun kServer(kScratch);
    ASSERT_FALSE(kServer.m_kLoginPort.empty()) << ReadFile(kScratch / "server.txt");
    const RunResult kRun = RunProgram(kProgram,
                                      "XDG_RUNTIME_DIR='" + (kScratch / "run").string() +
                                          "' TALUVESTA_FRAMES=8000 TALUVESTA_LOGIN_PORT=" + kServer.m_kLoginPort +
                                          " TALUVESTA_DEMO_SCRIPT='" + TestPath("ENTERWORLD_SCRIPT_PATH") + "'",
                                      "", kScratch);
    ASSERT_EQ(kRun.iExitCode, 0) << kRun.kErr;
    // The run ends in the town's idle state with the character's avatar registered under its id.
    EXPECT_NE(kRun.kOut.find("gameclient: stage CAppTownStage state CAppTownIdleState\n"), std::string::npos)
        << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: avatar 1001 registered\n"), std::string::npos) << kRun.kOut;
    // The town's two NPCs stand where the server put them, the other player is somewhere on its loop, and the
    // town's welcome line is among the chat lines.
    EXPECT_NE(kRun.kOut.find("gameclient: object 5001 at -150 -450\n"), std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: object 5002 at 150 -450\n"), std::string::npos) << kRun.kOut;
    const std::size_t stWalker = kRun.kOut.find("gameclient: object 6001 at ");
    ASSERT_NE(stWalker, std::string::npos) << kRun.kOut;
    float fWalkerX = 0.0f;
    float fWalkerY = 0.0f;
    ASSERT_EQ(std::sscanf(kRun.kOut.c_str() + stWalker, "gameclient: object 6001 at %f %f", &fWalkerX, &fWalkerY), 2);
    EXPECT_TRUE(fWalkerX >= -1.0f && fWalkerX <= 201.0f && fWalkerY >= -401.0f && fWalkerY <= -199.0f)
        << fWalkerX << " " << fWalkerY;
    EXPECT_NE(kRun.kOut.find("gameclient: chat line Welcome to the demo town!\n"), std::string::npos) << kRun.kOut;
    // The server saw the download, the world-loaded report and nothing refused.
    const std::string kLog = ReadFile(kScratch / "server.txt");
    EXPECT_NE(kLog.find("world: family 17 subtype 82"), std::string::npos) << kLog;
    EXPECT_NE(kLog.find("world: family 3 subtype 19"), std::string::npos) << kLog;
    EXPECT_EQ(kLog.find("refused"), std::string::npos) << kLog;
    // The download's skill block over the installation's skill tables: the class's 30 land places and the 44 sea
    // places hold their skills' icons, the learnt ones (six land, three sea) enabled, with the points to spend.
    for (const char* pcItem : {"gameclient: item DID_LANDSKILLPOINT 3\n", "gameclient: item DID_SEASKILLPOINT 2\n",
                               "gameclient: item DID_SKILLICONLISTDATA 30 places 30 icons 6 enabled\n",
                               "gameclient: item DID_SEASKILLICONSET 44 places 44 icons 3 enabled\n"})
        EXPECT_NE(kRun.kOut.find(pcItem), std::string::npos) << pcItem << kRun.kOut;

    Picture akShots[2];
    const auto Pixel = [](const Picture& kShot, std::uint32_t uiX, std::uint32_t uiY)
    { return kShot.kRgb.data() + (size_t(uiY) * kShot.uiWidth + uiX) * 3; };
    const char* apcNames[2] = {"entering", "town"};
    for (int i = 0; i < 2; ++i)
        ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, apcNames[i], akShots[i]));
    const auto ExpectColour = [&](const Picture& kShot, std::uint32_t uiY, int iR, int iG, int iB)
    {
        const uint8_t* pucPixel = Pixel(kShot, 512, uiY);
        EXPECT_NEAR(pucPixel[0], iR, 14) << uiY;
        EXPECT_NEAR(pucPixel[1], iG, 14) << uiY;
        EXPECT_NEAR(pucPixel[2], iB, 14) << uiY;
    };
    // The walk: the click sent one walk request and the avatar stands within one step of its destination; W then
    // walked it on (keyboard requests, direction 0) and the stop was sent where it stood.
    std::vector<NiVector3> kPlaces;
    for (size_t stAt = kRun.kOut.find("gameclient: avatar at "); stAt != std::string::npos;
         stAt = kRun.kOut.find("gameclient: avatar at ", stAt + 1))
    {
        NiVector3 kAt(0.0f, 0.0f, 0.0f);
        ASSERT_EQ(std::sscanf(kRun.kOut.c_str() + stAt, "gameclient: avatar at %f %f %f", &kAt.x, &kAt.y, &kAt.z), 3);
        kPlaces.push_back(kAt);
    }
    ASSERT_EQ(kPlaces.size(), 4u) << kRun.kOut;
    float afClick[6] = {};
    // The click walk is the first request with a destination (keyboard walks carry a direction instead).
    bool bClick = false;
    for (size_t stLine = kLog.find("move request from"); stLine != std::string::npos && !bClick;
         stLine = kLog.find("move request from", stLine + 1))
        bClick = std::sscanf(kLog.c_str() + stLine, "move request from %f %f %f to %f %f %f", &afClick[0], &afClick[1],
                             &afClick[2], &afClick[3], &afClick[4], &afClick[5]) == 6;
    ASSERT_TRUE(bClick) << kLog;
    const NiVector3 kClicked(afClick[3], afClick[4], afClick[5]);
    EXPECT_GT((kClicked - kPlaces[0]).Length(), 30.0f);
    EXPECT_LT((kPlaces[1] - kClicked).Length(), 15.0f);
    EXPECT_NE(kLog.find("direction 0 running 1"), std::string::npos) << kLog;
    EXPECT_NE(kLog.find("direction 14"), std::string::npos) << kLog;
    EXPECT_GT((kPlaces[2] - kPlaces[1]).Length(), 100.0f);

    // Entering: only the entry town's loading picture (plain sand) is drawn.
    ExpectColour(akShots[0], 100, 0xC0, 0x90, 0x50);
    ExpectColour(akShots[0], 500, 0xC0, 0x90, 0x50);
    // The town: its scene through the camera, the sky above and the town's unlit ground below.
    const uint8_t* pucSky = Pixel(akShots[1], 512, 100);
    EXPECT_GT(pucSky[2], pucSky[0] + 60);
    EXPECT_TRUE(IsEntryTownGround(Pixel(akShots[1], 512, 700)));
    // The land's experience bar for a 1024-wide screen along the bottom edge.
    ExpectColour(akShots[1], 764, 39, 61, 85);
    // The figures of the avatar and of the server's actors stand in the street ahead: grey pixels where only the
    // brown ground, the red houses and the sky would be without them.
    int iFigure = 0;
    for (std::uint32_t uiY = 230; uiY < 500; ++uiY)
        for (std::uint32_t uiX = 300; uiX < 724; ++uiX)
        {
            const uint8_t* pucPixel = Pixel(akShots[1], uiX, uiY);
            const int iR = pucPixel[0], iG = pucPixel[1], iB = pucPixel[2];
            if (std::abs(iR - iG) < 20 && std::abs(iG - iB) < 20 && std::abs(iR - iB) < 20)
                ++iFigure;
        }
    EXPECT_GT(iFigure, 40);
    // The avatar in the middle of the view wears what the download's item block put in its equipment: the first
    // character's red tunic on its body and, its first weapon set shown, the light blue blade of its sword in hand.
    const auto CountInTown = [&](std::uint32_t uiLeft, std::uint32_t uiRight, std::uint32_t uiTop,
                                 std::uint32_t uiBottom, bool (*pfnIs)(int, int, int))
    {
        int iCount = 0;
        for (std::uint32_t uiY = uiTop; uiY < uiBottom; ++uiY)
            for (std::uint32_t uiX = uiLeft; uiX < uiRight; ++uiX)
            {
                const uint8_t* pucPixel = Pixel(akShots[1], uiX, uiY);
                iCount += pfnIs(pucPixel[0], pucPixel[1], pucPixel[2]) ? 1 : 0;
            }
        return iCount;
    };
    EXPECT_GT(CountInTown(460, 540, 270, 370, [](int iR, int iG, int iB) { return iR > 150 && iG < 80 && iB < 80; }),
              30)
        << "the avatar's tunic";
    EXPECT_GT(CountInTown(460, 540, 270, 370, [](int iR, int iG, int iB) { return iB > 220 && iG > 195 && iR < 170; }),
              60)
        << "the avatar's sword";

    // The fight: the nearest enemy became the target and the avatar, having walked up to it, attacked it (the
    // act family's attack request); the hits took the monster's HP on the client, from full before the fight to
    // none, and it lies dead; the target panel shows it with the level the server's answer to the selection gave
    // and its emptied HP gauge; "fight" was saved.
    EXPECT_NE(kLog.find("world: family 6 subtype 10"), std::string::npos) << kLog;
    EXPECT_LT((kPlaces[3] - NiVector3(120.0f, -520.0f, 0.0f)).Length(), 150.0f);
    const std::size_t stBefore = kRun.kOut.find("gameclient: object 7001 hp ");
    ASSERT_NE(stBefore, std::string::npos) << kRun.kOut;
    EXPECT_EQ(kRun.kOut.compare(stBefore, 45, "gameclient: object 7001 hp 100 of 100 dead 0\n"), 0) << kRun.kOut;
    const std::size_t stAfter = kRun.kOut.find("gameclient: object 7001 hp ", stBefore + 1);
    ASSERT_NE(stAfter, std::string::npos) << kRun.kOut;
    EXPECT_EQ(kRun.kOut.compare(stAfter, 43, "gameclient: object 7001 hp 0 of 100 dead 1\n"), 0) << kRun.kOut;
    for (const char* pcItem : {"gameclient: item DID_TARGETSERIAL 7001\n", "gameclient: item DID_TARGETSTRLEVEL 7\n",
                               "gameclient: item DID_TARGETHP 0 of 100\n"})
        EXPECT_NE(kRun.kOut.find(pcItem, stAfter), std::string::npos) << pcItem << kRun.kOut;
    Picture kFight;
    ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, "fight", kFight));

    // The monster's death brought the land level-up the script waited for ("levelup").
    Picture kLevelUp;
    ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, "levelup", kLevelUp));
    // The level-up's glow (the demo effect's green) stands at the avatar in "levelup" and nowhere in the town before.
    const auto GlowPixels = [&](const Picture& kShot)
    {
        int iCount = 0;
        for (std::uint32_t uiY = 0; uiY < kShot.uiHeight; ++uiY)
            for (std::uint32_t uiX = 0; uiX < kShot.uiWidth; ++uiX)
            {
                const uint8_t* pucPixel = Pixel(kShot, uiX, uiY);
                iCount += pucPixel[1] > 200 && pucPixel[0] < 90 && pucPixel[2] > 70 && pucPixel[2] < 190 ? 1 : 0;
            }
        return iCount;
    };
    EXPECT_GT(GlowPixels(kLevelUp), 300);
    EXPECT_EQ(GlowPixels(akShots[1]), 0);
    // The dead monster's loot: the loot key walked the avatar to the corpse and its loot window opened (the script
    // waited for the form before "loot"): the window's slate blue panel stands where the looting system places it, at
    // 90 % of the free width and 35 % of the free height, with the knife's name in white on its first row. The
    // row's command took the knife: the server saw the take.
    Picture kLoot;
    ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, "loot", kLoot));
    const auto PanelPixels = [&](const Picture& kShot)
    {
        int iCount = 0;
        for (std::uint32_t uiY = 280; uiY < 390; ++uiY)
            for (std::uint32_t uiX = 730; uiX < 936; ++uiX)
            {
                const uint8_t* pucPixel = Pixel(kShot, uiX, uiY);
                iCount += std::abs(pucPixel[0] - 40) < 14 && std::abs(pucPixel[1] - 60) < 14 &&
                                  std::abs(pucPixel[2] - 87) < 14
                              ? 1
                              : 0;
            }
        return iCount;
    };
    const auto WhiteTextPixels = [&](const Picture& kShot)
    {
        int iCount = 0;
        for (std::uint32_t uiY = 236; uiY < 262; ++uiY)
            for (std::uint32_t uiX = 770; uiX < 936; ++uiX)
            {
                const uint8_t* pucPixel = Pixel(kShot, uiX, uiY);
                iCount += pucPixel[0] > 200 && pucPixel[1] > 200 && pucPixel[2] > 200 ? 1 : 0;
            }
        return iCount;
    };
    EXPECT_GT(PanelPixels(kLoot), 15000);
    EXPECT_EQ(PanelPixels(kFight), 0);
    EXPECT_GT(WhiteTextPixels(kLoot), 20);
    EXPECT_NE(kLog.find("world: family 12 subtype 170"), std::string::npos) << kLog;
    // Its look had lain on the ground where the monster fell (the drop look made it at the corpse holding its drop
    // entry); the take removed it, so no ground item is left at the end of the run.
    EXPECT_EQ(kRun.kOut.find("gameclient: object 9001 at"), std::string::npos) << kRun.kOut;
    // The menu: the walking player became the target and a right click on the target panel (at 500, 40) opened
    // the player's menu there: its entries' white captions run down from the click, where the fight's picture
    // shows only the panel, the sky and the ground.
    Picture kMenu;
    ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, "menu", kMenu));
    const auto CaptionPixels = [&](const Picture& kShot)
    {
        int iCount = 0;
        for (std::uint32_t uiY = 44; uiY < 216; ++uiY)
            for (std::uint32_t uiX = 500; uiX < 600; ++uiX)
            {
                const uint8_t* pucPixel = Pixel(kShot, uiX, uiY);
                iCount += pucPixel[0] > 200 && pucPixel[1] > 200 && pucPixel[2] > 200 ? 1 : 0;
            }
        return iCount;
    };
    EXPECT_GT(CaptionPixels(kMenu), 400);
    EXPECT_LT(CaptionPixels(kFight), 20);
    // The panel shows the player the server's answer named, with its level (the preview shows none).
    const std::size_t stMenu = kRun.kOut.find("gameclient: item DID_TARGETHP ");
    for (const char* pcItem : {"gameclient: item DID_TARGETSERIAL 6001\n", "gameclient: item DID_TARGETSTRLEVEL 12\n"})
        EXPECT_NE(kRun.kOut.find(pcItem, stMenu), std::string::npos) << pcItem << kRun.kOut;
}

// The "gm" account's character is saved on the demo sea: the client enters the ocean stage straight from the
// character selection, the server's placement builds the avatar ship, the wind reaches it, and the "sea" shot
// shows the sea forms the idle state opened (the ship's information at the top left, its control panel below)
// over the sea, its water tinted by the sea area's colour row.
TEST(GameClientProgramTest, TheGameMastersCharacterEntersTheDemoSeaOnItsShip)
{
    RunResult kRun;
    std::string kLog;
    ASSERT_NO_FATAL_FAILURE(RunDemoScript("gameclient_entersea", "ENTERSEA_SCRIPT_PATH", 3000, kRun, kLog));
    EXPECT_NE(kRun.kOut.find("gameclient: stage CAppOceanStage state CAppOceanIdleState\n"), std::string::npos)
        << kRun.kOut;
    // The account's first character (after the three of "demo").
    EXPECT_NE(kRun.kOut.find("gameclient: avatar 1004 registered\n"), std::string::npos) << kRun.kOut;
    // The merchant's ship the server made at sea, ahead of the avatar's, sailed the course it was given to its end.
    EXPECT_NE(kRun.kOut.find("gameclient: object 7001 at -400 -1500\n"), std::string::npos) << kRun.kOut;
    EXPECT_NE(kLog.find("world: family 3 subtype 19"), std::string::npos) << kLog;
    EXPECT_EQ(kLog.find("refused"), std::string::npos) << kLog;

    Picture kSea;
    ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, "sea", kSea));
    const uint32_t uiWidth = kSea.uiWidth;
    const std::vector<uint8_t>& kRgb = kSea.kRgb;
    ASSERT_EQ(uiWidth, 1024u);
    const auto ExpectPanel = [&](std::uint32_t uiX, std::uint32_t uiY, bool bPanel)
    {
        const uint8_t* pucPixel = kRgb.data() + (size_t(uiY) * uiWidth + uiX) * 3;
        const bool bIsPanel =
            std::abs(pucPixel[0] - 40) < 14 && std::abs(pucPixel[1] - 60) < 14 && std::abs(pucPixel[2] - 87) < 14;
        EXPECT_EQ(bIsPanel, bPanel) << uiX << " " << uiY;
    };
    ExpectPanel(100, 40, true);  // the ship's information
    ExpectPanel(512, 700, true); // the ship's control panel
    ExpectPanel(512, 384, false);
    // The ship control HUD's compass, drawn as a needle about its centre (612, 710) on the panel's right: its light
    // ring shows at 44 pixels from the centre whichever way the camera turns it (a needle's tip may cover one
    // point).
    int iRingPoints = 0;
    const int aaiRing[4][2] = {{612 + 44, 710}, {612 - 44, 710}, {612, 710 + 44}, {612, 710 - 44}};
    for (const auto& aiPoint : aaiRing)
    {
        const uint8_t* pucPixel = kRgb.data() + (size_t(aiPoint[1]) * uiWidth + aiPoint[0]) * 3;
        if (pucPixel[0] > 170 && pucPixel[1] > 170 && pucPixel[2] > 170)
            ++iRingPoints;
    }
    EXPECT_GE(iRingPoints, 3);
    // The sea scene draws once its day-night light is bound: its sky, not the clear colour, is above the horizon,
    // and the ocean's tiles reach from the bottom edge to the horizon around the ship, drawn by the water shaders:
    // blue, and not one flat colour (the base map's squares and the sky's reflection make the blue vary across the
    // sea well beyond a flat fill's JPEG noise).
    const uint8_t* pucSky = kRgb.data() + (size_t(30) * uiWidth + 512) * 3;
    EXPECT_GT(pucSky[2], 170);
    EXPECT_GT(pucSky[2], pucSky[0] + 60);
    for (const auto& [uiX, uiY] : {std::pair(512u, 600u), std::pair(200u, 300u), std::pair(900u, 500u),
                                   std::pair(300u, 740u), std::pair(512u, 90u)})
    {
        const uint8_t* pucWater = kRgb.data() + (size_t(uiY) * uiWidth + uiX) * 3;
        EXPECT_GT(pucWater[2], pucWater[0] + 60) << uiX << " " << uiY;
        EXPECT_GT(pucWater[2], 120) << uiX << " " << uiY;
    }
    // The blue's spread over the open water below the ship's hull and above the control panel.
    double dSum = 0.0, dSquares = 0.0, dCount = 0.0;
    for (std::uint32_t uiY = 580; uiY < 650; ++uiY)
        for (std::uint32_t uiX = 0; uiX < uiWidth; ++uiX)
        {
            const double dBlue = kRgb[(size_t(uiY) * uiWidth + uiX) * 3 + 2];
            dSum += dBlue;
            dSquares += dBlue * dBlue;
            dCount += 1.0;
        }
    const double dMean = dSum / dCount;
    EXPECT_GT(std::sqrt(std::max(0.0, dSquares / dCount - dMean * dMean)), 4.0);
    // The server put the ship in the sea's area, whose colour row (the demo table's "sea1") the water took: its
    // clear teal refraction raises the open water's green above its red by about 74 on average, where the water's
    // own colours (no row) give about 51.
    double adWater[3] = {};
    for (std::uint32_t uiY = 580; uiY < 650; ++uiY)
        for (std::uint32_t uiX = 0; uiX < uiWidth; ++uiX)
            for (int i = 0; i < 3; ++i)
                adWater[i] += kRgb[(size_t(uiY) * uiWidth + uiX) * 3 + i] / dCount;
    EXPECT_GT(adWater[1], adWater[0] + 62.0) << adWater[0] << " " << adWater[1] << " " << adWater[2];
    // The map's target camera orbits the avatar ship: its brown hull stands in the middle of the picture: the
    // demo sea's gentle swell, which the water shaders lift the water by, never sinks it under the water.
    const uint8_t* pucHull = kRgb.data() + (size_t(440) * uiWidth + 512) * 3;
    EXPECT_GT(pucHull[0], pucHull[2] + 60) << int(pucHull[0]) << " " << int(pucHull[1]) << " " << int(pucHull[2]);
    EXPECT_GT(pucHull[1], pucHull[2] + 20);
    // The merchant's ship, moored far ahead at the end of its course across the bow (the shot waits for it), has
    // turned its sails towards the avatar's ship: between the forms at the top and the avatar's hull, its model
    // covers a patch of the band that is water otherwise: pixels that are not blue as the water is.
    int iShipPixels = 0;
    for (std::uint32_t uiY = 200; uiY < 340; ++uiY)
        for (std::uint32_t uiX = 0; uiX < uiWidth; ++uiX)
        {
            const uint8_t* pucPixel = kRgb.data() + (size_t(uiY) * uiWidth + uiX) * 3;
            if (pucPixel[2] < pucPixel[0] + 40)
                ++iShipPixels;
        }
    EXPECT_GE(iShipPixels, 40);
}

// The installed settings folder as it is now; the destructor writes every file back and removes the files the
// run added, so an option the run saved (the resolution of an applied display mode) does not reach later runs.
class SettingFolderGuard
{
public:
    explicit SettingFolderGuard(const fs::path& kFolder) : m_kFolder(kFolder)
    {
        for (const fs::directory_entry& kEntry : fs::recursive_directory_iterator(kFolder))
            if (kEntry.is_regular_file())
                m_kFiles[kEntry.path()] = ReadFile(kEntry.path());
    }
    ~SettingFolderGuard()
    {
        std::vector<fs::path> kAdded;
        for (const fs::directory_entry& kEntry : fs::recursive_directory_iterator(m_kFolder))
            if (kEntry.is_regular_file() && !m_kFiles.count(kEntry.path()))
                kAdded.push_back(kEntry.path());
        for (const fs::path& kPath : kAdded)
            fs::remove(kPath);
        for (const auto& [kPath, kBytes] : m_kFiles)
            std::ofstream(kPath, std::ios::binary) << kBytes;
    }

private:
    fs::path m_kFolder;
    std::map<fs::path, std::string> m_kFiles;
};

// At sea the options take another resolution and are applied as the option window's apply button does: the device
// switches to 1280 x 1024, the ship control form stays centred at the bottom of the larger screen, and the HUD lays
// its needles out about the form's new place for the new aspect (its compass ring is round about the compass's new
// centre), and nothing of the form is left where it stood before; the camera's frustum takes the new aspect.
TEST(GameClientProgramTest, ADisplayModeSwitchAtSeaLaysTheShipHudOutForTheNewScreen)
{
    const SettingFolderGuard kSettings(fs::path(TestPath("GAMECLIENT_PATH")).parent_path() / "Setting");
    RunResult kRun;
    std::string kLog;
    ASSERT_NO_FATAL_FAILURE(RunDemoScript("gameclient_seadisplaymode", "SEADISPLAYMODE_SCRIPT_PATH", 450, kRun, kLog));
    EXPECT_NE(kRun.kOut.find("gameclient: item DID_OT_RESOLUTION 1280 * 1024 * 32\n"), std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: stage CAppOceanStage state CAppOceanIdleState\n"), std::string::npos)
        << kRun.kOut;
    Picture kBefore;
    Picture kAfter;
    ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, "sea-before", kBefore));
    ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, "sea-after", kAfter));
    ASSERT_EQ(kBefore.uiWidth, 1024u);
    ASSERT_EQ(kBefore.uiHeight, 768u);
    ASSERT_EQ(kAfter.uiWidth, 1280u);
    ASSERT_EQ(kAfter.uiHeight, 1024u);

    const auto IsPanel = [](const Picture& kShot, std::uint32_t uiX, std::uint32_t uiY)
    {
        const uint8_t* pucPixel = kShot.kRgb.data() + (size_t(uiY) * kShot.uiWidth + uiX) * 3;
        return std::abs(pucPixel[0] - 40) < 14 && std::abs(pucPixel[1] - 60) < 14 && std::abs(pucPixel[2] - 87) < 14;
    };
    // The compass ring's light points 44 pixels from the compass centre (a needle's tip may cover one).
    const auto RingPoints = [](const Picture& kShot, int iX, int iY)
    {
        int iPoints = 0;
        const int aaiRing[4][2] = {{iX + 44, iY}, {iX - 44, iY}, {iX, iY + 44}, {iX, iY - 44}};
        for (const auto& aiPoint : aaiRing)
        {
            const uint8_t* pucPixel = kShot.kRgb.data() + (size_t(aiPoint[1]) * kShot.uiWidth + aiPoint[0]) * 3;
            iPoints += pucPixel[0] > 170 && pucPixel[1] > 170 && pucPixel[2] > 170 ? 1 : 0;
        }
        return iPoints;
    };
    // Before: the form (300 x 100) at (362, 660), its panel on the left, the compass centred at (612, 710).
    EXPECT_TRUE(IsPanel(kBefore, 450, 700));
    EXPECT_GE(RingPoints(kBefore, 612, 710), 3);
    // After: the form at ((1280 - 300) / 2, 1024 - 100 - 8) = (490, 916), the compass centred at (740, 966).
    EXPECT_TRUE(IsPanel(kAfter, 578, 956));
    EXPECT_FALSE(IsPanel(kAfter, 450, 700));
    // Needles left at the old screen's fractions and aspect would stand about (765, 946) as an ellipse, which
    // leaves these points dark.
    EXPECT_GE(RingPoints(kAfter, 740, 966), 3);

    // The camera follows the new screen. The horizon, where the sky meets the sea above the ship the camera looks
    // down at, lies as many pixels from the picture's centre as the camera's pitch and its frustum's height make:
    // with the new aspect it stands 1280 / 1024 times as far as before (the view across is the same, drawn over more
    // pixels); a frustum left at the old 4:3 aspect stretches the view upright and puts it 4/3 times as far.
    // The horizon is the first row, down the middle, whose colour leaves the sky's (the top row's): the water
    // shaders never mirror the sky wholly.
    const auto HorizonOffset = [](const Picture& kShot)
    {
        const std::uint32_t uiX = kShot.uiWidth / 2;
        const uint8_t* pucSky = kShot.kRgb.data() + size_t(uiX) * 3;
        for (std::uint32_t uiY = 0; uiY < kShot.uiHeight / 2; ++uiY)
        {
            const uint8_t* pucPixel = kShot.kRgb.data() + (size_t(uiY) * kShot.uiWidth + uiX) * 3;
            if (std::abs(pucPixel[0] - pucSky[0]) + std::abs(pucPixel[1] - pucSky[1]) +
                    std::abs(pucPixel[2] - pucSky[2]) >
                40)
                return float(kShot.uiHeight) / 2.0f - float(uiY);
        }
        return 0.0f;
    };
    const float fBefore = HorizonOffset(kBefore);
    ASSERT_GT(fBefore, 100.0f);
    EXPECT_NEAR(HorizonOffset(kAfter) / fBefore, 1.25f, 0.03f) << fBefore << " " << HorizonOffset(kAfter);
}

// From the sea, the game master's Ctrl+F5 asks for the port "ac1"; the server's port entry changes to the harbour
// stage, whose forms the "back-to-port" shot shows; sailing from there returns to the sea.
TEST(GameClientProgramTest, TheGameMastersShipSailsBackFromTheSeaToAPort)
{
    RunResult kRun;
    std::string kLog;
    ASSERT_NO_FATAL_FAILURE(RunDemoScript("gameclient_sailback", "SAILBACK_SCRIPT_PATH", 5000, kRun, kLog));
    const std::size_t stSeaToPort = kLog.find("world: family 14 subtype 60 length 7");
    EXPECT_NE(stSeaToPort, std::string::npos) << kLog;
    // Sailing from the port: the server's map-out answer takes the ship to the demo sea, whose loading reports the
    // map ready (5, 160); the run ends in the ocean's idle state.
    const std::size_t stPortToSea = kLog.find("world: family 14 subtype 40", stSeaToPort);
    EXPECT_NE(stPortToSea, std::string::npos) << kLog;
    EXPECT_NE(kLog.find("world: family 5 subtype 160", stPortToSea), std::string::npos) << kLog;
    EXPECT_NE(kRun.kOut.find("gameclient: stage CAppOceanStage state CAppOceanIdleState\n"), std::string::npos)
        << kRun.kOut;
    Picture kPort;
    ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, "back-to-port", kPort));
    // The port's information form (its slate panel, as in the port shot of the land's port request).
    const uint8_t* pucPixel = kPort.kRgb.data() + (size_t(150) * kPort.uiWidth + 880) * 3;
    EXPECT_NEAR(pucPixel[0], 0x24, 18);
    EXPECT_NEAR(pucPixel[1], 0x36, 18);
    EXPECT_NEAR(pucPixel[2], 0x4F, 18);
    // The harbour through its own camera: the pier stands in the middle of the picture, and the ship that came
    // from the sea lies moored beside it.
    EXPECT_GT(CountHarbourPixels(kPort, IsPierBrown), 2000);
    EXPECT_GT(CountHarbourPixels(kPort, IsBowRed), 1000);
    // The ship slots' form: the fleet's one ship shows its hull's icon (the demo's teal hull sheet) in the first
    // slot.
    const uint8_t* pucSlot = kPort.kRgb.data() + (size_t(608) * kPort.uiWidth + 48) * 3;
    EXPECT_NEAR(pucSlot[0], 70, 24);
    EXPECT_NEAR(pucSlot[1], 200, 24);
    EXPECT_NEAR(pucSlot[2], 190, 24);
    // The nine closed slots show the port's closed-slot icon (the demo "def" sheet's gold), and after them the panel.
    for (const uint32_t uiX : {84u, 120u, 372u})
    {
        const uint8_t* pucClosed = kPort.kRgb.data() + (size_t(608) * kPort.uiWidth + uiX) * 3;
        EXPECT_NEAR(pucClosed[0], 210, 24) << uiX;
        EXPECT_NEAR(pucClosed[1], 200, 24) << uiX;
        EXPECT_NEAR(pucClosed[2], 70, 24) << uiX;
    }
    const uint8_t* pucPanel = kPort.kRgb.data() + (size_t(608) * kPort.uiWidth + 420) * 3;
    EXPECT_NEAR(pucPanel[0], 0x24, 18);
    EXPECT_NEAR(pucPanel[1], 0x36, 18);
    EXPECT_NEAR(pucPanel[2], 0x4F, 18);
}

// The town's port request against demoserver: the server's port entry changes to the port stage, whose frame
// shows the port's forms (layer 4) over the harbour scene; back on land the dock shows its forms over the dock.
TEST(GameClientProgramTest, ThePortRequestEntersTheHarbourAndTheDockShowsItsForms)
{
    RunResult kRun;
    std::string kLog;
    ASSERT_NO_FATAL_FAILURE(RunDemoScript("gameclient_portanddock", "PORTANDDOCK_SCRIPT_PATH", 4000, kRun, kLog));
    EXPECT_NE(kRun.kOut.find("gameclient: stage CAppDockStage state CAppDockIdleState\n"), std::string::npos)
        << kRun.kOut;
    EXPECT_NE(kLog.find("world: family 14 subtype 20"), std::string::npos) << kLog;

    Picture akShots[2];
    const char* apcNames[2] = {"port", "dock"};
    for (int i = 0; i < 2; ++i)
        ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, apcNames[i], akShots[i]));
    const auto ExpectColour =
        [&](const Picture& kShot, std::uint32_t uiX, std::uint32_t uiY, int iR, int iG, int iB, int iTolerance)
    {
        const uint8_t* pucPixel = kShot.kRgb.data() + (size_t(uiY) * kShot.uiWidth + uiX) * 3;
        EXPECT_NEAR(pucPixel[0], iR, iTolerance) << uiX << " " << uiY;
        EXPECT_NEAR(pucPixel[1], iG, iTolerance) << uiX << " " << uiY;
        EXPECT_NEAR(pucPixel[2], iB, iTolerance) << uiX << " " << uiY;
    };
    // The port: its information form's slate panel (right) over the harbour's water. The panel has been seen at
    // its picture's colour 0x283C58 and at about four fifths of it, so its check sits between the two; either is
    // far from the water's and the floor's colours.
    ExpectColour(akShots[0], 880, 150, 0x24, 0x36, 0x4F, 18);
    ExpectColour(akShots[0], 600, 740, 0x19, 0x4C, 0x99, 14);
    // The pier in the middle (the crew window covers the moored ship).
    EXPECT_GT(CountHarbourPixels(akShots[0], IsPierBrown), 2000);
    // The crew hiring window, opened in the port left of the screen's centre, 230 pixels above the bottom: its slate
    // panel and, left of the rows' texts, the crew list's dark field.
    ExpectColour(akShots[0], 176, 282, 0x24, 0x36, 0x4F, 18);
    ExpectColour(akShots[0], 186, 420, 0x0C, 0x10, 0x18, 14);
    // The dock: its statistics form's panel over the slipway floor.
    ExpectColour(akShots[1], 880, 150, 0x24, 0x36, 0x4F, 18);
    ExpectColour(akShots[1], 600, 740, 0x73, 0x66, 0x52, 14);
    // The fitting position of the anchor (position 10, a slot every hull has, empty on the demo ship) shows its
    // silhouette tile cut from the generated picture: the tile's blue corner mark and the pale ship on it. The
    // form's fade may leave the colours dimmed, so the checks are of their shape.
    const auto Pixel = [&](std::uint32_t uiX, std::uint32_t uiY)
    { return akShots[1].kRgb.data() + (size_t(uiY) * akShots[1].uiWidth + uiX) * 3; };
    const uint8_t* pucMark = Pixel(189, 693);
    EXPECT_GT(pucMark[2], 0xA0);
    EXPECT_LT(pucMark[0], 0x40);
    const uint8_t* pucShip = Pixel(202, 716);
    EXPECT_GT(pucShip[0], 0x80);
    EXPECT_GT(pucShip[1], 0x80);
    EXPECT_GT(pucShip[2], 0x80);
}

// The level trial as its demo script walks it against demoserver with the "demo" account's character of the tower's
// level: the request command gets a place and the offer to enter, shown in the entry window ("trial-offer"); its
// button asks for a confirmation ("trial-confirm"), whose left button enters the tower's first floor, where the
// window counts down to the tower's exit and the radar's area names the floor ("trial-floor"); the same button then
// asks whether to leave ("trial-exit-confirm"), and leaving closes the entry window and the server's ranking and
// result fill the result window ("trial-result"), whose close button hides it ("trial-closed").
// The run ends at the script's last step and is bounded by its frames and by a time limit, so a trial that stops
// half way fails instead of waiting.
TEST(GameClientProgramTest, TheLevelTrialEntersTheTowersFirstFloorAndShowsTheRankingOnLeaving)
{
    RunResult kRun;
    std::string kLog;
    ASSERT_NO_FATAL_FAILURE(RunDemoScript("gameclient_leveltrial", "LEVELTRIAL_SCRIPT_PATH", 600, kRun, kLog, 85));
    // The server saw the request, the entry and the leaving, in that order, and refused nothing.
    const std::size_t stRequest = kLog.find("world: family 33 subtype 1 ");
    ASSERT_NE(stRequest, std::string::npos) << kLog;
    const std::size_t stEnter = kLog.find("world: family 33 subtype 10 ", stRequest);
    ASSERT_NE(stEnter, std::string::npos) << kLog;
    EXPECT_NE(kLog.find("world: family 33 subtype 6 ", stEnter), std::string::npos) << kLog;
    EXPECT_EQ(kLog.find("refused"), std::string::npos) << kLog;
    // The windows' items as the UI shows them: the offer, then the exit countdown of the ten-minute stay and the
    // first of five floors, then the result of the second floor beside the best party's fifth.
    for (const char* pcItem :
         {"gameclient: item DID_LEVEL_TRIAL_ENTER_ACCEPT_TITLE The tower awaits your party\n",
          "gameclient: item DID_LEVEL_TRIAL_ENTER_MINUTES 01\n",
          "gameclient: item DID_LEVEL_TRIAL_ENTER_ACCEPT_TITLE Time left in the tower\n",
          "gameclient: item DID_RADAR_AREA 1 F / 5 F\n", "gameclient: item DID_LAST_STAGE 2\n",
          "gameclient: item DID_TOP_RANKER_LEADER_NAME Rowan\n", "gameclient: item DID_TOP_RANKER_LAST_STAGE 5\n"})
        EXPECT_NE(kRun.kOut.find(pcItem), std::string::npos) << pcItem << kRun.kOut;
    const bool bTenMinutes = kRun.kOut.find("gameclient: item DID_LEVEL_TRIAL_ENTER_MINUTES 10\n") != std::string::npos;
    const bool bNineMinutes =
        kRun.kOut.find("gameclient: item DID_LEVEL_TRIAL_ENTER_MINUTES 09\n") != std::string::npos;
    EXPECT_TRUE(bTenMinutes || bNineMinutes) << kRun.kOut;

    std::map<std::string, Picture> kShots;
    for (const char* pcName : {"trial-town", "trial-offer", "trial-confirm", "trial-floor", "trial-exit-confirm",
                               "trial-result", "trial-closed"})
    {
        ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, pcName, kShots[pcName]));
        ASSERT_EQ(kShots[pcName].uiWidth, 1024u);
        ASSERT_EQ(kShots[pcName].uiHeight, 768u);
    }
    const auto Pixel = [&](const char* pcShot, std::uint32_t uiX, std::uint32_t uiY)
    { return kShots[pcShot].kRgb.data() + (size_t(uiY) * kShots[pcShot].uiWidth + uiX) * 3; };
    // The windows' slate panel.
    const auto IsPanel = [&](const char* pcShot, std::uint32_t uiX, std::uint32_t uiY)
    {
        const uint8_t* pucPixel = Pixel(pcShot, uiX, uiY);
        return std::abs(pucPixel[0] - 40) < 14 && std::abs(pucPixel[1] - 60) < 14 && std::abs(pucPixel[2] - 87) < 14;
    };
    // Text drawn in a box: its light pixels.
    const auto LightPixels =
        [&](const char* pcShot, std::uint32_t uiX0, std::uint32_t uiY0, std::uint32_t uiX1, std::uint32_t uiY1)
    {
        int iCount = 0;
        for (std::uint32_t uiY = uiY0; uiY < uiY1; ++uiY)
            for (std::uint32_t uiX = uiX0; uiX < uiX1; ++uiX)
            {
                const uint8_t* pucPixel = Pixel(pcShot, uiX, uiY);
                iCount += pucPixel[0] > 160 && pucPixel[1] > 160 && pucPixel[2] > 160;
            }
        return iCount;
    };
    // Pixels that differ clearly between two shots in a box.
    const auto ChangedPixels = [&](const char* pcA, const char* pcB, std::uint32_t uiX0, std::uint32_t uiY0,
                                   std::uint32_t uiX1, std::uint32_t uiY1)
    {
        int iCount = 0;
        for (std::uint32_t uiY = uiY0; uiY < uiY1; ++uiY)
            for (std::uint32_t uiX = uiX0; uiX < uiX1; ++uiX)
            {
                const uint8_t* pucA = Pixel(pcA, uiX, uiY);
                const uint8_t* pucB = Pixel(pcB, uiX, uiY);
                iCount += std::abs(pucA[0] - pucB[0]) + std::abs(pucA[1] - pucB[1]) + std::abs(pucA[2] - pucB[2]) > 120;
            }
        return iCount;
    };
    // The entry window (at 220, 0, 260 x 96) is not there before the request, shows the offer's title, countdown and
    // button text, stays for the tower's countdown with another title and button text, and is gone after leaving.
    for (const auto& [pcShot, bShown] : {std::pair<const char*, bool>{"trial-town", false},
                                         {"trial-offer", true},
                                         {"trial-floor", true},
                                         {"trial-result", false}})
    {
        EXPECT_EQ(IsPanel(pcShot, 230, 50), bShown) << pcShot;
        EXPECT_EQ(IsPanel(pcShot, 470, 90), bShown) << pcShot;
    }
    for (const char* pcShot : {"trial-offer", "trial-floor"})
    {
        EXPECT_GT(LightPixels(pcShot, 228, 8, 400, 24), 20) << pcShot; // the title
        EXPECT_GT(LightPixels(pcShot, 305, 34, 370, 50), 8) << pcShot; // minutes and seconds
        EXPECT_GT(LightPixels(pcShot, 300, 64, 345, 80), 8) << pcShot; // the button's text
    }
    EXPECT_GT(ChangedPixels("trial-offer", "trial-floor", 228, 8, 400, 24), 20);
    EXPECT_GT(ChangedPixels("trial-offer", "trial-floor", 300, 64, 345, 80), 8);
    // The entry window's button opened the confirmation in the middle of the screen, one cascade step (10) below and
    // right of the centre because the chat's speaker box waits hidden there: the 320 x 150 box from the installed
    // template at 362, 319 with its title, question, count-down and the bronze Enter and Later buttons. Its left
    // button entered and closed it; inside, the same button asked whether to leave in the same place.
    const auto IsButton = [&](const char* pcShot, std::uint32_t uiX, std::uint32_t uiY)
    {
        const uint8_t* pucPixel = Pixel(pcShot, uiX, uiY);
        return std::abs(pucPixel[0] - 128) < 14 && std::abs(pucPixel[1] - 88) < 14 && std::abs(pucPixel[2] - 48) < 14;
    };
    for (const char* pcShot : {"trial-confirm", "trial-exit-confirm"})
    {
        EXPECT_TRUE(IsPanel(pcShot, 366, 323)) << pcShot;
        EXPECT_TRUE(IsPanel(pcShot, 678, 465)) << pcShot;
        int iTitle = 0; // the title's amber text
        for (std::uint32_t uiY = 327; uiY < 343; ++uiY)
            for (std::uint32_t uiX = 374; uiX < 560; ++uiX)
            {
                const uint8_t* pucPixel = Pixel(pcShot, uiX, uiY);
                iTitle += pucPixel[0] > 110 && pucPixel[2] + 30 < pucPixel[0];
            }
        EXPECT_GT(iTitle, 20) << pcShot;
        EXPECT_GT(LightPixels(pcShot, 374, 353, 640, 369), 20) << pcShot; // the question
        EXPECT_GT(LightPixels(pcShot, 374, 409, 520, 425), 8) << pcShot;  // the count-down
        EXPECT_TRUE(IsButton(pcShot, 412, 436)) << pcShot;
        EXPECT_TRUE(IsButton(pcShot, 630, 456)) << pcShot;
        EXPECT_GT(LightPixels(pcShot, 420, 437, 500, 453), 8) << pcShot; // the left button's caption
    }
    EXPECT_GT(ChangedPixels("trial-confirm", "trial-exit-confirm", 374, 353, 640, 369), 20);
    for (const char* pcShot : {"trial-offer", "trial-floor"})
    {
        EXPECT_FALSE(IsPanel(pcShot, 366, 323)) << pcShot;
        EXPECT_FALSE(IsButton(pcShot, 412, 436)) << pcShot;
    }
    // The result window (at 212, 120, 600 x 420) only after leaving: the party's row (level and name), the best
    // party's leader and the other ranked party's row.
    for (const char* pcShot : {"trial-town", "trial-offer", "trial-floor"})
        EXPECT_FALSE(IsPanel(pcShot, 220, 530)) << pcShot;
    EXPECT_TRUE(IsPanel("trial-result", 220, 530));
    EXPECT_TRUE(IsPanel("trial-result", 800, 200));
    EXPECT_GT(LightPixels("trial-result", 250, 156, 400, 172), 20);
    EXPECT_GT(LightPixels("trial-result", 518, 128, 560, 143), 8);
    EXPECT_GT(LightPixels("trial-result", 380, 324, 750, 340), 20);
    // Its close button hides it again, the entry window staying closed.
    EXPECT_FALSE(IsPanel("trial-closed", 220, 530));
    EXPECT_FALSE(IsPanel("trial-closed", 800, 200));
    EXPECT_FALSE(IsPanel("trial-closed", 230, 50));
}

// The four login screens as installed, walked by the demo script against demoserver: each shot shows its screen's
// windows in the pictures the installation generated, with the server's data in them, and no earlier screen's
// window is left behind.
TEST(GameClientProgramTest, TheLoginScreensShowTheServersDataInTheirWindows)
{
    const fs::path kProgram = TestPath("GAMECLIENT_PATH");
    const fs::path kScratch = fs::current_path() / "gameclient_loginscreens";
    fs::remove_all(kScratch);
    fs::create_directories(kScratch / "run");
    DemoServerRun kServer(kScratch);
    ASSERT_FALSE(kServer.m_kLoginPort.empty()) << ReadFile(kScratch / "server.txt");
    const RunResult kRun = RunProgram(kProgram,
                                      "XDG_RUNTIME_DIR='" + (kScratch / "run").string() +
                                          "' TALUVESTA_FRAMES=2000 TALUVESTA_LOGIN_PORT=" + kServer.m_kLoginPort +
                                          " TALUVESTA_DEMO_SCRIPT='" + TestPath("LOGINSCREENS_SCRIPT_PATH") + "'",
                                      "", kScratch);
    ASSERT_EQ(kRun.iExitCode, 0) << kRun.kErr;
    EXPECT_NE(kRun.kOut.find("gameclient: stage CAppLoginStage state CAppCreateCharacterState"), std::string::npos)
        << kRun.kOut;

    const char* const apcNames[] = {"login", "groups", "servers", "characters", "create"};
    std::map<std::string, Picture> kShots;
    for (const char* pcName : apcNames)
    {
        Picture& kShot = kShots[pcName];
        ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, pcName, kShot));
        ASSERT_EQ(kShot.uiWidth, 1024u);
        ASSERT_EQ(kShot.uiHeight, 768u);
    }
    const auto Pixel = [&](const char* pcShot, std::uint32_t uiX, std::uint32_t uiY)
    {
        const Picture& kShot = kShots[pcShot];
        return kShot.kRgb.data() + (size_t(uiY) * kShot.uiWidth + uiX) * 3;
    };
    enum Colour : std::uint32_t
    {
        PANEL = 0x283C58,     // the windows' backdrop
        FIELD = 0x0C1018,     // boxes and lists
        BAR = 0x805830,       // the bottom bar
        LOGIN_SKY = 0x72A6F2, // the login scene's sky behind the windows
        LOGIN_SEA = 0x194D99, // the login scene's sea
        SKY = 0x72A6F2,       // the barracks' background
        FLOOR = 0x5A4033      // the barracks' floor
    };
    const auto Near = [&](const char* pcShot, std::uint32_t uiX, std::uint32_t uiY, std::uint32_t uiRGB)
    {
        const uint8_t* pucPixel = Pixel(pcShot, uiX, uiY);
        return std::abs(pucPixel[0] - int(uiRGB >> 16)) <= 14 &&
               std::abs(pucPixel[1] - int((uiRGB >> 8) & 0xFF)) <= 14 &&
               std::abs(pucPixel[2] - int(uiRGB & 0xFF)) <= 14;
    };
    // Text pixels (white or amber) in a rectangle.
    const auto BrightPixels = [&](const char* pcShot, std::uint32_t uiLeft, std::uint32_t uiTop, std::uint32_t uiRight,
                                  std::uint32_t uiBottom)
    {
        int iCount = 0;
        for (std::uint32_t uiY = uiTop; uiY < uiBottom; ++uiY)
            for (std::uint32_t uiX = uiLeft; uiX < uiRight; ++uiX)
                iCount += Pixel(pcShot, uiX, uiY)[0] > 150 ? 1 : 0;
        return iCount;
    };
    struct Check
    {
        const char* pcShot;
        std::uint32_t uiX;
        std::uint32_t uiY;
        std::uint32_t uiRGB;
        const char* pcWhat;
    };
    const Check akChecks[] = {
        // Login: the account window, its boxes, the bar stretched over the whole width.
        {"login", 370, 600, PANEL, "login window"},
        {"login", 640, 478, FIELD, "account box"},
        {"login", 0, 740, BAR, "bar's first column"},
        {"login", 1023, 740, BAR, "bar's last column"},
        {"login", 200, 300, LOGIN_SKY, "the login scene beside the window"},
        // Groups: the group window with its list, no login window any more, no server window yet.
        {"groups", 120, 480, PANEL, "group window"},
        {"groups", 300, 400, FIELD, "group list"},
        {"groups", 650, 560, LOGIN_SEA, "the login scene where the login window was"},
        {"groups", 700, 300, LOGIN_SKY, "the login scene where the server window goes"},
        {"groups", 1023, 740, BAR, "bar's last column"},
        // Servers: the server window beside the group window.
        {"servers", 900, 480, PANEL, "server window"},
        {"servers", 800, 400, FIELD, "server list"},
        // Characters: the slot window over the barracks seen through "cha_main-Camera"; the group and server windows
        // are gone.
        {"characters", 1000, 650, PANEL, "character window"},
        {"characters", 980, 230, FIELD, "character list"},
        {"characters", 300, 100, SKY, "the barracks' sky where the group list was"},
        {"characters", 300, 600, FLOOR, "the barracks' floor"},
        {"characters", 700, 740, FLOOR, "no bottom bar"},
        {"characters", 600, 310, FLOOR, "below the barracks camera's horizon"},
        // Creation: the creation window with its name box (its hint pulses) over the barracks seen through the
        // explorer's camera; the slot window is gone.
        {"create", 280, 640, PANEL, "creation window"},
        {"create", 200, 396, FIELD, "name box"},
        {"create", 1000, 650, FLOOR, "where the character window was"},
        {"create", 1000, 100, SKY, "the class camera's sky"},
        {"create", 600, 310, SKY, "above the class camera's lower horizon"},
    };
    for (const Check& kCheck : akChecks)
    {
        const uint8_t* pucPixel = Pixel(kCheck.pcShot, kCheck.uiX, kCheck.uiY);
        EXPECT_TRUE(Near(kCheck.pcShot, kCheck.uiX, kCheck.uiY, kCheck.uiRGB))
            << kCheck.pcShot << ": " << kCheck.pcWhat << " at " << kCheck.uiX << ", " << kCheck.uiY << " is "
            << int(pucPixel[0]) << " " << int(pucPixel[1]) << " " << int(pucPixel[2]);
    }
    // The data: the typed account in its box, the password as stars, two groups, three servers with their load
    // texts, the three characters and two empty slots, the explorer class's texts.
    EXPECT_GT(BrightPixels("login", 466, 462, 560, 478), 20);
    EXPECT_GT(BrightPixels("login", 466, 494, 520, 510), 4);
    for (std::uint32_t uiRow = 0; uiRow < 2; ++uiRow)
        EXPECT_GT(BrightPixels("groups", 130, 144 + uiRow * 32, 300, 164 + uiRow * 32), 10) << uiRow;
    EXPECT_EQ(BrightPixels("groups", 130, 208, 200, 340), 0);
    for (std::uint32_t uiRow = 0; uiRow < 3; ++uiRow)
    {
        EXPECT_GT(BrightPixels("servers", 570, 144 + uiRow * 32, 700, 164 + uiRow * 32), 8) << uiRow;
        EXPECT_GT(BrightPixels("servers", 780, 144 + uiRow * 32, 880, 164 + uiRow * 32), 8) << uiRow;
    }
    EXPECT_EQ(BrightPixels("servers", 570, 240, 700, 340), 0);
    for (std::uint32_t uiRow = 0; uiRow < 5; ++uiRow)
        EXPECT_GT(BrightPixels("characters", 762, 84 + uiRow * 33, 900, 104 + uiRow * 33), 8) << uiRow;
    EXPECT_GT(BrightPixels("characters", 834, 260, 990, 276), 8); // the selected character's name
    EXPECT_GT(BrightPixels("characters", 834, 284, 990, 300), 8); // the name of the area it stands in
    EXPECT_GT(BrightPixels("create", 30, 80, 200, 96), 8);        // the class

    // "barracks": the first slot's character stands at its front point, the third's on the pad straight before the
    // camera and the fifth's on its pad, left of the character window. Each faces the camera: its lit front shows
    // as light grey figure pixels, brighter than the floor and the shadows (a figure turned side-on shows its dark
    // edge only, and none in the middle).
    Picture kBarracks;
    ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, "barracks", kBarracks));
    const auto Figure = [](const Picture& kShot, std::uint32_t uiLeft, std::uint32_t uiRight, std::uint32_t uiTop,
                           std::uint32_t uiBottom)
    {
        int iFigure = 0;
        for (std::uint32_t uiY = uiTop; uiY < uiBottom; ++uiY)
            for (std::uint32_t uiX = uiLeft; uiX < uiRight; ++uiX)
            {
                const uint8_t* pucPixel = kShot.kRgb.data() + (size_t(uiY) * kShot.uiWidth + uiX) * 3;
                const int iR = pucPixel[0], iG = pucPixel[1], iB = pucPixel[2];
                iFigure += std::abs(iR - iG) < 20 && std::abs(iG - iB) < 20 && iR >= 120 ? 1 : 0;
            }
        return iFigure;
    };
    // Their tunics cover the chest: the head, hips and arms stay (a side-on figure shows fewer than ten).
    EXPECT_GT(Figure(kBarracks, 230, 330, 300, 400), 150) << "the first slot's character";
    EXPECT_GT(Figure(kBarracks, 380, 480, 300, 400), 150) << "the third slot's character";
    EXPECT_GT(Figure(kBarracks, 610, 710, 300, 400), 150) << "the fifth slot's character";
    // Each wears what the server's list gives it, drawn from the generated models at the figure's body and hands:
    // the tunic of its record's colour (red, green, blue) on its chest and a light blue sword blade rising from its
    // hand; only the third slot's character holds a yellow shield.
    const auto Count = [&](std::uint32_t uiLeft, std::uint32_t uiRight, std::uint32_t uiTop, std::uint32_t uiBottom,
                           bool (*pfnIs)(int, int, int))
    {
        int iCount = 0;
        for (std::uint32_t uiY = uiTop; uiY < uiBottom; ++uiY)
            for (std::uint32_t uiX = uiLeft; uiX < uiRight; ++uiX)
            {
                const uint8_t* pucPixel = kBarracks.kRgb.data() + (size_t(uiY) * kBarracks.uiWidth + uiX) * 3;
                iCount += pfnIs(pucPixel[0], pucPixel[1], pucPixel[2]) ? 1 : 0;
            }
        return iCount;
    };
    using Hue = bool (*)(int, int, int);
    const Hue pfnRed = [](int iR, int iG, int iB) { return iR > 150 && iG < 80 && iB < 80; };
    const Hue pfnGreen = [](int iR, int iG, int iB) { return iG > 100 && iR < 80 && iB < 100; };
    const Hue pfnBlue = [](int iR, int iG, int iB) { return iB > 150 && iR < 90 && iG < 110; };
    const Hue pfnBlade = [](int iR, int iG, int iB) { return iB > 220 && iG > 195 && iR < 170; }; // not the sky
    const Hue pfnShield = [](int iR, int iG, int iB) { return iR > 215 && iG > 150 && iB < 60; }; // not the pads
    const struct
    {
        const char* pcWho;
        std::uint32_t uiLeft;
        Hue pfnTunic;
        bool bShield;
    } akWorn[] = {{"the first slot's character", 230, pfnRed, false},
                  {"the third slot's character", 380, pfnGreen, true},
                  {"the fifth slot's character", 610, pfnBlue, false}};
    for (const auto& kWorn : akWorn)
    {
        EXPECT_GT(Count(kWorn.uiLeft, kWorn.uiLeft + 100, 300, 400, kWorn.pfnTunic), 300) << kWorn.pcWho << "'s tunic";
        for (const Hue pfnOther : {pfnRed, pfnGreen, pfnBlue})
        {
            if (pfnOther != kWorn.pfnTunic)
            {
                EXPECT_LT(Count(kWorn.uiLeft, kWorn.uiLeft + 100, 300, 400, pfnOther), 20) << kWorn.pcWho;
            }
        }
        EXPECT_GT(Count(kWorn.uiLeft, kWorn.uiLeft + 120, 250, 400, pfnBlade), 60) << kWorn.pcWho << "'s sword";
        const int iShield = Count(kWorn.uiLeft - 20, kWorn.uiLeft + 100, 300, 400, pfnShield);
        if (kWorn.bShield)
        {
            EXPECT_GT(iShield, 150) << kWorn.pcWho << "'s shield";
        }
        else
        {
            EXPECT_EQ(iShield, 0) << kWorn.pcWho;
        }
    }
    // The slot pads lie whole on the floor, none flickering into it: the tops of the empty second and fourth slots'
    // pads and the front strip of the third's are all of the pad's colour.
    constexpr std::uint32_t PAD = 0xB2994C;
    for (const auto& [uiLeft, uiTop, uiRight, uiBottom] :
         {std::array<std::uint32_t, 4>{292, 388, 358, 395}, {404, 393, 470, 397}, {518, 388, 582, 395}})
    {
        int iPad = 0;
        for (std::uint32_t uiY = uiTop; uiY < uiBottom; ++uiY)
            for (std::uint32_t uiX = uiLeft; uiX < uiRight; ++uiX)
            {
                const uint8_t* pucPixel = kBarracks.kRgb.data() + (size_t(uiY) * kBarracks.uiWidth + uiX) * 3;
                iPad += std::abs(pucPixel[0] - int(PAD >> 16)) <= 20 &&
                                std::abs(pucPixel[1] - int((PAD >> 8) & 0xFF)) <= 20 &&
                                std::abs(pucPixel[2] - int(PAD & 0xFF)) <= 20
                            ? 1
                            : 0;
            }
        EXPECT_GE(iPad * 100, int((uiRight - uiLeft) * (uiBottom - uiTop)) * 98) << "the pad at " << uiLeft;
    }
    // "create": the explorer's preview on its creation point, facing the class camera, right of the window.
    EXPECT_GT(Figure(kShots["create"], 430, 600, 300, 470), 1500) << "the creation preview";
}

TEST(GameClientProgramTest, TheTestStateOnTheEntryTownPlacesASubstituteAvatarWithoutAServer)
{
    const fs::path kProgram = TestPath("GAMECLIENT_PATH");
    const fs::path kScratch = fs::current_path() / "gameclient_testmap";
    fs::remove_all(kScratch);
    fs::create_directories(kScratch / "run");
    const RunResult kRun =
        RunProgram(kProgram,
                   "XDG_RUNTIME_DIR='" + (kScratch / "run").string() +
                       "' TALUVESTA_FRAMES=120 TALUVESTA_DEMO_SCRIPT='" + TestPath("TESTMAP_SCRIPT_PATH") + "'",
                   "", kScratch);
    ASSERT_EQ(kRun.iExitCode, 0) << kRun.kErr;
    // The stage changed straight into the test state; the start position of the map's settings holds the avatar.
    EXPECT_NE(kRun.kOut.find("gameclient: stage CAppTownStage state CAppTownTestState\n"), std::string::npos)
        << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: avatar at 0 -600 0\n"), std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: avatar 1 registered\n"), std::string::npos) << kRun.kOut;
    const std::string kTag = "gameclient: shot testmap ";
    const size_t stAt = kRun.kOut.find(kTag);
    ASSERT_NE(stAt, std::string::npos) << kRun.kOut;
    const std::string kFile = kRun.kOut.substr(stAt + kTag.size(), kRun.kOut.find('\n', stAt) - stAt - kTag.size());
    uint32_t uiWidth = 0;
    uint32_t uiHeight = 0;
    std::vector<uint8_t> kRgb;
    ASSERT_TRUE(DecodeJpegBytes(ReadFile(kFile), uiWidth, uiHeight, kRgb));
    fs::remove(kFile);
    // The entry town's ground fills the lower screen.
    EXPECT_TRUE(IsEntryTownGround(kRgb.data() + (size_t(700) * uiWidth + 512) * 3));
}

// Land actors stand on the scene's ground: the click walks the avatar from the street (height 0) onto the entry
// town's raised square (centre -450, -800, 150 to each side, 40 high), where it stands at the square's height; the
// square's area entry moves the fog toward the square's colour row over the transition time.
TEST(GameClientProgramTest, TheAvatarStandsOnTheRaisedSquaresTop)
{
    RunResult kRun;
    std::string kLog;
    ASSERT_NO_FATAL_FAILURE(RunDemoScript("gameclient_townsquare", "TOWNSQUARE_SCRIPT_PATH", 3000, kRun, kLog));
    std::vector<NiVector3> kPlaces;
    for (size_t stAt = kRun.kOut.find("gameclient: avatar at "); stAt != std::string::npos;
         stAt = kRun.kOut.find("gameclient: avatar at ", stAt + 1))
    {
        NiVector3 kAt(0.0f, 0.0f, 0.0f);
        ASSERT_EQ(std::sscanf(kRun.kOut.c_str() + stAt, "gameclient: avatar at %f %f %f", &kAt.x, &kAt.y, &kAt.z), 3);
        kPlaces.push_back(kAt);
    }
    ASSERT_EQ(kPlaces.size(), 2u) << kRun.kOut;
    EXPECT_NEAR(kPlaces[0].z, 0.0f, 0.5f);
    EXPECT_LE(std::fabs(kPlaces[1].x + 450.0f), 150.0f) << kPlaces[1].x;
    EXPECT_LE(std::fabs(kPlaces[1].y + 800.0f), 150.0f) << kPlaces[1].y;
    EXPECT_NEAR(kPlaces[1].z, 40.0f, 0.5f);
    Picture kShot;
    ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, "square", kShot));
    // The square is an area of its own: the server reported the entry and the fog colour moved from the street's
    // row (200 170 120, the map's own fog) toward the square's (140 160 200) by one step every 20 ms, so one
    // second after the click it was still on its way (60 steps at least are needed) and at the end it arrived.
    EXPECT_NE(kLog.find("area entered tn1_square"), std::string::npos) << kLog;
    std::vector<std::array<int, 3>> kFog;
    const std::string kFogTag = "gameclient: item DID_FOGCOLOR ";
    for (size_t stAt = kRun.kOut.find(kFogTag); stAt != std::string::npos; stAt = kRun.kOut.find(kFogTag, stAt + 1))
    {
        std::array<int, 3> aiColour{};
        ASSERT_EQ(std::sscanf(kRun.kOut.c_str() + stAt + kFogTag.size(), "%d %d %d", &aiColour[0], &aiColour[1],
                              &aiColour[2]),
                  3);
        kFog.push_back(aiColour);
    }
    ASSERT_EQ(kFog.size(), 3u) << kRun.kOut;
    const std::array<int, 3> aiStreet = {200, 170, 120};
    const std::array<int, 3> aiSquare = {140, 160, 200};
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR(kFog[0][size_t(c)], aiStreet[size_t(c)], 1) << c;
        EXPECT_NEAR(kFog[2][size_t(c)], aiSquare[size_t(c)], 1) << c;
    }
    EXPECT_GT(std::abs(kFog[1][2] - aiSquare[2]), 1) << kFog[1][2];
    EXPECT_GT(std::abs(kFog[1][0] - aiSquare[0]), 1) << kFog[1][0];
}
// The head displays draw inside the frame: in the walk shot the targeted player shows its name (white) over its
// HP and MP bars where its head point projects, its guild line (green) above; once the options switch player
// names off, the name is gone and the bars (shown because it is the target) stay. The name and guild come from the
// server's look message for that player.
TEST(GameClientProgramTest, TheTownHoldsACrowdOfAHundredWalkingFightingAndNamed)
{
    RunResult kRun;
    std::string kLog;
    ASSERT_NO_FATAL_FAILURE(
        RunDemoScript("gameclient_crowd", "TOWNCROWD_SCRIPT_PATH", 4000, kRun, kLog, 0, "--crowd 100"));
    EXPECT_NE(kRun.kOut.find("gameclient: stage CAppTownStage state CAppTownIdleState\n"), std::string::npos)
        << kRun.kOut;
    // The 300 frames among the crowd ran: the shot after them was taken.
    Picture kShot;
    ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, "crowd", kShot));
    // No actor lost: every one of the crowd (ids 30001 on, even indices players) is registered and stands within
    // its walking square (rows of 20, 60 apart, from -570 -300; squares of 30).
    int iNamedPlayers = 0;
    for (unsigned i = 0; i < 100; ++i)
    {
        const std::string kTag = "gameclient: object " + std::to_string(30001 + i) + " at ";
        const size_t stAt = kRun.kOut.find(kTag);
        ASSERT_NE(stAt, std::string::npos) << i << "\n" << kRun.kOut;
        float fX = 0.0f;
        float fY = 0.0f;
        ASSERT_EQ(std::sscanf(kRun.kOut.c_str() + stAt + kTag.size(), "%f %f", &fX, &fY), 2) << i;
        const float fHomeX = -570.0f + float(i % 20) * 60.0f;
        const float fHomeY = -300.0f + float(i / 20) * 60.0f;
        EXPECT_TRUE(fX >= fHomeX - 1.0f && fX <= fHomeX + 31.0f && fY >= fHomeY - 1.0f && fY <= fHomeY + 31.0f)
            << i << ": " << fX << " " << fY;
        // The names the heads drew in the last frame: a player's is its own.
        const std::string kNameTag = "gameclient: object " + std::to_string(30001 + i) + " name ";
        const size_t stName = kRun.kOut.find(kNameTag);
        if (i % 2 == 0 && stName != std::string::npos)
        {
            char acName[16];
            std::snprintf(acName, sizeof(acName), "Crowd%03u", i);
            EXPECT_EQ(kRun.kOut.substr(stName + kNameTag.size(), 9), std::string(acName) + "\n") << i;
            ++iNamedPlayers;
        }
    }
    // Every player within the heads' display distance drew its name: the near rows at least.
    EXPECT_GE(iNamedPlayers, 20) << kRun.kOut;
    // The crowd's players wear the equipment the server gave for their requests, the three characters' outfits in
    // turn: blue tunics (worn by none but the crowd) and the light blue blades of many swords.
    const auto CountInCrowd = [&](bool (*pfnIs)(int, int, int))
    {
        int iCount = 0;
        for (std::uint32_t uiY = 0; uiY < kShot.uiHeight; ++uiY)
            for (std::uint32_t uiX = 0; uiX < kShot.uiWidth; ++uiX)
            {
                const uint8_t* pucPixel = kShot.kRgb.data() + (size_t(uiY) * kShot.uiWidth + uiX) * 3;
                iCount += pfnIs(pucPixel[0], pucPixel[1], pucPixel[2]) ? 1 : 0;
            }
        return iCount;
    };
    EXPECT_GT(CountInCrowd([](int iR, int iG, int iB) { return iB > 150 && iR < 90 && iG < 110; }), 100)
        << "the crowd's blue tunics";
    EXPECT_GT(CountInCrowd([](int iR, int iG, int iB) { return iB > 220 && iG > 195 && iR < 170; }), 300)
        << "the crowd's swords";
    // The fights reached the client: the first monster took at least one hit and stands at a fifth or more.
    int iHP = 0;
    int iMaxHP = 0;
    int iDead = 1;
    const size_t stHP = kRun.kOut.find("gameclient: object 30002 hp ");
    ASSERT_NE(stHP, std::string::npos) << kRun.kOut;
    ASSERT_EQ(
        std::sscanf(kRun.kOut.c_str() + stHP, "gameclient: object 30002 hp %d of %d dead %d", &iHP, &iMaxHP, &iDead),
        3);
    EXPECT_EQ(iMaxHP, 100);
    EXPECT_TRUE(iHP >= 20 && iHP <= 80) << iHP;
    EXPECT_EQ(iDead, 0);
    EXPECT_EQ(kLog.find("refused"), std::string::npos) << kLog;
}

TEST(GameClientProgramTest, TheTownShowsNamesAndHPBarsOverHeadsAsTheOptionsSay)
{
    RunResult kRun;
    std::string kLog;
    ASSERT_NO_FATAL_FAILURE(RunDemoScript("gameclient_townheads", "TOWNHEADS_SCRIPT_PATH", 3000, kRun, kLog));
    // The script prints the player's head point just before and just after each shot: both shots' pairs in order.
    std::vector<std::pair<int, int>> kHeads;
    const std::string kTag = "gameclient: object 6001 head at ";
    for (size_t stAt = kRun.kOut.find(kTag); stAt != std::string::npos; stAt = kRun.kOut.find(kTag, stAt + 1))
    {
        int iX = 0;
        int iY = 0;
        if (std::sscanf(kRun.kOut.c_str() + stAt + kTag.size(), "%d %d", &iX, &iY) == 2)
            kHeads.emplace_back(iX, iY);
    }
    ASSERT_EQ(kHeads.size(), 4u) << kRun.kOut;
    struct Counts
    {
        int iName = 0;
        int iGuild = 0;
        int iHP = 0;
        int iMP = 0;
    };
    // The player walks between waypoints: the boxes span the head points before and after the shot.
    const auto CountAt = [](const Picture& kShot, std::pair<int, int> kBefore, std::pair<int, int> kAfter)
    {
        const int iLeft = std::min(kBefore.first, kAfter.first);
        const int iRight = std::max(kBefore.first, kAfter.first);
        const int iY = std::min(kBefore.second, kAfter.second);
        const int iBottomY = std::max(kBefore.second, kAfter.second);
        const auto Each = [&](int iX0, int iY0, int iX1, int iY1, auto kTest)
        {
            int iCount = 0;
            for (int y = std::max(iY0, 0); y < std::min(iY1, int(kShot.uiHeight)); ++y)
                for (int x = std::max(iX0, 0); x < std::min(iX1, int(kShot.uiWidth)); ++x)
                {
                    const uint8_t* puc = kShot.kRgb.data() + (size_t(y) * kShot.uiWidth + size_t(x)) * 3;
                    iCount += kTest(int(puc[0]), int(puc[1]), int(puc[2])) ? 1 : 0;
                }
            return iCount;
        };
        Counts kCounts;
        // The name line just above the bars and the guild line above it (the guild line takes the name's row once
        // names are off), in the picture's JPEG colours: the white name (neither the NPCs' blue nor the monster's
        // orange names that may stand close by), the green guild.
        kCounts.iName = Each(iLeft - 35, iY - 34, iRight + 35, iBottomY - 12,
                             [](int r, int g, int b) {
                                 return r > 180 && g > 180 && b > 150 && std::abs(r - g) < 40 && std::abs(r - b) < 60 &&
                                        std::abs(g - b) < 50;
                             });
        kCounts.iGuild = Each(iLeft - 45, iY - 48, iRight + 45, iBottomY - 12,
                              [](int r, int g, int b) { return g > 140 && g > r + 20 && g > b + 20; });
        kCounts.iHP = Each(iLeft - 30, iY - 18, iRight + 30, iBottomY - 4,
                           [](int r, int g, int b) { return r > 150 && g < 90 && b < 90; });
        kCounts.iMP = Each(iLeft - 30, iY - 10, iRight + 30, iBottomY + 2,
                           [](int r, int g, int b) { return g > 130 && r < 120 && b < 120; });
        return kCounts;
    };
    Picture kNames;
    Picture kNoNames;
    ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, "walk-names", kNames));
    ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, "walk-nonames", kNoNames));
    const Counts kOn = CountAt(kNames, kHeads[0], kHeads[1]);
    const Counts kOff = CountAt(kNoNames, kHeads[2], kHeads[3]);
    EXPECT_GT(kOn.iName, 25) << kHeads[0].first << " " << kHeads[0].second;
    EXPECT_LT(kOff.iName * 3, kOn.iName) << kHeads[2].first << " " << kHeads[2].second;
    for (const Counts& kCounts : {kOn, kOff})
    {
        EXPECT_GT(kCounts.iGuild, 12);
        EXPECT_GT(kCounts.iHP, 60);
        EXPECT_GT(kCounts.iMP, 40);
    }
    // The walking player's equipment is not checked here: its pose at the shot depends on the machine's speed, and
    // side-on its tunic and shield hide. The crowd's shot checks the same equipment answer on its players.

    // The own character's name shows over its own head only while the own-name option is on.
    std::vector<std::pair<int, int>> kOwnHeads;
    const std::string kOwnTag = "gameclient: object 1001 head at ";
    for (size_t stAt = kRun.kOut.find(kOwnTag); stAt != std::string::npos; stAt = kRun.kOut.find(kOwnTag, stAt + 1))
    {
        int iX = 0;
        int iY = 0;
        if (std::sscanf(kRun.kOut.c_str() + stAt + kOwnTag.size(), "%d %d", &iX, &iY) == 2)
            kOwnHeads.emplace_back(iX, iY);
    }
    ASSERT_EQ(kOwnHeads.size(), 4u) << kRun.kOut;
    Picture kOwnName;
    Picture kOwnNoName;
    ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, "own-name", kOwnName));
    ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, "own-noname", kOwnNoName));
    // Without bars under it the own name sits just over the head point: white text in the row around it.
    const auto OwnName = [](const Picture& kShot, std::pair<int, int> kHead)
    {
        int iCount = 0;
        for (int y = std::max(kHead.second - 22, 0); y < std::min(kHead.second + 4, int(kShot.uiHeight)); ++y)
            for (int x = std::max(kHead.first - 35, 0); x < std::min(kHead.first + 35, int(kShot.uiWidth)); ++x)
            {
                const uint8_t* puc = kShot.kRgb.data() + (size_t(y) * kShot.uiWidth + size_t(x)) * 3;
                const int r = puc[0], g = puc[1], b = puc[2];
                iCount += r > 180 && g > 180 && b > 150 && std::abs(r - g) < 40 && std::abs(r - b) < 60 &&
                          std::abs(g - b) < 50;
            }
        return iCount;
    };
    // The avatar stands still: its head point is the same before and after each shot.
    EXPECT_EQ(kOwnHeads[0], kOwnHeads[1]);
    const int iOwnOn = OwnName(kOwnName, kOwnHeads[0]);
    const int iOwnOff = OwnName(kOwnNoName, kOwnHeads[2]);
    EXPECT_GT(iOwnOn, 25) << kOwnHeads[0].first << " " << kOwnHeads[0].second;
    EXPECT_LT(iOwnOff * 3, iOwnOn) << kOwnHeads[2].first << " " << kOwnHeads[2].second;
    EXPECT_EQ(kLog.find("refused"), std::string::npos) << kLog;
}

// The characters cast blob shadows: in "shadow-blob" the ground at the feet of the two NPCs that stand beside the
// entry point is darker than the same ground in "shadow-none", taken once the shadow setting is 0; the ground
// beside them, where no disc lies, stays as it was. The options window's shadow setting, applied, does the same:
// "shadow-optoff" (setting 0) shows the bare ground and "shadow-opton" (setting 1) the discs again; "shadow-map"
// (setting 2) draws the textured floor through the shadow map's receiver.
TEST(GameClientProgramTest, TheTownShowsShadowsUnderItsCharacters)
{
    RunResult kRun;
    std::string kLog;
    ASSERT_NO_FATAL_FAILURE(RunDemoScript("gameclient_townshadows", "TOWNSHADOWS_SCRIPT_PATH", 3000, kRun, kLog));
    // The setting after each switch, in order: 1 at first, 0 set directly, 0 and 1 from the options.
    std::vector<size_t> kItems;
    for (const char* pcValue : {"1", "0", "0", "1"})
    {
        const std::string kLine = std::string("gameclient: item DID_SHADOWON ") + pcValue + "\n";
        const size_t stFrom = kItems.empty() ? 0 : kItems.back() + 1;
        kItems.push_back(kRun.kOut.find(kLine, stFrom));
        ASSERT_NE(kItems.back(), std::string::npos) << pcValue << "\n" << kRun.kOut;
    }
    Picture akShots[4];
    const char* apcShots[4] = {"shadow-blob", "shadow-none", "shadow-optoff", "shadow-opton"};
    for (int i = 0; i < 4; ++i)
        ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, apcShots[i], akShots[i]));
    // The mean brightness of a 9 x 5 box centred on a point.
    const auto Mean = [](const Picture& kShot, int iX, int iY)
    {
        int iSum = 0;
        int iCount = 0;
        for (int y = iY - 2; y <= iY + 2; ++y)
            for (int x = iX - 4; x <= iX + 4; ++x)
            {
                if (x < 0 || y < 0 || x >= int(kShot.uiWidth) || y >= int(kShot.uiHeight))
                    continue;
                const uint8_t* puc = kShot.kRgb.data() + (size_t(y) * kShot.uiWidth + size_t(x)) * 3;
                iSum += int(puc[0]) + int(puc[1]) + int(puc[2]);
                iCount += 3;
            }
        return iCount ? double(iSum) / iCount : 0.0;
    };
    for (const char* pcID : {"5001", "5002"})
    {
        const std::string kTag = std::string("gameclient: object ") + pcID + " feet at ";
        int aiX[4] = {};
        int aiY[4] = {};
        for (int i = 0; i < 4; ++i)
        {
            const size_t stAt = kRun.kOut.find(kTag, kItems[size_t(i)]);
            ASSERT_NE(stAt, std::string::npos) << kRun.kOut;
            ASSERT_EQ(std::sscanf(kRun.kOut.c_str() + stAt + kTag.size(), "%d %d", &aiX[i], &aiY[i]), 2);
            // The NPC stands still and so does the camera: every shot sees its feet at one point.
            EXPECT_NEAR(aiX[i], aiX[0], 2) << pcID << " " << apcShots[i];
            EXPECT_NEAR(aiY[i], aiY[0], 2) << pcID << " " << apcShots[i];
        }
        const int iX = aiX[0];
        const int iY = aiY[0];
        // Where the feet stand the disc's dark middle lies (the thin legs cover little of the box), with the
        // setting on; with it off the ground shows.
        for (const auto& [iOn, iOff] : {std::pair{0, 1}, std::pair{3, 2}})
        {
            const double dShadow = Mean(akShots[iOn], iX, iY);
            const double dGround = Mean(akShots[iOff], iX, iY);
            EXPECT_LT(dShadow + 20.0, dGround) << pcID << " " << apcShots[iOn] << " at " << iX << " " << iY;
            // Far to the side of the feet nothing changed.
            EXPECT_NEAR(Mean(akShots[iOn], iX + 120, iY), Mean(akShots[iOff], iX + 120, iY), 4.0) << pcID;
        }
        // Both ways of switching the setting off show the same bare ground.
        EXPECT_NEAR(Mean(akShots[1], iX, iY), Mean(akShots[2], iX, iY), 4.0) << pcID;
    }
    // The shadow map (setting 2) is honoured on the entry town's textured floor: the floor takes the receiving
    // twin of its unlit map and keeps its texture's colours where no caster's shadow lies (an untextured floor
    // under the shadow texture lost its red channel), and no blob disc is drawn.
    const std::string kMapItem = "gameclient: item DID_SHADOWON 2\n";
    const size_t stMap = kRun.kOut.find(kMapItem, kItems.back() + 1);
    ASSERT_NE(stMap, std::string::npos) << kRun.kOut;
    Picture kMap;
    ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, "shadow-map", kMap));
    const auto Rgb = [](const Picture& kShot, int iX, int iY)
    { return kShot.kRgb.data() + (size_t(iY) * kShot.uiWidth + size_t(iX)) * 3; };
    int iLighter = 0;
    int iDarker = 0;
    for (int iY = 450; iY < 740; iY += 10)
        for (int iX = 20; iX < 1000; iX += 20)
        {
            const uint8_t* pucMap = Rgb(kMap, iX, iY);
            const uint8_t* pucBare = Rgb(akShots[1], iX, iY);
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(pucMap[c], pucBare[c], 12) << iX << " " << iY << " channel " << c;
            // The floor's two sands both show (the texture is drawn, not one flat colour).
            iLighter += pucMap[0] > 134;
            iDarker += pucMap[0] < 132;
        }
    EXPECT_GT(iLighter, 100);
    EXPECT_GT(iDarker, 100);
    for (const char* pcID : {"5001", "5002"})
    {
        const std::string kTag = std::string("gameclient: object ") + pcID + " feet at ";
        const size_t stAt = kRun.kOut.find(kTag, stMap);
        ASSERT_NE(stAt, std::string::npos) << kRun.kOut;
        int iX = 0;
        int iY = 0;
        ASSERT_EQ(std::sscanf(kRun.kOut.c_str() + stAt + kTag.size(), "%d %d", &iX, &iY), 2);
        EXPECT_GT(Mean(kMap, iX, iY), Mean(akShots[0], iX, iY) + 20.0) << pcID;
    }
    EXPECT_EQ(kLog.find("refused"), std::string::npos) << kLog;
}

// The entry town's spark fountain is a particle system the client runs and draws: in "fountain" and "fountain-later",
// four frames apart, its yellow to red sparks show ahead of the start point (away from the mini-map's markers), and
// many of them are somewhere else in the later shot.
TEST(GameClientProgramTest, TheTownsFountainSparksMoveFromFrameToFrame)
{
    RunResult kRun;
    std::string kLog;
    ASSERT_NO_FATAL_FAILURE(RunDemoScript("gameclient_townfountain", "TOWNSHADOWS_SCRIPT_PATH", 3000, kRun, kLog));
    Picture kFirst;
    Picture kLater;
    ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, "fountain", kFirst));
    ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, "fountain-later", kLater));
    ASSERT_EQ(kFirst.uiWidth, kLater.uiWidth);
    ASSERT_EQ(kFirst.uiHeight, kLater.uiHeight);
    const auto Spark = [](const Picture& kShot, uint32_t uiX, uint32_t uiY)
    {
        const uint8_t* puc = kShot.kRgb.data() + (size_t(uiY) * kShot.uiWidth + uiX) * 3;
        return puc[0] > 200 && puc[1] > 90 && puc[2] < 90 && puc[0] - puc[2] > 130;
    };
    int iFirst = 0;
    int iLater = 0;
    int iMoved = 0;
    for (uint32_t uiY = 0; uiY < kFirst.uiHeight; ++uiY)
        for (uint32_t uiX = 0; uiX < kFirst.uiWidth; ++uiX)
        {
            if (uiX >= 860 && uiY < 200)
                continue;
            const bool bFirst = Spark(kFirst, uiX, uiY);
            const bool bLater = Spark(kLater, uiX, uiY);
            iFirst += bFirst;
            iLater += bLater;
            iMoved += bFirst != bLater;
        }
    EXPECT_GT(iFirst, 100);
    EXPECT_GT(iLater, 100);
    EXPECT_GT(iMoved, 100);
}

// The developer stage (type 5) in its effect test on the entry town, without a server: the map's start position
// holds an actor, the Effect Tool beside the window lists its animations, and a text key typed into the tool and
// added with its button appears in the tool's key list.
TEST(GameClientProgramTest, TheDeveloperStagesEffectToolAddsATextKeyToTheActor)
{
    const fs::path kProgram = TestPath("GAMECLIENT_PATH");
    const fs::path kScratch = fs::current_path() / "gameclient_devstage";
    fs::remove_all(kScratch);
    fs::create_directories(kScratch / "run");
    const RunResult kRun =
        RunProgram(kProgram,
                   "XDG_RUNTIME_DIR='" + (kScratch / "run").string() +
                       "' TALUVESTA_FRAMES=120 TALUVESTA_DEMO_SCRIPT='" + TestPath("DEVSTAGE_SCRIPT_PATH") + "'",
                   "", kScratch);
    ASSERT_EQ(kRun.iExitCode, 0) << kRun.kErr;
    EXPECT_NE(kRun.kOut.find("gameclient: stage CAppDevStage state CAppDevEffectTestState\n"), std::string::npos)
        << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: avatar at 0 -600 0\n"), std::string::npos) << kRun.kOut;
    // The animation list of the actor, in text order, and the new key.
    EXPECT_NE(kRun.kOut.find("gameclient: tool 1005 11 rows: hand_attack_00 | "), std::string::npos) << kRun.kOut;
    EXPECT_NE(kRun.kOut.find("gameclient: tool 1006 1 rows: [0.50] : devkey\n"), std::string::npos) << kRun.kOut;
    EXPECT_EQ(kRun.kErr.find("ERROR"), std::string::npos) << kRun.kErr; // no tool box was raised
    Picture kShot;
    ASSERT_NO_FATAL_FAILURE(ReadNamedShot(kRun.kOut, "devstage", kShot));
    EXPECT_GT(kShot.uiWidth, 0u);
}
