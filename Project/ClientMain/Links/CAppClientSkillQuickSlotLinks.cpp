/*
 * Connects skills with the quick-slot bar: finds, clears and sets a skill's slot, and forwards
 * changes in how its icon looks. Slot numbers are signed 32-bit on the skill side and unsigned
 * 16-bit on the bar's, so the methods convert between them and check the range where a number
 * comes in. Without a bar, lookups report no slot and the other bar calls do nothing.
 */
#include "CAppClientSkillQuickSlotLinks.h"

#include "CAppInventorySystem.h"
#include "CAppLinkObjectBase.h"
#include "CAppQuickSlotSystem.h"
#include "CAppSkillObjectBase.h"

int32_t CAppClientSkillQuickSlotLinks::FindQuickSlotOf(const CAppSkillObjectBase* pkSkill)
{
    const CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer();
    const uint16_t usSlot = pkBar ? pkBar->FindSkillSlot(pkSkill) : CAppQuickSlotSystem::NO_SLOT;
    // The bar and the skill code each have their own value for no slot, and a missing bar takes
    // the same path as a skill that is on none.
    return usSlot == CAppQuickSlotSystem::NO_SLOT ? NO_QUICK_SLOT : usSlot;
}

// The skill list takes its links off while it rebuilds a skill and puts them back after: no requests.
void CAppClientSkillQuickSlotLinks::ClearQuickSlot(int32_t iSlot)
{
    // The sign is tested before the cast, as -1 would turn into slot 65535.
    if (CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer(); pkBar && iSlot >= 0)
        pkBar->SetSlot(static_cast<uint16_t>(iSlot), nullptr);
}

void CAppClientSkillQuickSlotLinks::LinkQuickSlot(int32_t iSlot, CAppSkillObjectBase* pkSkill)
{
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer();
    // All checks come before CreateAndAddLink, so no link is created when there is no valid slot
    // to hold it.
    if (pkBar && pkSkill && iSlot >= 0 && iSlot < CAppQuickSlotSystem::SLOT_CNT)
        pkBar->SetSlot(static_cast<uint16_t>(iSlot), pkSkill->CreateAndAddLink());
}

void CAppClientSkillQuickSlotLinks::ShowSkillOnQuickSlots(QuickSlotSkillState eState,
                                                          const CAppSkillObjectBase* pkSkill, bool bOn, float fTotal)
{
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer();
    if (!pkBar)
        return;
    // Which arguments count depends on the state: bOn matters for toggled and selected only,
    // fTotal for eCooldownAll only, and pkSkill for all but eCooldownAll.
    switch (eState)
    {
    case QuickSlotSkillState::eCooldown:
        pkBar->SetSkillCooldown(pkSkill);
        break;
    case QuickSlotSkillState::eCooldownAll:
        pkBar->SetSkillCooldownAll(fTotal);
        break;
    case QuickSlotSkillState::eToggled:
        pkBar->SetSkillToggled(pkSkill, bOn);
        break;
    case QuickSlotSkillState::eSelected:
        pkBar->SetSkillSelected(pkSkill, bOn);
        break;
    case QuickSlotSkillState::eUsable:
        pkBar->SetSkillUsable(pkSkill);
        break;
    }
}

void CAppClientSkillQuickSlotLinks::RefreshQuickSlotTints()
{
    if (CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer())
        pkBar->RefreshSkillColors();
}

void CAppClientSkillQuickSlotLinks::RefreshInventoryAndQuickSlots()
{
    // The inventory refreshes once at the next frame however many skills a message batch teaches.
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        pkInven->RequestRefreshAll();
    // The bar, unlike the inventory, is told to refresh on each call.
    if (CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer())
        pkBar->RefreshSlots();
}
