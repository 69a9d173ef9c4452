#include "CAppItemNetWindowServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item links: every call answers as a client without inventory, pet or windows
// would.
class NotInstalledItemNetWindowServices final : public CAppItemNetWindowServices
{
public:
    bool ServiceAnswer(std::int32_t, std::int32_t, const char*, std::uint32_t) override { return true; }
    void ShowRandomBoxItem(std::uint8_t, std::uint16_t, std::uint16_t) override {}
    void HideRandomBox() override {}
    void ShowLoot(std::uint32_t, std::uint32_t) override {}
    void OnJobChanged(std::uint32_t) override {}
};
NotInstalledItemNetWindowServices s_kNotInstalledWindow;
CAppItemNetWindowServices* s_pkItemNetWindow = nullptr;
} // namespace

CAppItemNetWindowServices::~CAppItemNetWindowServices() = default;

CAppItemNetWindowServices& CAppItemNetWindowServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemNetWindow, s_kNotInstalledWindow, s_bSaid,
                              "item family services are not installed: CAppItemNetWindowServices answers neutrally");
}

void CAppItemNetWindowServices::Set(CAppItemNetWindowServices* pkServices)
{
    s_pkItemNetWindow = pkServices;
}

bool CAppItemNetWindowServices::IsInstalled()
{
    return s_pkItemNetWindow != nullptr;
}
