// CAppInventorySystem: what the server's item messages and the character-data download change.
#include "CAppInventorySystem.h"

#include "CAppItemBase.h"

bool CAppInventorySystem::PlaceNewItem(CAppItemBase* pkItem, int32_t iStorage, uint16_t usSlot)
{
    if (!pkItem || FindItemBySerial(pkItem->GetSerial()))
        return false;
    switch (iStorage)
    {
    case 0:
        if (usSlot == NO_SLOT)
            usSlot = FindFreeBagSlot();
        if (usSlot >= BAG_SLOT_CNT || m_apkBag[usSlot])
            return false;
        AddToItemMap(pkItem);
        PlaceInBag(usSlot, pkItem);
        return true;
    case 1:
        if (usSlot >= EQUIP_SLOT_CNT || m_apkEquip[usSlot])
            return false;
        AddToItemMap(pkItem);
        PlaceInEquipSlot(usSlot, pkItem, false);
        return true;
    case 2:
        if (usSlot == NO_SLOT)
            usSlot = FindFreeGoodsSlot();
        if (usSlot >= GOODS_SLOT_CNT || m_apkGoods[usSlot])
            return false;
        AddToItemMap(pkItem);
        PlaceInGoodsSlot(usSlot, pkItem);
        return true;
    default:
        return false;
    }
}

bool CAppInventorySystem::MoveToBagSlot(uint16_t usSerial, uint16_t usSlot)
{
    CAppItemBase* pkItem = FindItemBySerial(usSerial);
    if (!pkItem || usSlot >= BAG_SLOT_CNT)
        return false;
    const uint16_t usOld = pkItem->GetSlot();
    if (pkItem->GetStorage() == 0 && usOld < BAG_SLOT_CNT && m_apkBag[usOld] == pkItem)
        m_apkBag[usOld] = nullptr;
    else
        ClearSlotOf(pkItem);
    // The item that held the slot and was not moved elsewhere is left without a place, never dangling.
    PlaceInBag(usSlot, pkItem);
    pkItem->SetInvenIndex(static_cast<uint8_t>(usSlot));
    return true;
}

void CAppInventorySystem::SetItemAmount(CAppItemBase* pkItem, uint16_t usAmount)
{
    if (!pkItem)
        return;
    pkItem->SetAmount(usAmount);
    if (pkItem->GetStorage() == 0)
        RefreshBagSlot(pkItem->GetSlot());
}

void CAppInventorySystem::ApplyBagSize(uint32_t uiSlots)
{
    if (uiSlots > BAG_SLOT_CNT)
        uiSlots = BAG_SLOT_CNT;
    const uint32_t uiViews = (uiSlots + VIEW_SLOT_CNT - 1) / VIEW_SLOT_CNT;
    while (m_ucOpenViewCount < uiViews && m_ucOpenViewCount < VIEW_CNT)
        OpenNextView();
    SetBagSlotCount(static_cast<uint8_t>(uiSlots));
}
