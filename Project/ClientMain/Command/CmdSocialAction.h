// CmdUseSocialActionSlot ("CID_USESOCIALACTIONSLOT"): a social-action icon clicked, argument the action number
// (0-13). SetArgument stores the number and answers false, as the icon commands of the action window do; Execute
// does nothing at sea and otherwise performs the action (CAppSocialActionSystem::PerformAction, which itself keeps
// to the land and ignores numbers above 13). Returns 0. Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class CmdUseSocialActionSlot : public CAppCommandBase
{
    AppDeclareCommand(CmdUseSocialActionSlot, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::int32_t m_iAction = -1;
};
