// CAppClientObjectEquipmentLinks: the client's answers to what the players, the avatar, the equipment appearances,
// the inventory's equipment icons and the equipment view ask of the equipment systems (CAppObjectEquipmentServices):
// the item family's equipment requests, the background equip command, and the players' stored equipment and weapon
// sets kept by the equipment appearance manager, and the avatar's weapon kind and ammunition from the inventory.
// Installed with the other object links at start-up (CAppClientObjectLinks). Main thread.
#pragma once

#include "CAppObjectEquipmentServices.h"

class CAppClientObjectEquipmentLinks : public CAppObjectEquipmentServices
{
public:
    // The equipment view's request of another player's equipment: item family, subtype 191.
    void RequestEquipView(uint32_t uiSecondID, uint32_t uiObjectID) override;
    // A CmdBackGroundEquipItem with the fields.
    CAppCommandBase* CreateEquipCommand(uint32_t uiActorID, int32_t iKind, int32_t iIndex, int32_t iSex,
                                        int32_t iClassIndex, int32_t iSlot, int16_t sState) override;
    // The equipment appearance manager's record of the player: none 0; one with an equipped item 2 (the whole
    // equipment, every weapon set, comes in one answer); one of looks only 1.
    int32_t GetEquipmentKnowledge(uint32_t uiObjectID, int16_t sWeaponSet) override;
    // The item family's requests (second id, object id): subtype 20 the whole equipment, 40 the weapon set.
    void RequestEquipment(uint32_t uiSecondID, uint32_t uiObjectID) override;
    void RequestWeaponSet(uint32_t uiSecondID, uint32_t uiObjectID, int16_t sWeaponSet) override;
    // The manager's stored equipment put on again (one background equip command per slot).
    void PutOnStoredEquipment(uint32_t uiObjectID, int16_t sWeaponSet) override;
    // The weapon set of the main-hand slot (4, 6, 8) shown by the manager; any other value changes nothing.
    void SetWeaponSet(uint32_t uiObjectID, int16_t sWeaponSet) override;
    // A background equip command for the slot's stored item to lane 0 of the command queue, when the manager
    // holds an item for that player's slot.
    void ReequipSlot(uint32_t uiObjectID, int32_t iSlot) override;
    // The inventory's current weapon class (-1 without a weapon or an inventory) and its bullet check.
    int32_t GetEquippedWeaponKind() override;
    bool HasAmmunition() override;
};
