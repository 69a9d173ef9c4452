// The pet command bar's icon commands. Each takes the action id of its icon array's range (a value outside it
// becomes 23, none, and SetArgument answers false) and, except at sea or for none, uses the action on the pet
// command bar (CAppPetCommandBar::UseAction):
// CmdUseNormalActionSlot ("CID_USENORMALACTIONSLOT") 0-7, CmdUsePetActCmdSlot ("CID_USEPETACTCMDSLOT") 8-15,
// CmdUsePetAICmdSlot ("CID_USEPETAICMDSLOT") 16-18, CmdUsePetMgrCmdSlot ("CID_USEPETMGRCMDSLOT") 21-22.
// Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class CmdPetCommandSlot : public CAppCommandBase
{
    AppDeclareCommand(CmdPetCommandSlot, CAppCommandBase)

        public : static constexpr std::int32_t NO_ACTION = 23;
    std::int32_t Execute() override;

protected:
    bool SetActionInRange(const char* pcArgument, std::int32_t iFirst, std::int32_t iLast);
    std::int32_t m_iAction = NO_ACTION;
};

class CmdUseNormalActionSlot : public CmdPetCommandSlot
{
    AppDeclareCommand(CmdUseNormalActionSlot, CmdPetCommandSlot)

        public : bool SetArgument(const char* pcArgument) override
    {
        return SetActionInRange(pcArgument, 0, 7);
    }
};

class CmdUsePetActCmdSlot : public CmdPetCommandSlot
{
    AppDeclareCommand(CmdUsePetActCmdSlot, CmdPetCommandSlot)

        public : bool SetArgument(const char* pcArgument) override
    {
        return SetActionInRange(pcArgument, 8, 15);
    }
};

class CmdUsePetAICmdSlot : public CmdPetCommandSlot
{
    AppDeclareCommand(CmdUsePetAICmdSlot, CmdPetCommandSlot)

        public : bool SetArgument(const char* pcArgument) override
    {
        return SetActionInRange(pcArgument, 16, 18);
    }
};

class CmdUsePetMgrCmdSlot : public CmdPetCommandSlot
{
    AppDeclareCommand(CmdUsePetMgrCmdSlot, CmdPetCommandSlot)

        public : bool SetArgument(const char* pcArgument) override
    {
        return SetActionInRange(pcArgument, 21, 22);
    }
};
