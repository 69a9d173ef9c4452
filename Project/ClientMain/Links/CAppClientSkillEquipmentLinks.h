// CAppClientSkillEquipmentLinks: the client's answers to what the skills ask of the inventory's weapons and ammunition:
// the bag slots of bullets and shells, their checks, the avatar's weapon type and the weapon set's second slot
// (CAppSkillEquipmentServices): the inventory system's weapons, bullets and shells. Installed with the other skill
// links (CAppClientSkillLinks). Main thread only.
#pragma once

#include "CAppSkillEquipmentServices.h"

class CAppClientSkillEquipmentLinks : public CAppSkillEquipmentServices
{
public:
    void GetBulletSlots(std::vector<uint8_t>& kSlots) override;
    void GetShellSlots(int32_t iWeapon, std::vector<uint8_t>& kSlots) override;
    bool CheckShells(const CAppSkillObjectBase* pkSkill, int32_t iWeapon) override;
    bool CheckBullets(const CAppSkillObjectBase* pkSkill) override;
    int32_t GetAvatarWeaponType() override;
    bool HasSecondSlotEquipment() override;
};
