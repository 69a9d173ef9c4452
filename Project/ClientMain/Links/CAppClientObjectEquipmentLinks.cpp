#include "CAppClientObjectEquipmentLinks.h"

#include "CAppCommandQueue.h"
#include "CAppEquipAppearanceManager.h"
#include "CAppInventorySystem.h"
#include "CAppItemMsgProtocolManager.h"
#include "CAppObjectRegistry.h"
#include "CAppUserActor.h"
#include "CmdBackGround.h"

void CAppClientObjectEquipmentLinks::RequestEquipView(uint32_t uiSecondID, uint32_t uiObjectID)
{
    if (CAppItemMsgProtocolManager* pkItems = CAppItemMsgProtocolManager::Get())
        pkItems->SendAppearanceReq(uiSecondID, uiObjectID);
}

CAppCommandBase* CAppClientObjectEquipmentLinks::CreateEquipCommand(uint32_t uiActorID, int32_t iKind, int32_t iIndex,
                                                                    int32_t iSex, int32_t iClassIndex, int32_t iSlot,
                                                                    int16_t sState)
{
    auto* pkCommand = new CmdBackGroundEquipItem;
    pkCommand->SetFields(uiActorID, iKind, iIndex, iClassIndex, iSex, iSlot, sState);
    return pkCommand;
}

namespace
{
// The weapon set of a main-hand slot (4, 6, 8 -> 0, 1, 2), or -1 for any other value.
int32_t WeaponSetOfSlot(int16_t sMainHandSlot)
{
    return sMainHandSlot == 4 || sMainHandSlot == 6 || sMainHandSlot == 8 ? (sMainHandSlot - 4) / 2 : -1;
}

bool HoldsItem(const CAppEquipAppearanceManager::Slot& kSlot)
{
    return kSlot.m_iItemKind != CAppEquipAppearanceManager::EMPTY_KIND &&
           kSlot.m_sItemCode != CAppEquipAppearanceManager::EMPTY_CODE;
}
} // namespace

int32_t CAppClientObjectEquipmentLinks::GetEquipmentKnowledge(uint32_t uiObjectID, int16_t)
{
    const CAppEquipAppearanceManager* pkLooks = CAppEquipAppearanceManager::GetInstancePointer();
    const CAppEquipAppearanceManager::Record* pkRecord = pkLooks ? pkLooks->GetRecord(uiObjectID) : nullptr;
    if (!pkRecord)
        return 0;
    // The player's whole equipment comes in one answer, every weapon set with it: a record that holds an item
    // holds them all; one of looks only (no item yet) asks for the weapon set.
    for (const CAppEquipAppearanceManager::Slot& kSlot : pkRecord->m_akSlots)
        if (HoldsItem(kSlot))
            return 2;
    return 1;
}

void CAppClientObjectEquipmentLinks::RequestEquipment(uint32_t uiSecondID, uint32_t uiObjectID)
{
    if (CAppItemMsgProtocolManager* pkItems = CAppItemMsgProtocolManager::Get())
        pkItems->SendItemReq20(uiSecondID, uiObjectID);
}

void CAppClientObjectEquipmentLinks::RequestWeaponSet(uint32_t uiSecondID, uint32_t uiObjectID, int16_t)
{
    if (CAppItemMsgProtocolManager* pkItems = CAppItemMsgProtocolManager::Get())
        pkItems->SendItemReq40(uiSecondID, uiObjectID);
}

void CAppClientObjectEquipmentLinks::PutOnStoredEquipment(uint32_t uiObjectID, int16_t)
{
    if (CAppEquipAppearanceManager* pkLooks = CAppEquipAppearanceManager::GetInstancePointer())
        pkLooks->ReapplyAll(uiObjectID);
}

void CAppClientObjectEquipmentLinks::SetWeaponSet(uint32_t uiObjectID, int16_t sWeaponSet)
{
    const int32_t iSet = WeaponSetOfSlot(sWeaponSet);
    if (iSet < 0)
        return;
    if (CAppEquipAppearanceManager* pkLooks = CAppEquipAppearanceManager::GetInstancePointer())
        pkLooks->SetWeaponSet(uiObjectID, iSet);
}

void CAppClientObjectEquipmentLinks::ReequipSlot(uint32_t uiObjectID, int32_t iSlot)
{
    const CAppEquipAppearanceManager* pkLooks = CAppEquipAppearanceManager::GetInstancePointer();
    const CAppEquipAppearanceManager::Record* pkRecord = pkLooks ? pkLooks->GetRecord(uiObjectID) : nullptr;
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    if (!pkRecord || iSlot < 0 || iSlot >= CAppEquipAppearanceManager::SLOT_COUNT || !pkObject ||
        !NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkObject))
        return;
    const CAppEquipAppearanceManager::Slot& kSlot = pkRecord->m_akSlots[iSlot];
    if (!HoldsItem(kSlot))
        return;
    const auto* pkActor = static_cast<const CAppUserActor*>(pkObject);
    CAppCommandQueue::GetInstance()->Post(
        0, CreateEquipCommand(uiObjectID, kSlot.m_iItemKind, kSlot.m_sItemCode, pkActor->GetSex(),
                              pkActor->GetClassInfo().GetRootClass(), iSlot, kSlot.m_sExtra));
}

// The class of the current weapon set's weapon: -1 without one, 4, 5 and 7 the ranged classes.
int32_t CAppClientObjectEquipmentLinks::GetEquippedWeaponKind()
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    return pkInven ? pkInven->GetCurrentWeaponClass() : -1;
}

// The inventory's bullet check of a firearm's attack: a linked bullet of the weapon's class and enough of it in the
// bag; a refusal says why in the message dispatcher.
bool CAppClientObjectEquipmentLinks::HasAmmunition()
{
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    return pkInven && pkInven->CheckBullets();
}
