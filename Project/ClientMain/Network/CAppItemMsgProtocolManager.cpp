/*
 * Builds the item family's outgoing records at fixed byte offsets and decodes its answers, which
 * it turns into calls on the inventory, world, window, message and pet services. The handler table
 * given to the base class pairs each subtype with a static Recv function, which checks the length
 * before it acts. Equipment answers become background commands: those for the player's own object
 * run at once, those for other objects are queued under the global lock. One flag shared by the
 * whole file holds back a second move request until an answer, or a caller, clears it.
 */
#include "CAppItemMsgProtocolManager.h"

#include <algorithm>
#include <string>

#include "AppGameAccessors.h"
#include "CAppGlobalLock.h"
#include "CAppItemNetServices.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetworkManager.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectRegistry.h"
#include "CAppUseMsgProtocolManager.h"
#include "CAppUserActor.h"
#include "CAppUserEquipViewSystem.h"
#include "CmdBackGround.h"

namespace
{
// Set once a subtype 60 request has been sent; while it is true, SendItemMove and SendEquipMove
// refuse to send. RecvItemAmount, a nonzero code in RecvItemError, the constructor and
// SetRequestPending can clear it.
bool s_bItemRequestPending = false;

CAppObjectBase* FindItemObject(std::uint32_t uiObjectID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
}

// Checks the object's runtime type before the cast, so an unknown id and an object of another kind
// both give null and callers need a single test.
CAppUserActor* FindItemUserActor(std::uint32_t uiObjectID)
{
    CAppObjectBase* pkObject = FindItemObject(uiObjectID);
    return pkObject && NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkObject) ? static_cast<CAppUserActor*>(pkObject)
                                                                           : nullptr;
}

// The player's own character's command runs at once; another object's goes to the loader threads' low lane.
void RunOrPostItemCommand(CAppCommandBase* pkCommand, bool bOwn)
{
    if (bOwn)
    {
        // Execution here is synchronous, so the command is finished with when Execute returns and
        // is deleted on the spot.
        pkCommand->Execute();
        delete pkCommand;
        return;
    }
    // The guard holds the global lock until the function returns, which covers the whole post. The
    // command is not deleted on this path, because the queue still has to run it.
    CAppGlobalLockGuard kLock;
    CAppObjectCommandQueue::GetInstance()->PostLow(pkCommand);
}

// Reads the root class and sex from the actor now and gives the command the object id instead of
// the actor pointer, so a queued command does not depend on this pointer staying valid. pkActor
// must not be null; both callers test it first.
void PostEquip(CAppUserActor* pkActor, std::uint32_t uiObjectID, std::int32_t iKind, std::int16_t sItem,
               std::int32_t iSlot, std::int16_t sExtra)
{
    CmdBackGroundEquipItem* pkCommand = new CmdBackGroundEquipItem;
    pkCommand->SetFields(uiObjectID, iKind, sItem, pkActor->GetClassInfo().GetRootClass(), pkActor->GetSex(), iSlot,
                         sExtra);
    RunOrPostItemCommand(pkCommand, uiObjectID == GetAvatarObjectID());
}

// The reason of an item the opened random box gave.
constexpr std::uint32_t RANDOM_BOX_REASON = 32;

// Gives the text key for an obtain reason, or null for a reason that shows no message. Several
// reasons share a key: 2, 4 and 10 all give ITEMPICKUP_MSG2.
const char* ObtainedMessageKey(std::uint32_t uiReason)
{
    switch (uiReason)
    {
    case 0:
    case 17:
        return "ITEM_BUY_MSG1";
    case 2:
    case 4:
    case 10:
        return "ITEMPICKUP_MSG2";
    case 13:
        return "ITEMGET_MSG1";
    case 29:
        return "ITEM_INVENMOVE";
    case 30:
        return "FREEMARKET_BUY_MSG2";
    case 32:
        return "RANDOMITEM_COMPENSATION";
    case 37:
        return "ITEMPICKUP_MSG3";
    case 40:
        return "RECIPEMSG_SUCCESS";
    default:
        return nullptr;
    }
}
} // namespace

// Subtypes 51, 62 and 72 share RecvIgnored, so they are accepted without being read. A new answer
// needs both its handler and an entry here.
const CAppMsgHandlerEntry CAppItemMsgProtocolManager::ms_akHandlers[] = {{0, &RecvBagSize},
                                                                         {10, &RecvEquipChange},
                                                                         {30, &RecvPlayerAllInfo},
                                                                         {31, &RecvShipEquip},
                                                                         {50, &RecvEquipAll},
                                                                         {51, &RecvIgnored},
                                                                         {62, &RecvIgnored},
                                                                         {72, &RecvIgnored},
                                                                         {63, &RecvItemSwap},
                                                                         {70, &RecvItemError},
                                                                         {80, &RecvItemObtained},
                                                                         {90, &RecvItemRemove},
                                                                         {100, &RecvItemAmount},
                                                                         {110, &RecvItemAmountChange},
                                                                         {151, &RecvItemUseResult},
                                                                         {181, &RecvItemService},
                                                                         {183, &RecvItemServiceResult},
                                                                         {190, &RecvPetRecord},
                                                                         {191, &RecvUserEquipInfo},
                                                                         {192, &RecvItemCooldown}};

// The flag is a file static and outlives any one manager, so it is reset here; otherwise a request
// left open under an earlier manager would block the first move of the new one.
CAppItemMsgProtocolManager::CAppItemMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers)
{
    s_bItemRequestPending = false;
}

// The static cast relies on the manager registered under FAMILY being of this class. Without a
// network manager the result is null, so callers must test it.
CAppItemMsgProtocolManager* CAppItemMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppItemMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
}

bool CAppItemMsgProtocolManager::IsRequestPending()
{
    return s_bItemRequestPending;
}

// Writes the same flag the move requests test, so passing false permits the next move without
// waiting for an answer.
void CAppItemMsgProtocolManager::SetRequestPending(bool bPending)
{
    s_bItemRequestPending = bPending;
}

// Shared by subtypes 20, 40 and 191, whose records are all two 32-bit values at offsets 0 and 4,
// eight bytes in total.
bool CAppItemMsgProtocolManager::SendWordPair(std::uint8_t ucSubtype, std::uint32_t uiA, std::uint32_t uiB)
{
    CAppMsgWriter<8> kRecord;
    kRecord.U32(0, uiA);
    kRecord.U32(4, uiB);
    return SendMsg(ucSubtype, kRecord.Data(), kRecord.Size());
}

bool CAppItemMsgProtocolManager::SendItemReq20(std::uint32_t uiA, std::uint32_t uiB)
{
    return SendWordPair(20, uiA, uiB);
}

bool CAppItemMsgProtocolManager::SendItemReq40(std::uint32_t uiA, std::uint32_t uiB)
{
    return SendWordPair(40, uiA, uiB);
}

// Sends source and destination as two 12-byte places in one 24-byte record. For the destination i
// is 1, so its storage, slot and serial land at offsets 12, 16 and 20.
bool CAppItemMsgProtocolManager::SendItemMove(const Location& kFrom, const Location& kTo)
{
    if (s_bItemRequestPending)
        return false;
    CAppMsgWriter<24> kRecord;
    const Location* apkPlaces[2] = {&kFrom, &kTo};
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        kRecord.U32(12 * i, apkPlaces[i]->m_uiStorage);
        kRecord.U32(12 * i + 4, apkPlaces[i]->m_uiSlot);
        kRecord.U32(12 * i + 8, apkPlaces[i]->m_uiSerial);
    }
    if (!SendMsg(60, kRecord.Data(), kRecord.Size()))
        return false;
    // Set only after the send succeeded: a failed send gets no answer, and a flag set before it
    // would block later moves.
    s_bItemRequestPending = true;
    return true;
}

// Uses subtype 60 and the pending flag just as SendItemMove does, but packs each place
// differently: 32-bit storage, 16-bit slot, kind byte, zero byte, 16-bit index and 16-bit serial.
// The last field starts at byte 10 of its place, so a place fills 12 bytes.
bool CAppItemMsgProtocolManager::SendEquipMove(const EquipPlace& kFrom, const EquipPlace& kTo)
{
    if (s_bItemRequestPending)
        return false;
    CAppMsgWriter<2 * EQUIP_PLACE_SIZE> kRecord;
    const EquipPlace* apkPlaces[2] = {&kFrom, &kTo};
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        const std::uint32_t uiAt = EQUIP_PLACE_SIZE * i;
        kRecord.U32(uiAt, static_cast<std::uint32_t>(apkPlaces[i]->m_iStorage));
        kRecord.U16(uiAt + 4, apkPlaces[i]->m_usSlot);
        kRecord.U8(uiAt + 6, apkPlaces[i]->m_ucKind);
        // Written explicitly so that the gap between the kind at byte 6 and the index at byte 8
        // goes out as zero.
        kRecord.U8(uiAt + 7, 0);
        kRecord.U16(uiAt + 8, apkPlaces[i]->m_usIndex);
        kRecord.U16(uiAt + 10, apkPlaces[i]->m_usSerial);
    }
    if (!SendMsg(60, kRecord.Data(), kRecord.Size()))
        return false;
    s_bItemRequestPending = true;
    return true;
}

bool CAppItemMsgProtocolManager::SendItemSlotPair(std::uint8_t ucA, std::uint8_t ucB)
{
    const std::uint8_t aucRecord[2] = {ucA, ucB};
    return SendMsg(61, aucRecord, 2);
}

bool CAppItemMsgProtocolManager::SendItemDivide(std::uint16_t usA, std::uint16_t usB, std::uint8_t ucC)
{
    CAppMsgWriter<5> kRecord;
    kRecord.U16(0, usA);
    kRecord.U16(2, usB);
    kRecord.U8(4, ucC);
    return SendMsg(71, kRecord.Data(), kRecord.Size());
}

// The fields are packed without padding: the one-byte type at offset 6 puts the index at the odd
// offset 7 and the serial at 9, which makes 11 bytes. Aligning them would shift what the receiver
// reads.
bool CAppItemMsgProtocolManager::SendItemInfo(std::uint32_t uiStorage, std::uint16_t usSlot, std::uint8_t ucType,
                                              std::uint16_t usIndex, std::uint16_t usSerial)
{
    CAppMsgWriter<11> kRecord;
    kRecord.U32(0, uiStorage);
    kRecord.U16(4, usSlot);
    kRecord.U8(6, ucType);
    kRecord.U16(7, usIndex);
    kRecord.U16(9, usSerial);
    return SendMsg(75, kRecord.Data(), kRecord.Size());
}

bool CAppItemMsgProtocolManager::SendItemReq150(std::uint32_t uiA, std::uint16_t usB, std::uint16_t usC,
                                                std::uint8_t ucD)
{
    CAppMsgWriter<9> kRecord;
    kRecord.U32(0, uiA);
    kRecord.U16(4, usB);
    kRecord.U16(6, usC);
    kRecord.U8(8, ucD);
    return SendMsg(150, kRecord.Data(), kRecord.Size());
}

// The request has no parameters, so its payload is a single zero byte.
bool CAppItemMsgProtocolManager::SendCashListReq()
{
    const std::uint8_t ucUnused = 0;
    return SendMsg(180, &ucUnused, 1);
}

bool CAppItemMsgProtocolManager::SendCashItemTake(std::uint32_t uiA, std::uint16_t usB)
{
    CAppMsgWriter<6> kRecord;
    kRecord.U32(0, uiA);
    kRecord.U16(4, usB);
    return SendMsg(182, kRecord.Data(), kRecord.Size());
}

bool CAppItemMsgProtocolManager::SendItemReq184(std::uint32_t uiA, std::uint16_t usB, std::uint16_t usC)
{
    CAppMsgWriter<8> kRecord;
    kRecord.U32(0, uiA);
    kRecord.U16(4, usB);
    kRecord.U16(6, usC);
    return SendMsg(184, kRecord.Data(), kRecord.Size());
}

bool CAppItemMsgProtocolManager::SendAppearanceReq(std::uint32_t uiA, std::uint32_t uiB)
{
    return SendWordPair(191, uiA, uiB);
}

// Passes on just the slots beyond BASE_BAG_SLOTS: a size five above the base gives 5, a size equal
// to it gives 0. A message shorter than two bytes is refused before the inventory is touched.
bool CAppItemMsgProtocolManager::RecvBagSize(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint16_t usSize = 0;
    if (!kReader.U16(usSize))
        return false;
    // A bag below the base size has no extra slots (it does not wrap around to a huge page count).
    CAppItemNetInventoryServices::Get().SetExtraSlots(usSize > BASE_BAG_SLOTS ? usSize - BASE_BAG_SLOTS : 0);
    return true;
}

// Applies one equipment change from a 16-byte record. All fields are read before anything is
// changed, so a short message has no effect.
bool CAppItemMsgProtocolManager::RecvEquipChange(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint8_t ucA = 0;
    std::uint8_t ucSlot = 0;
    std::uint16_t usItem = 0;
    std::uint16_t usB = 0;
    std::uint32_t uiResult = 0;
    std::uint16_t usC = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U8(ucA) || !kReader.U8(ucSlot) || !kReader.U16(usItem) ||
        !kReader.U16(usB) || !kReader.U32(uiResult) || !kReader.U16(usC))
        return false;
    // A nonzero result means there is no change to apply. The message still counts as taken, and
    // this is decided before the actor lookup, so an unknown actor does not matter here.
    if (uiResult != 0)
        return true;
    CAppUserActor* pkActor = FindItemUserActor(uiObjectID);
    if (!pkActor)
        return false;
    CAppItemNetWorldServices::Get().SetActorEquipValue(uiObjectID, static_cast<std::int16_t>(usB));
    // The value 255 in ucSlot means removal of the part numbered ucA. Otherwise the names mislead:
    // ucSlot is passed as the command's kind and ucA as its slot.
    if (ucSlot == 255)
        CAppItemNetWorldServices::Get().RemoveEquipItem(uiObjectID, ucA, uiObjectID == GetAvatarObjectID());
    else
        PostEquip(pkActor, uiObjectID, ucSlot, static_cast<std::int16_t>(usItem), ucA, static_cast<std::int16_t>(usC));
    return true;
}

// Requires the full 208 bytes and forwards exactly that many, even when the message is longer. A
// record about the player's own character is accepted but not applied.
bool CAppItemMsgProtocolManager::RecvPlayerAllInfo(const char* pMsg, std::uint32_t uiLength)
{
    constexpr std::uint32_t RECORD_SIZE = 208;
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    if (uiLength < RECORD_SIZE || !kReader.U32(uiObjectID))
        return false;
    if (uiObjectID != GetAvatarObjectID())
        CAppItemNetWorldServices::Get().PlayerAllInfo(pMsg, RECORD_SIZE);
    return true;
}

// Reads ship id, result, a 54-byte name field and a 32-bit value, followed by one 16-bit item per
// ship part. Unlike RecvEquipChange, a nonzero result makes it return false.
bool CAppItemMsgProtocolManager::RecvShipEquip(const char* pMsg, std::uint32_t uiLength)
{
    constexpr std::uint32_t NAME_FIELD = 54;
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiShipID = 0;
    std::uint32_t uiResult = 0;
    std::uint32_t uiValue = 0;
    if (!kReader.U32(uiShipID) || !kReader.U32(uiResult))
        return false;
    const char* pcName = kReader.Span(NAME_FIELD);
    // Checking here that two bytes per part remain lets the loop below read each item without
    // testing, and no part is changed by a message that is cut short.
    if (!pcName || !kReader.U32(uiValue) || kReader.Remaining() < 2 * SHIP_PARTS || uiResult != 0)
        return false;
    // Only the object's existence is required; its kind is not checked. The test comes before the
    // name is set, so an unknown id changes nothing.
    if (!FindItemObject(uiShipID))
        return false;
    CAppItemNetWorldServices::Get().SetShipNameValue(uiShipID, ReadWireName(pcName).c_str(), uiValue);
    const bool bOwn = uiShipID == GetAvatarObjectID();
    for (std::uint32_t i = 0; i < SHIP_PARTS; ++i)
    {
        std::uint16_t usItem = 0;
        kReader.U16(usItem);
        // The item value 0xFFFF marks a part that gets no command; the loop goes on, so later
        // parts keep their own index.
        if (usItem == 0xFFFF)
            continue;
        CmdBackGroundShipEquipItem* pkCommand = new CmdBackGroundShipEquipItem;
        pkCommand->SetFields(uiShipID, usItem, static_cast<std::int32_t>(i));
        RunOrPostItemCommand(pkCommand, bOwn);
    }
    return true;
}

// Takes a ten-byte header (result, object id, two skipped bytes) and then one fixed-size record
// per equipment slot. The position of a record in the message is its slot number. The room for all
// records is checked before the first one is applied.
bool CAppItemMsgProtocolManager::RecvEquipAll(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiObjectID = 0;
    if (!kReader.U32(uiResult) || !kReader.U32(uiObjectID) || !kReader.Skip(2) ||
        kReader.Remaining() < EQUIP_SLOTS * EQUIP_RECORD_SIZE || uiResult != 0)
        return false;
    CAppUserActor* pkActor = FindItemUserActor(uiObjectID);
    if (!pkActor)
        return false;
    for (std::uint32_t i = 0; i < EQUIP_SLOTS; ++i)
    {
        // Each record gets its own reader, so the outer reader advances by the full
        // EQUIP_RECORD_SIZE however much of it is used. The reads below cover ten bytes: 1, 2, 2,
        // 4 skipped and 1.
        CAppMsgReader kSlot(kReader.Span(EQUIP_RECORD_SIZE), EQUIP_RECORD_SIZE);
        std::uint8_t ucA = 0;
        std::uint16_t usItem = 0;
        std::uint16_t usB = 0;
        std::uint8_t ucC = 0;
        kSlot.U8(ucA);
        kSlot.U16(usItem);
        kSlot.U16(usB);
        kSlot.Skip(4);
        kSlot.U8(ucC);
        // This is recorded immediately, while the equip command that follows may still wait in the
        // queue when the actor is not the player's own.
        CAppItemNetWorldServices::Get().RecordActorPart(uiObjectID, i, ucC);
        PostEquip(pkActor, uiObjectID, ucA, static_cast<std::int16_t>(usItem), static_cast<std::int32_t>(i),
                  static_cast<std::int16_t>(usB));
    }
    return true;
}

// Returning true marks the message as taken although nothing is read from it.
bool CAppItemMsgProtocolManager::RecvIgnored(const char*, std::uint32_t)
{
    return true;
}

// Moves each item to the slot named with the other one. With serial 7 at slot 3 and serial 9 at
// slot 5, item 7 goes to slot 5 and item 9 to slot 3.
bool CAppItemMsgProtocolManager::RecvItemSwap(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint16_t usSerialA = 0;
    std::uint8_t ucSlotA = 0;
    std::uint16_t usSerialB = 0;
    std::uint8_t ucSlotB = 0;
    if (!kReader.U16(usSerialA) || !kReader.U8(ucSlotA) || !kReader.U16(usSerialB) || !kReader.U8(ucSlotB))
        return false;
    const bool bHasA = CAppItemNetInventoryServices::Get().HasItem(usSerialA);
    const bool bHasB = CAppItemNetInventoryServices::Get().HasItem(usSerialB);
    // At least one of the two items must be held; otherwise the answer is refused and the
    // inventory is not refreshed.
    if (!bHasA && !bHasB)
        return false;
    if (bHasA && bHasB)
    {
        CAppItemNetInventoryServices::Get().SetItemSlot(usSerialA, ucSlotB);
        CAppItemNetInventoryServices::Get().SetItemSlot(usSerialB, ucSlotA);
    }
    else if (bHasA)
    {
        // With only one item held, nothing moves into the slot it leaves, so that slot must be
        // cleared explicitly. The exchange above needs no clearing because each slot receives the
        // other item.
        CAppItemNetInventoryServices::Get().ClearSlot(ucSlotA);
        CAppItemNetInventoryServices::Get().SetItemSlot(usSerialA, ucSlotB);
    }
    else
    {
        CAppItemNetInventoryServices::Get().ClearSlot(ucSlotB);
        CAppItemNetInventoryServices::Get().SetItemSlot(usSerialB, ucSlotA);
    }
    CAppItemNetInventoryServices::Get().RefreshInventory();
    return true;
}

// Code 0 returns early and leaves the pending flag as it is. Every other code shows a message, the
// default case covering those without a text of their own.
bool CAppItemMsgProtocolManager::RecvItemError(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiCode = 0;
    if (!kReader.U32(uiCode))
        return false;
    if (uiCode == 0)
        return true;
    // Cleared before the code is examined, so even a code that falls to the default text lets the
    // player move items again.
    s_bItemRequestPending = false;
    switch (uiCode)
    {
    case 3:
        CAppItemNetMessageServices::Get().ShowMessage("NOTEXISTENCE_ITEM", {});
        break;
    case 8:
        CAppItemNetMessageServices::Get().ShowMessage("PARTITEM_MSG1", {});
        break;
    case 16:
        CAppItemNetMessageServices::Get().ShowMessage("IMPOSSIBLELEVEL_MSG1", {});
        break;
    // This code alone goes to the system line instead of the message call used by the others.
    case 32:
        CAppItemNetMessageServices::Get().ShowSystemLine("PET_ITEM_USE_NO_CHANGE", false);
        break;
    default:
        CAppItemNetMessageServices::Get().ShowMessage("NOTCONDITION_PARTITEM_MSG", {});
        break;
    }
    return true;
}

// The length test at the top covers the whole record, which is why the reads below ignore their
// results. The item must enter the inventory first; if AddItem fails, neither window nor message
// appears.
bool CAppItemMsgProtocolManager::RecvItemObtained(const char* pMsg, std::uint32_t uiLength)
{
    if (uiLength < OBTAINED_RECORD_SIZE)
        return false;
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiReason = 0;
    CAppNetItem kItem;
    kReader.U32(uiReason);
    kReader.U8(kItem.m_ucType);
    kReader.U16(kItem.m_usIndex);
    kReader.U16(kItem.m_usUpgrade);
    kReader.U16(kItem.m_usAmount);
    kReader.U32(kItem.m_uiExpiry);
    kReader.U8(kItem.m_ucStorage);
    kReader.U16(kItem.m_usPosition);
    kReader.U16(kItem.m_usSerial);
    kReader.U8(kItem.m_ucInvenIndex);
    // Taken from the end of the record and not through the reader, which has consumed only 21
    // bytes by now; whatever lies between is left to users of the raw record.
    kItem.m_ucInfoByte = static_cast<std::uint8_t>(pMsg[OBTAINED_RECORD_SIZE - 1]);
    // Points into the message buffer and is no copy, so it must not be used after the buffer is
    // gone.
    kItem.m_pcRecord = pMsg;
    kItem.m_uiRecordSize = OBTAINED_RECORD_SIZE;
    // The inventory schedules the expiry warning of an item with a period as it places it.
    if (!CAppItemNetInventoryServices::Get().AddItem(kItem))
        return false;
    // This does not replace the message below: reason 32 also has a text key, so an item from a
    // random box shows in the window and as a message.
    if (uiReason == RANDOM_BOX_REASON)
        CAppItemNetWindowServices::Get().ShowRandomBoxItem(kItem.m_ucType, kItem.m_usIndex, kItem.m_usAmount);
    if (const char* pcKey = ObtainedMessageKey(uiReason))
        CAppItemNetMessageServices::Get().ShowMessage(
            pcKey, {CAppItemNetInventoryServices::Get().GetItemName(kItem.m_ucType, kItem.m_usIndex),
                    std::to_string(kItem.m_usAmount)});
    return true;
}

// Removes the item by serial for every kind; two kinds need an extra step first. Kind 6 drops the
// expiry notice, and kind 38 forwards the six bytes read so far.
bool CAppItemMsgProtocolManager::RecvItemRemove(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiKind = 0;
    std::uint16_t usSerial = 0;
    if (!kReader.U32(uiKind) || !kReader.U16(usSerial))
        return false;
    if (uiKind == 6)
        CAppItemNetInventoryServices::Get().DropExpiryNotice(usSerial);
    else if (uiKind == 38 && CAppItemNetInventoryServices::Get().HasItem(usSerial))
        CAppItemNetWindowServices::Get().ServiceAnswer(FAMILY, 90, pMsg, kReader.Position());
    // Has to come last: the HasItem test for kind 38 would no longer find the item once it is
    // removed.
    CAppItemNetInventoryServices::Get().RemoveItem(usSerial);
    return true;
}

// The 32-bit field in the middle of the record is passed first to UpdateAmount, so the argument
// order differs from the wire order. This answer also ends a pending move request.
bool CAppItemMsgProtocolManager::RecvItemAmount(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint16_t usA = 0;
    std::uint32_t uiB = 0;
    std::uint16_t usC = 0;
    if (!kReader.U16(usA) || !kReader.U32(uiB) || !kReader.U16(usC))
        return false;
    CAppItemNetInventoryServices::Get().UpdateAmount(uiB, usA, usC);
    s_bItemRequestPending = false;
    return true;
}

bool CAppItemMsgProtocolManager::RecvItemAmountChange(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiReason = 0;
    std::uint16_t usSerial = 0;
    std::uint16_t usAmount = 0;
    std::uint8_t ucStorage = 0;
    if (!kReader.U32(uiReason) || !kReader.U16(usSerial) || !kReader.U16(usAmount) || !kReader.U8(ucStorage))
        return false;
    // An amount for a serial that is not held is refused, so this message cannot create an item.
    // Unlike RecvItemAmount, it leaves the pending flag alone.
    if (!CAppItemNetInventoryServices::Get().HasItem(usSerial))
        return false;
    CAppItemNetInventoryServices::Get().SetItemAmount(usSerial, usAmount, ucStorage, uiReason);
    return true;
}

// Code 0 needs no action. The two tests overlap on purpose for 30 and 31: such a code shows the
// level message, then also hides the random box and forwards the four-byte code.
bool CAppItemMsgProtocolManager::RecvItemUseResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiCode = 0;
    if (!kReader.U32(uiCode))
        return false;
    if (uiCode == 30 || uiCode == 31)
        CAppItemNetMessageServices::Get().ShowMessage("IMPOSSIBLELEVEL_MSG1", {});
    if (uiCode != 0)
    {
        CAppItemNetWindowServices::Get().HideRandomBox();
        CAppItemNetWindowServices::Get().ServiceAnswer(FAMILY, 151, pMsg, kReader.Position());
    }
    return true;
}

bool CAppItemMsgProtocolManager::RecvItemService(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    // The five bytes after the result must be present but are not interpreted here; the window
    // service gets the entire message, so it can read them itself.
    if (!kReader.U32(uiResult) || !kReader.Skip(5))
        return false;
    if (uiResult == 0)
        CAppItemNetWindowServices::Get().ServiceAnswer(FAMILY, 181, pMsg, uiLength);
    return false;
}

// Code 0 forwards the eight bytes read here, leaving out anything after them. Code 7 shows the
// inventory-full message, and other codes do nothing.
bool CAppItemMsgProtocolManager::RecvItemServiceResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiCode = 0;
    std::uint32_t uiA = 0;
    if (!kReader.U32(uiCode) || !kReader.U32(uiA))
        return false;
    if (uiCode == 0)
        CAppItemNetWindowServices::Get().ServiceAnswer(FAMILY, 183, pMsg, kReader.Position());
    else if (uiCode == 7)
        CAppItemNetMessageServices::Get().ShowMessage("INVENFULL_COMMON_MSG1", {});
    return false;
}

// A record that arrives while the pet is busy is dropped, not kept for later, and still counts as
// taken. The length is not checked here but handed on with the data.
bool CAppItemMsgProtocolManager::RecvPetRecord(const char* pMsg, std::uint32_t uiLength)
{
    if (!CAppItemNetPetServices::Get().IsPetBusy())
        CAppItemNetPetServices::Get().PetEvent(FAMILY, 190, pMsg, uiLength);
    return true;
}

bool CAppItemMsgProtocolManager::RecvItemCooldown(const char* pMsg, std::uint32_t uiLength)
{
    // The item cool-down record (u8 cool-down group, u32 remaining milliseconds) is the use family's.
    return CAppUseMsgProtocolManager::RecvUseCoolTime(pMsg, uiLength);
}

// Reads nothing itself: the view system receives the raw message together with its length.
bool CAppItemMsgProtocolManager::RecvUserEquipInfo(const char* pMsg, std::uint32_t uiLength)
{
    CAppUserEquipViewSystem::GetInstance()->Show(pMsg, uiLength);
    return true;
}
