/*
 * Holds the one installed ship service and hands it out through Get, with a local do-nothing
 * object standing in while the pointer is null. Set only swaps the pointer.
 */
#include "CAppItemNetShipServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item links: every call answers as a client without inventory, pet or windows
// would.
class NotInstalledItemNetShipServices final : public CAppItemNetShipServices
{
public:
    std::int32_t GetCurrentShipSlot() override { return 0; }
    void SetShipHP(std::uint8_t, std::uint32_t, std::uint32_t) override {}
    void SetShipDurability(std::int32_t, std::uint32_t) override {}
    void SetShipStat(std::uint32_t, std::uint32_t) override {}
    void RefreshShipStats() override {}
    void SetSeaState(std::uint32_t, std::uint8_t) override {}
};
NotInstalledItemNetShipServices s_kNotInstalledShip;
// Not owned. Whoever installed an object must call Set with null or another object before
// destroying it, or Get would return a dangling reference.
CAppItemNetShipServices* s_pkItemNetShip = nullptr;
} // namespace

CAppItemNetShipServices::~CAppItemNetShipServices() = default;

CAppItemNetShipServices& CAppItemNetShipServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemNetShip, s_kNotInstalledShip, s_bSaid,
                              "item family services are not installed: CAppItemNetShipServices answers neutrally");
}

void CAppItemNetShipServices::Set(CAppItemNetShipServices* pkServices)
{
    s_pkItemNetShip = pkServices;
}

bool CAppItemNetShipServices::IsInstalled()
{
    return s_pkItemNetShip != nullptr;
}
