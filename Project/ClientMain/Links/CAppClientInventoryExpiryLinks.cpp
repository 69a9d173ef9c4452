/*
 * Schedules and cancels expiry warnings, which are addressed by storage and slot and not by item.
 */
#include "CAppClientInventoryExpiryLinks.h"

#include "CAppCashItemExpirySystem.h"
#include "CAppItemBase.h"

void CAppClientInventoryExpiryLinks::ForgetExpiry(int32_t iStorage, uint16_t usSlot)
{
    if (CAppCashItemExpirySystem* pkExpiry = CAppCashItemExpirySystem::GetInstancePointer())
        pkExpiry->CancelWarning(iStorage, usSlot);
}

void CAppClientInventoryExpiryLinks::LearnExpiry(int32_t iStorage, uint16_t usSlot, const CAppItemBase& kItem)
{
    CAppCashItemExpirySystem* pkExpiry = CAppCashItemExpirySystem::GetInstancePointer();
    // Only expiry state 1 schedules a warning. Other states cancel nothing here; that takes a
    // ForgetExpiry for the slot.
    if (pkExpiry && kItem.GetExpiryState() == 1)
        pkExpiry->ScheduleWarning(iStorage, usSlot);
}
