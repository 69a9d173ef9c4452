/*
 * Translates item messages into inventory calls and the messages' conventions into the inventory's
 * own: a place of 0xFFFF becomes -1, milliseconds become seconds, and an item message becomes a
 * CAppServerItemRecord. Items are mostly named by serial, and where the inventory wants its own
 * index the item is looked up first. Lookups made while the inventory does not exist answer false
 * or -1. Nothing is cached here, so each answer reflects the inventory at the time of the call.
 */
#include "CAppClientItemNetInventoryLinks.h"

#include <cstring>
#include <string>

#include "CAppCashItemExpirySystem.h"
#include "CAppClientItemNetLinks.h"
#include "CAppDataTableManager.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppServerItemRecord.h"

std::string CAppClientItemNetInventoryLinks::GetItemName(std::uint8_t ucType, std::uint16_t usIndex)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const char* pcName = pkTables ? pkTables->GetItemName(ucType, usIndex) : nullptr;
    // A missing table manager and an item without a name both end as an empty string. The test is
    // needed because a std::string must not be built from a null pointer.
    return pcName ? pcName : std::string();
}

bool CAppClientItemNetInventoryLinks::HasItem(std::uint16_t usSerial)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    return pkInventory && pkInventory->FindItemBySerial(usSerial);
}

std::int32_t CAppClientItemNetInventoryLinks::GetItemSlot(std::uint16_t usSerial)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    const CAppItemBase* pkItem = pkInventory ? pkInventory->FindItemBySerial(usSerial) : nullptr;
    // Only an item in storage 0 has a slot to report. One held in another storage gives -1, just
    // as an unknown serial does, so -1 alone does not mean that the item is missing; HasItem tells
    // the two apart.
    return pkItem && pkItem->GetStorage() == 0 ? pkItem->GetSlot() : -1;
}

void CAppClientItemNetInventoryLinks::SetItemSlot(std::uint16_t usSerial, std::int32_t iSlot)
{
    // A negative slot, such as the -1 from GetItemSlot, is ignored. Without the test the cast
    // would turn -1 into slot 65535.
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer(); pkInventory && iSlot >= 0)
        pkInventory->MoveToBagSlot(usSerial, static_cast<std::uint16_t>(iSlot));
}

void CAppClientItemNetInventoryLinks::ClearSlot(std::int32_t iSlot)
{
    // Placing a null item is what empties the slot; negative slots are ignored for the same reason
    // as in SetItemSlot.
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer(); pkInventory && iSlot >= 0)
        pkInventory->PlaceInBag(static_cast<std::uint16_t>(iSlot), nullptr);
}

bool CAppClientItemNetInventoryLinks::AddItem(const CAppNetItem& kItem)
{
    CAppServerItemRecord kRecord;
    kRecord.m_usSerial = kItem.m_usSerial;
    kRecord.m_ucInvenIndex = kItem.m_ucInvenIndex;
    kRecord.m_iKind = kItem.m_ucType;
    kRecord.m_usIndex = kItem.m_usIndex;
    kRecord.m_iStorage = kItem.m_ucStorage;
    // A position of 0xFFFF leaves the place to the inventory.
    kRecord.m_iSlot = kItem.m_usPosition == 0xFFFF ? -1 : kItem.m_usPosition;
    // The upgrade word is split low byte first: 0x0305 gives 0x05 in entry 0 and 0x03 in entry 1.
    kRecord.m_aucUpgrade[0] = static_cast<std::uint8_t>(kItem.m_usUpgrade & 0xFF);
    kRecord.m_aucUpgrade[1] = static_cast<std::uint8_t>(kItem.m_usUpgrade >> 8);
    kRecord.m_iExpiry = static_cast<std::int32_t>(kItem.m_uiExpiry);
    kRecord.m_iAmount = kItem.m_usAmount;
    kRecord.m_ucBound = kItem.m_ucInfoByte;
    // For a pet this may leave kRecord pointing into the message's own bytes, so the item is
    // created at once, while those bytes last, and the record must not be kept for later.
    CAppClientItemNetLinks::CopyItemOptions(kItem, kRecord);
    return CAppInventorySystem::GetInstance()->CreateItemFromServer(kRecord) != nullptr;
}

void CAppClientItemNetInventoryLinks::RemoveItem(std::uint16_t usSerial)
{
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
        pkInventory->RemoveItem(usSerial);
}

void CAppClientItemNetInventoryLinks::UpdateAmount(std::uint32_t uiStorage, std::uint16_t usSerial,
                                                   std::uint16_t usSlot)
{
    // The move answer: the item's new place (slot 0xFFFF: the first free bag slot).
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
        pkInventory->ApplyMoveResult(static_cast<std::int32_t>(uiStorage), usSerial,
                                     usSlot == 0xFFFF ? -1 : static_cast<std::int32_t>(usSlot));
}

void CAppClientItemNetInventoryLinks::SetItemAmount(std::uint16_t usSerial, std::uint16_t usAmount,
                                                    std::uint8_t ucStorage, std::uint32_t uiReason)
{
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    const CAppItemBase* pkItem = pkInventory ? pkInventory->FindItemBySerial(usSerial) : nullptr;
    // An item that was found also proves that the inventory exists, so pkInventory needs no
    // further test below.
    if (!pkItem)
        return;
    // Storage 2 has its own amount call, which takes no reason, so uiReason is dropped for it.
    // Both calls want the inventory index, hence the lookup by serial above.
    if (ucStorage == 2)
        pkInventory->SetGoodsAmount(pkItem->GetInvenIndex(), usAmount);
    else
        pkInventory->SetItemAmount(static_cast<std::int32_t>(uiReason), pkItem->GetInvenIndex(), usAmount);
}

void CAppClientItemNetInventoryLinks::SetExtraSlots(std::int32_t iExtraSlots)
{
    // Zero extra slots is a valid size and is passed on. A negative count is ignored, as the cast
    // would turn -1 into 4294967295.
    if (iExtraSlots >= 0)
        CAppInventorySystem::GetInstance()->ApplyBagSize(static_cast<std::uint32_t>(iExtraSlots));
}

void CAppClientItemNetInventoryLinks::SetLayout(std::int32_t iLayout)
{
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstance();
    pkInventory->SetWeaponSet(iLayout);
    pkInventory->PlayWeaponChangeSound();
}

void CAppClientItemNetInventoryLinks::RefreshInventory()
{
    // Move, pet and link answers of one frame refresh the icons once, at the inventory's next update.
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
        pkInventory->RequestRefreshAll();
}

void CAppClientItemNetInventoryLinks::SetShellLink(std::int16_t sSerial)
{
    // The bits of the serial are kept: -1 reaches the inventory as 0xFFFF.
    CAppInventorySystem::GetInstance()->SetShellLink(static_cast<std::uint16_t>(sSerial));
}

void CAppClientItemNetInventoryLinks::SetIndexedLink(std::uint8_t ucIndex, std::int16_t sSerial, std::uint32_t uiType)
{
    // The unlink value names no item: the set links nothing.
    CAppInventorySystem::GetInstance()->SetAmmoLink(ucIndex, static_cast<std::int32_t>(uiType), sSerial);
}

void CAppClientItemNetInventoryLinks::SetConsumableLink(std::uint16_t usValue)
{
    // The opposite conversion to SetShellLink: 0xFFFF becomes -1 here.
    CAppInventorySystem::GetInstance()->SetCrewItem(static_cast<std::int16_t>(usValue));
}

void CAppClientItemNetInventoryLinks::SetCoolTime(std::uint8_t ucGroup, std::uint32_t uiMilliseconds)
{
    // The inventory counts in seconds. Converting to float before dividing keeps the fraction:
    // 1500 becomes 1.5, where an integer division would give 1.
    CAppInventorySystem::GetInstance()->StartCooldown(ucGroup, static_cast<float>(uiMilliseconds) / 1000.0f);
}

void CAppClientItemNetInventoryLinks::DropExpiryNotice(std::uint16_t usSerial)
{
    CAppCashItemExpirySystem::GetInstance()->ShowExpiryNotice(usSerial);
}
