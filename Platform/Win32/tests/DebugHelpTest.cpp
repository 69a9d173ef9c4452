/*
 * Checks the order in which SearchTreeForFile walks a folder tree, how it matches names, and the
 * last error it leaves when nothing is found or the root is null.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestFolder.h"
#include "dbghelp.h"
#include "windows.h"

TEST(DebugHelpTest, SearchTreeForFileFindsTheFirstMatchIgnoringCase)
{
    TestFolder kFolder;
    // The match under "b" is made before the one under "a", so an answer in creation order would
    // fail.
    kFolder.WriteFile("Setting/b/deep/HOTKEY.INI", "x");
    kFolder.WriteFile("Setting/a/hotkey.ini", "x");
    kFolder.WriteFile("Setting/other.ini", "x");
    char acFound[MAX_PATH] = {};
    const std::string kRoot = kFolder.ProgramPath("Setting") + "\\";
    ASSERT_TRUE(SearchTreeForFile(kRoot.c_str(), "HotKey.ini", acFound));
    // Subfolders in name order, the first one's tree first.
    EXPECT_EQ(std::string(acFound), kRoot + "a\\hotkey.ini");

    kFolder.WriteFile("Setting/HotKey.Ini", "x");
    // No folder "sub" exists, yet the file is found: the last part of the given name is what
    // counts.
    ASSERT_TRUE(SearchTreeForFile(kRoot.c_str(), "sub\\HotKey.ini", acFound));
    EXPECT_EQ(std::string(acFound), kRoot + "HotKey.Ini"); // the folder's own files come first

    EXPECT_FALSE(SearchTreeForFile(kRoot.c_str(), "Missing.ini", acFound));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(SearchTreeForFile(nullptr, "HotKey.ini", acFound));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(SearchTreeForFile((kRoot + "nowhere\\").c_str(), "HotKey.ini", acFound));
}
