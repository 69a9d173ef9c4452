#include "CAppItemNetInventoryServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item links: every call answers as a client without inventory, pet or windows
// would.
class NotInstalledItemNetInventoryServices final : public CAppItemNetInventoryServices
{
public:
    std::string GetItemName(std::uint8_t, std::uint16_t) override { return {}; }
    void DropExpiryNotice(std::uint16_t) override {}
    bool HasItem(std::uint16_t) override { return false; }
    std::int32_t GetItemSlot(std::uint16_t) override { return -1; }
    void SetItemSlot(std::uint16_t, std::int32_t) override {}
    void ClearSlot(std::int32_t) override {}
    bool AddItem(const CAppNetItem&) override { return false; }
    void RemoveItem(std::uint16_t) override {}
    void UpdateAmount(std::uint32_t, std::uint16_t, std::uint16_t) override {}
    void SetItemAmount(std::uint16_t, std::uint16_t, std::uint8_t, std::uint32_t) override {}
    void SetExtraSlots(std::int32_t) override {}
    void SetLayout(std::int32_t) override {}
    void RefreshInventory() override {}
    void SetShellLink(std::int16_t) override {}
    void SetIndexedLink(std::uint8_t, std::int16_t, std::uint32_t) override {}
    void SetConsumableLink(std::uint16_t) override {}
    void SetCoolTime(std::uint8_t, std::uint32_t) override {}
};
NotInstalledItemNetInventoryServices s_kNotInstalledInventory;
CAppItemNetInventoryServices* s_pkItemNetInventory = nullptr;
} // namespace

CAppItemNetInventoryServices::~CAppItemNetInventoryServices() = default;

CAppItemNetInventoryServices& CAppItemNetInventoryServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemNetInventory, s_kNotInstalledInventory, s_bSaid,
                              "item family services are not installed: CAppItemNetInventoryServices answers neutrally");
}

void CAppItemNetInventoryServices::Set(CAppItemNetInventoryServices* pkServices)
{
    s_pkItemNetInventory = pkServices;
}

bool CAppItemNetInventoryServices::IsInstalled()
{
    return s_pkItemNetInventory != nullptr;
}
