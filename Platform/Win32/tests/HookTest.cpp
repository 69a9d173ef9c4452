/*
 * Checks that debug output and message boxes pass through replaceable hooks, and what the default
 * hooks print when nothing replaces them. The first test installs two capturing functions that
 * record into strings shared across this file, compares those strings, then puts the earlier hooks
 * back before it looks at stderr. The second test depends on the defaults being in place and
 * changes the process code page while it runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "Win32Detail.h"
#include "windows.h"

namespace
{
std::string g_debugText;
std::string g_boxText;

void CaptureDebug(const char* text)
{
    // Appending lets several calls add up to one string. A null pointer here would be undefined
    // behaviour, so the test's null call counts on the text being dropped before the hook.
    g_debugText += text;
}

int CaptureBox(HWND, const char* text, const char* caption, UINT type)
{
    g_boxText = std::string(caption) + ":" + text;
    // The icon bits are masked away: MB_YESNO | MB_ICONQUESTION is 0x24, and 0x24 & 4 gives 4, so
    // the answer is IDNO.
    return (type & MB_YESNO) == MB_YESNO ? IDNO : IDOK;
}
} // namespace

TEST(HookTest, DebugOutputAndMessageBoxesGoToTheirHooks)
{
    detail::OutputDebugStringHook previousDebug = detail::SetOutputDebugStringHook(CaptureDebug);
    detail::MessageBoxHook previousBox = detail::SetMessageBoxHook(CaptureBox);
    OutputDebugStringA("one ");
    OutputDebugStringA(nullptr);
    OutputDebugStringA("two");
    EXPECT_EQ(g_debugText, "one two");
    EXPECT_EQ(MessageBoxA(nullptr, "Quit?", "Game", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(g_boxText, "Game:Quit?");

    detail::SetOutputDebugStringHook(previousDebug);
    detail::SetMessageBoxHook(previousBox);
    // The defaults write to stderr and never block.
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "Data file missing", "Error", MB_OK | MB_ICONERROR), IDOK);
    OutputDebugStringA("debug line\n");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Data file missing"), std::string::npos);
    EXPECT_NE(err.find("debug line"), std::string::npos);
}

// The defaults take code-page text (949 here, as the game's) and write UTF-8: a Korean line kept as code-page
// text reads on the terminal like one printed from UTF-8, and ASCII passes unchanged.
TEST(HookTest, TheDefaultsWriteCodePageTextAsUtf8)
{
    const UINT uiOld = detail::GetProcessCodePage();
    ASSERT_TRUE(detail::SetProcessCodePage(949));
    const std::string kUtf8 = "GetINI_RGB() : Key \xEA\xB0\x92\xEC\x9D\xB4 missing"; // "값이"
    std::string kCodePage;
    ASSERT_TRUE(detail::FromUtf8(CP_ACP, kUtf8, kCodePage));
    // Proves that the two encodings differ, as otherwise output passed through unconverted would
    // satisfy the final comparison too.
    ASSERT_NE(kCodePage, kUtf8);
    testing::internal::CaptureStderr();
    OutputDebugStringA((kCodePage + "\n").c_str());
    EXPECT_EQ(MessageBoxA(nullptr, kCodePage.c_str(), kCodePage.c_str(), MB_OK), IDOK);
    OutputDebugStringA("plain ASCII\n");
    const std::string kErr = testing::internal::GetCapturedStderr();
    detail::SetProcessCodePage(uiOld);
    EXPECT_EQ(kErr, kUtf8 + "\n[" + kUtf8 + "] " + kUtf8 + "\nplain ASCII\n");
}
