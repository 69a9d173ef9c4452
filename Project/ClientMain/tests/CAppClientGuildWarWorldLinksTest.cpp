// The guild-war world link's answers that need no running game: the families' suspension flags set and cleared
// together, the HUD's reservation button found, shown and hidden by name, and the join box's command run at once.
#include "CAppClientGuildWarWorldLinks.h"

#include <gtest/gtest.h>

#include "CAppBankMsgProtocolManager.h"
#include "CAppChatMsgProtocolManager.h"
#include "CAppClientSocialCommandLinks.h"
#include "CAppCommandManager.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppGuildWarSystem.h"
#include "CAppLevelTrialMsgProtocolManager.h"
#include "CAppMailMsgProtocolManager.h"
#include "CAppQuestMsgProtocolManager.h"
#include "CAppShipMsgProtocolManager.h"
#include "CAppUIManager.h"
#include "CGWFormMap.h"
#include "CGWTerritoryData.h"
#include "RegisterAllCommands.h"
#include "SocialCommandTarget.h"
#include "UIForm.h"
#include "UIIDRegistry.h"

namespace
{
TEST(CAppClientGuildWarWorldLinksTest, TheSwitchSuspendsEveryFlaggedFamilyAndFindsTheReservationButton)
{
    CAppClientGuildWarWorldLinks::Install();
    CAppGuildWarWorld* pkWorld = CAppGuildWarWorld::Get();
    ASSERT_NE(pkWorld, nullptr);
    pkWorld->SetNetworkSuspended(true);
    EXPECT_TRUE(CAppBankMsgProtocolManager::IsSuspended());
    EXPECT_TRUE(CAppChatMsgProtocolManager::IsSuspended());
    EXPECT_TRUE(CAppDownMsgProtocolManager::IsSuspended());
    EXPECT_TRUE(CAppLevelTrialMsgProtocolManager::IsSuspended());
    EXPECT_TRUE(CAppMailMsgProtocolManager::IsSuspended());
    EXPECT_TRUE(CAppQuestMsgProtocolManager::IsSuspended());
    EXPECT_TRUE(CAppShipMsgProtocolManager::IsSuspended());
    pkWorld->SetNetworkSuspended(false);
    EXPECT_FALSE(CAppBankMsgProtocolManager::IsSuspended());
    EXPECT_FALSE(CAppShipMsgProtocolManager::IsSuspended());
    EXPECT_FALSE(CAppMailMsgProtocolManager::IsSuspended());

    EXPECT_EQ(pkWorld->GetReservationButton(), -1);
    NiRefPtr<UIForm> spHud = new UIForm;
    NiRefPtr<UIForm> spButton = new UIForm;
    spButton->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_INSTANCE_SERVER_RESERVATE_INFO_BT"));
    spButton->SetShow(false);
    spHud->AddChildNode(spButton);
    ASSERT_TRUE(CAppUIManager::GetInstance()->AddForm(2, spHud));
    EXPECT_EQ(pkWorld->GetReservationButton(), 0);
    pkWorld->SetReservationButton(true);
    EXPECT_EQ(pkWorld->GetReservationButton(), 1);
    EXPECT_TRUE(spButton->IsShow());

    CAppUIManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
    CAppClientGuildWarWorldLinks::Uninstall();
    EXPECT_EQ(CAppGuildWarWorld::Get(), nullptr);
}

TEST(CAppClientGuildWarWorldLinksTest, TheReservationInfoCommandShowsTheBoxOfTheWarPhase)
{
    CAppCommandManager::Create();
    RegisterAllCommands();
    CAppClientSocialCommandLinks kSocial;
    SocialCommandTarget::Set(&kSocial);
    CAppClientGuildWarWorldLinks::Install();
    CAppGuildWarSystem* pkWar = CAppGuildWarSystem::GetInstance();
    pkWar->SetForms(CGWFormMap::Create());
    CGWReservation& kReservation = CGWTerritoryData::Create()->GetReservation();

    // Called in (phase 1): the join box replaces the reservation box.
    pkWar->ShowForm(CAppGuildWarForms::eReservateBox, true);
    kReservation.m_uiState = 1;
    kReservation.m_uiTerritory = 2;
    CAppGuildWarWorld::Get()->RunReservationInfoCommand();
    EXPECT_TRUE(pkWar->IsFormShown(CAppGuildWarForms::eJoinBox));
    EXPECT_FALSE(pkWar->IsFormShown(CAppGuildWarForms::eReservateBox));

    // Reserved and waiting (phase 0): the reservation box.
    pkWar->ShowForm(CAppGuildWarForms::eJoinBox, false);
    kReservation.m_uiState = 0;
    CAppGuildWarWorld::Get()->RunReservationInfoCommand();
    EXPECT_TRUE(pkWar->IsFormShown(CAppGuildWarForms::eReservateBox));
    EXPECT_FALSE(pkWar->IsFormShown(CAppGuildWarForms::eJoinBox));

    CAppClientGuildWarWorldLinks::Uninstall();
    SocialCommandTarget::Set(nullptr);
    CAppGuildWarSystem::DestroyInstance();
    CGWTerritoryData::DestroyInstance();
    CAppCommandManager::DestroyInstance();
}
} // namespace
