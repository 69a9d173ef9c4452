#include "CAppItemNetShipServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item links: the first call says so in the debug log, every call answers as a
// client without inventory, pet or windows would.
class NotInstalledItemNetShipServices final : public CAppItemNetShipServices
{
public:
    std::int32_t GetCurrentShipSlot() override
    {
        Missing();
        return 0;
    }
    void SetShipHP(std::uint8_t, std::uint32_t, std::uint32_t) override { Missing(); }
    void SetShipLevel(std::int32_t, std::uint32_t) override { Missing(); }
    void SetShipStat(std::uint32_t, std::uint32_t) override { Missing(); }
    void RefreshShipStats() override { Missing(); }
    void SetSeaState(std::uint32_t, std::uint8_t) override { Missing(); }

private:
    void Missing()
    {
        WriteLogOnce(m_bReported, "item family services are not installed: CAppItemNetShipServices answers neutrally");
    }

    bool m_bReported = false;
};
NotInstalledItemNetShipServices s_kNotInstalledShip;
CAppItemNetShipServices* s_pkItemNetShip = nullptr;
} // namespace

CAppItemNetShipServices::~CAppItemNetShipServices() = default;

CAppItemNetShipServices& CAppItemNetShipServices::Get()
{
    return s_pkItemNetShip ? *s_pkItemNetShip : s_kNotInstalledShip;
}

void CAppItemNetShipServices::Set(CAppItemNetShipServices* pkServices)
{
    s_pkItemNetShip = pkServices;
}

bool CAppItemNetShipServices::IsInstalled()
{
    return s_pkItemNetShip != nullptr;
}
