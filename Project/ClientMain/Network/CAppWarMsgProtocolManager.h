// CAppWarMsgProtocolManager: family 25, duels and team battles. Here it carries the camp values that decide who is
// hostile to whom (subtype 1: u32 object id, u32 camp code, u32 camp id): the local player's avatar takes them at
// once (and the main actor HUD keeps them for the next avatar; while no avatar exists only the HUD keeps them);
// another actor takes them when it exists. Subtype 30 (u8 flag, u32 milliseconds) is the duel's ring-out notice: a
// CmdWarPvpRingOut, run at once in a sea world and posted to lane 1 of the command queue elsewhere. Main thread
// only.
#pragma once

#include <cstdint>

#include "CAppMsgProtocolManager.h"

class CAppWarMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 25;

    CAppWarMsgProtocolManager();

    // False for a payload shorter than its three values.
    static bool RecvAlterCampCode(const char* pMsg, std::uint32_t uiLength);
    // False for a payload shorter than its flag and length.
    static bool RecvWarPvpRingOut(const char* pMsg, std::uint32_t uiLength);

private:
    static const CAppMsgHandlerEntry ms_akHandlers[];
};
