/*
 * Sends the bank requests for items and money and applies the answers to the bank through
 * CAppBankServices. A request runs BeginRequest, fills a fixed-size record and ends in Finish,
 * which sets a shared busy flag; the result handlers clear it, and IsBusy drops it after a timeout
 * if no answer came. Incoming messages pass through WhenActive before their handler reads the
 * payload. The busy state and the cells of the last move are static, so the static handlers can
 * reach them without a manager object.
 */
#include "CAppBankMsgProtocolManager.h"

#include <memory>

#include "CAppBankServices.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppItemMsgProtocolManager.h"
#include "CAppMsgReader.h"
#include "CAppMsgWriter.h"
#include "CAppNetworkManager.h"

namespace
{
// Indexed by the result code, so the order of the entries is the protocol. Entry 0 is null because
// 0 means success and has no message; codes 6 and 7 share one text.
const char* const s_apcErrorKeys[] = {
    nullptr,
    "BANK_SYSTEM_INVALID_POS",
    "BANK_SYSTEM_ITEM_NOT_EXIST",
    "BANK_SYSTEM_ITEM_LACK_OF_AMOUNT",
    "BANK_SYSTEM_NOT_ENOUGH_SLOT",
    "BANK_SYSTEM_NOT_ENOUGH_MONEY",
    "BANK_SYSTEM_MAX_OVER",
    "BANK_SYSTEM_MAX_OVER",
    "BANK_SYSTEM_NOT_SAME_ITEM",
    "BANK_SYSTEM_AMOUNT_FULL",
    "BANK_SYSTEM_UNKNOWN_ERROR",
    "BANK_SYSTEM_DB_ERROR",
    "BANK_SYSTEM_NO_NPC_AROUND_U_",
    "BANK_SYSTEM_IMPOSSIBLE",
    "BANK_SYSTEM_ITEM_PERIOD_EXPIRED",
    "BANK_SYSTEM_INVALID_SLOT",
    "BANK_SYSTEM_NOT_A_EMPTY_SLOT",
    "BANK_SYSTEM_AMOUNT_NOT_MATCH",
    "BANK_SYSTEM_NOT_SUPPORTED",
    "BANK_SYSTEM_LICENSE_EXPIRED",
};

// The current bank as personal (false) or shared (true); false for no bank.
bool CurrentBank(CAppBankServices& kBank, bool& bShared)
{
    const std::int32_t iBank = kBank.GetCurrentBank();
    // Written even when the function returns false, so callers must test the return value before
    // using bShared: no bank also leaves it false.
    bShared = iBank == CAppBankServices::SHARED_BANK;
    return iBank == CAppBankServices::PERSONAL_BANK || bShared;
}

void ShowError(CAppBankServices& kBank, std::uint32_t uiResult)
{
    // Result 0 and codes past the table give a null key and show nothing, which lets callers pass
    // a result without testing it first.
    if (const char* pcKey = CAppBankMsgProtocolManager::GetErrorKey(uiResult))
        kBank.ShowCentreMessage(pcKey);
}

bool ReadI32s(CAppMsgReader& kReader, std::int32_t* piOut, int iCount)
{
    for (int i = 0; i < iCount; ++i)
    {
        std::uint32_t uiValue = 0;
        if (!kReader.U32(uiValue))
            return false;
        // On a short payload the values already read stay in piOut; the caller has to look at the
        // reader's failed state or the return value.
        piOut[i] = static_cast<std::int32_t>(uiValue);
    }
    return true;
}

bool OnMoney(const char* pMsg, std::uint32_t uiLength, bool bShared)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint32_t uiResult = 0;
    std::uint32_t uiBalance = 0;
    // The balance must be present even when the result is an error; a payload with the result
    // alone fails and leaves the busy flag set.
    if (!kReader.U32(uiResult) || !kReader.U32(uiBalance))
        return false;
    CAppBankServices& kBank = *CAppBankServices::Get();
    // A refused request leaves the displayed money as it was, since the balance is used only with
    // result 0.
    if (uiResult != 0)
        ShowError(kBank, uiResult);
    else
        kBank.SetMoney(bShared, static_cast<double>(uiBalance));
    CAppBankMsgProtocolManager::ClearBusy();
    return true;
}
} // namespace

// Wraps a handler at compile time, so the table can hold plain function pointers. The handlers
// dereference CAppBankServices::Get() without a test and rely on this check having run.
template <Handler HANDLER> bool CAppBankMsgProtocolManager::WhenActive(const char* pMsg, std::uint32_t uiLength)
{
    // A message that arrives while suspended or without services is dropped but reported as
    // handled, so it does not count as a malformed payload.
    if (ms_bSuspended || !CAppBankServices::Get())
        return true;
    return HANDLER(pMsg, uiLength);
}

// The shared bank's subtypes lie 30 above the personal ones, as with 1 and 31. Most pairs use one
// handler, which asks the services for the current bank instead of looking at the subtype; only
// the money messages have a handler for each bank.
const CAppMsgHandlerEntry CAppBankMsgProtocolManager::ms_akHandlers[] = {
    {1, &WhenActive<&RecvDepositResult>},     {31, &WhenActive<&RecvDepositResult>},
    {3, &WhenActive<&RecvWithdrawResult>},    {33, &WhenActive<&RecvWithdrawResult>},
    {6, &WhenActive<&RecvBankMoney>},         {36, &WhenActive<&RecvSharedBankMoney>},
    {10, &WhenActive<&RecvItemAdded>},        {40, &WhenActive<&RecvItemAdded>},
    {11, &WhenActive<&RecvItemRemoved>},      {41, &WhenActive<&RecvItemRemoved>},
    {13, &WhenActive<&RecvMoveResult>},       {43, &WhenActive<&RecvMoveResult>},
    {15, &WhenActive<&RecvDropOnItemResult>}, {16, &WhenActive<&RecvItemAmount>},
    {20, &WhenActive<&RecvSlotCount>},        {50, &WhenActive<&RecvSharedPeriod>},
};

CAppBankMsgProtocolManager::CAppBankMsgProtocolManager() : CAppMsgProtocolManager(FAMILY, ms_akHandlers)
{
    // The state is static and would outlive an earlier manager, so each new one resets it.
    // ClearBusy leaves a time of 1.0, which is why the time is set to 0.0 after it.
    ClearBusy();
    ms_dBusyTime = 0.0;
    ms_usMoveFrom = NO_CELL;
    ms_usMoveTo = NO_CELL;
}

CAppBankMsgProtocolManager::~CAppBankMsgProtocolManager() = default;

CAppBankMsgProtocolManager* CAppBankMsgProtocolManager::Get()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    // The cast is unchecked: it relies on the manager registered under FAMILY being of this class.
    return pkNetwork ? static_cast<CAppBankMsgProtocolManager*>(pkNetwork->GetProtocolManager(FAMILY)) : nullptr;
}

// Not a pure query: it also ends a request whose answer never came. With a request sent at time
// 100, the flag holds while dNow is at most 100 + BUSY_SECONDS, and the first call after that
// clears it and returns false.
bool CAppBankMsgProtocolManager::IsBusy(double dNow)
{
    // A time of 0.0 means that no timeout is running.
    if (ms_dBusyTime != 0.0 && dNow - ms_dBusyTime > BUSY_SECONDS)
    {
        ms_dBusyTime = 0.0;
        ms_bBusy = false;
    }
    return ms_bBusy;
}

void CAppBankMsgProtocolManager::ClearBusy()
{
    ms_bBusy = false;
    // Any time other than 0.0 keeps the timeout test in IsBusy active; it later resets this one to
    // 0.0, with no effect on the flag, which is already false.
    ms_dBusyTime = 1.0;
}

const char* CAppBankMsgProtocolManager::GetErrorKey(std::uint32_t uiResult)
{
    // The bound check comes first, so a code the table does not know, such as 20, gives null
    // instead of reading past its end.
    return uiResult < std::size(s_apcErrorKeys) ? s_apcErrorKeys[uiResult] : nullptr;
}

bool CAppBankMsgProtocolManager::ReadBankItemRecord(CAppMsgReader& kReader, BankItemRecord& kRecord)
{
    // The size is checked once for the whole record, before any field is read.
    if (kReader.Remaining() < ITEM_RECORD_SIZE)
    {
        kReader.Skip(ITEM_RECORD_SIZE);
        return false;
    }
    // Filled as a local and copied out only at the end, so kRecord is unchanged when the read
    // fails.
    BankItemRecord kRead;
    CAppFullItemRecord& kItem = kRead.m_kItem;
    // The reads follow the payload's byte order and must not be rearranged. Type, index, upgrade
    // state, amount and expiry take 1 + 2 + 2 + 2 + 4 = 11 bytes, so the storage byte is at offset
    // 11 and the position at 12.
    kReader.U8(kItem.m_ucItemType);
    kReader.U16(kItem.m_usItemIndex);
    kReader.Bytes(kItem.m_aucUpgradeState, 2);
    kReader.U16(kItem.m_usAmount);
    kReader.U32(kItem.m_uiExpiryTime);
    kReader.U8(kRead.m_ucStorage);
    kReader.U16(kItem.m_usPosition);
    kReader.U16(kItem.m_usSerial);
    kReader.U8(kItem.m_ucInvenIndex);
    kReader.U8(kItem.m_ucSealCount);
    kReader.Bytes(kItem.m_aaucSeal, sizeof kItem.m_aaucSeal);
    kReader.U8(kItem.m_ucFusionCount);
    // The fusion pairs come interleaved, two values for each option, while the four arrays after
    // them each hold one value for every option.
    for (auto& aiPair : kItem.m_aaiFusionPair)
        ReadI32s(kReader, aiPair, 2);
    ReadI32s(kReader, kItem.m_aiFusionA, CAppFullItemRecord::FUSION_CNT);
    ReadI32s(kReader, kItem.m_aiFusionB, CAppFullItemRecord::FUSION_CNT);
    ReadI32s(kReader, kItem.m_aiFusionC, CAppFullItemRecord::FUSION_CNT);
    ReadI32s(kReader, kItem.m_aiFusionExtra, CAppFullItemRecord::FUSION_CNT);
    kReader.Bytes(kRead.m_aucPetBlock, PET_BLOCK_SIZE);
    kReader.U8(kItem.m_ucInfoByte);
    if (kReader.Failed())
        return false;
    kRecord = kRead;
    return true;
}

// The common gate of all requests: services installed, no request pending, an NPC being talked to
// and, for items, a current bank. It sets no busy flag, so a caller may still give up afterwards
// without blocking the next request. The output values are valid only when it returns true.
bool CAppBankMsgProtocolManager::BeginRequest(std::uint8_t ucSubtype, bool bItem, std::uint8_t& ucSent,
                                              std::uint32_t& uiSecondID, std::uint32_t& uiObjectID)
{
    CAppBankServices* pkBank = CAppBankServices::Get();
    if (!pkBank)
        return false;
    if (IsBusy(pkBank->GetTime()))
    {
        pkBank->ShowCentreMessage("BANK_IN_PROGRESS_TRY_LATER");
        return false;
    }
    if (!pkBank->GetTalkNPC(uiSecondID, uiObjectID))
        return false;
    const std::int32_t iBank = pkBank->GetCurrentBank();
    bool bShared = iBank != CAppBankServices::PERSONAL_BANK;
    // Item requests need the personal or the shared bank to be current. Money requests skip this
    // test and count every bank but the personal one as shared.
    if (bItem && !CurrentBank(*pkBank, bShared))
        return false;
    // The subtype sent also tells callers which bank was chosen: MoveItem and DropOnItem compare
    // it with SHARED_SUBTYPE, so personal subtypes must stay below that value.
    ucSent = static_cast<std::uint8_t>(bShared ? ucSubtype + SHARED_SUBTYPE : ucSubtype);
    return true;
}

// The busy flag is set only after a successful send; a failed one leaves the player free to try
// again at once. BeginRequest must have succeeded before, as the services are used here without a
// null test.
bool CAppBankMsgProtocolManager::Finish(std::uint8_t ucSubtype, const void* pvPayload, std::uint16_t usLength)
{
    if (!SendMsg(ucSubtype, pvPayload, usLength))
        return false;
    ms_bBusy = true;
    ms_dBusyTime = CAppBankServices::Get()->GetTime();
    return true;
}

bool CAppBankMsgProtocolManager::DepositItem(std::uint8_t ucType, std::uint16_t usIndex, std::uint16_t usSerial,
                                             std::uint16_t usAmount, std::uint16_t usBankCell)
{
    std::uint8_t ucSubtype = 0;
    std::uint32_t uiSecondID = 0;
    std::uint32_t uiObjectID = 0;
    if (!BeginRequest(0, true, ucSubtype, uiSecondID, uiObjectID))
        return false;
    // The item is described from offset 12 and the target bank cell ends the record: 19 + 2 = 21
    // bytes. Bytes 8 to 11 are not written here.
    CAppMsgWriter<21> kRecord;
    kRecord.U32(0, uiSecondID);
    kRecord.U32(4, uiObjectID);
    kRecord.U8(12, ucType);
    kRecord.U16(13, usIndex);
    kRecord.U16(15, usSerial);
    kRecord.U16(17, usAmount);
    kRecord.U16(19, usBankCell);
    return Finish(ucSubtype, kRecord.Data(), kRecord.Size());
}

bool CAppBankMsgProtocolManager::WithdrawItem(std::uint8_t ucType, std::uint16_t usIndex, std::uint16_t usSerial,
                                              std::uint16_t usAmount, std::uint16_t usInventoryCell)
{
    std::uint8_t ucSubtype = 0;
    std::uint32_t uiSecondID = 0;
    std::uint32_t uiObjectID = 0;
    if (!BeginRequest(2, true, ucSubtype, uiSecondID, uiObjectID))
        return false;
    // As long as the deposit record, but the item fields start at offset 8 instead of 12; only the
    // target cell keeps its place at 19. The two layouts are not interchangeable.
    CAppMsgWriter<21> kRecord;
    kRecord.U32(0, uiSecondID);
    kRecord.U32(4, uiObjectID);
    kRecord.U8(8, ucType);
    kRecord.U16(9, usIndex);
    kRecord.U16(11, usSerial);
    kRecord.U16(13, usAmount);
    kRecord.U16(19, usInventoryCell);
    return Finish(ucSubtype, kRecord.Data(), kRecord.Size());
}

bool CAppBankMsgProtocolManager::SendMoney(std::uint8_t ucSubtype, std::uint32_t uiAmount)
{
    std::uint8_t ucSent = 0;
    std::uint32_t uiSecondID = 0;
    std::uint32_t uiObjectID = 0;
    // Passes false for bItem, as money has no cell and needs no item lookup; BeginRequest still
    // adds the shared offset to 4 or 5.
    if (!BeginRequest(ucSubtype, false, ucSent, uiSecondID, uiObjectID))
        return false;
    CAppMsgWriter<12> kRecord;
    kRecord.U32(0, uiSecondID);
    kRecord.U32(4, uiObjectID);
    kRecord.U32(8, uiAmount);
    return Finish(ucSent, kRecord.Data(), kRecord.Size());
}

bool CAppBankMsgProtocolManager::DepositMoney(std::uint32_t uiAmount)
{
    return SendMoney(4, uiAmount);
}

bool CAppBankMsgProtocolManager::WithdrawMoney(std::uint32_t uiAmount)
{
    return SendMoney(5, uiAmount);
}

bool CAppBankMsgProtocolManager::MoveItem(std::uint16_t usFrom, std::uint16_t usTo)
{
    std::uint8_t ucSubtype = 0;
    std::uint32_t uiSecondID = 0;
    std::uint32_t uiObjectID = 0;
    if (!BeginRequest(12, true, ucSubtype, uiSecondID, uiObjectID))
        return false;
    // Looked up before anything is sent: an empty source cell ends the request with no busy flag
    // set.
    const CAppItemBase* pkItem = CAppBankServices::Get()->GetItemAt(ucSubtype >= SHARED_SUBTYPE, usFrom);
    if (!pkItem)
        return false;
    CAppMsgWriter<15> kRecord;
    kRecord.U32(0, uiSecondID);
    kRecord.U32(4, uiObjectID);
    // Only the target cell is sent; the item's type, index and serial stand for the source.
    kRecord.U16(8, usTo);
    kRecord.U8(10, static_cast<std::uint8_t>(pkItem->GetItemType()));
    kRecord.U16(11, pkItem->GetItemIndex());
    kRecord.U16(13, pkItem->GetSerial());
    if (!Finish(ucSubtype, kRecord.Data(), kRecord.Size()))
        return false;
    // The result message carries no cells, so they are kept for RecvMoveResult. They are stored
    // only after a successful send, and there is room for one move: the next one sent replaces
    // them.
    ms_usMoveFrom = usFrom;
    ms_usMoveTo = usTo;
    return true;
}

bool CAppBankMsgProtocolManager::DropOnItem(std::uint16_t usFrom, std::uint16_t usTo)
{
    std::uint8_t ucSubtype = 0;
    std::uint32_t uiSecondID = 0;
    std::uint32_t uiObjectID = 0;
    if (!BeginRequest(14, true, ucSubtype, uiSecondID, uiObjectID))
        return false;
    const bool bShared = ucSubtype >= SHARED_SUBTYPE;
    const CAppItemBase* pkFrom = CAppBankServices::Get()->GetItemAt(bShared, usFrom);
    const CAppItemBase* pkTo = CAppBankServices::Get()->GetItemAt(bShared, usTo);
    // Both cells must hold an item; dropping on an empty cell is MoveItem's case.
    if (!pkFrom || !pkTo)
        return false;
    CAppMsgWriter<12> kRecord;
    kRecord.U32(0, uiSecondID);
    kRecord.U32(4, uiObjectID);
    // Both items are named by serial, the dragged one first; no cell is sent.
    kRecord.U16(8, pkFrom->GetSerial());
    kRecord.U16(10, pkTo->GetSerial());
    return Finish(ucSubtype, kRecord.Data(), kRecord.Size());
}

bool CAppBankMsgProtocolManager::RecvDepositResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    // A payload too short for a result leaves the busy flag set, and the timeout in IsBusy then
    // releases it.
    if (!ReadResult(pMsg, uiLength, uiResult))
        return false;
    CAppBankServices& kBank = *CAppBankServices::Get();
    // Success is announced only while the personal bank is current; for the shared bank it passes
    // silently. The item itself is not touched here.
    if (uiResult != 0)
        ShowError(kBank, uiResult);
    else if (kBank.GetCurrentBank() == CAppBankServices::PERSONAL_BANK)
    {
        kBank.ShowCentreMessage("BANK_SYSTEM_PAY");
        kBank.ShowSystemChatLine("BANK_SYSTEM_PAY");
    }
    ClearBusy();
    return true;
}

bool CAppBankMsgProtocolManager::RecvWithdrawResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    if (!ReadResult(pMsg, uiLength, uiResult))
        return false;
    // Result 0 has no key, so a successful withdrawal shows nothing.
    ShowError(*CAppBankServices::Get(), uiResult);
    ClearBusy();
    return true;
}

bool CAppBankMsgProtocolManager::RecvBankMoney(const char* pMsg, std::uint32_t uiLength)
{
    return OnMoney(pMsg, uiLength, false);
}

bool CAppBankMsgProtocolManager::RecvSharedBankMoney(const char* pMsg, std::uint32_t uiLength)
{
    return OnMoney(pMsg, uiLength, true);
}

// Builds the item from its record and puts it in the current bank. Once the record has been read,
// every reason not to add it returns true: the message was well formed and is simply ignored.
bool CAppBankMsgProtocolManager::RecvItemAdded(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    BankItemRecord kRecord;
    if (!ReadBankItemRecord(kReader, kRecord))
        return false;
    CAppBankServices& kBank = *CAppBankServices::Get();
    bool bShared = false;
    if (!CurrentBank(kBank, bShared))
        return true;
    CAppItemHolder& kHolder = kBank.GetBank(bShared);
    const CAppFullItemRecord& kItem = kRecord.m_kItem;
    // Serials identify items within a bank, so a repeated message must not create a second copy.
    if (kHolder.HasItemSerial(kItem.m_usSerial))
        return true;
    // An item that would lie in no bank cell could never be drawn or taken out: it is not made.
    if (kRecord.m_ucStorage != ITEM_STORAGE_BANK && kRecord.m_ucStorage != ITEM_STORAGE_SHARED_BANK)
        return true;
    std::uint16_t usCell = kItem.m_usPosition;
    // NO_CELL as position means that the client picks the cell. The choice is remembered because
    // it has to be reported back at the end; a full bank drops the item before it is created.
    const bool bChosenHere = usCell == NO_CELL;
    if (bChosenHere)
    {
        usCell = kBank.FindFreeCell(bShared);
        if (usCell == NO_CELL)
            return true;
    }
    // The unique_ptr owns the item until the bank accepts it, so each early return below deletes
    // it.
    std::unique_ptr<CAppItemBase> spItem(CAppItemFactory::GetInstance()->CreateItem(
        kItem.m_usSerial, kItem.m_ucInvenIndex, kItem.m_ucItemType, kItem.m_usItemIndex, kItem.m_aucUpgradeState,
        static_cast<std::int32_t>(kItem.m_uiExpiryTime), kItem.m_usAmount, 0));
    if (!spItem)
        return true;
    const std::int32_t iSealCount = kItem.m_ucSealCount;
    spItem->SetSealOptionCount(&iSealCount);
    // The count comes from the payload and may exceed the array, so the loop also stops at
    // SEAL_CNT.
    for (int i = 0; i < iSealCount && i < CAppFullItemRecord::SEAL_CNT; ++i)
        spItem->SetSealOption(i, kItem.m_aaucSeal[i]);
    const std::int32_t iFusionCount = kItem.m_ucFusionCount;
    spItem->SetFusionOptionCount(&iFusionCount);
    // All FUSION_CNT options are written whatever the count says, unlike the seals above.
    for (int i = 0; i < CAppFullItemRecord::FUSION_CNT; ++i)
    {
        spItem->SetFusionOption(i, kItem.m_aaiFusionPair[i][0], kItem.m_aaiFusionPair[i][1], kItem.m_aiFusionA[i],
                                kItem.m_aiFusionB[i], static_cast<std::uint32_t>(kItem.m_aiFusionC[i]));
        spItem->SetFusionOptionValue(i, kItem.m_aiFusionExtra[i]);
    }
    if (kItem.m_ucItemType == PET_ITEM_TYPE)
        spItem->SetPetRecord(kRecord.m_aucPetBlock);
    // The info byte is used only in the personal bank; items in the shared bank get a state flag
    // of 0.
    spItem->SetStateFlag(bShared ? 0 : kItem.m_ucInfoByte);
    const std::uint8_t ucType = kItem.m_ucItemType;
    const std::uint16_t usIndex = kItem.m_usItemIndex;
    const std::uint16_t usSerial = kItem.m_usSerial;
    if (!kHolder.PlaceItem(spItem.get(), kRecord.m_ucStorage, usCell))
        return true;
    // Only after PlaceItem succeeds does the bank's holder own the item; releasing earlier would
    // leak it on a refusal.
    spItem.release();
    // A position given by the payload needs no answer; only a cell chosen here is sent on through
    // the item family's manager, if there is one.
    if (bChosenHere)
        if (CAppItemMsgProtocolManager* pkItems = CAppItemMsgProtocolManager::Get())
            pkItems->SendItemInfo(kRecord.m_ucStorage, usCell, ucType, usIndex, usSerial);
    return true;
}

bool CAppBankMsgProtocolManager::RecvItemRemoved(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint16_t usSerial = 0;
    if (!kReader.U16(usSerial))
        return false;
    CAppBankServices& kBank = *CAppBankServices::Get();
    bool bShared = false;
    // With no current bank there is nothing to remove from, and the message still counts as
    // handled.
    if (CurrentBank(kBank, bShared))
        kBank.RemoveItem(bShared, usSerial);
    return true;
}

bool CAppBankMsgProtocolManager::RecvMoveResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    if (!ReadResult(pMsg, uiLength, uiResult))
        return false;
    CAppBankServices& kBank = *CAppBankServices::Get();
    bool bShared = false;
    if (uiResult != 0)
        ShowError(kBank, uiResult);
    else if (CurrentBank(kBank, bShared) && ms_usMoveFrom != NO_CELL && ms_usMoveTo != NO_CELL)
        kBank.MoveItem(bShared, ms_usMoveFrom, ms_usMoveTo);
    ClearBusy();
    return true;
}

bool CAppBankMsgProtocolManager::RecvDropOnItemResult(const char* pMsg, std::uint32_t uiLength)
{
    std::uint32_t uiResult = 0;
    if (!ReadResult(pMsg, uiLength, uiResult))
        return false;
    // Only reports the error and frees the next request; this handler changes neither item. New
    // amounts are applied by RecvItemAmount.
    ShowError(*CAppBankServices::Get(), uiResult);
    ClearBusy();
    return true;
}

bool CAppBankMsgProtocolManager::RecvItemAmount(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucInvenIndex = 0;
    std::uint16_t usAmount = 0;
    // Four bytes: the index at 0, one skipped byte, then the amount at 2.
    if (!kReader.U8(ucInvenIndex) || !kReader.Skip(1) || !kReader.U16(usAmount))
        return false;
    CAppBankServices& kBank = *CAppBankServices::Get();
    bool bShared = false;
    if (!CurrentBank(kBank, bShared))
        return true;
    CAppItemBase* pkItem = kBank.FindItemByInvenIndex(bShared, ucInvenIndex);
    // An unknown index or an item that does not stack is ignored, so its amount is never
    // overwritten.
    if (!pkItem || !kBank.IsStackable(*pkItem))
        return true;
    pkItem->SetAmount(usAmount);
    kBank.RedrawItem(bShared, *pkItem);
    return true;
}

bool CAppBankMsgProtocolManager::RecvSlotCount(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint16_t usSlots = 0;
    if (!kReader.U16(usSlots))
        return false;
    // A bank has three pages at most: a larger count would open pages no cell stands behind.
    if (usSlots > MAX_CELLS)
        usSlots = MAX_CELLS;
    // The division rounds down: a count of one and a half pages opens one page.
    CAppBankServices::Get()->SetSlotCount(usSlots, static_cast<std::uint8_t>(usSlots / PAGE_CELLS));
    return true;
}

bool CAppBankMsgProtocolManager::RecvSharedPeriod(const char* pMsg, std::uint32_t uiLength)
{
    CAppMsgReader kReader(pMsg, uiLength);
    std::uint8_t ucEvent = 0;
    std::uint16_t usState = 0;
    std::uint32_t uiEndTime = 0;
    if (!kReader.U8(ucEvent) || !kReader.U16(usState) || !kReader.U32(uiEndTime))
        return false;
    CAppBankServices& kBank = *CAppBankServices::Get();
    switch (ucEvent)
    {
    case 0:
        kBank.ShowCentreMessage("BANK_SYSTEM_PERIOD_STARTED");
        kBank.SetSharedPeriodRunning(true);
        break;
    case 1:
        kBank.ShowCentreMessage("BANK_SYSTEM_PERIOD_EXTENDED");
        kBank.SetSharedPeriodRunning(true);
        break;
    case 2:
        kBank.ShowCentreMessage("BANK_SYSTEM_LICENSE_EXPIRED");
        kBank.SetSharedPeriodRunning(false);
        break;
    // An unknown event shows no message and leaves the running flag alone, but the state and end
    // time below are still stored.
    default:
        break;
    }
    kBank.SetSharedState(usState, uiEndTime);
    return true;
}
