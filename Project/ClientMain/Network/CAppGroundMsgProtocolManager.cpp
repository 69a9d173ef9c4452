/*
 * Sends the requests to drop and pick up ground items, and applies the server's answers. Requests
 * are built as fixed-offset records and handed to SendMsg; answers come through ms_akHandlers to
 * static handlers, which read their fields in wire order and return false when the payload is too
 * short. The kept pick-up triple links both directions: SendPickupItem stores it and refuses a
 * repeat, and RecvPickupResult resets it. The sea state is kept whenever it arrives but is passed
 * on to the ship services only in the sea world.
 */
#include "CAppGroundMsgProtocolManager.h"

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppChatMsgProtocolManager.h"
#include "CAppItemNetServices.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetworkManager.h"
#include "CAppObjectRegistry.h"
#include "CAppStageManager.h"

namespace
{
constexpr std::uint32_t NO_PICKUP = 0xFFFFFFFFu;

// The last pick-up request in wire order (a, c, b); unset until the first request.
struct LastPickup
{
    bool m_bSet = false;
    std::uint32_t m_uiA = 0;
    std::uint32_t m_uiC = 0;
    std::uint32_t m_uiB = 0;
};
// At file scope because the static handlers and getters use it without a manager object.
LastPickup s_kLastPickup;
std::uint16_t s_usSeaStateA = 0;
std::uint8_t s_ucSeaStateB = 0;
} // namespace

const CAppMsgHandlerEntry CAppGroundMsgProtocolManager::ms_akHandlers[] = {{5, &RecvRefused},
                                                                           {10, &RecvSeaState},
                                                                           {151, &RecvDropResult},
                                                                           {160, &RecvGroundObjectQuery},
                                                                           {166, &RecvGroundObjectValue},
                                                                           {171, &RecvPickupResult}};

CAppGroundMsgProtocolManager::CAppGroundMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers)
{
    // A new manager forgets the earlier triple, so its first request is never taken for a repeat.
    // The sea state is left as it was.
    s_kLastPickup = LastPickup();
}

CAppGroundMsgProtocolManager* CAppGroundMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    // The cast relies on the manager registered under family 12 being of this class.
    return pkNetwork ? static_cast<CAppGroundMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
}

bool CAppGroundMsgProtocolManager::SendDropItem(const CAppNetItem& kItem, std::uint16_t usAmount)
{
    if (usAmount == 0 || usAmount > kItem.m_usAmount)
        return false;
    // The serial starts at offset 4 and the last field ends at 11; bytes 0 to 3 and byte 12 are
    // sent as the writer set them up.
    CAppMsgWriter<13> kRecord;
    kRecord.U16(4, kItem.m_usSerial);
    kRecord.U16(6, usAmount);
    kRecord.U8(8, kItem.m_ucType);
    kRecord.U16(9, kItem.m_usIndex);
    kRecord.U8(11, kItem.m_ucStorage);
    return SendMsg(150, kRecord.Data(), kRecord.Size());
}

bool CAppGroundMsgProtocolManager::SendGroundObjectInfo(std::uint32_t uiObjectID, std::uint32_t uiValue)
{
    CAppMsgWriter<8> kRecord;
    // The value goes first on the wire and the object ID second, the reverse of the parameter
    // order.
    kRecord.U32(0, uiValue);
    kRecord.U32(4, uiObjectID);
    return SendMsg(161, kRecord.Data(), kRecord.Size());
}

bool CAppGroundMsgProtocolManager::SendPickupItem(std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiC)
{
    if (!GetAvatar())
        return false;
    // The three values must all match to count as a repeat. A request for another triple goes out
    // even while an answer is awaited, and replaces the kept one.
    if (s_kLastPickup.m_bSet && s_kLastPickup.m_uiA == uiA && s_kLastPickup.m_uiB == uiB && s_kLastPickup.m_uiC == uiC)
        return false;
    s_kLastPickup.m_bSet = true;
    s_kLastPickup.m_uiA = uiA;
    s_kLastPickup.m_uiB = uiB;
    s_kLastPickup.m_uiC = uiC;
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    // The social action is sent to the server and started on the own actor; if the chat manager or
    // the actor is missing, that part is skipped and the pick-up is still sent.
    if (auto* pkChat = pkNetwork ? static_cast<CAppChatMsgProtocolManager*>(
                                       pkNetwork->GetProtocolManager(CAppChatMsgProtocolManager::FAMILY))
                                 : nullptr)
        pkChat->SendSocialAction(PICKUP_SOCIAL_ACTION);
    if (CAppAvatarActor* pkActor = GetAvatarActor())
        pkActor->StartSocialAction(PICKUP_SOCIAL_ACTION);
    CAppMsgWriter<12> kRecord;
    kRecord.U32(0, uiA);
    kRecord.U32(4, uiC);
    kRecord.U32(8, uiB);
    return SendMsg(170, kRecord.Data(), kRecord.Size());
}

void CAppGroundMsgProtocolManager::GetLastPickup(std::uint32_t& uiA, std::uint32_t& uiB, std::uint32_t& uiC)
{
    uiA = s_kLastPickup.m_uiA;
    uiB = s_kLastPickup.m_uiB;
    uiC = s_kLastPickup.m_uiC;
}

void CAppGroundMsgProtocolManager::ResetLastPickup()
{
    // Stays marked as set, so the placeholder triple (10, 0xFFFFFFFF, 0xFFFFFFFF) itself is
    // refused as a repeat.
    s_kLastPickup.m_bSet = true;
    s_kLastPickup.m_uiA = 10;
    s_kLastPickup.m_uiB = NO_PICKUP;
    s_kLastPickup.m_uiC = NO_PICKUP;
}

std::uint16_t CAppGroundMsgProtocolManager::GetSeaStateA()
{
    return s_usSeaStateA;
}

std::uint8_t CAppGroundMsgProtocolManager::GetSeaStateB()
{
    return s_ucSeaStateB;
}

bool CAppGroundMsgProtocolManager::RecvRefused(const char*, std::uint32_t)
{
    return false;
}

bool CAppGroundMsgProtocolManager::RecvSeaState(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint16_t usA = 0;
    std::uint8_t ucB = 0;
    // Both fields are read before either is stored, so a short message leaves the old pair whole.
    if (!kReader.U16(usA) || !kReader.U8(ucB))
        return false;
    s_usSeaStateA = usA;
    s_ucSeaStateB = ucB;
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    // The second value goes above the 16 bits of the first: A 0x0105 and B 2 give 0x00020105.
    if (pkStages && pkStages->GetWorldType() == eWorldSea)
        CAppItemNetShipServices::Get().SetSeaState((static_cast<std::uint32_t>(ucB) << 16) | usA, ucB);
    return true;
}

bool CAppGroundMsgProtocolManager::RecvDropResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiCode = 0;
    if (!kReader.U32(uiCode))
        return false;
    // Code 16 is the one that tells the player; other codes are accepted silently.
    if (uiCode == 16)
        CAppItemNetMessageServices::Get().ShowMessage("CANNOTDROPITEM", {});
    return true;
}

bool CAppGroundMsgProtocolManager::RecvGroundObjectQuery(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    if (!kReader.U32(uiObjectID))
        return false;
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    CAppGroundMsgProtocolManager* pkManager = Get();
    // An unknown object gets no reply, yet the query still counts as handled.
    if (pkObject && pkManager)
        pkManager->SendGroundObjectInfo(uiObjectID, pkObject->GetSecondID());
    return true;
}

bool CAppGroundMsgProtocolManager::RecvGroundObjectValue(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiUnused = 0;
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiValue = 0;
    // The first word is read only to reach the object ID behind it.
    if (!kReader.U32(uiUnused) || !kReader.U32(uiObjectID) || !kReader.U32(uiValue))
        return false;
    CAppItemNetWorldServices::Get().SetGroundObjectValue(uiObjectID, uiValue);
    return true;
}

bool CAppGroundMsgProtocolManager::RecvPickupResult(const char* pMsg, std::uint32_t uiLength)
{
    // Done before the payload is read, so that even a short answer lets the same ground item be
    // asked for again.
    ResetLastPickup();
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiCode = 0;
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiValue = 0;
    if (!kReader.U32(uiCode) || !kReader.U32(uiObjectID) || !kReader.U32(uiValue))
        return false;
    // Code 0 shows the loot, 6 reports a full inventory, and any other code gives the general
    // refusal text.
    if (uiCode == 0)
        CAppItemNetWindowServices::Get().ShowLoot(uiObjectID, uiValue);
    else if (uiCode == 6)
        CAppItemNetMessageServices::Get().ShowMessage("INVENFULL_COMMON_MSG1", {});
    else
        CAppItemNetMessageServices::Get().ShowMessage("CANNOTPICKUPITEM", {});
    return false;
}
