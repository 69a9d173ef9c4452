// The job change: the conditions and their dialog messages per NPC letter, the job selection, the request and a
// successful answer, with the status window, dialog and quests behind a scripted fake.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppChangeJobSystem.h"
#include "CAppCommandManager.h"
#include "CAppUserActor.h"
#include "RegisterAllCommands.h"

namespace jobtest
{
// Stands in for the status window, dialog, quests and network: the tests set its members as the
// answers the job system reads, and it records what the system asks to show, play or send. The
// defaults let a request through, so a test that changes nothing gets a level 40 warrior with the
// class quest done at NPC kind 27.
struct ScriptedJobServices : CAppChangeJobServices
{
    bool HasStatusWindow() override { return true; }
    std::int32_t GetLevel() override { return m_iLevel; }
    std::int32_t GetOriginClass() override { return m_iOrigin; }
    std::int32_t GetClassType() override { return m_iClass; }
    std::int32_t GetTalkNPCKind() override { return m_iNPCKind; }
    bool IsDialogOpen() override { return true; }
    void ShowDialogMessage(std::int32_t iStage, const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        // One call becomes one string: stage, blank, key ("-" for a null key), then each argument
        // after a bar. Stage -1 with two arguments reads "-1 KEY|first|second", so a table row can
        // compare stage, key and arguments at once.
        std::string kShown = std::to_string(iStage) + " " + (pcKey ? pcKey : "-");
        for (const std::string& kArg : kArgs)
            kShown += "|" + kArg;
        m_kShown.push_back(kShown);
    }
    bool IsQuestCompleted(const char* pcCode) override { return m_kCompleted.count(pcCode) != 0; }
    std::string GetQuestTitle(const char* pcCode) override
    {
        // Only ClassW004 has a title. For other codes the title is empty, and the explorer row
        // expects "UnknownQuest" in its place, a word that the system supplies and not this fake.
        return std::string(pcCode) == "ClassW004" ? "Trial of Arms" : "";
    }
    std::string GetQuestNPCName(const char* pcCode) override { return "Captain"; }
    // The angle brackets mark a text that was looked up by its key, which tells it apart from a
    // key passed on raw.
    std::string GetText(const char* pcKey) override { return std::string("<") + pcKey + ">"; }
    // Writes the same member that GetClassType reads, so the system sees the new class at once.
    void SetClass(std::int32_t iClass) override { m_iClass = iClass; }
    void RebuildSkillView() override { ++m_iRebuilds; }
    void RefreshPortrait() override { ++m_iPortraits; }
    // Effects and sounds go into one list, so their order relative to each other is checked too.
    void StartAvatarEffect(const char* pcFile) override { m_kEvents.push_back(pcFile); }
    void PlayEventSound(const char* pcName) override { m_kEvents.push_back(pcName); }
    bool SendJobChange(std::uint32_t uiClass) override
    {
        m_kSent.push_back(uiClass);
        return true;
    }

    std::int32_t m_iLevel = 40;
    std::int32_t m_iOrigin = 0;
    std::int32_t m_iClass = 0;
    std::int32_t m_iNPCKind = 27;
    std::set<std::string> m_kCompleted{"ClassW004"};
    std::vector<std::string> m_kShown;
    std::vector<std::string> m_kEvents;
    std::vector<std::uint32_t> m_kSent;
    int m_iRebuilds = 0;
    int m_iPortraits = 0;
};

class CAppChangeJobSystemTest : public ::testing::Test
{
protected:
    void SetUp() override { CAppChangeJobSystem::SetServices(&m_kServices); }
    void TearDown() override
    {
        // The services are a member of the fixture and the avatar is a local of a test, so neither
        // pointer may stay set for the next test.
        CAppChangeJobSystem::SetServices(nullptr);
        CAppChangeJobSystem::DestroyInstance();
        SetAvatar(nullptr);
    }
    ScriptedJobServices m_kServices;
};

TEST_F(CAppChangeJobSystemTest, ConditionsShowTheMessageOfTheNPCsLetter)
{
    struct Case
    {
        const char* m_pcWhat;
        std::int32_t m_iLevel;
        std::int32_t m_iOrigin;
        std::int32_t m_iClass;
        std::int32_t m_iNPCKind;
        std::set<std::string> m_kCompleted;
        // Read only when m_bOccupationCheck is false; the occupation rows carry a 1 that has no
        // effect.
        std::int32_t m_iChoice;
        bool m_bOccupationCheck; // the dialog's occupation list instead of a request
        std::vector<std::string> m_kShown;
        std::vector<std::uint32_t> m_kSent;
    };
    // The message's last letter follows the NPC, not the player: an explorer at kind 27 gets the
    // _W text. The occupation check reports at stage 0 and does not ask for the quest, while a
    // refused request reports at stage -1. For a warrior choice 1 is class 5 and choice 2 is class
    // 6; "guardian again" picks 2 but the message names the class already held.
    const Case akCases[] = {
        {"level 39 warrior", 39, 0, 0, 27, {"ClassW004"}, 1, true, {"0 CHANGEJOB_FAIL_BY_LV_MSG_W"}, {}},
        {"explorer at the warrior NPC", 40, 2, 2, 27, {}, 1, true, {"0 CHANGEJOB_FAIL_BY_NPC_MSG_W"}, {}},
        {"warrior at its NPC, level 40", 40, 0, 0, 27, {}, 1, true, {}, {}},
        {"guardian again",
         40,
         0,
         5,
         27,
         {"ClassW004"},
         2,
         false,
         {"-1 CHANGEJOB_FAIL_BY_PREVIOUS_MSG_W|<GUARDIAN>"},
         {}},
        {"class quest missing",
         40,
         0,
         0,
         27,
         {},
         1,
         false,
         {"-1 CHANGEJOB_FAIL_BY_QUEST_MSG_W|<GUARDIAN>|Captain|Trial of Arms"},
         {}},
        {"cmade101 instead", 40, 0, 0, 27, {"cmade101"}, 1, false, {}, {5}},
        {"quest done, second job", 40, 0, 0, 27, {"ClassW004"}, 2, false, {}, {6}},
        {"explorer at its NPC",
         40,
         2,
         2,
         26,
         {},
         2,
         false,
         {"-1 CHANGEJOB_FAIL_BY_QUEST_MSG_E|<HUNTER>|Captain|UnknownQuest"},
         {}},
        {"choice 3", 40, 0, 0, 27, {"ClassW004"}, 3, false, {}, {}},
        {"pirate", 40, 1, 1, 27, {"ClassW004", "cmade101"}, 1, false, {}, {}},
    };
    for (const Case& kCase : akCases)
    {
        m_kServices.m_iLevel = kCase.m_iLevel;
        m_kServices.m_iOrigin = kCase.m_iOrigin;
        m_kServices.m_iClass = kCase.m_iClass;
        m_kServices.m_iNPCKind = kCase.m_iNPCKind;
        m_kServices.m_kCompleted = kCase.m_kCompleted;
        // The system and the fake live through the whole table, so the records are emptied for
        // each row; otherwise an earlier row's message or request would count for this one.
        m_kServices.m_kShown.clear();
        m_kServices.m_kSent.clear();
        CAppChangeJobSystem* pkJobs = CAppChangeJobSystem::GetInstance();
        if (kCase.m_bOccupationCheck)
            pkJobs->ShowOccupationCheck();
        else
        {
            // The request takes no argument and uses the selected job, so the selection has to
            // come first.
            pkJobs->SelectJob(kCase.m_iChoice);
            pkJobs->RequestJobChange();
        }
        EXPECT_EQ(m_kServices.m_kShown, kCase.m_kShown) << kCase.m_pcWhat;
        EXPECT_EQ(m_kServices.m_kSent, kCase.m_kSent) << kCase.m_pcWhat;
    }
    // A choice other than 1 or 2, and any pirate choice, leave no job selected.
    m_kServices.m_iOrigin = 0;
    // The table only shows that nothing was sent for such choices; here the selection itself is
    // read.
    CAppChangeJobSystem::GetInstance()->SelectJob(3);
    EXPECT_EQ(CAppChangeJobSystem::GetInstance()->GetSelectedClass(), CAppChangeJobSystem::NO_CLASS);
    m_kServices.m_iOrigin = 1;
    CAppChangeJobSystem::GetInstance()->SelectJob(1);
    EXPECT_EQ(CAppChangeJobSystem::GetInstance()->GetSelectedClass(), CAppChangeJobSystem::NO_CLASS);
}

TEST_F(CAppChangeJobSystemTest, NPCChecksAndBalloons)
{
    CAppChangeJobSystem* pkJobs = CAppChangeJobSystem::GetInstance();
    m_kServices.m_iOrigin = 3;
    m_kServices.m_iClass = 3;
    EXPECT_TRUE(pkJobs->IsJobChangeNPC(28));
    EXPECT_FALSE(pkJobs->IsJobChangeNPC(27));
    EXPECT_TRUE(pkJobs->CanChangeJob(28));
    // Class 9 differs from origin 3, so the job has already been changed and the right NPC no
    // longer helps.
    m_kServices.m_iClass = 9;
    EXPECT_FALSE(pkJobs->CanChangeJob(28));
    // The balloon depends on the NPC kind asked about: kind 29 has a text although this player's
    // own NPC is 28.
    EXPECT_EQ(pkJobs->GetBalloonText(29), "<SOU_CHANGEJOB_BALLOONMSG>");
    EXPECT_EQ(pkJobs->GetBalloonText(30), "");
    m_kServices.m_iOrigin = 1;
    EXPECT_FALSE(pkJobs->IsJobChangeNPC(27));
}

TEST_F(CAppChangeJobSystemTest, AnswerChangesTheClassOnlyWithAnAvatar)
{
    CAppChangeJobSystem* pkJobs = CAppChangeJobSystem::GetInstance();
    // Origin 0 with choice 1 selects class 5, which must survive the answer that comes without an
    // avatar.
    pkJobs->SelectJob(1);
    pkJobs->OnJobChanged(5);
    EXPECT_EQ(m_kServices.m_iClass, 0); // no avatar: nothing
    EXPECT_EQ(pkJobs->GetSelectedClass(), 5);

    CAppUserActor kAvatar(1001);
    SetAvatar(&kAvatar);
    pkJobs->OnJobChanged(5);
    EXPECT_EQ(m_kServices.m_iClass, 5);
    EXPECT_EQ(pkJobs->GetSelectedClass(), CAppChangeJobSystem::NO_CLASS);
    // The lists are compared whole, so they also prove that the first answer showed no message and
    // started no effect or sound.
    EXPECT_EQ(m_kServices.m_kShown, std::vector<std::string>{"0 GUARDIAN_SUCCES_MSG1"});
    EXPECT_EQ(m_kServices.m_kEvents, (std::vector<std::string>{"changeup.nif", "changeclass"}));
    EXPECT_EQ(m_kServices.m_iRebuilds, 1) << "the skill view for the new class";
    EXPECT_EQ(m_kServices.m_iPortraits, 1) << "the HUD's portrait";
}
TEST_F(CAppChangeJobSystemTest, TheDialogsCommandsReachTheSystem)
{
    // The commands find the system through JobChangeCommandTarget, which is null while no system
    // exists, so it is created before any command runs.
    CAppChangeJobSystem::GetInstance();
    CAppCommandManager* pkCommands = CAppCommandManager::Create();
    RegisterAllCommands();
    auto Run = [&](const char* pcName, const char* pcArgument)
    {
        // A failed ASSERT leaves only this lambda, not the test; the checks after each Run still
        // execute.
        std::unique_ptr<CAppCommandBase> spCommand(pkCommands->CreateCommand(pcName));
        ASSERT_NE(spCommand, nullptr) << pcName;
        if (pcArgument)
        {
            ASSERT_TRUE(spCommand->SetArgument(pcArgument)) << pcName;
        }
        spCommand->Execute();
    };
    Run("CID_SELECT_WARRIORJOB", "2");
    EXPECT_EQ(CAppChangeJobSystem::GetInstance()->GetSelectedClass(), 6);
    Run("CID_SENDCHANGEJOB", nullptr);
    EXPECT_EQ(m_kServices.m_kSent, std::vector<std::uint32_t>{6});
    // Lowered only after the request was sent, since level 12 is under the required 40.
    m_kServices.m_iLevel = 12;
    Run("CID_CHANGE_OCCUPATIONLIST", nullptr);
    EXPECT_EQ(m_kServices.m_kShown, std::vector<std::string>{"0 CHANGEJOB_FAIL_BY_LV_MSG_W"});
    CAppCommandManager::DestroyInstance();
    // Without the system the commands do nothing.
    CAppChangeJobSystem::DestroyInstance();
    // The command manager is already gone, so the null target is checked instead of running a
    // command. TearDown then calls DestroyInstance a second time, with no system left.
    EXPECT_EQ(JobChangeCommandTarget::Get(), nullptr);
}
} // namespace jobtest
