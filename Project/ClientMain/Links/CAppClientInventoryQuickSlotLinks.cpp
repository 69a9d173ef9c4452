/*
 * Keeps the quick-slot bar in step with the items it links to; without a bar both calls do
 * nothing.
 */
#include "CAppClientInventoryQuickSlotLinks.h"

#include "CAppItemBase.h"
#include "CAppQuickSlotSystem.h"

// Null: every slot re-reads its link.
void CAppClientInventoryQuickSlotLinks::RefreshQuickSlots(const CAppItemBase* pkItem)
{
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer();
    if (!pkBar)
        return;
    if (pkItem)
        pkBar->RefreshItemLinks(const_cast<CAppItemBase*>(pkItem));
    else
        pkBar->RefreshSlots();
}

// The bar is given the item's address, so this has to be called while the item still exists.
void CAppClientInventoryQuickSlotLinks::OnItemGone(const CAppItemBase& kItem)
{
    if (CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer())
        pkBar->DropLinksOf(&kItem);
}
