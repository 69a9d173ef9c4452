// The quest store: the skeleton's quest folder loaded against the skeleton's data tables, loose and packed, into
// the same records; the store's refusals with their messages; look-ups by NPC, item and chain; the client-only
// list; the order in which the conditions are asked.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <Win32Detail.h>
#include <windows.h>

#include "AppTextUtil.h"
#include "CAppDataTableManager.h"
#include "CAppDataTableSkeleton.h"
#include "CAppPathManager.h"
#include "CAppQuestDataLoader.h"
#include "CAppQuestSkeleton.h"
#include "CAppQuestStringData.h"
#include "CAppQuestSystem.h"
#include "CAppTableFile.h"
#include "CQuestInfoMgr.h"
#include "CQuestMgr.h"
#include "CStoreMgr.h"
#include "NiEngineFile.h"
#include "TestFolder.h"

namespace
{
// A store whose conditions answer from a table and record the order in which they were asked.
class RecordingStore : public CQuestInfoMgr
{
public:
    // Writes down the name first and then answers, so the refusing condition is on the list too.
    // An empty m_kRefused refuses nothing, as no condition has an empty name.
    bool Answer(const char* pcName) const
    {
        m_kAsked.push_back(pcName);
        return m_kRefused != pcName;
    }
    bool IsLevelConditionMet(const CQuestInfo&, std::int32_t, bool) const override { return Answer("level"); }
    bool IsLevelLimitMet(std::int32_t, std::uint16_t) const override { return Answer("limit"); }
    bool IsClassAllowed(const char*) const override { return Answer("class"); }
    bool IsPredecessorDone(const CQuestInfo&) const override { return Answer("predecessor"); }
    bool CanRepeat(const CQuestInfo&) const override { return Answer("repeat"); }
    bool IsAvailable(const CQuestInfo&) const override { return Answer("available"); }
    // Turned round, because here true means refusal while the other conditions answer true for
    // acceptance. Refusing "escort" therefore reports the quest as blocked.
    bool IsEscortBlocked(const CQuestInfo&) const override { return !Answer("escort"); }

    std::string m_kRefused;
    // Mutable because the conditions are const in the store, yet have to record that they were
    // asked.
    mutable std::vector<std::string> m_kAsked;
};

// Builds the least a store needs to file a quest. The position is left to the store, and the title
// repeats the code so that a test can tell which of two records with one code survived.
CQuestInfo Quest(const char* pcCode, std::int32_t iSourceType, const char* pcSource)
{
    CQuestInfo kInfo;
    kInfo.m_kCode = pcCode;
    kInfo.m_iSourceType = iSourceType;
    kInfo.m_kSourceObject = pcSource;
    kInfo.m_kTitle = std::string("title of ") + pcCode;
    return kInfo;
}

// The data-table skeleton and the quest skeleton in one installation's folders, the tables loaded.
class QuestStoreTest : public ::testing::Test
{
protected:
    // Runs once for the suite, so the tests share one folder on disk. A test that alters the
    // skeleton's own files has to put them back, or later tests read the changed ones.
    static void SetUpTestSuite()
    {
        s_pkFolder = new TestFolder;
        const std::string kTables = s_pkFolder->Path("Data/DataTable");
        CAppDataTableSkeleton::Options kOptions;
        kOptions.m_uiRecords = 3;
        ASSERT_TRUE(CAppDataTableSkeleton::Write(kTables.c_str(), kOptions));
        ASSERT_TRUE(CAppQuestSkeleton::Write((kTables + "/QuestData").c_str(), 6));
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        // Paths are worked out from the program's place: with the program in "Bin", the tables are
        // looked for in "Data" beside it, where the skeletons were just written.
        g_pkAppPathManager->BuildFromModuleFileName(s_pkFolder->ProgramPath("Bin/gameclient.bin").c_str());
        // Loaded before any quest, because quest files are checked against these tables; an NPC
        // the tables do not hold makes a quest load fail.
        ASSERT_TRUE(CAppDataTableManager::GetInstance()->LoadAllTables());
        // The trailing backslash matters: the tests append file names to Folder() without a
        // separator.
        ASSERT_EQ(Folder(), s_pkFolder->ProgramPath("Data/DataTable/QuestData") + "\\");
    }
    static void TearDownTestSuite()
    {
        // The tables and the store are released before the path manager, and the folder on disk
        // goes last.
        DestroyDataTableSingletons();
        g_StoreMgr.Clear();
        CAppPathManager::Destroy();
        delete s_pkFolder;
        s_pkFolder = nullptr;
    }
    // The packed test turns both pak switches on. They hold for the whole program, so they are
    // reset here, together with the shared string data, for the next test to start from loose
    // files.
    void TearDown() override
    {
        CAppQuestStringData::ForgetShared();
        NiEngineFile::SetPakMode(false);
        SetDataTablePakMode(false);
    }

    // Loads the store from the quest folder with an index of our own (written as "TestIndex.xml").
    bool LoadIndex(CQuestInfoMgr& kStore, const std::string& kEntries, std::string& kError)
    {
        s_pkFolder->WriteFile("Data/DataTable/QuestData/TestIndex.xml", "<QuestIndex>" + kEntries + "</QuestIndex>");
        return kStore.LoadQuests((Folder() + "TestIndex.xml").c_str(), g_pkAppPathManager->GetStringDataPath(),
                                 Folder().c_str(), true, kError);
    }
    static std::string Folder() { return g_pkAppPathManager->m_szQuestDataPath; }
    // The code serves as element name and as attribute, which is the form of an index entry.
    static std::string Entry(const std::string& kCode) { return "<" + kCode + " QuestCode=\"" + kCode + "\" />"; }
    // A quest file of our own: the skeleton's quest k changed.
    void WriteQuest(std::uint32_t k, const std::function<void(CQuest&)>& kChange, const char* pcCode)
    {
        // The number counts from zero, so 0 gives the quest qt0001 and 4 gives qt0005. The new
        // code is set before the change runs, so the change may still replace it.
        CQuest kQuest = CAppQuestSkeleton::MakeQuest(k);
        kQuest.m_kCode = pcCode;
        kChange(kQuest);
        // The file stays in the suite's folder. It has no effect on other tests until an index
        // lists its code or it takes the name of a skeleton quest.
        ASSERT_TRUE(kQuest.WriteQuestFile((Folder() + pcCode + ".xml").c_str()));
    }

    static TestFolder* s_pkFolder;
};
TestFolder* QuestStoreTest::s_pkFolder = nullptr;

// A function's static list, because the message box hook is a plain function and has no object in
// which to keep what it sees.
std::vector<std::string>& Boxes()
{
    static std::vector<std::string> s_kBoxes;
    return s_kBoxes;
}

// Stands in for the real message box and returns at once, so a test does not wait for a click. The
// text is turned into UTF-8 to be compared with the literals here.
int RecordBox(HWND, const char* pcText, const char* pcCaption, UINT)
{
    Boxes().push_back(std::string(pcCaption) + ": " + SystemTextToUtf8(pcText));
    return IDOK;
}

// Flattens a record to one line, so that two loads can be compared although their records lie at
// different addresses.
std::string Describe(const CQuestInfo& kInfo)
{
    // The sub-class letters are taken by length, five characters, and not as a terminated string.
    std::string kText = kInfo.m_kCode + " " + std::to_string(kInfo.m_usPosition) + " " + kInfo.m_kSourceObject + " " +
                        std::string(kInfo.m_acSubClass, 5) + " " + kInfo.m_kTitle + " " +
                        std::to_string(kInfo.m_kWorks.size()) + " " + std::to_string(kInfo.m_ucEscortMission);
    for (const CQuestItemEntry& kItem : kInfo.m_kGiveItems)
        kText += " " + kItem.m_kItemCode + "x" + std::to_string(kItem.m_usAmount);
    // Names the predecessor by its code; the pointer itself would differ between two loads of the
    // same quest.
    if (kInfo.m_pkPredecessor)
        kText += " after " + kInfo.m_pkPredecessor->m_kCode;
    return kText;
}
} // namespace

// Covers the store without files: positions follow the order of adding, codes are unique, and an
// item leads to one quest.
TEST(CQuestInfoMgrTest, RecordsAreFoundByPositionCodeAndStartingItem)
{
    RecordingStore kStore;
    EXPECT_TRUE(kStore.AddQuestInfo(Quest("npc01", CQuestInfo::SOURCE_NPC, "merchant1")));
    EXPECT_TRUE(kStore.AddQuestInfo(Quest("scroll01", CQuestInfo::SOURCE_ITEM, "qs0001")));
    EXPECT_TRUE(kStore.AddQuestInfo(Quest("scroll02", CQuestInfo::SOURCE_ITEM, "qs0001")));
    ASSERT_EQ(kStore.GetQuestInfoCount(), 3);

    const CQuestInfo* pkScroll = kStore.FindQuestInfoByCode("scroll01");
    ASSERT_NE(pkScroll, nullptr);
    EXPECT_EQ(pkScroll->m_usPosition, 1);
    EXPECT_EQ(kStore.GetQuestInfo(1), pkScroll);
    EXPECT_EQ(kStore.GetQuestInfo(3), nullptr);
    EXPECT_EQ(kStore.FindItemQuest("qs0001"), pkScroll) << "the first quest of an item stays";
    // Both scrolls start from qs0001, but the item leads to scroll01, so asking for scroll02 is
    // answered with 2.
    EXPECT_EQ(kStore.CheckItemQuest("qs0001", kStore.FindQuestInfoByCode("scroll02")), 2);
    EXPECT_EQ(kStore.FindItemQuest("merchant1"), nullptr) << "an NPC's quest is not an item's";
    EXPECT_EQ(kStore.FindItemQuest(nullptr), nullptr);
    EXPECT_EQ(kStore.FindQuestInfoByCode("unknown"), nullptr);
    EXPECT_EQ(kStore.FindQuestInfoByCode(nullptr), nullptr);

    // Refused: a repeated code, an empty one, a source of another kind. The store keeps what it held.
    EXPECT_FALSE(kStore.AddQuestInfo(Quest("npc01", CQuestInfo::SOURCE_ITEM, "qs0009")));
    EXPECT_FALSE(kStore.AddQuestInfo(Quest("", CQuestInfo::SOURCE_NPC, "merchant1")));
    EXPECT_FALSE(kStore.AddQuestInfo(Quest("other01", CQuestInfo::SOURCE_OTHER, "qs0010")));
    EXPECT_EQ(kStore.GetQuestInfoCount(), 3);
    EXPECT_EQ(kStore.FindItemQuest("qs0009"), nullptr);
    EXPECT_EQ(kStore.FindQuestInfoByCode("npc01")->m_iSourceType, CQuestInfo::SOURCE_NPC);
    EXPECT_EQ(kStore.FindQuestInfoByCode("npc01")->m_kTitle, "title of npc01");

    kStore.ClearQuestInfos();
    EXPECT_EQ(kStore.GetQuestInfoCount(), 0);
    EXPECT_EQ(kStore.FindQuestInfoByCode("npc01"), nullptr);
    EXPECT_EQ(kStore.FindItemQuest("qs0001"), nullptr);
    // Clearing also starts the positions again, so the code used before is accepted and gets
    // position 0.
    EXPECT_TRUE(kStore.AddQuestInfo(Quest("npc01", CQuestInfo::SOURCE_NPC, "merchant1")));
    EXPECT_EQ(kStore.FindQuestInfoByCode("npc01")->m_usPosition, 0);
}

// Refuses one condition after another and checks both the answer and how far the questions went.
TEST(CQuestInfoMgrTest, ConditionsAreAskedInTheirOrderAndTheFirstRefusalAnswers)
{
    CQuestInfo kBefore = Quest("before", CQuestInfo::SOURCE_NPC, "me0000");
    CQuestInfo kInfo = Quest("q", CQuestInfo::SOURCE_NPC, "me0000");
    // These five settings switch on the conditions that depend on the quest: level, limit, repeat,
    // escort and predecessor. Class and availability are asked without them.
    kInfo.m_iLevelKind = CQuestInfo::LEVEL_LAND;
    kInfo.m_iLevelLimitKind = CQuestInfo::LEVEL_LAND;
    kInfo.m_iRepeatCount = 2;
    kInfo.m_ucEscortMission = 1;
    kInfo.m_pkPredecessor = &kBefore;
    const std::vector<std::string> kOrder = {"level", "limit", "class", "predecessor", "available", "repeat", "escort"};
    // Matched to kOrder by index. Level and limit share the answer 3, and availability (7) is
    // asked before repeat (6), so the numbers do not rise with the order.
    const std::int32_t aiAnswers[] = {3, 3, 4, 5, 7, 6, 13};
    // One turn more than there are conditions: in the last one nothing is refused, the answer is 0
    // and all seven names are recorded.
    for (std::size_t i = 0; i <= kOrder.size(); ++i)
    {
        RecordingStore kStore;
        kStore.m_kRefused = i < kOrder.size() ? kOrder[i] : "";
        EXPECT_EQ(kStore.CheckQuestConditions(&kInfo, false), i < kOrder.size() ? aiAnswers[i] : 0) << i;
        // The names asked are those up to and including the refusal. With i = 3 "predecessor"
        // refuses, the answer is 5, and four names are on the list.
        EXPECT_EQ(kStore.m_kAsked,
                  std::vector<std::string>(kOrder.begin(), kOrder.begin() + std::min(i + 1, kOrder.size())));
    }
    // Conditions that do not apply are not asked.
    RecordingStore kStore;
    EXPECT_EQ(kStore.CheckQuestConditions(nullptr, true), 2);
    CQuestInfo kPlain = Quest("plain", CQuestInfo::SOURCE_NPC, "me0000");
    EXPECT_EQ(kStore.CheckQuestConditions(&kPlain, true), 0);
    // Both calls above used this store, so the list also shows that the missing quest was answered
    // with 2 before any condition was asked.
    EXPECT_EQ(kStore.m_kAsked, (std::vector<std::string>{"class", "available"}));
}

TEST_F(QuestStoreTest, TheSkeletonsQuestFolderLoadsLooseAndPackedIntoTheSameRecords)
{
    // One list of descriptions per pass, loose first and packed second, compared after the loop.
    std::vector<std::string> akLoaded[2];
    for (int iPacked = 0; iPacked < 2; ++iPacked)
    {
        SCOPED_TRACE(iPacked ? "packed" : "loose");
        if (iPacked)
        {
            ASSERT_TRUE(CAppDataTableSkeleton::Pack(s_pkFolder->Path("Data/DataTable").c_str()));
            // The loose files are moved away and an empty folder takes their place, so the second
            // pass can find the quests in the pak and nowhere else.
            std::filesystem::rename(s_pkFolder->Path("Data/DataTable/QuestData"),
                                    s_pkFolder->Path("Data/DataTable/QuestDataLoose"));
            std::filesystem::create_directory(s_pkFolder->Path("Data/DataTable/QuestData"));
            // Two separate switches: the engine's file access and the data tables each have their
            // own.
            NiEngineFile::SetPakMode(true);
            SetDataTablePakMode(true);
        }
        RecordingStore kStore;
        std::string kError;
        // The path manager composes each path into one shared buffer: keep copies.
        const std::string kIndex = g_pkAppPathManager->GetQuestIndexPath();
        const std::string kList = g_pkAppPathManager->GetQuestListIndexPath();
        const std::string kTexts = g_pkAppPathManager->GetStringDataPath();
        ASSERT_TRUE(kStore.LoadQuests(kIndex.c_str(), kTexts.c_str(), Folder().c_str(), true, kError))
            << SystemTextToUtf8(kError.c_str());
        ASSERT_TRUE(kStore.LoadClientQuestList(kList.c_str(), kTexts.c_str(), Folder().c_str(), true, kError))
            << SystemTextToUtf8(kError.c_str());
        ASSERT_EQ(kStore.GetQuestInfoCount(), 6);
        for (std::uint16_t i = 0; i < 6; ++i)
            akLoaded[iPacked].push_back(Describe(*kStore.GetQuestInfo(i)));
        ASSERT_EQ(kStore.GetClientQuestList().size(), 2u);
        EXPECT_EQ(kStore.GetClientQuestList()[0].m_kCode, "qt0003");
        // This position is the place within the client-only list, not the one in the store.
        EXPECT_EQ(kStore.GetClientQuestList()[1].m_usPosition, 1);

        EXPECT_EQ(kStore.GetFirstQuestCount(), 4) << "all but the two that follow another";
        EXPECT_EQ(kStore.GetClassQuestCount(0), 6);
        EXPECT_EQ(kStore.GetClassQuestCount(1), 5) << "the escort quest is closed to class 1";
        EXPECT_EQ(kStore.GetClassFirstQuestCount(1), 4);
        // An item leads straight to the quest that it starts.
        const CQuestInfo* pkScroll = kStore.FindItemQuest("qs0000");
        ASSERT_NE(pkScroll, nullptr);
        EXPECT_EQ(pkScroll->m_kCode, "qt0004");
        const CQuestInfo* pkEscort = kStore.FindQuestInfoByCode("qt0003");
        ASSERT_NE(pkEscort, nullptr);
        EXPECT_EQ(pkEscort->m_ucEscortMission, 1);
        EXPECT_STREQ(pkEscort->GetEscortValue(), "gu0000");

        // Dialogs and the pre-dialog are read from the parsed texts later, packed or loose alike.
        CQuestInfo kCopy = *pkEscort;
        EXPECT_TRUE(kCopy.LoadDialogs(g_pkAppPathManager->GetStringDataPath()));
        EXPECT_EQ(kCopy.m_kFinishDialog, "Well done. (qt0003)");
        EXPECT_TRUE(kCopy.CheckLevelLoadPreDialog(1, 1, g_pkAppPathManager->GetStringDataPath()));
        EXPECT_EQ(kCopy.m_kPreDialog, "Have you a moment? (qt0003)");
    }
    EXPECT_EQ(akLoaded[0], akLoaded[1]);
    // Pins one record in full. The comparison above would also hold if both loads went wrong in
    // the same way.
    EXPECT_EQ(SystemTextToUtf8(akLoaded[0][0].c_str()), "qt0001 0 me0001 W$ENS 첫 임무 qt0001 2 255 ci0000x2");
    // Puts the shared folder back for the tests that follow. The empty folder has to go before the
    // loose one can take its old name again.
    std::filesystem::remove_all(s_pkFolder->Path("Data/DataTable/QuestData"));
    std::filesystem::rename(s_pkFolder->Path("Data/DataTable/QuestDataLoose"),
                            s_pkFolder->Path("Data/DataTable/QuestData"));
    std::filesystem::remove(s_pkFolder->Path("Data/DataTable/QuestData.Pak"));
}

TEST_F(QuestStoreTest, TheStoreRefusesWhatItCannotKeep)
{
    // Valid skeleton quests with a single fault each, so the error can only come from the field
    // changed here.
    WriteQuest(
        0, [](CQuest& q) { q.m_iSourceType = 2; }, "qx0002");
    WriteQuest(
        1, [](CQuest& q) { q.m_kOccur.m_kBeforeQuest = "qt0099"; }, "qx0003");
    struct Case
    {
        const char* m_pcName;
        std::string m_kEntries;
        // Kept in the system's code page, as the store reports it; both sides are turned into
        // UTF-8 for the comparison.
        std::string m_kError;
        std::int32_t m_iKept; // records whose code is in the code map
    };
    // A failed load does not empty the store. The repeated code leaves two records, and qx0002 and
    // qx0003 can still be found by code although they made the load fail.
    const Case akCases[] = {
        {"a code listed twice", Entry("qt0001") + Entry("qt0002") + Entry("qt0001"),
         Utf8ToSystemText("같은 이름의 퀘스트(qt0001)가 중복됨"), 2},
        {"source type 2", Entry("qt0001") + Entry("qx0002"), Utf8ToSystemText("qx0002 퀘스트의 발생타입(2)이 잘못됨"),
         2},
        {"a predecessor that is not loaded", Entry("qx0003"),
         Utf8ToSystemText("qx0003 퀘스트의 선행퀘스트(qt0099)의 데이터가 없음"), 1},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcName);
        RecordingStore kStore;
        std::string kError;
        // A fresh store per case, so the records counted below come from this load alone.
        EXPECT_FALSE(LoadIndex(kStore, kCase.m_kEntries, kError));
        EXPECT_EQ(SystemTextToUtf8(kError.c_str()), SystemTextToUtf8(kCase.m_kError.c_str()));
        std::int32_t iKept = 0;
        // Adds one for each code found; the codes cover the three cases together.
        for (const char* pcCode : {"qt0001", "qt0002", "qx0002", "qx0003"})
            iKept += kStore.FindQuestInfoByCode(pcCode) != nullptr;
        EXPECT_EQ(iKept, kCase.m_iKept);
    }
}

TEST_F(QuestStoreTest, NpcQuestsChainsAndTheClientOnlyList)
{
    // A copy of the first quest under a code that sorts before the others, offered by me0001.
    WriteQuest(
        0, [](CQuest& q) { q.m_kSourceObject = "me0001"; }, "qa0009");
    RecordingStore kStore;
    std::string kError;
    // Listed out of code order on purpose: qt0002 comes before its own predecessor qt0001, so
    // links between quests cannot depend on the order of the index.
    ASSERT_TRUE(LoadIndex(kStore, Entry("qt0002") + Entry("qt0001") + Entry("qt0003") + Entry("qa0009"), kError))
        << SystemTextToUtf8(kError.c_str());

    const CQuestInfo* apkQuests[4] = {};
    // The skeleton's first and third quests and the copy of the first are the second merchant's, the second quest
    // the first merchant's.
    ASSERT_EQ(kStore.GetNpcQuests("me0001", apkQuests, 4), 3u);
    EXPECT_EQ(apkQuests[0]->m_kCode, "qa0009") << "in code order";
    EXPECT_EQ(apkQuests[1]->m_kCode, "qt0001");
    EXPECT_EQ(apkQuests[2]->m_kCode, "qt0003");
    EXPECT_EQ(kStore.GetNpcQuests("me0000", apkQuests, 4), 1u);
    EXPECT_EQ(apkQuests[0]->m_kCode, "qt0002");
    // The last argument is the room in the array. With room for one, the result is cut to the
    // first quest and the count says 1, not 3.
    EXPECT_EQ(kStore.GetNpcQuests("me0001", apkQuests, 1), 1u);
    EXPECT_EQ(apkQuests[0]->m_kCode, "qa0009");
    kStore.m_kRefused = "predecessor";
    EXPECT_EQ(kStore.GetNpcQuests("me0001", apkQuests, 1), 1u) << "the first acceptable one";
    EXPECT_EQ(apkQuests[0]->m_kCode, "qa0009");
    EXPECT_EQ(kStore.GetNpcQuests("me0002", apkQuests, 4), 0u);
    // For the NPC that offers it, the quest gets the refused condition's own answer, 5 for the
    // predecessor. For another NPC the next line expects 2, whatever the conditions say.
    EXPECT_EQ(kStore.CheckNpcQuest("me0000", kStore.FindQuestInfoByCode("qt0002")), 5);
    EXPECT_EQ(kStore.CheckNpcQuest("me0001", kStore.FindQuestInfoByCode("qt0002")), 2);

    const CQuestInfo* pkA = kStore.FindQuestInfoByCode("qt0001");
    const CQuestInfo* pkB = kStore.FindQuestInfoByCode("qt0002");
    const CQuestInfo* pkC = kStore.FindQuestInfoByCode("qt0003");
    EXPECT_EQ(pkC->m_pkPredecessor, pkB);
    // Goes back through the predecessors, qt0003 to qt0002 to qt0001, and returns the record it
    // was looking for. The other way round there is nothing to find.
    EXPECT_EQ(kStore.IsInChain(pkC, pkA), pkA);
    EXPECT_EQ(kStore.IsInChain(pkA, pkC), nullptr);

    // The client-only list names a quest the main index does not hold: an empty record at its place.
    s_pkFolder->WriteFile("Data/DataTable/QuestData/TestList.xml",
                          "<QuestIndex>" + Entry("qt0005") + Entry("qt0003") + "</QuestIndex>");
    ASSERT_TRUE(kStore.LoadClientQuestList((Folder() + "TestList.xml").c_str(), g_pkAppPathManager->GetStringDataPath(),
                                           Folder().c_str(), true, kError));
    ASSERT_EQ(kStore.GetClientQuestList().size(), 2u);
    // The empty record keeps its place, so the entries after it do not move up.
    EXPECT_EQ(kStore.GetClientQuestList()[0].m_usPosition, CQuestInfo::NO_POSITION);
    EXPECT_EQ(kStore.GetClientQuestList()[0].m_kCode, "");
    EXPECT_EQ(kStore.GetClientQuestList()[1].m_kCode, "qt0003");
    // Its place in this list. In the index loaded above, qt0003 stood third.
    EXPECT_EQ(kStore.GetClientQuestList()[1].m_usPosition, 1);
}

TEST_F(QuestStoreTest, StartUpLoadFillsTheQuestSystemOrShowsTheFirstFault)
{
    // The list outlives a single test, so it is emptied before anything is counted.
    Boxes().clear();
    const detail::MessageBoxHook pfnOld = detail::SetMessageBoxHook(&RecordBox);
    // Fetching the loader is what starts the load; its result is not needed, as the quests go into
    // the quest system.
    CAppQuestDataLoader::GetInstance();
    EXPECT_EQ(CAppQuestSystem::GetInstance()->GetQuestInfoCount(), 6);
    EXPECT_EQ(CAppQuestSystem::GetInstance()->GetClientQuestList().size(), 2u);
    EXPECT_TRUE(Boxes().empty());
    CAppQuestDataLoader::DestroyInstance();
    EXPECT_EQ(CAppQuestSystem::GetInstance()->GetQuestInfoCount(), 6) << "the loader holds nothing of its own";

    // A quest whose offering NPC is unknown: the box names the fault; the quests built before it stay.
    const std::string kSaved = s_pkFolder->ReadFile("Data/DataTable/QuestData/qt0005.xml");
    WriteQuest(
        4, [](CQuest& q) { q.m_kSourceObject = "me0042"; }, "qt0005");
    EXPECT_FALSE(LoadQuestData());
    // Written back straight after the load and before the first ASSERT, so a failure below cannot
    // leave the faulty file in the shared folder.
    s_pkFolder->WriteFile("Data/DataTable/QuestData/qt0005.xml", kSaved);
    ASSERT_EQ(Boxes().size(), 1u);
    // Folder() already ends in a backslash and the message adds one of its own, so the expected
    // text has two in a row.
    EXPECT_EQ(Boxes()[0], "Quest Error: LoadQuestData() : " + SystemTextToUtf8(Folder().c_str()) +
                              "\\qt0005.xml파일의 SourceObject의 내용이(me0042) 잘못되었습니다");
    // The new load replaced the six quests from before. Reading stopped at the fifth, so the four
    // ahead of it remain, and the sixth was not reached.
    EXPECT_EQ(CAppQuestSystem::GetInstance()->GetQuestInfoCount(), 4);
    EXPECT_NE(CAppQuestSystem::GetInstance()->FindQuestInfoByCode("qt0004"), nullptr);
    EXPECT_EQ(CAppQuestSystem::GetInstance()->FindQuestInfoByCode("qt0005"), nullptr);
    // The earlier hook is put back and the quest system destroyed, since both are shared by the
    // whole test program.
    detail::SetMessageBoxHook(pfnOld);
    CAppQuestSystem::DestroyInstance();
}
