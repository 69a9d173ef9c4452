/*
 * Carries the avatar's levels, stats, name and points into the character status window and lets
 * the tutorials react to level and item changes. The window is the one store of the levels:
 * OnLevelUp writes there, and the tutorial calls read both levels back from it. Systems fetched
 * through GetInstancePointer may be absent, and the call then does nothing for them; the result of
 * GetInstance is used directly. No state is kept in the class.
 */
#include "CAppClientItemNetCharacterLinks.h"

#include "CAppCharacterStatusWindow.h"
#include "CAppClosestEnemyTargeting.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppMsgReader.h"
#include "CAppSocialActionSystem.h"
#include "CAppTutorialSystem.h"

void CAppClientItemNetCharacterLinks::ShowRandomSocialAction(std::int32_t iAction)
{
    if (CAppSocialActionSystem* pkActions = CAppSocialActionSystem::GetInstancePointer())
        pkActions->PerformAction(iAction);
}

void CAppClientItemNetCharacterLinks::SetExperience(std::uint32_t uiKind, double dExperience)
{
    CAppCharacterStatusWindow::GetInstance()->SetExperience(static_cast<std::int32_t>(uiKind), dExperience);
}

void CAppClientItemNetCharacterLinks::OnLevelUp(std::uint8_t ucKind, std::uint8_t ucLevel)
{
    CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstance();
    // The level is stored first because the tutorial calls below read it back from the window; the
    // other way round they would work with the old one. Only the level of ucKind arrives as an
    // argument, so the other has to come from the window anyway.
    pkStatus->SetLevel(ucKind, ucLevel);
    // The tutorials the new levels admit (armed at the next map entry), then the level event.
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
    {
        pkTutorial->RebuildEligible(pkStatus->GetLevel(0), pkStatus->GetLevel(1));
        pkTutorial->OnLevelEvent(pkStatus->GetLevel(0), pkStatus->GetLevel(1));
    }
}

void CAppClientItemNetCharacterLinks::OnTutorialItemUse(std::uint8_t ucInvenIndex)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    // The event carries the item's code, not its inventory index, so the item must still be in the
    // inventory when this runs. An index that finds no item raises no event.
    const CAppItemBase* pkItem = pkInventory ? pkInventory->FindItemByInvenIndex(ucInvenIndex) : nullptr;
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer(); pkTutorial && pkItem)
        pkTutorial->OnItemEvent(0, pkItem->GetItemCode());
}

void CAppClientItemNetCharacterLinks::SetCurrentHP(std::int32_t iHP)
{
    CAppCharacterStatusWindow::GetInstance()->SetHP(iHP);
}

void CAppClientItemNetCharacterLinks::SetCurrentACT(std::int32_t iACT)
{
    CAppCharacterStatusWindow::GetInstance()->SetACT(iACT);
}

void CAppClientItemNetCharacterLinks::SetStat(std::uint32_t uiIndex, std::uint32_t uiValue)
{
    // The index is unsigned, so this one comparison bounds it on both sides: a -1 that arrives as
    // 0xFFFFFFFF fails it just as STAT_COUNT itself does. An index out of range is dropped without
    // a message.
    if (uiIndex < static_cast<std::uint32_t>(CAppCharacterStatusWindow::STAT_COUNT))
        CAppCharacterStatusWindow::GetInstance()->SetStat(static_cast<std::int32_t>(uiIndex),
                                                          static_cast<std::int32_t>(uiValue));
}

void CAppClientItemNetCharacterLinks::RefreshStats()
{
    CAppCharacterStatusWindow::GetInstance()->RefreshStats();
}

void CAppClientItemNetCharacterLinks::SetCharStats(const char* pcRecord, std::uint32_t uiSize)
{
    // Eight base stats, STR to BAL.
    CAppMsgReader kReader(pcRecord, uiSize);
    std::uint16_t ausStats[8] = {};
    for (std::uint16_t& usStat : ausStats)
        kReader.U16(usStat);
    // One test after the loop covers the eight reads. A record that runs short, say 10 of the 16
    // bytes needed, changes nothing in the window instead of updating only the first five stats.
    if (!kReader.Failed())
        CAppCharacterStatusWindow::GetInstance()->SetBaseStats(ausStats);
}

void CAppClientItemNetCharacterLinks::SetCharValue(std::uint32_t uiValue)
{
    CAppCharacterStatusWindow::GetInstance()->SetInitStatusPointValue(uiValue);
}

void CAppClientItemNetCharacterLinks::SetStatusPoints(std::uint16_t usPoints)
{
    CAppCharacterStatusWindow::GetInstance()->SetStatusPoint(usPoints);
}

void CAppClientItemNetCharacterLinks::SetAvatarName(const char* pcName)
{
    CAppCharacterStatusWindow::GetInstance()->SetName(pcName);
}

void CAppClientItemNetCharacterLinks::SetAvatarFeature(std::uint32_t uiClassWord)
{
    CAppCharacterStatusWindow::GetInstance()->SetFeature(uiClassWord);
}

void CAppClientItemNetCharacterLinks::ResetClosestEnemyCycle()
{
    CAppClosestEnemyTargeting::GetInstance()->ResetCycle();
}

// The tutorials the character's land and sea levels admit.
void CAppClientItemNetCharacterLinks::RefreshQuestLevelLists()
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer();
    // Only the eligible lists are rebuilt; the level event that OnLevelUp raises is left out,
    // since no level has changed here.
    if (pkStatus && pkTutorial)
        pkTutorial->RebuildEligible(pkStatus->GetLevel(0), pkStatus->GetLevel(1));
}
