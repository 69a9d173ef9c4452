// The installed client against demoserver, chatting in the demo town: the kinds' colours on the screen, the
// server's echoes in the chat lists and the log the log button writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ScriptRunSteps.h"
#include "TestPaths.h"

namespace chatprogram
{
namespace fs = std::filesystem;

using namespace scriptrun;

bool Near(int iValue, int iWanted, int iTolerance)
{
    return std::abs(iValue - iWanted) <= iTolerance;
}
} // namespace chatprogram

// The chat script: the server's welcome and a GM's line, the player's line and shout echoed, a click on the GM's
// row and a whisper to it, a line with an item tag; the window shows the kinds in the colours of
// ChattingSystem.ini, and the log button wrote the ALL list as plain text beside the program. Then the mode-select
// and emoticon views, clicked as a player does.
TEST(GameClientChatProgramTest, TheTownsChatShowsItsKindsInTheirColoursAndSavesItsLog)
{
    const std::filesystem::path kLogFolder = std::filesystem::path(TestPath("GAMECLIENT_PATH")).parent_path() / "ChattingLog";
    std::filesystem::remove_all(kLogFolder);
    chatprogram::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(chatprogram::RunScript("gameclient_chat", "CHAT_SCRIPT_PATH", 3000, kRun));
    const std::string& kOut = kRun.kOut;
    for (const char* pcLine :
         {"gameclient: chat line Welcome to the demo town!\n", "gameclient: chat line <n|Admiral|0> Fair winds to all hands!\n",
          "> Ahoy from the harbour!\n", "> All hands on deck\n", "> Fair winds to you too\n", "> Look at this: <i|0,0||u:3|d:-1> <e|3>\n"})
        EXPECT_NE(kOut.find(pcLine), std::string::npos) << pcLine << "\n" << kOut;

    // The log: one file named after the account, rows as plain text, each ended with CR LF.
    std::vector<std::filesystem::path> kLogs;
    if (std::filesystem::exists(kLogFolder))
        for (const std::filesystem::directory_entry& kEntry : std::filesystem::directory_iterator(kLogFolder))
            kLogs.push_back(kEntry.path());
    ASSERT_EQ(kLogs.size(), 1u) << kOut;
    EXPECT_EQ(kLogs[0].filename().string().rfind("demo_[", 0), 0u) << kLogs[0];
    const std::string kLog = chatprogram::ReadText(kLogs[0]);
    EXPECT_NE(kLog.find("Welcome to the demo town!\r\nAdmiral: Fair winds to all hands!\r\n"), std::string::npos) << kLog;
    EXPECT_NE(kLog.find(": Look at this: ["), std::string::npos) << kLog;
    EXPECT_EQ(kLog.find("<n|"), std::string::npos) << kLog;
    std::filesystem::remove_all(kLogFolder);

    // The window's rows: the welcome in the SYSTEM yellow of ChattingSystem.ini, and the players' rows as bright
    // text beside it.
    chatprogram::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(chatprogram::ReadShot(kOut, "chat", kShot));
    ASSERT_EQ(kShot.uiWidth, 1024u);
    const int iSystem = kShot.Count(8, 552, 420, 716, [](int r, int g, int b)
                                    { return chatprogram::Near(r, 255, 40) && chatprogram::Near(g, 255, 40) &&
                                             chatprogram::Near(b, 128, 40); });
    EXPECT_GT(iSystem, 15) << "SYSTEM";
    // The rows with a name tag: the name in white, the words in their kind's colour, thin text blended with the
    // window's dark blue. The seven lines fill the list's bottom rows (from the fourth of ten): the GM's NORMAL
    // (0, 255, 200) on the fifth row, the SHOUT (255, 230, 0) on the seventh and the WHISPER (230, 130, 255) on the
    // eighth; each row's hue is absent from the other two.
    struct KindRow
    {
        const char* m_pcKind;
        std::uint32_t m_uiTop;
        bool (*m_pfnHue)(int, int, int);
    };
    const KindRow akRows[] = {
        {"GM NORMAL", 620, [](int r, int g, int b) { return g > r + 50 && b > r + 40 && g + b > 220; }},
        {"SHOUT", 652, [](int r, int g, int b) { return r > b + 45 && g > b + 45 && r + g > 260; }},
        {"WHISPER", 668, [](int r, int g, int b) { return b > g + 25 && r > g + 10 && r + b > 220; }},
    };
    for (const KindRow& kRow : akRows)
        for (const KindRow& kHue : akRows)
        {
            const int iCount = kShot.Count(8, kRow.m_uiTop, 420, kRow.m_uiTop + 12,
                                           [&kHue](int r, int g, int b) { return kHue.m_pfnHue(r, g, b); });
            if (&kRow == &kHue)
                EXPECT_GT(iCount, 40) << kRow.m_pcKind;
            else
                EXPECT_EQ(iCount, 0) << kHue.m_pcKind << " on the row of " << kRow.m_pcKind;
        }
    const int iBright = kShot.Count(8, 552, 420, 716, [](int r, int g, int b) { return r + g + b > 600; });
    EXPECT_GT(iBright, 200);

    // Then the mode-select view's "Shout" and the emoticon view: the view's faces in their columns' colours (red
    // first, green fourth, blue sixth), the mode button and the input's head text in the SHOUT yellow, and the
    // sixth face (blue) put into the input line by the right click.
    chatprogram::Picture kViews;
    ASSERT_NO_FATAL_FAILURE(chatprogram::ReadShot(kOut, "chat-emoticons", kViews));
    const auto IsRed = [](int r, int g, int b) { return r > 170 && g < 90 && b < 90; };
    const auto IsGreen = [](int r, int g, int b) { return g > 150 && r < 90 && b < 110; };
    const auto IsBlue = [](int r, int g, int b) { return b > 170 && r < 90 && g < 120; };
    // Thin yellow text comes out paler on the picture.
    const auto IsYellow = [](int r, int g, int b) { return r > b + 50 && g > b + 40 && r + g > 300; };
    EXPECT_GT(kViews.Count(436, 594, 454, 748, IsRed), 300) << "the first column's faces";
    EXPECT_GT(kViews.Count(502, 594, 520, 748, IsGreen), 300) << "the fourth column's faces";
    EXPECT_GT(kViews.Count(546, 594, 564, 748, IsBlue), 300) << "the sixth column's faces";
    EXPECT_EQ(kViews.Count(436, 594, 454, 748, IsBlue), 0) << "no blue face in the first column";
    EXPECT_GT(kViews.Count(10, 716, 66, 730, IsYellow), 8) << "the mode button";
    EXPECT_EQ(kShot.Count(10, 716, 66, 730, IsYellow), 0) << "the mode button before";
    EXPECT_GT(kViews.Count(10, 732, 60, 748, IsYellow), 8) << "the head text";
    EXPECT_GT(kViews.Count(40, 732, 416, 750, IsBlue), 60) << "the face in the input line";
    EXPECT_EQ(kShot.Count(40, 732, 416, 750, IsBlue), 0) << "no face in the input before";
    EXPECT_TRUE(chatprogram::MissingTexts(kOut).empty()) << kOut;
}
