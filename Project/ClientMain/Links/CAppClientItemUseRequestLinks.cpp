/*
 * Turns the item use's requests into calls on the item-use, link and item protocol managers. Each
 * method fetches its manager anew and, when it is null, sends nothing and does not tell the
 * caller. The order of serial and inventory index varies between the calls, and both are unsigned
 * integers, so a swapped pair would still compile.
 */
#include "CAppClientItemUseRequestLinks.h"

#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemMsgProtocolManager.h"
#include "CAppLinkMsgProtocolManager.h"
#include "CAppUseMsgProtocolManager.h"

void CAppClientItemUseRequestLinks::SendUseItem(uint8_t ucInvenIndex)
{
    // The request refuses an item whose usable flag is clear.
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    // With no inventory or no item at this index the pointer stays null, and the request is still
    // made, with a false usable flag.
    const CAppItemBase* pkItem = pkInven ? pkInven->FindItemByInvenIndex(ucInvenIndex) : nullptr;
    if (CAppUseMsgProtocolManager* pkUse = CAppUseMsgProtocolManager::Get())
        pkUse->SendUseItem(&ucInvenIndex, pkItem && pkItem->IsUsable());
}

void CAppClientItemUseRequestLinks::SendLinkUse(uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex)
{
    if (CAppLinkMsgProtocolManager* pkLink = CAppLinkMsgProtocolManager::Get())
        pkLink->SendLinkSlot(ucInvenIndex, static_cast<uint32_t>(iItemType), usItemIndex);
}

void CAppClientItemUseRequestLinks::SendCharRename(uint8_t ucInvenIndex, uint16_t usSerial, const char* pcName)
{
    if (CAppUseMsgProtocolManager* pkUse = CAppUseMsgProtocolManager::Get())
        pkUse->SendCharRename(ucInvenIndex, usSerial, pcName);
}

void CAppClientItemUseRequestLinks::SendUseRecipe(uint16_t usSerial, uint8_t ucInvenIndex)
{
    if (CAppUseMsgProtocolManager* pkUse = CAppUseMsgProtocolManager::Get())
        pkUse->SendUseCommand30(usSerial, ucInvenIndex);
}

void CAppClientItemUseRequestLinks::SendChangeSex(uint16_t usSerial, uint8_t ucInvenIndex, uint32_t uiValue)
{
    // Command 22 takes the index before the serial, the reverse of this method's parameters and of
    // commands 30 and 53.
    if (CAppUseMsgProtocolManager* pkUse = CAppUseMsgProtocolManager::Get())
        pkUse->SendUseCommand22(ucInvenIndex, usSerial, uiValue);
}

void CAppClientItemUseRequestLinks::SendChangeFace(uint16_t usSerial, uint8_t ucInvenIndex, uint32_t uiValue)
{
    if (CAppUseMsgProtocolManager* pkUse = CAppUseMsgProtocolManager::Get())
        pkUse->SendUseCommand53(usSerial, ucInvenIndex, uiValue);
}

void CAppClientItemUseRequestLinks::SendOpenRandombox(const CAppItemBase& kItem)
{
    // The four values are read from the caller's item during this call; no reference to it is kept
    // here.
    if (CAppItemMsgProtocolManager* pkItems = CAppItemMsgProtocolManager::Get())
        pkItems->SendItemReq150(static_cast<uint32_t>(kItem.GetItemType()), kItem.GetItemIndex(), kItem.GetSerial(),
                                kItem.GetInvenIndex());
}
