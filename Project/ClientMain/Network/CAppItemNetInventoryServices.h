// CAppItemNetInventoryServices: what the parameter, item, ground item, item use and item link families ask of the
// inventory, its linked entries and cooldowns. Every operation is pure: the client answers them with its item link of
// this topic (Links/CAppClientItemNetInventoryLinks), installed with the other item links at start-up; its start-up
// check names the topic when it is missing (GetMissingItemNetServices). While nothing is installed (a library's own
// test, a tool) a neutral stand-in answers and says so once in the debug log; tests derive their doubles from
// CAppItemNetInventoryServicesStub of the network test support. Main thread: handlers run inside the network manager's
// update.
#pragma once

#include <cstdint>
#include <string>

#include "CAppItemNetTypes.h"

class CAppItemNetInventoryServices
{
public:
    virtual ~CAppItemNetInventoryServices();
    // The installed implementation, or the stand-in; never null.
    static CAppItemNetInventoryServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppItemNetInventoryServices* pkServices);
    static bool IsInstalled();

    // The inventory.
    virtual std::string GetItemName(std::uint8_t ucType, std::uint16_t usIndex) = 0;
    virtual void DropExpiryNotice(std::uint16_t usSerial) = 0;
    virtual bool HasItem(std::uint16_t usSerial) = 0;
    virtual std::int32_t GetItemSlot(std::uint16_t usSerial) = 0;
    virtual void SetItemSlot(std::uint16_t usSerial, std::int32_t iSlot) = 0;
    virtual void ClearSlot(std::int32_t iSlot) = 0;
    virtual bool AddItem(const CAppNetItem& kItem) = 0;
    virtual void RemoveItem(std::uint16_t usSerial) = 0;
    virtual void UpdateAmount(std::uint32_t uiB, std::uint16_t usA, std::uint16_t usC) = 0;
    virtual void SetItemAmount(std::uint16_t usSerial, std::uint16_t usAmount, std::uint8_t ucStorage,
                               std::uint32_t uiReason) = 0;
    virtual void SetExtraSlots(std::int32_t iExtraSlots) = 0;
    virtual void SetLayout(std::int32_t iLayout) = 0;
    virtual void RefreshInventory() = 0;
    // The linked entries: the shell, the three indexed ones, the consumable.
    virtual void SetShellLink(std::int16_t sSerial) = 0;
    virtual void SetIndexedLink(std::uint8_t ucIndex, std::int16_t sSerial, std::uint32_t uiType) = 0;
    virtual void SetConsumableLink(std::uint16_t usValue) = 0;
    virtual void SetCoolTime(std::uint8_t ucGroup, std::uint32_t uiMilliseconds) = 0;
};
