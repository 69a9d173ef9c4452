/*
 * Keeps the items, gelt and slot counts of two bank storages, mirrors them into the data items a
 * window displays, and turns player actions into requests. Data comes in through BeginDownload,
 * PlaceItem and EndDownload, and later through PlaceItem, RemoveItem, MoveItem and the setters.
 * The player's actions check their input and send through ms_pkServices without changing the
 * stored items or gelt, so the tables move only when those filling methods are called. m_iStorage
 * and m_iPage choose what the window, the gelt text and the requests refer to. A storage's slot
 * table and serial map hold the same items and have to change together.
 */
#include "CAppBankSystem.h"

#include <cstring>

#include "AppDataItemUtil.h"
#include "AppItemRules.h"
#include "AppTextUtil.h"
#include "CAppBankSystemServices.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppMessageArg.h"
#include "CAppPathManager.h"
#include "CAppSlotImage.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "NiEngineFile.h"
#include "UIForm.h"
#include "UIIconArray.h"
#include "UIStaticText.h"

namespace
{
// Indexed by storage number, so the order has to match PERSONAL = 0 and SHARED = 1.
const char* const s_apcBankArrays[CAppBankSystem::STORAGE_CNT] = {"UID_BANKCHARINVEN_ICONARRAY",
                                                                  "UID_BANKPUBLICINVEN_ICONARRAY"};
const char* const s_apcBankPageButtons[CAppBankSystem::PAGE_CNT] = {"UID_BANK_BT1", "UID_BANK_BT2", "UID_BANK_BT3"};

// Gives null without a UI manager as well, so code that uses a part tests the pointer first and
// the bank keeps working without a window.
UIObjectBase* FindBankPart(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI ? pkUI->FindObject(pcName) : nullptr;
}

const char* const s_apcBankIconLists[CAppBankSystem::STORAGE_CNT] = {"DID_BANKCHARINVENITEMLIST",
                                                                     "DID_BANKPUBLICINVENITEMLIST"};
} // namespace

CAppBankSystem* CAppBankSystem::GetInstance()
{
    // There is no lock around the test and the creation, so two threads calling at once could each
    // make an instance.
    if (!ms_pkInstance)
        ms_pkInstance = new CAppBankSystem;
    return ms_pkInstance;
}

CAppBankSystem::CAppBankSystem()
{
    using namespace AppDataItemUtil;
    // A list that can't be made stays null, and the refresh and delete code tests for that. The
    // size is set at once so that a slot number can serve directly as the list index.
    for (std::int32_t i = 0; i < STORAGE_CNT; ++i)
        if ((m_apkIconLists[i] = Make<CAppIconListData>(s_apcBankIconLists[i], eICONLIST)))
            m_apkIconLists[i]->SetSize(SLOT_CNT);
    m_pkGeltText = Make<CAppStringData>("DID_BANK_GELT", eSTRING);
    RefreshGelt();
}

CAppBankSystem::~CAppBankSystem()
{
    // The window goes first, while its data items still exist. DeleteItems then empties the icon
    // lists, which therefore have to be removed from the registry last.
    UnbindUI();
    DeleteItems(PERSONAL);
    DeleteItems(SHARED);
    const char* const apcNames[] = {s_apcBankIconLists[PERSONAL], s_apcBankIconLists[SHARED], "DID_BANK_GELT"};
    const CAppDataItem* const apkItems[] = {m_apkIconLists[PERSONAL], m_apkIconLists[SHARED], m_pkGeltText};
    AppDataItemUtil::RemoveItems(apcNames, apkItems, 3);
}

bool CAppBankSystem::BindUI()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    // Loading is skipped when a window is already held, but the steps below still run, so a
    // repeated call refreshes the existing window.
    if (!m_pkWindow && pkUI && g_pkAppPathManager)
    {
        const std::string kPath = std::string(g_pkAppPathManager->m_szUIXmlPath) + "bank.xml";
        if (NiEngineFile::Exists(kPath.c_str()) && pkUI->LoadLayout(kPath.c_str(), 2))
            m_pkWindow = pkUI->FindForm("UID_BANK");
    }
    if (!m_pkWindow)
        return false;
    // Slots past the usable count show the inventory's disabled cell.
    UIIconArray* apkArrays[STORAGE_CNT] = {};
    for (std::int32_t i = 0; i < STORAGE_CNT; ++i)
        apkArrays[i] = NiCastTo<UIIconArray>(FindBankPart(s_apcBankArrays[i]));
    CAppSlotImage::GiveDisabledCell(apkArrays, STORAGE_CNT);
    // m_bShown can already be true, because Open works without a window. A window bound late then
    // appears at once.
    m_pkWindow->SetShow(m_bShown);
    RefreshAllSlots();
    ShowWindowParts();
    return true;
}

void CAppBankSystem::UnbindUI()
{
    if (!m_pkWindow)
        return;
    m_pkWindow->SetShow(false);
    // The layer number has to be the one given to LoadLayout in BindUI.
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->RemoveForm(2, m_pkWindow);
    // A null pointer lets BindUI load the layout again. m_bShown is left alone, so a rebind
    // restores the earlier visibility.
    m_pkWindow = nullptr;
}

// Pushes the current state into the window's widgets and changes no bank state, so it can be
// called after any change. Each part is looked up by name and skipped when it is absent.
void CAppBankSystem::ShowWindowParts()
{
    if (!m_pkWindow)
        return;
    for (std::int32_t i = 0; i < STORAGE_CNT; ++i)
        if (auto* pkArray = NiCastTo<UIIconArray>(FindBankPart(s_apcBankArrays[i])))
        {
            pkArray->SetShow(i == m_iStorage);
            // On page 2 the array starts at 2 * 28 = 56, so its cells 0 to 27 show slots 56 to 83.
            // The hidden array goes back to 0.
            pkArray->SetStartIndex(i == m_iStorage ? m_iPage * PAGE_SLOTS : 0);
            // The array's cells show the page: cell c is slot page * 28 + c.
            if (i == m_iStorage)
                for (std::uint16_t us = 0; us < PAGE_SLOTS; ++us)
                    pkArray->SetSlotEnabled(us, IsSlotEnabled(static_cast<std::uint16_t>(m_iPage * PAGE_SLOTS + us)));
        }
    // The shared storage shows no page buttons. With 56 personal slots the page count is 2, so the
    // first two buttons appear and the third stays hidden.
    for (std::int32_t i = 0; i < PAGE_CNT; ++i)
        if (UIObjectBase* pkButton = FindBankPart(s_apcBankPageButtons[i]))
            pkButton->SetShow(m_iStorage == PERSONAL && i < GetPageCount(PERSONAL));
    if (UIObjectBase* pkImage = FindBankPart("UID_BANK_DISABLE_IMAGE"))
        pkImage->SetShow(m_bDisableImage);
    auto* pkLine = NiCastTo<UIStaticText>(FindBankPart("UID_BANK_MESSAGE"));
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    // The key is empty until BuildMessage has run, and again after Reset. The line then keeps the
    // text it has.
    if (!pkLine || m_kMessageKey.empty())
        return;
    std::vector<CAppMessageArg> kValues;
    for (const std::string& kArg : m_kMessageArgs)
        kValues.emplace_back(kArg);
    // A key without arguments is looked up plainly, one with arguments is formatted. If there is
    // no table or no text for the key, the key itself is displayed.
    const char* pcText = !pkTable ? nullptr
                         : kValues.empty()
                             ? pkTable->GetString(m_kMessageKey.c_str())
                             : pkTable->FormatStringArgs(m_kMessageKey.c_str(), kValues.data(), kValues.size());
    pkLine->SetText(pcText ? pcText : m_kMessageKey.c_str(), true);
}

CAppIconListData* CAppBankSystem::GetIconList(std::int32_t iStorage) const
{
    return iStorage == PERSONAL || iStorage == SHARED ? m_apkIconLists[iStorage] : nullptr;
}

// Brings one icon in line with the slot table, so it has to be called after the table has changed.
// Calls for an unknown storage or a slot of 84 and above do nothing.
void CAppBankSystem::RefreshSlot(std::int32_t iStorage, std::uint16_t usSlot)
{
    CAppIconListData* pkList = GetIconList(iStorage);
    if (!pkList || usSlot >= SLOT_CNT)
        return;
    CAppItemBase* pkItem = m_akStorage[iStorage].m_apkSlots[usSlot];
    CAppIconData* pkIcon = pkItem ? pkItem->CreateIcon() : nullptr;
    // Covers both an empty slot and an item that yields no icon. In either case an icon left from
    // an earlier item has to go.
    if (!pkIcon)
    {
        pkList->RemoveAt(usSlot);
        return;
    }
    pkIcon->SetMaskKind(pkItem->GetExpiryState());
    // The list takes the icon over only when SetAt succeeds. On failure it still belongs to this
    // method and would leak without the delete.
    if (!pkList->SetAt(usSlot, pkIcon))
        delete pkIcon;
}

void CAppBankSystem::RefreshAllSlots()
{
    for (std::int32_t i = 0; i < STORAGE_CNT; ++i)
        for (std::uint16_t us = 0; us < SLOT_CNT; ++us)
            RefreshSlot(i, us);
    RefreshGelt();
}

void CAppBankSystem::RefreshGelt()
{
    // The single gelt text serves both storages, so it has to be refreshed whenever m_iStorage or
    // the gelt of the storage shown changes.
    if (m_pkGeltText)
        m_pkGeltText->SetText(MakeMoneyString(GetGelt(m_iStorage)).GetText());
}

// The range check for storage numbers coming from outside: anything but PERSONAL or SHARED gives
// null, which callers turn into 0, false, null or NO_SLOT.
const CAppBankSystem::Storage* CAppBankSystem::Find(std::int32_t iStorage) const
{
    return iStorage == PERSONAL || iStorage == SHARED ? &m_akStorage[iStorage] : nullptr;
}

CAppBankSystem::Storage* CAppBankSystem::Find(std::int32_t iStorage)
{
    return iStorage == PERSONAL || iStorage == SHARED ? &m_akStorage[iStorage] : nullptr;
}

// Does no range check, so the caller has to pass a valid storage. Gelt, counts and the loaded flag
// are kept.
void CAppBankSystem::DeleteItems(std::int32_t iStorage)
{
    Storage& kStorage = m_akStorage[iStorage];
    // PlaceItem enters an item under one serial only, so walking the map deletes each item once.
    // The slot table holds the same pointers and is zeroed below so that none is left dangling.
    for (auto& [usSerial, pkItem] : kStorage.m_kBySerial)
        delete pkItem;
    kStorage.m_kBySerial.clear();
    std::memset(kStorage.m_apkSlots, 0, sizeof kStorage.m_apkSlots);
    if (m_apkIconLists[iStorage])
        m_apkIconLists[iStorage]->RemoveAll();
}

void CAppBankSystem::Pick(std::uint16_t usSlot)
{
    m_usPickedSlot = usSlot < SLOT_CNT ? usSlot : NO_SLOT;
}

CAppItemBase* CAppBankSystem::GetPickedItem() const
{
    // Only the slot number is remembered and the item is looked up on each call, so an item
    // deleted in the meantime gives null and not a stale pointer.
    return m_usPickedSlot == NO_SLOT ? nullptr : GetItemAt(m_usPickedSlot);
}

void CAppBankSystem::Reset()
{
    m_usPickedSlot = NO_SLOT;
    m_bTitled = false;
    // Close has to come before the window is dropped and the state cleared, because it also
    // switches the inventory's bank service off.
    if (m_bShown)
        Close();
    UnbindUI();
    for (std::int32_t i = 0; i < STORAGE_CNT; ++i)
    {
        // The items have to be deleted before the assignment below, which overwrites the pointers
        // that own them.
        DeleteItems(i);
        m_akStorage[i] = Storage();
    }
    m_iStorage = PERSONAL;
    m_iPage = 0;
    m_bSharedUsable = false;
    m_bDisableImage = false;
    m_iSharedPeriodEnd = 0;
    m_kMessageKey.clear();
    m_kMessageArgs.clear();
    // Runs after m_iStorage is back to PERSONAL and the gelt is 0, so the text doesn't keep the
    // old amount.
    RefreshGelt();
}

void CAppBankSystem::SelectStorage(std::int32_t iStorage)
{
    // A picked slot number means something only within its storage, so a real change drops it. An
    // unknown number or the storage already shown leaves the pick as it is.
    if (Find(iStorage) && iStorage != m_iStorage)
    {
        m_iStorage = iStorage;
        m_usPickedSlot = NO_SLOT;
    }
    RefreshGelt();
}

void CAppBankSystem::SelectPage(std::int32_t iPage)
{
    // The limit is the fixed three pages, not the storage's own page count. A page beyond the
    // usable slots can be selected, and its cells are then drawn disabled.
    if (iPage >= 0 && iPage < PAGE_CNT)
        m_iPage = iPage;
    ShowWindowParts();
}

void CAppBankSystem::Open(std::int32_t iStorage)
{
    // An unknown storage number is ignored here, so the bank opens on the storage selected before.
    SelectStorage(iStorage);
    m_bShown = true;
    m_iPage = 0;
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    auto* pkTitle = NiCastTo<UIStaticText>(FindBankPart("UID_BANK_TITLE"));
    // The flag is set only once the text has been written. If the window, string table or services
    // are not there yet, a later opening tries again.
    if (!m_bTitled && pkTitle && pkTable && ms_pkServices)
    {
        const std::string kPlayer = ms_pkServices->GetPlayerName();
        const CAppMessageArg kName(kPlayer);
        const char* pcTitle = pkTable->FormatStringArgs("BANK_BANK", &kName, 1);
        pkTitle->SetText(pcTitle ? pcTitle : "BANK_BANK", true);
        m_bTitled = true;
    }
    RefreshAllSlots();
    // Has to run before ShowWindowParts, which reads the message key, the arguments and the
    // disable flag set here.
    BuildMessage();
    if (m_pkWindow)
        m_pkWindow->SetShow(true);
    ShowWindowParts();
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        pkInven->SetServiceFlag(INVENTORY_SERVICE, 1);
}

void CAppBankSystem::Close()
{
    m_bShown = false;
    if (m_pkWindow)
        m_pkWindow->SetShow(false);
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        pkInven->SetServiceFlag(INVENTORY_SERVICE, 0);
}

// Example: 90061 s is above 86400, giving 1 day and a rest of 3661; that gives 1 hour and a rest
// of 61, then 1 minute. Left-over seconds are dropped, and exactly 60 s gives 0 minutes. A
// negative span passes no test and yields three zeros.
void CAppBankSystem::SplitPeriod(std::int64_t llSeconds, std::int32_t& iDays, std::int32_t& iHours,
                                 std::int32_t& iMinutes)
{
    iDays = iHours = iMinutes = 0;
    if (llSeconds > 86400)
    {
        iDays = static_cast<std::int32_t>(llSeconds / 86400);
        llSeconds %= 86400;
    }
    if (llSeconds > 3600)
    {
        iHours = static_cast<std::int32_t>(llSeconds / 3600);
        llSeconds %= 3600;
    }
    if (llSeconds > 60)
        iMinutes = static_cast<std::int32_t>(llSeconds / 60);
}

// Only stores the key, arguments and disable flag; the window shows them at the next
// ShowWindowParts.
void CAppBankSystem::BuildMessage()
{
    m_kMessageArgs.clear();
    m_bDisableImage = false;
    if (m_iStorage == PERSONAL)
    {
        m_kMessageKey = "BANK_ATTENTION";
        return;
    }
    // Only an end of 0 counts as expired here. An end that is set but already past takes the
    // branch below and reports 0 days, 0 hours and 0 minutes, without the disable image.
    if (m_iSharedPeriodEnd == 0)
    {
        m_kMessageKey = "BANK_SHARE_LICENSE_EXPIRED";
        m_bDisableImage = true;
        return;
    }
    const std::int64_t llNow = ms_pkServices ? ms_pkServices->GetWallClock() : 0;
    std::int32_t iDays = 0, iHours = 0, iMinutes = 0;
    SplitPeriod(static_cast<std::int64_t>(m_iSharedPeriodEnd) - llNow, iDays, iHours, iMinutes);
    m_kMessageKey = "BANK_SHARE_LICENCSE_EXPIRE_DATE";
    // The order days, hours, minutes is the order in which the values reach the string table's
    // format.
    m_kMessageArgs = {std::to_string(iDays), std::to_string(iHours), std::to_string(iMinutes)};
}

bool CAppBankSystem::IsSlotEnabled(std::uint16_t usSlot) const
{
    if (m_iStorage == PERSONAL)
        return usSlot < m_akStorage[PERSONAL].m_iSlots;
    // The shared count works as an on/off switch: a count of 10 still enables slots 0 to 27, and a
    // count of 0 enables none.
    return m_akStorage[SHARED].m_iSlots != 0 && usSlot < PAGE_SLOTS;
}

std::int32_t CAppBankSystem::GetSlotCount(std::int32_t iStorage) const
{
    const Storage* pkStorage = Find(iStorage);
    return pkStorage ? pkStorage->m_iSlots : 0;
}

std::int32_t CAppBankSystem::GetPageCount(std::int32_t iStorage) const
{
    const Storage* pkStorage = Find(iStorage);
    return pkStorage ? pkStorage->m_iPages : 0;
}

double CAppBankSystem::GetGelt(std::int32_t iStorage) const
{
    const Storage* pkStorage = Find(iStorage);
    return pkStorage ? pkStorage->m_dGelt : 0.0;
}

bool CAppBankSystem::IsLoaded(std::int32_t iStorage) const
{
    const Storage* pkStorage = Find(iStorage);
    return pkStorage && pkStorage->m_bLoaded;
}

std::int32_t CAppBankSystem::FindFreeSlotOnPage(std::int32_t iPage) const
{
    if (iPage < 0 || iPage >= PAGE_CNT)
        return -1;
    const Storage& kStorage = m_akStorage[m_iStorage];
    // Page 1 covers slots 28 to 55. The scan looks at the storage shown and tests only for
    // emptiness, not against the usable slot count.
    for (std::int32_t i = iPage * PAGE_SLOTS; i < (iPage + 1) * PAGE_SLOTS; ++i)
        if (!kStorage.m_apkSlots[i])
            return i;
    return -1;
}

std::uint16_t CAppBankSystem::FindFreeSlot(std::int32_t iStorage) const
{
    const Storage* pkStorage = Find(iStorage);
    if (!pkStorage)
        return NO_SLOT;
    // The usable slots when the count is known, else the whole storage.
    const std::int32_t iEnd = pkStorage->m_iSlots > 0 ? pkStorage->m_iSlots : SLOT_CNT;
    for (std::int32_t i = 0; i < iEnd; ++i)
        if (!pkStorage->m_apkSlots[i])
            return static_cast<std::uint16_t>(i);
    return NO_SLOT;
}

CAppItemBase* CAppBankSystem::GetItemOf(std::int32_t iStorage, std::uint16_t usSlot) const
{
    const Storage* pkStorage = Find(iStorage);
    return pkStorage && usSlot < SLOT_CNT ? pkStorage->m_apkSlots[usSlot] : nullptr;
}

CAppItemBase* CAppBankSystem::FindBySerial(std::int32_t iStorage, std::uint16_t usSerial) const
{
    const Storage* pkStorage = Find(iStorage);
    if (!pkStorage)
        return nullptr;
    const auto kFound = pkStorage->m_kBySerial.find(usSerial);
    return kFound == pkStorage->m_kBySerial.end() ? nullptr : kFound->second;
}

CAppItemBase* CAppBankSystem::FindByInvenIndex(std::int32_t iStorage, std::uint8_t ucInvenIndex) const
{
    const Storage* pkStorage = Find(iStorage);
    if (!pkStorage)
        return nullptr;
    // The walk follows slot order, so if two items carry the same index the one in the lower slot
    // is returned.
    for (CAppItemBase* pkItem : pkStorage->m_apkSlots)
        if (pkItem && pkItem->GetInvenIndex() == ucInvenIndex)
            return pkItem;
    return nullptr;
}

std::size_t CAppBankSystem::GetItemCount(std::int32_t iStorage) const
{
    const Storage* pkStorage = Find(iStorage);
    return pkStorage ? pkStorage->m_kBySerial.size() : 0;
}

bool CAppBankSystem::IsStackable(const CAppItemBase& kItem)
{
    return GetItemMaxStack(kItem.GetItemType(), kItem.GetItemData()) > 1;
}

// Every check comes before the first write, so a refusal leaves the storage and the item
// untouched. On success the storage owns the item and deletes it in RemoveItem or DeleteItems.
bool CAppBankSystem::PlaceItem(std::int32_t iStorage, CAppItemBase* pkItem, std::uint16_t usSlot)
{
    Storage* pkStorage = Find(iStorage);
    if (!pkStorage || !pkItem || pkStorage->m_kBySerial.count(pkItem->GetSerial()))
        return false;
    // A full storage returns NO_SLOT again. That is 65535, above the capacity of 84, so the next
    // check refuses it.
    if (usSlot == NO_SLOT)
        usSlot = FindFreeSlot(iStorage);
    // The limit is the table size, not the usable count, so an explicit slot above the usable ones
    // is accepted as long as it is below 84.
    if (usSlot >= SLOT_CNT || pkStorage->m_apkSlots[usSlot])
        return false;
    pkStorage->m_apkSlots[usSlot] = pkItem;
    pkStorage->m_kBySerial[pkItem->GetSerial()] = pkItem;
    pkItem->SetStorage(iStorage == SHARED ? ITEM_STORAGE_SHARED : ITEM_STORAGE_PERSONAL);
    pkItem->SetSlot(usSlot);
    // The icon is built from the slot table, so this has to follow the writes above.
    RefreshSlot(iStorage, usSlot);
    return true;
}

bool CAppBankSystem::RemoveItem(std::int32_t iStorage, std::uint16_t usSerial)
{
    Storage* pkStorage = Find(iStorage);
    // An unknown storage also gives null here, so the test below protects the later uses of
    // pkStorage too.
    CAppItemBase* pkItem = FindBySerial(iStorage, usSerial);
    if (!pkItem)
        return false;
    // Read now because the item is gone by the time the icon is refreshed.
    const std::uint16_t usSlot = pkItem->GetSlot();
    // The table is searched by pointer instead of relying on the item's own slot number, so no
    // entry can still point to the item after the delete.
    for (CAppItemBase*& pkSlot : pkStorage->m_apkSlots)
        if (pkSlot == pkItem)
            pkSlot = nullptr;
    pkStorage->m_kBySerial.erase(usSerial);
    delete pkItem;
    RefreshSlot(iStorage, usSlot);
    return true;
}

bool CAppBankSystem::MoveItem(std::int32_t iStorage, std::uint16_t usFrom, std::uint16_t usTo)
{
    Storage* pkStorage = Find(iStorage);
    // Moving a slot onto itself is refused as well, since the target is then filled. Usable counts
    // are not checked, only the capacity.
    if (!pkStorage || usFrom >= SLOT_CNT || usTo >= SLOT_CNT || !pkStorage->m_apkSlots[usFrom] ||
        pkStorage->m_apkSlots[usTo])
        return false;
    // The serial map needs no change, because it refers to the item by pointer and the serial
    // stays the same.
    pkStorage->m_apkSlots[usTo] = pkStorage->m_apkSlots[usFrom];
    pkStorage->m_apkSlots[usFrom] = nullptr;
    pkStorage->m_apkSlots[usTo]->SetSlot(usTo);
    RefreshSlot(iStorage, usFrom);
    RefreshSlot(iStorage, usTo);
    return true;
}

void CAppBankSystem::BeginDownload(std::int32_t iStorage, double dGelt, std::int32_t iSlots)
{
    Storage* pkStorage = Find(iStorage);
    if (!pkStorage)
        return;
    // The personal storage has to be downloaded first: starting it after the shared one would
    // delete the shared items just placed.
    if (iStorage == PERSONAL)
    {
        DeleteItems(PERSONAL);
        DeleteItems(SHARED);
    }
    // Set before SetGelt, which refreshes the text from the storage shown.
    m_iStorage = iStorage;
    SetGelt(iStorage, dGelt);
    // The clamp to 0..84 keeps the count within the slot table, which FindFreeSlot relies on when
    // it uses the count as its end.
    pkStorage->m_iSlots = iSlots < 0 ? 0 : (iSlots > SLOT_CNT ? SLOT_CNT : iSlots);
    // Only full pages count: 84 slots give 3 pages, 30 give 1 and 27 give 0.
    pkStorage->m_iPages = pkStorage->m_iSlots / PAGE_SLOTS;
}

void CAppBankSystem::SetSharedPeriodEnd(std::int32_t iEnd)
{
    m_iSharedPeriodEnd = iEnd;
    m_bSharedUsable = iEnd != 0;
}

void CAppBankSystem::EndDownload(std::int32_t iStorage)
{
    Storage* pkStorage = Find(iStorage);
    if (!pkStorage)
        return;
    if (iStorage == SHARED)
        m_iStorage = PERSONAL;
    pkStorage->m_bLoaded = true;
    RefreshGelt();
}

void CAppBankSystem::SetGelt(std::int32_t iStorage, double dGelt)
{
    // Negative gelt is stored as 0. For an unknown storage nothing is stored, and the text is
    // merely refreshed.
    if (Storage* pkStorage = Find(iStorage))
        pkStorage->m_dGelt = dGelt < 0.0 ? 0.0 : dGelt;
    RefreshGelt();
}

void CAppBankSystem::SetPersonalSlotCount(std::int32_t iSlots)
{
    Storage& kStorage = m_akStorage[PERSONAL];
    kStorage.m_iSlots = iSlots < 0 ? 0 : (iSlots > SLOT_CNT ? SLOT_CNT : iSlots);
    kStorage.m_iPages = kStorage.m_iSlots / PAGE_SLOTS;
}

// Unlike SetSharedPeriodEnd, this leaves m_bSharedUsable alone; that flag is set separately
// through SetSharedUsable.
void CAppBankSystem::SetSharedState(std::int32_t iSlots, std::int32_t iPeriodEnd)
{
    Storage& kStorage = m_akStorage[SHARED];
    kStorage.m_iSlots = iSlots < 0 ? 0 : (iSlots > SLOT_CNT ? SLOT_CNT : iSlots);
    kStorage.m_iPages = kStorage.m_iSlots / PAGE_SLOTS;
    m_iSharedPeriodEnd = iPeriodEnd;
    if (m_bShown)
        BuildMessage();
}

// True means the send reported success, not that the item is in the bank. usSlot is passed on
// unchecked and may be NO_SLOT.
bool CAppBankSystem::PutInBagItem(const CAppItemBase& kItem, std::uint16_t usSlot, std::uint16_t usAmount)
{
    if (!ms_pkServices)
        return false;
    if (kItem.GetItemType() == QUEST_ITEM_KIND)
    {
        ms_pkServices->ShowCentreMessage("BANK_SYSTEM_IMPOSSIBLE");
        return false;
    }
    if (m_iStorage == SHARED && !m_bSharedUsable)
    {
        ms_pkServices->ShowCentreMessage("BANK_MSG_CANT_DO");
        return false;
    }
    return ms_pkServices->SendPutIn(static_cast<std::uint8_t>(kItem.GetItemType()), kItem.GetItemIndex(),
                                    kItem.GetSerial(), usAmount, usSlot);
}

bool CAppBankSystem::PutInSelectedBagItem(const CAppItemBase& kItem, std::uint16_t usAmount)
{
    const std::int32_t iSlot = FindFreeSlotOnPage(m_iPage);
    return PutInBagItem(kItem, iSlot < 0 ? NO_SLOT : static_cast<std::uint16_t>(iSlot), usAmount ? usAmount : 1);
}

bool CAppBankSystem::TakeOutSlot(std::uint16_t usSlot)
{
    // The pick is recorded before the checks, so the slot is remembered even when nothing is sent.
    // A slot of 84 or above clears the pick.
    Pick(usSlot);
    if (!ms_pkServices || !GetItemAt(usSlot))
        return false;
    const std::uint16_t usBagSlot = ms_pkServices->FindFreeBagSlot();
    if (usBagSlot == NO_SLOT)
        return false;
    return TakeOutToBagSlot(usSlot, usBagSlot);
}

bool CAppBankSystem::TakeOutToBagSlot(std::uint16_t usSlot, std::uint16_t usBagSlot)
{
    Pick(usSlot);
    const CAppItemBase* pkItem = GetItemAt(usSlot);
    if (!ms_pkServices || !pkItem)
        return false;
    // The serial and amount come from the stored item, which stays in its slot until RemoveItem is
    // called.
    return ms_pkServices->SendTakeOut(static_cast<std::uint8_t>(pkItem->GetItemType()), pkItem->GetItemIndex(),
                                      pkItem->GetSerial(), pkItem->GetAmount(), usBagSlot);
}

bool CAppBankSystem::DropOnSlot(std::uint16_t usFrom, std::uint16_t usTo)
{
    Pick(usFrom);
    // The bounds are checked here because usTo goes into the request, and GetItemAt alone would
    // treat an out-of-range target as an empty slot.
    if (!ms_pkServices || usFrom == usTo || usFrom >= SLOT_CNT || usTo >= SLOT_CNT || !GetItemAt(usFrom))
        return false;
    return GetItemAt(usTo) ? ms_pkServices->SendSwap(usFrom, usTo) : ms_pkServices->SendMove(usFrom, usTo);
}

bool CAppBankSystem::OnPageButtonDrop(std::int32_t iIconSetType, std::uint16_t usSlot, const char* pcButton)
{
    static const char* const s_apcButtons[PAGE_CNT] = {"UID_BANK_BT1", "UID_BANK_BT2", "UID_BANK_BT3"};
    if (iIconSetType != 28 || !pcButton || !ms_pkServices)
        return false;
    Pick(usSlot);
    std::int32_t iPage = -1;
    // The button's position in the table is its page number. A name not in the table leaves iPage
    // at -1 and the drop is ignored.
    for (std::int32_t i = 0; i < PAGE_CNT; ++i)
        if (std::strcmp(pcButton, s_apcButtons[i]) == 0)
            iPage = i;
    if (iPage < 0)
        return false;
    // Pages are those of the storage shown. A shared storage of 28 slots has one page, so a drop
    // on the second or third button gets the message.
    if (iPage >= GetPageCount(m_iStorage))
    {
        ms_pkServices->ShowCentreMessage("BANK_MSG_CANT_DO");
        return false;
    }
    // Slot 40 lies on page 40 / 28 = 1, so dropping it on the second button would move nothing and
    // is ignored.
    if (usSlot / PAGE_SLOTS == iPage || !GetItemAt(usSlot))
        return false;
    const std::int32_t iTo = FindFreeSlotOnPage(iPage);
    if (iTo < 0)
        return false;
    return ms_pkServices->SendMove(usSlot, static_cast<std::uint16_t>(iTo));
}

// Signs, spaces and separators make the whole text invalid, while leading zeros are accepted. The
// text "0" returns 0, which SendGelt refuses.
std::int64_t CAppBankSystem::ParseAmount(const char* pcAmount)
{
    if (!pcAmount || !*pcAmount)
        return -1;
    std::int64_t llValue = 0;
    for (const char* pc = pcAmount; *pc; ++pc)
    {
        if (*pc < '0' || *pc > '9')
            return -1;
        llValue = llValue * 10 + (*pc - '0');
        // Testing after each digit keeps the running value far below the 64-bit limit, however
        // long the text is. "2147483647" passes, "2147483648" gives -1.
        if (llValue > 0x7FFFFFFF)
            return -1;
    }
    return llValue;
}

bool CAppBankSystem::SendGelt(const char* pcAmount, bool bDeposit)
{
    if (!ms_pkServices)
        return false;
    const std::int64_t llAmount = ParseAmount(pcAmount);
    // Stops both the -1 of an unreadable text and an amount of 0, without a message.
    if (llAmount <= 0)
        return false;
    // A deposit is limited by what the player carries, a withdrawal by the gelt of the storage
    // shown. The full amount is allowed, since only a larger one is refused.
    const double dHeld = bDeposit ? ms_pkServices->GetPlayerGelt() : GetGelt(m_iStorage);
    if (static_cast<double>(llAmount) > dHeld)
    {
        ms_pkServices->ShowCentreMessage("BANK_SYSTEM_NOT_ENOUGH_MONEY");
        return false;
    }
    // The amount is between 1 and 2^31 - 1 here, so the narrowing loses nothing. The stored gelt
    // stays as it is until SetGelt or a new download changes it.
    const std::uint32_t uiAmount = static_cast<std::uint32_t>(llAmount);
    return bDeposit ? ms_pkServices->SendDeposit(uiAmount) : ms_pkServices->SendWithdraw(uiAmount);
}

bool CAppBankSystem::Deposit(const char* pcAmount)
{
    return SendGelt(pcAmount, true);
}

bool CAppBankSystem::Withdraw(const char* pcAmount)
{
    return SendGelt(pcAmount, false);
}
