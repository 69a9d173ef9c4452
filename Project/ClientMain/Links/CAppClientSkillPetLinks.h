// CAppClientSkillPetLinks: the client's answers to what the skills ask of the summoned pet's skills: its record and
// skill slots, its world object and action state, its slot rules and the pet command bar (CAppSkillPetServices): the
// equipped pet item's record (the pet system's offsets), the pet system's object id and the pet command bar; the pet
// records' slot rules are not built yet (they answer through the list of unanswered services). Installed with the other
// skill links (CAppClientSkillLinks). Main thread only.
#pragma once

#include "CAppSkillPetServices.h"

class CAppClientSkillPetLinks : public CAppSkillPetServices
{
public:
    bool GetPetInfo(int32_t& iType, int32_t& iKind, int32_t& iLevel) override;
    bool GetPetSkillSlot(int32_t iSlot, uint16_t& usPosition) override;
    void SetPetSkillSlot(int32_t iSlot, uint16_t usPosition) override;
    CAppObjectBase* GetPetObject() override;
    int32_t GetPetActionState() override;
    bool GetPetSlotRule(int32_t iSlot, int32_t& iLevel, int32_t& iOpen) override;
    void MarkPetCommandBar(int32_t iMark, uint8_t ucSlot) override;
    void SetPetCommandBarCooldown(uint8_t ucSlot, float fTotal) override;
    void RefreshPetCommandBar() override;
};
