// The commands of the inventory window's moves, equipment, links, commerce goods and ship preview. Each acts on
// the inventory when it exists (it never creates it) and returns 0; an argument that is no number does nothing.
//
// CmdItemSlotChange ("CID_ITEMSLOTCHANGE", "storage,from,to"): a bag-to-bag move; other storages do nothing.
// CmdSendItemUnite ("CID_SENDITEMUNITE", "from,to"): the merge request of two bag stacks.
// CmdSendDivideItemtoInven ("CID_SENDDIVIDEITEMTOINVEN", amount): the split the amount dialog confirmed.
// CmdSendDropItemFromInven ("CID_SENDDROPITEMFROMINVEN", amount): the drop the dialog or box confirmed.
// CmdSetAllInvenItemAmountToCalculator ("CID_SET_ALL_INVEN_ITEM_AMOUNT_TO_CALCULATOR"): the dialog's "All".
// CmdSendAllClientIndexToServer ("CID_SENDALLCLIENTINDEX"): every item's position report.
// CmdUseEquipSlot ("CID_USEEQUIPSLOT", slot): takes the slot's item off.
// CmdUseUIEquipSlot ("CID_USEUIEQUIPSLOT", slot): the double-click of an equipment icon.
// CmdSendLinkBulletItem ("CID_SENDLINKBULLETITEM", "bag slot[,target slot]"): links ammunition.
// CmdUnlinkShell ("CID_UNLINKSHELL"): releases the shell link.
// CmdItemBindOk ("CID_ITEM_BIND_OK", "bag slot,target slot"): equips after the bind confirmation.
// CmdSetWeaponMode ("CID_SETWEAPONMODE", set): asks for a weapon set.
// CmdCurCommerceInven ("CID_CURCOMMERCEINVEN", slot): selects (and at the NPC shop sells) a commerce slot.
// CmdSetPreviewShip ("CID_SETPREVIEWSHIP", ship slot): previews the slot's ship.
// CmdToggleInvenEquipUI ("CID_TOGGLEINVENEQUIPUI"), CmdToggleShipViewCamera ("CID_TOGGLESHIPVIEWCAMERA").
// CmdSetShipPopupInfo ("CID_SETSHIPPOPUPINFO", row) and CmdShowShipPopupInfo ("CID_SHOWSHIPPOPUPINFO"; without
// a row the owned-ship list's current one): the row's ship in the select-ship popup.
// CmdShipInfoPopupComboButton ("CID_SHIPINFOPOPUP_COMBOBT", side): cycles a page of the popup.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "CmdMoveInvenTabItem.h"
#include "CmdStatusWindows.h"

// Reads up to two comma-separated numbers of the argument; false when the first is missing.
class CmdInventoryArgument : public CmdWindowArgument
{
    AppDeclareCommand(CmdInventoryArgument, CmdWindowArgument)

        public : bool GetPair(std::int32_t& iFirst, std::int32_t& iSecond, std::int32_t iDefault) const;
};

#define INVENTORY_COMMAND(name)                                                                                        \
    class name : public CmdInventoryArgument                                                                           \
    {                                                                                                                  \
        AppDeclareCommand(name, CmdInventoryArgument) public : std::int32_t Execute() override;                        \
    };

INVENTORY_COMMAND(CmdItemSlotChange)
INVENTORY_COMMAND(CmdSendItemUnite)
INVENTORY_COMMAND(CmdSendDivideItemtoInven)
INVENTORY_COMMAND(CmdSendDropItemFromInven)
INVENTORY_COMMAND(CmdSetAllInvenItemAmountToCalculator)
INVENTORY_COMMAND(CmdSendAllClientIndexToServer)
INVENTORY_COMMAND(CmdUseEquipSlot)
INVENTORY_COMMAND(CmdUseUIEquipSlot)
INVENTORY_COMMAND(CmdSendLinkBulletItem)
INVENTORY_COMMAND(CmdUnlinkShell)
INVENTORY_COMMAND(CmdItemBindOk)
INVENTORY_COMMAND(CmdSetWeaponMode)
INVENTORY_COMMAND(CmdCurCommerceInven)
INVENTORY_COMMAND(CmdSetPreviewShip)
INVENTORY_COMMAND(CmdToggleInvenEquipUI)
INVENTORY_COMMAND(CmdToggleShipViewCamera)
INVENTORY_COMMAND(CmdSetShipPopupInfo)
INVENTORY_COMMAND(CmdShowShipPopupInfo)
INVENTORY_COMMAND(CmdShipInfoPopupComboButton)

#undef INVENTORY_COMMAND
