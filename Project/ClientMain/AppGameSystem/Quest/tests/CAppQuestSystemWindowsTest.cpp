// The quest windows filled from the running quests: the tree's categories, tags, cut titles and states, the row a
// click names and what its selection shows, the offer form's reward lines and description, the details' works and
// area texts, the goal records against the mini view's capacity, the walk to a quest's goal and the quest index's
// level search. The UI is a recording fake; the data items are the real registry's.
#include "QuestRuntimeFixture.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CAppDataRegistry.h"
#include "CAppFontManager.h"
#include "CAppQuestMiniViewEntry.h"
#include "CAppQuestWindowServices.h"
#include "CAppScalarData.h"
#include "CAppScreenSettings.h"
#include "CAppStructData.h"
#include "CAppTreeData.h"
#include "UIQuestMiniViewManager.h"

namespace questruntime
{
namespace
{
class WindowFake : public CAppQuestWindowServices
{
public:
    bool HasControl(const char*) override { return true; }
    void ShowControl(const char* pcUID, bool bShow) override { m_kShown[pcUID] = bShow; }
    void EnableControl(const char* pcUID, bool bEnable) override { m_kEnabled[pcUID] = bEnable; }
    void SetLineSpacing(const char*, std::int32_t) override {}
    std::int32_t GetVisibleRows(const char*) override { return m_iVisibleRows; }
    // One line per "|"-separated piece: the measurer's breaks are the fake's own.
    std::vector<std::string> BreakLines(const char*, const std::string& kText) override
    {
        std::vector<std::string> kLines;
        std::size_t uiStart = 0;
        for (std::size_t uiAt = kText.find('\n'); uiAt != std::string::npos; uiAt = kText.find('\n', uiStart))
        {
            kLines.push_back(kText.substr(uiStart, uiAt - uiStart));
            uiStart = uiAt + 1;
        }
        kLines.push_back(kText.substr(uiStart));
        return kLines;
    }
    bool GetTreeRows(const char* pcUID, std::int32_t& iTop, std::int32_t& iSelected) override
    {
        iTop = m_kTops[pcUID];
        iSelected = m_kSelected.count(pcUID) ? m_kSelected[pcUID] : -1;
        return true;
    }
    void SelectTreeRow(const char* pcUID, std::int32_t iVisibleRow) override { m_kSelected[pcUID] = iVisibleRow; }
    void GetTreeTextColour(const char*, float afColour[4]) override
    {
        afColour[0] = 0.5f;
        afColour[1] = afColour[2] = afColour[3] = 1.0f;
    }
    std::string GetEditText(const char* pcUID) override { return m_kEdits[pcUID]; }
    void ClearRewardSelection() override {}
    void SetRewardSelectable(std::int32_t iCount) override { m_iSelectable = iCount; }
    bool ShowNpcFace(std::int32_t iTableType, const char* pcCode) override
    {
        m_kFaces.push_back(std::to_string(iTableType) + " " + pcCode);
        return true;
    }
    bool FindMap(const char* pcMapName, std::int32_t& iNumber, std::string& kDisplayName) override
    {
        const auto kFound = m_kMaps.find(pcMapName);
        if (kFound == m_kMaps.end())
            return false;
        iNumber = kFound->second.first;
        kDisplayName = kFound->second.second;
        return true;
    }
    bool IsInLandWorld() override { return m_bLand; }
    void NavigateTo(const char* pcMapName, float fX, float fY) override
    {
        m_kWalks.push_back(std::string(pcMapName) + " " + std::to_string(int(fX)) + " " + std::to_string(int(fY)));
    }
    void ShowQuestMapMarks(std::uint16_t usSlot, bool bShow) override
    {
        m_kMarks.push_back(std::to_string(usSlot) + (bShow ? " on" : " off"));
    }

    std::map<std::string, bool> m_kShown, m_kEnabled;
    std::map<std::string, std::int32_t> m_kTops, m_kSelected;
    std::map<std::string, std::string> m_kEdits;
    std::map<std::string, std::pair<std::int32_t, std::string>> m_kMaps;
    std::vector<std::string> m_kFaces, m_kWalks, m_kMarks;
    std::int32_t m_iVisibleRows = 10;
    std::int32_t m_iSelectable = -1;
    bool m_bLand = true;
};

std::string Text(const char* pcItem)
{
    const CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->Find(pcItem);
    return pkItem && pkItem->GetDataType() == eSTRING ? static_cast<const CAppStringData*>(pkItem)->GetText()
                                                      : std::string("<none>");
}

std::int32_t Number(const char* pcItem)
{
    const CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->Find(pcItem);
    return pkItem && (pkItem->GetDataType() == eINT || pkItem->GetDataType() == eUINT)
               ? static_cast<const CAppNumericData*>(pkItem)->GetInt()
               : -99;
}

// The tree's lines as "node text" and "  tag|title|state|tick".
std::vector<std::string> TreeLines(const char* pcItem)
{
    std::vector<std::string> kLines;
    const auto* pkTree = static_cast<const CAppTreeData*>(CAppDataRegistry::GetInstance()->Find(pcItem));
    const auto Str = [](const CAppStructData* pkRow, std::uint32_t i)
    { return std::string(static_cast<const CAppStringData*>(pkRow->GetMember(i))->GetText()); };
    for (std::uint32_t n = 0; pkTree && n < pkTree->GetNodeCount(); ++n)
    {
        const CAppTreeNodeData* pkNode = pkTree->GetNodeAt(n);
        kLines.push_back(Str(pkNode->GetHeader(), 1));
        for (std::uint32_t r = 0; r < pkNode->GetRowCount(); ++r)
        {
            const CAppStructData* pkRow = pkNode->GetRow(r);
            std::string kLine = "  " + Str(pkRow, 1) + "|" + Str(pkRow, 2) + "|" + Str(pkRow, 3);
            if (pkRow->GetMemberCount() > 4)
                kLine += static_cast<const CAppBoolData*>(pkRow->GetMember(4))->GetValue() ? "|x" : "|";
            kLines.push_back(kLine);
        }
    }
    return kLines;
}

std::vector<std::string> ListLines(const char* pcItem)
{
    std::vector<std::string> kLines;
    const auto* pkList = static_cast<const CAppStructListData*>(CAppDataRegistry::GetInstance()->Find(pcItem));
    for (std::uint32_t i = 0; pkList && i < pkList->GetCount(); ++i)
        kLines.push_back(static_cast<const CAppStringData*>(pkList->GetAt(i)->GetMember(0))->GetText());
    return kLines;
}
} // namespace

class QuestWindowsTest : public QuestRuntimeTest
{
protected:
    void SetUp() override
    {
        // The registries exist before the quest system, which makes its items.
        CreateDataRegistries();
        QuestRuntimeTest::SetUp();
        CAppQuestSystem::SetWindowServices(&m_kWindows);
        LoadStrings({"COMPLETE\tDone", "FAILURE\tFailed", "QUESTSHELL\tScrolls", "GOAL\tGoal", "REWARDITEM\tItems",
                     "COMPENSATION_SELET\tChoose", "REWARD_SELECTCOUNT\tChoose &<n>\tn=%d",
                     "COMBATEXPGET_DB\tExp &<e>\te=%d", "NAVALCOMBATGET_DB\tSea exp &<e>\te=%d",
                     "MONEYGET_DB\tMoney &<m>\tm=%s"});
        m_kWindows.m_kMaps["town_a"] = {3, "Harbour Town"};
        m_kWindows.m_kMaps["field_b"] = {1, "Green Field"};
    }
    void TearDown() override
    {
        CAppQuestSystem::SetWindowServices(nullptr);
        UIQuestMiniViewManager::DestroyInstance();
        CAppScreenSettings::DestroyInstance();
        CAppFontManager::DestroyInstance();
        QuestRuntimeTest::TearDown();
        DestroyDataRegistries();
    }
    std::uint16_t AddAt(const char* pcCode, const char* pcArea, std::uint16_t usLevel,
                        std::int32_t iSource = CQuestInfo::SOURCE_NPC, std::vector<CQuestWork> kWorks = {})
    {
        CQuestInfo kInfo = MakeQuest(pcCode, "menpc01", usLevel, std::move(kWorks), iSource);
        kInfo.m_kSourceArea = pcArea;
        return Add(kInfo);
    }

    WindowFake m_kWindows;
};

// Categories: scrolls first, then the known maps by number under their display names, then a map the table does
// not know under its own name; quests by level inside. Tags, cut titles (21 bytes whole, 22 cut), and the state
// column, where "complete" wins over "failed".
TEST_F(QuestWindowsTest, TheTreeGroupsQuestsByAreaWithTheirTagsTitlesAndStates)
{
    CQuestInfo kLong = MakeQuest("long01", "menpc01", 30);
    kLong.m_kSourceArea = "town_a";
    kLong.m_kTitle = "ABCDEFGHIJKLMNOPQRSTUV"; // 22 bytes
    CQuestInfo kExact = MakeQuest("exact01", "menpc01", 20);
    kExact.m_kSourceArea = "town_a";
    kExact.m_kTitle = "ABCDEFGHIJKLMNOPQRSTU"; // 21 bytes
    kExact.m_ucMustParty = 1;
    CQuestInfo kKorean = MakeQuest("korean01", "menpc01", 25);
    kKorean.m_kSourceArea = "town_a";
    kKorean.m_kTitle = "ABCDEFGHIJKLMNOPQRST\xB0\xA1X"; // a double-byte character across byte 21
    const std::uint16_t usLong = Add(kLong), usExact = Add(kExact), usKorean = Add(kKorean);
    const std::uint16_t usField = AddAt("field01", "field_b", 5);
    const std::uint16_t usScroll = AddAt("scroll01", "", 7, CQuestInfo::SOURCE_ITEM);
    const std::uint16_t usLost = AddAt("lost01", "nowhere", 9);

    Running(1, usLong, true, true);
    Running(2, usExact);
    Running(3, usKorean, false, true);
    Running(4, usField);
    Running(5, usScroll);
    Running(6, usLost);
    m_pkQuests->SetJointCount(usField, 3);
    m_pkQuests->FillQuestTree(CAppQuestSystem::NO_SLOT);

    const std::vector<std::string> kExpected = {"Scrolls",
                                                "  |Title of scroll01||",
                                                "Green Field",
                                                "  [2]|Title of field01||",
                                                "Harbour Town",
                                                "  [P]|ABCDEFGHIJKLMNOPQRSTU||",
                                                "  |ABCDEFGHIJKLMNOPQRST...|Failed|",
                                                "  |ABCDEFGHIJKLMNOPQRSTU...|Done|",
                                                "nowhere",
                                                "  |Title of lost01||"};
    EXPECT_EQ(TreeLines("DID_QUEST_TREELIST"), kExpected);
    EXPECT_EQ(Text("DID_QUEST_PCUITOTALCNT"), "6");
}

// A row counts from the top visible line: with the tree scrolled by two, visible row 1 is line 3. The selection
// shows the quest's details and sets its buttons; a category row clears them.
TEST_F(QuestWindowsTest, ARowNamesTheQuestBelowTheScrolledTopAndItsSelectionShowsTheDetails)
{
    CQuestWork kWork = MakeWork(CAppRunningQuest::WORK_HUNT, 5, "Wolves", "wolf");
    kWork.m_kPosMap = "_NO_USE";
    CQuestWork kMeet = MakeWork(CAppRunningQuest::WORK_MEET_NPC, 1, "Meet the smith", "smith01");
    const std::uint16_t usA = AddAt("qa", "town_a", 10, CQuestInfo::SOURCE_NPC, {kWork, kMeet});
    const std::uint16_t usB = AddAt("qb", "town_a", 12);
    const std::uint16_t usC = AddAt("qc", "field_b", 3);
    Running(7, usA, true, false);
    Running(8, usB);
    Running(9, usC);
    m_pkQuests->SetWorkCount(7, 0, 4);
    m_pkQuests->FillQuestTree(CAppQuestSystem::NO_SLOT);
    // Lines: 0 Green Field, 1 qc, 2 Harbour Town, 3 qa, 4 qb.
    m_kWindows.m_kTops["UID_PCQUEST_TREEFORM"] = 2;
    m_pkQuests->SelectQuestTreeRow(1);
    EXPECT_EQ(m_pkQuests->GetTreeSelectedSlot(), 7);
    EXPECT_EQ(m_kWindows.m_kSelected["UID_PCQUEST_TREEFORM"], 1);
    EXPECT_EQ(Text("DID_QUEST_PCUITITLE"), "Title of qa");
    EXPECT_EQ(Text("DID_PCUIWORKSTRING1"), "Wolves 4/5");
    EXPECT_EQ(Text("DID_PCUIWORKSTRING2"), "Meet the smith");
    EXPECT_EQ(Text("DID_PCUIWORKSTRING3"), "");
    EXPECT_EQ(Text("DID_QUEST_PCUIWORKAREAINFO1"), "");
    EXPECT_EQ(Number("DID_QUEST_PCUIWORKCOUNT1"), 4);
    EXPECT_EQ(Text("DID_QUEST_LEVEL"), "10");
    EXPECT_FALSE(m_kWindows.m_kEnabled["UID_PCQUESTUIFORM_CLOSEDBT"]); // complete
    EXPECT_TRUE(m_kWindows.m_kEnabled["UID_SELECTQUEST_AUTOMOVE_BT"]);
    EXPECT_EQ(m_kWindows.m_kFaces.back(), "2 menpc01"); // "me" names a merchant
    EXPECT_EQ(m_pkQuests->GetOfferPosition(), usA);

    // A server's change refreshes the windows: the selection keeps its quest and shows the new counter, and no
    // reward form an NPC opened is hidden by it.
    m_kServices.m_kForms.clear();
    m_pkQuests->RefreshWindows(CAppQuestSystem::NO_SLOT);
    EXPECT_EQ(m_pkQuests->GetTreeSelectedSlot(), 7);
    m_pkQuests->SetWorkCount(8, 0, 0);
    m_pkQuests->RefreshWindows(CAppQuestSystem::NO_SLOT);
    EXPECT_EQ(Text("DID_QUEST_PCUITITLE"), "Title of qa");
    EXPECT_TRUE(m_kServices.m_kForms.empty());

    m_pkQuests->SelectQuestTreeRow(0); // line 2, the category
    EXPECT_EQ(m_pkQuests->GetTreeSelectedSlot(), CAppQuestSystem::NO_SLOT);
    EXPECT_EQ(Text("DID_QUEST_PCUITITLE"), "");
    EXPECT_FALSE(m_kWindows.m_kShown["UID_RQUESTNPC_FACE"]);

    // A refill with a slot selects that quest's row wherever the tree stands.
    m_kWindows.m_kTops["UID_PCQUEST_TREEFORM"] = 0;
    m_pkQuests->FillQuestTree(8);
    EXPECT_EQ(m_pkQuests->GetTreeSelectedSlot(), 8);
    EXPECT_EQ(m_kWindows.m_kSelected["UID_PCQUEST_TREEFORM"], 4);
}

// Money without experience takes the first reward line; with both, experience first. A partial choice names its
// count; the description joins the goal and the work lines.
TEST_F(QuestWindowsTest, TheOfferFormPutsMoneyOnTheFirstLineWithoutExperience)
{
    CQuestInfo kMoney = MakeQuest("money01", "menpc01", 5, {MakeWork(CAppRunningQuest::WORK_HUNT, 3, "Rats", "rat")});
    kMoney.m_iRewardMoney = 1500;
    kMoney.m_kDescription = "Clear the cellar.";
    kMoney.m_kRewardItems.resize(3);
    kMoney.m_ucSelectableCount = 1;
    m_pkQuests->FillQuestOfferForm(kMoney);
    EXPECT_EQ(Text("DID_QUEST_REWARD1"), "Money 1500");
    EXPECT_EQ(Text("DID_QUEST_REWARD2"), "");
    EXPECT_EQ(Text("DID_QUEST_REWARDITEMSTRING"), "Choose");
    EXPECT_EQ(Text("DID_QUEST_REWARDITEMCOUNTSTRING"), "Choose 1");
    EXPECT_EQ(m_kWindows.m_iSelectable, 1);
    EXPECT_FALSE(m_kWindows.m_kShown["UID_REWARDITEM_TEXT"]);
    EXPECT_EQ(Text("DID_WORKSTRING1"), "Rats 0/3");
    EXPECT_EQ(Number("DID_QUEST_WORKMAXCOUNT1"), 3);
    const std::vector<std::string> kDescription = {"Clear the cellar.", " ", "Goal", "Rats 0/3 ", " ", " "};
    EXPECT_EQ(ListLines("DID_QUEST_GETDESC_DATA"), kDescription);

    CQuestInfo kBoth = kMoney;
    kBoth.m_iRewardExp = 40;
    kBoth.m_iRewardExpKind = CQuestInfo::LEVEL_SEA;
    kBoth.m_ucSelectableCount = 3;
    m_pkQuests->FillQuestOfferForm(kBoth);
    EXPECT_EQ(Text("DID_QUEST_REWARD1"), "Sea exp 40");
    EXPECT_EQ(Text("DID_QUEST_REWARD2"), "Money 1500");
    EXPECT_EQ(Text("DID_QUEST_REWARDITEMSTRING"), "Items");
    EXPECT_TRUE(m_kWindows.m_kShown["UID_REWARDITEM_TEXT"]);
}

// The goal records against the mini view's capacity at a 1024-pixel-high screen (8): the ninth request is refused
// with "QUESTGOALRECORDLIMIT"; the server's answers append and remove entries and the tree ticks them.
TEST_F(QuestWindowsTest, TheNinthGoalRecordAtA1024PixelScreenIsRefused)
{
    CAppScreenSettings::GetInstance()->m_uiScreenHeight = 1024;
    UIQuestMiniViewManager* pkMiniView = UIQuestMiniViewManager::GetInstance();
    for (std::uint8_t i = 0; i < 9; ++i)
        Running(i, AddAt(("mv" + std::to_string(i)).c_str(), "town_a", 10 + i));
    for (std::uint8_t i = 0; i < 8; ++i)
    {
        ASSERT_TRUE(m_pkQuests->ToggleMiniView(i));
        m_pkQuests->SetMiniView(i, true);
        EXPECT_EQ(m_pkQuests->FindRunningQuest(i)->m_uiMiniView, i + 1u);
    }
    m_kServices.m_kSent.clear();
    EXPECT_FALSE(m_pkQuests->ToggleMiniView(8));
    EXPECT_TRUE(m_kServices.m_kSent.empty());
    EXPECT_EQ(m_kServices.m_kShown.back(), "QUESTGOALRECORDLIMIT");

    // A quest in the mini view leaves it; the entry goes, the others keep their places.
    EXPECT_TRUE(m_pkQuests->ToggleMiniView(2));
    EXPECT_EQ(m_kServices.m_kSent.back(), "135 2 0");
    m_pkQuests->SetMiniView(2, false);
    EXPECT_EQ(m_pkQuests->FindRunningQuest(2)->m_uiMiniView, 0u);
    EXPECT_EQ(pkMiniView->GetEntry(2), nullptr);
    ASSERT_NE(pkMiniView->GetEntry(3), nullptr);
    // The world map follows: each answer shows or removes the quest's goal markers.
    ASSERT_EQ(m_kWindows.m_kMarks.size(), 9u);
    EXPECT_EQ(m_kWindows.m_kMarks.front(), "0 on");
    EXPECT_EQ(m_kWindows.m_kMarks.back(), "2 off");
    m_pkQuests->FillQuestTree(CAppQuestSystem::NO_SLOT);
    const std::vector<std::string> kLines = TreeLines("DID_QUEST_TREELIST");
    ASSERT_EQ(kLines.size(), 10u);
    EXPECT_EQ(kLines[1].substr(kLines[1].size() - 2), "|x");
    EXPECT_EQ(kLines[3].back(), '|');
    // A removed quest takes its entry with it.
    m_pkQuests->RemoveQuest(3);
    EXPECT_EQ(pkMiniView->GetEntry(3), nullptr);
}

// Goal records switched in and out take the first slot a quest left: two quests toggled over and over keep the
// mini view at two slots, and each quest's position names its own entry.
TEST_F(QuestWindowsTest, GoalRecordsSwitchedInAndOutReuseTheSlotsTheyLeft)
{
    UIQuestMiniViewManager* pkMiniView = UIQuestMiniViewManager::GetInstance();
    for (std::uint8_t i = 0; i < 3; ++i)
        Running(i, AddAt(("mr" + std::to_string(i)).c_str(), "town_a", 10 + i));
    for (int iRound = 0; iRound < 5; ++iRound)
    {
        m_pkQuests->SetMiniView(0, true);
        m_pkQuests->SetMiniView(1, true);
        m_pkQuests->SetMiniView(0, false);
        m_pkQuests->SetMiniView(1, false);
    }
    EXPECT_LE(pkMiniView->GetCount(), 2);
    m_pkQuests->SetMiniView(1, true);
    m_pkQuests->SetMiniView(2, true);
    m_pkQuests->SetMiniView(1, false);
    m_pkQuests->SetMiniView(0, true);
    EXPECT_LE(pkMiniView->GetCount(), 2);
    for (std::uint16_t usSlot : {0, 2})
    {
        const std::uint32_t uiPosition = m_pkQuests->FindRunningQuest(usSlot)->m_uiMiniView;
        ASSERT_GT(uiPosition, 0u);
        const auto* pkEntry =
            static_cast<const CAppQuestMiniViewEntry*>(pkMiniView->GetEntry(static_cast<std::int32_t>(uiPosition) - 1));
        ASSERT_NE(pkEntry, nullptr);
        EXPECT_EQ(pkEntry->GetKey(), static_cast<std::int16_t>(usSlot));
    }
}

// The walk goes to the first open work; a finished quest, another world and a category line do not walk.
TEST_F(QuestWindowsTest, AutoMoveWalksToTheFirstOpenWork)
{
    CQuestWork kFirst = MakeWork(CAppRunningQuest::WORK_HUNT, 1, "Boar", "boar");
    kFirst.m_kPosMap = "field_b";
    CQuestWork kSecond = MakeWork(CAppRunningQuest::WORK_HUNT, 1, "Wolf", "wolf");
    kSecond.m_kPosMap = "town_a";
    kSecond.m_fPosX = 120.0f;
    kSecond.m_fPosY = 80.0f;
    Running(1, AddAt("walk01", "town_a", 10, CQuestInfo::SOURCE_NPC, {kFirst, kSecond}));
    Running(2, AddAt("walk02", "town_a", 11), true);
    m_pkQuests->SetWorkPass(1, 0, 1);
    m_pkQuests->AutoMoveToQuest(0); // the category
    m_pkQuests->AutoMoveToQuest(1);
    EXPECT_EQ(m_kWindows.m_kWalks, std::vector<std::string>{"town_a 120 80"});
    m_pkQuests->AutoMoveToQuest(2);
    EXPECT_EQ(m_kServices.m_kShown.back(), "NAVI_MOVEFINISH_MSG");
    m_kWindows.m_bLand = false;
    m_pkQuests->AutoMoveToQuest(1);
    EXPECT_EQ(m_kServices.m_kShown.back(), "ERR_WRONGAREA");
    EXPECT_EQ(m_kWindows.m_kWalks.size(), 1u);
}

// The level search's edits: an empty second bound is 99, bounds in the wrong order are swapped, two empty edits
// search nothing. Running and finished quests are left out of the index; the index groups by level.
TEST_F(QuestWindowsTest, TheLevelSearchReadsItsBoundsAndLeavesKnownQuestsOut)
{
    std::vector<CQuestInfo> kList;
    for (std::uint16_t usLevel : {10, 20, 30, 40, 40, 99})
        kList.push_back(MakeQuest(("ix" + std::to_string(kList.size())).c_str(), "menpc01", usLevel));
    kList[4].m_kTitle = "Running one";
    kList.push_back(MakeQuest("ixgu", "menpc01", 35));
    kList.back().m_acSubClass[0] = 'S'; // another class only
    Running(1, Add(kList[4]));
    m_pkQuests->SetClientQuestList(kList);

    struct Case
    {
        const char* pcFirst;
        const char* pcEnd;
        std::vector<std::uint16_t> kLevels;
    };
    const Case akCases[] = {
        {"30", "", {30, 40, 99}},
        {"40", "20", {20, 30, 40}},
        {"", "15", {10}},
    };
    for (const Case& kCase : akCases)
    {
        m_kWindows.m_kEdits["UID_QUESTINDEX_LEVELSEARCH_FIRST_EDIT"] = kCase.pcFirst;
        m_kWindows.m_kEdits["UID_QUESTINDEX_LEVELSEARCH_END_EDIT"] = kCase.pcEnd;
        m_pkQuests->SearchByLevelEdits();
        std::vector<std::uint16_t> kLevels;
        for (const CQuestInfo* pkInfo : m_pkQuests->GetIndexResults())
            kLevels.push_back(pkInfo->m_usLevel);
        EXPECT_EQ(kLevels, kCase.kLevels) << kCase.pcFirst << "-" << kCase.pcEnd;
    }
    // Both edits empty: the results stay.
    m_kWindows.m_kEdits.clear();
    m_pkQuests->SearchByLevelEdits();
    EXPECT_EQ(m_pkQuests->GetIndexResults().size(), 1u);

    m_pkQuests->SearchAllLevels();
    const std::vector<std::string> kTree = {"lv 10", "  |Title of ix0|", "lv 20", "  |Title of ix1|",
                                            "lv 30", "  |Title of ix2|", "lv 40", "  |Title of ix3|",
                                            "lv 99", "  |Title of ix5|"};
    EXPECT_EQ(TreeLines("DID_QUEST_TREEINDEX"), kTree);
    // Row 3 is level 20's quest: its details show with counters 0.
    m_pkQuests->ShowIndexDetails(3);
    EXPECT_EQ(Text("DID_QUEST_PCUITITLE"), "Title of ix1");
    m_pkQuests->ShowIndexDetails(2);
    EXPECT_EQ(Text("DID_QUEST_PCUITITLE"), "");
}
} // namespace questruntime

namespace questruntime
{
// The download's mini-view positions place the entries at the game UI's set-up; a position another quest holds
// already, or a hostile one far beyond any screen, is appended instead, so no entry is lost and the slot array stays
// small.
TEST_F(QuestWindowsTest, TheDownloadsGoalRecordsArePlacedWithoutLosingOneOrGrowingWithoutBound)
{
    UIQuestMiniViewManager* pkMiniView = UIQuestMiniViewManager::GetInstance();
    std::vector<CAppQuestDownEntry> kEntries(3);
    const std::uint32_t auiPositions[] = {2, 2, 4000000000u};
    for (std::uint8_t i = 0; i < 3; ++i)
    {
        kEntries[i].m_ucSlot = i;
        kEntries[i].m_usQuest = AddAt(("dl" + std::to_string(i)).c_str(), "town_a", 5);
        kEntries[i].m_uiMiniView = auiPositions[i];
    }
    m_pkQuests->RecvQuestDownload(kEntries);
    m_pkQuests->BindQuestWindows();
    EXPECT_LE(pkMiniView->GetCount(), 4);
    std::vector<std::uint32_t> kPositions;
    for (std::uint8_t i = 0; i < 3; ++i)
    {
        const std::uint32_t uiPosition = m_pkQuests->FindRunningQuest(i)->m_uiMiniView;
        kPositions.push_back(uiPosition);
        ASSERT_GT(uiPosition, 0u);
        const auto* pkEntry =
            static_cast<const CAppQuestMiniViewEntry*>(pkMiniView->GetEntry(static_cast<std::int32_t>(uiPosition) - 1));
        ASSERT_NE(pkEntry, nullptr) << int(i);
        EXPECT_EQ(pkEntry->GetSlot(), i);
    }
    EXPECT_EQ(kPositions, (std::vector<std::uint32_t>{2, 3, 4}));
    // The set-up hid the window and selected the tree's first quest (visible row 1): of equal levels "dl1" sorts
    // first ("0" is not a digit 1-9, so "dl0" sorts by its character code, last).
    EXPECT_FALSE(m_kWindows.m_kShown["UID_QUESTVIEW"]);
    EXPECT_EQ(m_pkQuests->GetTreeSelectedSlot(), 1);
}
} // namespace questruntime
