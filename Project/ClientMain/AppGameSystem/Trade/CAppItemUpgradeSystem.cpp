/*
 * Runs the item upgrade window: five slots hold item serials (0 stone, 1 crystal, 2 and 3 the two
 * help kinds, 4 the target), and the check methods turn them into the fields of m_kRequest.
 * PlaceFromBag picks the slot by item type, and SetSlot fills it and repeats the checks that
 * depend on the target. Once Execute starts a run, Update steps the progress frames and finally
 * calls SendRequest. From Execute on, m_ucBusy blocks slot changes, so the request that goes out
 * is the one the player confirmed.
 */
#include "CAppItemUpgradeSystem.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "AppItemKind.h"
#include "AppItemRules.h"
#include "AppItemTables.h"
#include "AppWorldTables.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemServiceHost.h"
#include "CAppUIManager.h"
#include "NiColor.h"
#include "UIAnimationImage.h"
#include "UIStateImage.h"

namespace
{
const char* const s_apcUpgradeTexts[] = {"DID_ITEMUPGRADE_NAME", "DID_ITEMUPGRADE_COUNT", "DID_ITEMUPGRADE_OPTION_NAME",
                                         "DID_ITEMUPGRADE_POSSIBLE", "DID_ITEMUPGRADE_COST"};

void UpgradeMessage(const char* pcKey, const std::vector<std::string>& kArgs = {})
{
    if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
        pkHost->ShowMessage(pcKey, kArgs);
}

// Without a host the key itself is returned, so a label is never blank for that reason.
std::string UpgradeText(const char* pcKey)
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    return pkHost ? pkHost->GetText(pcKey) : std::string(pcKey);
}

// The upgrade level of an item: byte 1 of its upgrade state, signed.
std::int32_t UpgradeLevelOf(CAppItemBase& kItem)
{
    return static_cast<std::int8_t>(kItem.GetUpgradeState()[1]);
}

// Only the kinds from stone to help have this record layout, so the kind test must come before the
// cast. A null item gets kind -1, which has to lie below that range because the last test
// dereferences the pointer.
const CAppUpgradeItemRecord* UpgradeRow(const CAppItemBase* pkItem)
{
    const std::int32_t iKind = pkItem ? pkItem->GetItemType() : -1;
    if (iKind < item_tbl_upgrade_stone || iKind > item_tbl_upgrade_help || !pkItem->GetItemData())
        return nullptr;
    return reinterpret_cast<const CAppUpgradeItemRecord*>(pkItem->GetItemData());
}

const CAppUpgradeRuleTypeRecord* RuleType(std::int32_t iRow)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    return pkTables && iRow >= 0 ? pkTables->GetUpgradeRuleTypeRecord(static_cast<std::uint16_t>(iRow)) : nullptr;
}
} // namespace

// Layout: position in bytes 0-3, target 4, stone 6, stack count 8, stack serials from 10, their
// amounts from 20, the two help serials at 26 and 28. Bytes 9 and 25 are not written later and
// stay zero from the memset. The position goes out low half first, so 18 becomes 12 00 00 00 in
// hex.
void CAppItemUpgradeRequest::Write(std::uint8_t (&aucOut)[SIZE]) const
{
    std::memset(aucOut, 0, SIZE);
    const std::uint32_t uiPosition = static_cast<std::uint32_t>(m_iPosition);
    PutRequestU16(aucOut, static_cast<std::uint16_t>(uiPosition));
    PutRequestU16(aucOut + 2, static_cast<std::uint16_t>(uiPosition >> 16));
    PutRequestU16(aucOut + 4, m_usTarget);
    PutRequestU16(aucOut + 6, m_usStone);
    aucOut[8] = m_ucStackCount;
    for (std::int32_t i = 0; i < MAX_STACKS; ++i)
    {
        PutRequestU16(aucOut + 10 + 2 * i, m_ausStacks[i]);
        aucOut[20 + i] = m_aucAmounts[i];
    }
    PutRequestU16(aucOut + 26, m_ausHelp[0]);
    PutRequestU16(aucOut + 28, m_ausHelp[1]);
}

// A null or short message returns false and leaves the fields as they were. The copies go through
// memcpy, so the message needs no alignment; the numbers are taken in the machine's own byte
// order.
bool CAppItemUpgradeResult::Read(const char* pcMsg, std::uint32_t uiLength)
{
    if (!pcMsg || uiLength < SIZE)
        return false;
    std::memcpy(&m_uiObjectID, pcMsg, 4);
    std::memcpy(&m_iCode, pcMsg + 4, 4);
    std::memcpy(&m_usSerial, pcMsg + 8, 2);
    std::memcpy(&m_usState, pcMsg + 10, 2);
    std::memcpy(&m_iPosition, pcMsg + 12, 4);
    std::memcpy(&m_usItemWord, pcMsg + 16, 2);
    return true;
}

// Created on the first call and without a lock, so calls must come from one thread.
CAppItemUpgradeSystem* CAppItemUpgradeSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppItemUpgradeSystem;
    return ms_pkInstance;
}

// If the icon list cannot be added, m_pkIcons stays null; PlaceFromBag and SetSlot then do nothing
// and SlotIcon returns null.
CAppItemUpgradeSystem::CAppItemUpgradeSystem() : m_kFrame(CAppItemServiceFrame::eUpgrade)
{
    if (CAppDataItem* pkList = m_kItems.Add(ICON_LIST, eICONLIST))
    {
        m_pkIcons = static_cast<CAppIconListData*>(pkList);
        m_pkIcons->SetSize(SLOT_COUNT);
    }
    for (const char* pcName : s_apcUpgradeTexts)
        m_kItems.Add(pcName, eSTRING, "");
}

CAppItemUpgradeSystem::~CAppItemUpgradeSystem()
{
    Close();
}

std::uint16_t CAppItemUpgradeSystem::GetSlotSerial(std::int32_t iSlot) const
{
    return iSlot >= 0 && iSlot < SLOT_COUNT ? m_ausSlots[iSlot] : NO_SERIAL;
}

// Slots store serials and not pointers, so the item is looked up afresh at each use. Callers must
// expect null for an empty slot, an index out of range or a serial the inventory no longer finds.
CAppItemBase* CAppItemUpgradeSystem::SlotItem(std::int32_t iSlot) const
{
    const std::uint16_t usSerial = GetSlotSerial(iSlot);
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    return usSerial != NO_SERIAL && pkInven ? pkInven->FindItemBySerial(usSerial) : nullptr;
}

CAppIconData* CAppItemUpgradeSystem::SlotIcon(std::int32_t iSlot) const
{
    return m_pkIcons ? m_pkIcons->GetAt(static_cast<std::uint32_t>(iSlot)) : nullptr;
}

void CAppItemUpgradeSystem::Tint(std::int32_t iSlot, bool bAccepted) const
{
    CAppIconData* pkIcon = SlotIcon(iSlot);
    if (!pkIcon)
        return;
    pkIcon->SetColor(bAccepted ? NiColor(1.0f, 1.0f, 1.0f) : NiColor(1.0f, 0.5f, 0.5f));
    m_pkIcons->Notify(0, static_cast<std::uint32_t>(iSlot), nullptr);
}

bool CAppItemUpgradeSystem::Open()
{
    if (!m_kFrame.Open())
        return false;
    // The busy mark has to be cleared before ClearSlots(false), because an unforced RemoveSlot
    // refuses to work while it is set.
    m_ucBusy = 0;
    m_kFrame.EnableOk(false);
    ClearSlots(false);
    m_fStartTime = 0.0f;
    m_iTicks = 0;
    return true;
}

void CAppItemUpgradeSystem::Close()
{
    if (!m_kFrame.IsOpen())
        return;
    // Forced, since the window may be closed in the middle of a run, when unforced removal would
    // leave the slots filled and their items marked in use.
    ClearSlots(true);
    m_ucBusy = 0;
    m_fStartTime = 0.0f;
    m_iTicks = 0;
    if (m_pkFailAnimation)
    {
        m_pkFailAnimation->SetShow(false);
        m_pkFailAnimation = nullptr;
    }
    m_kFrame.Close();
}

void CAppItemUpgradeSystem::PlaceFromBag(std::uint16_t usBagIndex, std::uint16_t usSlot)
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    if (m_ucBusy || usBagIndex >= CAppInventorySystem::BAG_SLOT_CNT || !pkInven || !m_pkIcons)
        return;
    CAppItemBase* pkItem = pkInven->GetBagItem(usBagIndex);
    if (!pkItem)
        return;
    const std::vector<std::string> kName = {pkItem->GetName() ? pkItem->GetName() : ""};
    switch (pkItem->GetItemType())
    {
    case item_tbl_upgrade_stone:
        if (usSlot != 0 && usSlot != ANY_SLOT)
            return UpgradeMessage("ITEMUPGRADE_WRONG_SLOT", kName);
        return SetSlot(pkItem, 0);
    case item_tbl_upgrade_must:
        if (usSlot != 1 && usSlot != ANY_SLOT)
            return UpgradeMessage("ITEMUPGRADE_WRONG_SLOT", kName);
        return SetSlot(pkItem, 1);
    case item_tbl_upgrade_help:
    {
        // The row's type code selects the help slot: 0 goes to slot 2 and 1 to slot 3. Any other
        // code, or an item without a row, is ignored without a message.
        const CAppUpgradeItemRecord* pkRow = UpgradeRow(pkItem);
        const std::int32_t iHelpKind = pkRow ? pkRow->m_iTypeCode : -1;
        if (iHelpKind != 0 && iHelpKind != 1)
            return;
        if ((usSlot != 2 && usSlot != 3 && usSlot != ANY_SLOT) || (iHelpKind == 0 && usSlot == 3) ||
            (iHelpKind == 1 && usSlot == 2))
            return UpgradeMessage("ITEMUPGRADE_WRONG_SLOT", kName);
        return SetSlot(pkItem, 2 + iHelpKind);
    }
    default:
        // The target test comes before the slot test, so an item that cannot be upgraded reports
        // that reason even when it was dropped on the wrong slot.
        if (!CheckTarget(pkItem))
            return;
        if (usSlot != 4 && usSlot != ANY_SLOT)
            return UpgradeMessage("ITEMUPGRADE_WRONG_SLOT", kName);
        return SetSlot(pkItem, 4);
    }
}

// Puts the item's icon and serial into the slot, replacing what was there, then runs the checks
// for that slot. The slot number is not tested here; callers pass 0 to 4. A check may reject the
// item and empty the slot again.
void CAppItemUpgradeSystem::SetSlot(CAppItemBase* pkItem, std::int32_t iSlot)
{
    if (m_ucBusy || !pkItem || !m_pkIcons)
        return;
    CAppIconData* pkIcon = pkItem->CreateIcon();
    if (!pkIcon)
        return;
    // The old item is released first, which also resets the request field of that slot. For slot 4
    // this clears m_usTarget, so RefreshTargetInfo has to accept the new target before IsReady can
    // hold.
    RemoveSlot(static_cast<std::uint16_t>(iSlot), false);
    m_ausSlots[iSlot] = pkItem->GetSerial();
    pkIcon->SetIconIndex(1);
    const std::uint8_t* pucSeal = pkItem->GetSealOptionCount() > 0 ? pkItem->GetSealOption(0) : nullptr;
    if (pucSeal && pucSeal[0] == 0xFF && pucSeal[1] == 0xFF)
        pkIcon->SetOutline(true);
    // The list holds the icon only if SetAt succeeds; on failure it is still owned here and must
    // be deleted.
    if (!m_pkIcons->SetAt(static_cast<std::uint32_t>(iSlot), pkIcon))
        delete pkIcon;
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        pkInven->MarkInUse(SERVICE, pkItem->GetSerial());
    // Stone, crystal and help items are judged against the target. Without one they simply stay in
    // their slots, and RefreshTargetInfo checks them when a target arrives.
    CAppItemBase* pkTarget = SlotItem(4);
    if (!pkTarget)
        return;
    switch (iSlot)
    {
    case 0:
        CheckStone();
        break;
    case 1:
        CheckCrystal();
        break;
    case 2:
        CheckHelpKind0();
        break;
    case 3:
        CheckHelpKind1();
        break;
    default:
        RefreshTargetInfo(pkTarget);
        break;
    }
    // Read only after the checks above, since they write the serials IsReady looks at.
    const bool bReady = IsReady();
    m_kFrame.EnableOk(bReady);
    m_kItems.SetColoredText("DID_ITEMUPGRADE_POSSIBLE",
                            UpgradeText(bReady ? "ITEMUPGRADE_POSSIBLE" : "ITEMUPGRADE_IMPOSSIBLE").c_str(), 0.6f, 0.8f,
                            0.0f, 1.0f);
    RecheckOkButton();
}

// Empties the stack list of the request and takes the in-use marks off its items. NO_SERIAL in an
// entry means unused, so the first entry also tells IsReady whether crystals were gathered.
void CAppItemUpgradeSystem::ReleaseStacks()
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    for (std::int32_t i = 0; i < CAppItemUpgradeRequest::MAX_STACKS; ++i)
    {
        if (pkInven && m_kRequest.m_ausStacks[i] != NO_SERIAL)
            pkInven->UnmarkInUse(SERVICE, m_kRequest.m_ausStacks[i]);
        m_kRequest.m_ausStacks[i] = NO_SERIAL;
        m_kRequest.m_aucAmounts[i] = 0;
    }
    m_kRequest.m_ucStackCount = 0;
}

// Clears the slot, its in-use mark and its part of the request. Stone, crystal and target are
// required, so losing one disables OK; the help slots are optional and leave the button alone.
// Removing the target also blanks the texts and the cost.
void CAppItemUpgradeSystem::RemoveSlot(std::uint16_t usSlot, bool bForce)
{
    if ((m_ucBusy && !bForce) || usSlot >= SLOT_COUNT)
        return;
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    if (pkInven && m_ausSlots[usSlot] != NO_SERIAL)
        pkInven->UnmarkInUse(SERVICE, m_ausSlots[usSlot]);
    m_ausSlots[usSlot] = NO_SERIAL;
    switch (usSlot)
    {
    case 0:
        m_kRequest.m_usStone = NO_SERIAL;
        m_kFrame.EnableOk(false);
        break;
    case 1:
        ReleaseStacks();
        m_kFrame.EnableOk(false);
        break;
    case 2:
    case 3:
        m_kRequest.m_ausHelp[usSlot - 2] = NO_SERIAL;
        break;
    default:
        m_kRequest.m_usTarget = NO_SERIAL;
        m_kFrame.EnableOk(false);
        for (const char* pcName : s_apcUpgradeTexts)
            m_kItems.SetText(pcName, "");
        m_iCost = 0;
        break;
    }
    if (m_pkIcons)
        m_pkIcons->RemoveAt(usSlot);
}

void CAppItemUpgradeSystem::ClearSlots(bool bForce)
{
    for (std::uint16_t usSlot = 0; usSlot < SLOT_COUNT; ++usSlot)
        RemoveSlot(usSlot, bForce);
}

// An item qualifies when its table gives a maximum above 0, its level is below that maximum and it
// has an upgrade code other than "" or "#". With a maximum of 9, level 8 passes and level 9 gets
// the "full" message. Item data is known to exist by the time the code is read, because without it
// the maximum is 0.
bool CAppItemUpgradeSystem::CheckTarget(const CAppItemBase* pkItem)
{
    if (!pkItem)
        return false;
    CAppItemBase& kItem = const_cast<CAppItemBase&>(*pkItem);
    const std::vector<std::string> kName = {kItem.GetName() ? kItem.GetName() : ""};
    const std::int32_t iMax =
        kItem.GetItemData() ? GetItemMaxUpgradeLevel(kItem.GetItemType(), kItem.GetItemData()) : 0;
    if (iMax <= 0)
    {
        UpgradeMessage("ITEMUPGRADE_WRONG_ITEM", kName);
        return false;
    }
    if (UpgradeLevelOf(kItem) >= iMax)
    {
        UpgradeMessage("ITEMUPGRADE_COUNT_FULL", kName);
        return false;
    }
    const char* pcCode = GetItemUpgradeCode(kItem.GetItemType(), kItem.GetItemData());
    if (!pcCode || !*pcCode || std::strcmp(pcCode, "#") == 0)
    {
        UpgradeMessage("ITEMUPGRADE_WRONG_ITEM", kName);
        return false;
    }
    return true;
}

// Accepts the stone if the target's required level lies within the range of the stone's rule row,
// both ends included. Rows run against the grades: grade 9 reads row 0 and grade 0 reads row 9.
// Only an accepted stone leaves its serial in the request; one out of range is removed from the
// slot with a message.
bool CAppItemUpgradeSystem::CheckStone()
{
    CAppItemBase* pkTarget = SlotItem(4);
    CAppItemBase* pkStone = SlotItem(0);
    const CAppUpgradeItemRecord* pkStoneRow = UpgradeRow(pkStone);
    if (!pkTarget || !pkTarget->GetItemData() || !pkStoneRow)
        return false;
    const std::uint32_t uiLevel =
        static_cast<std::uint32_t>(GetItemRequiredLevel(pkTarget->GetItemType(), pkTarget->GetItemData()));
    const std::int32_t iGrade = pkStoneRow->m_iGrade;
    // A grade outside 0..9 names no row (the text's "below 10" with a row of 9 - g that must exist).
    const CAppUpgradeRuleTypeRecord* pkRule = iGrade >= 0 && iGrade < 10 ? RuleType(9 - iGrade) : nullptr;
    if (!pkRule || !SlotIcon(0))
        return false;
    if (static_cast<std::uint32_t>(pkRule->m_iStoneMinLevel) <= uiLevel &&
        uiLevel <= static_cast<std::uint32_t>(pkRule->m_iStoneMaxLevel))
    {
        m_kRequest.m_usStone = pkStone->GetSerial();
        Tint(0, true);
        return true;
    }
    m_kRequest.m_usStone = NO_SERIAL;
    Tint(0, false);
    RemoveSlot(0, false);
    UpgradeMessage("FUSION_IMPOSSIBLE");
    return false;
}

// Fits the crystal to the target in two steps: its grade must match the target's required level,
// and the bag must hold enough of it for the target's current upgrade level. A mismatch in either
// empties slot 1, which also drops the stacks gathered so far.
bool CAppItemUpgradeSystem::CheckCrystal()
{
    CAppItemBase* pkTarget = SlotItem(4);
    CAppItemBase* pkCrystal = SlotItem(1);
    const CAppUpgradeItemRecord* pkRow = UpgradeRow(pkCrystal);
    if (!pkTarget || !pkRow)
        return false;
    if (pkRow->m_iTypeCode < 10 || pkRow->m_iTypeCode > 19)
    {
        UpgradeMessage("ITEMUPGRADE_INVALID_CRYSTAL");
        return false;
    }
    const std::int32_t iCurrent = UpgradeLevelOf(*pkTarget);
    if (iCurrent >= MAX_LEVEL)
        return false;
    const std::int32_t iLevel =
        pkTarget->GetItemData() ? GetItemRequiredLevel(pkTarget->GetItemType(), pkTarget->GetItemData()) : 0;
    if (iLevel <= 0)
        return false;
    const std::int32_t iGrade = pkRow->m_iGrade;
    // Grades cover ten levels each: required levels 1-10 need grade 1, 11-20 grade 2, and level 35
    // gives 34 / 10 + 1 = 4.
    if (iGrade != (iLevel - 1) / 10 + 1)
    {
        RemoveSlot(1, false);
        UpgradeMessage("ITEMUPGRADE_INVALID_LEVEL");
        return false;
    }
    const CAppUpgradeRuleTypeRecord* pkRule = RuleType(iGrade - 1 > 0 ? iGrade - 1 : 0);
    if (!pkRule || iLevel < pkRule->m_iCrystalMinLevel || iLevel > pkRule->m_iCrystalMaxLevel)
    {
        Tint(1, false);
        RemoveSlot(1, false);
        UpgradeMessage("ITEMUPGRADE_INVALID_LEVEL");
        return false;
    }
    Tint(1, true);
    // The same table is read by another index here: the range above came from row grade - 1, while
    // the number of crystals comes from the row of the target's current upgrade level.
    const CAppUpgradeRuleTypeRecord* pkNeed = RuleType(iCurrent);
    const std::int32_t iNeeded = pkNeed ? static_cast<std::uint16_t>(pkNeed->m_iCrystalsNeeded) : 0;
    if (pkNeed && GatherCrystals(iNeeded))
    {
        if (CAppIconData* pkIcon = SlotIcon(1))
            pkIcon->SetIconIndex(static_cast<std::uint16_t>(iNeeded));
        Tint(1, true);
        return true;
    }
    Tint(1, false);
    RemoveSlot(1, false);
    UpgradeMessage("ITEMUPGRADE_INVALID_AMOUNT");
    return false;
}

// Fills the request's stack list until it covers iNeeded, starting with the stack in slot 1 and
// then taking stacks of the same type and index in bag order. Each extra stack is marked in use.
// Needing 10 with 4 in the slot and bag stacks of 3 and 5, it records amounts 4, 3 and 3.
bool CAppItemUpgradeSystem::GatherCrystals(std::int32_t iNeeded)
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    CAppItemBase* pkCrystal = SlotItem(1);
    if (!pkInven || !pkCrystal || iNeeded <= 0)
        return false;
    // An earlier result is dropped first, because the checks run repeatedly and stacks left from
    // the last pass would otherwise keep their marks.
    ReleaseStacks();
    const std::int32_t iHeld = pkCrystal->GetAmount();
    if (iHeld >= iNeeded)
    {
        m_kRequest.m_ausStacks[0] = pkCrystal->GetSerial();
        m_kRequest.m_aucAmounts[0] = static_cast<std::uint8_t>(iNeeded);
        m_kRequest.m_ucStackCount = 1;
        return true;
    }
    const std::int32_t iKind = pkCrystal->GetItemType();
    const std::int16_t sIndex = static_cast<std::int16_t>(pkCrystal->GetItemIndex());
    if (!pkInven->HasItemAmount(iKind, sIndex, static_cast<std::uint16_t>(iNeeded)))
        return false;
    m_kRequest.m_ausStacks[0] = pkCrystal->GetSerial();
    m_kRequest.m_aucAmounts[0] = static_cast<std::uint8_t>(iHeld);
    m_kRequest.m_ucStackCount = 1;
    std::int32_t iRemaining = iNeeded - iHeld;
    for (std::uint16_t usBag = 0; usBag < CAppInventorySystem::BAG_SLOT_CNT; ++usBag)
    {
        CAppItemBase* pkStack = pkInven->GetBagItem(usBag);
        if (!pkStack || pkStack == pkCrystal || pkStack->GetItemType() != iKind ||
            pkStack->GetItemIndex() != pkCrystal->GetItemIndex())
            continue;
        // A sixth stack is never taken.
        if (m_kRequest.m_ucStackCount >= CAppItemUpgradeRequest::MAX_STACKS)
            break;
        const std::int32_t iTake = pkStack->GetAmount() >= iRemaining ? iRemaining : pkStack->GetAmount();
        pkInven->MarkInUse(SERVICE, pkStack->GetSerial());
        m_kRequest.m_ausStacks[m_kRequest.m_ucStackCount] = pkStack->GetSerial();
        m_kRequest.m_aucAmounts[m_kRequest.m_ucStackCount] = static_cast<std::uint8_t>(iTake);
        ++m_kRequest.m_ucStackCount;
        iRemaining -= iTake;
        if (iRemaining <= 0)
            return true;
    }
    // Reached when the list is full or the bag ends before the amount is covered. The list is then
    // partly filled, and CheckCrystal clears it through RemoveSlot(1).
    return false;
}

void CAppItemUpgradeSystem::CheckHelpKind0()
{
    CAppItemBase* pkHelp = SlotItem(2);
    m_kRequest.m_ausHelp[0] = pkHelp ? pkHelp->GetSerial() : NO_SERIAL;
}

void CAppItemUpgradeSystem::CheckHelpKind1()
{
    CAppItemBase* pkTarget = SlotItem(4);
    CAppItemBase* pkHelp = SlotItem(3);
    if (pkTarget && pkHelp)
    {
        if (UpgradeLevelOf(*pkTarget) > GetItemMaxUpgradeLevel(pkTarget->GetItemType(), pkTarget->GetItemData()))
        {
            RemoveSlot(3, false);
            UpgradeMessage("ITEMUPGRADE_IMPOSSIBLE");
            return;
        }
        Tint(3, true);
    }
    m_kRequest.m_ausHelp[1] = pkHelp ? pkHelp->GetSerial() : NO_SERIAL;
}

// The first stack entry stands for the crystals as a whole, since GatherCrystals fills it first
// and CheckCrystal clears the list on a shortfall. Help items are not required.
bool CAppItemUpgradeSystem::IsReady() const
{
    return m_kRequest.m_usTarget != NO_SERIAL && m_kRequest.m_usStone != NO_SERIAL &&
           m_kRequest.m_ausStacks[0] != NO_SERIAL;
}

// Rechecks the other slots against the new target, then fills the texts and looks up the cost. The
// target enters the request only at the very end, so one without a rule row shows its name and
// count but never makes IsReady true.
void CAppItemUpgradeSystem::RefreshTargetInfo(CAppItemBase* pkTarget)
{
    if (!pkTarget)
        return;
    CheckStone();
    CheckCrystal();
    CheckHelpKind0();
    CheckHelpKind1();
    const std::int32_t iKind = pkTarget->GetItemType();
    const std::int32_t iLevel = UpgradeLevelOf(*pkTarget);
    const std::int32_t iMax = GetItemMaxUpgradeLevel(iKind, pkTarget->GetItemData());
    std::int32_t iRemaining = 0;
    const char* pcLabel = nullptr;
    switch (iKind)
    {
    case item_tbl_upper:
        pcLabel = "char_ph_defc";
        break;
    case item_tbl_lower:
        pcLabel = "char_magic_defc";
        break;
    case item_tbl_gauntlet:
        pcLabel = "HIT2";
        break;
    case item_tbl_shoe:
        pcLabel = "AVOID";
        break;
    case item_tbl_knife:
    case item_tbl_gun:
    case item_tbl_magicball:
    case item_tbl_fishing:
        pcLabel = "PHYSICAL_MAGIC_OPTION";
        break;
    default:
        break;
    }
    const bool bArmour = iKind == item_tbl_hat || iKind == item_tbl_upper || iKind == item_tbl_lower ||
                         iKind == item_tbl_gauntlet || iKind == item_tbl_shield || iKind == item_tbl_shoe ||
                         iKind == item_tbl_cloak;
    const bool bWeapon =
        iKind == item_tbl_knife || iKind == item_tbl_gun || iKind == item_tbl_magicball || iKind == item_tbl_fishing;
    // Only these armour and weapon kinds have upgrades left to count; other kinds keep 0 and are
    // not taken as the target below. Level 3 with a maximum of 9 leaves 6.
    if (bArmour || bWeapon)
        iRemaining = iMax - iLevel > 0 ? iMax - iLevel : 0;
    m_kItems.SetColoredText("DID_ITEMUPGRADE_NAME", pkTarget->GetName() ? pkTarget->GetName() : "", 0.0f, 0.8f, 1.0f,
                            1.0f);
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    const std::string kCount =
        pkHost ? pkHost->FormatText("ITEMUPGRADE_COUNT", {std::to_string(iLevel), std::to_string(iRemaining)}) : "";
    m_kItems.SetColoredText("DID_ITEMUPGRADE_COUNT", kCount.c_str(), 0.6f, 0.8f, 1.0f, 1.0f);
    m_kItems.SetColoredText("DID_ITEMUPGRADE_OPTION_NAME", pcLabel ? UpgradeText(pcLabel).c_str() : "", 0.0f, 0.8f,
                            1.0f, 1.0f);
    const char* pcCode = GetItemUpgradeCode(iKind, pkTarget->GetItemData());
    if (!pcCode)
        return;
    // The rule of the next level: the code's last two characters become the level, two digits.
    std::string kRule(pcCode);
    kRule = kRule.size() >= 2 ? kRule.substr(0, kRule.size() - 2) : std::string();
    char acLevel[16];
    // The precision pads to two digits: at level 4 a code ending in 00 is looked up with 05 in its
    // place.
    std::snprintf(acLevel, sizeof acLevel, "%.2d", iLevel + 1);
    kRule += acLevel;
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppUpgradeRuleRecord* pkRule = pkTables ? pkTables->FindUpgradeRuleRecord(kRule.c_str()) : nullptr;
    if (!pkRule)
    {
        m_kItems.SetText("DID_ITEMUPGRADE_COST", "");
        m_iCost = 0;
        return;
    }
    m_iCost = pkRule->m_iGeltCost;
    char acCost[96];
    std::snprintf(acCost, sizeof acCost, "%d %s", m_iCost, UpgradeText("GELT").c_str());
    m_kItems.SetColoredText("DID_ITEMUPGRADE_COST", acCost, 1.0f, 1.0f, 1.0f, 1.0f);
    if (iRemaining != 0 && m_kRequest.m_usTarget != pkTarget->GetSerial())
    {
        m_kRequest.m_usTarget = pkTarget->GetSerial();
        m_kRequest.m_iPosition = 18;
    }
}

// Repeats the stone and crystal checks after a slot change. These are not plain queries: they
// rewrite the request and may remove an item. Without a target CheckStone fails and the button
// keeps its state.
void CAppItemUpgradeSystem::RecheckOkButton()
{
    if (CAppItemBase* pkTarget = SlotItem(4))
        if (!CheckTarget(pkTarget))
            return;
    if (CheckStone() && CheckCrystal())
        m_kFrame.EnableOk(true);
}

// Starts the progress run and does not test the slots itself; SendRequest does that once the run
// is over.
void CAppItemUpgradeSystem::Execute(float fAccumulateTime)
{
    m_iTicks = 0;
    // A zero start time means "not running": a run started at time 0 starts just after it.
    m_fStartTime = fAccumulateTime > 0.0f ? fAccumulateTime : 1e-6f;
    m_kFrame.ShowFrame(1, true);
    m_ucBusy = 1;
    m_kFrame.EnableOk(false);
}

void CAppItemUpgradeSystem::Update(float fAccumulateTime, float /*fDeltaTime*/)
{
    // The next interval counts from the current time, so a long pause between calls gives one tick
    // and not several.
    if (m_fStartTime != 0.0f && fAccumulateTime - m_fStartTime > TICK_SECONDS)
    {
        const std::int32_t iTick = m_iTicks;
        m_iTicks = iTick + 1;
        m_kFrame.ShowFrame(iTick % 4 + 1, false);
        const std::int32_t iShown = (iTick + 1) % 4 + 1;
        m_kFrame.ShowFrame(iShown, true);
        m_fStartTime = fAccumulateTime;
        if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
            pkHost->PlaySound(TICK_SOUND);
        // Execute shows frame 1, and the ticks then show 2, 3, 4, 1, 2. The fifth tick meets both
        // conditions, so the request goes out after one full cycle, about five intervals after the
        // start.
        if (m_iTicks > 4 && iShown == 2)
        {
            m_kFrame.ShowFrame(2, false);
            m_iTicks = 0;
            // Set to zero before sending, so the run is over whatever SendRequest does and later
            // calls do not tick again.
            m_fStartTime = 0.0f;
            SendRequest();
        }
        if (m_ucBusy)
            m_kFrame.EnableOk(false);
    }
    // The failure animation is polled until it stops playing, then hidden and its pointer dropped.
    if (m_pkFailAnimation && m_pkFailAnimation->GetPlayState() != UIAnimationImage::PLAYING)
    {
        m_pkFailAnimation->SetShow(false);
        m_pkFailAnimation = nullptr;
    }
}

void CAppItemUpgradeSystem::SendRequest()
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    if (!IsReady())
    {
        UpgradeMessage("ITEMUPGRADE_NOT_READY");
        // Nothing goes out, so no answer will end the attempt.
        m_ucBusy = 0;
        return;
    }
    std::uint8_t aucRequest[CAppItemUpgradeRequest::SIZE];
    m_kRequest.Write(aucRequest);
    // If nothing was sent the window is freed at once. After a successful send m_ucBusy stays set,
    // so the slots remain locked and Update keeps OK disabled.
    if (!pkHost || !pkHost->SendItemUpgrade(aucRequest))
        m_ucBusy = 0;
}
