// CmdDropIcon ("CID_DROPICON"): a dragged icon dropped, "source kind,source slot,target kind,target slot" (the slot
// kinds of the icon containers: 0 the world, 1 the bag, 2 the equipment, 3 the linked shell, 4 the quick-slot bar,
// 5 the skill window, 6 the social actions, 7 the pet command bar, 13 the dock inventory, 14 the dock's fitting
// positions, 15 the dock's owned ships, 16 the bonus skill, 36 the pet skills).
// This form performs the drops that reach the quick-slot bar or leave it: bag, equipped, shell, skill, social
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
        // Four comma-separated numbers; missing ones stay -1. Only a null text is refused.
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
        KIND_DOCK_INVEN = 13,
        KIND_DOCK_EQUIP = 14,
        KIND_DOCK_SHIP = 15,
        KIND_BONUS_SKILL = 16,
        KIND_PET_SKILL = 36
    };

private:
    std::int32_t m_iSourceKind = -1;
    std::int32_t m_iSourceSlot = -1;
    std::int32_t m_iTargetKind = -1;
    std::int32_t m_iTargetSlot = -1;
};
