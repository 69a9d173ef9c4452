/*
 * Pins down the path helpers by tables of inputs and by real files in a test folder. The text
 * functions split paths and judge list names without touching the disk; the file functions create,
 * copy and delete, and their return values tell more than success or failure.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "PatchPath.h"
#include "PatchTestFolder.h"

TEST(PatchPathTest, FolderAndFileNameParts)
{
    struct Case
    {
        const char* m_pcPath;
        const char* m_pcFolder;
        const char* m_pcFile;
    };
    // A last part without a dot counts as a folder, and backslashes become slashes. "C:/a.b/c"
    // shows that the two functions judge separately: the folder takes in "c", yet "c" is returned
    // as the file name too, while "Data/Actor/readme", with no dot at all, has no file name.
    const Case akCases[] = {
        {"C:\\Game\\Bin\\patchlauncher.exe", "C:/Game/Bin/", "patchlauncher.exe"},
        {"C:/Game/Bin", "C:/Game/Bin/", ""},
        {"C:/a.b/c", "C:/a.b/c/", "c"},
        {"name.txt", "", "name.txt"},
        {"Data/Actor/x.nif", "Data/Actor/", "x.nif"},
        {"Data/Actor/readme", "Data/Actor/readme/", ""},
        {"/tmp/Game/Bin/Setting/ClientFileInfo.bin", "/tmp/Game/Bin/Setting/", "ClientFileInfo.bin"},
        {"Data/UI/", "Data/UI/", ""},
    };
    for (const Case& kCase : akCases)
    {
        EXPECT_EQ(GetFolderPart(kCase.m_pcPath), kCase.m_pcFolder) << kCase.m_pcPath;
        EXPECT_EQ(GetFileNamePart(kCase.m_pcPath), kCase.m_pcFile) << kCase.m_pcPath;
    }
    // The drive is kept as a level, the empty level between the doubled separators is dropped, and
    // so is the file name.
    EXPECT_EQ(SplitFolders("C:\\Game\\\\Bin\\x.exe"), (std::vector<std::string>{"C:", "Game", "Bin"}));
}

TEST(PatchPathTest, ListNamesAreRelativeAndPlain)
{
    // 259 characters are the longest name allowed. Dots are refused when they make up a whole
    // level, as "." or "..", so "..x/y.." passes.
    const std::pair<std::string, bool> akCases[] = {
        {"Data/UI/x.dds", true},
        {"a", true},
        {"my file.ini", true},
        {"", false},
        {"/etc/passwd", false},
        {"../x", false},
        {"Data/../../x", false},
        {"Data/./x", false},
        {"Data//x", false},
        {"Data/", false},
        {"C:/x", false},
        {"Data\\x", false},
        {"a|b", false},
        {std::string("a\tb"), false},
        {std::string("a\nb"), false},
        {std::string(259, 'a'), true},
        {std::string(260, 'a'), false},
        {"..x/y..", true},
    };
    for (const auto& kCase : akCases)
        EXPECT_EQ(IsSafeListName(kCase.first), kCase.second) << kCase.first;
}

// GoogleTest does not allow TEST and TEST_F in one suite, so the tests that need the folder have a
// suite of their own.
class PatchPathFileTest : public PatchTestFolder
{
};

TEST_F(PatchPathFileTest, CreateFolderChainCreatesMissingLevelsOnly)
{
    const std::string kFile = Root() + "/a/b/c/file.txt";
    EXPECT_TRUE(CreateFolderChain(kFile));
    EXPECT_TRUE(std::filesystem::is_directory(Root() + "/a/b/c"));
    // False means that nothing had to be created, so callers must not take it for an error.
    EXPECT_FALSE(CreateFolderChain(kFile)); // exists now
    EXPECT_FALSE(CreateFolderChain(Root() + "\\a\\b\\other.txt"));
}

TEST_F(PatchPathFileTest, CopyFileEnsuredCreatesTheTargetFolderAndReportsFailure)
{
    Write(Root() + "/src.bin", "payload");
    EXPECT_TRUE(CopyFileEnsured(Root() + "/src.bin", Root() + "/x/y/dst.bin"));
    EXPECT_EQ(Read(Root() + "/x/y/dst.bin"), "payload");
    // A second copy with other contents shows that an existing target is overwritten.
    Write(Root() + "/src.bin", "second");
    EXPECT_TRUE(CopyFileEnsured(Root() + "/src.bin", Root() + "/x/y/dst.bin"));
    EXPECT_EQ(Read(Root() + "/x/y/dst.bin"), "second");
    EXPECT_FALSE(CopyFileEnsured(Root() + "/missing.bin", Root() + "/x/y/z.bin"));
}

TEST_F(PatchPathFileTest, DeleteFolderTreeRemovesEverythingAndReportsMissingFolders)
{
    Write(Root() + "/tree/a.txt", "a");
    Write(Root() + "/tree/sub/b.txt", "b");
    Write(Root() + "/tree/sub/deeper/c.txt", "c");
    EXPECT_TRUE(FileExists(Root() + "/tree/sub/b.txt"));
    EXPECT_TRUE(DeleteFolderTree(Root() + "/tree"));
    EXPECT_FALSE(std::filesystem::exists(Root() + "/tree"));
    EXPECT_FALSE(FileExists(Root() + "/tree/sub/b.txt"));
    // Deleting a folder that is already gone returns false.
    EXPECT_FALSE(DeleteFolderTree(Root() + "/tree"));
}

TEST_F(PatchPathFileTest, ProgramFolderAndNameComeFromTheProgramPath)
{
    EXPECT_EQ(GetProgramFolder(), Game() + "Bin/");
    EXPECT_EQ(GetProgramFileName(), "patchlauncher");
}
