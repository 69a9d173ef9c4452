// CAppItemUsePetServices: what the inventory's item use asks of the pet system, the equipped pet item's record and the
// pet items' requests. Every operation is pure: the client answers them with its item-use link of this topic
// (Links/CAppClientItemUsePetLinks), installed with the other item-use links at start-up; its start-up check names the
// topic when it is missing (GetMissingItemUseServices). While nothing is installed (a library's own test, a tool) the
// neutral CAppItemUsePetServicesNeutral answers and says so once in the debug log; tests derive their doubles from
// CAppItemUsePetServicesStub of the inventory test support. Main thread only.
#pragma once

#include <cstdint>

class CAppItemBase;

class CAppItemUsePetServices
{
public:
    virtual ~CAppItemUsePetServices();
    // The installed implementation, or the stand-in; never null.
    static CAppItemUsePetServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppItemUsePetServices* pkServices);
    static bool IsInstalled();

    // The pet system has a summoned pet.
    virtual bool HasSummonedPet() = 0;
    // The equipped pet item's state and out flag (from its pet record).
    virtual int32_t GetPetState(const CAppItemBase* pkPet) = 0;
    virtual int32_t GetPetOutFlag(const CAppItemBase* pkPet) = 0;
    // Item-use family 15 subtype 44.
    virtual void SendPetItemUse(uint8_t ucInvenIndex, uint16_t usSerial, int32_t iUseKind) = 0;
    // Item-use family 15: the pet rename request (the sender checks the name rule).
    virtual void SendPetRename(uint8_t ucInvenIndex, uint16_t usSerial, const char* pcName) = 0;
    // Parameter family 8 subtype 45: a pet skill stone learnt.
    virtual void SendPetSkillStone(uint16_t usSerial, uint16_t usSkillIndex, uint8_t ucActType) = 0;
};
