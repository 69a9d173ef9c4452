#include "CAppItemUseStatusServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item-use links: every call answers as a client without windows, network or pet
// would.
class NotInstalledItemUseStatusServices final : public CAppItemUseStatusServices
{
public:
    bool IsCasting() override { return false; }
    bool IsInCombat() override { return false; }
    bool IsAvatarDead() override { return false; }
    void GetHP(int32_t& iValue, int32_t& iMax) override { iValue = 1, iMax = 2; }
    void GetACT(int32_t& iValue, int32_t& iMax) override { iValue = 1, iMax = 2; }
    void GetShipHP(int32_t& iValue, int32_t& iMax) override { iValue = 1, iMax = 2; }
    void GetShipEnergy(int32_t& iValue, int32_t& iMax) override { iValue = 1, iMax = 2; }
    uint32_t GetFeature() override { return 0; }
    int32_t GetLevel(int32_t) override { return 0; }
    int32_t GetOwnedShipCount() override { return 0; }
    bool CanUseItemCode(const char*) override { return true; }
};
NotInstalledItemUseStatusServices s_kNotInstalledStatus;
CAppItemUseStatusServices* s_pkItemUseStatus = nullptr;
} // namespace

CAppItemUseStatusServices::~CAppItemUseStatusServices() = default;

CAppItemUseStatusServices& CAppItemUseStatusServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemUseStatus, s_kNotInstalledStatus, s_bSaid,
                              "item use services are not installed: CAppItemUseStatusServices answers neutrally");
}

void CAppItemUseStatusServices::Set(CAppItemUseStatusServices* pkServices)
{
    s_pkItemUseStatus = pkServices;
}

bool CAppItemUseStatusServices::IsInstalled()
{
    return s_pkItemUseStatus != nullptr;
}
