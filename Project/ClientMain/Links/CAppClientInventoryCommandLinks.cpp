#include "CAppClientInventoryCommandLinks.h"

#include "AppGameAccessors.h"
#include "CAppInventorySystem.h"
#include "CAppObjectBase.h"

std::int32_t CAppClientInventoryCommandLinks::GetWeaponMode()
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    return pkInventory ? pkInventory->GetWeaponSet() : 0;
}

bool CAppClientInventoryCommandLinks::IsEquipSlotFilled(std::int32_t iSlot)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    return pkInventory && iSlot >= 0 && iSlot < 18 && pkInventory->GetEquipItem(iSlot) != nullptr;
}

void CAppClientInventoryCommandLinks::SetWeaponMode(std::int32_t iSet)
{
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    const CAppObjectBase* pkAvatar = GetAvatar();
    if (pkInventory && pkAvatar && !CAppObjectBase::IsDead(pkAvatar) && iSet >= 0 && iSet <= 2)
        pkInventory->RequestWeaponSet(iSet);
}

double CAppClientInventoryCommandLinks::GetMoney()
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    return pkInventory ? pkInventory->GetMoney() : 0.0;
}
