/*
 * Tests the tokenizer with a table of cases and the updater with a small installation built on
 * disk. The fixture lays out an old launcher, a downloaded one and a version list for each, and
 * catches message boxes in a list instead of showing them. The tests then run the updater in this
 * process and judge it by the recorded boxes, the files left behind and the process it started.
 * The new launcher is a shell script that writes down its arguments, so a restart can be observed.
 */
#include <gtest/gtest.h>

#include <Win32Detail.h>
#include <windows.h>

#include "CFileInfoList.h"
#include "CselfupdaterApp.h"
#include "CselfupdaterDlg.h"
#include "PatchProcess.h"
#include "PatchTestFolder.h"
#include "TokenizeCommandLine.h"

namespace
{
std::vector<std::string> s_kBoxes;
// Stands in for the message box: keeps the text for the test and answers 1 (IDOK) at once, so no
// test waits for a user.
int RecordUpdaterBox(HWND, const char* pcText, const char*, UINT)
{
    s_kBoxes.push_back(pcText);
    return 1;
}
} // namespace

TEST(TokenizeCommandLineTest, SplitsAsTheUpdaterNeeds)
{
    struct Case
    {
        const char* m_pcText;
        const char* m_pcSeparators;
        const char* m_pcKept;
        std::vector<std::string> m_kTokens;
    };
    const Case akCases[] = {
        {"Launcher|patchlauncher.exe", "|", "", {"Launcher", "patchlauncher.exe"}},
        {"a||b|", "|", "", {"a", "b"}},
        {"a|b|c", "|", "", {"a", "b", "c"}},
        {"\"x |y\"|z", "|", "", {"x |y", "z"}},
        {"'a\"b'|c", "|", "", {"'ab'|c"}}, // only '"' quotes, open to the end
        {"a\\|b|c", "|", "", {"a|b", "c"}},
        {"C:\\dir|x", "|", "", {"C:dir", "x"}},
        {"end\\", "|", "", {"end"}},
        {"a=b,c", ",", "=", {"a", "=", "b", "c"}},
        {"", "|", "", {}},
    };
    for (const Case& kCase : akCases)
    {
        // The leftover entry shows that the tokenizer clears its output first; without that, even
        // the empty text would yield a token.
        std::vector<std::string> kTokens = {"stale"};
        TokenizeCommandLine(kCase.m_pcText, kTokens, kCase.m_pcSeparators, kCase.m_pcKept, "\"", "\\");
        EXPECT_EQ(kTokens, kCase.m_kTokens) << kCase.m_pcText;
    }
    EXPECT_EQ(CselfupdaterApp::SplitArguments(""), (std::vector<std::string>{"Launcher", "Launcher.exe"}));
    // There is no bar here, so the first split gives one token and the split at blanks takes over.
    EXPECT_EQ(CselfupdaterApp::SplitArguments("Launcher patchlauncher"),
              (std::vector<std::string>{"Launcher", "patchlauncher"}));
}

class SelfUpdaterTest : public PatchTestFolder
{
protected:
    void SetUp() override
    {
        PatchTestFolder::SetUp();
        s_kBoxes.clear();
        m_pfnOldHook = detail::SetMessageBoxHook(&RecordUpdaterBox);
        SetProgramPathOverride(Game() + "Bin/selfupdater");
        Write(Game() + "Bin/patchlauncher", "old launcher");
        // The size 12 is the length of "old launcher". Against the downloaded list below,
        // patchlauncher differs in size and time while other.dll is the same in both, so only
        // patchlauncher is pending.
        SaveList(Game() + "Bin/Setting/LauncherVersion.bin", {{"patchlauncher", 12, 100}, {"other.dll", 3, 100}});
        // Writes each argument in brackets on a line of its own; "$@" leaves out the program name.
        m_kNewLauncher = "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" + Root() + "/args.txt'\n";
        Write(Game() + "downtemps/patchlauncher", m_kNewLauncher);
        SaveList(Game() + "downtemps/LauncherVersion.bin",
                 {{"patchlauncher", uint32_t(m_kNewLauncher.size()), 900}, {"other.dll", 3, 100}});
    }
    void TearDown() override
    {
        // Puts back the hook found in SetUp, so boxes of later tests do not land in this list.
        detail::SetMessageBoxHook(m_pfnOldHook);
        PatchTestFolder::TearDown();
    }

    struct ListItem
    {
        const char* m_pcName;
        uint32_t m_uiSize;
        uint32_t m_uiTimeHigh;
    };
    void SaveList(const std::string& kPath, const std::vector<ListItem>& kItems)
    {
        CFileInfoList kList;
        for (const ListItem& kItem : kItems)
        {
            FileInfoEntry kEntry;
            kEntry.m_kName = kItem.m_pcName;
            kEntry.m_uiSize = kItem.m_uiSize;
            kEntry.m_ftLastWrite.dwHighDateTime = kItem.m_uiTimeHigh;
            kList.AddFile("", kEntry);
        }
        // A failed assertion returns from this helper only, which must be void for that; the
        // caller carries on with the test marked as failed.
        ASSERT_TRUE(kList.Save(kPath));
    }

    std::string m_kNewLauncher;
    detail::MessageBoxHook m_pfnOldHook = nullptr;
};

TEST_F(SelfUpdaterTest, ReplacesRecordsAndRestartsTheLauncher)
{
    CselfupdaterApp kApp;
    CselfupdaterDlg kDialog;
    kDialog.SetWaitLimit(3000);
    // InitInstance answers false after a successful update too, so success is read from the empty
    // box list and the process handle.
    EXPECT_FALSE(kApp.InitInstance("Launcher|patchlauncher --fresh", kDialog));
    EXPECT_TRUE(s_kBoxes.empty());
    ASSERT_NE(kDialog.GetLauncherProcess(), nullptr);
    // The script runs on its own, so its end is awaited before args.txt is read; otherwise the
    // file could be missing or incomplete.
    ASSERT_EQ(WaitForSingleObject(kDialog.GetLauncherProcess(), INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(Read(Root() + "/args.txt"), "[--fresh]\n");
    EXPECT_EQ(Read(Game() + "Bin/patchlauncher"), m_kNewLauncher);
    CFileInfoList kLocal;
    ASSERT_TRUE(kLocal.Load(Game() + "Bin/Setting/LauncherVersion.bin"));
    const int iLauncher = kLocal.Find("patchlauncher");
    ASSERT_GE(iLauncher, 0);
    // 900 is the time in the downloaded list, 100 the one in the old local list: the new entry was
    // recorded.
    EXPECT_EQ(kLocal.GetAt(size_t(iLauncher)).m_ftLastWrite.dwHighDateTime, 900u);
    EXPECT_FALSE(std::filesystem::exists(Game() + "downtemps"));
}

TEST_F(SelfUpdaterTest, WrongArgumentCountOrUnchangedLauncherChangesNothing)
{
    CselfupdaterApp kApp;
    CselfupdaterDlg kDialog;
    kDialog.SetWaitLimit(3000);
    // Three tokens are refused before the dialog is given anything, so the box is the one about
    // the count.
    kApp.InitInstance("Launcher|patchlauncher|extra", kDialog);
    ASSERT_EQ(s_kBoxes, std::vector<std::string>{"CmdLine TokenNum"});

    s_kBoxes.clear();
    // A well-formed name, but its entry is equal in both lists, so ReplaceLauncher finds it not
    // pending and fails.
    kApp.InitInstance("Launcher|other.dll", kDialog);
    ASSERT_EQ(s_kBoxes.size(), 1u);
    EXPECT_NE(s_kBoxes[0].find("Launcher Patch"), std::string::npos);

    s_kBoxes.clear();
    // Names an existing file, yet the slash makes it more than a bare file name, and it is refused
    // before the lists are searched for it.
    kApp.InitInstance("Launcher|../Bin/patchlauncher", kDialog);
    EXPECT_EQ(s_kBoxes.size(), 1u);
    EXPECT_EQ(Read(Game() + "Bin/patchlauncher"), "old launcher");
    // The download outlives all three refusals, since the folder is removed only after a
    // successful copy.
    EXPECT_TRUE(std::filesystem::exists(Game() + "downtemps/patchlauncher"));
}

TEST_F(SelfUpdaterTest, WaitsForTheLauncherOfThisInstallationOnly)
{
    // Another installation's launcher does not hold this one up; this installation's does, within the limit.
    HANDLE hOther = CreateMutexA(nullptr, TRUE, MakeInstanceLockName("Launcher", "/elsewhere/Game/").c_str());
    // The updater checks only whether the object exists, so this open handle is enough to keep it
    // waiting until the limit.
    HANDLE hOurs = CreateMutexA(nullptr, TRUE, MakeInstanceLockName("Launcher", Game()).c_str());
    CselfupdaterDlg kDialog;
    kDialog.SetInstanceName("Launcher");
    kDialog.SetLauncherText("patchlauncher");
    // Short enough to end the wait after about 300 ms; the default would hold the test for a
    // minute.
    kDialog.SetWaitLimit(300);
    EXPECT_FALSE(kDialog.OnInitDialog());
    ASSERT_EQ(s_kBoxes.size(), 1u);
    EXPECT_NE(s_kBoxes[0].find("Launcher Patch"), std::string::npos);
    // The wait comes before any file work, so giving up leaves the old program in place.
    EXPECT_EQ(Read(Game() + "Bin/patchlauncher"), "old launcher");
    CloseHandle(hOurs);
    CloseHandle(hOther);
}
