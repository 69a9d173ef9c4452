// CAppClientObjectEquipmentLinks: the client's answers to what the players, the avatar, the equipment appearances,
// the inventory's equipment icons and the equipment view ask of the equipment systems (CAppObjectEquipmentServices):
// the equipment view's request and the background equip command. Other players' stored equipment and the avatar's
// weapon kind and ammunition are not built yet: they answer through their named stand-ins (CAppUnansweredServices).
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
    // Not built yet: nothing known, nothing sent or put on (players show what their records give).
    int32_t GetEquipmentKnowledge(uint32_t uiObjectID, int16_t sWeaponSet) override;
    void RequestEquipment(uint32_t uiSecondID, uint32_t uiObjectID) override;
    void RequestWeaponSet(uint32_t uiSecondID, uint32_t uiObjectID, int16_t sWeaponSet) override;
    void PutOnStoredEquipment(uint32_t uiObjectID, int16_t sWeaponSet) override;
    void SetWeaponSet(uint32_t uiObjectID, int16_t sWeaponSet) override;
    void ReequipSlot(uint32_t uiObjectID, int32_t iSlot) override;
    // Not built yet: no weapon (-1), no ammunition.
    int32_t GetEquippedWeaponKind() override;
    bool HasAmmunition() override;
};
