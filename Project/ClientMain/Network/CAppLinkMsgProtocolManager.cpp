/*
 * Packs outgoing link and quick-slot requests into small fixed-size records and applies the
 * incoming answers to the item services. The constructor hands the base class a table that ties
 * each incoming message id to a static handler. A handler first reads its fields through a
 * bounds-checked reader and returns false if one is missing, so a short message changes nothing.
 * What remains is checked and passed to the inventory, panel or world services, which hold the
 * resulting state; this class keeps none of its own.
 */
#include "CAppLinkMsgProtocolManager.h"

#include "AppGameAccessors.h"
#include "CAppItemNetServices.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetworkManager.h"
#include "CAppObjectRegistry.h"
#include "CAppUserActor.h"

// Each entry pairs an incoming message id with its handler. Ids 18 and 101 share one handler
// because both answers get the same treatment, a check for a leading u32.
const CAppMsgHandlerEntry CAppLinkMsgProtocolManager::ms_akHandlers[] = {{2, &RecvIgnored},
                                                                         {3, &RecvLinkItem},
                                                                         {6, &RecvLinkConsume},
                                                                         {11, &RecvInvenMode},
                                                                         {12, &RecvLinkAppearance},
                                                                         {18, &RecvQuickSlotLinkResult},
                                                                         {101, &RecvQuickSlotLinkResult},
                                                                         {21, &RecvLinkPart}};

CAppLinkMsgProtocolManager::CAppLinkMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

// Returns null while there is no network manager. The cast is unchecked, so it relies on the
// manager registered under FAMILY being of this class.
CAppLinkMsgProtocolManager* CAppLinkMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppLinkMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
}

bool CAppLinkMsgProtocolManager::SendLinkItem(std::uint8_t ucA, std::uint16_t usB, std::uint32_t uiC)
{
    CAppMsgWriter<7> kRecord;
    // The record order differs from the parameter order: usB fills bytes 0 to 1, uiC bytes 2 to 5
    // and ucA byte 6, which makes 7 bytes.
    kRecord.U16(0, usB);
    kRecord.U32(2, uiC);
    kRecord.U8(6, ucA);
    return SendMsg(1, kRecord.Data(), kRecord.Size());
}

bool CAppLinkMsgProtocolManager::SendLinkSlot(std::uint8_t ucA, std::uint32_t uiB, std::uint16_t usC)
{
    CAppMsgWriter<7> kRecord;
    kRecord.U8(0, ucA);
    // Fields are packed without padding, so the u32 starts at the odd offset 1 and the u16 follows
    // at 5.
    kRecord.U32(1, uiB);
    kRecord.U16(5, usC);
    return SendMsg(5, kRecord.Data(), kRecord.Size());
}

bool CAppLinkMsgProtocolManager::SendLinkAct(std::uint32_t uiValue)
{
    CAppMsgWriter<4> kRecord;
    kRecord.U32(0, uiValue);
    return SendMsg(10, kRecord.Data(), kRecord.Size());
}

bool CAppLinkMsgProtocolManager::SendQuickSlotLink(std::uint16_t usValue)
{
    CAppMsgWriter<2> kRecord;
    kRecord.U16(0, usValue);
    return SendMsg(17, kRecord.Data(), kRecord.Size());
}

bool CAppLinkMsgProtocolManager::SendLinkAppearance(std::uint32_t uiA, std::uint32_t uiB, std::uint8_t ucC)
{
    CAppMsgWriter<9> kRecord;
    kRecord.U32(0, uiA);
    kRecord.U32(4, uiB);
    kRecord.U8(8, ucC);
    return SendMsg(20, kRecord.Data(), kRecord.Size());
}

bool CAppLinkMsgProtocolManager::SendQuickSlotSet(std::uint8_t ucA, std::uint16_t usB, std::uint16_t usC)
{
    CAppMsgWriter<5> kRecord;
    kRecord.U8(0, ucA);
    kRecord.U16(1, usB);
    kRecord.U16(3, usC);
    return SendMsg(100, kRecord.Data(), kRecord.Size());
}

bool CAppLinkMsgProtocolManager::RecvIgnored(const char*, std::uint32_t)
{
    return true;
}

bool CAppLinkMsgProtocolManager::RecvLinkItem(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint16_t usSerial = 0;
    std::uint32_t uiType = 0;
    std::uint8_t ucIndex = 0;
    if (!kReader.U16(usSerial) || !kReader.U32(uiType) || !kReader.U8(ucIndex))
        return false;
    // The serial travels unsigned but is used signed, so 0xFFFF on the wire becomes -1 here.
    const auto sSerial = static_cast<std::int16_t>(usSerial);
    // The shell link is a single entry, so the index is read but not used for it. Types other than
    // the three known ones are accepted without any effect.
    if (uiType == SHELL_TYPE)
        CAppItemNetInventoryServices::Get().SetShellLink(sSerial);
    else if (uiType == BULLET_TYPE || uiType == BAIT_TYPE)
    {
        // Only the three linked entries exist.
        if (ucIndex >= LINK_ENTRIES)
            return false;
        CAppItemNetInventoryServices::Get().SetIndexedLink(ucIndex, sSerial, uiType);
    }
    return true;
}

bool CAppLinkMsgProtocolManager::RecvLinkConsume(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiFlag = 0;
    std::uint32_t uiUnused = 0;
    std::uint16_t usValue = 0;
    // The second field has no use here but must still be read, because the reader advances field
    // by field and usValue comes after it.
    if (!kReader.U32(uiFlag) || !kReader.U32(uiUnused) || !kReader.U16(usValue))
        return false;
    // A nonzero flag leaves the current link as it is, and the message still counts as handled.
    if (uiFlag == 0)
        CAppItemNetInventoryServices::Get().SetConsumableLink(usValue);
    return true;
}

bool CAppLinkMsgProtocolManager::RecvInvenMode(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiMode = 0;
    if (!kReader.U32(uiResult) || !kReader.U32(uiMode) || uiResult != 0)
        return false;
    // The check must come before the conversion below: mode 5 would otherwise round down to layout
    // 0, and mode 2 would wrap and give -1.
    if (uiMode != 4 && uiMode != 6 && uiMode != 8)
        return false;
    // Modes 4, 6 and 8 become layouts 0, 1 and 2; for example (8 - 4) / 2 = 2.
    CAppItemNetInventoryServices::Get().SetLayout(static_cast<std::int32_t>(uiMode - 4) / 2);
    // The refresh follows the layout change so that it works with the new layout.
    CAppItemNetInventoryServices::Get().RefreshInventory();
    return true;
}

bool CAppLinkMsgProtocolManager::RecvLinkAppearance(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiValue = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U32(uiValue))
        return false;
    // The player's own answer ends the panel's pending state before the actor check below, so the
    // panel is released even when no avatar actor exists yet.
    if (uiObjectID == GetAvatarObjectID())
        CAppItemNetPanelServices::Get().ClearPanelPending();
    if (!GetAvatarActor())
        return false;
    CAppItemNetWorldServices::Get().SetLinkAppearance(uiObjectID, uiValue);
    return true;
}

bool CAppLinkMsgProtocolManager::RecvQuickSlotLinkResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    // Only the presence of the result is checked; a nonzero result also returns true and changes
    // nothing.
    return kReader.U32(uiResult);
}

bool CAppLinkMsgProtocolManager::RecvLinkPart(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiPart = 0;
    std::uint8_t ucValue = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U32(uiPart) || !kReader.U8(ucValue))
        return false;
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    // The object must be registered and be a CAppUserActor or derived from it; parts for other
    // objects are refused.
    if (!pkObject || !NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkObject))
        return false;
    return CAppItemNetWorldServices::Get().RecordActorPart(uiObjectID, uiPart, ucValue);
}
