// CAppShipStatusWindow: the player's fleet as the ship windows show it: up to ten ship slots (the ones the server
// opened), the ship data of each, the selected slot and its crew condition. The ship messages fill it; the port,
// dock and sea windows read it. Drawing joins with the ship windows.
//
// Created on first use. Main thread. Slots outside 0-9 are ignored on write and read as empty.
#pragma once

#include <cstdint>
#include <vector>

#include "AppSingletonBase.h"
#include "CAppShipData.h"
#include "NiRefPtr.h"

class CAppShipStatusWindow : public AppSingletonBase<CAppShipStatusWindow>
{
public:
    static constexpr int32_t SLOT_COUNT = 10;
    static constexpr uint8_t NO_SLOT = 255;

    CAppShipStatusWindow();
    ~CAppShipStatusWindow() override;
    static CAppShipStatusWindow* GetInstance();

    // One more ship slot usable (at most ten); the new number of usable slots.
    int32_t OpenNextSlot();
    int32_t GetOpenSlotCount() const { return m_iOpenSlots; }

    // The slot's ship data, made on first use (null for a slot outside 0-9).
    CAppShipData* GetOrCreateShip(int32_t iSlot);
    CAppShipData* GetShip(int32_t iSlot) const;
    // The slot shows its ship; RemoveShip forgets it (and the selection when it was selected).
    void ShowShip(int32_t iSlot);
    void RemoveShip(int32_t iSlot);
    bool IsShown(int32_t iSlot) const;
    // Selects the first shown slot with a ship; none when there is no ship.
    void ShowFirstShip();
    void SelectShip(int32_t iSlot);
    uint8_t GetSelectedSlot() const { return m_ucSelected; }
    CAppShipData* GetCurrentShip() const { return GetShip(m_ucSelected); }
    // True when some slot holds a ship with a body part.
    bool HasShipWithHull() const;

    // The current ship's crew and its condition.
    void SetCrew(uint16_t usCrew);
    void SetCrewCondition(int32_t iCondition) { m_iCrewCondition = iCondition; }
    int32_t GetCrewCondition() const { return m_iCrewCondition; }

    void SetCurrentDurability(int32_t iSlot, int32_t iValue);
    void SetRPDurability(int32_t iSlot, int32_t iValue);
    void SetMaxDurability(int32_t iSlot, int32_t iValue);
    // The selected ship's durability and energy displays cleared.
    void ClearGauges();

    // The inventory item of the serial fitted to the slot's ship: noted here until the inventory places it.
    void EquipPart(int32_t iSlot, uint16_t usSerial);
    const std::vector<uint16_t>& GetFittedSerials() const { return m_kFittedSerials; }
    // The part of the serial taken off the slot's ship into the inventory position: its part slot empties.
    void DisjointPart(int32_t iSlot, uint16_t usSerial, uint16_t usPosition, uint16_t usItem, int32_t iPartSlot);

private:
    NiRefPtr<CAppShipData> m_aspShips[SLOT_COUNT];
    bool m_abShown[SLOT_COUNT] = {};
    int32_t m_iOpenSlots = 0;
    uint8_t m_ucSelected = NO_SLOT;
    int32_t m_iCrewCondition = 0;
    std::vector<uint16_t> m_kFittedSerials;
};
