// The return from the world to the character selection ("lobby"), fired by the town's lobby button and its
// boxes. Each sends one request of the lobby family (family 3) and returns 0; nothing is sent when the world
// server's connection has no lobby family.
//
// CmdReserveLobby ("CID_RESERVELOBBY"): reserves the return (subtype 21); the server's answer starts it.
// CmdStartLobby ("CID_STARTLOBBY"): starts a reserved return (subtype 23).
// CmdCancelLobby ("CID_CANCELLOBBY"): withdraws the reservation (subtype 25).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class CmdReserveLobby : public CAppCommandBase
{
    AppDeclareCommand(CmdReserveLobby, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdStartLobby : public CAppCommandBase
{
    AppDeclareCommand(CmdStartLobby, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdCancelLobby : public CAppCommandBase
{
    AppDeclareCommand(CmdCancelLobby, CAppCommandBase)

        public : std::int32_t Execute() override;
};
