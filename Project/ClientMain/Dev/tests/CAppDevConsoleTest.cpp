/*
 * Feeds lines to the developer console and checks which commands it posts, what text it shows and
 * when it takes keys. Recording commands are registered under a few names; running a line
 * processes it, swaps the command queue and executes lane 0, and the commands then note their name
 * and argument in one shared list. The fixture makes the input and focus managers and the command
 * manager before the console and destroys the console first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDevConsole.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "UIImeManager.h"
#include "winuser.h"

namespace
{
// The flag tells a command that got no argument from one that got an empty text; the defaulted
// comparison lets whole lists of posts be compared.
struct ConsolePost
{
    std::string m_kName;
    bool m_bArgument = false;
    std::string m_kArgument;
    bool operator==(const ConsolePost&) const = default;
};

// Shared by all the recording commands, which the queue runs without any link to the fixture; it
// has to be cleared before each run.
std::vector<ConsolePost>& ConsolePosts()
{
    static std::vector<ConsolePost> s_kPosts;
    return s_kPosts;
}

// The position in this array is the template number of the command, so the order must match the
// registrations in SetUp.
const char* const s_apcConsoleNames[] = {"CID_AVATARJUMP", "CID_HI", "CID_CHEATMESSAGE", "MY_CID_NAME",
                                         "CID_DEVCONSOL"};

// Records its registered name and the argument the console gave it.
template <int N> class CmdConsoleRecord : public CAppCommandBase
{
    AppDeclareCommand(CmdConsoleRecord, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override
    {
        // Null is noted as "no argument" and must not reach the string, which cannot be built from
        // a null pointer.
        m_bArgument = pcArgument != nullptr;
        m_kArgument = pcArgument ? pcArgument : "";
        return true;
    }
    std::int32_t Execute() override
    {
        ConsolePosts().push_back({s_apcConsoleNames[N], m_bArgument, m_kArgument});
        return 0;
    }

private:
    bool m_bArgument = false;
    std::string m_kArgument;
};

class CAppDevConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConsolePosts().clear();
        UIImeManager::GetInstance();
        UIFocusManager::GetInstance();
        CAppCommandManager::Create();
        RegisterCommand(s_apcConsoleNames[0], new CmdConsoleRecord<0>);
        RegisterCommand(s_apcConsoleNames[1], new CmdConsoleRecord<1>);
        RegisterCommand(s_apcConsoleNames[2], new CmdConsoleRecord<2>);
        RegisterCommand(s_apcConsoleNames[3], new CmdConsoleRecord<3>);
        RegisterCommand(s_apcConsoleNames[4], new CmdConsoleRecord<4>);
        m_pkConsole = CAppDevConsole::Create(1024, 768, nullptr);
        ASSERT_NE(m_pkConsole, nullptr);
    }
    void TearDown() override
    {
        CAppDevConsole::DestroyInstance();
        CAppCommandQueue::DestroyInstance();
        CAppCommandManager::DestroyInstance();
        UIImeManager::DestroyInstance();
        UIFocusManager::DestroyInstance();
    }
    // Runs the line and the commands it posted.
    std::vector<ConsolePost> Run(const char* pcLine)
    {
        ConsolePosts().clear();
        m_pkConsole->ProcessLine(pcLine);
        CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
        // ProcessLine only posts; the commands run, and fill the list, once the queue has been
        // swapped and its lane executed.
        pkQueue->Swap();
        pkQueue->ExecuteLane0();
        // Returned by value, so the result stays as it is when the next run clears the list.
        return ConsolePosts();
    }

    CAppDevConsole* m_pkConsole = nullptr;
};
} // namespace

// A name is put in upper case and gets "CID_" in front unless that already occurs in it: "hi"
// becomes CID_HI, "my_cid_name" becomes MY_CID_NAME. A "!" takes precedence over "/cmd ": the
// first non-empty piece between the marks goes to the cheat command, so "a,b!c" sends "a,b", while
// "!!!" has no such piece and is only shown.
TEST_F(CAppDevConsoleTest, LinesFollowTheGrammar)
{
    // The table keeps a pointer into this string and the loop compares that pointer, not the text,
    // so the string must live and stay unchanged through the test.
    const std::string kUnknown = CAppDevConsole::UNKNOWN_COMMAND_TEXT;
    struct Case
    {
        const char* m_pcLine;
        std::vector<ConsolePost> m_kPosts;
        // The newest numbered line's text after the line, or null when nothing is numbered.
        const char* m_pcShown;
    } const akCases[] = {
        {"", {}, nullptr},
        {"/cmd ", {}, nullptr},
        {"/", {}, nullptr},
        {"/cmd", {}, nullptr},
        {"plain words", {}, nullptr},
        {"/cmd avatarjump", {{"CID_AVATARJUMP", false, ""}}, "/cmd avatarjump"},
        {"/cmd  AvatarJump", {{"CID_AVATARJUMP", false, ""}}, "/cmd  AvatarJump"},
        // The second word is the name wherever "/cmd " stands; the third is the argument.
        {"say hi /cmd x", {{"CID_HI", true, "/cmd"}}, "say hi /cmd x"},
        {"/cmd cid_avatarjump 3 4", {{"CID_AVATARJUMP", true, "3"}}, "/cmd cid_avatarjump 3 4"},
        {"/cmd  ", {}, "/cmd  "},
        {"/cmd hi!there", {{"CID_CHEATMESSAGE", true, "/cmd hi"}}, "/cmd hi!there"},
        {"!!goto name", {{"CID_CHEATMESSAGE", true, "goto name"}}, "!!goto name"},
        {"a,b!c", {{"CID_CHEATMESSAGE", true, "a,b"}}, "a,b!c"},
        {"!!!", {}, "!!!"},
        {"/cmd my_cid_name", {{"MY_CID_NAME", false, ""}}, "/cmd my_cid_name"},
        {"/cmd nosuchthing", {}, kUnknown.c_str()},
        {"/cmd avatarjump %s%n", {{"CID_AVATARJUMP", true, "%s%n"}}, "/cmd avatarjump %s%n"},
    };
    // Runs on across the cases, since the console and its numbering last for the whole test; lines
    // that show nothing must leave it unchanged.
    std::uint32_t uiCounter = 0;
    for (const Case& kCase : akCases)
    {
        EXPECT_EQ(Run(kCase.m_pcLine), kCase.m_kPosts) << kCase.m_pcLine;
        if (kCase.m_pcShown)
        {
            // The unknown name numbers the line and then the complaint.
            uiCounter += kCase.m_pcShown == kUnknown.c_str() ? 2 : 1;
            EXPECT_EQ(m_pkConsole->GetLastLine(),
                      "[" + std::to_string(uiCounter) + "]: " + std::string(kCase.m_pcShown) + "\n")
                << kCase.m_pcLine;
        }
        EXPECT_EQ(m_pkConsole->GetLineCounter(), uiCounter) << kCase.m_pcLine;
    }
}

// The percent signs must come out as typed; used as a format they would read arguments that were
// never passed.
TEST_F(CAppDevConsoleTest, FirstLineIsNumberedOneAndTextIsNeverAFormat)
{
    m_pkConsole->AddLine("%s%n%x");
    EXPECT_EQ(m_pkConsole->GetLastLine(), "[1]: %s%n%x\n");
    m_pkConsole->AddLine("next");
    EXPECT_EQ(m_pkConsole->GetLastLine(), "[2]: next\n");
}

TEST_F(CAppDevConsoleTest, ToggleNeedsTheEnabledFlagAndKeysNeedTheConsoleShown)
{
    // Construction leaves the console disabled: toggling does nothing until the developer state enables it.
    EXPECT_FALSE(m_pkConsole->IsEnabled());
    m_pkConsole->Toggle();
    EXPECT_FALSE(m_pkConsole->IsShown());
    // Escape while hidden is not the console's.
    EXPECT_FALSE(m_pkConsole->WndProc(nullptr, WM_KEYDOWN, VK_ESCAPE, 0));

    m_pkConsole->SetEnabled(true);
    m_pkConsole->Toggle();
    ASSERT_TRUE(m_pkConsole->IsShown());
    // Showing the console gives its edit box both text input and focus, and hiding it must release
    // both, as checked at the end.
    EXPECT_EQ(UIImeManager::GetInstance()->GetEditBox(), m_pkConsole->GetEditBox());
    EXPECT_TRUE(UIFocusManager::GetInstance()->IsFocus(m_pkConsole->GetEditBox()));
    // Other messages are not taken; any key is.
    EXPECT_FALSE(m_pkConsole->WndProc(nullptr, WM_CHAR, 'a', 0));
    // An ordinary key is taken but leaves the console open, so keys do not reach the game behind
    // it; Escape is taken and also closes it.
    EXPECT_TRUE(m_pkConsole->WndProc(nullptr, WM_KEYDOWN, 'A', 0));
    EXPECT_TRUE(m_pkConsole->IsShown());
    EXPECT_TRUE(m_pkConsole->WndProc(nullptr, WM_KEYDOWN, VK_ESCAPE, 0));
    EXPECT_FALSE(m_pkConsole->IsShown());
    EXPECT_EQ(UIImeManager::GetInstance()->GetEditBox(), nullptr);
    EXPECT_FALSE(UIFocusManager::GetInstance()->IsFocus(m_pkConsole->GetEditBox()));
}

TEST_F(CAppDevConsoleTest, LayoutAndSlot)
{
    EXPECT_EQ(CAppDevConsole::GetInstancePointer(), m_pkConsole);
    // The second call returns null and leaves the first console, with its own size, in place.
    EXPECT_EQ(CAppDevConsole::Create(800, 600, nullptr), nullptr) << "one console at a time";
    // For a height of 768 the box starts at 768 - 243 = 525 and spans the full width.
    const UIRect kRect = m_pkConsole->GetEditBox()->GetRect();
    EXPECT_EQ(kRect, UIRect(0, 768 - 243, 1024, 768));
    // The console has twenty lines, numbered 0 to 19; the index after the last gives null.
    ASSERT_NE(m_pkConsole->GetLine(19), nullptr);
    EXPECT_EQ(m_pkConsole->GetLine(20), nullptr);
    // The edit box posts the console's command on Enter.
    UICommandLinkList* pkLinks = m_pkConsole->GetEditBox()->GetCommandLinkList();
    ASSERT_NE(pkLinks, nullptr);
    // From here m_pkConsole points to a destroyed console and must not be used; TearDown calls
    // DestroyInstance once more with the slot already empty.
    CAppDevConsole::DestroyInstance();
    EXPECT_EQ(CAppDevConsole::GetInstancePointer(), nullptr);
}
