// CAppDockShipInfo: the dock's ship statistics panel. It owns one preview ship per ship slot (a CAppUserShip with
// the slot's hull, PREVIEW_SCALE times its size, at the dock scene's "ship_dummy" spot, made on first selection
// and kept until the slot's ship is destroyed or the dock is left), the owned-ship icon list
// "DID_DOCKSHIPSLOTICONLISTDATA" with the selection mark on "UID_DOCK_HAVESHIP_ICONARRAY", the selected slot
// (255 none), the panel's data items ("DID_DOCK_..."): the ship's figures summed over its parts, the four-way
// combo block and the money of a rebuild, and the destroy request. The shown preview turns slowly while the
// panel is open.
//
// Created on first use. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"

class CAppIconListData;
class CAppUserShip;

class CAppDockShipInfo : public AppSingletonBase<CAppDockShipInfo>
{
public:
    static constexpr uint8_t NO_SLOT = 255;
    static constexpr int32_t SLOT_COUNT = 10;
    static constexpr float PREVIEW_SCALE = 10.0f;
    static constexpr int32_t COMBO_COUNT = 4;

    CAppDockShipInfo();
    ~CAppDockShipInfo() override;
    static CAppDockShipInfo* GetInstance();

    // On every dock load: every figure back to its zero text, the money figures to 0, the previews forgotten,
    // then FillIcons.
    void Open();
    // On leaving the dock: no selection, the previews deleted, the icon list emptied.
    void Close();
    bool IsOpen() const { return m_bOpen; }
    // The ten slot icons, then the selection: the fleet's current slot, else the lowest slot holding a ship, else
    // none (255).
    void FillIcons();
    // Marks the slot's icon (the current mark stays for a locked, empty or no slot, and nothing else happens);
    // with a usable ship the slot's preview is shown (made when new: the build money 0 and the money left the
    // player's), the dock window loads the ship and the figures show it; without one no slot and no preview.
    void SelectShip(int32_t iSlot);
    void ShowSlot(int32_t iSlot) { SelectShip(iSlot); }
    // The slot's icon renewed; a slot holding a ship is selected.
    void RefreshSlot(int32_t iSlot);
    // The shown preview turns a quarter turn ahead at its motion's turn rate.
    void RotatePreview(float fAccumulateTime, float fDeltaTime);
    void Update(float fAccumulateTime, float fDeltaTime) { RotatePreview(fAccumulateTime, fDeltaTime); }
    void Refresh() { ++m_iRefreshes; }
    // The server took the slot's ship apart: its preview goes, the working ship empties, no selection, and the
    // lowest open slot holding a ship is asked for as the current ship; without one the mark is cleared.
    void OnShipDestroyed(int32_t iSlot);
    void RemoveShip(int32_t iSlot) { OnShipDestroyed(iSlot); }
    // The slot's ship icon dragged out onto the world takes its preview off the slipway: the preview is deleted
    // (the ship stays owned, its icon stays, and selecting it again builds a new preview). When it was the shown
    // one, the dock window first undoes its unsent changes, then works on an empty record, and the panel shows
    // no ship (the money left is kept). Nothing for a slot without a preview.
    void RemoveSlotItem(int32_t iSlot);
    // Family 14, subtype 193 for a slot with a preview and a ship: the slot and its 13 part keys (0xFFFF empty).
    bool SendDestroyShip(int32_t iSlot);
    bool SendDestroySelectedShip() { return SendDestroyShip(m_iShownSlot); }
    int32_t GetShownSlot() const { return m_iShownSlot; }
    uint8_t GetSelectedSlot() const { return m_iShownSlot < 0 ? NO_SLOT : static_cast<uint8_t>(m_iShownSlot); }
    CAppUserShip* GetPreviewShip() const { return m_pkPreview; }
    CAppUserShip* GetPreviewShip(int32_t iSlot) const;
    // The shown preview's heading (0 without one).
    float GetHeading() const;
    int32_t GetRefreshes() const { return m_iRefreshes; }
    CAppIconListData* GetIconList() const;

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
    CAppUserShip* CreatePreview(int32_t iSlot);
    void DeletePreviews();

    bool m_bOpen = false;
    int32_t m_iShownSlot = -1;
    CAppUserShip* m_apkPreviews[SLOT_COUNT] = {};
    CAppUserShip* m_pkPreview = nullptr;
    int32_t m_iRefreshes = 0;
    int32_t m_iComboMode = 0;
    double m_dBuildMoney = 0.0;
    double m_dLeftMoney = 0.0;
    CAppDataItemSet m_kItems;
};
