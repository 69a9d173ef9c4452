// The client's answers to the guild, guild-war and battle families: the guild family reaches the guild systems,
// each not-built system is its named stand-in (one log line per service however often it is asked), and the
// family's messages reach the running game's objects through them.
#include "CAppBattleServices.h"
#include "CAppClientBattleLinks.h"
#include "CAppClientGuildLinks.h"
#include "CAppClientGuildWarLinks.h"
#include "CAppClientGuildWorldLinks.h"
#include "CAppGuildMemberInfoSystem.h"
#include "CAppGuildServices.h"
#include "CAppGuildSystem.h"
#include "CAppGuildWarServices.h"
#include "CAppGuildWarSystem.h"
#include "CAppMailNotifySystem.h"
#include "CGWTerritoryData.h"

#include <gtest/gtest.h>

namespace
{
TEST(CAppClientSocialLinksTest, TheGuildSystemsAnswerAndTheNotBuiltSystemsAreTheirNamedStandIns)
{
    CAppClientGuildLinks::Install();
    CAppClientGuildWarLinks::Install();
    CAppClientBattleLinks::Install();
    ASSERT_NE(CAppGuildServices::Get(), nullptr);
    ASSERT_NE(CAppGuildWarServices::Get(), nullptr);
    ASSERT_NE(CAppBattleServices::Get(), nullptr);

    // The guild family's services are the guild systems: a member added through them is found there.
    CAppGuildMember kMember;
    kMember.m_uiID = 5;
    kMember.m_kName = "Ann";
    CAppGuildServices::Get()->AddMember(kMember);
    ASSERT_NE(CAppGuildServices::Get()->FindMember(5), nullptr);
    EXPECT_EQ(CAppGuildMemberInfoSystem::GetInstance()->FindMember(5), CAppGuildServices::Get()->FindMember(5));
    // The guild's NPC dialog is the portrait dialog, closed here.
    CAppClientGuildWorldLinks::Install();
    EXPECT_FALSE(CAppGuildServices::Get()->IsNpcDialogOpen());
    CAppClientGuildWorldLinks::Uninstall();
    // No object: nothing to hide.
    CAppGuildServices::Get()->HideGuildDisplay(5);
    CAppGuildSystem::DestroyInstance();

    // The guild-war family's records reach the guild-war system.
    CGWTerritoryData::Create();
    const char acRecord[12] = {0, 0, 0, 0, 2, 0, 0, 0, 21, 0, 5, 0};
    EXPECT_TRUE(CAppGuildWarServices::Get()->OnReservationResult(acRecord, sizeof acRecord));
    EXPECT_EQ(CGWTerritoryData::GetInstance()->GetReservation().m_uiState, 0u);
    EXPECT_EQ(CGWTerritoryData::GetInstance()->GetReservation().m_uiTerritory, 2u);
    CAppGuildWarServices::Get()->WarpHome();
    EXPECT_EQ(CAppGuildWarSystem::GetInstance()->GetMode(), CAppGuildWarSystem::eModeLeaving);
    CAppGuildWarServices::Get()->ClearAreaName(); // no area-name message: nothing to clear
    CAppGuildWarSystem::DestroyInstance();
    CGWTerritoryData::DestroyInstance();

    // A challenge becomes a battle application notice (its requester is not in the world: refused at once).
    CAppBattleNotice kChallenge;
    kChallenge.m_auiValues[0] = 3;
    kChallenge.m_auiValues[1] = 4;
    kChallenge.m_fLifeSeconds = 30.0f;
    CAppBattleServices::Get()->AddRequestNotice(kChallenge);
    kChallenge.m_bTeam = true;
    CAppBattleServices::Get()->AddRequestNotice(kChallenge);
    EXPECT_EQ(CAppMailNotifySystem::GetInstance()->GetQueue(4)->GetOpen(), nullptr);
    CAppMailNotifySystem::DestroyInstance();

    CAppClientGuildLinks::Uninstall();
    CAppClientGuildWarLinks::Uninstall();
    CAppClientBattleLinks::Uninstall();
    EXPECT_EQ(CAppGuildServices::Get(), nullptr);
    EXPECT_EQ(CAppGuildWarServices::Get(), nullptr);
    EXPECT_EQ(CAppBattleServices::Get(), nullptr);
}
} // namespace
