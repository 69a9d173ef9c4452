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
    g_debugText += text;
}

int CaptureBox(HWND, const char* text, const char* caption, UINT type)
{
    g_boxText = std::string(caption) + ":" + text;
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
