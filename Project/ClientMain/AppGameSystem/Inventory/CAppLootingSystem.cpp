/*
 * Carries the drops of dead objects from their arrival to the pick-up. AddPendingDrop queues
 * entries by object, ApplyPendingDrops filters them into that object's drop list and shows a drop
 * model, and OpenLooting turns the list into window rows. Taking an item only sends a request
 * through the Sender; the entry leaves list and window when OnItemPicked reports it.
 * m_iLootedObject names the object being looted, -1 for none, and Update runs the timers that
 * delay take-all, reopening and closing. The same window also offers a fishing catch, which has no
 * drop list.
 */
#include "CAppLootingSystem.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "AppGameAccessors.h"
#include "AppItemKind.h"
#include "AppItemRules.h"
#include "AppItemTables.h"
#include "CAppDataRegistry.h"
#include "CAppDataTable.h"
#include "CAppDataTableManager.h"
#include "CAppFishingSystem.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPathManager.h"
#include "CAppStringTable.h"
#include "CAppStructData.h"
#include "CAppUIManager.h"
#include "NiAVObject.h"
#include "NiInternedString.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "UIIconSet.h"
#include "UIListControl.h"
#include "UIListItem.h"
#include "UIObjectBase.h"

namespace
{
CAppLootingSystem::Sender* s_pkLootSender = nullptr;
CAppLootingSystem::MessageFunction s_pfnLootMessage = nullptr;
const char* const s_pcLootForm = "UID_ITEMLOOTINGFORM";

void ShowLootMessage(const char* pcKey)
{
    if (s_pfnLootMessage)
        s_pfnLootMessage(pcKey);
}

// The 64-bit parameter takes both unsigned object IDs and the signed m_iLootedObject, so -1 stays
// negative and gives null instead of becoming a huge ID.
CAppObjectBase* LootObject(std::int64_t llID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry && llID >= 0 ? pkRegistry->GetObject(static_cast<std::uint32_t>(llID)) : nullptr;
}

UIObjectBase* LootForm()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI ? pkUI->FindObject(s_pcLootForm) : nullptr;
}

// The take request, for an entry of the looted object.
void SendTakeRequest(const CAppDropEntry& kEntry)
{
    // Without a sender the request is dropped silently, and the entry stays in its list.
    if (s_pkLootSender)
        s_pkLootSender->SendTake(CAppLootingSystem::TAKE_REQUEST_KIND, kEntry.m_uiSecondValue, kEntry.m_uiEntryID);
}

void SendLeaveRequest(const CAppObjectBase& kObject)
{
    if (s_pkLootSender)
        s_pkLootSender->SendLeave(kObject.GetObjectID(), kObject.GetSecondID());
}
} // namespace

// The constructor stores itself in ms_pkInstance, which is why the result of new is not assigned
// here.
CAppLootingSystem* CAppLootingSystem::GetInstance()
{
    return ms_pkInstance ? ms_pkInstance : new CAppLootingSystem;
}

CAppLootingSystem::CAppLootingSystem()
{
    ms_pkInstance = this;
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    if (CAppDataItem* pkItem = pkRegistry->GetOrCreate("DID_LOOTINGLIST", eSTRUCTLIST))
    {
        m_pkLootList = static_cast<CAppStructListData*>(pkItem);
        // The order fixes the member numbers: icon 0 and text 1, as SetIcon and SetColoredString
        // address them in AddLootRow and ShowFishingCatch.
        auto* pkLayout = new CAppStructLayout;
        pkLayout->AddMember(eICON);
        pkLayout->AddMember(eSTRING);
        m_pkLootList->SetLayout(pkLayout);
    }
    m_pkCorpseName = pkRegistry->GetOrCreate("DID_LOOTINGMOBNAME", eSTRING);
    // The result is ignored on purpose of the flow: without a path manager or the file the models
    // stay null, RefreshDropModel then shows nothing, and looting itself still works.
    if (g_pkAppPathManager)
        LoadDropModels((std::string(g_pkAppPathManager->m_szEffectPath) + DROP_MODEL_FILE).c_str());
}

CAppLootingSystem::~CAppLootingSystem()
{
    // The corpse nodes hold references of their own to the copies, so releasing the map alone
    // would leave the models in the scene.
    for (auto& kShown : m_kShownDrops)
        if (NiNode* pkParent = kShown.second->GetParent())
            pkParent->RemoveChildNode(kShown.second);
    if (m_pkLootList)
        m_pkLootList->RemoveAll();
}

// Reads the same file once for each model, so land and sea get separate objects that can carry
// different scales. False when a read fails or its first object is no NiAVObject.
bool CAppLootingSystem::LoadDropModels(const char* pcFile)
{
    m_spLandDrop = m_spSeaDrop = nullptr;
    for (NiRefPtr<NiAVObject>* pspModel : {&m_spLandDrop, &m_spSeaDrop})
    {
        NiObjectStream kStream;
        if (!pcFile || !kStream.Load(pcFile) || kStream.GetObjectCount() == 0)
            return false;
        NiAVObject* pkModel = NiCastTo<NiAVObject>(kStream.GetObjectAt(0));
        if (!pkModel)
            return false;
        *pspModel = pkModel;
    }
    // The scales come before Update below, which works them into the world transforms.
    m_spLandDrop->SetScale(LAND_DROP_SCALE);
    m_spSeaDrop->SetScale(SEA_DROP_SCALE);
    for (NiAVObject* pkModel : {m_spLandDrop.Get(), m_spSeaDrop.Get()})
    {
        // The model's "Plane" is culled by the application; each copy is prepared once.
        if (NiAVObject* pkPlane = pkModel->FindObjectNamed(NiInternedString("Plane")))
            pkPlane->SetAppCulled(true);
        pkModel->Update(0.0f);
        pkModel->RebuildPropertyState();
        pkModel->RebuildEffectState();
    }
    return true;
}

NiAVObject* CAppLootingSystem::GetShownDropModel(std::uint32_t uiObjectID) const
{
    auto kFound = m_kShownDrops.find(uiObjectID);
    return kFound == m_kShownDrops.end() ? nullptr : kFound->second.Get();
}

// Brings the model on an object's node in line with its drop list: no list or an empty one removes
// the model, otherwise one is attached. Call it after each change to a list.
void CAppLootingSystem::RefreshDropModel(std::uint32_t uiObjectID)
{
    const CAppCorpseDropList* pkList = GetDropList(uiObjectID);
    if (!pkList || pkList->IsEmpty())
    {
        HideDropModel(uiObjectID);
        return;
    }
    CAppObjectBase* pkObject = LootObject(uiObjectID);
    NiNode* pkNode = pkObject ? pkObject->GetNode() : nullptr;
    // A corpse at sea is a sunk ship: the larger copy.
    NiAVObject* pkModel = GetAvatarShip() ? m_spSeaDrop.Get() : m_spLandDrop.Get();
    // The count check makes repeated calls harmless, since an object that already shows a model
    // gets no second one.
    if (!pkNode || !pkModel || m_kShownDrops.count(uiObjectID))
        return;
    // A scene object has one parent, so each corpse needs its own copy of the loaded model.
    NiRefPtr<NiAVObject> spShown = static_cast<NiAVObject*>(pkModel->Clone());
    // The node's own scale (a model drawn larger than its file) does not grow the drop model.
    const float fNodeScale = pkNode->GetScale();
    // With a node scale of 2 the copy gets half the model's scale and the parent doubles it back.
    // A scale of 0 or less skips the division.
    if (fNodeScale > 0.0f)
        spShown->SetScale(pkModel->GetScale() / fNodeScale);
    pkNode->AddChildNode(spShown);
    spShown->Update(0.0f);
    // Kept by object ID so that HideDropModel can find and detach exactly this copy.
    m_kShownDrops[uiObjectID] = spShown;
}

// Goes through the copy's parent and not the object registry, so it also works when the object is
// no longer registered. Does nothing for an object without a model.
void CAppLootingSystem::HideDropModel(std::uint32_t uiObjectID)
{
    auto kFound = m_kShownDrops.find(uiObjectID);
    if (kFound == m_kShownDrops.end())
        return;
    if (NiNode* pkParent = kFound->second->GetParent())
        pkParent->RemoveChildNode(kFound->second);
    m_kShownDrops.erase(kFound);
}

void CAppLootingSystem::SetSender(Sender* pkSender)
{
    // Only the pointer is kept and nothing here deletes it; the sender must outlive its use or be
    // replaced by null.
    s_pkLootSender = pkSender;
}

void CAppLootingSystem::SetMessageFunction(MessageFunction pfnMessage)
{
    s_pfnLootMessage = pfnMessage;
}

// Decides which entries reach a drop list at all. In a party the party number alone counts, so a
// member also sees what belongs to the others; -1 means no party.
bool CAppLootingSystem::MayReceive(const CAppDropEntry& kEntry) const
{
    if (m_iPartyID == -1)
        return kEntry.m_ucFreeForAll != 0 || kEntry.m_iOwner == static_cast<std::int32_t>(GetAvatarObjectID());
    return kEntry.m_iPartyID == m_iPartyID;
}

// Decides what may be requested and is stricter than MayReceive within a party. With party 7, an
// entry of party 7 owned by another member and not free for all is received but not takeable, so
// its row is tinted red.
bool CAppLootingSystem::MayTake(const CAppDropEntry& kEntry) const
{
    const std::int32_t iPlayer = static_cast<std::int32_t>(GetAvatarObjectID());
    if (m_iPartyID == -1)
        return kEntry.m_ucFreeForAll != 0 || kEntry.m_iOwner == iPlayer;
    return kEntry.m_iPartyID == m_iPartyID &&
           (kEntry.m_ucFreeForAll != 0 || kEntry.m_iOwner == -1 || kEntry.m_iOwner == iPlayer);
}

// Queues without filtering; MayReceive is asked later, with the party and avatar of that moment.
void CAppLootingSystem::AddPendingDrop(const CAppDropEntry& kEntry)
{
    m_kPending[kEntry.m_uiObjectID].push_back(kEntry);
}

std::size_t CAppLootingSystem::GetPendingCount(std::uint32_t uiObjectID) const
{
    auto kFound = m_kPending.find(uiObjectID);
    return kFound == m_kPending.end() ? 0 : kFound->second.size();
}

void CAppLootingSystem::ApplyPendingDrops(std::uint32_t uiObjectID)
{
    auto kFound = m_kPending.find(uiObjectID);
    if (kFound == m_kPending.end())
        return;
    std::deque<CAppDropEntry> kQueue;
    // The queue is moved out and its map entry erased first, so the entries count as handled
    // whether or not they pass the filter.
    kQueue.swap(kFound->second);
    m_kPending.erase(kFound);
    for (const CAppDropEntry& kEntry : kQueue)
    {
        if (!MayReceive(kEntry))
            continue;
        // The list is created only when an entry passes, so an object with nothing for the player
        // gets no list from here and GetDropList keeps returning null.
        CAppCorpseDropList& kList = m_kDropLists[uiObjectID];
        // IsLootableByMe compares this owner with the avatar when there is no party.
        kList.SetOwner(static_cast<std::int32_t>(GetAvatarObjectID()));
        kList.Add(kEntry);
    }
    RefreshDropModel(uiObjectID);
}

// Points into m_kDropLists. Do not keep it past ForgetObject or ClearAll, which erase the list
// behind it.
CAppCorpseDropList* CAppLootingSystem::GetDropList(std::uint32_t uiObjectID)
{
    auto kFound = m_kDropLists.find(uiObjectID);
    return kFound == m_kDropLists.end() ? nullptr : &kFound->second;
}

// Needs a dead object, an existing avatar and a list that has entries or is open; an open list
// counts even while it is empty.
bool CAppLootingSystem::IsLootableByMe(const CAppObjectBase* pkObject)
{
    if (!pkObject || !CAppObjectBase::IsDead(pkObject) || !GetAvatar())
        return false;
    const CAppCorpseDropList* pkList = GetDropList(pkObject->GetObjectID());
    if (!pkList || (!pkList->IsOpen() && pkList->IsEmpty()))
        return false;
    // In a party an existing list is enough, as MayReceive has already matched its entries to the
    // party.
    return m_iPartyID != -1 || pkList->GetOwner() == static_cast<std::int32_t>(GetAvatarObjectID());
}

// Starts a chain: the timer fires in Update, TakeNext requests the first entry, and OnItemPicked
// arms the timer again while entries remain. Each further request thus waits for the answer to the
// one before.
void CAppLootingSystem::StartTakeAll()
{
    m_kTakeAllTimer.Start(1);
    m_bTakeAll = true;
}

// Shows the drops of an object, or answers false when they are already shown, the form or object
// is missing, or the object's type does not fit. True can also mean that the opening is only
// scheduled.
bool CAppLootingSystem::OpenLooting(std::uint32_t uiObjectID)
{
    UIObjectBase* pkForm = LootForm();
    if (!pkForm || (pkForm->IsShow() && m_iLootedObject == static_cast<std::int32_t>(uiObjectID)))
        return false;
    // A window open for something else is closed now and reopened by the timer. Going from object
    // 12 to 15 closes 12, stores 15, and Update calls back with 15; the form is hidden by then, so
    // CloseLooting answers false and the filling below runs.
    if (CloseLooting())
    {
        // Must follow CloseLooting, which resets the looted object to -1 when it closes a corpse.
        m_iLootedObject = static_cast<std::int32_t>(uiObjectID);
        m_kReopenTimer.Start(1);
        return true;
    }
    // The rows' icons carry the loot window's icon-set type, which drag and drop tells apart.
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (auto* pkList = NiCastTo<UIListControl>(pkUI ? pkUI->FindObject("UID_ITEMLOOTING_LIST") : nullptr))
        for (std::uint32_t uiRow = 0; uiRow < pkList->GetRowItemCount() && uiRow < 4; ++uiRow)
            if (UIListItem* pkRow = pkList->GetRow(uiRow))
                if (auto* pkIcons = NiCastTo<UIIconSet>(pkRow->GetColumn(0)))
                    pkIcons->SetIconSetType(LOOT_ICON_SET_TYPE);
    CAppObjectBase* pkObject = LootObject(uiObjectID);
    if (!GetAvatar() || !pkObject)
        return false;
    const std::int32_t iType = pkObject->GetObjectTableType();
    if (iType != 1 && iType != 4)
        return false;
    pkForm->SetShow(true);
    m_iLootedObject = static_cast<std::int32_t>(uiObjectID);
    const UIPoint kSize = pkForm->GetSize();
    // Places the window at 90% of the free width and 35% of the free height. On a 1024 x 768
    // screen a 224 x 268 window lands at 0.9 * 800 = 720 and 0.35 * 500 = 175.
    pkForm->SetPos(static_cast<std::int16_t>(0.9f * (UIObjectBase::GetScreenWidth() - kSize.x)),
                   static_cast<std::int16_t>(0.35f * (UIObjectBase::GetScreenHeight() - kSize.y)));
    if (m_pkCorpseName)
        m_pkCorpseName->SetText(pkObject->GetName().c_str());
    if (const CAppCorpseDropList* pkList = GetDropList(uiObjectID))
    {
        // The index i is the entry's position in the drop list; it goes along as the row's user
        // data. Entries the player may not take are listed too, in the refusing colour.
        const std::vector<CAppDropEntry> kEntries = pkList->GetEntries();
        for (std::size_t i = 0; i < kEntries.size(); ++i)
            if (kEntries[i].m_uiObjectID == uiObjectID)
                AddLootRow(kEntries[i], static_cast<std::int32_t>(i), MayTake(kEntries[i]));
    }
    if (m_pkLootList)
        m_pkLootList->Notify(0, 0, nullptr);
    return true;
}

// Maps an item kind, and for kind 22 its use type, to an icon category. Unmapped kinds such as 27,
// 30 or 37 return the caller's default.
std::int32_t CAppLootingSystem::GetIconCategory(std::int32_t iKind, std::int32_t iUseType, std::int32_t iDefault)
{
    if ((iKind >= 0 && iKind <= 3) || (iKind >= 7 && iKind <= 9))
        return 3;
    if (iKind >= 4 && iKind <= 6)
        return iKind - 4;
    // Consecutive kinds map to consecutive categories: kind 12 gives 47 + 2 = 49. The next range
    // starts at 58, so kind 20 gives 59.
    if (iKind >= 10 && iKind <= 18)
        return 47 + (iKind - 10);
    if (iKind >= 19 && iKind <= 21)
        return 58 + (iKind - 19);
    if (iKind == 22)
    {
        // Consumables by use type 0-28; -1 leaves the category as it is.
        static const std::int8_t s_acByUseType[] = {15, 5,  6,  28, -1, 23, 24, 25, 18, 19, 22, 29, 16, 17, 21,
                                                    20, 26, 30, 31, 32, 33, 34, 35, 36, 37, 38, 37, 39, 40};
        // The bounds are tested before the table is read, and sizeof equals the entry count
        // because each entry is one byte. Use type 3 gives 28, while 4 holds -1 and gives the
        // default.
        if (iUseType < 0 || iUseType >= static_cast<std::int32_t>(sizeof s_acByUseType) || s_acByUseType[iUseType] < 0)
            return iDefault;
        return s_acByUseType[iUseType];
    }
    switch (iKind)
    {
    case 23:
        return 56;
    case 24:
        return 7;
    case 25:
        return 10;
    case 26:
        return 11;
    case 28:
    case 33:
    case 34:
    case 35:
    case 40:
        return 13;
    case 29:
        return 4;
    case 31:
        return 12;
    case 32:
        return 27;
    case 36:
        return 42;
    case 38:
        return 41;
    case 39:
        return 43;
    case 41:
        return 64;
    default:
        return iDefault;
    }
}

// Adds one row for money or an item and answers whether it did. m_kShownEntries must stay parallel
// to the list's rows, because RemoveLootRow uses one index for both.
bool CAppLootingSystem::AddLootRow(const CAppDropEntry& kEntry, std::int32_t iRow, bool bMayTake)
{
    if (!m_pkLootList)
        return false;
    // A refused entry gets a reddish icon (green and blue at half) and pure red text (green and
    // blue at 0).
    const NiColor kTint = bMayTake ? NiColor(1.0f, 1.0f, 1.0f) : NiColor(1.0f, 0.5f, 0.5f);
    const float fGreenBlue = bMayTake ? 1.0f : 0.0f;
    CAppIconItemInfo kInfo;
    kInfo.Reset();
    if (kEntry.IsMoney())
    {
        CAppStructData* pkRow = m_pkLootList->AddStruct();
        if (!pkRow)
            return false;
        // Recorded only after AddStruct succeeded; an ID without a row would shift the indexes of
        // those after it.
        m_kShownEntries.push_back(kEntry.m_uiEntryID);
        CAppStringTable* pkStrings = CAppStringTable::Get();
        char acText[128];
        std::snprintf(acText, sizeof acText, "%u %s", kEntry.m_uiMoney,
                      pkStrings ? pkStrings->GetString("GELT") : "GELT");
        kInfo.m_iKind = 0;
        kInfo.m_iID = 0;
        // The word holds the low 16 bits, so 70000 is stored as 4464; the row's text shows the
        // full amount.
        kInfo.m_ausWords[0] = static_cast<std::uint16_t>(kEntry.m_uiMoney & 0xFFFFu);
        kInfo.m_iValue = 63;
        pkRow->SetIcon(0, "def004", 1, &kInfo, 0.0f, 0.0f, true);
        if (auto* pkIcon = static_cast<CAppIconData*>(pkRow->GetMember(0)))
            pkIcon->SetColor(kTint);
        pkRow->SetColoredString(1, acText, 1.0f, fGreenBlue, fGreenBlue, 1.0f);
        pkRow->SetUserData(iRow);
        return true;
    }
    // Kind 255 or index 0xFFFF stands for no item, so the tables are not asked.
    if (kEntry.m_ucItemKind == 255 || kEntry.m_usItemIndex == 0xFFFF)
        return false;
    // The item's name and its icon set from the item tables; an item they do not know gets no row.
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const std::int32_t iKind = kEntry.m_ucItemKind;
    const char* pcName = pkTables ? pkTables->GetItemName(iKind, kEntry.m_usItemIndex) : nullptr;
    const auto* pkRes =
        pkTables ? reinterpret_cast<const CAppItemResRecord*>(pkTables->GetItemResRecord(iKind, kEntry.m_usItemIndex))
                 : nullptr;
    if (!pcName || !pkRes)
        return false;
    // The ninth byte stays zero and ends the string even when the record uses all eight
    // characters.
    char acIcon[9] = {};
    std::memcpy(acIcon, pkRes->m_acIcon, 8);
    // Stays -1 for other kinds and for a consumable without a record; GetIconCategory then keeps
    // the default for kind 22.
    std::int32_t iUseType = -1;
    if (iKind == item_tbl_consume)
        if (const CAppConsumeItemRecord* pkConsume = pkTables->GetConsumeItemRecord(kEntry.m_usItemIndex))
            iUseType = pkConsume->m_iType;
    CAppStructData* pkRow = m_pkLootList->AddStruct();
    if (!pkRow)
        return false;
    m_kShownEntries.push_back(kEntry.m_uiEntryID);
    // Kinds 10 to 21 are marked 1, the others 0; ShowFishingCatch applies the same split.
    kInfo.m_iKind = iKind >= 10 && iKind <= 21 ? 1 : 0;
    kInfo.m_iID = iKind;
    kInfo.m_ausWords[0] = kEntry.m_usItemIndex;
    // The value left by Reset is passed as the default, so an unmapped kind leaves it unchanged.
    kInfo.m_iValue = GetIconCategory(iKind, iUseType, kInfo.m_iValue);
    kInfo.m_iSocketCount = kEntry.m_ucSockets;
    pkRow->SetIcon(0, acIcon, kEntry.m_usIconIndex, &kInfo, 0.0f, 0.0f, true);
    if (auto* pkIcon = static_cast<CAppIconData*>(pkRow->GetMember(0)))
        pkIcon->SetColor(kTint);
    // Graded items name themselves in their grade's colour, whether the player may take them or not.
    float afText[4] = {1.0f, fGreenBlue, fGreenBlue, 1.0f};
    // The result can be ignored: without a grade from 1 to 3, afText keeps the colour set above.
    // pkTables is not null here, since pcName came from it.
    GetGradeTextColour(GetItemValue(iKind, pkTables->GetItemRecord(iKind, kEntry.m_usItemIndex)), afText);
    pkRow->SetColoredString(1, pcName, afText[0], afText[1], afText[2], afText[3]);
    pkRow->SetUserData(iRow);
    return true;
}

// Writes the colour only for grades 1 to 3; for others it answers false and leaves the array
// untouched, which AddLootRow relies on.
bool CAppLootingSystem::GetGradeTextColour(std::int32_t iGrade, float (&afColour)[4])
{
    static constexpr float s_aafGrades[3][4] = {
        {0.6f, 0.9f, 0.5f, 1.0f}, {0.9f, 0.8f, 0.6f, 1.0f}, {1.0f, 0.74f, 0.56f, 1.0f}};
    if (iGrade < 1 || iGrade > 3)
        return false;
    // afColour is a reference to an array of four floats, so sizeof covers all four and not a
    // pointer.
    std::memcpy(afColour, s_aafGrades[iGrade - 1], sizeof afColour);
    return true;
}

// Removes the row and its ID at the same index: with IDs 5, 9, 11 shown, removing 9 drops index 1
// from both. False means the entry is not on show, which is normal when it belongs to another
// corpse.
bool CAppLootingSystem::RemoveLootRow(std::uint32_t uiEntryID)
{
    for (std::size_t i = 0; i < m_kShownEntries.size(); ++i)
    {
        if (m_kShownEntries[i] != uiEntryID)
            continue;
        if (m_pkLootList)
            m_pkLootList->RemoveAt(static_cast<std::uint32_t>(i));
        m_kShownEntries.erase(m_kShownEntries.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

// Only asks for the item; the row stays until OnItemPicked. Rows outside the list and entries no
// longer held are ignored.
void CAppLootingSystem::PickUp(std::int32_t iRow)
{
    // A catch on offer is taken from its one row, while the bag has room for it.
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer();
    // Comes first because a catch has no looted object or drop list for the code below to look up.
    if (pkFishing && pkFishing->IsLootingCatch() && iRow == 0)
    {
        const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
        if (pkInventory && pkInventory->FindFreeBagSlot() != CAppInventorySystem::NO_SLOT)
            SendFishingLoot(true);
        else
            ShowLootMessage("INVENFULL_COMMON_MSG1");
        return;
    }
    if (iRow < 0 || !m_pkLootList || iRow >= m_pkLootList->GetCount())
        return;
    CAppObjectBase* pkObject = LootObject(m_iLootedObject);
    const CAppCorpseDropList* pkList = pkObject ? GetDropList(pkObject->GetObjectID()) : nullptr;
    const CAppDropEntry* pkEntry = pkList ? pkList->GetAt(static_cast<std::size_t>(iRow)) : nullptr;
    if (!pkEntry)
        return;
    // The right to take is judged again at the click, as the party may have changed since the row
    // was tinted.
    if (MayTake(*pkEntry))
        SendTakeRequest(*pkEntry);
    else
        ShowLootMessage("CANNOTPICKUPITEM");
}

// Handles the confirmed pick-up: removes the entry from list, model and window, then either goes
// on with take-all or ends the looting.
void CAppLootingSystem::OnItemPicked(std::uint32_t uiEntryID, std::int32_t iObjectID)
{
    // -1 means the answer names no object, so the current one is kept.
    if (iObjectID != -1)
        m_iLootedObject = iObjectID;
    CAppObjectBase* pkObject = LootObject(m_iLootedObject);
    if (!pkObject)
        return;
    CAppCorpseDropList* pkList = GetDropList(pkObject->GetObjectID());
    if (pkList)
        pkList->Remove(uiEntryID);
    // Must follow the removal from the list, so that taking the last entry also removes the model.
    RefreshDropModel(pkObject->GetObjectID());
    RemoveLootRow(uiEntryID);
    // An open list keeps the looting going even when it is empty.
    if (pkList && (!pkList->IsEmpty() || pkList->IsOpen()))
    {
        if (m_bTakeAll)
            m_kTakeAllTimer.Start(1);
        return;
    }
    SendLeaveRequest(*pkObject);
    // The leave request is already sent, so the object is cleared before the timer closes the
    // window; CloseLooting then finds no object and sends no second one.
    m_iLootedObject = -1;
    m_kCloseTimer.Start(1);
}

// Requests the entry at position 0 each time, because a picked entry leaves the list and the next
// moves up.
void CAppLootingSystem::TakeNext(std::uint32_t uiObjectID)
{
    m_iLootedObject = static_cast<std::int32_t>(uiObjectID);
    CAppCorpseDropList* pkList = GetDropList(uiObjectID);
    if (!pkList)
        return;
    if (const CAppDropEntry* pkEntry = pkList->GetAt(0))
        SendTakeRequest(*pkEntry);
    // Closing a shown window also clears m_bTakeAll, so an open list does not continue the chain.
    if (pkList->IsOpen())
        CloseLooting();
}

// Empties and hides the window without sending anything or touching m_iLootedObject. Rows and IDs
// are cleared together to keep them parallel; false means it was not showing.
bool CAppLootingSystem::HideLootForm()
{
    UIObjectBase* pkForm = LootForm();
    if (!pkForm || !pkForm->IsShow())
        return false;
    if (m_pkLootList)
        m_pkLootList->RemoveAll();
    m_kShownEntries.clear();
    pkForm->SetShow(false);
    return true;
}

// Ends the looting from the player's side and answers whether there was something to close, which
// OpenLooting uses to choose between filling now and reopening later.
bool CAppLootingSystem::CloseLooting()
{
    // A catch shares the window but needs its own refusal message, so it is handled before any
    // corpse code.
    if (CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer();
        pkFishing && pkFishing->IsLootingCatch())
    {
        CloseFishingCatch(false);
        return true;
    }
    if (!HideLootForm())
        return false;
    if (CAppObjectBase* pkObject = LootObject(m_iLootedObject))
    {
        CAppCorpseDropList* pkList = GetDropList(pkObject->GetObjectID());
        if (pkList && pkList->IsOpen())
        {
            // Marked closed along with the one leave request; a list that was not open sends none.
            pkList->SetOpen(false);
            SendLeaveRequest(*pkObject);
        }
    }
    m_bTakeAll = false;
    m_iLootedObject = -1;
    return true;
}

// Shows the catch as a single white row. It adds no ID to m_kShownEntries and does not set the
// flag behind IsLootingCatch, on which PickUp and CloseLooting depend.
bool CAppLootingSystem::ShowFishingCatch(const char* pcCode, std::uint16_t usIconIndex)
{
    UIObjectBase* pkForm = LootForm();
    if (!pkForm || !m_pkLootList)
        return false;
    // Clears the rows of a corpse still on show; unlike CloseLooting it sends no leave request.
    HideLootForm();
    pkForm->SetShow(true);
    const UIPoint kSize = pkForm->GetSize();
    pkForm->SetPos(static_cast<std::int16_t>(0.9f * (UIObjectBase::GetScreenWidth() - kSize.x)),
                   static_cast<std::int16_t>(0.35f * (UIObjectBase::GetScreenHeight() - kSize.y)));
    if (m_pkCorpseName)
        m_pkCorpseName->SetText("");
    // The caught item's icon set and name by its code; without both the window stays empty.
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    std::int32_t iKind = -1;
    // Each lookup depends on the one before: a null code or unknown item makes the later pointers
    // null, and no row is added. iKind is used only once a record was found.
    const CAppTableRecordHead* pkRecord = pkTables && pcCode ? pkTables->FindItemRecordByCode(pcCode, iKind) : nullptr;
    const CAppDataTable* pkResTable = pkRecord ? pkTables->GetItemResTable(iKind) : nullptr;
    const auto* pkRes =
        pkResTable ? reinterpret_cast<const CAppItemResRecord*>(pkResTable->FindRecord(pcCode)) : nullptr;
    const char* pcName = pkRecord ? pkTables->GetItemNameByCode(pcCode) : nullptr;
    if (pkRes && pcName)
    {
        if (CAppStructData* pkRow = m_pkLootList->AddStruct())
        {
            char acIcon[9] = {};
            std::memcpy(acIcon, pkRes->m_acIcon, 8);
            CAppIconItemInfo kInfo;
            kInfo.Reset();
            kInfo.m_iKind = iKind >= 10 && iKind <= 21 ? 1 : 0;
            kInfo.m_iID = iKind;
            pkRow->SetIcon(0, acIcon, usIconIndex, &kInfo, 0.0f, 0.0f, true);
            pkRow->SetColoredString(1, pcName, 1.0f, 1.0f, 1.0f, 1.0f);
            pkRow->SetUserData(0);
        }
    }
    m_pkLootList->Notify(0, 0, nullptr);
    return true;
}

// Ends the offer of a catch. The refusal is sent only if the window was showing and bQuietly is
// false.
bool CAppLootingSystem::CloseFishingCatch(bool bQuietly)
{
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer();
    // Cleared even when the window is already hidden, so a later CloseLooting takes the corpse
    // path again.
    if (pkFishing)
        pkFishing->SetLootingCatch(false);
    if (!HideLootForm())
        return false;
    if (!bQuietly)
        SendFishingLoot(false);
    return true;
}

// Sends the player's answer to the catch, true to take it and false to refuse. Nothing goes out
// without a sender or while IsFishing still holds.
bool CAppLootingSystem::SendFishingLoot(bool bTake)
{
    const CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer();
    if (!s_pkLootSender || !pkFishing || pkFishing->IsFishing())
        return false;
    return s_pkLootSender->SendFishingLoot(bTake, pkFishing->GetCatchCode().c_str(), pkFishing->GetCatchNumber());
}

// Closes the looting once the avatar is too far from the looted object. A missing object, avatar
// or node answers false and closes nothing.
bool CAppLootingSystem::CloseIfFar()
{
    CAppObjectBase* pkObject = LootObject(m_iLootedObject);
    CAppObjectBase* pkAvatar = GetAvatar();
    if (!pkObject || !pkAvatar || !pkObject->GetNode() || !pkAvatar->GetNode())
        return false;
    const NiVector3 kDelta = pkObject->GetNode()->GetTranslate() - pkAvatar->GetNode()->GetTranslate();
    // Compares squares to save the root: an offset of (3, 4, 0) gives 25 against the squared
    // limit. Exactly at the limit the window stays open.
    if (kDelta.SqrLength() <= CLOSE_DISTANCE * CLOSE_DISTANCE)
        return false;
    CloseLooting();
    return true;
}

// Expects the frame time on each call. The timers are armed for one firing and fire when the
// remainder drops below 0: an interval of 0.5 with frames of 0.25 fires on the third.
void CAppLootingSystem::Update(float fFrameTime)
{
    // Tick stands first so that the timer runs down even when the object is gone; otherwise it
    // would stay armed and fire for a later one.
    if (m_kTakeAllTimer.Tick(fFrameTime) && LootObject(m_iLootedObject))
        TakeNext(static_cast<std::uint32_t>(m_iLootedObject));
    if (m_kReopenTimer.Tick(fFrameTime) && m_iLootedObject >= 0)
        OpenLooting(static_cast<std::uint32_t>(m_iLootedObject));
    if (m_kCloseTimer.Tick(fFrameTime))
        CloseLooting();
}

// Removes an entry without knowing its holder, looking only at dead, registered objects. It stops
// at the first hit and, unlike OnItemPicked, neither sends a leave request nor closes the window.
void CAppLootingSystem::RemoveEntryEverywhere(std::uint32_t uiEntryID)
{
    for (auto& kHeld : m_kDropLists)
    {
        const CAppObjectBase* pkObject = LootObject(kHeld.first);
        // Remove comes last in the condition, so lists of living or unknown objects are not
        // changed.
        if (!pkObject || !CAppObjectBase::IsDead(pkObject) || !kHeld.second.Remove(uiEntryID))
            continue;
        RefreshDropModel(kHeld.first);
        RemoveLootRow(uiEntryID);
        return;
    }
}

// Searches the applied lists first, then the waiting queues. uiObjectID is written only when the
// answer is true.
bool CAppLootingSystem::FindEntryHolder(std::uint32_t uiEntryID, std::uint32_t& uiObjectID) const
{
    for (const auto& kHeld : m_kDropLists)
        if (kHeld.second.Find(uiEntryID))
        {
            uiObjectID = kHeld.first;
            return true;
        }
    for (const auto& kQueue : m_kPending)
        for (const CAppDropEntry& kEntry : kQueue.second)
            if (kEntry.m_uiEntryID == uiEntryID)
            {
                uiObjectID = kQueue.first;
                return true;
            }
    return false;
}

void CAppLootingSystem::ForgetObject(std::uint32_t uiObjectID)
{
    if (IsLootedObject(static_cast<std::int32_t>(uiObjectID)))
    {
        // The form is hidden directly and not through CloseLooting, so no leave request goes out
        // for an object being forgotten.
        HideLootForm();
        m_bTakeAll = false;
        m_iLootedObject = -1;
    }
    HideDropModel(uiObjectID);
    m_kDropLists.erase(uiObjectID);
    m_kPending.erase(uiObjectID);
}

// Drops the looting state of all objects, including queues not yet applied.
void CAppLootingSystem::ClearAll()
{
    // Must run before the lists are erased, since it looks up the open list to decide on the leave
    // request.
    CloseLooting();
    // HideDropModel erases the entry it is given, so the map shrinks with each pass; the ID is
    // passed by value and outlives that erase.
    while (!m_kShownDrops.empty())
        HideDropModel(m_kShownDrops.begin()->first);
    m_kPending.clear();
    m_kDropLists.clear();
    // A timer left armed could still reopen or take from an object after its lists are gone.
    m_kTakeAllTimer.Stop();
    m_kReopenTimer.Stop();
    m_kCloseTimer.Stop();
}
