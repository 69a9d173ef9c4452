// The dock's and the port's ship windows as far as the stages and the ship messages use them:
//
// CAppDockSystem: the dock window system. BindViews finds the dock's forms once its layout is loaded; it keeps the
// dock slot being worked on (255 none) and counts the refreshes of its ship and part lists, which the ship
// messages ask for. BuildShip makes the ship of a newly registered body item in a slot.
//
// CAppDockShipInfo: the dock's ship statistics panel: open (filled from the selected ship) or closed, the slot it
// shows, the shown ship's heading, which turns by TURN_STEP per update while open, and the panel's data items
// ("DID_DOCK_..."): the ship's figures summed over its parts, the four-way combo block and the money of a rebuild.
//
// CAppPortShipDisplay: the harbour's ship places: Setup remembers whether the harbour scene has its "main ship"
// place; Refresh counts the ship icons' refreshes.
//
// Each is created on first use. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"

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
    static constexpr uint8_t NO_SLOT = 255;
    static constexpr int32_t COMBO_COUNT = 4;

    CAppDockShipInfo();
    ~CAppDockShipInfo() override;
    static CAppDockShipInfo* GetInstance();

    // Every figure back to its zero text, the money figures to 0, then the selected ship: the fleet's current
    // slot, else the lowest slot holding a ship, else none (255), with its figures.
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
    uint8_t GetSelectedSlot() const { return m_iShownSlot < 0 ? NO_SLOT : static_cast<uint8_t>(m_iShownSlot); }
    float GetHeading() const { return m_fHeading; }
    int32_t GetRefreshes() const { return m_iRefreshes; }

    // The panel's figures: the zero texts, the slot's ship figures and its combo block (mode 0 bombardment,
    // 1 special weapon, 2 crew shooting, 3 defence); nothing for a slot without a ship.
    void ResetFigures();
    void ShowShipStats(int32_t iSlot);
    void ShowComboStats(int32_t iSlot);
    // The next combo mode (0 after 3), then the combo block of the shown slot.
    void NextCombo();
    int32_t GetComboMode() const { return m_iComboMode; }
    void SetShipState(const char* pcText);

    // Money of a rebuild: fitting a part from the inventory costs its price (build money up, money left down);
    // fitting one of the ship's own parts (inventory index 255) gives it back. Removing does the opposite.
    void AddPartCost(double dPrice, uint8_t ucInventoryIndex);
    void RemovePartCost(double dPrice, uint8_t ucInventoryIndex);
    void ClearBuildMoney();
    void SetLeftMoney(double dMoney);
    double GetBuildMoney() const { return m_dBuildMoney; }
    double GetLeftMoney() const { return m_dLeftMoney; }
    // A panel text by its data item's name ("" when it has none).
    std::string GetText(const char* pcName) const;

    // "%.1f" seconds of the milliseconds followed by the text; "%.0fm" or "%.1fm" of the tenths of metres; a sum
    // with its sign when above 0.
    static std::string FormatReload(int32_t iMilliseconds, const char* pcSecond);
    static std::string FormatRange(int32_t iTenths, bool bDecimal);
    static std::string FormatSigned(int32_t iValue);

private:
    void CreateItems();
    void ShowMoney();

    bool m_bOpen = false;
    int32_t m_iShownSlot = -1;
    float m_fHeading = 0.0f;
    int32_t m_iRefreshes = 0;
    int32_t m_iComboMode = 0;
    double m_dBuildMoney = 0.0;
    double m_dLeftMoney = 0.0;
    CAppDataItemSet m_kItems;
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
