// CAppClientInventoryNetLinks: the client's answers to the item, ground and link requests the inventory sends
// (CAppInventoryNetServices): through those families' senders (false: no sender, nothing went out). Installed with the
// other inventory links (CAppClientInventoryLinks). Main thread only.
#pragma once

#include "CAppInventoryNetServices.h"

class CAppClientInventoryNetLinks final : public CAppInventoryNetServices
{
public:
    // Item family 75: where an item now lies.
    bool SendItemPosition(int32_t iStorage, uint16_t usSlot, uint8_t ucKind, uint16_t usIndex,
                          uint16_t usSerial) override;
    // Item family 60: refused while a previous equipment move is unanswered.
    bool SendEquipMove(const CAppEquipMoveRecord& kFrom, const CAppEquipMoveRecord& kTo) override;
    // Item family 71 {u16, u16, u8 0}.
    bool SendMergeStacks(uint16_t usFirst, uint16_t usSecond) override;
    // Item family 61 {u8, u8}.
    bool SendSwapWeaponSlots(uint8_t ucA, uint8_t ucB) override;
    // Link family 1 {u8 set, u16 index (0xFFFF unlink), i32 kind}.
    bool SendLink(uint8_t ucSet, uint16_t usIndex, int32_t iKind) override;
    // Ground family 150: the drop of an amount of an item.
    bool SendDropItem(const CAppItemBase& kItem, uint16_t usAmount) override;
    // Item family 184: a split of an amount of the item to a bag slot (-1: the server chooses).
    bool SendSplitItem(uint16_t usSerial, int32_t iTarget, uint16_t usAmount) override;
};
