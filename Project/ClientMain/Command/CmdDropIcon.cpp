#include "CmdDropIcon.h"

#include <cstdio>

#include "AppItemKind.h"
#include "CAppDockShipInfo.h"
#include "CAppDockSystem.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppPetCommandBar.h"
#include "CAppQuickSlotSystem.h"
#include "CAppSkillList.h"
#include "CAppSkillWindow.h"
#include "CAppSocialActionSystem.h"

namespace
{
// A number that fits a slot or position; anything else becomes NO_SLOT, which the bar ignores.
uint16_t DropSlotNumber(std::int32_t iValue)
{
    return iValue >= 0 && iValue < 0xFFFF ? static_cast<uint16_t>(iValue) : CAppQuickSlotSystem::NO_SLOT;
}

// The bag slot of the first bag item of the shell type whose index is the linked shell's; NO_SLOT without one.
uint16_t LinkedShellSlot(const CAppInventorySystem& kInven)
{
    for (uint16_t usSlot = 0; usSlot < CAppInventorySystem::BAG_SLOT_CNT; ++usSlot)
    {
        const CAppItemBase* pkItem = kInven.GetBagItem(usSlot);
        if (pkItem && pkItem->GetItemType() == item_tbl_shell && pkItem->GetItemIndex() == kInven.GetShellLink())
            return usSlot;
    }
    return CAppQuickSlotSystem::NO_SLOT;
}
} // namespace

bool CmdDropIcon::SetArgument(const char* pcArgument)
{
    m_iSourceKind = m_iSourceSlot = m_iTargetKind = m_iTargetSlot = -1;
    if (!pcArgument)
        return false;
    std::sscanf(pcArgument, "%d,%d,%d,%d", &m_iSourceKind, &m_iSourceSlot, &m_iTargetKind, &m_iTargetSlot);
    return true;
}

std::int32_t CmdDropIcon::Execute()
{
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer();
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    const uint16_t usSource = DropSlotNumber(m_iSourceSlot);
    const uint16_t usTarget = DropSlotNumber(m_iTargetSlot);
    if (m_iSourceKind == KIND_PET_SKILL && m_iTargetKind == KIND_WORLD)
    {
        if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
            pkWindow->ConfirmDropPetSkill(m_iSourceSlot);
        return 0;
    }
    if (m_iSourceKind == KIND_DOCK_INVEN)
    {
        if (CAppDockSystem* pkDock = CAppDockSystem::GetInstancePointer())
        {
            if (m_iTargetKind == KIND_DOCK_INVEN)
                pkDock->SwapInvenSlots(m_iSourceSlot, m_iTargetSlot);
            else if (m_iTargetKind == KIND_DOCK_EQUIP)
                pkDock->DropOnPartSlot(m_iSourceSlot, m_iTargetSlot);
        }
        return 0;
    }
    if (m_iSourceKind == KIND_DOCK_SHIP)
    {
        if (CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstancePointer(); pkInfo && m_iTargetKind == KIND_WORLD)
            pkInfo->RemoveSlotItem(m_iSourceSlot);
        return 0;
    }
    if (!pkBar)
        return 0;
    if (m_iSourceKind == KIND_QUICKSLOT)
    {
        if (m_iTargetKind == KIND_WORLD)
            pkBar->ClearSlotOnBar(usSource);
        else if (m_iTargetKind == KIND_QUICKSLOT)
            pkBar->SwapSlots(usSource, usTarget);
        return 0;
    }
    if (m_iTargetKind != KIND_QUICKSLOT)
        return 0;
    switch (m_iSourceKind)
    {
    case KIND_BAG:
        pkBar->RegisterBagItem(usSource, usTarget);
        break;
    case KIND_EQUIP:
        if (m_iSourceSlot >= 0 && m_iSourceSlot < CAppInventorySystem::EQUIP_SLOT_CNT)
            pkBar->RegisterEquippedItem(m_iSourceSlot, usTarget);
        break;
    case KIND_SHELL:
        if (const uint16_t usShell = pkInven ? LinkedShellSlot(*pkInven) : CAppQuickSlotSystem::NO_SLOT;
            usShell != CAppQuickSlotSystem::NO_SLOT)
            pkBar->RegisterBagItem(usShell, usTarget);
        break;
    case KIND_SKILL:
    {
        CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
        CAppSkillList* pkList = pkWindow ? pkWindow->GetCurrentSkillList() : nullptr;
        if (CAppSkillObjectBase* pkSkill = pkList ? pkList->GetAt(m_iSourceSlot) : nullptr)
            pkBar->RegisterSkill(pkSkill, pkBar->GetSlotIndex(usTarget));
        break;
    }
    case KIND_BONUS_SKILL:
        pkBar->RegisterBonusSkill(pkBar->GetSlotIndex(usTarget));
        break;
    case KIND_SOCIAL_ACTION:
        if (CAppSocialActionSystem* pkActions = CAppSocialActionSystem::GetInstancePointer())
            pkActions->AssignToQuickSlot(m_iSourceSlot, usTarget);
        break;
    case KIND_COMMAND_BAR:
    case KIND_PET_SKILL:
        // A pet skill slot 0-4 is the command bar's action 11-15.
        if (CAppPetCommandBar* pkCommands = CAppPetCommandBar::GetInstancePointer())
            pkCommands->PlaceInQuickSlot(m_iSourceKind == KIND_PET_SKILL && m_iSourceSlot >= 0 && m_iSourceSlot <= 4
                                             ? m_iSourceSlot + 11
                                             : m_iSourceSlot,
                                         usTarget);
        break;
    default:
        break;
    }
    return 0;
}
