// The loot window's commands. Each acts on the looting system when it exists (it never creates one) and returns 0.
//
// CmdLootingItem ("CID_LOOTINGITEM"): the chosen row of the loot list (index, optionally ",DBCLICK") is taken.
// CmdCloseLootingUI ("CID_LOOTINGCLOSE"): the loot window closes and the corpse is left.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"
#include "CmdUISelChangeList.h"

class CmdLootingItem : public CmdUISelChangeList
{
    AppDeclareCommand(CmdLootingItem, CmdUISelChangeList)

        public : std::int32_t Execute() override;
};

class CmdCloseLootingUI : public CAppCommandBase
{
    AppDeclareCommand(CmdCloseLootingUI, CAppCommandBase)

        public : std::int32_t Execute() override;
};
