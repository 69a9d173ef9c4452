// CAppDockSystem: the dock window system. BindViews finds the dock's forms once its layout is loaded. It keeps the
// working ship (the record of the ship being worked on, shared with the fleet; a new empty record when none) and
// its dock slot (255 none), loads a ship's parts onto the stats panel's preview, and counts the refreshes of its
// ship and part lists, which the ship messages ask for. BuildShip makes the ship of a newly registered body item
// in a slot.
//
// Created on first use. Main thread.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "CAppShipData.h"

class CAppUserShip;

class CAppDockSystem : public AppSingletonBase<CAppDockSystem>
{
public:
    CAppDockSystem();
    ~CAppDockSystem() override;
    static CAppDockSystem* GetInstance();

    // True when the dock's main form ("UID_DOCK_HAVESHIPSLOT_VIEW") was found.
    bool BindViews();
    bool IsBound() const { return m_bBound; }
    void SetCurrentSlot(uint8_t ucSlot) { m_ucCurrentSlot = ucSlot; }
    uint8_t GetCurrentSlot() const { return m_ucCurrentSlot; }
    bool HasCurrentSlot() const { return m_ucCurrentSlot != 255; }
    // The record becomes the working ship (null: a new empty one) and its slot the current slot; the preview (when
    // given) carries the record's part codes.
    void LoadShip(CAppUserShip* pkPreview, CAppShipData* pkData);
    CAppShipData* GetWorkingShip() const { return m_spWorkingShip; }
    // The slot's ship made from the body item (its item serial); the slot becomes current.
    void BuildShip(uint8_t ucSlot, uint16_t usBodySerial);
    void RefreshShipLists() { ++m_iShipListRefreshes; }
    void RefreshPartLists() { ++m_iPartListRefreshes; }
    int32_t GetShipListRefreshes() const { return m_iShipListRefreshes; }
    int32_t GetPartListRefreshes() const { return m_iPartListRefreshes; }

private:
    bool m_bBound = false;
    uint8_t m_ucCurrentSlot = 255;
    CAppShipDataPtr m_spWorkingShip;
    int32_t m_iShipListRefreshes = 0;
    int32_t m_iPartListRefreshes = 0;
};
