// CAppInventorySystem: the bag's views and the icons the inventory window shows.
#include "CAppInventorySystem.h"

#include "AppItemKind.h"
#include "CAppIconData.h"
#include "CAppItemBase.h"
#include "CAppItemClasses.h"
#include "UICheckButton.h"

// The new view's index is one below the raised count: going from 1 to 2 opens view 1. At VIEW_CNT
// the call does nothing.
void CAppInventorySystem::OpenNextView()
{
    if (m_ucOpenViewCount >= VIEW_CNT)
        return;
    ++m_ucOpenViewCount;
    const int32_t iView = m_ucOpenViewCount - 1;
    if (m_apkTabButtons[iView])
        m_apkTabButtons[iView]->SetShow(true);
    SetViewChecked(iView, true);
    // SetViewChecked keeps the observer quiet, so the window has to be shown explicitly.
    if (m_ucOpenMode)
        ShowViewByIndex(iView, true);
}

// Limits the count to the bag's capacity, publishes it, and then enables the cells to match. The
// number of open views is not changed here.
void CAppInventorySystem::SetBagSlotCount(uint8_t ucCount)
{
    m_ucBagSlotCount = ucCount > BAG_SLOT_CNT ? static_cast<uint8_t>(BAG_SLOT_CNT) : ucCount;
    if (m_pkMaxSlotCount)
        m_pkMaxSlotCount->SetIntValue(m_ucBagSlotCount);
    // With no open view the index is -1, which SetViewChecked and ShowViewByIndex both reject.
    SetViewChecked(m_ucOpenViewCount - 1, true);
    if (m_ucOpenMode)
        ShowViewByIndex(m_ucOpenViewCount - 1, true);
    EnableBagCells(m_ucOpenMode != 0);
}

// Tells whether a cell lies within the usable slots. With one window only view 0 has cells, and
// they are counted from the current page's first slot.
bool CAppInventorySystem::IsBagCellEnabled(int32_t iView, int32_t iCell) const
{
    if (iView < 0 || iView >= VIEW_CNT || iCell < 0 || iCell >= VIEW_SLOT_CNT)
        return false;
    if (m_ucOpenMode)
        return iView * VIEW_SLOT_CNT + iCell < m_ucBagSlotCount;
    return iView == 0 && iCell < m_ucBagSlotCount - m_iCurrentPage * VIEW_SLOT_CNT;
}

// In one-window mode the old tab is unchecked while m_iCurrentPage still names it; then the new
// tab is checked and the cells are enabled for the new page. With several windows only the page
// number changes and the icons are refreshed.
void CAppInventorySystem::SelectPage(int32_t iPage)
{
    if (iPage < 0 || iPage >= VIEW_CNT)
        return;
    if (!m_ucOpenMode && iPage != m_iCurrentPage)
        SetViewChecked(m_iCurrentPage, false);
    m_iCurrentPage = iPage;
    if (!m_ucOpenMode)
    {
        SetViewChecked(iPage, true);
        EnableBagCells(false);
    }
    RefreshBagSlots();
}

void CAppInventorySystem::BeginServiceView()
{
    // Only the first begin records the page, so a repeated call cannot replace the page to return
    // to with one chosen during the service.
    if (!m_ucServiceView)
        m_iServiceViewPage = m_iCurrentPage;
    m_ucServiceView = 1;
}

// Does nothing without a matching begin. Otherwise it goes back to the recorded page, and skips
// the selection if that page is still current.
void CAppInventorySystem::EndServiceView()
{
    if (!m_ucServiceView)
        return;
    m_ucServiceView = 0;
    if (m_iServiceViewPage != m_iCurrentPage)
        SelectPage(m_iServiceViewPage);
}

bool CAppInventorySystem::IsViewChecked(int32_t iView) const
{
    return iView >= 0 && iView < VIEW_CNT && m_abViewChecked[iView];
}

void CAppInventorySystem::SetViewChecked(int32_t iView, bool bChecked)
{
    if (iView < 0 || iView >= VIEW_CNT)
        return;
    // Stored here directly, because the observer's handler returns early while the check is being
    // written.
    m_abViewChecked[iView] = bChecked;
    // The observers take only the player's clicks.
    const bool bWasWriting = m_bWritingChecks;
    m_bWritingChecks = true;
    if (m_apkViewChecks[iView])
        m_apkViewChecks[iView]->SetBoolValue(bChecked);
    // Restoring the former value instead of writing false keeps the guard up for an outer write if
    // calls are nested.
    m_bWritingChecks = bWasWriting;
}

void CAppInventorySystem::UncheckViewButton(int32_t iView)
{
    SetViewChecked(iView, false);
    ShowViewByIndex(iView, false);
}

// Tells whether a bag item is the one currently linked, which RefreshBagSlot turns into the icon's
// mark. Bullets and bait must match both kind and index, while shells and consumables each compare
// with a single link. The item must not be null.
bool CAppInventorySystem::IsLinkedInBag(const CAppItemBase* pkItem) const
{
    const int32_t iKind = pkItem->GetItemType();
    const int16_t sIndex = static_cast<int16_t>(pkItem->GetItemIndex());
    if (iKind == item_tbl_bullet || iKind == item_tbl_bait)
    {
        for (const AmmoLink& kLink : m_akAmmoLinks)
        {
            if (kLink.m_iKind == iKind && kLink.m_sIndex == sIndex)
                return true;
        }
        return false;
    }
    if (iKind == item_tbl_shell)
        return pkItem->GetItemIndex() == m_usShellLink;
    if (iKind == item_tbl_consume)
        return sIndex == m_sCrewItem;
    return false;
}

void CAppInventorySystem::RefreshBagSlot(uint16_t usSlot)
{
    if (!m_pkBagIcons || usSlot >= BAG_SLOT_CNT)
        return;
    CAppItemBase* pkItem = m_apkBag[usSlot];
    if (!pkItem)
    {
        // An emptied slot loses its icon; the check avoids a removal where there is none.
        if (m_pkBagIcons->GetAt(usSlot))
            m_pkBagIcons->RemoveAt(usSlot);
        return;
    }
    CAppIconData* pkIcon = pkItem->CreateIcon();
    // When no icon can be made, the slot keeps whatever it showed before.
    if (!pkIcon)
        return;
    pkIcon->SetBlocked(IsItemInUse(pkItem->GetSerial()));
    const int32_t iKind = pkItem->GetItemType();
    const int32_t iGroup = pkItem->GetCooldownGroup();
    // Groups outside the table come from record data: they show no cooldown.
    if (NiIsKindOf(CAppItemConsume::ms_kTypeRecord, pkItem) && iKind != item_tbl_shell && iKind != item_tbl_bullet &&
        CAppItemCooldownTable::IsValidGroup(iGroup) && !m_kCooldowns.IsReady(iGroup))
        pkIcon->SetCoolTime(m_kCooldowns.GetDuration(iGroup), m_kCooldowns.GetElapsed(iGroup));
    pkIcon->SetMarked(IsLinkedInBag(pkItem));
    pkIcon->SetMaskKind(pkItem->GetExpiryState());
    // The list takes the icon over only when SetAt succeeds, so a refused one is still ours to
    // delete.
    if (!m_pkBagIcons->SetAt(usSlot, pkIcon))
        delete pkIcon;
}

void CAppInventorySystem::RefreshBagSlots()
{
    uint32_t uiUsed = 0;
    for (uint16_t i = 0; i < BAG_SLOT_CNT; ++i)
    {
        RefreshBagSlot(i);
        // Counts icons rather than items, and must follow the slot's refresh to see the new state.
        // Without an icon list the total is 0.
        uiUsed += m_pkBagIcons && m_pkBagIcons->GetAt(i) ? 1 : 0;
    }
    if (m_pkUseSlotCount)
        m_pkUseSlotCount->SetIntValue(uiUsed);
    RefreshBagHighlights();
}

void CAppInventorySystem::RefreshEquipSlots()
{
    RefreshEquipIcons();
    RefreshAccessoryIcons();
    RefreshPetIcon();
}

void CAppInventorySystem::RefreshAll()
{
    RefreshEquipIcons();
    RefreshBagSlots();
    RefreshAccessoryIcons();
    RefreshPetIcon();
}

// List 0 is the bag and list 1 the equipment; other numbers give null. The index is passed on
// without a check here.
CAppIconData* CAppInventorySystem::GetSlotIcon(int32_t iList, uint16_t usIndex) const
{
    if (iList == 0)
        return m_pkBagIcons ? m_pkBagIcons->GetAt(usIndex) : nullptr;
    if (iList == 1)
        return m_pkEquipIcons ? m_pkEquipIcons->GetAt(usIndex) : nullptr;
    return nullptr;
}

void CAppInventorySystem::Update(float fTime, float fDelta)
{
    if (m_bRefreshAllPending)
    {
        // Cleared before the refresh, so a request raised while RefreshAll runs survives until the
        // next frame. Several requests between two frames cost one refresh.
        m_bRefreshAllPending = false;
        RefreshAll();
    }
    for (CAppItemBase* pkItem : m_apkBag)
    {
        if (pkItem)
            pkItem->Update(fTime, fDelta);
    }
    UpdatePreviewCamera();
    m_kCooldowns.Advance(fDelta);
    if (m_pkBagIcons)
        m_pkBagIcons->Update(fTime, fDelta);
}

// Notifies the icon of each bag slot holding a consumable of the same type and index, including
// the given item's own slot if it is in the bag.
void CAppInventorySystem::FlashSameConsumables(const CAppItemBase* pkItem)
{
    if (!pkItem || !m_pkBagIcons)
        return;
    for (uint16_t i = 0; i < BAG_SLOT_CNT; ++i)
    {
        const CAppItemBase* pkBagItem = m_apkBag[i];
        if (pkBagItem && NiIsKindOf(CAppItemConsume::ms_kTypeRecord, pkBagItem) &&
            pkBagItem->GetItemType() == pkItem->GetItemType() && pkBagItem->GetItemIndex() == pkItem->GetItemIndex())
            m_pkBagIcons->Notify(3, i, nullptr);
    }
}
