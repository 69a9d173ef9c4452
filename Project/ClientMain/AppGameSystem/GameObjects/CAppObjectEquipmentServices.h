// CAppObjectEquipmentServices: what the players, the avatar, the equipment appearances, the inventory's equipment icons
// and the equipment view ask of the equipment systems: what the equipment appearance manager knows of a player and its
// stored equipment put on again, the item family's equipment requests, the background equip command, and the avatar's
// weapon kind and ammunition. Every operation is pure: the client answers them with its equipment link
// (CAppClientObjectEquipmentLinks), installed at start-up with the other object links; its start-up check names the
// topic when it is missing. While nothing is installed (the libraries' own tests, a tool)
// CAppObjectEquipmentServicesAbsent answers: nothing known, nothing sent, no weapon. Main thread.
#pragma once

#include <cstdint>

class CAppCommandBase;

class CAppObjectEquipmentServices
{
public:
    virtual ~CAppObjectEquipmentServices() = default;

    // The installed implementation, or the absent stand-in; never null.
    static CAppObjectEquipmentServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppObjectEquipmentServices* pkServices);
    static bool IsInstalled();

    // The equipment appearance manager's knowledge of a player: 0 nothing, 1 the player but not this weapon set,
    // 2 the weapon set too (its stored equipment is then put on).
    virtual int32_t GetEquipmentKnowledge(uint32_t uiObjectID, int16_t sWeaponSet) = 0;
    // The item family's request of a player's whole equipment.
    virtual void RequestEquipment(uint32_t uiSecondID, uint32_t uiObjectID) = 0;
    // The equipment-information request of another player's equipment view (second id, object id).
    virtual void RequestEquipView(uint32_t uiSecondID, uint32_t uiObjectID) = 0;
    // One weapon set of a known player asked of the item family; a player's stored equipment of a weapon set put on,
    // and its current weapon set.
    virtual void RequestWeaponSet(uint32_t uiSecondID, uint32_t uiObjectID, int16_t sWeaponSet) = 0;
    virtual void PutOnStoredEquipment(uint32_t uiObjectID, int16_t sWeaponSet) = 0;
    virtual void SetWeaponSet(uint32_t uiObjectID, int16_t sWeaponSet) = 0;
    // The equipment appearance manager puts a slot's stored item on again (a background equip command), when it
    // holds that player's equipment.
    virtual void ReequipSlot(uint32_t uiObjectID, int32_t iSlot) = 0;
    // A background equip command that puts the item (kind, index, state) on the actor's slot again, for the
    // caller to post; null when there is no equipment appearance manager to run it.
    virtual CAppCommandBase* CreateEquipCommand(uint32_t uiActorID, int32_t iKind, int32_t iIndex, int32_t iSex,
                                                int32_t iClassIndex, int32_t iSlot, int16_t sState) = 0;
    // The equipped weapon kind (-1 none ... 7) and the firearms' ammunition.
    virtual int32_t GetEquippedWeaponKind() = 0;
    virtual bool HasAmmunition() = 0;
};

// The stand-in while nothing is installed: nothing known of a player (0), nothing sent or put on, no equip command, no
// weapon (-1), no ammunition. Tests derive their equipment answers from it.
class CAppObjectEquipmentServicesAbsent : public CAppObjectEquipmentServices
{
public:
    int32_t GetEquipmentKnowledge(uint32_t, int16_t) override { return 0; }
    void RequestEquipment(uint32_t, uint32_t) override {}
    void RequestEquipView(uint32_t, uint32_t) override {}
    void RequestWeaponSet(uint32_t, uint32_t, int16_t) override {}
    void PutOnStoredEquipment(uint32_t, int16_t) override {}
    void SetWeaponSet(uint32_t, int16_t) override {}
    void ReequipSlot(uint32_t, int32_t) override {}
    CAppCommandBase* CreateEquipCommand(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int16_t) override
    {
        return nullptr;
    }
    int32_t GetEquippedWeaponKind() override { return -1; }
    bool HasAmmunition() override { return false; }
};
