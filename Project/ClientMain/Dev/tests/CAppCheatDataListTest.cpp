/*
 * Checks the cheat store by loading files written for each test, then comparing entry names, group
 * names and the command lines that running them sends. It covers the XML form, a folder of text
 * files read as groups, and the round trip through Save. The failing loads matter as much as the
 * good ones: they pin down which entries and groups remain in the store once Load has returned
 * false. Sent lines gather in the fixture's recorder in the order they were run, so each expected
 * list also checks order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CAppCheatDataList.h"
#include "DevSeedTexts.h"
#include "DevTestFiles.h"
#include "DevTestRecorder.h"

namespace
{
class CAppCheatDataListTest : public DevFileTest
{
protected:
    // Gives the names in store order, so a comparison also catches entries that are present but in
    // the wrong place.
    static std::vector<std::string> Names(const CAppCheatDataList& kList)
    {
        std::vector<std::string> kNames;
        for (std::int32_t i = 0; i < kList.GetCount(); ++i)
            kNames.emplace_back(kList.GetEntryName(i));
        return kNames;
    }
    static std::vector<std::string> Groups(const CAppCheatDataList& kList)
    {
        std::vector<std::string> kNames;
        for (std::int32_t i = 0; i < kList.GetGroupCount(); ++i)
            kNames.emplace_back(kList.GetGroupName(i));
        return kNames;
    }

    DevTestRecorder m_kSent;
};

const char* const s_pcCheatFile = DevSeedTexts::CheatFile();
} // namespace

TEST_F(CAppCheatDataListTest, ReadsEntriesThenGroupsAndRunsByName)
{
    CAppCheatDataList kList;
    ASSERT_TRUE(kList.Load(Write("cheat.xml", s_pcCheatFile).c_str()));
    EXPECT_EQ(Names(kList), (std::vector<std::string>{"speed", "listed"}));
    EXPECT_EQ(Groups(kList), (std::vector<std::string>{"alpha", "zeta"}));

    // A null argument uses the entry's own data and gives "speedup 5", while "9" replaces it. An
    // empty string also counts as an argument: it gives "speedup " with the joining space still
    // there.
    EXPECT_TRUE(kList.RunByName("speed", nullptr));
    EXPECT_TRUE(kList.RunByName("speed", "9"));
    EXPECT_TRUE(kList.RunByName("speed", ""));
    // An entry without the "!" is listed but sends nothing.
    EXPECT_TRUE(kList.RunByName("listed", nullptr));
    // Running a group sends its entries in order with their own data; the argument appears in none
    // of the sent lines.
    EXPECT_TRUE(kList.RunByName("zeta", "ignored"));
    EXPECT_FALSE(kList.RunByName("nothing", nullptr));
    EXPECT_EQ(m_kSent.m_kLines, (std::vector<std::string>{"speedup 5", "speedup 9", "speedup ", "hp 100", "mp 50"}));
}

TEST_F(CAppCheatDataListTest, FaultsStopTheLoadKeepingWhatWasRead)
{
    // Each case holds a file text and the entries and groups that must remain after the failed
    // load. In the first, "a" is kept, "b" fails for want of data, and "c" is not reached although
    // it is well formed.
    struct Case
    {
        std::string m_kText;
        std::vector<std::string> m_kEntries;
        std::vector<std::string> m_kGroups;
    } const akCases[] = {
        // An entry without its data attribute.
        {R"(<cheatdata name="a" code="!x" data=""/><cheatdata name="b" code="!y"/><cheatdata name="c" code="!z" data=""/>)",
         {"a"},
         {}},
        // A group named like a plain entry stops at that group.
        {R"(<cheatdata name="warp" code="!x" data=""/><groupdata name="first"/><groupdata name="warp"/><groupdata name="last"/>)",
         {"warp"},
         {"first"}},
        // A group without a name.
        {R"(<groupdata><cheatdata name="a" code="!x" data=""/></groupdata>)", {}, {}},
        // Not XML.
        {"<cheatdata name=", {}, {}},
        // Nested deeper than any data file.
        {[]
         {
             std::string kDeep;
             for (int i = 0; i < 200; ++i)
                 kDeep += "<a>";
             return kDeep;
         }(),
         {},
         {}},
    };
    for (const Case& kCase : akCases)
    {
        // A fresh list for each case keeps one case's leftovers out of the next.
        CAppCheatDataList kList;
        EXPECT_FALSE(kList.Load(Write("bad.xml", kCase.m_kText).c_str())) << kCase.m_kText;
        EXPECT_EQ(Names(kList), kCase.m_kEntries) << kCase.m_kText;
        EXPECT_EQ(Groups(kList), kCase.m_kGroups) << kCase.m_kText;
    }
    CAppCheatDataList kList;
    // The entry added here must be gone afterwards: Load drops the old content even when the file
    // cannot be opened.
    kList.AddBack(CAppCheatData("old", "!x", ""));
    EXPECT_FALSE(kList.Load(PathOf("missing.xml").c_str()));
    EXPECT_EQ(kList.GetCount(), 0) << "a missing file leaves the store empty";
}

TEST_F(CAppCheatDataListTest, SaveThenLoadGivesTheSameStore)
{
    CAppCheatDataList kList;
    kList.AddBack(CAppCheatData("second", "!transfer", "town 1.5 -2"));
    // AddFront puts this entry at index 0, ahead of "second". The characters <, & and " in its
    // name have to be escaped by Save for the file to load again.
    kList.AddFront(CAppCheatData("first <&\">", "!goto", "someone"));
    kList.AddGroup("macro b", {CAppCheatData("0", "!hp 5", ""), CAppCheatData("2", "!mp 5", "")});
    kList.AddGroup("macro a", {});
    EXPECT_FALSE(kList.AddGroup("second", {})) << "a group may not take an entry's name";
    const std::string kPath = PathOf("saved.xml");
    ASSERT_TRUE(kList.Save(kPath.c_str()));
    EXPECT_EQ(Read(kPath).find("<?xml"), std::string::npos) << "no declaration";

    CAppCheatDataList kRead;
    ASSERT_TRUE(kRead.Load(kPath.c_str()));
    ASSERT_EQ(kRead.GetCount(), 2);
    EXPECT_EQ(*kRead.GetEntry(0), *kList.GetEntry(0));
    EXPECT_EQ(*kRead.GetEntry(1), *kList.GetEntry(1));
    // "macro b" was added first but comes back second, so groups are listed by name and not by
    // order of adding.
    EXPECT_EQ(Groups(kRead), (std::vector<std::string>{"macro a", "macro b"}));
    EXPECT_EQ(*kRead.GetGroup("macro b"), *kList.GetGroup("macro b"));
    EXPECT_TRUE(kRead.GetGroup("macro a")->empty());
}

// Each file directly in the folder becomes a group named after the file without its extension. The
// hidden file and the one in the subfolder must give no group.
TEST_F(CAppCheatDataListTest, TextGroupsStopAtTheFirstEmptyLineAndNameEntriesByLine)
{
    Write("groups/buff.txt", DevSeedTexts::TextGroupFile());
    Write("groups/walk", "!speedup 3");
    Write("groups/.hidden.txt", "!hidden 1\n");
    Write("groups/sub/inner.txt", "!inner 1\n");
    CAppCheatDataList kList;
    ASSERT_TRUE(kList.Load(PathOf("groups").c_str()));
    EXPECT_EQ(Groups(kList), (std::vector<std::string>{"buff", "walk"}));
    const std::vector<CAppCheatData>& kBuff = *kList.GetGroup("buff");
    ASSERT_EQ(kBuff.size(), 2u);
    EXPECT_EQ(kBuff[0], CAppCheatData("0", "!hp 100", ""));
    EXPECT_EQ(kBuff[1], CAppCheatData("2", "!mp 50 ", ""));
    EXPECT_TRUE(kList.RunByName("buff", nullptr));
    // A sent line is the code without "!", a space, then the data. With empty data "!hp 100"
    // becomes "hp 100 ", and "!mp 50 " ends in two spaces.
    EXPECT_EQ(m_kSent.m_kLines, (std::vector<std::string>{"hp 100 ", "mp 50  "}));
}

TEST_F(CAppCheatDataListTest, HostileTextGroupsAreBoundedAndNeverSendBadLines)
{
    // Binary bytes, control characters and 100,000-character lines.
    std::string kBinary;
    for (int i = 0; i < 3; ++i)
        kBinary += "!" + std::string(100000, char('a' + i)) + "\n";
    kBinary += "!ctl\x01\x02"
               "word\n";
    kBinary += "!ok 1\n";
    Write("hostile/binary.dat", kBinary);
    // Above the file cap: not read at all.
    Write("hostile/huge.txt", std::string(CAppCheatDataList::MAX_FILE_BYTES + 1, 'x'));
    CAppCheatDataList kList;
    EXPECT_FALSE(kList.Load(PathOf("hostile").c_str())) << "the huge file is refused";
    const std::vector<CAppCheatData>* pkGroup = kList.GetGroup("binary");
    ASSERT_NE(pkGroup, nullptr);
    // Three long lines, the control-character line and "!ok 1" make five entries. All are stored;
    // the filtering shows only when the group is run, where "ok 1 " alone is sent.
    EXPECT_EQ(pkGroup->size(), 5u);
    EXPECT_EQ(kList.GetGroup("huge"), nullptr);
    EXPECT_TRUE(kList.RunByName("binary", nullptr));
    EXPECT_EQ(m_kSent.m_kLines, (std::vector<std::string>{"ok 1 "}));
}
