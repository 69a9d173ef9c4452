// The NPC portrait dialog as the rest of the client reaches it: the avatar acting on an NPC opens it (the NPC link
// runs the dialog's command), its talk NPC names the NPC in the commands' and the bank's requests, and the job change,
// the guild and the escape key show their texts in it and move its pages.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CAppBankSystem.h"
#include "CAppChangeJobSystem.h"
#include "CAppClientBankLinks.h"
#include "CAppClientGuildWorldLinks.h"
#include "CAppClientObjectNpcLinks.h"
#include "CAppClientPortraitLinks.h"
#include "CAppClientQuestCommandLinks.h"
#include "CAppClientQuestLinks.h"
#include "CAppClientShipGameLinks.h"
#include "CAppEscapeKeyChain.h"
#include "CAppFreeMarketSystem.h"
#include "CAppOceanSystem.h"
#include "CAppPortraitData.h"
#include "CAppPortraitServices.h"
#include "CAppPortraitSystem.h"
#include "CAppQuestSystem.h"
#include "CAppStageManager.h"
#include "CAppUIManager.h"
#include "CAppUserShipControl.h"
#include "NiRefPtr.h"
#include "UIForm.h"
#include "UIIDRegistry.h"

namespace
{
// The dialog's world: NPCs by id at a fixed distance, a script of two pages of two buttons each.
class PortraitWorld : public CAppPortraitServices
{
public:
    float GetDistanceToNpc(std::uint32_t) override { return 200.0f; }
    bool IsPlayerOnShip() override { return false; }
    bool ShouldRestoreShipControl() override { return false; }
    void ShowShipControlForm(bool) override {}
    bool ReportMeetNpc(std::uint32_t) override { return false; }
    bool IsNpcEngaged(std::uint32_t) override { return false; }
    bool HasNewQuest(std::uint32_t) override { return false; }
    void OpenNpcQuestList() override {}
    void HideQuestRewardForms() override {}
    bool LoadScript(CAppPortraitData& kData, const char*, const char*, const char*) override
    {
        static const std::string s_kXml =
            "<portrait npccode=\"cz0001\"><stage id=\"0\"><menu title=\"NEXT\">"
            "<command id=\"CID_PORTRAIT_CHANGESTATE\" data=\"1\"/></menu></stage>"
            "<stage id=\"1\"><menu title=\"BYE\"><command id=\"CID_PORTRAIT_EXIT\"/></menu></stage></portrait>";
        return kData.LoadFromMemory(s_kXml.data(), s_kXml.size(), {"first page", "second page"});
    }
    std::string GetScriptFolder() override { return ""; }
    std::string GetString(const char* pcKey) override { return pcKey; }
    std::int32_t GetCommandID(const char*) override { return 1; }
    void PlayEventSound(const char*) override {}
    bool ShowPortraitImage(const char*, const char*) override { return false; }
    std::string GetActorFolder(std::int32_t) override { return ""; }
    void ClearNpcBalloon(std::uint32_t) override {}
    void ClearTalkTarget() override {}
    void EnterTalkMode() override {}
    void LeaveTalkMode() override {}
    bool HideLayerForms() override { return false; }
    bool HasControl(const char*) override { return true; }
    void ShowControl(const char*, bool) override {}
    void SetMenuButton(std::int32_t, bool, const std::string&, const std::vector<CAppPortraitLink>&) override {}
    bool IsServiceWindowOpen(CAppPortraitWindow) override { return false; }
    void CloseServiceWindow(CAppPortraitWindow) override {}
    bool DescribeNpc(std::uint32_t uiObjectID, CAppPortraitNpc& kNpc) override
    {
        const auto kFound = m_kNpcs.find(uiObjectID);
        if (kFound == m_kNpcs.end())
            return false;
        kNpc = kFound->second;
        return true;
    }
    bool IsFusionExtensionBusy() override { return false; }
    void ShowMessage(const char*, const char*) override {}
    std::int32_t GetUsableShipCount() override { return 0; }
    std::string GetLocalizedImagePath(const char* pcFile) override { return pcFile; }
    bool IsPackMode() override { return false; }
    std::int32_t GetScreenWidth() override { return 1024; }
    void SetControlWidth(const char*, std::int32_t) override {}

    std::map<std::uint32_t, CAppPortraitNpc> m_kNpcs;
};

class ClientPortraitLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppPortraitNpc kNpc;
        kNpc.m_uiID = 5002;
        kNpc.m_uiSecondID = 3;
        kNpc.m_iObjectType = 5;
        kNpc.m_kCode = "cz0001";
        kNpc.m_kName = "Wenna";
        kNpc.m_iOccupation = 27; // a job-change NPC
        m_kWorld.m_kNpcs[5002] = kNpc;
        CAppPortraitSystem::SetServices(&m_kWorld);
        m_pkPortrait = CAppPortraitSystem::GetInstance();
        // The avatar or the ship control acting on the NPC.
        CAppClientObjectNpcLinks kNpcLinks;
        kNpcLinks.OpenNpcDialog(5002);
    }
    void TearDown() override
    {
        CAppPortraitSystem::DestroyInstance();
        CAppPortraitSystem::SetServices(nullptr);
    }

    PortraitWorld m_kWorld;
    CAppPortraitSystem* m_pkPortrait = nullptr;
};
} // namespace

TEST_F(ClientPortraitLinksTest, TheTalkNpcNamesTheNpcInTheRequests)
{
    ASSERT_TRUE(m_pkPortrait->IsTalking());
    EXPECT_EQ(m_pkPortrait->GetText(), "first page");
    CAppClientQuestCommandLinks kCommands;
    CmdTalkNPC kNpc;
    ASSERT_TRUE(kCommands.GetTalkNPC(kNpc));
    EXPECT_EQ(kNpc.m_iObjectID, 5002);
    EXPECT_EQ(kNpc.m_iSecondID, 3);
    EXPECT_EQ(kNpc.m_iNpcType, 27);
    std::uint32_t uiSecond = 0, uiObject = 0;
    ASSERT_TRUE(CAppClientBankLinks().GetTalkNPC(uiSecond, uiObject));
    EXPECT_EQ(uiSecond, 3u);
    EXPECT_EQ(uiObject, 5002u);

    // The dialog's quest list makes its NPC the quest system's talk NPC, which the quest requests name.
    CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstance();
    CAppClientPortraitLinks::OpenNpcQuestList();
    const CAppQuestTalkNpc& kQuestNpc = pkQuests->GetTalkNpc();
    EXPECT_EQ(kQuestNpc.m_kCode, "cz0001");
    EXPECT_EQ(kQuestNpc.m_iObjectID, 5002);
    EXPECT_EQ(kQuestNpc.m_iSecondID, 3);
    EXPECT_EQ(kQuestNpc.m_iTableType, 5);
    CAppQuestSystem::DestroyInstance();

    // Closed: nobody is talked to, and nothing names an NPC.
    m_pkPortrait->Close();
    EXPECT_FALSE(kCommands.GetTalkNPC(kNpc));
    EXPECT_EQ(kNpc.m_iObjectID, 0);
    EXPECT_FALSE(CAppClientBankLinks().GetTalkNPC(uiSecond, uiObject));
    // Acting on an object that is not there opens nothing.
    CAppClientObjectNpcLinks().OpenNpcDialog(77);
    EXPECT_FALSE(m_pkPortrait->IsShown());
}

TEST_F(ClientPortraitLinksTest, OtherSystemsShowTheirTextsInTheDialog)
{
    // The guild's dialog steps: the dialog is open, a stage, then a key's text with the stage kept.
    CAppClientGuildWorldLinks kGuild;
    EXPECT_TRUE(kGuild.IsNpcDialogOpen());
    kGuild.SetNpcDialogStage(1);
    EXPECT_EQ(m_pkPortrait->GetText(), "second page");
    kGuild.SetNpcDialogText("GUILDCREATE_SUCCESS_MSG1");
    EXPECT_EQ(m_pkPortrait->GetStage(), 1);
    EXPECT_EQ(m_pkPortrait->GetText(), "GUILDCREATE_SUCCESS_MSG1"); // no string table: the key

    // The ship family's answers: a text on a stage, and one that keeps the page.
    CAppClientShipGameLinks kShip;
    kShip.ShowNpcText("SHIP_RPRECOVERY_MSG1", 0);
    EXPECT_EQ(m_pkPortrait->GetStage(), 0);
    EXPECT_EQ(m_pkPortrait->GetText(), "SHIP_RPRECOVERY_MSG1");
    m_pkPortrait->ChangeStage(1);
    kShip.SetNpcText("SHIP_RPRECOVERY_MSG2", {"120"});
    EXPECT_EQ(m_pkPortrait->GetStage(), 1);
    EXPECT_EQ(m_pkPortrait->GetText(), "SHIP_RPRECOVERY_MSG2");

    // The job change at a job-change NPC without the level: its level message on the first page.
    CAppClientQuestLinks::Install();
    CAppChangeJobSystem::GetInstance()->ShowOccupationCheck();
    EXPECT_EQ(m_pkPortrait->GetStage(), 0);
    EXPECT_EQ(m_pkPortrait->GetText(), "CHANGEJOB_FAIL_BY_LV_MSG_W");
    CAppChangeJobSystem::DestroyInstance();
    CAppClientQuestLinks::Uninstall();

    // The escape key: from the second page back to the first, from there the dialog closes.
    CAppEscapeKeySystems kEscape;
    m_pkPortrait->ChangeStage(1);
    ASSERT_TRUE(kEscape.IsNpcTalking());
    kEscape.NpcStepBack();
    EXPECT_EQ(kEscape.GetNpcDialogStage(), 0);
    kEscape.NpcStepBack();
    EXPECT_FALSE(kEscape.IsNpcTalking());
    EXPECT_FALSE(kGuild.IsNpcDialogOpen());
}

// Closing the dialog through the client's links closes the service windows that are open: here the bank and the
// free market's list.
TEST_F(ClientPortraitLinksTest, ClosingTheDialogClosesTheOpenServiceWindows)
{
    CAppClientPortraitLinks::Install();
    CAppBankSystem* pkBank = CAppBankSystem::GetInstance();
    CAppFreeMarketSystem* pkMarket = CAppFreeMarketSystem::GetInstance();
    pkBank->Open(0);
    pkMarket->OpenMarketList();
    ASSERT_TRUE(pkBank->IsShown());
    ASSERT_TRUE(pkMarket->IsMarketListShown());
    m_pkPortrait->Close();
    EXPECT_FALSE(pkBank->IsShown());
    EXPECT_FALSE(pkMarket->IsMarketListShown());
    EXPECT_FALSE(m_pkPortrait->IsTalking());
    CAppFreeMarketSystem::DestroyInstance();
    CAppBankSystem::DestroyInstance();
    CAppClientPortraitLinks::Uninstall();
}

// At sea the dialog hides the user ship control's casting bar while it talks; on closing the bar shows again only
// at sea or in the sea tutorial with a battle mode in force.
TEST(CAppClientPortraitShipTest, TheCastingBarHidesWhileTalkingAtSeaAndReturnsInABattleMode)
{
    CAppClientPortraitLinks::Install();
    CAppPortraitServices* pkLinks = CAppPortraitSystem::GetServices();
    ASSERT_NE(pkLinks, nullptr);
    EXPECT_FALSE(pkLinks->ShouldRestoreShipControl()) << "no stage, no ocean system";
    pkLinks->ShowShipControlForm(false); // nothing to hide

    NiRefPtr<UIForm> spBar = new UIForm;
    spBar->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_SHIPWEAPON_CASTINGBAR"));
    ASSERT_TRUE(CAppUIManager::GetInstance()->AddForm(2, spBar));
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    CAppUserShipControl& kControl = CAppOceanSystem::GetInstance()->GetUserShipControl();
    pkStages->SetWorldType(eWorldSea);
    kControl.SetBattleMode(1);
    ASSERT_TRUE(spBar->IsShow());

    pkLinks->ShowShipControlForm(false);
    EXPECT_FALSE(spBar->IsShow());
    struct Case
    {
        std::int32_t m_iWorld, m_iMode;
        bool m_bRestore;
    };
    for (const Case& kCase : {Case{eWorldSea, 1, true}, Case{eWorldSeaTutorial, 2, true}, Case{eWorldSea, 0, false},
                              Case{eWorldPort, 1, false}, Case{eWorldLand, 2, false}})
    {
        pkStages->SetWorldType(kCase.m_iWorld);
        kControl.SetBattleMode(kCase.m_iMode);
        EXPECT_EQ(pkLinks->ShouldRestoreShipControl(), kCase.m_bRestore) << kCase.m_iWorld << " " << kCase.m_iMode;
    }
    pkLinks->ShowShipControlForm(true);
    EXPECT_TRUE(spBar->IsShow());

    CAppOceanSystem::DestroyInstance();
    CAppStageManager::DestroyInstance();
    CAppUIManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
    CAppClientPortraitLinks::Uninstall();
}
