/*
 * Passes the inventory's part changes on to the player actor or the equipment appearance manager;
 * with neither there, nothing changes.
 */
#include "CAppClientInventoryEquipmentLinks.h"

#include "CAppEquipAppearanceManager.h"
#include "CAppObjectRegistry.h"
#include "CAppUnansweredServices.h"
#include "CAppUserActor.h"

void CAppClientInventoryEquipmentLinks::TakeOffPart(uint32_t uiObjectID, int32_t iSlot)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    // The ID may name no object, or one that is not a player actor; the type test below makes the
    // static_cast valid, and in both cases the call does nothing.
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    if (pkObject && NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkObject))
        static_cast<CAppUserActor*>(pkObject)->RemoveSlotItem(iSlot);
}

bool CAppClientInventoryEquipmentLinks::PutShipPart(CAppUserShip& kShip, int32_t iSlot, uint16_t usIndex)
{
    CAppEquipAppearanceManager* pkAppearance = CAppEquipAppearanceManager::GetInstancePointer();
    return pkAppearance && pkAppearance->ChangePart(&kShip, iSlot, usIndex);
}

void CAppClientInventoryEquipmentLinks::ForgetDockItem(const CAppItemBase&)
{
    ReportNotBuilt(CAppUnanswered::eDockPartList);
}
