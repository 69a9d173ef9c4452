// The cursor set over a small installation: "Data/Cursor/CursorSetting.ini" and generated cursor files.
#include "CSysCursor.h"
#include "CAppPathManager.h"
#include "CursorFileWriter.h"
#include "TestFolder.h"
#include "Win32Detail.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
std::vector<std::string> s_kCursorBoxes;

// Keeps text and caption joined by a bar and answers IDOK at once, so no window waits for a click.
int RecordBox(HWND, const char* pcText, const char* pcCaption, UINT)
{
    s_kCursorBoxes.push_back(std::string(pcText) + "|" + pcCaption);
    return IDOK;
}

class CursorInstallation
{
public:
    // Files, folders and paths must be ready before a test calls LoadCursors. The paths are built
    // from a module name inside Bin, whose sibling folder Data holds the cursors.
    explicit CursorInstallation(const std::string& kSettings)
    {
        const std::vector<uint32_t> kPixels(4, 0xFF000000u);
        m_kFolder.WriteFile("Data/Cursor/a.cur", cursorfile::Cursor32(2, 2, kPixels, 0, 0));
        m_kFolder.WriteFile("Data/Cursor/b.cur", cursorfile::Cursor32(2, 2, kPixels, 1, 1));
        m_kFolder.WriteFile("Data/Cursor/CursorSetting.ini", kSettings);
        std::filesystem::create_directories(m_kFolder.Path("Bin"));
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        g_pkAppPathManager->BuildFromModuleFileName(m_kFolder.Path("Bin/gameclient").c_str());
        s_kCursorBoxes.clear();
        m_pfnOldBox = detail::SetMessageBoxHook(&RecordBox);
        // Starting with no cursor lets a later GetCursor show whether loading selected one.
        SetCursor(nullptr);
    }
    ~CursorInstallation()
    {
        // The cursor set goes first, while the hook and the path manager still stand.
        // CountLowBitsAndSelection has already destroyed it by then, so a repeated call must be
        // accepted.
        CSysCursor::DestroyInstance();
        detail::SetMessageBoxHook(m_pfnOldBox);
        CAppPathManager::Destroy();
    }
    TestFolder m_kFolder;
    detail::MessageBoxHook m_pfnOldBox;
};
} // namespace

TEST(CSysCursorTest, CountLowBitsAndSelection)
{
    std::string kSettings = "[CURSOR]\r\nCURSOR_COUNT=300\r\n";
    // Setting keys count from 1 and cursor indexes from 0: CURSOR_1, a.cur, is index 0, and
    // CURSOR_2, b.cur, is index 1.
    for (int i = 1; i <= 300; ++i)
        kSettings += "CURSOR_" + std::to_string(i) + "=" + (i % 2 ? "a.cur" : "b.cur") + "\r\n";
    CursorInstallation kInstall(kSettings);
    CSysCursor* pkCursors = CSysCursor::GetInstance();
    EXPECT_TRUE(pkCursors->LoadCursors());
    EXPECT_EQ(pkCursors->GetCursorCount(), 44u); // 300 & 0xFF
    EXPECT_TRUE(s_kCursorBoxes.empty());
    EXPECT_EQ(GetCursor(), pkCursors->GetCursorHandle(0));
    EXPECT_EQ(pkCursors->GetCursorEntry(1)->m_uiIndex, 1u);
    EXPECT_NE(pkCursors->GetCursorEntry(1)->m_kPath.FindText("b.cur"), -1);

    EXPECT_TRUE(pkCursors->SetCurrentCursor(256 + 1)); // only the low 8 bits count
    EXPECT_EQ(pkCursors->GetCurrentCursor(), 1);
    EXPECT_EQ(GetCursor(), pkCursors->GetCursorHandle(1));
    // With 44 cursors the last index is 43, so 44 is refused and the selection stays at 1.
    EXPECT_FALSE(pkCursors->SetCurrentCursor(44));
    EXPECT_EQ(pkCursors->GetCurrentCursor(), 1);
    EXPECT_EQ(pkCursors->GetCursorHandle(44), nullptr);
    // WM_SETCURSOR puts the selected cursor back.
    SetCursor(nullptr);
    EXPECT_TRUE(pkCursors->HandleSetCursor());
    EXPECT_EQ(GetCursor(), pkCursors->GetCursorHandle(1));

    // Destruction destroys the cursors and leaves the arrow.
    HCURSOR hFirst = pkCursors->GetCursorHandle(0);
    CSysCursor::DestroyInstance();
    // DestroyCursor fails for a handle that is already destroyed, which shows that the set freed
    // it.
    EXPECT_FALSE(DestroyCursor(hFirst));
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
}

TEST(CSysCursorTest, MissingEntryShowsOneBoxAndSelectsNothing)
{
    // CURSOR_2 is left out and loading stops there: CURSOR_3 is not added either, and the count
    // stays 1.
    CursorInstallation kInstall("[CURSOR]\r\nCURSOR_COUNT=3\r\nCURSOR_1=a.cur\r\nCURSOR_3=b.cur\r\n");
    CSysCursor* pkCursors = CSysCursor::GetInstance();
    EXPECT_FALSE(pkCursors->LoadCursors());
    EXPECT_EQ(pkCursors->GetCursorCount(), 1u);
    ASSERT_EQ(s_kCursorBoxes.size(), 1u);
    // Searching backward from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(s_kCursorBoxes[0].rfind("Failed : CSysCursor::AddCursor()|", 0), 0u);
    EXPECT_NE(s_kCursorBoxes[0].find("STRING_DEFAULT"), std::string::npos);
    EXPECT_EQ(GetCursor(), nullptr); // cursor 0 loaded but not selected
}

TEST(CSysCursorTest, NoCursorsLeaveTheWindowsCursorAlone)
{
    CursorInstallation kInstall("[CURSOR]\r\nCURSOR_COUNT=0\r\n");
    CSysCursor* pkCursors = CSysCursor::GetInstance();
    EXPECT_TRUE(pkCursors->LoadCursors());
    EXPECT_EQ(pkCursors->GetCursorCount(), 0u);
    // The arrow serves as a marker that the refused selection must leave in place.
    HCURSOR hArrow = LoadCursorA(nullptr, IDC_ARROW);
    SetCursor(hArrow);
    EXPECT_FALSE(pkCursors->SetCurrentCursor(0));
    EXPECT_EQ(GetCursor(), hArrow);
}
