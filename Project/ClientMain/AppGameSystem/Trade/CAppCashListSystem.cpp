/*
 * Keeps the list of waiting cash items and mirrors it into the data items that the list window
 * shows. Toggle starts a request and a timed wait, and Update opens the window when that time is
 * up, whether or not the answer has come. OnListMessage replaces the items and OnItemMoved drops
 * one; both go through RebuildRows, which sorts the items into the two tabs and then calls
 * RefreshDataItems. The rows point into m_kItems, so a change to that map must be followed by a
 * rebuild before the rows are used again. Sending a move leaves the list as it is; the server's
 * answer removes the item.
 */
#include "CAppCashListSystem.h"

#include <cstring>
#include <initializer_list>

#include "AppDataItemUtil.h"
#include "AppItemIcon.h"
#include "CAppCashListServices.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "CashItemRecord.h"

namespace
{
const char* const BOUGHT_ROWS = "DID_BUYCASH_ITEMLIST";
const char* const PRESENT_ROWS = "DID_GIFTCASH_ITEMLIST";
const char* const WAITING_COUNTS[] = {"DID_BUYWAIT_ITEMCNT", "DID_GIFTWAIT_ITEMCNT"};

// A tab's rows (shown, icon, item name, note), made with its layout when missing; null without a registry.
CAppStructListData* RowList(const char* pcName)
{
    return AppDataItemUtil::MakeRowList(pcName, {eBOOL, eICON, eSTRING, eSTRING});
}

CAppUIntData* WaitingCount(const char* pcName)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    CAppDataItem* pkItem = pkRegistry ? pkRegistry->GetOrCreate(pcName, eUINT) : nullptr;
    // The type is checked before the cast because an item of this name may already exist with
    // another type; callers then skip the count.
    return pkItem && pkItem->IsDataType(eUINT) ? static_cast<CAppUIntData*>(pkItem) : nullptr;
}

// The icon of a waiting item: its code from the kind and index, with its upgrade state and amount.
CAppIconData* CashItemIcon(const CAppCashItem& kItem)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppTableRecordHead* pkRecord = pkTables ? pkTables->GetItemRecord(kItem.m_ucKind, kItem.m_usIndex) : nullptr;
    if (!pkRecord)
        return nullptr;
    // The length is limited to the array's size, so a code that fills the whole array without a
    // closing zero is still read correctly.
    const std::string kCode(pkRecord->m_acCode, strnlen(pkRecord->m_acCode, sizeof pkRecord->m_acCode));
    CAppIconData* pkIcon = CreateItemIconData(kCode.c_str(), kItem.m_usAmount, kItem.m_usUpgrade);
    return pkIcon;
}
} // namespace

CAppCashListSystem* CAppCashListSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppCashListSystem;
    return ms_pkInstance;
}

CAppCashListSystem::CAppCashListSystem()
{
    // The windows' data items exist before the layouts link them.
    RefreshDataItems();
}

CAppCashListSystem::~CAppCashListSystem() = default;

void CAppCashListSystem::Toggle()
{
    if (!ms_pkServices)
        return;
    if (ms_pkServices->IsListWindowShown())
    {
        ms_pkServices->HideListWindow();
        return;
    }
    // A second press during the wait neither restarts the time nor sends another request.
    if (IsWaiting())
        return;
    // A wait time above 0 is what marks the request as waiting, for IsWaiting as well as Update.
    m_fWaitTime = WAIT_SECONDS;
    m_fWaited = 0.0f;
    ms_pkServices->ShowLoadingBox("CASHDATALODING");
    ms_pkServices->SendCashListRequest();
}

void CAppCashListSystem::Update(float fFrameTime)
{
    if (m_fWaitTime <= 0.0f)
        return;
    m_fWaited += fFrameTime;
    // The time must be exceeded, not just reached: with frames of 0.5 s the sixth makes 3.0 and
    // nothing happens, and the seventh, at 3.5, opens the window.
    if (m_fWaited <= m_fWaitTime)
        return;
    // The wait is ended before the client is called, so the window is opened once for each request
    // and Toggle can ask again afterwards.
    m_fWaitTime = 0.0f;
    m_fWaited = 0.0f;
    if (ms_pkServices)
    {
        ms_pkServices->CloseLoadingBox();
        ms_pkServices->ShowListWindow();
    }
}

bool CAppCashListSystem::OnListMessage(const char* pcMsg, std::uint32_t uiLength)
{
    // The first record starts at byte 9, so a shorter payload lacks its header. This also keeps
    // uiLength - 9 below from wrapping round.
    if (!pcMsg || uiLength < 9)
        return false;
    const auto* pucMsg = reinterpret_cast<const std::uint8_t*>(pcMsg);
    // The number is put together byte by byte, lowest first, so neither the alignment of the
    // payload nor the byte order of the machine matters.
    const std::uint32_t uiResult = std::uint32_t(pucMsg[0]) | (std::uint32_t(pucMsg[1]) << 8) |
                                   (std::uint32_t(pucMsg[2]) << 16) | (std::uint32_t(pucMsg[3]) << 24);
    const std::uint32_t uiTotal = pucMsg[4];
    const std::uint32_t uiCount = pucMsg[8];
    // The whole size is checked before anything is cleared, so a refused payload leaves the old
    // list standing. Two records of 87 bytes need 174 bytes after the header, 183 in all; extra
    // bytes at the end are accepted.
    if (uiResult != 0 || std::uint64_t(uiCount) * CashItemRecord::SIZE > uiLength - 9)
        return false;
    m_kItems.clear();
    for (std::uint32_t i = 0; i < uiCount; ++i)
    {
        auto pkItem = std::make_unique<CAppCashItem>();
        CashItemRecord::Read(pucMsg + 9 + CashItemRecord::SIZE * i, *pkItem);
        const std::int32_t iID = pkItem->m_iID;
        // Should an id come twice in one payload, the later record replaces the earlier one.
        m_kItems[iID] = std::move(pkItem);
    }
    // The total covers listed and unlisted items together: a total of 25 gives 5 still waiting,
    // while 20 or fewer gives 0. The test comes first because the unsigned subtraction would wrap.
    m_uiWaiting = uiTotal > SHOWN_LIMIT ? uiTotal - SHOWN_LIMIT : 0;
    RebuildRows();
    return true;
}

bool CAppCashListSystem::OnMovedMessage(const char* pcMsg, std::uint32_t uiLength)
{
    if (!pcMsg || uiLength < 8)
        return false;
    const auto* pucMsg = reinterpret_cast<const std::uint8_t*>(pcMsg);
    // The result in the first four bytes is not looked at here, so the caller must pass on only
    // answers that report success. Bytes 2C 01 00 00 at offset 4 name the item with id 300.
    OnItemMoved(static_cast<std::int32_t>(std::uint32_t(pucMsg[4]) | (std::uint32_t(pucMsg[5]) << 8) |
                                          (std::uint32_t(pucMsg[6]) << 16) | (std::uint32_t(pucMsg[7]) << 24)));
    return true;
}

void CAppCashListSystem::OnItemMoved(std::int32_t iID)
{
    // An id that is not in the map erases nothing, and the rebuild then gives the same rows again.
    // The rebuild must follow at once, as the erased item's row still points to it.
    m_kItems.erase(iID);
    RebuildRows();
}

void CAppCashListSystem::RebuildRows()
{
    m_kBought.clear();
    m_kPresents.clear();
    const std::string kOwnName = ms_pkServices ? ms_pkServices->GetAvatarName() : "";
    // The map is ordered by id, so both tabs list their items by rising id, whatever order the
    // server sent them in.
    for (const auto& [iID, pkItem] : m_kItems)
    {
        Row kRow;
        kRow.m_iID = iID;
        // Borrowed from m_kItems, which owns the item; the row must not outlive that entry.
        kRow.m_pkItem = pkItem.get();
        kRow.m_kName = ms_pkServices ? ms_pkServices->GetItemName(pkItem->m_ucKind, pkItem->m_usIndex) : "";
        // The sender's name alone decides the tab: an item sent under the player's own name was
        // bought and keeps its own note, while a present shows the sender in place of the note.
        if (pkItem->m_kSender == kOwnName)
        {
            kRow.m_kNote = pkItem->m_kNote;
            m_kBought.push_back(kRow);
        }
        else
        {
            kRow.m_kNote =
                (ms_pkServices ? ms_pkServices->GetText("SENDUSER") : "SENDUSER") + " : " + pkItem->m_kSender;
            m_kPresents.push_back(kRow);
        }
    }
    RefreshDataItems();
}

void CAppCashListSystem::RefreshDataItems() const
{
    const std::vector<Row>* const apkTabs[] = {&m_kBought, &m_kPresents};
    const char* const apcLists[] = {BOUGHT_ROWS, PRESENT_ROWS};
    for (int i = 0; i < 2; ++i)
    {
        // Both tabs get the same number, since the count does not tell bought items from presents.
        if (CAppUIntData* pkCount = WaitingCount(WAITING_COUNTS[i]))
            pkCount->SetIntValue(m_uiWaiting);
        CAppStructListData* pkList = RowList(apcLists[i]);
        if (!pkList)
            continue;
        // The list is written anew each time, so rows left from the previous refresh cannot stay
        // behind.
        pkList->RemoveAll();
        for (const Row& kRow : *apkTabs[i])
        {
            CAppStructData* pkRow = pkList->AddStruct();
            if (!pkRow)
                break;
            // The member numbers follow the layout given in RowList: 0 shown, 1 icon, 2 name, 3
            // note. A change to one needs the same change in the other.
            pkRow->SetBool(0, true);
            if (CAppIconData* pkIcon = kRow.m_pkItem ? CashItemIcon(*kRow.m_pkItem) : nullptr)
                if (!pkRow->ReplaceMember(1, pkIcon))
                    delete pkIcon;
            pkRow->SetString(2, kRow.m_kName.c_str());
            pkRow->SetString(3, kRow.m_kNote.c_str());
        }
        // Sent once after the last row, so listeners see the finished list and not each step of
        // filling it.
        pkList->Notify(0, 0, nullptr);
    }
}

bool CAppCashListSystem::MoveToInventory(std::int32_t iRow, std::uint16_t usBagSlot)
{
    const std::vector<Row>& kRows = GetRows(m_iTab);
    if (kRows.empty() || !ms_pkServices)
        return false;
    // The commands give the row on screen; the data row is the list's top index further down.
    const std::int64_t iData = std::int64_t(ms_pkServices->GetListTopIndex(m_iTab)) + iRow;
    // The negative case is tested first, because the cast would turn it into a huge number.
    if (iData < 0 || std::uint64_t(iData) >= kRows.size())
        return false;
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    std::uint16_t usSlot = usBagSlot;
    // The wished slot is kept only if it lies in the bag and is empty; otherwise a free one is
    // looked up. Without an inventory this ends as NO_SLOT and is reported like a full bag.
    if (usSlot == ANY_BAG_SLOT || usSlot >= CAppInventorySystem::BAG_SLOT_CNT ||
        (pkInventory && pkInventory->GetBagItem(usSlot)))
        usSlot = pkInventory ? pkInventory->FindFreeBagSlot() : CAppInventorySystem::NO_SLOT;
    if (usSlot == CAppInventorySystem::NO_SLOT)
    {
        ms_pkServices->ShowMessage("INVENFULL_COMMON_MSG1");
        return false;
    }
    return ms_pkServices->SendCashItemToInventory(kRows[std::size_t(iData)].m_iID, usSlot);
}

void CAppCashListSystem::MoveAllToInventory()
{
    if (!ms_pkServices)
        return;
    // No slot is chosen here, unlike in MoveToInventory: the loop waits for no answer, so a free
    // slot looked up for each row could come out the same every time.
    for (const Row& kRow : GetRows(m_iTab))
        ms_pkServices->SendCashItemToInventory(kRow.m_iID, ANY_BAG_SLOT);
}

void CAppCashListSystem::Reset()
{
    m_kBought.clear();
    m_uiWaiting = 0;
    m_iTab = TAB_BOUGHT;
    // With the wait at 0, Update does nothing and Toggle may send a new request.
    m_fWaitTime = 0.0f;
    m_fWaited = 0.0f;
    RefreshDataItems();
}
