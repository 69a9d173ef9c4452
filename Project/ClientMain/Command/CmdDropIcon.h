// CmdDropIcon ("CID_DROPICON"): a dragged icon dropped, "source kind,source slot,target kind,target slot" (the slot
// kinds of the icon containers: 0 the world, 1 the bag, 2 the equipment, 3 the linked shell, 4 the quick-slot bar,
// 5 the skill window, 6 the social actions, 7 the pet command bar, 13 the dock inventory, 14 the dock's fitting
// positions, 15 the dock's owned ships, 16 the bonus skill, 36 the pet skills).
// Drops onto the world, the bag, the equipment, the NPC shop, the player trade, the personal shops, the item
// service windows, the cash lists, the bank and the commerce slots go through InventoryCommandTarget and
// TradeCommandTarget; the shell slot dropped anywhere but the bar sends the shell's unlink. Execute performs
// itself the drops that reach the quick-slot bar or leave it: bag, equipped, shell, skill, social
// action, command bar, pet skill (as its command bar action 11-15) and bonus-skill icons linked into it, bar icons
// swapped or unlinked onto the world, a pet skill dropped onto the world asked to be thrown away; and the dock's: two
// inventory icons swapped, an inventory part dropped on a fitting position fitted, an owned ship's icon dropped onto
// the world taking its preview off the slipway. Other pairs do nothing here. Returns 0. Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class CmdDropIcon : public CAppCommandBase
{
    AppDeclareCommand(CmdDropIcon, CAppCommandBase)

        public :
        // Four comma-separated numbers; a text with fewer does nothing. Only a null text is refused.
        bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

    enum SlotKind : std::int32_t
    {
        KIND_WORLD = 0,
        KIND_BAG = 1,
        KIND_EQUIP = 2,
        KIND_SHELL = 3,
        KIND_QUICKSLOT = 4,
        KIND_SKILL = 5,
        KIND_SOCIAL_ACTION = 6,
        KIND_COMMAND_BAR = 7,
        KIND_SHOP_GOODS = 9,
        KIND_SHOP_BASKET = 10,
        KIND_PC_TRADE = 11,
        KIND_DOCK_INVEN = 13,
        KIND_DOCK_EQUIP = 14,
        KIND_DOCK_SHIP = 15,
        KIND_BONUS_SKILL = 16,
        KIND_OWN_MARKET = 17,
        KIND_OTHER_MARKET = 18,
        KIND_MARKET_LIST = 19,
        KIND_ITEM_CHANGE = 20,
        KIND_UPGRADE = 21,
        KIND_SEAL = 22,
        KIND_RESEAL = 23,
        KIND_CASH_LIST = 24,
        KIND_CASH_LIST2 = 25,
        KIND_BANK = 28,
        KIND_COMMERCE = 29,
        KIND_SHOP_GOODS2 = 30,
        KIND_GOODS_BASKET = 31,
        KIND_FUSE_OPTION = 33,
        KIND_FUSION_EXTENSION = 34,
        KIND_PET_COMBINE = 35,
        KIND_PET_SKILL = 36
    };

private:
    // The drops onto and out of the bag, the equipment, the shell slot and the trade windows, through the
    // inventory and trade targets; false for the drops Execute performs itself.
    bool DropOnTradeOrInventory() const;

    bool m_bComplete = false;
    std::int32_t m_iSourceKind = -1;
    std::int32_t m_iSourceSlot = -1;
    std::int32_t m_iTargetKind = -1;
    std::int32_t m_iTargetSlot = -1;
};

class UIObjectBase;

// The drag notifications "CID_DRAG_ENTER", "CID_DRAG_OVER", "CID_DRAG_LEAVE" and "CID_DROP": the argument is
// ignored; while an icon is dragged they keep the dragged icon's set type and slot and the object under it. They
// have no effect (the drop itself is CmdDropIcon). Return 0.
class CmdDragNotice : public CAppCommandBase
{
    NiDeclareTypeRecord(CmdDragNotice, CAppCommandBase)

public:
    bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override { return 0; }

    std::uint16_t GetSlot() const { return m_usSlot; }
    std::int32_t GetSourceValue() const { return m_iSourceValue; }
    UIObjectBase* GetHover() const { return m_pkHover; }

private:
    std::uint16_t m_usSlot = 0;
    std::int32_t m_iSourceValue = 0;
    UIObjectBase* m_pkHover = nullptr;
};

class CmdDragEnter : public CmdDragNotice
{
    AppDeclareCommand(CmdDragEnter, CmdDragNotice)
};
class CmdDragOver : public CmdDragNotice
{
    AppDeclareCommand(CmdDragOver, CmdDragNotice)
};
class CmdDragLeave : public CmdDragNotice
{
    AppDeclareCommand(CmdDragLeave, CmdDragNotice)
};
class CmdDragDrop : public CmdDragNotice
{
    AppDeclareCommand(CmdDragDrop, CmdDragNotice)
};
