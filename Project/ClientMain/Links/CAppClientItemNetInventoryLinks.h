// CAppClientItemNetInventoryLinks: the client's answers to CAppItemNetInventoryServices: the items, slots, linked
// entries, bag size and cooldowns go to the inventory (nothing held while it does not exist). Installed with the other
// item links (CAppClientItemNetLinks::Install) while the game's singletons exist. Main thread only.
#pragma once

#include "CAppItemNetServices.h"

class CAppClientItemNetInventoryLinks final : public CAppItemNetInventoryServices
{
public:
    // An item whose period is over opens its expiry notice before the inventory drops it.
    void DropExpiryNotice(std::uint16_t usSerial) override;
    // The item table's name of the item.
    std::string GetItemName(std::uint8_t ucType, std::uint16_t usIndex) override;
    // The inventory (nothing held while it does not exist).
    bool HasItem(std::uint16_t usSerial) override;
    std::int32_t GetItemSlot(std::uint16_t usSerial) override;
    void SetItemSlot(std::uint16_t usSerial, std::int32_t iSlot) override;
    void ClearSlot(std::int32_t iSlot) override;
    bool AddItem(const CAppNetItem& kItem) override;
    void RemoveItem(std::uint16_t usSerial) override;
    void UpdateAmount(std::uint32_t uiStorage, std::uint16_t usSerial, std::uint16_t usSlot) override;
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
