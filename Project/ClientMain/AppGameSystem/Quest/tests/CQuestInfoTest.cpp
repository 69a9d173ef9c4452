// Building the compact quest record: every check against the data tables with its message, class letters, the
// escort mission and the level fit of tutorial and normal quests.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <set>
#include <string>

#include "AppTextUtil.h"
#include "CAppQuestSkeleton.h"
#include "CQuest.h"
#include "CQuestInfo.h"

namespace
{
// Validators over a few known codes: items by code (their kind), merchants, guards and monsters.
class TableQuestInfo : public CQuestInfoBase
{
public:
    // The first two letters pick the kind: "ci0000" gives 22, "ah0000" gives 0, and a prefix
    // outside the four known ones, or an empty code, gives 48. Membership in m_kItems is not asked
    // here, so "ci0042" also gets kind 22 and fails later, in the lookup.
    std::int32_t GetItemKind(const char* pcCode) const override
    {
        const std::string kPrefix = std::string(pcCode).substr(0, 2);
        return kPrefix == "ci" ? 22 : kPrefix == "ah" ? 0 : kPrefix == "qi" ? 31 : kPrefix == "qs" ? 25 : 48;
    }
    // iKind is written even when the lookup then returns nullptr, so a caller can still tell a
    // known prefix with a missing record from a prefix without a kind.
    const CAppTableRecordHead* FindItemByCode(const char* pcCode, std::int32_t& iKind) const override
    {
        iKind = GetItemKind(pcCode);
        return FindItem(iKind, pcCode);
    }
    // A record is found when the code is listed and the kind asked for is the one its prefix
    // gives; "ci0000" asked with kind 0 returns nullptr. The address returned lies inside this
    // object, so a stored record pointer is valid only while the info object lives. The bytes
    // behind it are zeros and serve as an address to compare with null, not as a record to read.
    const CAppTableRecordHead* FindItem(std::int32_t iKind, const char* pcCode) const override
    {
        return m_kItems.count(pcCode) && GetItemKind(pcCode) == iKind
                   ? reinterpret_cast<const CAppTableRecordHead*>(m_aucRecord)
                   : nullptr;
    }
    // Kinds 22 and 31 are the "ci" and "qi" codes. The cases with amount 0 rely on this: 0 is
    // refused for them, while "ah0000" passes with 0.
    bool IsStackable(std::int32_t iKind, const CAppTableRecordHead*) const override
    {
        return iKind == 22 || iKind == 31;
    }
    bool HasItem(const char* pcCode) const override { return m_kItems.count(pcCode) != 0; }
    // Guards count as NPCs too, but merchants do not count as escorts. The case that escorts
    // "me0000" therefore fails on HasEscortNpc alone, although the NPC itself is known.
    bool HasNpc(const char* pcCode) const override { return m_kNpcs.count(pcCode) || m_kGuards.count(pcCode); }
    bool HasMonster(const char* pcCode) const override { return m_kMonsters.count(pcCode) != 0; }
    bool HasEscortNpc(const char* pcCode) const override { return m_kGuards.count(pcCode) != 0; }

    // "zz0000" is listed on purpose: HasItem and FindItem both accept it with kind 48, so its case
    // can fail only because of the kind. The codes ending in 0042 are absent from all four sets
    // and test the opposite, a good prefix without an entry.
    std::set<std::string> m_kItems = {"ci0000", "ah0000", "qi0000", "qs0000", "zz0000"};
    std::set<std::string> m_kNpcs = {"me0000", "me0001"};
    std::set<std::string> m_kGuards = {"gu0000"};
    std::set<std::string> m_kMonsters = {"mt0000", "mt0001"};
    // Aligned to 8 so that the address suits the cast to a record pointer in FindItem.
    alignas(8) unsigned char m_aucRecord[64] = {};
};

std::string Message(const char* pcUtf8Format, std::initializer_list<std::string> kArgs = {})
{
    // The expected message, formatted from the UTF-8 text with the given texts in place of each "%s" and "%d".
    std::string kOut, kFormat = pcUtf8Format;
    // Arguments are used up in order, whichever of "%s" and "%d" asks for them, so numbers are
    // passed as text. Too few arguments put "?" in the result and surplus ones are ignored:
    // "Item%d (%s)" with {"1"} gives "Item1 (?)".
    auto pkArg = kArgs.begin();
    // The "++i" after the comma belongs to the replacing branch and runs whether or not an
    // argument was left; it steps over the format letter, which would otherwise be copied into the
    // result.
    for (std::size_t i = 0; i < kFormat.size(); ++i)
        if (kFormat[i] == '%' && i + 1 < kFormat.size() && (kFormat[i + 1] == 's' || kFormat[i + 1] == 'd'))
            kOut += pkArg != kArgs.end() ? *pkArg++ : std::string("?"), ++i;
        else
            kOut += kFormat[i];
    // Converting comes last because the scan above goes byte by byte: in UTF-8 no byte of a Korean
    // character can equal '%'. The arguments are converted along with the format, so they must be
    // UTF-8 as well.
    return Utf8ToSystemText(kOut.c_str());
}

// Without pcCode the quest's own code is passed as the index's code, so the two agree even after a
// case has changed it. An emptied code is thus reported as a bad code and not as a mismatch.
// Position 3 and the switched-on texts are fixed here; tests that need other values call
// kInfo.Build directly.
bool Build(const CQuest& kQuest, std::string& kError, TableQuestInfo& kInfo, const char* pcCode = nullptr)
{
    return kInfo.Build(3, kQuest, "QuestData\\q.xml", pcCode ? pcCode : kQuest.m_kCode.c_str(), true, kError);
}

CQuestItem Item(const char* pcCode, std::uint16_t usAmount)
{
    CQuestItem kItem;
    kItem.m_kCode = pcCode;
    kItem.m_usAmount = usAmount;
    return kItem;
}

// The text is filled in because Build with texts refuses a mission without one. Cases that add a
// mission can then fail only by its kind or value.
CQuestWorkDef Work(std::int32_t iType, const char* pcValue, std::int32_t iValue = 0)
{
    CQuestWorkDef kWork;
    kWork.m_iType = iType;
    kWork.m_kValue = pcValue;
    kWork.m_iValue = iValue;
    kWork.m_kText = u"do it";
    return kWork;
}

// Must stay equal to the path the Build helper passes, since the expected messages are formatted
// with this one.
const char* const kFile = "QuestData\\q.xml";
} // namespace

TEST(CQuestInfoTest, BuildChecksEachPartWithItsMessage)
{
    struct Case
    {
        const char* m_pcName;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*m_pfnChange)(CQuest&);
        std::string m_kError; // empty: builds
    };
    // Messages count from 0, and the skeleton's first quest already has one given item, one
    // reward, one loot and two missions. An added item, reward or loot is therefore reported as 1
    // and an added mission as 2, while the reward put in with Insert(0, ...) is reported as 0. If
    // the skeleton gains a part, these numbers shift. Limits are tested from both sides: mission
    // kind 9 accepts 1 and refuses 2, kind 18 accepts 4 and refuses 5.
    const Case akCases[] = {
        {"the skeleton's first quest", [](CQuest&) {}, ""},
        {"an empty code", [](CQuest& q) { q.m_kCode.clear(); },
         Message("%s파일의 QuestCode가 잘못되었습니다", {kFile})},
        {"source type 3", [](CQuest& q) { q.m_iSourceType = 3; },
         Message("%s파일의 SourceType이 잘못되었습니다", {kFile})},
        {"an unknown offering NPC", [](CQuest& q) { q.m_kSourceObject = "me0042"; },
         Message("%s파일의 SourceObject의 내용이(%s) 잘못되었습니다", {kFile, "me0042"})},
        {"source type 1 needs no NPC", [](CQuest& q) { q.m_iSourceType = 1, q.m_kSourceObject = "qs0042"; }, ""},
        {"level kind 3", [](CQuest& q) { q.m_kOccur.m_iLvType = 3; },
         Message("%s파일의 OccurTerm노드의 LvType이 잘못되었습니다", {kFile})},
        {"level-limit kind -1", [](CQuest& q) { q.m_kOccur.m_iLvLimType = -1; },
         Message("%s파일의 OccurTerm노드의 LvLimType이 잘못되었습니다", {kFile})},
        {"a given item without code", [](CQuest& q) { q.m_kGiveItems.Add(Item("", 1)); },
         Message("%s파일의 GiveDesc노드 Item%d번째 ItemCode가 잘못되었습니다", {kFile, "1"})},
        {"an unknown item prefix", [](CQuest& q) { q.m_kGiveItems.Add(Item("zz0000", 1)); },
         Message("%s파일의 GiveDesc노드 Item%d번째 아이템(%s)은 미설정", {kFile, "1", "zz0000"})},
        {"an item missing from its table", [](CQuest& q) { q.m_kGiveItems.Add(Item("ci0042", 1)); },
         Message("%s파일의 GiveDesc노드 Item%d번째 아이템(%s)은 미설정", {kFile, "1", "ci0042"})},
        {"a stackable item of amount 0", [](CQuest& q) { q.m_kGiveItems.Add(Item("ci0000", 0)); },
         Message("%s파일의 GiveDesc노드 Item%d번째 Amount가 잘못되었습니다", {kFile, "1"})},
        {"reward experience kind 2", [](CQuest& q) { q.m_iRewardLvType = 2; },
         Message("%s파일의 RewardDesc노드 LvType이 잘못되었습니다", {kFile})},
        {"a stackable reward of amount 0", [](CQuest& q) { q.m_kSelectItems.Add(Item("qi0000", 0)); },
         Message("%s파일의 RewardDesc노드 Item%d번째 Amount가 잘못되었습니다", {kFile, "1"})},
        {"an unknown reward", [](CQuest& q) { q.m_kSelectItems.Insert(0, Item("ah0042", 1)); },
         Message("%s파일의 RewardDesc노드 Item%d번째 아이템(%s)은 미설정", {kFile, "0", "ah0042"})},
        {"loot of an unknown monster",
         [](CQuest& q) {
             q.m_kLoots.Add({"mt0042", 10, "qi0000"});
         },
         Message("%s파일의 Work%d노드 LootDesc노드의 Loot%d번째 MonsterCode(%s)은 미설정",
                 {kFile, "0", "1", "mt0042"})},
        {"loot of a guard",
         [](CQuest& q) {
             // HasMonster answers false for "gu0000", so this builds only because loot may also
             // name a guard.
             q.m_kLoots.Add({"gu0000", 10, "qi0000"});
         },
         ""},
        {"loot without item",
         [](CQuest& q) {
             // The monster is a known one, so the empty item code is the only thing left to
             // refuse.
             q.m_kLoots.Add({"mt0001", 10, ""});
         },
         Message("%s파일의 Work%d노드 LootDesc노드의 Loot%d번째 ItemCode 내용이 없습니다", {kFile, "0", "1"})},
        {"order kind 2", [](CQuest& q) { q.m_iOrderType = 2; },
         Message("%s파일의 Mission노드의 OrderType이 잘못되었습니다", {kFile})},
        {"mission kind 19", [](CQuest& q) { q.m_kWorks.Add(Work(19, "")); },
         Message("%s파일의 Mission노드의 Work%d의 WorkType이 잘못되었습니다", {kFile, "2"})},
        {"mission kind 9 with 1", [](CQuest& q) { q.m_kWorks.Add(Work(9, "", 1)); }, ""},
        {"mission kind 9 with 2", [](CQuest& q) { q.m_kWorks.Add(Work(9, "", 2)); },
         Message("%s파일의 %d번째 임무의 스킬북등록 내용이(%d) 잘못되었습니다", {kFile, "2", "2"})},
        {"mission kind 10 with 2", [](CQuest& q) { q.m_kWorks.Add(Work(10, "", 2)); },
         Message("%s파일의 %d번째 임무의 스킬포인트모두소모 내용이(%d) 잘못되었습니다", {kFile, "2", "2"})},
        {"mission kind 18 with 4", [](CQuest& q) { q.m_kWorks.Add(Work(18, "", 4)); }, ""},
        {"mission kind 18 with 5", [](CQuest& q) { q.m_kWorks.Add(Work(18, "", 5)); },
         Message("%s파일의 %d번째 임무의 시스템성공 내용이(%d) 잘못되었습니다", {kFile, "2", "5"})},
        {"collecting an unknown item", [](CQuest& q) { q.m_kWorks.Add(Work(0, "ci0042")); },
         Message("%s파일의 %d번째 임무의 아이템수집 조건 내용이(%s) 잘못되었습니다", {kFile, "2", "ci0042"})},
        {"meeting an unknown NPC", [](CQuest& q) { q.m_kWorks.Add(Work(1, "me0042")); },
         Message("%s파일의 %d번째 임무의 npc만나기 조건 내용이(%s) 잘못되었습니다", {kFile, "2", "me0042"})},
        {"hunting an unknown monster", [](CQuest& q) { q.m_kWorks.Add(Work(2, "mt0042")); },
         Message("%s파일의 %d번째 임무의 몬스터 사냥 조건 내용이(%s) 잘못되었습니다", {kFile, "2", "mt0042"})},
        {"escorting a merchant", [](CQuest& q) { q.m_kWorks.Add(Work(4, "me0000")); },
         Message("%s파일의 %d번째 임무의 호위 조건 내용이(%s) 잘못되었습니다", {kFile, "2", "me0000"})},
        {"a mission without text", [](CQuest& q) { q.m_kWorks[1].m_kText.clear(); },
         Message("%s파일의 Mission노드의 Work%d의 Word가 내용이 없습니다", {kFile, "1"})},
        {"an empty title", [](CQuest& q) { q.m_kTitle.clear(); },
         Message("%s파일의 QuestTitle(%s)이 잘못되었습니다", {kFile, ""})},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcName);
        // Each case changes its own new quest, so no change carries over into the next case.
        CQuest kQuest = CAppQuestSkeleton::MakeQuest(0);
        kCase.m_pfnChange(kQuest);
        TableQuestInfo kInfo;
        std::string kError;
        const bool bBuilt = Build(kQuest, kError, kInfo);
        EXPECT_EQ(bBuilt, kCase.m_kError.empty());
        // Compared for the cases that build too: a successful Build must leave the error text
        // empty.
        EXPECT_EQ(kError, kCase.m_kError);
    }
}

TEST(CQuestInfoTest, TheBuiltRecordHoldsTheQuest)
{
    CQuest kQuest = CAppQuestSkeleton::MakeQuest(0);
    // Added behind the skeleton's own "ci0000", so it becomes index 1 below. Amount 0 is allowed
    // because kind 0 does not stack.
    kQuest.m_kGiveItems.Add(Item("ah0000", 0));
    TableQuestInfo kInfo;
    std::string kError;
    ASSERT_TRUE(Build(kQuest, kError, kInfo)) << kError;
    EXPECT_EQ(kInfo.m_usPosition, 3);
    EXPECT_EQ(kInfo.m_kCode, "qt0001");
    ASSERT_EQ(kInfo.m_kGiveItems.size(), 2u);
    EXPECT_EQ(kInfo.m_kGiveItems[0].m_iItemKind, 22);
    EXPECT_EQ(kInfo.m_kGiveItems[0].m_usAmount, 2) << "a stackable item keeps its amount";
    EXPECT_EQ(kInfo.m_kGiveItems[1].m_usAmount, 1) << "equipment of amount 0 is stored with 1";
    EXPECT_NE(kInfo.m_kGiveItems[1].m_pkRecord, nullptr);
    ASSERT_EQ(kInfo.m_kLoots.size(), 1u);
    EXPECT_EQ(kInfo.m_kLoots[0].m_usRate, 500);
    EXPECT_EQ(kInfo.m_kTitle, "qt0001 title");
    EXPECT_EQ(kInfo.m_kWorks[0].m_kText, "Mission 1 of qt0001");
    // The quest has no escort mission, so the index holds the NO_ESCORT mark and GetEscortValue
    // must answer nullptr instead of using that mark as an index.
    EXPECT_EQ(kInfo.m_ucEscortMission, CQuestInfo::NO_ESCORT);
    EXPECT_EQ(kInfo.GetEscortValue(), nullptr);

    // The code the index gave must be the file's.
    EXPECT_FALSE(Build(kQuest, kError, kInfo, "qt0002"));
    // The order of the two codes matters: first the one in the quest file, then the one the index
    // gave.
    EXPECT_EQ(kError, Message("%s파일의 QuestCode(%s)와 인덱스파일에 정의된 QuestCode(%s) 가 다릅니다",
                              {kFile, "qt0001", "qt0002"}));

    // Without texts nothing is asked of them.
    kQuest.m_kTitle.clear();
    // The same cleared title fails in the table of the first test; here the false passed for the
    // texts lets it through and leaves the record's title empty.
    TableQuestInfo kBare;
    EXPECT_TRUE(kBare.Build(0, kQuest, kFile, "qt0001", false, kError)) << kError;
    EXPECT_TRUE(kBare.m_kTitle.empty());

    // The base answers fixed defaults: no item kind, so any item fails.
    CQuestInfoBase kBase;
    // The item refused is the skeleton's own first one, hence index 0 and "ci0000", the code
    // TableQuestInfo accepts.
    EXPECT_FALSE(kBase.Build(0, kQuest, kFile, "qt0001", false, kError));
    EXPECT_EQ(kError, Message("%s파일의 GiveDesc노드 Item%d번째 아이템(%s)은 미설정", {kFile, "0", "ci0000"}));
}

TEST(CQuestInfoTest, ClassesAreNormalisedAndQuestItemsGathered)
{
    CQuest kQuest = CAppQuestSkeleton::MakeQuest(0);
    for (int i = 0; i < 5; ++i)
        kQuest.m_kOccur.m_aucClass[i] = 0;
    kQuest.m_kOccur.m_aucClass[3] = 1;
    // An unusable letter and a usable one are set on two classes whose flags are 0, to see which
    // of them survives normalising.
    kQuest.m_kOccur.m_acSubClass[1] = '?';
    kQuest.m_kOccur.m_acSubClass[2] = 'B';
    kQuest.m_kWorks.Add(Work(0, "qi0000"));
    // With no item given, neither of the two entries expected below can come from the give list.
    kQuest.m_kGiveItems.Clear();
    TableQuestInfo kInfo;
    std::string kError;
    ASSERT_TRUE(kInfo.Build(0, kQuest, kFile, "qt0001", false, kError)) << kError;
    // Runs after Build because it works on the record Build has filled. The flag repeats the one
    // given to Build: false here, true for kTexts below.
    kInfo.NormaliseClasses(false);
    // By position: 0 and 4 have no flag and give '#', the '?' at 1 becomes '#', the 'B' at 2 stays
    // although its flag is 0, and the flag at 3 gives 'N'.
    EXPECT_EQ(std::string(kInfo.m_acSubClass, 5), "##BN#");
    EXPECT_EQ(kInfo.m_ucHasCollection, 1);
    // The given consumable is no quest item; the two missions of kinds 3 and 0 each name one.
    ASSERT_EQ(kInfo.m_kQuestItems.size(), 2u);
    // The source is the mission's index: 1 is the skeleton's second mission, 2 the collecting
    // mission added above.
    EXPECT_EQ(kInfo.m_kQuestItems[0].m_iSource, 1);
    EXPECT_EQ(kInfo.m_kQuestItems[0].m_usCount, 3);
    EXPECT_EQ(kInfo.m_kQuestItems[1].m_iSource, 2);
    EXPECT_EQ(kInfo.m_kQuestItems[1].m_iItemKind, 31);

    TableQuestInfo kTexts;
    // Takes off only the added mission. The skeleton's mission at index 1, which gave an entry
    // above, is still there, so the empty list below is due to the texts flag and not to a lack of
    // quest items.
    kQuest.m_kWorks.RemoveAt(2);
    ASSERT_TRUE(kTexts.Build(0, kQuest, kFile, "qt0001", true, kError)) << kError;
    kTexts.NormaliseClasses(true);
    EXPECT_EQ(std::string(kTexts.m_acSubClass, 5), "##BN#");
    EXPECT_TRUE(kTexts.m_kQuestItems.empty()) << "with texts no item list is built";
}

TEST(CQuestInfoTest, EscortIndexAndLevelFit)
{
    TableQuestInfo kInfo;
    std::string kError;
    CQuest kEscort = CAppQuestSkeleton::MakeQuest(2);
    // Putting a hunt in front moves the escort mission from index 1 to 2, so the test fails if the
    // index is assumed and not searched for.
    kEscort.m_kWorks.Insert(0, Work(2, "mt0000"));
    ASSERT_TRUE(Build(kEscort, kError, kInfo)) << kError;
    EXPECT_EQ(kInfo.m_ucEscortMission, 2);
    EXPECT_STREQ(kInfo.GetEscortValue(), "gu0000");
    EXPECT_EQ(kInfo.m_kWorks[2].m_kPosMap, "harbour");

    struct Case
    {
        bool m_bTutorial;
        std::int32_t m_iLevelKind, m_iLand, m_iSea;
        bool m_bFits;
    };
    // With quest level 10, a tutorial quest fits at 10 and not at 11, and a normal one fits up to
    // 10 + 4 = 14 and not at 15. Level kind 0 compares the land level and kind 1 the sea level.
    // The other level is set to give the opposite answer, 99 where the case fits and 1 where it
    // does not, so reading the wrong one fails the case.
    const Case akCases[] = {
        {true, 0, 10, 99, true},  {true, 0, 11, 1, false},  {false, 0, 14, 99, true},
        {false, 0, 15, 1, false}, {false, 1, 99, 14, true}, {false, 1, 1, 15, false},
    };
    for (const Case& kCase : akCases)
    {
        CQuest kQuest = CAppQuestSkeleton::MakeQuest(0);
        kQuest.m_ucTutorial = kCase.m_bTutorial;
        // Set before Build, since the level check gets no quest and can only use what the record
        // holds.
        kQuest.m_kOccur.m_usLv = 10;
        kQuest.m_kOccur.m_iLvType = kCase.m_iLevelKind;
        TableQuestInfo kLevel;
        ASSERT_TRUE(Build(kQuest, kError, kLevel)) << kError;
        // One call does two things: it answers the level fit and loads the dialog. The file named
        // does not exist, which gives "." as the dialog and still marks it as loaded, also in the
        // cases where the level does not fit.
        EXPECT_EQ(kLevel.CheckLevelLoadPreDialog(kCase.m_iLand, kCase.m_iSea, "missing.in_"), kCase.m_bFits)
            << kCase.m_bTutorial << " " << kCase.m_iLand << " " << kCase.m_iSea;
        EXPECT_EQ(kLevel.m_kPreDialog, ".");
        EXPECT_EQ(kLevel.m_ucPreDialogLoaded, 1);
        kLevel.ClearPreDialog();
        EXPECT_EQ(kLevel.m_ucPreDialogLoaded, 0);
    }
}
