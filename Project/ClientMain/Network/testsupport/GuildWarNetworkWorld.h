// The client's side of the guild war's server switch on the real network manager, login flow and protocol
// managers, for the network tests; the parts of the client outside the network (stage, avatar, windows) are the
// recording fake's. Entering the game on the new server selects the character the list selected.
#pragma once

#include <string>

#include "AppGameAccessors.h"
#include "CAppBankMsgProtocolManager.h"
#include "CAppChatMsgProtocolManager.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppGuildWarMsgProtocolManager.h"
#include "CAppLevelTrialMsgProtocolManager.h"
#include "CAppLoginMsgProtocolManager.h"
#include "CAppLoginSystem.h"
#include "CAppMailMsgProtocolManager.h"
#include "CAppNetworkManager.h"
#include "CAppQuestMsgProtocolManager.h"
#include "CAppShipMsgProtocolManager.h"
#include "GuildWarTestFakes.h"

namespace nettest
{
// Every family with a suspension flag has it set, or none has.
inline bool AllSuspended()
{
    return CAppBankMsgProtocolManager::IsSuspended() && CAppChatMsgProtocolManager::IsSuspended() &&
           CAppDownMsgProtocolManager::IsSuspended() && CAppLevelTrialMsgProtocolManager::IsSuspended() &&
           CAppMailMsgProtocolManager::IsSuspended() && CAppQuestMsgProtocolManager::IsSuspended() &&
           CAppShipMsgProtocolManager::IsSuspended();
}

// Not the negation of AllSuspended: when only some of the seven flags are set, both functions
// return false, so a test that asserts one of them also catches a half-finished change.
inline bool NoneSuspended()
{
    return !CAppBankMsgProtocolManager::IsSuspended() && !CAppChatMsgProtocolManager::IsSuspended() &&
           !CAppDownMsgProtocolManager::IsSuspended() && !CAppLevelTrialMsgProtocolManager::IsSuspended() &&
           !CAppMailMsgProtocolManager::IsSuspended() && !CAppQuestMsgProtocolManager::IsSuspended() &&
           !CAppShipMsgProtocolManager::IsSuspended();
}

// Calls that concern the connection, login and suspension go to process-wide managers, while the
// inherited fake keeps its own part. The state reached through these overrides therefore belongs
// to no single world object, and a second instance sees what the first one left.
class GuildWarNetworkWorld : public GuildWarFakeWorld
{
public:
    // The send overrides below use this pointer without a null check, so the guild war protocol
    // manager has to exist before any of them runs.
    static CAppGuildWarMsgProtocolManager* War() { return CAppGuildWarMsgProtocolManager::Get(); }

    bool SendPortalWarp(std::uint16_t usPortalID) override { return War()->SendSelectServer(usPortalID, 0); }
    bool SendRequestBattleServer() override { return War()->SendRequestWarServer(); }
    bool SendRequestServerMove() override { return War()->SendMoveServerReady(); }
    // The status sits in the global shared state, where production code and tests can both reach
    // it. NetworkFixture's TearDown zeroes slots 0 to 3 and the shared values 0 to 5; a test
    // without that fixture has to reset them itself.
    std::int32_t GetSwitchStatus(std::int32_t iIndex) override { return GetSharedState(iIndex); }
    void SetSwitchStatus(std::int32_t iIndex, std::int32_t iValue) override { SetSharedState(iIndex, iValue); }
    std::int32_t GetAddressValue(std::int32_t iIndex) override { return GetSharedValue(iIndex); }
    void PrepareSwitch(bool bToBattle) override
    {
        GuildWarFakeWorld::PrepareSwitch(bToBattle);
        // GetLoginState reads this same state back, so it reports 2 after the preparation until
        // something moves the login flow on.
        CAppLoginSystem::GetInstance()->SetState(2);
        CAppNetworkManager::GetInstance()->SetServerKind(CAppNetworkManager::eServerSilent);
    }
    void CloseConnection() override
    {
        Add("close");
        CAppNetworkManager::GetInstance()->Disconnect(CAppNetworkManager::eServerSilent);
    }
    bool IsConnected() override { return CAppNetworkManager::GetInstance()->IsConnected(0, 0); }
    bool Connect(std::uint32_t uiAddress, std::uint16_t usPort) override
    {
        // Added before the attempt, so a refused connection leaves its entry too. Only the port is
        // written: port 7000 gives "connect 7000", whatever the address.
        Add("connect " + std::to_string(usPort));
        return CAppNetworkManager::GetInstance()->ConnectToChecked(uiAddress, usPort, CAppNetworkManager::eServerNone);
    }
    bool SendLogin() override
    {
        // The cast is unchecked and relies on the manager registered under the login family being
        // of this type; it must be registered before a login is sent.
        auto* pkLogin = static_cast<CAppLoginMsgProtocolManager*>(
            CAppNetworkManager::GetInstance()->GetProtocolManager(CAppLoginMsgProtocolManager::FAMILY));
        return pkLogin->LoginWithKey();
    }
    std::int32_t GetLoginState() override { return CAppLoginSystem::GetInstance()->GetState(); }
    void SetNetworkSuspended(bool bSuspended) override
    {
        // The fake's own step runs first, then the same seven families that AllSuspended and
        // NoneSuspended read. A family added here has to be added to both of them, or they no
        // longer describe the whole set.
        GuildWarFakeWorld::SetNetworkSuspended(bSuspended);
        CAppBankMsgProtocolManager::SetSuspended(bSuspended);
        CAppChatMsgProtocolManager::SetSuspended(bSuspended);
        CAppDownMsgProtocolManager::SetSuspended(bSuspended);
        CAppLevelTrialMsgProtocolManager::SetSuspended(bSuspended);
        CAppMailMsgProtocolManager::SetSuspended(bSuspended);
        CAppQuestMsgProtocolManager::SetSuspended(bSuspended);
        CAppShipMsgProtocolManager::SetSuspended(bSuspended);
    }
    // Entering the game on the new server: the character the list selected.
    void EnterGame(bool bToBattle) override
    {
        // The direction matters only to the fake; the character is selected in the same way for
        // both.
        GuildWarFakeWorld::EnterGame(bToBattle);
        CAppLoginSystem::GetInstance()->SelectCharacter();
    }
};

} // namespace nettest
