// Reading the quest index, the quest files and the texts, and editing the index.
#include <gtest/gtest.h>

#include <string>

#include "AppTextUtil.h"
#include "CAppQuestSkeleton.h"
#include "CAppQuestStringData.h"
#include "CQuestMgr.h"
#include "TestFolder.h"

namespace
{
// The header declares euc-kr, so entries passed in should be plain ASCII, whose bytes are the same
// in that encoding.
std::string Index(const std::string& kEntries)
{
    return "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<QuestIndex>" + kEntries + "</QuestIndex>\n";
}

// The code serves as both element name and QuestCode. kExtra lands inside the tag, so it has to be
// attributes: "QuestTitle=\"t\"" for qt0003 gives <qt0003 QuestCode="qt0003" QuestTitle="t"/>.
std::string Entry(const std::string& kCode, const std::string& kExtra = "")
{
    return "<" + kCode + " QuestCode=\"" + kCode + "\" " + kExtra + "/>";
}

class CQuestMgrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The string data is shared beyond a single manager, so it is dropped before and after
        // each test; otherwise texts read from one test's folder could answer in the next.
        CAppQuestStringData::ForgetShared();
        // An ASSERT in SetUp keeps the test body from running when the files could not be written;
        // TearDown still runs. Tests rely on qt0001 to qt0003 being written and on qt0009 being
        // absent.
        ASSERT_TRUE(CAppQuestSkeleton::Write(m_kFolder.Path("QuestData").c_str(), 5));
    }
    void TearDown() override { CAppQuestStringData::ForgetShared(); }

    // Gives the path to hand to the manager. WriteFile and ReadFile of the folder take the
    // relative name instead, "QuestData/..." included.
    std::string P(const std::string& kName) const { return m_kFolder.ProgramPath("QuestData/" + kName); }
    // Each call overwrites TestIndex.xml, so a second Load in the same test replaces the index the
    // first one used. It takes the LoadQuest form without the flag, which reads titles,
    // descriptions and mission texts but no dialogs.
    bool Load(CQuestMgr& kMgr, const std::string& kIndex, std::string& kError,
              const std::string& kTexts = "StringData_Kr.in_")
    {
        m_kFolder.WriteFile("QuestData/TestIndex.xml", kIndex);
        return kMgr.LoadQuest(P("TestIndex.xml").c_str(), m_kFolder.ProgramPath("QuestData").c_str(), P(kTexts).c_str(),
                              kError);
    }

    TestFolder m_kFolder;
};
} // namespace

TEST_F(CQuestMgrTest, TheIndexListsTheQuestsInOrderAndTheTextsAreRead)
{
    CQuestMgr kMgr;
    std::string kError;
    // qt0003 stands before qt0001 to show that the order is the index's and not sorted, and the
    // comment in front must not take up a position. The title attribute differs from the one in
    // the texts file, which is the one that must win.
    const std::string kIndex =
        Index("<!-- a comment -->" + Entry("qt0003", "QuestTitle=\"old title\"") + Entry("qt0001"));
    ASSERT_TRUE(Load(kMgr, kIndex, kError)) << kError;
    ASSERT_EQ(kMgr.GetCodeCount(), 2u);
    EXPECT_STREQ(kMgr.GetCode(0), "qt0003");
    EXPECT_STREQ(kMgr.GetCode(1), "qt0001");
    EXPECT_EQ(kMgr.GetCode(2), nullptr);
    ASSERT_EQ(kMgr.GetQuestCount(), 2u);
    const CQuest* pkQuest = kMgr.FindQuest("qt0003");
    ASSERT_NE(pkQuest, nullptr);
    EXPECT_EQ(kMgr.GetIndexedQuest(0), pkQuest);
    EXPECT_EQ(pkQuest->m_kTitle, u"첫 임무 qt0003");
    EXPECT_EQ(pkQuest->m_kWorks[1].m_kText, u"Mission 2 of qt0003");
    EXPECT_EQ(pkQuest->m_kDesc, u"What qt0003 asks of the player.");
    EXPECT_TRUE(pkQuest->m_kStartDlg.empty()) << "dialogs come with the flagged load";
    EXPECT_EQ(m_kFolder.ReadFile("QuestData/TestIndex.xml"), kIndex) << "the index is not rewritten";

    CQuestMgr kDialogs;
    ASSERT_TRUE(kDialogs.LoadQuest(P("TestIndex.xml").c_str(), m_kFolder.ProgramPath("QuestData").c_str(),
                                   P("StringData_En.in_").c_str(), true, kError));
    EXPECT_EQ(kDialogs.FindQuest("qt0001")->m_kStartDlg, u"Then go. (qt0001)");
    EXPECT_EQ(kDialogs.FindQuest("qt0001")->m_kTitle, u"qt0001 title (En)");
    CQuestMgr kNoTexts;
    // With the flag false the texts stay empty, unlike the "." that stands in their place when
    // texts are wanted but not found.
    ASSERT_TRUE(kNoTexts.LoadQuest(P("TestIndex.xml").c_str(), m_kFolder.ProgramPath("QuestData").c_str(),
                                   P("StringData_En.in_").c_str(), false, kError));
    EXPECT_TRUE(kNoTexts.FindQuest("qt0001")->m_kTitle.empty());

    // A quest without a section, or with texts missing altogether, reads "." for its texts.
    CQuestMgr kMissing;
    ASSERT_TRUE(Load(kMissing, Index(Entry("qt0001")), kError, "StringData_None.in_")) << kError;
    EXPECT_EQ(kMissing.FindQuest("qt0001")->m_kTitle, u".");
}

TEST_F(CQuestMgrTest, BadIndexesAndQuestFilesFailWithTheirTexts)
{
    const std::string kNoIndex = Utf8ToSystemText("CQuestMgr::LoadQuest 퀘스트인덱스파일이 없거나 읽기실패");
    // Only the fixed parts are converted; kWhat goes in as it is. For a missing quest file it is
    // the whole path, for a refused code the code alone.
    auto cannotLoad = [](const std::string& kWhat)
    { return Utf8ToSystemText("CQuestMgr::LoadQuest() ") + kWhat + Utf8ToSystemText("파일을 로드할수없습니다"); };
    struct Case
    {
        const char* m_pcName;
        std::string m_kIndex;
        std::string m_kError;
    };
    // The first case puts a fault between two good entries: one stray text node makes the whole
    // index fail, not just the entry next to it.
    const Case akCases[] = {
        {"a text node among the entries", Index(Entry("qt0001") + "stray text" + Entry("qt0002")), kNoIndex},
        {"an entry without QuestCode", Index("<qt0001 QuestTitle=\"t\" />"), kNoIndex},
        {"no QuestIndex root", "<Other />", kNoIndex},
        {"a malformed file", "<QuestIndex><qt0001", kNoIndex},
        {"a quest file that is missing", Index(Entry("qt0009")),
         cannotLoad(m_kFolder.ProgramPath("QuestData") + "/qt0009.xml")},
        {"a code that leaves the folder", Index("<x QuestCode=\"../x\" />"), cannotLoad("../x")},
        {"a code with a separator", Index("<x QuestCode=\"a\\b\" />"), cannotLoad("a\\b")},
    };
    // A file the hostile code would name, so reading it would succeed if the code were used.
    m_kFolder.WriteFile("x.xml", m_kFolder.ReadFile("QuestData/qt0001.xml"));
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcName);
        CQuestMgr kMgr;
        std::string kError;
        EXPECT_FALSE(Load(kMgr, kCase.m_kIndex, kError));
        EXPECT_EQ(kError, kCase.m_kError);
        // A failed load must not keep the quests named before the fault. This matters most in the
        // first case, where a good qt0001 comes first.
        EXPECT_EQ(kMgr.FindQuest("qt0001"), nullptr);
    }
    CQuestMgr kMgr;
    std::string kError;
    EXPECT_FALSE(kMgr.LoadQuest(P("Missing.xml").c_str(), m_kFolder.ProgramPath("QuestData").c_str(),
                                P("StringData_Kr.in_").c_str(), true, kError));
    // In the load with the flag, an index file that does not exist gives this short text and not
    // the kNoIndex one.
    EXPECT_EQ(kError, "CQuestMgr::LoadQuest");
}

TEST_F(CQuestMgrTest, AnEmptyIndexLoadsNoQuestButStillReadsTheTexts)
{
    CQuestMgr kMgr;
    std::string kError;
    ASSERT_TRUE(Load(kMgr, Index("<!-- nothing yet -->"), kError)) << kError;
    EXPECT_EQ(kMgr.GetQuestCount(), 0u);
    // The texts are read: a texts file that does not read fails the same empty index.
    m_kFolder.WriteFile("QuestData/StringData_Bad.in_", "not UTF-16");
    // A texts file that exists but cannot be read is an error, while one that is missing is not:
    // that only gives "." as the texts, as the first test shows.
    EXPECT_FALSE(Load(kMgr, Index(""), kError, "StringData_Bad.in_"));
    EXPECT_EQ(kError, P("StringData_Bad.in_") + Utf8ToSystemText(" 일기 실패"));
}

TEST_F(CQuestMgrTest, UpdateIndexEntryAddsUpdatesAndRefuses)
{
    CQuestMgr kMgr;
    std::string kError;
    ASSERT_TRUE(Load(kMgr, Index(Entry("qt0001") + Entry("qt0002")), kError)) << kError;
    const std::string kIndex = P("TestIndex.xml");
    // Starts at a value no entry here can have, so the checks below show that the position was
    // really written.
    std::size_t uiPosition = 99;
    // The answers are 0 for an entry added, 1 for one updated and 2 for a refusal. The code must
    // belong to a quest the manager holds, and qt0009 does not.
    EXPECT_EQ(kMgr.UpdateIndexEntry("qt0009", kIndex.c_str(), uiPosition), 2) << "not stored";
    EXPECT_EQ(kMgr.UpdateIndexEntry("qt0002", kIndex.c_str(), uiPosition), 1);
    EXPECT_EQ(uiPosition, 1u);
    // Entry() writes no QuestName, so the attribute can only come from the update.
    EXPECT_NE(m_kFolder.ReadFile("QuestData/TestIndex.xml").find("QuestName=\"qt0002\""), std::string::npos);

    // Codes run one ahead of the argument: 6 gives qt0007, which the index does not list yet.
    CQuest kNew = CAppQuestSkeleton::MakeQuest(6);
    kMgr.AddQuest(kNew.m_kCode.c_str(), kNew);
    EXPECT_EQ(kMgr.UpdateIndexEntry("qt0007", kIndex.c_str(), uiPosition), 0);
    // Positions count from 0, so an entry appended after two others gets 2.
    EXPECT_EQ(uiPosition, 2u);
    EXPECT_EQ(kMgr.UpdateIndexEntry("qt0007", P("Fresh.xml").c_str(), uiPosition), 0) << "a new index file";
    // The quest is stored this time, so the 2 comes from a file that cannot be written in a folder
    // that does not exist.
    EXPECT_EQ(kMgr.UpdateIndexEntry("qt0007", m_kFolder.ProgramPath("no/such/folder/i.xml").c_str(), uiPosition), 2);

    // A second manager reads the file back, so the new entry is proved to be on disk and not just
    // in kMgr.
    CQuestMgr kReread;
    ASSERT_TRUE(kReread.LoadIndex(kIndex.c_str()));
    ASSERT_EQ(kReread.GetCodeCount(), 3u);
    EXPECT_STREQ(kReread.GetCode(2), "qt0007");
    EXPECT_TRUE(kReread.RemoveIndexEntry(kIndex.c_str(), "qt0001"));
    EXPECT_FALSE(kReread.RemoveIndexEntry(kIndex.c_str(), "qt0001"));
    // Loaded again so that the count comes from the file after the removal.
    ASSERT_TRUE(kReread.LoadIndex(kIndex.c_str()));
    EXPECT_EQ(kReread.GetCodeCount(), 2u);

    // Removing the index entry through kReread did not touch the quests kMgr holds, so this first
    // call still finds qt0001.
    EXPECT_TRUE(kMgr.RemoveQuest("qt0001"));
    EXPECT_FALSE(kMgr.RemoveQuest("qt0001"));
    EXPECT_EQ(kMgr.FindQuest("qt0001"), nullptr);
}

// An XML string data file loses the quest's element and keeps the others; a code it does not hold, a file of
// another root, a missing file and a code that could name a path answer false and leave the file as it was.
TEST_F(CQuestMgrTest, RemoveStringDataEntryDropsOneQuestsElement)
{
    const std::string kData = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<StringData><qt0001 Title=\"one\" />"
                              "<!-- kept --><qt0002 Title=\"two\" /></StringData>\n";
    m_kFolder.WriteFile("QuestData/StringData.xml", kData);
    m_kFolder.WriteFile("QuestData/Other.xml", "<Other><qt0001 /></Other>");
    const std::string kPath = P("StringData.xml");
    // Nothing is loaded into this manager: RemoveStringDataEntry works on the file it is given.
    CQuestMgr kMgr;
    EXPECT_TRUE(kMgr.RemoveStringDataEntry(kPath.c_str(), "qt0001"));
    const std::string kAfter = m_kFolder.ReadFile("QuestData/StringData.xml");
    EXPECT_EQ(kAfter.find("qt0001"), std::string::npos) << kAfter;
    EXPECT_NE(kAfter.find("<qt0002 Title=\"two\" />"), std::string::npos) << kAfter;
    EXPECT_NE(kAfter.find("kept"), std::string::npos) << kAfter;

    EXPECT_FALSE(kMgr.RemoveStringDataEntry(kPath.c_str(), "qt0001"));
    EXPECT_FALSE(kMgr.RemoveStringDataEntry(kPath.c_str(), "../qt0002"));
    // Compared after both refused calls, so neither the code already removed nor the one with a
    // path in it may have changed the file.
    EXPECT_EQ(m_kFolder.ReadFile("QuestData/StringData.xml"), kAfter);
    EXPECT_FALSE(kMgr.RemoveStringDataEntry(P("Other.xml").c_str(), "qt0001"));
    EXPECT_EQ(m_kFolder.ReadFile("QuestData/Other.xml"), "<Other><qt0001 /></Other>");
    EXPECT_FALSE(kMgr.RemoveStringDataEntry(P("Missing.xml").c_str(), "qt0001"));
}
