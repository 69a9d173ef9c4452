/*
 * Passes the three lobby commands to the lobby protocol manager, looked up through the network
 * manager on each call; without either one a command does nothing.
 */
#include "CmdLobby.h"

#include "CAppLobbyMsgProtocolManager.h"
#include "CAppNetworkManager.h"

namespace
{
CAppLobbyMsgProtocolManager* LobbyProtocol()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    // The cast is unchecked, so the manager registered under FAMILY has to be a
    // CAppLobbyMsgProtocolManager.
    return pkNetwork ? static_cast<CAppLobbyMsgProtocolManager*>(
                           pkNetwork->GetProtocolManager(CAppLobbyMsgProtocolManager::FAMILY))
                     : nullptr;
}
} // namespace

std::int32_t CmdReserveLobby::Execute()
{
    if (CAppLobbyMsgProtocolManager* pkLobby = LobbyProtocol())
        pkLobby->ReserveLobby();
    return 0;
}

std::int32_t CmdStartLobby::Execute()
{
    if (CAppLobbyMsgProtocolManager* pkLobby = LobbyProtocol())
        pkLobby->StartLobby();
    return 0;
}

std::int32_t CmdCancelLobby::Execute()
{
    if (CAppLobbyMsgProtocolManager* pkLobby = LobbyProtocol())
        pkLobby->CancelLobby();
    return 0;
}
