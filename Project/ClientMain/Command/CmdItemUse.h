// The inventory's item-use commands. Each acts on CAppInventorySystem when it exists and returns 0.
//
// CmdUseInvenSlot ("CID_USEINVENSLOT"): a bag slot, activated (the double click of a bag icon).
// CmdSendUseConsumeItem ("CID_SENDUSECONSUMEITEM"): an inventory index (the OK of a use confirmation): the item with
// that index is sent to the server's use; nothing when there is no such item.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class CmdInvenNumber : public CAppCommandBase
{
    AppDeclareCommand(CmdInvenNumber, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override { return 0; }

protected:
    std::int32_t m_iValue = -1;
};

class CmdUseInvenSlot : public CmdInvenNumber
{
    AppDeclareCommand(CmdUseInvenSlot, CmdInvenNumber)

        public : std::int32_t Execute() override;
};

class CmdSendUseConsumeItem : public CmdInvenNumber
{
    AppDeclareCommand(CmdSendUseConsumeItem, CmdInvenNumber)

        public : std::int32_t Execute() override;
};
