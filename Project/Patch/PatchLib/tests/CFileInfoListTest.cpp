/*
 * Checks the file lists through their whole life: saving and loading the text form, comparing two
 * lists, applying the result, scanning folders and archives, and restoring file times. The helpers
 * build entries from one 64-bit time and turn lists and compare results back into plain names, so
 * that one comparison covers both content and order. Tests that touch the disk work below Root()
 * and Game() of the fixture. Where the exact format matters, they compare the saved text itself
 * and not only what loads back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CFileInfoList.h"
#include "CFileinfoListLauncher.h"
#include "CPackFile.h"
#include "PatchTestFolder.h"

namespace
{
FileInfoEntry MakeEntry(const std::string& kName, uint64_t uiTime, uint32_t uiSize)
{
    FileInfoEntry kEntry;
    kEntry.m_kName = kName;
    // The cast keeps the lower 32 bits. 0x0000000100000002 becomes low 2 and high 1, which a saved
    // line shows as "1 2", high half first.
    kEntry.m_ftLastWrite.dwLowDateTime = uint32_t(uiTime);
    kEntry.m_ftLastWrite.dwHighDateTime = uint32_t(uiTime >> 32);
    kEntry.m_uiSize = uiSize;
    return kEntry;
}

uint64_t TimeOf(const FileInfoEntry& kEntry)
{
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined.
    return (uint64_t(kEntry.m_ftLastWrite.dwHighDateTime) << 32) | kEntry.m_ftLastWrite.dwLowDateTime;
}

std::vector<std::string> NamesOf(const CFileInfoList& kList)
{
    std::vector<std::string> kNames;
    for (size_t i = 0; i < kList.GetEntryCount(); ++i)
        kNames.push_back(kList.GetAt(i).m_kName);
    return kNames;
}

std::vector<std::string> NamesOf(const CFileCompareResult& kResult, char cWhich)
{
    std::vector<std::string> kNames;
    // 'n' picks the new entries and 'd' the different ones; any other letter picks the deleted
    // ones (the tests pass 'x').
    const uint32_t uiCount = cWhich == 'n'   ? kResult.GetNewFilelistCount()
                             : cWhich == 'd' ? kResult.GetDifferentFilelistCount()
                                             : kResult.GetDeleteFileListCount();
    for (uint32_t i = 0; i < uiCount; ++i)
        kNames.push_back((cWhich == 'n'   ? kResult.GetNew(i)
                          : cWhich == 'd' ? kResult.GetDifferent(i)
                                          : kResult.GetDeleted(i))
                             .m_kName);
    return kNames;
}

// The low half lies far from both of its ends, so adding or taking off a few seconds does not
// touch the high half.
const uint64_t TIME_BASE = 0x01C8AD0012345678ull;
} // namespace

class CFileInfoListTest : public PatchTestFolder
{
};

TEST_F(CFileInfoListTest, SaveWritesCrLfLinesThatLoadBack)
{
    CFileInfoList kList;
    kList.AddFile("", MakeEntry("Data/UI/a.dds", 0x0000000100000002ull, 300));
    // The largest time and a size above the signed 32-bit range show that the numbers are written
    // and read unsigned. The blank in the name shows why "|" has to end it.
    kList.AddFile("", MakeEntry("Bin/my file.ini", 0xFFFFFFFFFFFFFFFFull, 4000000000u));
    const std::string kPath = Game() + "Bin/Setting/ClientFileInfo.bin";
    ASSERT_TRUE(kList.Save(kPath));

    const FILETIME& ftList = kList.GetListTime();
    // The header holds the entry count, the list time (high, low), the sum of the sizes (300 +
    // 4000000000) and a 0. The time is not a fixed value, so it is taken from the list after
    // saving.
    const std::string kExpected =
        "2 " + std::to_string(ftList.dwHighDateTime) + " " + std::to_string(ftList.dwLowDateTime) +
        " 4000000300 0\r\n" + "Data/UI/a.dds| 1 2 300\r\n" + "Bin/my file.ini| 4294967295 4294967295 4000000000\r\n";
    EXPECT_EQ(Read(kPath), kExpected);
    EXPECT_NE(ftList.dwHighDateTime, 0u); // the list time is now

    CFileInfoList kLoaded;
    ASSERT_TRUE(kLoaded.Load(kPath));
    ASSERT_EQ(kLoaded.GetEntryCount(), 2u);
    EXPECT_EQ(kLoaded.GetCount(), 2u);
    EXPECT_EQ(kLoaded.GetTotalSize(), 4000000300ull);
    EXPECT_EQ(kLoaded.GetAt(1).m_kName, "Bin/my file.ini");
    EXPECT_EQ(TimeOf(kLoaded.GetAt(0)), 0x0000000100000002ull);
    EXPECT_EQ(kLoaded.GetAt(1).m_uiSize, 4000000000u);

    // An empty list is the header line alone; the folder chain is created when missing.
    CFileInfoList kEmpty;
    ASSERT_TRUE(kEmpty.Save(Root() + "/new/folder/empty.bin"));
    const std::string kText = Read(Root() + "/new/folder/empty.bin");
    EXPECT_EQ(kText.substr(0, 2), "0 ");
    // The last six characters are the size sum 0, the closing 0 and the line end; the time before
    // them varies and is not compared.
    EXPECT_EQ(kText.substr(kText.size() - 6), " 0 0\r\n");
    EXPECT_EQ(std::count(kText.begin(), kText.end(), '\n'), 1);
}

TEST_F(CFileInfoListTest, SaveReportsAFileThatCannotBeWritten)
{
    // A plain file takes the place of the folder, so the folder chain cannot be created and the
    // list has nowhere to go.
    Write(Root() + "/blocker", "a file where a folder should be");
    CFileInfoList kList;
    EXPECT_FALSE(kList.Save(Root() + "/blocker/list.bin"));
}

TEST_F(CFileInfoListTest, LoadRefusesTruncatedAndMalformedLists)
{
    // Each text stands with the result that loading it must give. The refused ones include a count
    // without lines behind it, a missing "|", a second blank behind it, and a size of 4294967296,
    // one more than 32 bits hold. The refused names are empty, climb with "..", start at the root,
    // or contain "\" or ":", all of which IsSafeListName turns down too.
    const std::pair<const char*, bool> akCases[] = {
        {"1 2 3 4 0\r\na.txt| 1 2 3\r\n", true},
        {"1 2 3 4 0\na.txt| 1 2 3\n", true},
        {"1 2 3 4 0\r\na.txt| 1 2 3", true},              // no line end at the end of the file
        {"1 2 3 4 0\r\na.txt| 1 2 3\r\nextra\r\n", true}, // lines behind the count are ignored
        {"", false},
        {"1 2 3 4\r\n", false},
        {"2 2 3 4 0\r\na.txt| 1 2 3\r\n", false}, // fewer lines than counted
        {"4294967295 2 3 4 0\r\n", false},
        {"1 2 3 4 0\r\na.txt 1 2 3\r\n", false},
        {"1 2 3 4 0\r\na.txt| 1 2\r\n", false},
        {"1 2 3 4 0\r\na.txt| 1 2 x\r\n", false},
        {"1 2 3 4 0\r\na.txt| 1 2 4294967296\r\n", false},
        {"1 2 3 4 0\r\na.txt|  1 2 3\r\n", false},
        {"1 2 3 4 0\r\n| 1 2 3\r\n", false},
        {"1 2 3 4 0\r\n../../etc/x| 1 2 3\r\n", false},
        {"1 2 3 4 0\r\n/etc/x| 1 2 3\r\n", false},
        {"1 2 3 4 0\r\nData\\x| 1 2 3\r\n", false},
        {"1 2 3 4 0\r\nC:/x| 1 2 3\r\n", false},
        {"-1 2 3 4 0\r\n", false},
    };
    for (const auto& kCase : akCases)
    {
        CFileInfoList kList;
        // The list starts with an entry so that a refused text is seen to leave it empty, not with
        // its former content.
        kList.AddFile("", MakeEntry("stale", 1, 1));
        const std::string kText = kCase.first;
        EXPECT_EQ(kList.LoadFromText(kText.data(), kText.size()), kCase.second) << kCase.first;
        if (!kCase.second)
        {
            EXPECT_EQ(kList.GetEntryCount(), 0u) << kCase.first;
        }
    }
    CFileInfoList kList;
    EXPECT_FALSE(kList.Load(Root() + "/missing.bin"));
}

TEST_F(CFileInfoListTest, CompareAppliesTheThreeSecondRuleAndSizes)
{
    struct Case
    {
        const char* m_pcWhat;
        uint64_t m_uiOldTime;
        uint64_t m_uiNewTime;
        uint32_t m_uiOldSize;
        uint32_t m_uiNewSize;
        bool m_bDifferent;
    };
    // Times count in steps of 100 ns, so 30000000 is 3 s. Exactly 3 s in either direction still
    // counts as the same file, one step more does not. The pair across the high half is only one
    // step apart and is still expected to differ.
    const Case akCases[] = {
        {"same", TIME_BASE, TIME_BASE, 10, 10, false},
        {"3 s later", TIME_BASE, TIME_BASE + 30000000, 10, 10, false},
        {"3 s earlier", TIME_BASE, TIME_BASE - 30000000, 10, 10, false},
        {"3 s + 100 ns later", TIME_BASE, TIME_BASE + 30000001, 10, 10, true},
        {"across the high half", 0x00000001FFFFFFFFull, 0x0000000200000000ull, 10, 10, true},
        {"size changed", TIME_BASE, TIME_BASE, 10, 11, true},
    };
    for (const Case& kCase : akCases)
    {
        CFileInfoList kOld;
        CFileInfoList kNew;
        kOld.AddFile("", MakeEntry("Data/x.dds", kCase.m_uiOldTime, kCase.m_uiOldSize));
        // The name is spelled in other case on purpose: the two must be matched as one file. If
        // they were not, the entry would turn up as both new and deleted, which the sum of the two
        // counts below would show.
        kNew.AddFile("", MakeEntry("data/X.DDS", kCase.m_uiNewTime, kCase.m_uiNewSize));
        CFileCompareResult kResult;
        ASSERT_TRUE(CFileInfoList::Compare(kOld, kNew, kResult, true));
        EXPECT_EQ(kResult.GetDifferentFilelistCount(), kCase.m_bDifferent ? 1u : 0u) << kCase.m_pcWhat;
        EXPECT_EQ(kResult.GetNewFilelistCount() + kResult.GetDeleteFileListCount(), 0u) << kCase.m_pcWhat;
        if (kCase.m_bDifferent)
        {
            EXPECT_EQ(kResult.GetDifferent(0).m_kName, "data/X.DDS"); // the new list's entry
        }
    }
}

namespace
{
// The progress callback gets nothing but the two numbers, so it has to record them in a global; a
// test clears it before use.
std::vector<std::pair<int, int>> g_kProgress;
void RecordProgress(int iTotal, int iDone)
{
    g_kProgress.emplace_back(iTotal, iDone);
}
} // namespace

TEST_F(CFileInfoListTest, CompareSortsAndSortsOutNewDifferentAndDeleted)
{
    CFileInfoList kOld;
    CFileInfoList kNew;
    kOld.AddFile("", MakeEntry("c.txt", TIME_BASE, 1));
    // "A.txt" meets "a.txt" of the new list with the same time and size, so it must appear in none
    // of the three results.
    kOld.AddFile("", MakeEntry("A.txt", TIME_BASE, 1));
    kOld.AddFile("", MakeEntry("gone2.txt", TIME_BASE, 1));
    kOld.AddFile("", MakeEntry("b.txt", TIME_BASE, 1));
    kNew.AddFile("", MakeEntry("z.txt", TIME_BASE, 1));
    // 40000000 steps are 4 s, past the 3 s that are tolerated, which makes "b.txt" the one
    // different file.
    kNew.AddFile("", MakeEntry("b.txt", TIME_BASE + 40000000, 1));
    kNew.AddFile("", MakeEntry("a.txt", TIME_BASE, 1));
    kNew.AddFile("", MakeEntry("aa.txt", TIME_BASE, 1));

    g_kProgress.clear();
    CFileInfoList::SetCompareProgressCallback(RecordProgress);
    CFileCompareResult kResult;
    CFileInfoList::Compare(kOld, kNew, kResult, true);
    // The callback is set for the class and not for one list, so it is taken back before other
    // tests compare.
    CFileInfoList::SetCompareProgressCallback(nullptr);

    // Compare was asked to work on unsorted lists and has sorted the caller's own list in place;
    // positions noted before the call no longer hold.
    EXPECT_EQ(NamesOf(kOld), (std::vector<std::string>{"A.txt", "b.txt", "c.txt", "gone2.txt"}));
    EXPECT_EQ(NamesOf(kResult, 'n'), (std::vector<std::string>{"aa.txt", "z.txt"}));
    EXPECT_EQ(NamesOf(kResult, 'd'), (std::vector<std::string>{"b.txt"}));
    EXPECT_EQ(NamesOf(kResult, 'x'), (std::vector<std::string>{"c.txt", "gone2.txt"}));
    ASSERT_FALSE(g_kProgress.empty());
    // The first report says 1 of 4; both lists hold four entries.
    EXPECT_EQ(g_kProgress.front(), std::make_pair(4, 1));

    // With false as the last argument no deleted files are collected. The result object is used
    // again, and 2 new files instead of 4 show that Compare empties it first.
    CFileInfoList::Compare(kOld, kNew, kResult, false);
    EXPECT_EQ(kResult.GetDeleteFileListCount(), 0u);
    EXPECT_EQ(kResult.GetNewFilelistCount(), 2u);
}

TEST_F(CFileInfoListTest, FindIgnoresCaseButApplyDoesNot)
{
    CFileInfoList kList;
    kList.AddFile("", MakeEntry("Data/UI/Main.xml", 1, 1));
    kList.AddFile("", MakeEntry("keep.txt", 1, 1));
    kList.AddFile("", MakeEntry("DATA/UI/MAIN.XML", 2, 2)); // a later entry of the same name
    // Positions 0 and 2 both match when case is ignored; the first one is returned.
    EXPECT_EQ(kList.Find("data/ui/main.XML"), 0);
    EXPECT_EQ(kList.Find("missing"), -1);

    CFileCompareResult kResult;
    kResult.AddNew(MakeEntry("new.txt", 5, 5));
    kResult.AddDifferent(MakeEntry("data/ui/main.xml", 9, 9)); // other case: no match
    kResult.AddDifferent(MakeEntry("keep.txt", 7, 70));
    kResult.AddDeleted("Data/UI/Main.xml");
    ASSERT_TRUE(kList.Apply(kResult));
    // The deletion hits only the entry spelled exactly alike, so "DATA/UI/MAIN.XML" survives and
    // moves up. The different entry in lower case finds no partner and is not added either, while
    // the new one goes to the end.
    EXPECT_EQ(NamesOf(kList), (std::vector<std::string>{"keep.txt", "DATA/UI/MAIN.XML", "new.txt"}));
    EXPECT_EQ(kList.GetAt(0).m_uiSize, 70u);
    EXPECT_EQ(kList.GetCount(), 3u);
    // 70 for the replaced "keep.txt", 2 for the untouched entry and 5 for the new one.
    EXPECT_EQ(kList.GetTotalSize(), 77u);
    // Finding by name must follow the changed positions after Apply, and again after RemoveAt
    // below, where "new.txt" moves from 2 to 1.
    EXPECT_EQ(kList.Find("NEW.TXT"), 2);
    EXPECT_EQ(kList.Find("data/ui/main.xml"), 1);

    EXPECT_TRUE(kList.RemoveAt(0));
    EXPECT_FALSE(kList.RemoveAt(5));
    EXPECT_EQ(kList.Find("new.txt"), 1);
    EXPECT_EQ(kList.GetAt(7).m_kName, ""); // reported, not a crash
}

TEST_F(CFileInfoListTest, ScanListsNonEmptyVisibleFilesWithTheirTimes)
{
    const std::string kBase = Root() + "/Install/";
    Write(kBase + "Bin/game.bin", "12345");
    Write(kBase + "Data/UI/x.dds", "abc");
    // Three kinds of files must stay out of the scan: this empty one, one whose name starts with
    // ".", and one inside a folder whose name does.
    Write(kBase + "Data/UI/empty.dds", "");
    Write(kBase + "Data/.hidden", "secret");
    Write(kBase + ".cache/y", "hidden folder");
    SetWriteTime(kBase + "Data/UI/x.dds", 1210000000, 1234);

    CFileInfoList kList;
    ASSERT_TRUE(kList.Create(kBase));
    // Sorted first, so that the expected names do not depend on the order in which the disk
    // returns them.
    kList.Sort();
    EXPECT_EQ(NamesOf(kList), (std::vector<std::string>{"Bin/game.bin", "Data/UI/x.dds"}));
    EXPECT_EQ(kList.GetCount(), 2u);
    // 5 bytes of "12345" and 3 of "abc"; the files left out add nothing.
    EXPECT_EQ(kList.GetTotalSize(), 8u);
    EXPECT_EQ(TimeOf(kList.GetAt(1)), FileTimeOfUnix(1210000000, 1234));
    EXPECT_EQ(kList.GetAt(1).m_uiSize, 3u);

    // A backslash path naming a file scans that file's folder.
    CFileInfoList kAgain;
    kAgain.Create(kBase + "Data\\UI\\x.dds");
    // Names are relative to the folder scanned, so "Data/UI/" is not part of this one.
    EXPECT_EQ(NamesOf(kAgain), (std::vector<std::string>{"x.dds"}));
}

TEST_F(CFileInfoListTest, LauncherScanListsArchiveEntriesAsFilesOfTheFolder)
{
    const std::string kBase = Root() + "/Install/";
    Write(Root() + "/src/x.nif", "model");
    Write(Root() + "/src/Y.kf", "anim!");
    SetWriteTime(Root() + "/src/x.nif", 1200000000);
    std::filesystem::create_directories(kBase + "Data");
    {
        CPackFile kPack;
        ASSERT_TRUE(kPack.CreateNew(kBase + "Data/Actor.pak"));
        ASSERT_TRUE(kPack.AddFile(Root() + "/src/x.nif", "x.nif"));
        ASSERT_TRUE(kPack.AddFile(Root() + "/src/Y.kf", "Y.kf"));
        // The archive is closed before the scan below opens it by its path.
        ASSERT_TRUE(kPack.Close());
    }
    // A ".pak" that cannot be read must not end the scan; the expected list has neither the file
    // nor any entry for it.
    Write(kBase + "Data/Broken.pak", "not an archive");
    Write(kBase + "Data/Map/m.ini", "[x]");

    CFileinfoListLauncher kList;
    kList.Create(kBase);
    kList.Sort();
    // The archive "Data/Actor.pak" shows up as the folder "Data/Actor/". "x.nif" stands before
    // "Y.kf" because the order ignores case; by byte value "Y" would come first.
    EXPECT_EQ(NamesOf(kList), (std::vector<std::string>{"Data/Actor/x.nif", "Data/Actor/Y.kf", "Data/Map/m.ini"}));
    EXPECT_EQ(kList.GetAt(0).m_uiSize, 5u);
    // The entry carries the time of the source file that was packed, not the time of packing.
    EXPECT_EQ(TimeOf(kList.GetAt(0)), FileTimeOfUnix(1200000000));

    // The base list keeps the archive as a file.
    CFileInfoList kPlain;
    kPlain.Create(kBase);
    EXPECT_GE(kPlain.Find("Data/Actor.pak"), 0);
}

TEST_F(CFileInfoListTest, ApplyFileTimesRestoresListedTimesAndDeletesTheList)
{
    Write(Game() + "Data/a.txt", "a");
    Write(Game() + "Bin/b.txt", "bb");
    CFileInfoList kTimes;
    kTimes.AddFile("", MakeEntry("Data/a.txt", FileTimeOfUnix(1000000000, 5), 1));
    kTimes.AddFile("", MakeEntry("Bin/b.txt", FileTimeOfUnix(1100000000), 2));
    // A listed file that does not exist must not make the whole call fail.
    kTimes.AddFile("", MakeEntry("Data/missing.txt", FileTimeOfUnix(1100000000), 2));
    const std::string kPath = Game() + "Bin/Setting/InitFileTime.bin";
    ASSERT_TRUE(kTimes.Save(kPath));

    CFileInfoList kList;
    // Called on an empty list: the times come from the file at the given path, not from entries
    // added before.
    EXPECT_TRUE(kList.ApplyFileTimes(kPath));
    EXPECT_FALSE(FileExists(kPath));
    CFileInfoList kScan;
    kScan.Create(Game());
    // A new scan reads the times from the disk. If Find gave -1, GetAt would get an index out of
    // range and return an empty entry, so the check would fail without a crash.
    EXPECT_EQ(TimeOf(kScan.GetAt(size_t(kScan.Find("Data/a.txt")))), FileTimeOfUnix(1000000000, 5));
    EXPECT_EQ(TimeOf(kScan.GetAt(size_t(kScan.Find("Bin/b.txt")))), FileTimeOfUnix(1100000000));

    EXPECT_FALSE(kList.ApplyFileTimes(kPath)); // gone
    Write(kPath, "1 0 0 0 0\r\n../outside.txt| 1 2 3\r\n");
    EXPECT_FALSE(kList.ApplyFileTimes(kPath));
    // Only a list that was applied is deleted; a refused one stays where it is.
    EXPECT_TRUE(FileExists(kPath));
}
