// CAppItemNetShipServices: what the parameter, item, ground item, item use and item link families ask of the ship
// status window and the sea. Every operation is pure: the client answers them with its item link of this topic
// (Links/CAppClientItemNetShipLinks), installed with the other item links at start-up; its start-up check names the
// topic when it is missing (GetMissingItemNetServices). While nothing is installed (a library's own test, a tool) a
// neutral stand-in answers and says so once in the debug log; tests derive their doubles from
// CAppItemNetShipServicesStub of the network test support. Main thread: handlers run inside the network manager's
// update.
#pragma once

#include <cstdint>

class CAppItemNetShipServices
{
public:
    virtual ~CAppItemNetShipServices();
    // The installed implementation, or the stand-in; never null.
    static CAppItemNetShipServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppItemNetShipServices* pkServices);
    static bool IsInstalled();

    // The ship status window and the sea.
    virtual std::int32_t GetCurrentShipSlot() = 0;
    virtual void SetShipHP(std::uint8_t ucSlot, std::uint32_t uiA, std::uint32_t uiB) = 0;
    // A sea level-up's value (the first of the message) as the durability of the ship in the slot.
    virtual void SetShipDurability(std::int32_t iSlot, std::uint32_t uiValue) = 0;
    virtual void SetShipStat(std::uint32_t uiIndex, std::uint32_t uiValue) = 0;
    virtual void RefreshShipStats() = 0;
    // At sea: the sea state ((day-time byte << 16) | value) and its day-time byte.
    virtual void SetSeaState(std::uint32_t uiState, std::uint8_t ucDayTime) = 0;
};
