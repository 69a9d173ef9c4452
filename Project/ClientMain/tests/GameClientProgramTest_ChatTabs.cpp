// The installed client against demoserver, chatting in the demo town: the chat window's whisper tab clicked as a
// player does shows the whisper list, which holds every line but the shout.
#include <gtest/gtest.h>

#include <string>

#include "ScriptRunSteps.h"

namespace chattabsprogram
{
using namespace scriptrun;

// The kinds' colours of ChattingSystem.ini on thin text blended with the window's slate: the yellows of SHOUT
// (255, 230, 0) and SYSTEM, and WHISPER (230, 130, 255); the tabs' amber face.
bool IsYellow(int r, int g, int b)
{
    return r > b + 45 && g > b + 45 && r + g > 260;
}
bool IsWhisper(int r, int g, int b)
{
    return b > g + 25 && r > g + 10 && r + b > 220;
}
bool IsAmber(int r, int g, int b)
{
    return r > 150 && g > 110 && b < 110;
}
} // namespace chattabsprogram

// Chat.txt's last click lands on the whisper tab: the tab turns amber and the ALL tab plain, the list area (left of
// the scroll bars) keeps the whisper and loses the shout that the ALL list of the "chat" shot shows.
TEST(GameClientChatProgramTest, TheWhisperTabShowsTheWhisperListWithoutTheShout)
{
    chattabsprogram::ScriptRun kRun;
    ASSERT_NO_FATAL_FAILURE(chattabsprogram::RunScript("gameclient_chat_tabs", "CHAT_SCRIPT_PATH", 3000, kRun));
    const std::string& kOut = kRun.kOut;
    chattabsprogram::Picture kAll;
    chattabsprogram::Picture kWhisper;
    ASSERT_NO_FATAL_FAILURE(chattabsprogram::ReadShot(kOut, "chat", kAll));
    ASSERT_NO_FATAL_FAILURE(chattabsprogram::ReadShot(kOut, "chat-whisper-tab", kWhisper));
    // The tabs stand at y 534-548, 58 pixels apart from x 10: ALL first, whisper second.
    EXPECT_GT(kAll.Count(10, 534, 66, 548, chattabsprogram::IsAmber), 300) << "the ALL tab before";
    EXPECT_EQ(kAll.Count(68, 534, 124, 548, chattabsprogram::IsAmber), 0) << "the whisper tab before";
    EXPECT_GT(kWhisper.Count(68, 534, 124, 548, chattabsprogram::IsAmber), 300) << "the whisper tab";
    EXPECT_EQ(kWhisper.Count(10, 534, 66, 548, chattabsprogram::IsAmber), 0) << "the ALL tab after";
    // The lists' rows, 16 pixels apart from y 554, filled from the bottom: the ALL list's seven lines from the
    // fourth row, its seventh row the shout; the whisper list's six lines, without the shout, from the fifth row,
    // its seventh row the line before the shout and its eighth the whisper.
    const auto IsBright = [](int r, int g, int b) { return r + g + b > 600; };
    EXPECT_GT(kAll.Count(8, 652, 396, 664, chattabsprogram::IsYellow), 40) << "the shout in the ALL list";
    EXPECT_EQ(kWhisper.Count(8, 652, 396, 664, chattabsprogram::IsYellow), 0) << "no shout in the whisper list";
    EXPECT_GT(kWhisper.Count(8, 652, 396, 664, IsBright), 40) << "the line before the shout";
    EXPECT_GT(kWhisper.Count(8, 668, 396, 680, chattabsprogram::IsWhisper), 40) << "the whisper";
    EXPECT_GT(kWhisper.Count(8, 620, 396, 632, chattabsprogram::IsYellow), 5) << "the welcome, a row lower";
    EXPECT_EQ(kWhisper.Count(8, 604, 396, 616, IsBright), 0) << "the fourth row empty";
}
