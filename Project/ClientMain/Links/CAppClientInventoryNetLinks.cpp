/*
 * Turns the inventory's requests into calls on the item, link and ground senders, converting its
 * records and items to the types they take. The senders are looked up anew on every call. False
 * covers both a missing sender and a sender that refused.
 */
#include "CAppClientInventoryNetLinks.h"

#include "CAppGroundMsgProtocolManager.h"
#include "CAppItemBase.h"
#include "CAppItemMsgProtocolManager.h"
#include "CAppItemNetTypes.h"
#include "CAppLinkMsgProtocolManager.h"

namespace
{
// Copies field by field: a field added to both types must be added here too, or it never reaches
// SendEquipMove.
CAppItemMsgProtocolManager::EquipPlace ToPlace(const CAppEquipMoveRecord& kRecord)
{
    CAppItemMsgProtocolManager::EquipPlace kPlace;
    kPlace.m_iStorage = kRecord.m_iStorage;
    kPlace.m_usSlot = kRecord.m_usSlot;
    kPlace.m_ucKind = kRecord.m_ucKind;
    kPlace.m_usIndex = kRecord.m_usIndex;
    kPlace.m_usSerial = kRecord.m_usSerial;
    return kPlace;
}
} // namespace

bool CAppClientInventoryNetLinks::SendItemPosition(int32_t iStorage, uint16_t usSlot, uint8_t ucKind, uint16_t usIndex,
                                                   uint16_t usSerial)
{
    CAppItemMsgProtocolManager* pkItems = CAppItemMsgProtocolManager::Get();
    return pkItems && pkItems->SendItemInfo(static_cast<uint32_t>(iStorage), usSlot, ucKind, usIndex, usSerial);
}

bool CAppClientInventoryNetLinks::SendEquipMove(const CAppEquipMoveRecord& kFrom, const CAppEquipMoveRecord& kTo)
{
    CAppItemMsgProtocolManager* pkItems = CAppItemMsgProtocolManager::Get();
    return pkItems && pkItems->SendEquipMove(ToPlace(kFrom), ToPlace(kTo));
}

bool CAppClientInventoryNetLinks::SendMergeStacks(uint16_t usFirst, uint16_t usSecond)
{
    CAppItemMsgProtocolManager* pkItems = CAppItemMsgProtocolManager::Get();
    // A merge has no call of its own: it goes through the divide request with a fixed 0 as third
    // argument.
    return pkItems && pkItems->SendItemDivide(usFirst, usSecond, 0);
}

bool CAppClientInventoryNetLinks::SendSwapWeaponSlots(uint8_t ucA, uint8_t ucB)
{
    CAppItemMsgProtocolManager* pkItems = CAppItemMsgProtocolManager::Get();
    return pkItems && pkItems->SendItemSlotPair(ucA, ucB);
}

bool CAppClientInventoryNetLinks::SendLink(uint8_t ucSet, uint16_t usIndex, int32_t iKind)
{
    CAppLinkMsgProtocolManager* pkLinks = CAppLinkMsgProtocolManager::Get();
    return pkLinks && pkLinks->SendLinkItem(ucSet, usIndex, static_cast<uint32_t>(iKind));
}

bool CAppClientInventoryNetLinks::SendDropItem(const CAppItemBase& kItem, uint16_t usAmount)
{
    CAppGroundMsgProtocolManager* pkGround = CAppGroundMsgProtocolManager::Get();
    if (!pkGround)
        return false;
    CAppNetItem kNetItem;
    // Type and storage are cut to 8 bits here, so only 0 to 255 survive unchanged.
    kNetItem.m_ucType = static_cast<uint8_t>(kItem.GetItemType());
    kNetItem.m_usIndex = kItem.GetItemIndex();
    // The record describes the whole stack, while the part to drop travels separately. Dropping 5
    // of 20 sends 20 in the record and 5 as usAmount.
    kNetItem.m_usAmount = kItem.GetAmount();
    kNetItem.m_ucStorage = static_cast<uint8_t>(kItem.GetStorage());
    kNetItem.m_usPosition = kItem.GetSlot();
    kNetItem.m_usSerial = kItem.GetSerial();
    kNetItem.m_ucInvenIndex = kItem.GetInvenIndex();
    return pkGround->SendDropItem(kNetItem, usAmount);
}

bool CAppClientInventoryNetLinks::SendSplitItem(uint16_t usSerial, int32_t iTarget, uint16_t usAmount)
{
    CAppItemMsgProtocolManager* pkItems = CAppItemMsgProtocolManager::Get();
    // An amount of 0 is refused before anything is sent. Any negative target goes out as 255, so
    // -1 becomes 255 and 3 stays 3; a target of 255 looks the same to the receiver as none.
    return pkItems && usAmount != 0 &&
           pkItems->SendItemReq184(usSerial, static_cast<uint16_t>(iTarget < 0 ? 255 : iTarget), usAmount);
}
