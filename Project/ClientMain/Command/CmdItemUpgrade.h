// The commands of the NPC item upgrade, seal and reseal windows. Each window is opened from the NPC dialog, takes
// bag items into its slots, asks for consent with its button and, on consent, starts its progress animation; the
// window sends its request when the animation ends. The reseal asks nothing: its OK button and its execute
// command both start the progress at once.
//
// Open, close, remove-slot and execute commands are thin: they reach their window through TradeCommandTarget by
// its slot kind (21 upgrade, 22 seal, 23 reseal). The two confirmation buttons check the player's money against
// the window's fee first, both as whole 64-bit numbers: below it a notice with the fee (kind 0), else a question
// (kind 1) whose OK button carries the execute command; the seal's question also has the avatar pray (social
// action 11). Without the trade target the commands do nothing.
//
// A slot number argument is a decimal number (a missing text is refused and keeps no slot). Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppCommandBase.h"

// A command that only drives its window.
#define ITEM_SERVICE_COMMAND(classname)                                                                                \
    class classname : public CAppCommandBase                                                                           \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase) public : std::int32_t Execute() override;                        \
    };

// A command whose argument is a slot number of its window.
class CmdItemServiceSlotCommand : public CAppCommandBase
{
    NiDeclareTypeRecord(CmdItemServiceSlotCommand, CAppCommandBase)

public:
    // False for a missing text (no slot kept); otherwise the text's decimal number (0 without digits).
    bool SetArgument(const char* pcArgument) override;
    const char* GetArgument() const override { return m_kText.c_str(); }
    // -1 until a text was taken.
    std::int32_t GetSlot() const { return m_iSlot; }

private:
    std::int32_t m_iSlot = -1;
    std::string m_kText;
};

#define ITEM_SERVICE_SLOT_COMMAND(classname)                                                                           \
    class classname : public CmdItemServiceSlotCommand                                                                 \
    {                                                                                                                  \
        AppDeclareCommand(classname, CmdItemServiceSlotCommand) public : std::int32_t Execute() override;              \
    };

// "CID_OPENITEMUPGRADEUI", "CID_CLOSEITEMUPGRADEUI", "CID_REMOVEITEMFROMUPGRADESLOT" (slot; nothing while the
// progress runs), "CID_BUTTONITEMUPGRADE" (the question "ITEMUPGRADE_TRY_MSG1" with the item's name, the level
// after the upgrade and the fee; "ITEMUPGRADE_FAIL_MSG8" with the fee when the money is short),
// "CID_EXCUTEITEMUPGRADE".
ITEM_SERVICE_COMMAND(CmdOpenItemUpgradeUI)
ITEM_SERVICE_COMMAND(CmdCloseItemUpgradeUI)
ITEM_SERVICE_SLOT_COMMAND(CmdRemoveItemFromUpgradeSlot)
ITEM_SERVICE_COMMAND(CmdButtonItemUpgrade)
ITEM_SERVICE_COMMAND(CmdExcuteItemUpgrade)

// "CID_OPENSEALEDITEMUI", "CID_CLOSESEALEDITEMUI", "CID_REMOVEITEMFROMSEALEDESLOT" (slot), "CID_BUTTONSEALEDITEM"
// (the question "ITEMSEAL_TRY_MSG1" with the fee, or "ITEMSEAL_FAIL_MSG8"), "CID_EXCUTESEALEDITEM".
ITEM_SERVICE_COMMAND(CmdOpenSealedItemUI)
ITEM_SERVICE_COMMAND(CmdCloseSealedItemUI)
ITEM_SERVICE_SLOT_COMMAND(CmdRemoveItemFromSealedSlot)
ITEM_SERVICE_COMMAND(CmdButtonSealedItem)
ITEM_SERVICE_COMMAND(CmdExcuteSealedItem)

// "CID_OPEN_RESEALITEM_UI", "CID_CLOSE_RESEALITEM_UI", "CID_REMOVEITEM_FROM_RESEALSLOT" (slot), "CID_OK_RESEALITEM"
// and "CID_EXCUTE_RESEALITEM" (both start the progress).
ITEM_SERVICE_COMMAND(CmdOpenReSealItemUI)
ITEM_SERVICE_COMMAND(CmdCloseReSealItemUI)
ITEM_SERVICE_SLOT_COMMAND(CmdRemoveItemFromReSealItemSlot)
ITEM_SERVICE_COMMAND(CmdOkReSealItem)
ITEM_SERVICE_COMMAND(CmdExuteReSealItem)

#undef ITEM_SERVICE_COMMAND
#undef ITEM_SERVICE_SLOT_COMMAND
