// The quest runtime's running quests as the server reports them: the download's counters and pass flags, work
// counters and their centre messages, hostile work indexes, the time limit's count-down, the level gap and the
// store's condition answers, the repeat list, cool-down texts and the list helpers.
#include "QuestRuntimeFixture.h"

#include <cstring>

namespace questruntime
{
// A completed quest's counters are clamped to its works and every work passes; an open quest keeps the server's
// counter and passes the works it reached.
TEST_F(QuestRuntimeTest, DownloadClampsACompletedQuestAndKeepsAnOpenOne)
{
    const std::uint16_t usQuest = Add(MakeQuest("hunt01", "merchant01", 10,
                                                {MakeWork(CAppRunningQuest::WORK_HUNT, 10, "Wolves", "wolf"),
                                                 MakeWork(CAppRunningQuest::WORK_HUNT, 5, "Bears", "bear")}));
    struct Case
    {
        std::uint8_t m_ucComplete;
        std::uint16_t m_usFirst;
        std::uint8_t m_aucPass[3];
    };
    for (const Case& kCase : {Case{1, 10, {1, 1, 1}}, Case{0, 12, {1, 0, 0}}})
    {
        CAppQuestDownEntry kEntry;
        kEntry.m_ucSlot = 4;
        kEntry.m_usQuest = usQuest;
        kEntry.m_ausCounts[0] = 12;
        kEntry.m_ausCounts[1] = 2;
        kEntry.m_ucComplete = kCase.m_ucComplete;
        // An entry for a quest the store does not hold is skipped.
        CAppQuestDownEntry kUnknown;
        kUnknown.m_ucSlot = 5;
        kUnknown.m_usQuest = 999;
        m_pkQuests->RecvQuestDownload({kEntry, kUnknown});
        ASSERT_EQ(m_pkQuests->GetRunningQuestCount(), 1);
        const CAppRunningQuest* pkQuest = m_pkQuests->FindRunningQuest(4);
        ASSERT_NE(pkQuest, nullptr);
        EXPECT_EQ(pkQuest->m_ausCounts[0], kCase.m_usFirst) << int(kCase.m_ucComplete);
        EXPECT_EQ(pkQuest->m_ausCounts[1], 2);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pkQuest->m_aucPass[i], kCase.m_aucPass[i]) << int(kCase.m_ucComplete) << " work " << i;
    }
    // A second quest for a taken slot is refused; the first stays.
    const std::uint16_t usOther = Add(MakeQuest("hunt02", "merchant01", 10));
    EXPECT_FALSE(m_pkQuests->AddQuest(usOther, 4));
    EXPECT_EQ(m_pkQuests->FindRunningQuest(4)->m_usPosition, usQuest);
}

TEST_F(QuestRuntimeTest, WorkCountersAreClampedAndAnnounceCompletionOnce)
{
    LoadStrings({"COMPLETE\tdone"});
    const std::uint16_t usQuest =
        Add(MakeQuest("hunt01", "merchant01", 10,
                      {MakeWork(CAppRunningQuest::WORK_HUNT, 5, "Wolves", "wolf"),
                       MakeWork(CAppRunningQuest::WORK_MEET_NPC, 1, "Meet the smith", "smith01"),
                       MakeWork(CAppRunningQuest::WORK_COLLECT, 3, "Herbs", "herb")}));
    ASSERT_TRUE(m_pkQuests->AddQuest(usQuest, 2));
    m_kServices.m_kCentre.clear();

    m_pkQuests->SetWorkCount(2, 0, 3);
    m_pkQuests->SetWorkCount(2, 0, 7);
    m_pkQuests->SetWorkCount(2, 0, 9);
    m_pkQuests->SetWorkCount(2, 1, 1);
    m_pkQuests->SetWorkCount(2, 2, 4); // collected items are not clamped
    EXPECT_EQ(m_kServices.m_kCentre, (std::vector<std::string>{"Wolves 3/5", "Wolves 5/5 (done)",
                                                               "Meet the smith (done)", "Herbs 4/3 (done)"}));
    const CAppRunningQuest* pkQuest = m_pkQuests->FindRunningQuest(2);
    EXPECT_EQ(pkQuest->m_ausCounts[0], 5);
    EXPECT_EQ(pkQuest->m_ausCounts[2], 4);

    // Hostile work indexes and unknown slots change nothing and show nothing.
    m_kServices.m_kCentre.clear();
    for (std::int32_t iWork : {3, 255, -1})
    {
        m_pkQuests->SetWorkCount(2, iWork, 1);
        m_pkQuests->SetWorkPass(2, iWork, 1);
    }
    m_pkQuests->SetWorkCount(9, 0, 1);
    EXPECT_TRUE(m_kServices.m_kCentre.empty());
    EXPECT_TRUE(m_kServices.m_kMapMarks.empty());
    EXPECT_EQ(std::memcmp(pkQuest->m_aucPass, "\0\0\0", 3), 0);

    m_pkQuests->SetWorkPass(2, 1, 1);
    EXPECT_EQ(pkQuest->m_aucPass[1], 1);
    EXPECT_EQ(m_kServices.m_kMapMarks, std::vector<std::string>{"hunt01 1"});
}

// 90.5 s: one minute announced, then the one-minute and 30-second messages once, then one a second from 10 to 0.
TEST_F(QuestRuntimeTest, TimeLimitCountsDownWithItsAnnouncements)
{
    m_pkQuests->SetLimitTime(90500);
    EXPECT_EQ(m_kServices.m_kShown, std::vector<std::string>{"QUEST_LIMITTIME_MINUTE 1"});
    m_kServices.m_kShown.clear();
    for (int i = 0; i < 400; ++i)
        m_pkQuests->Update(0.25f);
    std::vector<std::string> kExpected = {"QUEST_LIMITTIME_MINUTE 1", "QUEST_LIMITTIME_SECOND 30"};
    for (int iSecond = 10; iSecond >= 0; --iSecond)
        kExpected.push_back("QUEST_LIMITTIME_SECOND " + std::to_string(iSecond));
    EXPECT_EQ(m_kServices.m_kShown, kExpected);
    EXPECT_EQ(m_pkQuests->GetLimitTotal(), 0.0f);
    // Setting no escort NPC clears the limit.
    m_pkQuests->SetLimitTime(5000);
    m_pkQuests->SetEscortNpc(-1);
    EXPECT_EQ(m_pkQuests->GetLimitTotal(), 0.0f);
}

TEST_F(QuestRuntimeTest, LevelGapAndLevelConditionFollowTheirTables)
{
    struct Gap
    {
        std::int32_t m_iPlayer, m_iQuest, m_iRange, m_iGap;
    };
    for (const Gap& kCase :
         {Gap{20, 20, 10, 0}, Gap{28, 20, 10, 0}, Gap{29, 20, 10, 4}, Gap{10, 20, 10, 1}, Gap{9, 20, 10, 4}})
        EXPECT_EQ(CAppQuestSystem::ClassifyLevelGap(kCase.m_iPlayer, kCase.m_iQuest, kCase.m_iRange), kCase.m_iGap)
            << kCase.m_iPlayer << " for " << kCase.m_iQuest;

    // Slot 1 with Q = 5: past level 100 the upper bound gives way up to Q levels above 100.
    const CQuestInfo kInfo = MakeQuest("low01", "merchant01", 5);
    for (const auto& [iLevel, bMet] : std::vector<std::pair<int, bool>>{{200, false}, {100, true}, {105, true}})
    {
        m_kPlayer.m_iLand = iLevel;
        EXPECT_EQ(m_pkQuests->IsLevelConditionMet(kInfo, 0, false), bMet) << iLevel;
    }
}

// The history counts against a repeatable quest: three runs of a three-times quest refuse a fourth.
TEST_F(QuestRuntimeTest, HistoryDecidesRepeatsPredecessorsAndRunningQuests)
{
    CQuestInfo kRepeat = MakeQuest("daily01", "merchant01", 10);
    kRepeat.m_iRepeatCount = 3;
    const std::uint16_t usRepeat = Add(kRepeat);
    const CQuestInfo& kStored = *m_pkQuests->GetQuestInfo(usRepeat);
    m_pkQuests->RecvAddHistory(usRepeat, 2);
    EXPECT_TRUE(m_pkQuests->CanRepeat(kStored));
    m_pkQuests->RecvAddHistory(usRepeat, 3);
    EXPECT_FALSE(m_pkQuests->CanRepeat(kStored));
    EXPECT_EQ(m_pkQuests->CheckQuestConditions(&kStored, false), CQuestInfoMgr::eConditionRepeat);
    EXPECT_TRUE(m_pkQuests->IsQuestDone("daily01"));
    EXPECT_TRUE(m_pkQuests->IsPredecessorDone(kStored));
    // The download's history replaces the kept one.
    m_pkQuests->RecvHistoryDownload({{usRepeat, 1}, {40, 2}});
    EXPECT_TRUE(m_pkQuests->CanRepeat(kStored));
    EXPECT_EQ(m_pkQuests->GetHistoryCount(40), 2);
    m_pkQuests->RecvHistoryDownload({});
    EXPECT_FALSE(m_pkQuests->IsQuestDone("daily01"));

    const std::uint16_t usOther = Add(MakeQuest("hunt01", "merchant01", 10));
    const CQuestInfo* pkOther = m_pkQuests->GetQuestInfo(usOther);
    EXPECT_TRUE(m_pkQuests->IsAvailable(*pkOther));
    Running(1, usOther);
    EXPECT_FALSE(m_pkQuests->IsAvailable(*pkOther));
    EXPECT_EQ(m_pkQuests->CheckStartByCode("hunt01"), CQuestInfoMgr::eConditionUnavailable);
    EXPECT_EQ(m_pkQuests->CheckStartByCode("nothing"), CQuestInfoMgr::eConditionNoRecord);
}

TEST_F(QuestRuntimeTest, CoolDownsShowTheirRemainingTimeAndEnd)
{
    LoadStrings({"MARKET_LEFTDAY\t&<hour>h&<min>m\thour=%d min=%d", "MARKET_LEFTDAY4\t&<min>m\tmin=%d",
                 "MARKET_LEFTDAY6\tunder a minute", "NONE1\tnone"});
    struct Case
    {
        float m_fSeconds;
        const char* pcText;
    };
    for (const Case& kCase : {Case{3725.0f, "1h62m"}, Case{125.0f, "2m"}, Case{59.0f, "under a minute"},
                              Case{0.0f, "none"}, Case{-3.0f, "none"}, Case{4294967295.0f, "1193046h71582788m"}})
        EXPECT_EQ(CAppQuestCoolTime::FormatRemaining(kCase.m_fSeconds), kCase.pcText) << kCase.m_fSeconds;

    // The download's repeat list: entries read within the payload, a count past its end bounded.
    const unsigned char aucEntries[] = {3, 0, 90, 0, 0, 0, 4, 0, 2, 0, 0, 0, 5, 0};
    m_pkQuests->SetRepeatQuests(20, reinterpret_cast<const char*>(aucEntries), sizeof aucEntries);
    ASSERT_NE(m_pkQuests->FindCoolTime(3), nullptr);
    ASSERT_NE(m_pkQuests->FindCoolTime(4), nullptr);
    EXPECT_EQ(m_pkQuests->FindCoolTime(5), nullptr);
    EXPECT_EQ(m_pkQuests->FindCoolTime(3)->GetText(), "1m");
    // Entries below one second left go.
    m_pkQuests->Update(1.5f);
    EXPECT_EQ(m_pkQuests->FindCoolTime(4), nullptr);
    EXPECT_FLOAT_EQ(m_pkQuests->FindCoolTime(3)->GetRemaining(), 88.5f);
    EXPECT_EQ(m_pkQuests->FindCoolTime(3)->GetText(), "1m");
}

TEST_F(QuestRuntimeTest, RunningQuestQueries)
{
    struct Case
    {
        const char* pcCode;
        std::int32_t iType;
    };
    for (const Case& kCase :
         {Case{"guard01", 4}, Case{"merchant01", 2}, Case{"czbaker", 5}, Case{"xx", 10}, Case{"g", 10}})
        EXPECT_EQ(CAppRunningQuest::ObjectTypeOfCode(kCase.pcCode), kCase.iType) << kCase.pcCode;

    // (kill, meet A): the meeting is due only once the kill work passed; never for a complete quest.
    const CQuestInfo kInfo = MakeQuest("meet01", "guard01", 10,
                                       {MakeWork(CAppRunningQuest::WORK_HUNT, 3, "Wolves", "wolf"),
                                        MakeWork(CAppRunningQuest::WORK_MEET_NPC, 1, "Meet A", "npcA")});
    CAppRunningQuest kQuest;
    kQuest.m_pkInfo = &kInfo;
    EXPECT_EQ(kQuest.GetSupplierObjectType(), 4);
    EXPECT_FALSE(kQuest.IsMeetNpcTarget("npcA"));
    kQuest.m_aucPass[0] = 1;
    EXPECT_TRUE(kQuest.IsMeetNpcTarget("npcA"));
    EXPECT_FALSE(kQuest.IsMeetNpcTarget("npcB"));
    EXPECT_EQ(kQuest.GetMissionMaxCount(0), 3);
    EXPECT_EQ(kQuest.GetMissionMaxCount(3), 0);
    kQuest.m_ucComplete = 1;
    EXPECT_FALSE(kQuest.IsMeetNpcTarget("npcA"));
    EXPECT_TRUE(kQuest.IsRewardNpc("guard01"));
    EXPECT_FALSE(kQuest.IsRewardNpc("guard0"));
}

TEST_F(QuestRuntimeTest, ListHelperSortsByLevelAndKeepsTwentyTopQuests)
{
    std::vector<CQuestInfo> kInfos = {MakeQuest("qA", "m", 5), MakeQuest("q3", "m", 5), MakeQuest("q9", "m", 2)};
    std::vector<const CQuestInfo*> kIn = {&kInfos[0], &kInfos[1], &kInfos[2]};
    std::vector<const CQuestInfo*> kOut;
    CAppQuestListHelper::GetInstance()->SortByLevel(kIn, kOut);
    ASSERT_EQ(kOut.size(), 3u);
    EXPECT_EQ(kOut[0]->m_kCode, "q9");
    EXPECT_EQ(kOut[1]->m_kCode, "q3"); // 3 before 65 ('A')
    EXPECT_EQ(kOut[2]->m_kCode, "qA");

    // 25 quests an NPC offers, the player fits them all: 20 kept, in level order.
    m_kPlayer.m_iLand = 30;
    for (int i = 0; i < 25; ++i)
        Add(MakeQuest(("top" + std::to_string(100 + i)).c_str(), "merchant01", static_cast<std::uint16_t>(30 - i % 5)));
    std::vector<const CQuestInfo*> kTop;
    EXPECT_EQ(CAppQuestListHelper::GetInstance()->GetTopQuests(kTop, "merchant01"), 20);
    ASSERT_EQ(kTop.size(), 20u);
    for (std::size_t i = 1; i < kTop.size(); ++i)
        EXPECT_LE(kTop[i - 1]->m_usLevel, kTop[i]->m_usLevel);
    // Quests the player is a few levels short of go last.
    m_kPlayer.m_iLand = 27;
    kTop.clear();
    CAppQuestListHelper::GetInstance()->GetTopQuests(kTop, "merchant01");
    ASSERT_FALSE(kTop.empty());
    EXPECT_EQ(kTop.back()->m_usLevel, 29);
    EXPECT_EQ(kTop[10]->m_usLevel, 28);
    EXPECT_EQ(kTop.front()->m_usLevel, 26);
}
} // namespace questruntime
