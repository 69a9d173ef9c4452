/*
 * Carries the item families' ship and sea values into the ship status window, and the day time
 * into the ocean scene. The window keeps energy, statistics, durability and sail days; the ocean
 * system is told to refresh its cannon range whenever the statistics are refreshed.
 */
#include "CAppClientItemNetShipLinks.h"

#include "CAppFrameTimer.h"
#include "CAppOceanSystem.h"
#include "CAppSceneManager.h"
#include "CAppSceneOcean.h"
#include "CAppShipStatusWindow.h"

void CAppClientItemNetShipLinks::SetSeaState(std::uint32_t uiState, std::uint8_t ucDayTime)
{
    // The day time is kept with its arrival as the base an ocean entered later starts its light from.
    CAppSceneOcean::SetDayTimeBase(ucDayTime, CAppFrameTimer::GetGlobal().GetAccumTime());
    // The state value is what the window takes as its sail days; only the day time goes to the
    // scene.
    CAppShipStatusWindow::GetInstance()->SetSailDays(static_cast<std::int32_t>(uiState));
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    // The cast gives null when there is no scene or the current one is not the ocean; then only
    // the base stored above takes effect.
    if (auto* pkOcean = NiCastTo<CAppSceneOcean>(pkScenes ? pkScenes->GetCurrentScene() : nullptr))
        pkOcean->ApplyDayTime(ucDayTime);
}

std::int32_t CAppClientItemNetShipLinks::GetCurrentShipSlot()
{
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    // NO_SLOT covers the time before the window exists.
    return pkFleet ? pkFleet->GetSelectedSlot() : CAppShipStatusWindow::NO_SLOT;
}

void CAppClientItemNetShipLinks::SetShipHP(std::uint8_t ucSlot, std::uint32_t uiA, std::uint32_t uiB)
{
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    pkFleet->SetEnergy(ucSlot, static_cast<std::int32_t>(uiA));
    // The energy is set for the given slot, but the maximum is passed without one.
    pkFleet->SetMaxEnergy(static_cast<std::int32_t>(uiB));
}

void CAppClientItemNetShipLinks::SetShipStat(std::uint32_t uiIndex, std::uint32_t uiValue)
{
    // The range is checked while the index is still unsigned, so 0xFFFFFFFF is dropped here
    // instead of reaching the window as -1.
    if (uiIndex < static_cast<std::uint32_t>(CAppShipStatusWindow::STAT_COUNT))
        CAppShipStatusWindow::GetInstance()->SetShipStat(static_cast<std::int32_t>(uiIndex),
                                                         static_cast<std::int32_t>(uiValue));
}

void CAppClientItemNetShipLinks::RefreshShipStats()
{
    CAppShipStatusWindow::GetInstance()->RefreshShipStats();
    if (CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer())
        pkOcean->RefreshCannonRange();
}

// A sea level-up's value is the slot's durability; the window shows it when the slot is the selected one.
void CAppClientItemNetShipLinks::SetShipDurability(std::int32_t iSlot, std::uint32_t uiValue)
{
    CAppShipStatusWindow::GetInstance()->SetDurability(iSlot, static_cast<std::int32_t>(uiValue));
}
