#include "CAppItemNetInventoryServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item links: the first call says so in the debug log, every call answers as a
// client without inventory, pet or windows would.
class NotInstalledItemNetInventoryServices final : public CAppItemNetInventoryServices
{
public:
    std::string GetItemName(std::uint8_t, std::uint16_t) override
    {
        Missing();
        return {};
    }
    void DropExpiryNotice(std::uint16_t) override { Missing(); }
    bool HasItem(std::uint16_t) override
    {
        Missing();
        return false;
    }
    std::int32_t GetItemSlot(std::uint16_t) override
    {
        Missing();
        return -1;
    }
    void SetItemSlot(std::uint16_t, std::int32_t) override { Missing(); }
    void ClearSlot(std::int32_t) override { Missing(); }
    bool AddItem(const CAppNetItem&) override
    {
        Missing();
        return false;
    }
    void RemoveItem(std::uint16_t) override { Missing(); }
    void UpdateAmount(std::uint32_t, std::uint16_t, std::uint16_t) override { Missing(); }
    void SetItemAmount(std::uint16_t, std::uint16_t, std::uint8_t, std::uint32_t) override { Missing(); }
    void SetExtraSlots(std::int32_t) override { Missing(); }
    void SetLayout(std::int32_t) override { Missing(); }
    void RefreshInventory() override { Missing(); }
    void SetShellLink(std::int16_t) override { Missing(); }
    void SetIndexedLink(std::uint8_t, std::int16_t, std::uint32_t) override { Missing(); }
    void SetConsumableLink(std::uint16_t) override { Missing(); }
    void SetCoolTime(std::uint8_t, std::uint32_t) override { Missing(); }

private:
    void Missing()
    {
        WriteLogOnce(m_bReported,
                     "item family services are not installed: CAppItemNetInventoryServices answers neutrally");
    }

    bool m_bReported = false;
};
NotInstalledItemNetInventoryServices s_kNotInstalledInventory;
CAppItemNetInventoryServices* s_pkItemNetInventory = nullptr;
} // namespace

CAppItemNetInventoryServices::~CAppItemNetInventoryServices() = default;

CAppItemNetInventoryServices& CAppItemNetInventoryServices::Get()
{
    return s_pkItemNetInventory ? *s_pkItemNetInventory : s_kNotInstalledInventory;
}

void CAppItemNetInventoryServices::Set(CAppItemNetInventoryServices* pkServices)
{
    s_pkItemNetInventory = pkServices;
}

bool CAppItemNetInventoryServices::IsInstalled()
{
    return s_pkItemNetInventory != nullptr;
}
