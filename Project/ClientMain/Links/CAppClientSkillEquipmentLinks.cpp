#include "CAppClientSkillEquipmentLinks.h"

#include "AppGameAccessors.h"
#include "AppItemTables.h"
#include "AppSkillTables.h"
#include "AppTextUtil.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemSkillServices.h"
#include "CAppSkillList.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillUseChecker.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace
{
// The most bag slots one request lists.
constexpr uint8_t MAX_AMMO_SLOTS = 32;
} // namespace

void CAppClientSkillEquipmentLinks::GetBulletSlots(std::vector<uint8_t>& kSlots)
{
    kSlots.clear();
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    if (!pkInven)
        return;
    uint8_t aucSlots[MAX_AMMO_SLOTS];
    uint8_t ucCount = 0;
    pkInven->GatherBulletIndexes(ucCount, aucSlots, MAX_AMMO_SLOTS);
    kSlots.assign(aucSlots, aucSlots + ucCount);
}

void CAppClientSkillEquipmentLinks::GetShellSlots(int32_t iWeapon, std::vector<uint8_t>& kSlots)
{
    kSlots.clear();
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    if (!pkInven)
        return;
    uint8_t aucSlots[MAX_AMMO_SLOTS];
    uint8_t ucCount = 0;
    pkInven->GatherShellIndexes(iWeapon, ucCount, aucSlots, MAX_AMMO_SLOTS);
    kSlots.assign(aucSlots, aucSlots + ucCount);
}

// Only a position skill (type 3) fires shells; the inventory's test of the weapon's volley shows its own message.
bool CAppClientSkillEquipmentLinks::CheckShells(const CAppSkillObjectBase* pkSkill, int32_t iWeapon)
{
    const CAppSkillUseChecker* pkChecker = CAppSkillUseChecker::GetInstancePointer();
    if ((pkChecker && pkChecker->GetBypass()) || !pkSkill || CAppSkillList::SkillTypeOf(pkSkill->GetSkillData()) != 3)
        return true;
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    return pkInven && pkInven->CheckShellsForVolley(iWeapon);
}

// A record whose weapon letters allow any weapon ("X") and a weapon that fires no bullets need none; otherwise the
// inventory's test of the linked bullets, which shows its own message, with the need doubled for weapon type 4.
bool CAppClientSkillEquipmentLinks::CheckBullets(const CAppSkillObjectBase* pkSkill)
{
    if (!GetAvatarActor())
        return false;
    const CAppSkillActionRecord* pkRecord = pkSkill ? pkSkill->GetSkillData() : nullptr;
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    if (!pkRecord || !pkInven || !pkInven->IsGunClassWeapon() ||
        FixedFieldText(pkRecord->m_acWeaponType, sizeof pkRecord->m_acWeaponType).find('X') != std::string::npos)
        return true;
    const CAppItemBase* pkWeapon = pkInven->GetCurrentWeapon();
    const int32_t iPerShot = pkWeapon ? pkWeapon->RowI32(offsetof(CAppEquipItemRecord, m_iShotUse)) : 0;
    if (iPerShot <= 0)
        return true;
    if (!pkInven->CheckBullets())
        return false;
    if (pkInven->GetCurrentWeaponClass() != 4 || pkInven->HasEnoughBullets(static_cast<uint16_t>(2 * iPerShot)))
        return true;
    GetItemSkillServices().ShowMessage("ERR_NOTENOUGHBULLET");
    return false;
}

int32_t CAppClientSkillEquipmentLinks::GetAvatarWeaponType()
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    return pkInven ? pkInven->GetCurrentWeaponClass() : -1;
}

// The slot after the current set's weapon slot (5, 7 or 9).
bool CAppClientSkillEquipmentLinks::HasSecondSlotEquipment()
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    return pkInven && pkInven->GetEquipItem(pkInven->GetWeaponSlotOfSet() + 1) != nullptr;
}
