// CAppSkillEquipmentServices: what the skill lists, the skill-use checker and the skill windows ask of the inventory's
// weapons and ammunition: the bag slots of bullets and shells, their checks, the avatar's weapon type and the weapon
// set's second slot. Every operation is pure: the client answers them with its skill equipment link
// (CAppClientSkillEquipmentLinks), installed with the other skill links at start-up; its start-up check names the topic
// when it is missing (GetMissingSkillServices). While nothing is installed (a library's own test, a tool) a neutral
// stand-in answers and says so once in the debug log; tests derive their doubles from CAppSkillEquipmentServicesStub of
// the login test support. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class CAppSkillObjectBase;

class CAppSkillEquipmentServices
{
public:
    virtual ~CAppSkillEquipmentServices();
    // The installed implementation, or the stand-in; never null.
    static CAppSkillEquipmentServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppSkillEquipmentServices* pkServices);
    static bool IsInstalled();

    // The bag slots of the linked bullets (land skills) and of a ship weapon's shells.
    virtual void GetBulletSlots(std::vector<uint8_t>& kSlots) = 0;
    virtual void GetShellSlots(int32_t iWeapon, std::vector<uint8_t>& kSlots) = 0;
    // The checker's shell check of a naval position skill fired from the ship weapon (shows its own message).
    virtual bool CheckShells(const CAppSkillObjectBase* pkSkill, int32_t iWeapon) = 0;
    // The inventory's bullet test of a record (shows its own message); true when nothing is needed.
    virtual bool CheckBullets(const CAppSkillObjectBase* pkSkill) = 0;
    // The avatar's weapon type (0-7, -1 none) and whether the weapon set's second slot holds equipment.
    virtual int32_t GetAvatarWeaponType() = 0;
    virtual bool HasSecondSlotEquipment() = 0;
};
