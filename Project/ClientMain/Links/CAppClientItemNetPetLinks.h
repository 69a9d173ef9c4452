// CAppClientItemNetPetLinks: the client's answers to CAppItemNetPetServices: the pet system's summoned pet, its
// messages and its name; the pet item's slot opening is not built yet and answers through the list of unanswered
// services. Installed with the other item links (CAppClientItemNetLinks::Install) while the game's singletons exist.
// Main thread only.
#pragma once

#include "CAppItemNetServices.h"

class CAppClientItemNetPetLinks final : public CAppItemNetPetServices
{
public:
    // The pet messages of the act and parameter families reach the pet system.
    void PetEvent(std::int32_t iFamily, std::int32_t iSubtype, const char* pcMsg, std::uint32_t uiLength) override;
    void SetPetName(const char* pcName) override;
    std::uint32_t GetOwnPetID() override;
    bool HasSummonedPet() override;
    bool IsPetBusy() override;
    void OpenPetSkillSlots(std::uint32_t uiPetSerial, std::uint8_t ucSlot) override;
};
