// The dock's and the port's ship windows as far as the stages and the ship messages use them:
//
// CAppDockSystem: the dock window system. BindViews finds the dock's forms once its layout is loaded; it keeps the
// dock slot being worked on (255 none) and counts the refreshes of its ship and part lists, which the ship
// messages ask for. BuildShip makes the ship of a newly registered body item in a slot.
//
// CAppDockShipInfo: the dock's ship statistics panel: open (filled from the selected ship) or closed, the slot it
// shows, and the shown ship's heading, which turns by TURN_STEP per update while open.
//
// CAppPortShipDisplay: the harbour's ship places: Setup remembers whether the harbour scene has its "main ship"
// place; Refresh counts the ship icons' refreshes.
//
// Each is created on first use. Main thread.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"

class NiNode;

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
    // The slot's ship made from the body item (its item serial); the slot becomes current.
    void BuildShip(uint8_t ucSlot, uint16_t usBodySerial);
    void RefreshShipLists() { ++m_iShipListRefreshes; }
    void RefreshPartLists() { ++m_iPartListRefreshes; }
    int32_t GetShipListRefreshes() const { return m_iShipListRefreshes; }
    int32_t GetPartListRefreshes() const { return m_iPartListRefreshes; }

private:
    bool m_bBound = false;
    uint8_t m_ucCurrentSlot = 255;
    int32_t m_iShipListRefreshes = 0;
    int32_t m_iPartListRefreshes = 0;
};

class CAppDockShipInfo : public AppSingletonBase<CAppDockShipInfo>
{
public:
    static constexpr float TURN_STEP = 0.005f;

    CAppDockShipInfo();
    ~CAppDockShipInfo() override;
    static CAppDockShipInfo* GetInstance();

    // Shows the selected ship of the fleet.
    void Open();
    // Shows no ship.
    void Close();
    bool IsOpen() const { return m_bOpen; }
    void Update(float fAccumulateTime, float fDeltaTime);
    void ShowSlot(int32_t iSlot);
    void Refresh() { ++m_iRefreshes; }
    // Forgets the slot when it is the shown one.
    void RemoveShip(int32_t iSlot);
    int32_t GetShownSlot() const { return m_iShownSlot; }
    float GetHeading() const { return m_fHeading; }
    int32_t GetRefreshes() const { return m_iRefreshes; }

private:
    bool m_bOpen = false;
    int32_t m_iShownSlot = -1;
    float m_fHeading = 0.0f;
    int32_t m_iRefreshes = 0;
};

class CAppPortShipDisplay : public AppSingletonBase<CAppPortShipDisplay>
{
public:
    CAppPortShipDisplay();
    ~CAppPortShipDisplay() override;
    static CAppPortShipDisplay* GetInstance();

    // Looks the harbour's "main ship" place up below the scene root (null: none).
    void Setup(NiNode* pkSceneRoot);
    bool HasShipPlace() const { return m_bHasShipPlace; }
    void Refresh() { ++m_iRefreshes; }
    int32_t GetRefreshes() const { return m_iRefreshes; }

private:
    bool m_bHasShipPlace = false;
    int32_t m_iRefreshes = 0;
};
