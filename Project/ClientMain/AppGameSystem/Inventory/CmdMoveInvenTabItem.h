// CmdMoveInvenTabItem: the drop command of the inventory's five view tab buttons: an item dropped on a button
// ("source,value,button name") moves to the first usable free cell of that view (CAppInventorySystem::
// DropOnTabButton). The inventory makes one and gives it to the buttons; it is run directly, never queued.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppCommandBase.h"

class CmdMoveInvenTabItem : public CAppCommandBase
{
    AppDeclareCommand(CmdMoveInvenTabItem, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    const char* GetArgument() const override { return m_kArgument.c_str(); }
    std::int32_t Execute() override;

private:
    std::string m_kArgument;
};
