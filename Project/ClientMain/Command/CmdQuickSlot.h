// The quick-slot bar's commands. Each acts on CAppQuickSlotSystem when it exists (it never creates it) and returns
// 0; arguments are comma-separated numbers, and a missing or malformed one makes the command do nothing.
//
// CmdUseQuickSlot ("CID_USEQUICKSLOT"): a bar position, used.
// CmdSetQuickSlotSet ("CID_SETQUICKSLOTSET"): a set 0-4 (others clamped). CmdNextQuickSlotSet, CmdPrevQuickSlotSet,
// CmdToggleQuickSlotMode: no argument.
// CmdUnlinkQuickSlot ("CID_UNLINKQUICKSLOT"): a slot 0-119, emptied with its remove request.
// CmdLinkInvenItemToQuickSlot ("CID_LINKINVENITEMTOQUICKSLOT"): "serial,position": that inventory item placed.
// CmdLinkEquipItemToQuickSlot ("CID_LINKEQUIPITEMTOQUICKSLOT"): "equipment slot,slot": the equipped item placed.
// CmdLinkSkillToQuickSlot ("CID_LINKSKILLTOQUICKSLOT"): "list position,position[,1]": the skill at that position
// of the skill window's current list placed; a third field 1 means the second is already a slot number.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

// Up to three comma-separated numbers.
class CmdQuickSlotArguments : public CAppCommandBase
{
    AppDeclareCommand(CmdQuickSlotArguments, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override { return 0; }

protected:
    std::int32_t m_aiValues[3] = {};
    std::int32_t m_iCount = 0;
};

#define QUICK_SLOT_COMMAND(classname, basename)                                                                        \
    class classname : public basename                                                                                  \
    {                                                                                                                  \
        AppDeclareCommand(classname, basename)                                                                         \
                                                                                                                       \
            public : std::int32_t Execute() override;                                                                  \
    };

QUICK_SLOT_COMMAND(CmdUseQuickSlot, CmdQuickSlotArguments)
QUICK_SLOT_COMMAND(CmdSetQuickSlotSet, CmdQuickSlotArguments)
QUICK_SLOT_COMMAND(CmdNextQuickSlotSet, CAppCommandBase)
QUICK_SLOT_COMMAND(CmdPrevQuickSlotSet, CAppCommandBase)
QUICK_SLOT_COMMAND(CmdToggleQuickSlotMode, CAppCommandBase)
QUICK_SLOT_COMMAND(CmdUnlinkQuickSlot, CmdQuickSlotArguments)
QUICK_SLOT_COMMAND(CmdLinkInvenItemToQuickSlot, CmdQuickSlotArguments)
QUICK_SLOT_COMMAND(CmdLinkEquipItemToQuickSlot, CmdQuickSlotArguments)
QUICK_SLOT_COMMAND(CmdLinkSkillToQuickSlot, CmdQuickSlotArguments)

#undef QUICK_SLOT_COMMAND
