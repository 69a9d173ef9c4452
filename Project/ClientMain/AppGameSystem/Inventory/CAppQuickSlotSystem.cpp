// CAppQuickSlotSystem: slots, icons, modes, sets and the settings file.
#include "CAppQuickSlotSystem.h"

#include <algorithm>
#include <cstdio>

#include "AppDataItemUtil.h"
#include "AppIniUtil.h"
#include "AppItemKind.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemClasses.h"
#include "CAppLinkObjects.h"
#include "CAppPathManager.h"
#include "CAppPetCommandBar.h"
#include "CAppQuickSlotServices.h"
#include "CAppSkillObjectBase.h"
#include "NiColor.h"

namespace
{
// The three name tables run parallel and are indexed by row: 0 is the main row, 1 to 4 the
// extension rows. Row 3 therefore uses entry 3 of each, and each table needs EXTENSION_CNT + 1
// entries.
const char* const s_apcQuickSlotLists[] = {"DID_QUICKSLOTICONLIST", "DID_QUICKSLOTICONLIST1", "DID_QUICKSLOTICONLIST2",
                                           "DID_QUICKSLOTICONLIST3", "DID_QUICKSLOTICONLIST4"};
const char* const s_apcQuickSlotForms[] = {"UID_QUICKSLOTFORM", "UID_QUICKSLOTFORM1", "UID_QUICKSLOTFORM2",
                                           "UID_QUICKSLOTFORM3", "UID_QUICKSLOTFORM4"};
const char* const s_apcQuickSlotArrays[] = {"UID_QUICKSLOT_SLOT", "UID_QUICKSLOT_SLOT1", "UID_QUICKSLOT_SLOT2",
                                            "UID_QUICKSLOT_SLOT3", "UID_QUICKSLOT_SLOT4"};
const char* const s_pcQuickSlotSection = "QUICKSLOT";

// Brings a row count or page into 0 to MAX_SET: -1 becomes 0 and 7 becomes 4. Both the settings
// file and SetSet's callers can supply values outside that range.
int32_t ClampSet(int32_t iSet)
{
    return iSet < 0 ? 0
                    : (iSet > CAppQuickSlotSystem::MAX_SET ? static_cast<int32_t>(CAppQuickSlotSystem::MAX_SET) : iSet);
}

// One of the weapon sets has these bullets linked.
bool IsLinkedBullet(const CAppInventorySystem& kInven, uint16_t usIndex)
{
    // Kind and index must both match. The cast brings the index to signed 16 bits for the
    // comparison, so 40000 is compared as -25536.
    for (int32_t i = 0; i < CAppInventorySystem::WEAPON_SET_CNT; ++i)
    {
        const CAppInventorySystem::AmmoLink& kLink = kInven.GetAmmoLink(i);
        if (kLink.m_iKind == item_tbl_bullet && kLink.m_sIndex == static_cast<int16_t>(usIndex))
            return true;
    }
    return false;
}

// Tolerates a null item, so Init and the mode and set changes carry on when a data item was not
// made.
void SetUIntItem(CAppDataItem* pkItem, uint32_t uiValue)
{
    if (pkItem)
        pkItem->SetIntValue(uiValue);
}
} // namespace

CAppQuickSlotSystem::CAppQuickSlotSystem()
{
    Init(nullptr);
}

CAppQuickSlotSystem::CAppQuickSlotSystem(const char* pcSettingsFile)
{
    Init(pcSettingsFile);
}

void CAppQuickSlotSystem::Init(const char* pcSettingsFile)
{
    // GetInstance discards the result of new and returns this pointer, so it has to be set during
    // construction. An object constructed directly becomes the instance in the same way.
    ms_pkInstance = this;
    // With neither a file name nor a path manager the name stays empty; settings are then neither
    // read nor written, and the bar starts with no extension rows and sea page 0.
    if (pcSettingsFile)
        m_kSettingsFile = pcSettingsFile;
    else if (g_pkAppPathManager)
        m_kSettingsFile = std::string(g_pkAppPathManager->m_szSettingPath) + "QuickSlot.ini";

    using namespace AppDataItemUtil;
    m_pkSetIndex = Make<CAppDataItem>("DID_QUICKSLOTSETINDEX", eUINT);
    SetUIntItem(m_pkSetIndex, 0);
    for (int32_t i = 0; i <= EXTENSION_CNT; ++i)
    {
        m_apkIconLists[i] = Make<CAppIconListData>(s_apcQuickSlotLists[i], eICONLIST);
        if (m_apkIconLists[i])
            m_apkIconLists[i]->SetSize(ROW_SLOTS);
    }
    m_pkModeItem = Make<CAppDataItem>("DID_QUICKSLOTMODE", eUINT);
    SetUIntItem(m_pkModeItem, 0);

    if (!m_kSettingsFile.empty())
    {
        const char* pcFile = m_kSettingsFile.c_str();
        m_iLandRows = ClampSet(GetINI_Int(pcFile, s_pcQuickSlotSection, "LAND", 0));
        m_iSeaPage = ClampSet(GetINI_Int(pcFile, s_pcQuickSlotSection, "SEA", 0));
    }
    // Comes last because it writes the mode item, fills the icon lists and uses the loaded row
    // count. The mode is already MODE_LAND here, so the branch that saves the sea page is skipped
    // and the value just read survives.
    SetModeInternal(MODE_LAND);
}

CAppQuickSlotSystem::~CAppQuickSlotSystem()
{
    // ClearAll refreshes through the icon lists, so it must run before they are emptied and
    // removed. It only reaches the shown range; RemoveAll then takes the icons left in other rows.
    ClearAll();
    SaveSettings();
    for (CAppIconListData*& pkList : m_apkIconLists)
        if (pkList)
            pkList->RemoveAll();
    const CAppDataItem* const apkItems[] = {m_pkSetIndex,      m_apkIconLists[0], m_apkIconLists[1], m_apkIconLists[2],
                                            m_apkIconLists[3], m_apkIconLists[4], m_pkModeItem};
    const char* const apcNames[] = {"DID_QUICKSLOTSETINDEX", s_apcQuickSlotLists[0], s_apcQuickSlotLists[1],
                                    s_apcQuickSlotLists[2],  s_apcQuickSlotLists[3], s_apcQuickSlotLists[4],
                                    "DID_QUICKSLOTMODE"};
    // The assert compares only the counts; names and items are paired by position, so a change to
    // one array must be made at the same place in the other.
    static_assert(sizeof apcNames / sizeof apcNames[0] == sizeof apkItems / sizeof apkItems[0]);
    AppDataItemUtil::RemoveItems(apcNames, apkItems, static_cast<int>(sizeof apcNames / sizeof apcNames[0]));
}

CAppQuickSlotSystem* CAppQuickSlotSystem::GetInstance()
{
    if (!ms_pkInstance)
        new CAppQuickSlotSystem();
    return ms_pkInstance;
}

void CAppQuickSlotSystem::SaveSettings()
{
    if (m_kSettingsFile.empty())
        return;
    const char* pcFile = m_kSettingsFile.c_str();
    // SEA is written only once LAND has succeeded. Both values are current even when the bar
    // closes at sea, because SetSet stores the page in m_iSeaPage as well as m_iPage.
    const bool bSaved = SetINI_Int(pcFile, s_pcQuickSlotSection, "LAND", m_iLandRows) &&
                        SetINI_Int(pcFile, s_pcQuickSlotSection, "SEA", m_iSeaPage);
    // A failed write is reported once; the bar works on without the file.
    if (!bSaved && !m_bSaveFailed)
    {
        m_bSaveFailed = true;
        std::fprintf(stderr, "CAppQuickSlotSystem: cannot write %s\n", pcFile);
    }
}

void CAppQuickSlotSystem::Update(float fTime, float fDelta)
{
    // Two land rows give three lists, 0 to 2; at sea only the main list is in use.
    const int32_t iLists = m_iMode == MODE_LAND ? m_iLandRows + 1 : 1;
    for (int32_t i = 0; i < iLists && i <= EXTENSION_CNT; ++i)
        if (m_apkIconLists[i])
            m_apkIconLists[i]->Update(fTime, fDelta);
}

// --- Slots, positions, icons ---

CAppGameObjectBase* CAppQuickSlotSystem::GetSlotObject(uint16_t usSlot) const
{
    return usSlot < SLOT_CNT ? m_apkSlots[usSlot] : nullptr;
}

uint16_t CAppQuickSlotSystem::GetSlotIndex(uint16_t usPosition) const
{
    if (m_iMode == MODE_LAND)
        return usPosition < LAND_SLOT_CNT ? usPosition : NO_SLOT;
    // The 5 skips the five land rows of twelve: page 2, position 3 gives 3 + (2 + 5) x 12 = slot
    // 87.
    if (m_iMode == MODE_SEA)
        return usPosition < ROW_SLOTS ? static_cast<uint16_t>(usPosition + (m_iPage + 5) * ROW_SLOTS) : NO_SLOT;
    return NO_SLOT;
}

int32_t CAppQuickSlotSystem::GetIconIndex(uint16_t usSlot) const
{
    // Sea slots start at 60, a multiple of 12, so the remainder is the position in the row: slot
    // 87 gives icon 3.
    return m_iMode == MODE_LAND ? usSlot : usSlot % ROW_SLOTS;
}

void CAppQuickSlotSystem::GetVisibleRange(uint16_t& usFirst, uint16_t& usEnd) const
{
    // The range is half open. Two extension rows give 0 to 36, so slot 35 is the last one shown;
    // sea page 4 gives 108 to 120, which ends exactly at SLOT_CNT.
    if (m_iMode == MODE_LAND)
    {
        usFirst = 0;
        usEnd = static_cast<uint16_t>((m_iLandRows + 1) * ROW_SLOTS);
        return;
    }
    usFirst = static_cast<uint16_t>(SEA_FIRST_SLOT + m_iPage * ROW_SLOTS);
    usEnd = static_cast<uint16_t>(usFirst + ROW_SLOTS);
}

bool CAppQuickSlotSystem::IsVisibleSlot(uint16_t usSlot) const
{
    uint16_t usFirst = 0;
    uint16_t usEnd = 0;
    GetVisibleRange(usFirst, usEnd);
    return usSlot >= usFirst && usSlot < usEnd;
}

// Splits an icon number into list and entry: icon 29 is entry 5 of list 2. On a null return
// uiEntry is left untouched, so callers must test the list before using it.
CAppIconListData* CAppQuickSlotSystem::ListOfIcon(int32_t iIcon, uint32_t& uiEntry) const
{
    if (iIcon < 0 || iIcon >= LAND_SLOT_CNT)
        return nullptr;
    uiEntry = static_cast<uint32_t>(iIcon % ROW_SLOTS);
    return m_apkIconLists[iIcon / ROW_SLOTS];
}

CAppIconData* CAppQuickSlotSystem::GetIcon(int32_t iIcon) const
{
    uint32_t uiEntry = 0;
    CAppIconListData* pkList = ListOfIcon(iIcon, uiEntry);
    return pkList ? pkList->GetAt(uiEntry) : nullptr;
}

void CAppQuickSlotSystem::NotifyIcon(int32_t iEvent, int32_t iIcon, void* pvExtra)
{
    uint32_t uiEntry = 0;
    if (CAppIconListData* pkList = ListOfIcon(iIcon, uiEntry))
        pkList->Notify(iEvent, uiEntry, pvExtra);
}

void CAppQuickSlotSystem::SetSlot(uint16_t usSlot, CAppGameObjectBase* pkObject)
{
    if (usSlot >= SLOT_CNT)
    {
        delete pkObject;
        return;
    }
    // Storing the object a slot already holds only refreshes its icon; deleting it first would
    // leave the slot pointing at freed memory.
    if (m_apkSlots[usSlot] != pkObject)
        delete m_apkSlots[usSlot];
    m_apkSlots[usSlot] = pkObject;
    RefreshSlot(usSlot);
}

void CAppQuickSlotSystem::RefreshSlot(uint16_t usSlot)
{
    // Hidden slots keep their object but get no icon here. Slots 63 and 75 both map to icon 3, so
    // without this test a change on a hidden sea page would overwrite the shown page's icon.
    if (usSlot >= SLOT_CNT || !IsVisibleSlot(usSlot))
        return;
    uint32_t uiEntry = 0;
    CAppIconListData* pkList = ListOfIcon(GetIconIndex(usSlot), uiEntry);
    if (!pkList)
        return;
    CAppGameObjectBase* pkObject = m_apkSlots[usSlot];
    // An object that yields no icon is treated like an empty slot, so the previous icon does not
    // linger.
    CAppIconData* pkIcon = pkObject ? pkObject->CreateIcon() : nullptr;
    if (!pkIcon)
    {
        RemoveIcon(GetIconIndex(usSlot));
        return;
    }
    // The icon is newly made, so its marks and cooldowns are applied each time. This comes before
    // SetIcon because storing notifies the entry, and a failed store deletes the icon.
    RefreshLinkIcon(pkObject, pkIcon);
    SetIcon(GetIconIndex(usSlot), pkIcon);
}

bool CAppQuickSlotSystem::SetIcon(int32_t iIcon, CAppIconData* pkIcon)
{
    uint32_t uiEntry = 0;
    CAppIconListData* pkList = ListOfIcon(iIcon, uiEntry);
    // Storing notifies the entry (event 0).
    if (pkList && pkList->SetAt(uiEntry, pkIcon))
        return true;
    // Ownership passes in on failure too, so the caller must not use or delete the icon after a
    // false result.
    delete pkIcon;
    return false;
}

void CAppQuickSlotSystem::RemoveIcon(int32_t iIcon)
{
    uint32_t uiEntry = 0;
    if (CAppIconListData* pkList = ListOfIcon(iIcon, uiEntry))
        pkList->RemoveAt(uiEntry);
}

// Puts the current state of the linked item, skill or action onto a new icon. Both pointers must
// be non-null, and the object kind decides the static_cast, so a kind must belong to the class it
// is cast to. Kinds without a case keep the icon as CreateIcon made it.
void CAppQuickSlotSystem::RefreshLinkIcon(CAppGameObjectBase* pkObject, CAppIconData* pkIcon)
{
    CAppQuickSlotServices& kServices = CAppQuickSlotServices::Get();
    switch (pkObject->GetObjectKind())
    {
    case GOK_LINK_EQUIP:
        pkIcon->SetOutline(pkIcon->HasEmptySocket());
        break;
    case GOK_LINK_CONSUME:
    {
        const auto* pkLink = static_cast<const CAppLinkConsumItem*>(pkObject);
        CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
        // The link names only a type and index, so the state comes from the first matching bag
        // stack. With none in the bag the icon keeps its initial look.
        CAppItemBase* pkItem = pkInven ? FindBagConsumable(pkLink->GetItemType(), pkLink->GetItemIndex()) : nullptr;
        if (!pkItem)
            break;
        const bool bLinked =
            (pkLink->GetItemType() == item_tbl_shell && pkItem->GetItemIndex() == pkInven->GetShellLink()) ||
            (pkLink->GetItemType() == item_tbl_bullet && IsLinkedBullet(*pkInven, pkItem->GetItemIndex()));
        pkIcon->SetMarked(bLinked);
        float fTotal = 0.0f;
        float fElapsed = 0.0f;
        pkItem->GetCoolTime(fTotal, fElapsed);
        pkIcon->SetCoolTime(fTotal, fElapsed);
        // White leaves the colours unchanged; an item that cannot be used has green and blue
        // halved, which reads as red.
        pkIcon->SetColor(kServices.CanUseItem(pkItem) ? NiColor(1.0f, 1.0f, 1.0f) : NiColor(1.0f, 0.5f, 0.5f));
        break;
    }
    case GOK_LINK_SKILL:
    {
        auto* pkLink = static_cast<CAppLinkSkill*>(pkObject);
        CAppSkillObjectBase* pkSkill = kServices.FindSkill(pkLink->GetListIndex());
        if (!pkSkill)
            break;
        const CAppSkillObjectBase* pkSelected = kServices.GetSelectedSkill();
        pkIcon->SetSelected(pkSelected && pkLink->IsSameSkill(pkSelected));
        // The armed skill and a switched-on toggle skill (the link's state byte) both show the toggle mark, so
        // any number of toggle skills keep theirs.
        const uint8_t ucArmed = kServices.GetArmedSkillIndex();
        // The test against 255 keeps a link whose list index is 255 from matching when no skill is
        // armed.
        pkIcon->SetToggled((ucArmed != 255 && ucArmed == pkLink->GetListIndex()) || pkLink->GetToggle());
        float fR = 1.0f;
        float fG = 1.0f;
        float fB = 1.0f;
        pkSkill->GetIconColour(fR, fG, fB);
        pkIcon->SetColor(NiColor(fR, fG, fB));
        float afTotal[2] = {};
        float afElapsed[2] = {};
        pkLink->GetTimers().Get(0, afTotal[0], afElapsed[0]);
        pkLink->GetTimers().Get(1, afTotal[1], afElapsed[1]);
        pkIcon->SetCoolTime(afTotal[0], afElapsed[0]);
        pkIcon->SetSecondCoolTime(afTotal[1], afElapsed[1]);
        // The link's timers are the source here and are copied to the skill object too. When
        // several shown links stand for one skill, the last one refreshed decides its cooldowns.
        pkSkill->SetCooldown(afTotal[0], afElapsed[0]);
        pkSkill->SetSecondCooldown(afTotal[1], afElapsed[1]);
        break;
    }
    case GOK_LINK_NORMAL_ACTION:
    {
        float fTotal = 0.0f;
        float fElapsed = 0.0f;
        auto* pkLink = static_cast<CAppLinkNormalAction*>(pkObject);
        pkLink->GetTimers().Get(0, fTotal, fElapsed);
        pkIcon->SetCoolTime(fTotal, fElapsed);
        // The pet command bar keeps the selection and armed marks of its pet skill slots.
        if (const CAppPetCommandBar* pkCommands = CAppPetCommandBar::GetInstancePointer())
        {
            pkIcon->SetSelected(pkCommands->IsActionSelected(pkLink->GetActionID()));
            pkIcon->SetToggled(pkCommands->IsActionToggled(pkLink->GetActionID()));
        }
        break;
    }
    default:
        break;
    }
}

namespace
{
uint32_t ConsumableKey(int32_t iItemType, uint16_t usItemIndex)
{
    // Type in the high half, index in the low 16 bits: type 3, index 5 gives 0x00030005. The index
    // cannot spill into the type.
    return (static_cast<uint32_t>(iItemType) << 16) | usItemIndex;
}

// lower_bound compares an entry with a bare key, so it needs this form instead of the
// entry-to-entry comparison used for sorting.
bool KeyLess(const std::pair<uint32_t, CAppItemBase*>& kEntry, uint32_t uiKey)
{
    return kEntry.first < uiKey;
}
} // namespace

void CAppQuickSlotSystem::IndexBagConsumables()
{
    m_kBagConsumables.clear();
    const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    // Without an inventory the loop does not run and the index stays empty, yet it still counts as
    // built, so lookups during the pass answer null.
    for (uint16_t usSlot = 0; pkInven && usSlot < CAppInventorySystem::BAG_SLOT_CNT; ++usSlot)
    {
        CAppItemBase* pkItem = pkInven->GetBagItem(usSlot);
        if (pkItem && NiIsKindOf(CAppItemConsume::ms_kTypeRecord, pkItem))
            m_kBagConsumables.emplace_back(ConsumableKey(pkItem->GetItemType(), pkItem->GetItemIndex()), pkItem);
    }
    // Equal keys keep their bag order, so the first of each key is the first bag consumable of that type.
    std::stable_sort(m_kBagConsumables.begin(), m_kBagConsumables.end(),
                     [](const auto& kA, const auto& kB) { return kA.first < kB.first; });
    m_bBagIndexed = true;
}

CAppItemBase* CAppQuickSlotSystem::FindBagConsumable(int32_t iItemType, uint16_t usItemIndex) const
{
    // A single RefreshSlot outside RefreshSlots has no valid index and asks the inventory
    // directly.
    if (!m_bBagIndexed)
    {
        const CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
        return pkInven ? pkInven->FindBagConsumable(iItemType, static_cast<int16_t>(usItemIndex)) : nullptr;
    }
    const uint32_t uiKey = ConsumableKey(iItemType, usItemIndex);
    const auto kAt = std::lower_bound(m_kBagConsumables.begin(), m_kBagConsumables.end(), uiKey, KeyLess);
    // lower_bound may stop at the next larger key, so equality is checked before the entry is
    // accepted.
    return kAt != m_kBagConsumables.end() && kAt->first == uiKey ? kAt->second : nullptr;
}

void CAppQuickSlotSystem::RefreshSlots()
{
    uint16_t usFirst = 0;
    uint16_t usEnd = 0;
    GetVisibleRange(usFirst, usEnd);
    // Nothing a slot's refresh does changes the bag, so one index serves the whole pass.
    IndexBagConsumables();
    for (uint16_t usSlot = usFirst; usSlot < usEnd && usSlot < SLOT_CNT; ++usSlot)
        RefreshSlot(usSlot);
    // The index holds bare pointers to bag items, which may be gone by the next call; clearing the
    // flag stops later lookups from using them.
    m_bBagIndexed = false;
}

void CAppQuickSlotSystem::ClearSlot(uint16_t usSlot)
{
    if (usSlot >= SLOT_CNT)
        return;
    // The range test comes first so that NO_SLOT is never sent. The slot is emptied at once,
    // without waiting for an answer, and an already empty slot still sends the request.
    CAppQuickSlotServices::Get().SendRemove(usSlot);
    SetSlot(usSlot, nullptr);
}

void CAppQuickSlotSystem::ClearSlotOnBar(uint16_t usPosition)
{
    // A position off the bar becomes NO_SLOT, which ClearSlot ignores.
    ClearSlot(GetSlotIndex(usPosition));
}

void CAppQuickSlotSystem::ClearAll()
{
    for (CAppGameObjectBase*& pkObject : m_apkSlots)
    {
        delete pkObject;
        // Nulled before the refresh below, which would otherwise create icons from deleted
        // objects.
        pkObject = nullptr;
    }
    RefreshSlots();
}

// --- Forms, modes and sets ---

void CAppQuickSlotSystem::ShowExtensionForms(int32_t iRows)
{
    // Form 0 is the main row and is left alone: iRows 2 shows forms 1 and 2 and hides 3 and 4.
    for (int32_t i = 0; i < EXTENSION_CNT; ++i)
        CAppQuickSlotServices::Get().ShowControl(s_apcQuickSlotForms[i + 1], i < iRows);
}

void CAppQuickSlotSystem::ShowQuickSlotForms(bool bShow)
{
    CAppQuickSlotServices::Get().ShowControl(s_apcQuickSlotForms[0], bShow);
    // Showing the bar at sea leaves the extension forms alone, since SetModeInternal hid them on
    // entering that mode.
    if (!bShow)
        ShowExtensionForms(0);
    else if (m_iMode == MODE_LAND)
        ShowExtensionForms(m_iLandRows);
}

void CAppQuickSlotSystem::SetupExtensionForms()
{
    // Makes each array's numbers agree with ListOfIcon: array 2 is offset by 24, so its entry 5
    // reports icon 29.
    for (int32_t i = 1; i <= EXTENSION_CNT; ++i)
        CAppQuickSlotServices::Get().SetIconIndexOffset(s_apcQuickSlotArrays[i], i * ROW_SLOTS);
    ShowExtensionForms(m_iMode == MODE_LAND ? m_iLandRows : 0);
}

void CAppQuickSlotSystem::SetModeInternal(int32_t iMode)
{
    // The page has to be kept before SetSet runs below, because on land that call overwrites
    // m_iPage with the row count.
    if (m_iMode == MODE_SEA && iMode == MODE_LAND)
        m_iSeaPage = m_iPage;
    // Set before SetSet, which looks at m_iMode to decide whether its argument is a sea page or a
    // land row count.
    m_iMode = iMode;
    SetUIntItem(m_pkModeItem, static_cast<uint32_t>(iMode));
    if (iMode == MODE_SEA)
    {
        ShowExtensionForms(0);
        SetSet(m_iSeaPage);
        return;
    }
    ShowExtensionForms(m_iLandRows);
    SetSet(m_iLandRows);
}

void CAppQuickSlotSystem::SetMode(int32_t iMode)
{
    // Repeating the current mode or passing an unknown one changes nothing, the buttons included.
    if (iMode == m_iMode || (iMode != MODE_LAND && iMode != MODE_SEA))
        return;
    SetModeInternal(iMode);
    CAppQuickSlotServices& kServices = CAppQuickSlotServices::Get();
    kServices.ShowControl("UID_SEA_CHANGE_BT", iMode == MODE_SEA);
    kServices.ShowControl("UID_EARTH_CHANGE_BT", iMode == MODE_LAND);
}

// Always switches to the other mode, and moves the tooltip to the button named for the new mode.
void CAppQuickSlotSystem::ToggleMode()
{
    if (m_iMode == MODE_SEA)
    {
        SetModeInternal(MODE_LAND);
        CAppQuickSlotServices::Get().SetTooltipTarget("UID_EARTH_CHANGE_BT");
        return;
    }
    SetModeInternal(MODE_SEA);
    CAppQuickSlotServices::Get().SetTooltipTarget("UID_SEA_CHANGE_BT");
}

void CAppQuickSlotSystem::SetSet(int32_t iSet)
{
    // The argument comes from commands unchecked; past 4 a sea page would reach slots beyond 119.
    iSet = ClampSet(iSet);
    // m_iPage has two meanings: the page at sea, the row count on land. Each mode also keeps its
    // own copy, so switching back restores the earlier value.
    if (m_iMode == MODE_SEA)
        m_iPage = m_iSeaPage = iSet;
    else
    {
        m_iPage = m_iLandRows = iSet;
        ShowExtensionForms(iSet);
    }
    // The data item counts from 1, so set 0 is written as 1 and set 4 as 5.
    SetUIntItem(m_pkSetIndex, static_cast<uint32_t>(iSet + 1));
    // Runs after the page or row count has changed, since the visible range is derived from them:
    // sea page 2 now fills the main list from slots 84 to 95.
    RefreshSlots();
}

void CAppQuickSlotSystem::NextSet()
{
    // Sea pages wrap from 4 to 0, while land rows stop at 4 and nothing is refreshed.
    if (m_iMode == MODE_SEA)
        SetSet(m_iPage >= MAX_SET ? 0 : m_iPage + 1);
    else if (m_iLandRows < MAX_SET)
        SetSet(m_iLandRows + 1);
}

void CAppQuickSlotSystem::PrevSet()
{
    // Page 0 wraps to 4 at sea; on land the count stays at 0, though SetSet still refreshes the
    // slots.
    if (m_iMode == MODE_SEA)
        SetSet(m_iPage <= 0 ? static_cast<int32_t>(MAX_SET) : m_iPage - 1);
    else
        SetSet(m_iLandRows > 0 ? m_iLandRows - 1 : 0);
}

void CAppQuickSlotSystem::ShowCallTime(bool bShow)
{
    CAppQuickSlotServices& kServices = CAppQuickSlotServices::Get();
    kServices.SetCallTimeVisible(s_apcQuickSlotArrays[0], bShow);
    // Arrays of rows that are not shown keep their previous setting; at sea only the main array is
    // switched.
    const int32_t iRows = m_iMode == MODE_LAND ? m_iLandRows : 0;
    for (int32_t i = 1; i <= iRows && i <= EXTENSION_CNT; ++i)
        kServices.SetCallTimeVisible(s_apcQuickSlotArrays[i], bShow);
}
