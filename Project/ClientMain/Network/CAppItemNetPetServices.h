// CAppItemNetPetServices: what the parameter, item, ground item, item use and item link families ask of the pet system
// and the pet item's skill slots. Every operation is pure: the client answers them with its item link of this topic
// (Links/CAppClientItemNetPetLinks), installed with the other item links at start-up; its start-up check names the
// topic when it is missing (GetMissingItemNetServices). While nothing is installed (a library's own test, a tool) a
// neutral stand-in answers and says so once in the debug log; tests derive their doubles from
// CAppItemNetPetServicesStub of the network test support. Main thread: handlers run inside the network manager's
// update.
#pragma once

#include <cstdint>

class CAppItemNetPetServices
{
public:
    virtual ~CAppItemNetPetServices();
    // The installed implementation, or the stand-in; never null.
    static CAppItemNetPetServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppItemNetPetServices* pkServices);
    static bool IsInstalled();

    // The pet system.
    virtual std::uint32_t GetOwnPetID() = 0;
    virtual bool HasSummonedPet() = 0;
    virtual bool IsPetBusy() = 0;
    virtual void PetEvent(std::int32_t iFamily, std::int32_t iSubtype, const char* pcMsg, std::uint32_t uiLength) = 0;
    virtual void SetPetName(const char* pcName) = 0;
    // Item use: the pet's skill slots (slot 255: all five) opened.
    virtual void OpenPetSkillSlots(std::uint32_t uiPetSerial, std::uint8_t ucSlot) = 0;
};
