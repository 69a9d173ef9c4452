// CAppClientItemNetLinks: the client's answers to what the parameter, item, ground item, item use and item link
// families ask (CAppItemNetServices): their game messages go through the game message dispatcher, their chat
// system lines into the chatting system, their event sounds to the event sound player, a successful job change to the
// job change system, the items, slots, links, bag size and cooldowns to the inventory, the ship's energy and
// statistics to the ship status window. The windows and the pet system
// those families also feed are not built yet, so those questions keep the neutral answers. Installed while the game's
// singletons exist. Main thread only.
#pragma once

#include "CAppItemNetServices.h"

class CAppClientItemNetLinks : public CAppItemNetServices
{
public:
    static void Install();
    static void Uninstall();

    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void ShowSystemLine(const char* pcKey, bool bSecondFlag) override;
    void PlayEventSound(const char* pcName) override;
    void OnJobChanged(std::uint32_t uiNewClass) override;

    // The ship status window: the selected slot, energy, the statistic table.
    std::int32_t GetCurrentShipSlot() override;
    void SetShipHP(std::uint8_t ucSlot, std::uint32_t uiA, std::uint32_t uiB) override;
    void SetShipStat(std::uint32_t uiIndex, std::uint32_t uiValue) override;
    void RefreshShipStats() override;

    // The inventory (nothing held while it does not exist).
    bool HasItem(std::uint16_t usSerial) override;
    std::int32_t GetItemSlot(std::uint16_t usSerial) override;
    void SetItemSlot(std::uint16_t usSerial, std::int32_t iSlot) override;
    void ClearSlot(std::int32_t iSlot) override;
    bool AddItem(const CAppNetItem& kItem) override;
    void RemoveItem(std::uint16_t usSerial) override;
    void SetItemAmount(std::uint16_t usSerial, std::uint16_t usAmount, std::uint8_t ucStorage,
                       std::uint32_t uiReason) override;
    void SetExtraSlots(std::int32_t iExtraSlots) override;
    void SetLayout(std::int32_t iLayout) override;
    void RefreshInventory() override;
    void SetShellLink(std::int16_t sSerial) override;
    void SetIndexedLink(std::uint8_t ucIndex, std::int16_t sSerial, std::uint32_t uiType) override;
    void SetConsumableLink(std::uint16_t usValue) override;
    void SetCoolTime(std::uint8_t ucGroup, std::uint32_t uiMilliseconds) override;
};
