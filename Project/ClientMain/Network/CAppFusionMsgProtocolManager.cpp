/*
 * Sends the fuse and extension windows' request blocks and carries the server's answers to the
 * items and windows behind CAppFusionServices. Create and delete results share OnFuseResult, which
 * reports the outcome of an attempt to the services. The option list and the single-item change
 * instead read ten slots into OptionSlots, write them to the item with ApplySlots and then have
 * its place redrawn. Each handler reads its fixed fields before it asks for the services, so a
 * short payload gives false even without them, while a complete one gives true when no services
 * exist.
 */
#include "CAppFusionMsgProtocolManager.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "AppGameAccessors.h"
#include "CAppFusionServices.h"
#include "CAppItemBase.h"
#include "CAppItemClasses.h"
#include "CAppMsgReader.h"
#include "CAppNetworkManager.h"
#include "CAppStringTable.h"

namespace
{
// The ten option slots of a message: pairs, values A, B, C and the extra values, each run of ten in turn.
struct OptionSlots
{
    // Pairs lie interleaved on the wire, both numbers of slot 0 before those of slot 1, whereas
    // the other values come as whole runs of ten. Together that is 20 + 4 * 10 = 60 values, or 240
    // bytes.
    std::int32_t m_aaiPair[CAppFusionMsgProtocolManager::OPTION_SLOTS][2] = {};
    std::int32_t m_aiA[CAppFusionMsgProtocolManager::OPTION_SLOTS] = {};
    std::int32_t m_aiB[CAppFusionMsgProtocolManager::OPTION_SLOTS] = {};
    std::int32_t m_aiC[CAppFusionMsgProtocolManager::OPTION_SLOTS] = {};
    std::int32_t m_aiExtra[CAppFusionMsgProtocolManager::OPTION_SLOTS] = {};
};

// Keeps the bit pattern, so 0xFFFFFFFF becomes -1. On failure iOut is left as it was.
bool ReadI32(CAppMsgReader& kReader, std::int32_t& iOut)
{
    std::uint32_t uiValue = 0;
    if (!kReader.U32(uiValue))
        return false;
    iOut = static_cast<std::int32_t>(uiValue);
    return true;
}

bool ReadSlots(CAppMsgReader& kReader, OptionSlots& kSlots)
{
    // The single reads go unchecked here because the reader's Failed() is asked once at the end.
    // On false the slots may be partly filled and must not be applied.
    for (auto& aiPair : kSlots.m_aaiPair)
    {
        ReadI32(kReader, aiPair[0]);
        ReadI32(kReader, aiPair[1]);
    }
    // The order in this list is the wire order; changing it would put values into the wrong runs.
    for (std::int32_t* piRun : {kSlots.m_aiA, kSlots.m_aiB, kSlots.m_aiC, kSlots.m_aiExtra})
        for (int i = 0; i < CAppFusionMsgProtocolManager::OPTION_SLOTS; ++i)
            ReadI32(kReader, piRun[i]);
    return !kReader.Failed();
}

// The item takes the count (at most ten) and the slots below iSlots: the extra value, then the option.
void ApplySlots(CAppItemBase& kItem, std::int32_t iCount, std::int32_t iSlots, const OptionSlots& kSlots)
{
    kItem.SetFusionOptionCount(&iCount);
    // Keeps the loop inside the ten-element arrays. For a count of 12 the item is handed 12 as its
    // count, but only slots 0 to 9 are written. Slots from iSlots upward are not touched here.
    if (iSlots > CAppFusionMsgProtocolManager::OPTION_SLOTS)
        iSlots = CAppFusionMsgProtocolManager::OPTION_SLOTS;
    for (int i = 0; i < iSlots; ++i)
    {
        kItem.SetFusionOptionValue(i, kSlots.m_aiExtra[i]);
        kItem.SetFusionOption(i, kSlots.m_aaiPair[i][0], kSlots.m_aaiPair[i][1], kSlots.m_aiA[i], kSlots.m_aiB[i],
                              static_cast<std::uint32_t>(kSlots.m_aiC[i]));
    }
}
} // namespace

// Subtypes 1, 3 and 8 are the requests this class sends, so they have no handler.
const CAppMsgHandlerEntry CAppFusionMsgProtocolManager::ms_akHandlers[] = {
    {2, &RecvFusionOptionCreateResult}, {4, &RecvFusionOptionDeleteResult}, {5, &RecvFusionOptions},
    {6, &RecvFusionOptionRefused},      {7, &RecvFusionOptionChanged},      {9, &RecvFusionExtensionResult},
};

CAppFusionMsgProtocolManager::CAppFusionMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers) {}

CAppFusionMsgProtocolManager* CAppFusionMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<CAppFusionMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
}

// Taking the array by reference makes its length part of the type, so a block of another size does
// not compile.
bool CAppFusionMsgProtocolManager::SendFusionOptionCreate(const std::uint8_t (&aucBlock)[REQUEST_BLOCK_SIZE])
{
    return SendMsg(1, aucBlock, REQUEST_BLOCK_SIZE);
}

bool CAppFusionMsgProtocolManager::SendFusionOptionDelete(const std::uint8_t (&aucBlock)[REQUEST_BLOCK_SIZE])
{
    return SendMsg(3, aucBlock, REQUEST_BLOCK_SIZE);
}

bool CAppFusionMsgProtocolManager::SendFusionExtension(const std::uint8_t (&aucBlock)[EXTENSION_BLOCK_SIZE])
{
    return SendMsg(8, aucBlock, EXTENSION_BLOCK_SIZE);
}

bool CAppFusionMsgProtocolManager::GetPeriodText(std::int32_t iMinutes, std::int32_t& iNumber,
                                                 const char*& pcUnitKey)
{
    // The limits lie one above the full unit: 1440 minutes are still given as 24 hours and 1441 as
    // 1 day, just as 60 stay minutes and 61 become 1 hour. The division drops the remainder, so
    // 2879 minutes also read as 1 day. On false both outputs keep their old values.
    if (iMinutes >= 1441)
    {
        iNumber = iMinutes / 1440;
        pcUnitKey = "DAY";
    }
    else if (iMinutes >= 61)
    {
        iNumber = iMinutes / 60;
        pcUnitKey = "ITEMDATE_HOUR";
    }
    else if (iMinutes >= 1)
    {
        iNumber = iMinutes;
        pcUnitKey = "MINUTE";
    }
    else
        return false;
    return true;
}

void CAppFusionMsgProtocolManager::RedrawPlace(CAppItemBase& kItem, std::uint8_t ucLocation, std::uint16_t usCell)
{
    // Dereferenced without a test, so callers must have made sure that the services exist.
    CAppFusionServices& kServices = *CAppFusionServices::Get();
    if (ucLocation == 0)
        kServices.RedrawBagCell(usCell);
    else if (ucLocation == 1)
    {
        // usCell is a bag cell for location 0 but a worn slot here, and the item's class decides
        // which kind of slot. A worn item of neither class, or any other location, redraws
        // nothing.
        if (NiIsKindOf(CAppItemEquip::ms_kTypeRecord, &kItem))
            kServices.RefreshEquipSlot(usCell);
        else if (NiIsKindOf(CAppItemAccessory::ms_kTypeRecord, &kItem))
            kServices.RefreshAccessorySlot(usCell);
    }
}

// Reads the 34 bytes of RESULT_SIZE, including four that are skipped. An unknown serial gives
// false whoever acted; only after that is another player's result passed over with true, leaving
// this client's attempt alone.
bool CAppFusionMsgProtocolManager::OnFuseResult(const char* pMsg, std::uint32_t uiLength, bool bDelete)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint32_t uiResult = 0;
    std::uint16_t usSerial = 0;
    CAppFusionServices::FusionResult kResult;
    std::uint32_t uiAmountBits = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U32(uiResult) || !kReader.U16(usSerial) || !kReader.Skip(4) ||
        !ReadI32(kReader, kResult.m_iValue1) || !ReadI32(kReader, kResult.m_iValue2) ||
        !ReadI32(kReader, kResult.m_iOptionKind) || !ReadI32(kReader, kResult.m_iOptionForm) ||
        !kReader.U32(uiAmountBits))
        return false;
    static_assert(sizeof(float) == sizeof(std::uint32_t));
    // Copies the bits instead of converting the number: 0x3F800000 has to become 1.0, where a cast
    // would give 1065353216.0.
    std::memcpy(&kResult.m_fAmount, &uiAmountBits, sizeof kResult.m_fAmount);
    CAppFusionServices* pkServices = CAppFusionServices::Get();
    if (!pkServices)
        return true;
    if (!pkServices->FindItemBySerial(usSerial))
        return false;
    if (uiObjectID != GetAvatarObjectID())
        return true;
    // Each operation has its own pair of codes, 0 and 1 for creating, 3 and 4 for deleting. A code
    // of the other pair matches neither branch: 3 in a create answer merely ends the attempt,
    // without a message.
    const std::uint32_t uiSuccess = bDelete ? 3 : 0;
    const std::uint32_t uiFailure = bDelete ? 4 : 1;
    if (uiResult == uiSuccess)
        pkServices->OnFuseSucceeded(bDelete, usSerial, kResult);
    else if (uiResult == uiFailure)
    {
        pkServices->EndFuseAttempt();
        pkServices->ShowMessage("FUSION_RESULT_FAIL", {});
        // The 3 must match the length of FAIL_ACTIONS.
        pkServices->PlaySocialAction(FAIL_ACTIONS[std::rand() % 3]);
    }
    else
        pkServices->EndFuseAttempt();
    return true;
}

bool CAppFusionMsgProtocolManager::RecvFusionOptionCreateResult(const char* pMsg, std::uint32_t uiLength)
{
    return OnFuseResult(pMsg, uiLength, false);
}

bool CAppFusionMsgProtocolManager::RecvFusionOptionDeleteResult(const char* pMsg, std::uint32_t uiLength)
{
    return OnFuseResult(pMsg, uiLength, true);
}

bool CAppFusionMsgProtocolManager::RecvFusionOptions(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint16_t usCount = 0;
    // The whole list must lie in the payload before any entry is applied.
    if (!kReader.U16(usCount) || !kReader.Holds(usCount, ENTRY_SIZE))
        return false;
    CAppFusionServices* pkServices = CAppFusionServices::Get();
    if (!pkServices)
        return true;
    // An entry is 1 + 2 + 1 + 1 bytes of head and 240 of slots, which makes the 245 of ENTRY_SIZE.
    // Two entries thus need 490 bytes behind the count.
    for (std::uint16_t e = 0; e < usCount; ++e)
    {
        std::uint8_t ucInvenIndex = 0;
        std::uint16_t usCell = 0;
        std::uint8_t ucLocation = 0;
        std::uint8_t ucOptionCount = 0;
        OptionSlots kSlots;
        if (!kReader.U8(ucInvenIndex) || !kReader.U16(usCell) || !kReader.U8(ucLocation) ||
            !kReader.U8(ucOptionCount) || !ReadSlots(kReader, kSlots))
            return false;
        CAppItemBase* pkItem = pkServices->FindItemByInvenIndex(ucInvenIndex);
        // The entry has been read completely by now, so skipping an item that is not held leaves
        // the reader at the start of the next entry.
        if (!pkItem)
            continue;
        // The count also limits the slots, so slots above it keep what the item had.
        // RecvFusionOptionChanged differs in this and writes all ten.
        ApplySlots(*pkItem, ucOptionCount, ucOptionCount, kSlots);
        RedrawPlace(*pkItem, ucLocation, usCell);
    }
    // Called once after the whole list, and for an empty list too.
    pkServices->ForgetMarketList();
    return true;
}

bool CAppFusionMsgProtocolManager::RecvFusionOptionRefused(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiValue = 0;
    if (!kReader.U32(uiValue))
        return false;
    CAppFusionServices* pkServices = CAppFusionServices::Get();
    // Zero is accepted without effect, so a running attempt is not ended by it.
    if (!pkServices || uiValue == 0)
        return true;
    pkServices->EndFuseAttempt();
    pkServices->ShowMessage("FUSION_IMPOSSIBLE", {});
    return true;
}

bool CAppFusionMsgProtocolManager::RecvFusionOptionChanged(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint16_t usSerial = 0;
    std::uint8_t ucCount = 0;
    std::uint16_t usCell = 0;
    std::uint8_t ucLocation = 0;
    OptionSlots kSlots;
    if (!kReader.U16(usSerial) || !kReader.U8(ucCount) || !kReader.U16(usCell) || !kReader.U8(ucLocation) ||
        !ReadSlots(kReader, kSlots))
        return false;
    CAppFusionServices* pkServices = CAppFusionServices::Get();
    if (!pkServices)
        return true;
    CAppItemBase* pkItem = pkServices->FindItemBySerial(usSerial);
    if (!pkItem)
        return false;
    // Has to be taken before ApplySlots, which replaces the count compared here. An item going
    // from 2 options to 3 is noticed below; one going from 3 to 2 is only updated and redrawn.
    const bool bGrew = ucCount > pkItem->GetFusionOptionCount();
    // Passing OPTION_SLOTS instead of ucCount overwrites all ten slots, so no option of a removed
    // slot stays behind on the item.
    ApplySlots(*pkItem, ucCount, OPTION_SLOTS, kSlots);
    pkServices->ApplyToFuseWindow(*pkItem);
    RedrawPlace(*pkItem, ucLocation, usCell);
    if (bGrew)
        pkServices->NoticeItem(*pkItem);
    return true;
}

bool CAppFusionMsgProtocolManager::RecvFusionExtensionResult(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiObjectID = 0;
    std::uint16_t usSerial = 0;
    if (!kReader.U32(uiObjectID) || !kReader.U16(usSerial))
        return false;
    CAppFusionServices* pkServices = CAppFusionServices::Get();
    if (!pkServices)
        return true;
    // Done before the item and player checks, so neither of their early returns leaves the
    // extension marked as running.
    pkServices->ClearExtensionRunning();
    CAppItemBase* pkItem = pkServices->FindItemBySerial(usSerial);
    if (!pkItem)
        return false;
    if (uiObjectID != GetAvatarObjectID())
        return true;
    pkServices->SetExtensionTarget(*pkItem);
    std::int32_t iNumber = 0;
    const char* pcUnitKey = nullptr;
    // A period below one minute has no text, so the message is left out, but the window is closed
    // all the same.
    if (GetPeriodText(pkServices->GetFusionPeriodMinutes(*pkItem), iNumber, pcUnitKey))
        pkServices->ShowMessage("OPTION_FUSION_PERIOD_INCREASE", {std::to_string(iNumber), CAppStringTable::Get()->GetString(pcUnitKey)});
    pkServices->CloseExtension();
    return true;
}
