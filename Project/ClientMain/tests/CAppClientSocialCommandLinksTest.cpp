// The chat window's commands through the client's social link: the side forms of the client's chat system (a
// command makes none) show and hide on the UI manager as its popup, the help view takes the emote list's place, the
// option form toggles; the object link's duel stand-in says that it is not built; the guild war's commands read and
// write the territory data and the guild-war windows.
#include <gtest/gtest.h>

#include "CAppActorBase.h"
#include "CAppChattingSystem.h"
#include "CAppClientObjectCommandLinks.h"
#include "CAppClientSocialCommandLinks.h"
#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "CAppGuildWarSystem.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppStageManager.h"
#include "CAppUIManager.h"
#include "CAppUnansweredServices.h"
#include "CAppUserActor.h"
#include "CGWFormMap.h"
#include "CGWTerritoryData.h"
#include "CmdChat.h"
#include "CmdGuildWar.h"
#include "NiVector3.h"
#include "SocialCommandTarget.h"
#include "UIForm.h"
#include "UIIDRegistry.h"

namespace
{
NiRefPtr<UIForm> AddChatForm(const char* pcName)
{
    NiRefPtr<UIForm> spForm = new UIForm;
    spForm->SetID(UIIDRegistry::GetInstance()->RegisterID(pcName));
    spForm->SetShow(false);
    EXPECT_TRUE(CAppUIManager::GetInstance()->AddForm(2, spForm));
    return spForm;
}

template <class T> void RunCommand(const char* pcArgument)
{
    T kCommand;
    kCommand.SetArgument(pcArgument);
    kCommand.Execute();
}

TEST(CAppClientSocialCommandLinksTest, TheChatSideFormsOpenAsThePopupAndCloseOnOne)
{
    CAppClientSocialCommandLinks kLinks;
    SocialCommandTarget::Set(&kLinks);
    CAppDataRegistry::GetInstance();
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    NiRefPtr<UIForm> spModes = AddChatForm("UID_CHTYPE_SELECT_VIEW");
    NiRefPtr<UIForm> spHelp = AddChatForm("UID_CHAT_HELP_VIEW");
    NiRefPtr<UIForm> spActions = AddChatForm("UID_ACTION_HELP_VIEW");
    NiRefPtr<UIForm> spOptions = AddChatForm("UID_CHATOPTIONFORM");

    // Before the client has made its chat system the commands make none and show nothing.
    RunCommand<CmdToggleChatInputModeSelectForm>("0");
    RunCommand<CmdChattingOption>(nullptr);
    EXPECT_EQ(CAppChattingSystem::GetInstancePointer(), nullptr);
    EXPECT_FALSE(spModes->IsShow());
    EXPECT_FALSE(spOptions->IsShow());
    EXPECT_EQ(nullptr, pkUI->GetPopup());

    CAppChattingSystem::GetInstance();
    RunCommand<CmdToggleChatInputModeSelectForm>("0");
    EXPECT_TRUE(spModes->IsShow());
    EXPECT_EQ(spModes.Get(), pkUI->GetPopup());
    RunCommand<CmdToggleChatInputModeSelectForm>("0");
    EXPECT_FALSE(spModes->IsShow());
    RunCommand<CmdToggleChatInputModeSelectForm>("0");
    RunCommand<CmdToggleChatInputModeSelectForm>("1");
    EXPECT_FALSE(spModes->IsShow());
    EXPECT_EQ(nullptr, pkUI->GetPopup());

    // The help view takes the emote list's place.
    RunCommand<CmdToggleChatActionCmdForm>("0");
    EXPECT_TRUE(spActions->IsShow());
    RunCommand<CmdToggleChatHelpForm>("0");
    EXPECT_TRUE(spHelp->IsShow());
    EXPECT_FALSE(spActions->IsShow());
    EXPECT_EQ(spHelp.Get(), pkUI->GetPopup());

    // The whisper list is missing from these layouts: nothing happens.
    RunCommand<CmdToggleWhisperListForm>("0");
    EXPECT_EQ(spHelp.Get(), pkUI->GetPopup());

    RunCommand<CmdChattingOption>(nullptr);
    EXPECT_TRUE(spOptions->IsShow());
    RunCommand<CmdChattingOption>(nullptr);
    EXPECT_FALSE(spOptions->IsShow());

    // Without a context menu opened, a party whisper is about the party window's member.
    EXPECT_FALSE(kLinks.IsContextMenuOnTarget());

    SocialCommandTarget::Set(nullptr);
    CAppChattingSystem::DestroyInstance();
    CAppDataRegistry::DestroyInstance();
    CAppUIManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
}

// Duel and party battle (family 25): a player on land takes the duel stance (the reflect pose, action state 14),
// leaves it only when it is in it, and ends in the winner's or loser's pose (a social action); an actor that is no
// player keeps its state.
TEST(CAppClientSocialCommandLinksTest, PlayersTakeTheDuelStanceAndEndInTheWinnersOrLosersPose)
{
    CAppClientObjectCommandLinks kLinks;
    CAppUserActor kPlayer(5);
    const std::int32_t iState = kPlayer.GetActionState();
    kLinks.SetDuelStance(kPlayer, false);
    EXPECT_FALSE(kPlayer.GetReflectPose());
    EXPECT_EQ(kPlayer.GetActionState(), iState) << "not in the stance: nothing to leave";
    EXPECT_EQ(kPlayer.GetCurrentSequence(), CAppActorBase::NO_SEQUENCE);
    kLinks.SetDuelStance(kPlayer, true);
    EXPECT_TRUE(kPlayer.GetReflectPose());
    EXPECT_EQ(kPlayer.GetActionState(), 14);
    EXPECT_EQ(kPlayer.GetCurrentSequence(), 10220);
    kLinks.SetDuelStance(kPlayer, false);
    EXPECT_FALSE(kPlayer.GetReflectPose());
    EXPECT_EQ(kPlayer.GetCurrentSequence(), 10240);
    struct Case
    {
        bool bWon;
        std::int32_t iSequence;
    };
    for (const Case& kCase : {Case{true, 10040}, Case{false, 10020}})
    {
        kLinks.PlayDuelEndPose(kPlayer, kCase.bWon);
        EXPECT_EQ(kPlayer.GetActionState(), 11) << kCase.bWon;
        EXPECT_EQ(kPlayer.GetCurrentSequence(), kCase.iSequence) << kCase.bWon;
    }

    CAppActorBase kOther(6, 0);
    kLinks.SetDuelStance(kOther, true);
    kLinks.PlayDuelEndPose(kOther, true);
    EXPECT_FALSE(kOther.GetReflectPose());
    EXPECT_EQ(kOther.GetCurrentSequence(), CAppActorBase::NO_SEQUENCE);
}

TEST(CAppClientSocialCommandLinksTest, TheGuildWarCommandsUseTheTerritoryDataAndTheWindows)
{
    CAppClientSocialCommandLinks kLinks;
    SocialCommandTarget::Set(&kLinks);
    CAppMapInfoTable::GetInstance()->AddRecord(new CAppMapInfo(1, 0, "BC1"));
    CAppMapInfoTable::GetInstance()->SetCurrentMapID(1);
    CGWTerritoryData* pkData = CGWTerritoryData::Create();
    CGWOwnerRecord& kOwner = *pkData->GetOwner(1);
    kOwner.m_kGuildName = "Owners";
    kOwner.m_uiNewTaxRate = 4;
    kOwner.m_uiMaxTaxRate = 10;
    pkData->GetTerritory(1)->m_uiMinMembers = 3;

    SocialCommandTarget::GuildWarTerritory kTerritory;
    ASSERT_TRUE(kLinks.GetGuildWarTerritory(1, kTerritory));
    EXPECT_EQ(kTerritory.m_kRequestKey, "GW_SYSTEM_CASTLEHALLREQ");
    EXPECT_EQ(kTerritory.m_kOwnerGuild, "Owners");
    EXPECT_EQ(kTerritory.m_uiMinMembers, 3u);
    EXPECT_FALSE(kLinks.GetGuildWarTerritory(4, kTerritory));

    // The rate typed in the town of territory 1 becomes its new rate only within the maximum.
    RunCommand<CmdGWManageSetTaxRate>("11");
    EXPECT_EQ(kOwner.m_uiNewTaxRate, 4u);
    RunCommand<CmdGWManageSetTaxRate>("10");
    EXPECT_EQ(kOwner.m_uiNewTaxRate, 10u);

    // The reservation block is the war state; the chosen territory and participants are stored in it.
    CGWReservation& kReservation = pkData->GetReservation();
    EXPECT_EQ(kLinks.GetGuildWarState().m_uiPhase, 2u);
    EXPECT_EQ(kLinks.GetGuildWarState().m_uiChosenTerritory, 4u);
    kLinks.SetGuildWarChosenTerritory(1, {5, 6});
    EXPECT_EQ(kReservation.m_uiTerritory, 1u);
    EXPECT_EQ(kReservation.m_kMembers, (std::vector<std::uint32_t>{5, 6}));
    kReservation.m_uiState = 0;
    kReservation.m_sHour = 21;
    EXPECT_EQ(kLinks.GetGuildWarState().m_uiPhase, 0u);
    EXPECT_EQ(kLinks.GetGuildWarState().m_iStartHour, 21);

    // No guild and no avatar: nobody to enter the battlefield; the world is the stage manager's.
    EXPECT_EQ(kLinks.GetGuildWarPlayer().m_iGuildID, -1);
    EXPECT_FALSE(kLinks.GetGuildWarAdmission().m_bLandWorld);
    EXPECT_FALSE(kLinks.GetGuildWarAdmission().m_bHasAvatar);
    CAppStageManager::GetInstance()->SetWorldType(eWorldLand);
    EXPECT_TRUE(kLinks.GetGuildWarAdmission().m_bLandWorld);
    CAppStageManager::GetInstance()->SetWorldType(eWorldSea);
    EXPECT_FALSE(kLinks.GetGuildWarAdmission().m_bLandWorld);
    CAppStageManager::DestroyInstance();

    // The windows exist once the guild-war system has them; the request window has nobody chosen yet.
    EXPECT_FALSE(kLinks.HasGuildWarForm(SocialCommandTarget::GuildWarForm::eManage));
    CAppGuildWarSystem::GetInstance()->SetForms(CGWFormMap::Create());
    EXPECT_TRUE(kLinks.HasGuildWarForm(SocialCommandTarget::GuildWarForm::eManage));
    kLinks.ResetGuildWarForm(SocialCommandTarget::GuildWarForm::eTimer);
    kLinks.SelectGuildWarRequestMember(-1);
    EXPECT_TRUE(kLinks.GetGuildWarChosenMembers().empty());

    SocialCommandTarget::Set(nullptr);
    CAppGuildWarSystem::DestroyInstance();
    CGWTerritoryData::DestroyInstance();
    CAppMapInfoTable::DestroyInstance();
}
} // namespace
