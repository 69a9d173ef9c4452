// The quest system's NPC world in the client: a merchant that appears computes its mark; at the job-change NPC of
// the player's class, from combat level 40 and while the player still has the basic class, the NPC's balloon
// shows the class change's text; below the level, at another class's NPC or after the change it stays empty. A
// level change refreshes every NPC.
#include <gtest/gtest.h>

#include <cstring>

#include "AppCharacterTables.h"
#include "AppObjectDefine.h"
#include "CAppActorHeadInfo.h"
#include "CAppActorManager.h"
#include "CAppChangeJobSystem.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppClientQuestLinks.h"
#include "CAppNPCActor.h"
#include "CAppObjectRegistry.h"
#include "CAppQuestSystem.h"
#include "CQuestInfo.h"

class ClientQuestLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppClientQuestLinks::Install();
        CAppCharacterStatusWindow::GetInstance();
    }
    void TearDown() override
    {
        CAppActorManager::DestroyInstance();
        CAppObjectRegistry::DestroyInstance();
        CAppQuestSystem::DestroyInstance();
        CAppChangeJobSystem::DestroyInstance();
        CAppCharacterStatusWindow::DestroyInstance();
        CAppClientQuestLinks::Uninstall();
    }

    // An NPC of the NPC job (its kind) with its head display, registered and in the actor manager.
    CAppNPCActor* AddNpc(AppObjectID uiID, std::int32_t iNpcJob, const char* pcCode, CAppCharacterRecord& kRecord)
    {
        std::memset(&kRecord, 0, sizeof kRecord);
        std::strncpy(kRecord.m_kHead.m_acCode, pcCode, sizeof kRecord.m_kHead.m_acCode - 1);
        kRecord.m_iNpcJob = iNpcJob;
        auto* pkNpc = new CAppNPCActor(uiID, obj_tbl_merchant);
        pkNpc->SetObjectID(uiID);
        pkNpc->SetCharacterRecord(&kRecord);
        pkNpc->CreateHeadInfo();
        CAppObjectRegistry::GetInstance()->Register(uiID, pkNpc);
        EXPECT_TRUE(CAppActorManager::GetInstance()->AddNpc(pkNpc));
        return pkNpc;
    }
};

TEST_F(ClientQuestLinksTest, TheJobChangeNpcOfThePlayersClassShowsItsBalloonFromLevelForty)
{
    CAppCharacterRecord kWarriorRecord;
    CAppCharacterRecord kExplorerRecord;
    CAppNPCActor* pkWarriorNpc = AddNpc(10, 27, "npcwar01", kWarriorRecord);
    CAppNPCActor* pkExplorerNpc = AddNpc(11, 26, "npcexp01", kExplorerRecord);
    CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstance();
    pkStatus->SetClassType(0); // a warrior
    CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstance();

    struct Case
    {
        std::uint8_t m_ucLevel;
        std::int32_t m_iClass;
        bool m_bWarriorBalloon;
    };
    const Case akCases[] = {
        {39, 0, false}, // below the level
        {40, 0, true},  // the warrior's NPC only
        {45, 5, false}, // a guardian already
    };
    for (const Case& kCase : akCases)
    {
        pkStatus->SetLevel(0, kCase.m_ucLevel);
        pkStatus->SetClassType(kCase.m_iClass);
        pkQuests->RefreshAllNpcMarks();
        EXPECT_EQ(pkWarriorNpc->GetHeadInfo()->IsChatBalloonShown(), kCase.m_bWarriorBalloon) << int(kCase.m_ucLevel);
        EXPECT_FALSE(pkExplorerNpc->GetHeadInfo()->IsChatBalloonShown()) << int(kCase.m_ucLevel);
    }
    // The marks are kept by code and shown on the NPCs.
    EXPECT_EQ(pkQuests->GetNpcMark("npcwar01"), CAppQuestSystem::MARK_NONE);

    // A merchant appearing computes its own mark.
    pkStatus->SetClassType(0);
    CAppCharacterRecord kSecondRecord;
    CAppNPCActor* pkSecond = AddNpc(12, 27, "npcwar02", kSecondRecord);
    pkQuests->RefreshNpcMarkById(12);
    EXPECT_TRUE(pkSecond->GetHeadInfo()->IsChatBalloonShown());
}

// The quest conditions read the character's levels and class from the status window.
TEST_F(ClientQuestLinksTest, TheQuestConditionsReadTheCharactersLevelsAndClass)
{
    CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstance();
    pkStatus->SetLevel(0, 22);
    pkStatus->SetLevel(1, 5);
    pkStatus->SetClassType(0); // a warrior, 'W'
    CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstance();

    CQuestInfo kLand;
    kLand.m_iLevelKind = CQuestInfo::LEVEL_LAND;
    kLand.m_usLevel = 30;
    CQuestInfo kSea = kLand;
    kSea.m_iLevelKind = CQuestInfo::LEVEL_SEA;
    EXPECT_TRUE(pkQuests->IsLevelConditionMet(kLand, 0, false)); // 22 is within ten levels below 30
    EXPECT_FALSE(pkQuests->IsLevelConditionMet(kSea, 0, false)); // 5 is not
    EXPECT_TRUE(pkQuests->IsLevelLimitMet(CQuestInfo::LEVEL_LAND, 22));
    EXPECT_FALSE(pkQuests->IsLevelLimitMet(CQuestInfo::LEVEL_LAND, 21));
    EXPECT_TRUE(pkQuests->IsClassAllowed("W####"));
    EXPECT_FALSE(pkQuests->IsClassAllowed("E####"));
}
