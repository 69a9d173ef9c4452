// The installed client against demoserver with the game master's cheat windows: the windows opened by their
// commands, the observer switch and a saved position sent as GM lines the server answers, and the position
// written to the settings folder's position file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

// The GM script: both cheat windows open at sea, then the item call window; "observer 1" and the saved position's
// transfer reach the server (its answers come back as the cheat results), the position is kept in
// "MoveCheatGMSystem.xml" of the run's settings folder and listed in the move window.
TEST(GameClientGMProgramTest, TheCheatWindowsSendTheirLinesAndKeepASavedPosition)
{
    scriptrun::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(scriptrun::RunScript("gameclient_gm", "GM_SCRIPT_PATH", 3000, kRun));
    const std::string& kOut = kRun.kOut;

    // The position file: one entry under the typed name, a transfer to the map's name without "map_" and the
    // ship's X and Y as the move window showed them.
    const std::filesystem::path kStore =
        std::filesystem::current_path() / "gameclient_gm" / "DemoSetting" / "MoveCheatGMSystem.xml";
    const std::string kFile = scriptrun::ReadText(kStore);
    EXPECT_EQ(kFile.find("<?xml"), std::string::npos) << kFile;
    EXPECT_NE(kFile.find("<cheatdata name=\"harbour\" code=\"!transfer\" data=\""), std::string::npos) << kFile << kOut;
    EXPECT_EQ(kFile.find("map_"), std::string::npos) << kFile;

    // Both lines reached the server as GM lines (a length byte, the text and its zero) and were answered.
    const std::size_t stData = kFile.find("data=\"");
    ASSERT_NE(stData, std::string::npos) << kFile;
    const std::string kData = kFile.substr(stData + 6, kFile.find('"', stData + 6) - stData - 6);
    const std::string kTransfer = "transfer " + kData;
    for (const std::string& kLine : {std::string("observer 1"), kTransfer})
        EXPECT_NE(kRun.kServerLog.find("world: family 9 subtype 30 length " + std::to_string(kLine.size() + 2) + "\n"),
                  std::string::npos)
            << kLine << "\n"
            << kRun.kServerLog;
    std::size_t stAnswers = 0;
    for (std::size_t stAt = kOut.find("gameclient: chat line cheat success\n"); stAt != std::string::npos;
         stAt = kOut.find("gameclient: chat line cheat success\n", stAt + 1))
        ++stAnswers;
    // The item call: one more GM line ("item CODE 0 5") and its answer.
    std::size_t stLines = 0;
    for (std::size_t stAt = kRun.kServerLog.find("world: family 9 subtype 30 length "); stAt != std::string::npos;
         stAt = kRun.kServerLog.find("world: family 9 subtype 30 length ", stAt + 1))
        ++stLines;
    EXPECT_EQ(stLines, 3u) << kRun.kServerLog;
    EXPECT_EQ(stAnswers, 3u) << kOut;

    // Both windows are on the screen: their panels fill the right half above the chat.
    scriptrun::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kOut, "gm-cheat", kShot));
    ASSERT_EQ(kShot.uiWidth, 1024u);
    const int iLit = kShot.Count(430, 70, 1010, 420, [](int r, int g, int b) { return r + g + b > 120; });
    EXPECT_GT(iLit, 40000) << "the cheat windows' panels";
    // The call window's lists: the kinds' names and the listed consumables as bright text on its panel.
    scriptrun::Picture kCall;
    ASSERT_NO_FATAL_FAILURE(scriptrun::ReadShot(kOut, "gm-call", kCall));
    EXPECT_GT(kCall.Count(20, 90, 400, 250, [](int r, int g, int b) { return r + g + b > 600; }), 200)
        << "the call window's rows";
    EXPECT_TRUE(scriptrun::MissingTexts(kOut).empty()) << kOut;
}
