// Offers, acceptance and rewards: the reward choice, the reward request and what stops it, party quests, quest
// scrolls' checks in their order, the joint answers and the requests the offers send.
#include "QuestRuntimeFixture.h"

namespace questruntime
{
namespace
{
CQuestInfo RewardQuest(const char* pcCode, std::size_t uiItems, std::uint8_t ucSelectable)
{
    CQuestInfo kInfo = MakeQuest(pcCode, "merchant01", 10);
    kInfo.m_kRewardItems.resize(uiItems);
    kInfo.m_ucSelectableCount = ucSelectable;
    kInfo.m_iRewardMoney = 300;
    return kInfo;
}
} // namespace

TEST_F(QuestRuntimeTest, RewardChoiceAndRequest)
{
    m_pkQuests->SetTalkNpc({"merchant01", 7, 70, CAppQuestSystem::TABLE_MERCHANT});
    struct Case
    {
        std::size_t m_uiItems;
        std::uint8_t m_ucSelectable;
        std::vector<std::uint8_t> m_kCells;
        std::vector<std::string> m_kSent;
        std::vector<std::string> m_kShown;
    };
    const Case akCases[] = {
        {3, 3, {2}, {"130 0 7 70 3 0 1 2"}, {}},       // every item, the selection not looked at
        {3, 1, {0, 2}, {}, {"REWARDITEM_SELEC_MSG1"}}, // two chosen where one is allowed
        {3, 1, {2}, {"130 0 7 70 1 2"}, {}},           // one chosen
        {2, 0, {1}, {"130 0 7 70 0"}, {}},             // nothing to choose
    };
    int iCase = 0;
    for (const Case& kCase : akCases)
    {
        CAppQuestSystem::DestroyInstance();
        m_pkQuests = CAppQuestSystem::GetInstance();
        m_pkQuests->SetTalkNpc({"merchant01", 7, 70, CAppQuestSystem::TABLE_MERCHANT});
        Running(0, Add(RewardQuest("reward01", kCase.m_uiItems, kCase.m_ucSelectable)), true);
        m_kServices.m_kCells = kCase.m_kCells;
        m_kServices.m_kSent.clear();
        m_kServices.m_kShown.clear();
        ASSERT_TRUE(m_pkQuests->ShowRewardForm(0));
        EXPECT_EQ(m_pkQuests->SendReward(), !kCase.m_kSent.empty()) << iCase;
        EXPECT_EQ(m_kServices.m_kSent, kCase.m_kSent) << iCase;
        EXPECT_EQ(m_kServices.m_kShown, kCase.m_kShown) << iCase;
        ++iCase;
    }

    // The reward arrives: money, sound, effect, and the selected slot is forgotten.
    m_kServices.m_kShown.clear();
    m_pkQuests->OnRewardReceived(0);
    EXPECT_EQ(m_kServices.m_kShown, std::vector<std::string>{"MONEYGET_MSG 300"});
    EXPECT_EQ(m_kServices.m_kSounds.back(), "questcomplete");
    EXPECT_EQ(m_kServices.m_iEffects, 1);
    EXPECT_EQ(m_pkQuests->GetSelectedSlot(), CAppQuestSystem::NO_SLOT);
}

// A request that cannot be built sends nothing: no selected slot, a slot without a record, no talk NPC for a quest
// reported at an NPC. A quest both complete and failed is rewarded without an NPC.
TEST_F(QuestRuntimeTest, RewardRequestsThatCannotBeBuiltSendNothing)
{
    const std::uint16_t usQuest = Add(RewardQuest("reward01", 1, 1));
    Running(0, usQuest, true);
    EXPECT_FALSE(m_pkQuests->SendReward());
    m_pkQuests->SetSelectedSlot(5);
    EXPECT_FALSE(m_pkQuests->SendReward());
    m_pkQuests->SetSelectedSlot(0);
    EXPECT_FALSE(m_pkQuests->SendReward()); // no talk NPC
    EXPECT_TRUE(m_kServices.m_kSent.empty());
    m_pkQuests->RecvQuestDownload({});
    Running(0, usQuest, true, true);
    m_pkQuests->SetSelectedSlot(0);
    EXPECT_TRUE(m_pkQuests->SendReward());
    EXPECT_EQ(m_kServices.m_kSent, std::vector<std::string>{"130 0 -1 -1 1 0"});
}

TEST_F(QuestRuntimeTest, AcceptingEachKindOfOffer)
{
    m_kPlayer.m_iLand = 10;
    m_pkQuests->SetTalkNpc({"merchant01", 7, 70, CAppQuestSystem::TABLE_MERCHANT});
    CQuestInfo kParty = MakeQuest("party01", "merchant01", 10);
    kParty.m_ucMustParty = 1;
    const std::uint16_t usParty = Add(kParty);
    const std::uint16_t usPlain = Add(MakeQuest("plain01", "merchant01", 10));

    // The NPC's row offers the quest of that title; a refused party quest keeps the form open.
    m_pkQuests->SetNewQuestRow(0, "Title of party01");
    ASSERT_TRUE(m_pkQuests->OfferNpcQuest(0));
    EXPECT_EQ(m_pkQuests->GetOfferKind(), CAppQuestSystem::OFFER_PARTY);
    m_kServices.m_bPartyAllowed = false;
    EXPECT_FALSE(m_pkQuests->AcceptQuest());
    EXPECT_TRUE(m_pkQuests->IsOfferShown());
    EXPECT_EQ(m_kServices.m_kShown.back(), "PARTYQUEST_GET_FAILURE_MSG1");
    EXPECT_TRUE(m_kServices.m_kSent.empty());
    m_kServices.m_bPartyAllowed = true;
    EXPECT_TRUE(m_pkQuests->AcceptQuest());
    EXPECT_FALSE(m_pkQuests->IsOfferShown());

    m_pkQuests->SetNewQuestRow(1, "Title of plain01");
    ASSERT_TRUE(m_pkQuests->OfferNpcQuest(1));
    EXPECT_EQ(m_pkQuests->GetOfferKind(), CAppQuestSystem::OFFER_NPC);
    m_pkQuests->AcceptQuest();
    EXPECT_FALSE(m_pkQuests->OfferNpcQuest(10));

    // Another player's offer: the answer names the quest; refusing sends reply 0.
    m_kServices.m_kNames[55] = "Ara";
    m_pkQuests->OnPlayerOffer(55, usPlain);
    EXPECT_EQ(m_kServices.m_kShown.back(), "QUEST_COMMONQUESTION_MSG1 Ara Title of plain01");
    m_pkQuests->RefuseQuest();
    EXPECT_EQ(m_kServices.m_kSent,
              (std::vector<std::string>{"10 7 70 " + std::to_string(usParty), "10 7 70 " + std::to_string(usPlain),
                                        "143 0 55 " + std::to_string(usPlain)}));

    // Without a talk NPC nothing is sent.
    m_kServices.m_kSent.clear();
    m_pkQuests->ClearTalkNpc();
    EXPECT_FALSE(m_pkQuests->SendQuestByNPC(usPlain));
    EXPECT_FALSE(m_pkQuests->GiveUp(CAppQuestSystem::NO_SLOT));
    EXPECT_FALSE(m_pkQuests->SendRequestNPCDialog(-1, 70, 0));
    EXPECT_TRUE(m_kServices.m_kSent.empty());
}

// A scroll whose quest runs is reported before the level test; then the level, the cool-down and a second scroll
// quest hunting the same monsters, in that order.
TEST_F(QuestRuntimeTest, QuestScrollChecksComeInOrder)
{
    const auto Scroll = [](const char* pcCode, const char* pcItem, std::uint16_t usLevel)
    {
        CQuestInfo kInfo =
            MakeQuest(pcCode, pcItem, usLevel, {MakeWork(CAppRunningQuest::WORK_HUNT, 5, "Wolves", "wolf")},
                      CQuestInfo::SOURCE_ITEM);
        kInfo.m_iLevelLimitKind = CQuestInfo::LEVEL_LAND;
        kInfo.m_usLevelLimit = 40;
        kInfo.m_kLoots.push_back({"wolf", 10, "pelt"});
        return kInfo;
    };
    const std::uint16_t usHigh = Add(Scroll("scroll01", "item01", 50));
    const std::uint16_t usRunning = Add(Scroll("scroll02", "item02", 10));
    const std::uint16_t usNew = Add(Scroll("scroll03", "item03", 10));
    m_kPlayer.m_iLand = 15;

    Running(1, usHigh);
    EXPECT_FALSE(m_pkQuests->UseQuestScroll({"item01", 1, 2}));
    EXPECT_EQ(m_kServices.m_kShown.back(), "QUEST_DUPLICATE_MSG");
    m_pkQuests->RecvQuestDownload({});
    EXPECT_FALSE(m_pkQuests->UseQuestScroll({"item01", 1, 2}));
    EXPECT_EQ(m_kServices.m_kShown.back(), "box IMPOSSIBLELEVEL_MSG1");

    m_pkQuests->SetCoolTime(usNew, 600.0f);
    EXPECT_FALSE(m_pkQuests->UseQuestScroll({"item03", 1, 2}));
    EXPECT_EQ(m_kServices.m_kShown.back(), "box NOTUSEING_COOLTIME_ITEM_MSG");
    m_pkQuests->ClearCoolTimes();

    Running(2, usRunning);
    EXPECT_FALSE(m_pkQuests->UseQuestScroll({"item03", 1, 2}));
    EXPECT_EQ(m_kServices.m_kShown.back(), "QUEST_SAMEWORKEXIST Title of scroll02");

    m_pkQuests->RecvQuestDownload({});
    EXPECT_TRUE(m_pkQuests->UseQuestScroll({"item03", 4, 9}));
    EXPECT_EQ(m_pkQuests->GetOfferKind(), CAppQuestSystem::OFFER_SCROLL);
    EXPECT_TRUE(m_pkQuests->AcceptQuest());
    EXPECT_EQ(m_kServices.m_kSent, std::vector<std::string>{"12 4 9 " + std::to_string(usNew)});
}

TEST_F(QuestRuntimeTest, ServerAnswersShowTheirMessages)
{
    const std::uint16_t usQuest = Add(MakeQuest("plain01", "merchant01", 10));
    // A joint result for a player out of sight shows nothing.
    m_pkQuests->OnJointResult(0, 77, usQuest);
    EXPECT_TRUE(m_kServices.m_kShown.empty());
    m_kServices.m_kNames[77] = "Bo";
    struct Case
    {
        std::uint32_t m_uiResult;
        const char* pcShown;
    };
    for (const Case& kCase :
         {Case{0, "QUEST_COMMONSUCCESS_MSG2 Bo Title of plain01"},
          Case{1, "QUEST_COMMONREFUSE_MSG1 Bo Title of plain01"}, Case{7, "QUEST_COMMON_ING_MSG1 Bo"},
          Case{11, "TARGETPC_FAR_FROMPC_MSG1 Bo"}, Case{3, "QUEST_COMMONFAILURE_MSG1 Bo"}})
    {
        m_pkQuests->OnJointResult(kCase.m_uiResult, 77, usQuest);
        EXPECT_EQ(m_kServices.m_kShown.back(), kCase.pcShown);
    }
    m_kServices.m_kShown.clear();
    m_pkQuests->OnPartyQuestResult(0);
    m_pkQuests->OnPartyQuestResult(18);
    m_pkQuests->OnPartyQuestResult(20);
    m_pkQuests->OnStartResult(4, false);
    m_pkQuests->OnStartResult(4, true);
    m_pkQuests->OnQuestGetError(3);
    EXPECT_EQ(m_kServices.m_kShown,
              (std::vector<std::string>{"PARTYQUEST_GET_FAILURE_MSG1", "TARGETPC_FAR_FROMPC_MSG1",
                                        "box INVENFULL_COMMON_MSG1", "box QUESTGET_FAILUREMSG1"}));

    // Accepting a tutorial quest sends its tutorial event; ending it removes it.
    const std::uint16_t usTutorial = Add(MakeQuest("seatuto1a", "merchant01", 10));
    ASSERT_TRUE(m_pkQuests->AddQuest(usTutorial, 3));
    EXPECT_EQ(m_kServices.m_kTutorial, std::vector<std::int32_t>{3});
    EXPECT_EQ(m_kServices.m_kShown.back(), "QUESTGET_MSG1 Title of seatuto1a");
    m_pkQuests->RemoveQuest(3);
    EXPECT_EQ(m_pkQuests->FindRunningQuest(3), nullptr);
}
} // namespace questruntime
