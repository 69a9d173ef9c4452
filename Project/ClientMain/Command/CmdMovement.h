// The player's movement commands, run from the main command queue (hot keys and context menus post them):
// following the target or a party member, the jump key, sitting down and standing up, and the character
// information form opened on a tab.
//
// CmdChaseTargetPlayer: follows the object whose id the text gives in decimal, or the current target when the text
// is empty. CmdChasePartyPlayer: follows the target when the context menu was opened on it, else the member chosen
// in the party window (FindPartyMenuPlayer). At sea the avatar ship takes the object as its follow target and the
// user ship control follows (ObjectCommandTarget); elsewhere the server is asked to follow it (5, 170). Nothing
// without an object.
// CmdAvatarJump: the avatar has no jump; the key does nothing.
// CmdNormalActionSIT: the land avatar sits down or stands up (5, 8) and plays the matching action.
// CmdOpenAvatarInfo: the character information form on the tab of the argument; the same tab again closes it.
// Main thread only; every Execute returns 0.
#pragma once

#include <cstdint>
#include <string>

#include "CAppCommandBase.h"

class CAppObjectBase;

class CmdChaseTargetPlayer : public CAppCommandBase
{
    AppDeclareCommand(CmdChaseTargetPlayer, CAppCommandBase) public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::string m_kObjectID;
};

class CmdChasePartyPlayer : public CAppCommandBase
{
    AppDeclareCommand(CmdChasePartyPlayer, CAppCommandBase) public : std::int32_t Execute() override;
};

class CmdAvatarJump : public CAppCommandBase
{
    AppDeclareCommand(CmdAvatarJump, CAppCommandBase) public : std::int32_t Execute() override;
};

class CmdNormalActionSIT : public CAppCommandBase
{
    AppDeclareCommand(CmdNormalActionSIT, CAppCommandBase) public :
        // The avatar's sit-down and stand-up sequences.
        static constexpr std::int32_t SIT_SEQUENCE = 65586;
    static constexpr std::int32_t STAND_SEQUENCE = 65606;
    static constexpr std::int32_t SIT_ACTION = 11;
    std::int32_t Execute() override;
};

class CmdOpenAvatarInfo : public CAppCommandBase
{
    AppDeclareCommand(CmdOpenAvatarInfo, CAppCommandBase) public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::int32_t m_iTab = 0;
};
