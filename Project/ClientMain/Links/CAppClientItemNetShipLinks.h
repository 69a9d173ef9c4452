// CAppClientItemNetShipLinks: the client's answers to CAppItemNetShipServices: the ship's energy and statistics go to
// the ship status window, the sea state's level to the sea scene; the ship slot's level is not built yet and answers
// through the list of unanswered services. Installed with the other item links (CAppClientItemNetLinks::Install) while
// the game's singletons exist. Main thread only.
#pragma once

#include "CAppItemNetServices.h"

class CAppClientItemNetShipLinks final : public CAppItemNetShipServices
{
public:
    // The ship status window: the selected slot, energy, the statistic table.
    std::int32_t GetCurrentShipSlot() override;
    void SetShipHP(std::uint8_t ucSlot, std::uint32_t uiA, std::uint32_t uiB) override;
    void SetShipStat(std::uint32_t uiIndex, std::uint32_t uiValue) override;
    void RefreshShipStats() override;
    // The sea state's level reaches the current scene when it is the sea's.
    void SetSeaState(std::uint32_t uiState, std::uint8_t ucDayTime) override;
    void SetShipDurability(std::int32_t iSlot, std::uint32_t uiValue) override;
};
