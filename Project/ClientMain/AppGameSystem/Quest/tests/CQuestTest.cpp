// One quest file: the reading rules of its elements, the list limits, hostile values refused, and Save then Load
// giving the same quest.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "CAppQuestSkeleton.h"
#include "CAppQuestStringData.h"
#include "CQuest.h"
#include "TestFolder.h"

namespace
{
// Pieces spliced into an otherwise complete quest file. The defaults give a file that loads, so a
// case states only what it tests. The cases fill these members by position, which means that
// reordering the constructor's parameters would silently move their text to other elements.
struct QuestParts
{
    QuestParts(std::string kQuest = "", std::string kOccur = "", std::string kGive = "", std::string kLoot = "",
               std::string kWorks = "<Work WorkType=\"2\" WorkValue=\"mt0000\" Count=\"3\" />")
        : m_kQuest(std::move(kQuest)), m_kOccur(std::move(kOccur)), m_kGive(std::move(kGive)),
          m_kLoot(std::move(kLoot)), m_kWorks(std::move(kWorks))
    {
    }
    std::string m_kQuest; // extra attributes of "Quest"
    std::string m_kOccur; // attributes of "OccurTerm"
    std::string m_kGive;  // children of "GiveDesc"
    std::string m_kLoot;  // "LootDesc" element, when any
    std::string m_kWorks; // children of "Mission"
};

// The parts go in unescaped, so they must be valid XML and must not repeat an attribute the
// template already writes, such as Lv. The code qt0001, the 60 seconds and Joint 1 are checked
// after each successful load in the first test, so change them in both places. An empty loot part
// leaves the whole LootDesc element out, while the other empty parts leave their parent element
// standing.
std::string QuestXml(const QuestParts& kParts)
{
    return "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<Quest QuestCode=\"qt0001\" SourceType=\"0\" "
           "SourceObject=\"me0000\" " +
           kParts.m_kQuest + "><OccurTerm LvType=\"0\" Lv=\"3\" " + kParts.m_kOccur + " /><GiveDesc>" + kParts.m_kGive +
           "</GiveDesc><RewardDesc Supplier=\"me0000\" LvType=\"0\" Exp=\"10\" Money=\"5\" SelectableCount=\"0\">"
           "<SelectItems /></RewardDesc>" +
           kParts.m_kLoot + "<RunTerm LimTimeSec=\"60\" Joint=\"1\" /><Mission OrderType=\"0\">" + kParts.m_kWorks +
           "</Mission></Quest>\n";
}

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& kText, int iCount)
{
    std::string kOut;
    for (int i = 0; i < iCount; ++i)
        kOut += kText;
    return kOut;
}

const std::string kItem = "<Item ItemTbl=\"22\" ItemCode=\"ci0000\" Amount=\"2\" />";
const std::string kLoot = "<Loot MonsterCode=\"mt0000\" Rate=\"500\" ItemCode=\"qi0000\" />";
const std::string kWork = "<Work WorkType=\"2\" WorkValue=\"mt0000\" />";
} // namespace

TEST(CQuestTest, ReadingRulesOfSmallQuestFiles)
{
    // One row of the table: the file to build, then either the exact error text or a check of the
    // loaded quest.
    struct Case
    {
        const char* m_pcName;
        QuestParts m_kParts;
        const char* m_pcError; // null: loads
        // Called only after a successful load. A row with a null error text must supply it,
        // because calling an empty std::function throws; rows that expect an error pass nullptr.
        std::function<void(const CQuest&)> m_kCheck;
    };
    const Case akCases[] = {
        {"repeat -1 is stored as 0",
         {"RepeatableCount=\"-1\""},
         nullptr,
         [](const CQuest& q) { EXPECT_EQ(q.m_iRepeatableCount, 0); }},
        {"repeat 3 stays",
         {"RepeatableCount=\"3\""},
         nullptr,
         [](const CQuest& q) { EXPECT_EQ(q.m_iRepeatableCount, 3); }},
        {"limit kind 0 with limit 0 is no limit",
         {"", "LvLimType=\"0\" LvLim=\"0\""},
         nullptr,
         [](const CQuest& q) { EXPECT_EQ(q.m_kOccur.m_iLvLimType, 2); }},
        {"limit kind 0 with limit 5 stays",
         {"", "LvLimType=\"0\" LvLim=\"5\""},
         nullptr,
         [](const CQuest& q)
         {
             // The kind survives because the limit is not zero. The row above gives the same kind
             // with limit 0 and reads back kind 2.
             EXPECT_EQ(q.m_kOccur.m_iLvLimType, 0);
             EXPECT_EQ(q.m_kOccur.m_usLvLim, 5);
         }},
        {"recommended level kind 0 with 0 is none",
         {"", "LvOptimaizeType=\"0\" LvOptimaize=\"0\""},
         nullptr,
         [](const CQuest& q) { EXPECT_EQ(q.m_kOccur.m_iLvOptimizeType, 2); }},
        {"missing sub-class letters are '#'",
         {"", "Class2=\"1\" SubClass0=\"N\" SubClass3=\"\""},
         nullptr,
         [](const CQuest& q)
         {
             // Compared with an explicit length of five. SubClass0 supplies the N, letters 1, 2
             // and 4 are absent and letter 3 is empty, and both absent and empty end up as '#'.
             EXPECT_EQ(std::string(q.m_kOccur.m_acSubClass, 5), "N####");
             EXPECT_EQ(q.m_kOccur.m_aucClass[2], 1);
         }},
        {"a work without WorkPos, type or count",
         {"", "", "", "", "<Work WorkValue=\"x\" />"},
         nullptr,
         [](const CQuest& q)
         {
             // The value "x" is dropped because without a type there is no telling how to read it.
             // The count falls back to 1 and the map name to _NO_USE, not to an empty string.
             ASSERT_EQ(q.m_kWorks.Size(), 1u);
             EXPECT_EQ(q.m_kWorks[0].m_iType, CQuestWorkDef::NO_TYPE);
             EXPECT_EQ(q.m_kWorks[0].m_kValue, "");
             EXPECT_EQ(q.m_kWorks[0].m_usCount, 1);
             EXPECT_EQ(q.m_kWorks[0].m_kPosMap, "_NO_USE");
             EXPECT_EQ(q.m_kWorks[0].m_fPosX, 0.0f);
             EXPECT_EQ(q.m_kWorks[0].m_fPosY, 0.0f);
         }},
        {"WorkPos and values by kind",
         {"", "", "", "",
          "<Work WorkType=\"4\" WorkValue=\"gu0000\" WorkPos=\"harbour 120.5 -42.25\" Priority=\"2\" />"
          "<Work WorkType=\"9\" WorkValue=\"1\" /><Work WorkType=\"6\" WorkValue=\"ignored\" />"},
         nullptr,
         [](const CQuest& q)
         {
             // WorkPos splits at the spaces into map, x and y. Type 4 keeps its value as text,
             // type 9 as a number in m_iValue, and type 6 keeps no text. Both coordinates are
             // exact in binary floating point, so plain equality is enough.
             ASSERT_EQ(q.m_kWorks.Size(), 3u);
             EXPECT_EQ(q.m_kWorks[0].m_kValue, "gu0000");
             EXPECT_EQ(q.m_kWorks[0].m_kPosMap, "harbour");
             EXPECT_EQ(q.m_kWorks[0].m_fPosX, 120.5f);
             EXPECT_EQ(q.m_kWorks[0].m_fPosY, -42.25f);
             EXPECT_EQ(q.m_kWorks[0].m_ucPriority, 2);
             EXPECT_EQ(q.m_kWorks[1].m_iValue, 1);
             EXPECT_EQ(q.m_kWorks[2].m_kValue, "");
         }},
        {"six given items",
         {"", "", Repeat(kItem, 6)},
         nullptr,
         [](const CQuest& q) { EXPECT_EQ(q.m_kGiveItems.Size(), 6u); }},
        {"seven given items", {"", "", Repeat(kItem, 7)}, "CQuest::Load", nullptr},
        {"six loot entries",
         {"", "", "", "<LootDesc>" + Repeat(kLoot, 6) + "</LootDesc>"},
         nullptr,
         [](const CQuest& q)
         {
             // The size is asserted first because the next line reads index 5, the last of the six
             // entries; a seventh is refused in the following row.
             ASSERT_EQ(q.m_kLoots.Size(), 6u);
             EXPECT_EQ(q.m_kLoots[5].m_usRate, 500);
         }},
        {"seven loot entries",
         {"", "", "", "<LootDesc>" + Repeat(kLoot, 7) + "</LootDesc>"},
         "CQuest::Load m_LootDesc.InsertLoot err",
         nullptr},
        {"four works", {"", "", "", "", Repeat(kWork, 4)}, "CQuest::Load", nullptr},
        {"10,000 works", {"", "", "", "", Repeat(kWork, 10000)}, "CQuest::Load", nullptr},
        {"a map name of 300 characters",
         {"", "", "", "", "<Work WorkType=\"1\" WorkPos=\"" + std::string(300, 'm') + " 1 2\" />"},
         "CQuest::Load",
         nullptr},
        {"a count of 99999", {"", "", "", "", "<Work WorkType=\"2\" Count=\"99999\" />"}, "CQuest::Load", nullptr},
        {"a negative amount",
         {"", "", "<Item ItemTbl=\"22\" ItemCode=\"ci0000\" Amount=\"-1\" />"},
         "CQuest::Load",
         nullptr},
        {"the largest serial",
         {"ETSerial=\"18446744073709551615\""},
         nullptr,
         [](const CQuest& q) { EXPECT_EQ(q.m_ulETSerial, 18446744073709551615ull); }},
    };
    // Rows share no state, since the quest, error text and XML are built anew each time, so they
    // can be added or reordered freely.
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcName);
        CQuest kQuest;
        std::string kError;
        const std::string kXml = QuestXml(kCase.m_kParts);
        const bool bLoaded = kQuest.LoadFromMemory(kXml.data(), kXml.size(), kError);
        // The text is matched whole. Most refusals report the general "CQuest::Load", but one loot
        // entry too many has its own text.
        if (kCase.m_pcError)
        {
            EXPECT_FALSE(bLoaded);
            EXPECT_EQ(kError, kCase.m_pcError);
            continue;
        }
        // A failed ASSERT leaves the whole test function, so an unexpected refusal here also skips
        // the rows after it.
        ASSERT_TRUE(bLoaded) << kError;
        EXPECT_EQ(kQuest.m_kCode, "qt0001");
        EXPECT_EQ(kQuest.m_iLimTimeSec, 60);
        EXPECT_EQ(kQuest.m_ucJoint, 1);
        kCase.m_kCheck(kQuest);
    }
}

TEST(CQuestTest, MalformedFilesFailWithTheLoadText)
{
    // In turn: no content, an unclosed root, a wrong root, a reward without its SelectItems, and
    // 100,000 nested elements that are never closed. The last one must come back as an ordinary
    // error and not exhaust the stack.
    const std::string akFiles[] = {
        "",
        "<Quest QuestCode=\"q\">",
        "<NotAQuest />",
        "<Quest QuestCode=\"q\"><OccurTerm /><GiveDesc /><RewardDesc /><RunTerm /><Mission /></Quest>", // no
                                                                                                        // SelectItems
        "<?xml version=\"1.0\" ?>" + Repeat("<a>", 100000) + "<Quest />",
    };
    for (const std::string& kFile : akFiles)
    {
        CQuest kQuest;
        std::string kError;
        // Only the first 60 characters go into the failure message, as the nested file is over
        // 300,000 characters long.
        EXPECT_FALSE(kQuest.LoadFromMemory(kFile.data(), kFile.size(), kError)) << kFile.substr(0, 60);
        EXPECT_EQ(kError, "CQuest::Load");
    }
    CQuest kQuest;
    std::string kError;
    TestFolder kFolder;
    // A file that does not exist gives the same text as one that cannot be parsed.
    EXPECT_FALSE(kQuest.Load(kFolder.ProgramPath("missing.xml").c_str(), kError));
    EXPECT_EQ(kError, "CQuest::Load");
}

TEST(CQuestTest, SaveThenLoadGivesTheSameQuest)
{
    TestFolder kFolder;
    const std::string kTexts = kFolder.ProgramPath("StringData_Kr.in_");
    // The quests all write into one text file. The five values here are the five sections counted
    // at the end, so adding a value means raising that count.
    for (std::uint32_t k : {0u, 2u, 3u, 4u, 7u})
    {
        SCOPED_TRACE(k);
        const CQuest kQuest = CAppQuestSkeleton::MakeQuest(k);
        const std::string kPath = kFolder.ProgramPath(kQuest.m_kCode + ".xml");
        std::string kError;
        ASSERT_TRUE(kQuest.Save(kPath.c_str(), kTexts.c_str(), kError)) << kError;
        const std::string kFile = kFolder.ReadFile(kQuest.m_kCode + ".xml");
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(kFile.rfind("<?xml version=\"1.0\" encoding=\"euc-kr\"", 0), 0u) << kFile;

        CQuest kLoaded;
        ASSERT_TRUE(kLoaded.Load(kPath.c_str(), kError)) << kError;
        CAppQuestStringData kTable;
        // Save is given both paths but Load only the quest file, so the texts are fetched from the
        // table before the quests are compared.
        ASSERT_TRUE(kTable.Load(kTexts.c_str()));
        kLoaded.LoadTexts(kTable, true);
        EXPECT_TRUE(kLoaded == kQuest);
        EXPECT_EQ(kLoaded.m_kTitle, kQuest.m_kTitle);
    }
    // Each quest wrote its own section; the earlier ones stay.
    CAppQuestStringData kTable;
    ASSERT_TRUE(kTable.Load(kTexts.c_str()));
    EXPECT_EQ(kTable.GetSectionCount(), 5u);
}

// The lists find entries by their code: an item by its item code, a loot entry by its monster code; the first of
// two entries with the same code is taken, and a code no entry has changes nothing.
TEST(CQuestTest, ListsReplaceAndRemoveByCode)
{
    CQuestList<CQuestItem, CQuest::MAX_ITEMS> kItems;
    for (const char* pcCode : {"ci0001", "ci0002", "ci0001"})
    {
        CQuestItem kItem;
        kItem.m_kCode = pcCode;
        // The size is read before the entry is added, giving amounts 1, 2 and 3. They tell the two
        // ci0001 entries apart later.
        kItem.m_usAmount = std::uint16_t(kItems.Size() + 1);
        ASSERT_TRUE(kItems.Add(kItem));
    }
    CQuestItem kNew;
    kNew.m_kCode = "ci0009";
    // The new entry takes over position 1. Its code is then ci0009, so the same call finds nothing
    // the second time and returns false.
    EXPECT_TRUE(kItems.ReplaceByCode("ci0002", kNew));
    EXPECT_EQ(kItems[1].m_kCode, "ci0009");
    EXPECT_FALSE(kItems.ReplaceByCode("ci0002", kNew));
    // Takes out the ci0001 with amount 1. The later entries move down, leaving ci0009 at 0 and the
    // ci0001 with amount 3 at 1.
    EXPECT_TRUE(kItems.RemoveByCode("ci0001"));
    ASSERT_EQ(kItems.Size(), 2u);
    EXPECT_EQ(kItems[0].m_kCode, "ci0009");
    EXPECT_EQ(kItems[1].m_usAmount, 3) << "the second ci0001 stays";
    EXPECT_FALSE(kItems.RemoveByCode("ci0404"));
    EXPECT_EQ(kItems.Size(), 2u);

    CQuestList<CQuestLoot, CQuest::MAX_LOOTS> kLoots;
    CQuestLoot kLoot;
    kLoot.m_kMonsterCode = "mt0001";
    kLoot.m_kItemCode = "qi0001";
    ASSERT_TRUE(kLoots.Add(kLoot));
    EXPECT_FALSE(kLoots.RemoveByCode("qi0001")) << "loot is found by its monster";
    EXPECT_TRUE(kLoots.RemoveByCode("mt0001"));
    EXPECT_EQ(kLoots.Size(), 0u);
}
