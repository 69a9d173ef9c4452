// The NPC store's and item services' remaining commands: the amount dialog's maximum amount, the return point
// saved at a merchant, the item repair box and its execution, and the item change window (open, close, start
// the change, empty the slot). They drive TradeCommandTarget (and the UI target for the repair box); without it
// they do nothing. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppCommandBase.h"

// "CID_GET_MAXMOUNT": "source kind,slot or serial" (both numbers, else refused). Kind 1 proposes the amount of
// the consumable in the bag slot; kind 10 proposes 99 in the buy store and the amount of the consumable with the
// serial in the sale; the proposal is the amount dialog's text.
class CmdCurSeltemMaxAmount : public CAppCommandBase
{
    AppDeclareCommand(CmdCurSeltemMaxAmount, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    const char* GetArgument() const override { return m_kText.c_str(); }
    std::int32_t Execute() override;

private:
    bool m_bValid = false;
    std::int32_t m_iKind = 0;
    std::int32_t m_iValue = 0;
    std::string m_kText;
};

#define NPC_SERVICE_COMMAND(classname)                                                                                 \
    class classname : public CAppCommandBase                                                                           \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase) public : bool SetArgument(const char*) override { return true; } \
        std::int32_t Execute() override;                                                                               \
    };

// "CID_SAVERETURNSTONE": before a merchant, the player's return point is saved there.
NPC_SERVICE_COMMAND(CmdTradeSaveReturnStone)
// "CID_BUTTONITEMREPAIR": the repair question, whose OK runs "CID_EXCUTEITEMREPAIR".
NPC_SERVICE_COMMAND(CmdButtonItemRepair)
// "CID_EXCUTEITEMREPAIR": the game repairs nothing; the question leads to no change.
NPC_SERVICE_COMMAND(CmdExcuteItemRepair)
// "CID_OPENITEMCHANGEUI", "CID_CLOSEITEMCHANGEUI", "CID_SENDITEMCHANGE" (the 1.6-second change animation, then
// the request), "CID_REMOVEITEMCHANGESLOT".
NPC_SERVICE_COMMAND(CmdOpenItemChangeUI)
NPC_SERVICE_COMMAND(CmdCloseItemChangeUI)
NPC_SERVICE_COMMAND(CmdButtonItemChange)
NPC_SERVICE_COMMAND(CmdRemoveItemChange)

#undef NPC_SERVICE_COMMAND
