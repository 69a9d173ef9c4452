// NPC quest marks from the NPCs' quest lists and the running quests, the escort states of guards, and the escort
// texts of "npcdlg.ini" fixture files with the escort events that speak them.
#include "QuestRuntimeFixture.h"

#include <filesystem>
#include <fstream>

namespace questruntime
{
TEST_F(QuestRuntimeTest, MarksFollowTheLevelGapOfTheNpcsQuests)
{
    m_kWorld.m_kNpcs[10] = {"merchant01", CAppQuestSystem::TABLE_MERCHANT};
    Add(MakeQuest("q30", "merchant01", 30));
    struct Case
    {
        std::int32_t m_iLevel, m_iMark;
    };
    for (const Case& kCase : {Case{22, 1}, Case{19, 4}, Case{29, 1}, Case{30, 0}, Case{34, 0}, Case{38, 0}})
    {
        m_kPlayer.m_iLand = kCase.m_iLevel;
        m_pkQuests->RefreshAllNpcMarks();
        EXPECT_EQ(m_kWorld.m_kMarks[10], kCase.m_iMark) << "level " << kCase.m_iLevel;
        EXPECT_EQ(m_pkQuests->GetNpcMark("merchant01"), kCase.m_iMark);
    }
}

// A quest to report at its supplier outranks new offers; a running quest of the NPC shows "in progress".
TEST_F(QuestRuntimeTest, AReportableQuestShowsCompleteOverNewOffers)
{
    m_kWorld.m_kNpcs[10] = {"merchant01", CAppQuestSystem::TABLE_MERCHANT};
    m_kPlayer.m_iLand = 30;
    const std::uint16_t usRunning = Add(MakeQuest("q1", "merchant01", 30));
    Add(MakeQuest("q2", "merchant01", 30));
    Running(1, usRunning);
    EXPECT_EQ(m_kWorld.m_kMarks[10], CAppQuestSystem::MARK_NEW);
    Add(MakeQuest("q3", "merchant02", 30));
    m_kWorld.m_kNpcs[11] = {"merchant02", CAppQuestSystem::TABLE_MERCHANT};
    m_pkQuests->RefreshAllNpcMarks();
    m_pkQuests->SetComplete(1, true);
    EXPECT_EQ(m_kWorld.m_kMarks[10], CAppQuestSystem::MARK_REPORT);
    EXPECT_EQ(m_kWorld.m_kMarks[11], CAppQuestSystem::MARK_NEW);

    // Only q1, running and not complete, at its NPC: in progress.
    m_kWorld.m_kNpcs.erase(11);
    m_pkQuests->SetComplete(1, false);
    m_kPlayer.m_iLand = 60; // q2 far below the player: no offer
    m_pkQuests->RefreshAllNpcMarks();
    EXPECT_EQ(m_kWorld.m_kMarks[10], CAppQuestSystem::MARK_RUNNING);
}

// A guard's escort quest shows "New.nif" only while the guard's escort state is 1.
TEST_F(QuestRuntimeTest, AGuardsEscortQuestIsMarkedOnlyWhenReady)
{
    m_kWorld.m_kNpcs[20] = {"guard01", CAppQuestSystem::TABLE_GUARD};
    CQuestInfo kEscort = MakeQuest("escort01", "guard01", 20, {MakeWork(CAppRunningQuest::WORK_ESCORT, 1, "Escort")});
    kEscort.m_ucEscortMission = 0;
    Add(kEscort);
    m_pkQuests->RefreshAllNpcMarks();
    EXPECT_EQ(m_kWorld.m_kMarks[20], CAppQuestSystem::MARK_NONE);
    for (const auto& [iState, iMark] : std::vector<std::pair<int, int>>{{1, 0}, {2, 4}, {4, 4}, {1, 0}})
    {
        m_pkQuests->SetNpcState(20, iState);
        EXPECT_EQ(m_kWorld.m_kMarks[20], iMark) << "state " << iState;
    }
    EXPECT_FALSE(m_pkQuests->IsNpcEngaged(20));
    m_pkQuests->SetNpcState(20, 3);
    EXPECT_TRUE(m_pkQuests->IsNpcEngaged(20));
}

class QuestEscortTest : public QuestRuntimeTest
{
protected:
    void SetUp() override
    {
        QuestRuntimeTest::SetUp();
        m_kFolder = std::filesystem::path(::testing::TempDir()) / "questescort";
        std::filesystem::create_directories(m_kFolder);
        m_kWorld.m_kFolder = m_kFolder.string() + "/";
        std::ofstream(m_kFolder / "town_npcdlg.ini") << "[guard01]\n"
                                                        "start=Follow me.\n"
                                                        "success=NULL\n"
                                                        "pc_die=\n"
                                                        "fail_npc_die=\" I fall.\"\n"
                                                        "fail_follower_die=.hidden\n"
                                                        "fail_time_out=Too late.\n"
                                                        "maxpathnum=2\n"
                                                        "path0_arrive=First post.\n"
                                                        "path0_raid=Ambush!\n"
                                                        "path1_raid=Never read.\n"
                                                        "path1_defeat=Never read either.\n"
                                                        "path2_arrive=Last post.\n"
                                                        "path2_defeat=They fled.\n"
                                                        "path3_arrive=Past the last path.\n";
        m_kWorld.m_kNpcs[20] = {"guard01", CAppQuestSystem::TABLE_GUARD};
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_kFolder);
        QuestRuntimeTest::TearDown();
    }
    std::filesystem::path m_kFolder;
};

TEST_F(QuestEscortTest, EscortTextsComeFromTheMapsDialogFile)
{
    m_pkQuests->SetEscortNpc(20);
    ASSERT_EQ(m_pkQuests->GetEscortNpc(), 20);
    const CAppEscortDialog* pkDialog = m_pkQuests->GetEscortDialog();
    ASSERT_NE(pkDialog, nullptr);
    EXPECT_EQ(pkDialog->m_akEvents[0], "Follow me.");
    EXPECT_EQ(pkDialog->m_akEvents[1], "");
    EXPECT_EQ(pkDialog->m_akEvents[2], "");
    ASSERT_EQ(pkDialog->m_kPaths.size(), 2u);
    EXPECT_EQ(pkDialog->m_kPaths.at(0)[1], "Ambush!");
    EXPECT_EQ(pkDialog->m_kPaths.at(0)[2], "");
    EXPECT_EQ(pkDialog->m_kPaths.at(2)[2], "They fled.");
    EXPECT_EQ(pkDialog->m_kPaths.count(1), 0u);

    // Events 0-8 speak their texts; absent texts, texts starting with a blank or a full stop, unknown paths and
    // event 9 say nothing.
    m_kWorld.m_kSaid.clear();
    for (std::uint32_t uiType = 0; uiType <= 9; ++uiType)
        for (std::uint16_t usPath : {0, 1, 2})
            m_pkQuests->RecvGuardNPCPathInform(20, usPath, uiType);
    m_pkQuests->RecvGuardNPCPathInform(99, 0, 0);
    EXPECT_EQ(
        m_kWorld.m_kSaid,
        (std::vector<std::string>{"20 Follow me.", "20 Follow me.", "20 Follow me.", "20 First post.", "20 Last post.",
                                  "20 Ambush!", "20 They fled.", "20 Too late.", "20 Too late.", "20 Too late."}));

    // The file is read once: a changed file is not read again for the same NPC.
    std::ofstream(m_kFolder / "town_npcdlg.ini") << "[guard01]\nstart=Changed.\n";
    m_pkQuests->SetEscortNpc(20);
    EXPECT_EQ(m_pkQuests->GetEscortDialog()->m_akEvents[0], "Follow me.");

    // A merchant cannot be an escort NPC; a missing file gives no texts.
    m_kWorld.m_kNpcs[21] = {"merchant01", CAppQuestSystem::TABLE_MERCHANT};
    m_pkQuests->SetEscortNpc(21);
    EXPECT_EQ(m_pkQuests->GetEscortNpc(), -1);
    const CAppEscortDialog& kMissing = m_pkQuests->LoadEscortDialog((m_kFolder / "none.ini").string().c_str(), "g");
    EXPECT_TRUE(kMissing.m_kPaths.empty());
    EXPECT_EQ(kMissing.m_akEvents[0], "");
}
} // namespace questruntime
