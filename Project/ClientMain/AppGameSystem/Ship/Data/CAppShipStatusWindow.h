// CAppShipStatusWindow: the player's fleet as the ship windows show it: up to ten ship slots (the ones the server
// opened), the ship data of each, the selected slot and its crew condition, and the selected ship's values as the
// ship information window shows them ("DID_SHIP_...": durability, repair points and energy with their warning
// colours, speeds, resistances, the 37-entry statistic table and the two combo pages). The ship messages fill it;
// the port, dock and sea windows read it.
//
// Created on first use. Main thread. Slots outside 0-9 and statistic indexes outside 0-36 are ignored on write and
// read as empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"
#include "CAppShipData.h"
#include "NiRefPtr.h"

class CAppIconData;

class CAppShipStatusWindow : public AppSingletonBase<CAppShipStatusWindow>
{
public:
    static constexpr int32_t SLOT_COUNT = 10;
    static constexpr uint8_t NO_SLOT = 255;
    static constexpr int32_t STAT_COUNT = 37;
    static constexpr int32_t PAGE_COUNT = 4;
    // The colour of a gauge value: red when the maximum is non-zero and the value is at most the given percent of
    // it, else white.
    struct Colour
    {
        float m_fR, m_fG, m_fB, m_fA;
        bool operator==(const Colour& kOther) const
        {
            return m_fR == kOther.m_fR && m_fG == kOther.m_fG && m_fB == kOther.m_fB && m_fA == kOther.m_fA;
        }
    };
    static Colour Warning(int32_t iMaximum, int32_t iValue, int32_t iPercent);

    CAppShipStatusWindow();
    ~CAppShipStatusWindow() override;
    static CAppShipStatusWindow* GetInstance();

    // One more ship slot usable (at most ten); the new number of usable slots.
    int32_t OpenNextSlot();
    int32_t GetOpenSlotCount() const { return m_iOpenSlots; }
    // Every ship forgotten, no selection, and that many slots usable (at most ten): the fleet download starts so.
    void ResetSlots(int32_t iOpenSlots);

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

    // Owned slots (they are opened from slot 0 up), those holding a ship, the first of those (255 without).
    int32_t GetShipCount() const { return m_iOpenSlots; }
    int32_t GetUsableShipCount() const;
    uint8_t GetFirstShipSlot() const;
    // A slot outside 0-9, not owned, or owned without a ship.
    bool IsSlotWithoutShip(int32_t iSlot) const;
    // The icon the ship lists show for the slot: locked while not owned, empty, or the ship's hull (the caller
    // owns it).
    CAppIconData* CreateSlotIcon(int32_t iSlot) const;

    // The current ship's crew and its condition (6, no crew, without a ship or crew).
    void SetCrew(uint16_t usCrew);
    void SetCrewCondition(int32_t iCondition);
    int32_t GetCrewCondition() const;

    // The selected ship's gauges as shown: durability (clamped to 0..maximum, red at 10% or less), repair points
    // with the damage text (at most 50%, red from 50%), energy (red at 10% or less) and the gauge texts.
    void SetDurability(int32_t iSlot, int32_t iValue);
    void SetShownMaxDurability(int32_t iValue);
    void SetRepairPoints(int32_t iSlot, int32_t iValue);
    void SetEnergy(int32_t iSlot, int32_t iValue);
    void SetMaxEnergy(int32_t iValue);
    int32_t GetLastDurability() const { return m_iLastDurability; }

    // The statistic table of the selected ship; RefreshShipStats shows it (speeds, turning, resistances, combo).
    void SetShipStat(int32_t iIndex, int32_t iValue);
    int32_t GetShipStat(int32_t iIndex) const;
    void RefreshShipStats();
    // Side 0 left, 1 right: the next combo page (0 after 3); RefreshCombo writes both sides' titles and values.
    void CyclePage(int32_t iSide);
    int32_t GetPage(int32_t iSide) const;
    void RefreshCombo();
    // The shown values back to zero; ResetIfNoShip also forgets the selection when no slot holds a ship.
    void ResetWindow();
    void ResetIfNoShip();

    void SetCurrentDurability(int32_t iSlot, int32_t iValue);
    void SetRPDurability(int32_t iSlot, int32_t iValue);
    void SetMaxDurability(int32_t iSlot, int32_t iValue);
    // The selected ship's durability and energy displays cleared.
    void ClearGauges();

    // The speed block: the top speed of the sailing world ("DID_SHIPMAXSPEED"; the avatar ship sets 2000 at sea and
    // 500 in the sea tutorial) and the ship's current speed ("DID_SHIPCURRSPEED"), which the ship control HUD's speed
    // bar shows as a fraction of the top speed (empty while the top speed is not positive).
    void SetMaxSpeed(float fSpeed);
    void SetCurrentSpeed(float fSpeed);
    float GetMaxSpeed() const { return m_fMaxSpeed; }
    float GetCurrentSpeed() const { return m_fCurrentSpeed; }
    // The automatic throttle, the bool item "DID_SHIPAUTOTHROTTLE" (off at start): while it is on, letting go of the
    // forward or backward key keeps the ship's throttle.
    bool GetAutoThrottle() const;
    void SetAutoThrottle(bool bOn) const;

    // The sea's day time as the server's sea state gives it ((day-time byte << 16) | value): "DID_SHIP_SAILDAYS".
    void SetSailDays(int32_t iDays) const { SetUInt("DID_SHIP_SAILDAYS", static_cast<uint32_t>(iDays)); }

    // The inventory item of the serial fitted to the slot's ship: noted here until the inventory places it.
    void EquipPart(int32_t iSlot, uint16_t usSerial);
    const std::vector<uint16_t>& GetFittedSerials() const { return m_kFittedSerials; }
    // The part of the serial taken off the slot's ship into the inventory position: its part slot empties.
    void DisjointPart(int32_t iSlot, uint16_t usSerial, uint16_t usPosition, uint16_t usItem, int32_t iPartSlot);

private:
    void CreateDataItems();
    void SetText(const char* pcName, const char* pcText) const { m_kItems.SetText(pcName, pcText); }
    void SetColoredText(const char* pcName, const std::string& kText, const Colour& kColour) const;
    void SetUInt(const char* pcName, uint32_t uiValue) const { m_kItems.SetUInt(pcName, uiValue); }
    void SetColoredUInt(const char* pcName, uint32_t uiValue, const Colour& kColour) const;
    void ShowDurabilityGauge(const CAppShipData& kShip);
    void ShowDamageText(const CAppShipData& kShip);
    void ShowEnergyGauge(const CAppShipData& kShip);
    void ShowPageLabels(int32_t iSide);

    NiRefPtr<CAppShipData> m_aspShips[SLOT_COUNT];
    bool m_abShown[SLOT_COUNT] = {};
    int32_t m_iOpenSlots = 0;
    uint8_t m_ucSelected = NO_SLOT;
    std::vector<uint16_t> m_kFittedSerials;
    int32_t m_aiShipStat[STAT_COUNT] = {};
    int32_t m_aiPage[2] = {-1, 0};
    int32_t m_iLastDurability = 0;
    float m_fMaxSpeed = 0.0f;
    float m_fCurrentSpeed = 0.0f;
    CAppDataItemSet m_kItems;
};
