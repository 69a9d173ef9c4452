// CAppSelectShipPopup: the ship information popup ("UID_SHIPINFO_VIEW") of one of the player's ships chosen in the
// owned-ship list: name, class, crew, durability and energy, required levels, resistances, the thirteen fitted
// parts as icons on the ship silhouette, the crew icon and two combo pages (frame abilities on the left, weapons
// and defence on the right). It only reads: the ship from the ship status window and the inventory's preview
// ship, the records from the data tables. Missing records skip their value or icon.
//
// Created on first use; main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"
#include "NiRefPtr.h"

class UIIconSet;

class CAppSelectShipPopup : public AppSingletonBase<CAppSelectShipPopup>
{
public:
    static constexpr int32_t PART_CNT = 13;
    static constexpr int32_t CELL_SIZE = 36;
    static constexpr uint16_t NO_HULL = 0xFFFF;

    CAppSelectShipPopup();
    ~CAppSelectShipPopup() override;
    static CAppSelectShipPopup* GetInstance();

    // Finds the two icon sets and gives the part set its 13 silhouette cells from "shipinfo_silhouette.png".
    void BindControls();
    void ShowShip(uint16_t usHull, int32_t iSlot);
    // Side 0 the left page (0-1), 1 the right page (0-3), each cycling; other sides do nothing.
    void CyclePage(int32_t iSide);
    void RefreshLeftPage(uint16_t usHull, int32_t iSlot);
    void RefreshRightPage(uint16_t usHull, int32_t iSlot);

    int32_t GetLeftPage() const { return m_iLeftPage; }
    int32_t GetRightPage() const { return m_iRightPage; }
    // The silhouette cell (icon position) of a ship part slot 0-12; -1 for another slot.
    static int32_t IconPositionOfPart(int32_t iPartSlot);

    // The commands' work: the owned-ship list row's ship (its slot, its icon's hull index) shown and the popup
    // opened; nothing for a slot without a ship.
    static void ShowListRow(int32_t iRow);

private:
    CAppDataItemSet m_kItems;
    int32_t m_iLeftPage = -1;
    int32_t m_iRightPage = -1;
    uint16_t m_usHullIndex = NO_HULL;
    int32_t m_iSlot = -1;
    NiRefPtr<UIIconSet> m_spPartIcons;
    NiRefPtr<UIIconSet> m_spCrewIcons;
};
