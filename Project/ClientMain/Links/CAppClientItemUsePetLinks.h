// CAppClientItemUsePetLinks: the client's answers to what the item use asks of the pet system, the equipped pet
// item's record and the pet items' requests (CAppItemUsePetServices): the pet system, the equipped pet item's record
// and the parameter and item-use families' pet requests. Installed with the other item-use links
// (CAppClientItemUseLinks). Main thread only.
#pragma once

#include "CAppItemUsePetServices.h"

class CAppClientItemUsePetLinks : public CAppItemUsePetServices
{
public:
    bool HasSummonedPet() override;
    int32_t GetPetState(const CAppItemBase* pkPet) override;
    int32_t GetPetOutFlag(const CAppItemBase* pkPet) override;
    void SendPetItemUse(uint8_t ucInvenIndex, uint16_t usSerial, int32_t iUseKind) override;
    void SendPetRename(uint8_t ucInvenIndex, uint16_t usSerial, const char* pcName) override;
    void SendPetSkillStone(uint16_t usSerial, uint16_t usSkillIndex, uint8_t ucActType) override;
};
