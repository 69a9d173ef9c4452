#include "CAppItemNetPanelServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item links: every call answers as a client without inventory, pet or windows
// would.
class NotInstalledItemNetPanelServices final : public CAppItemNetPanelServices
{
public:
    void SetPanelTarget(std::uint32_t, std::uint32_t) override {}
    void ClearPanelTarget() override {}
    void ConfirmPanelTarget() override {}
    void ClearPanelPending() override {}
    std::uint32_t GetPanelTargetID() override { return 0; }
    void ShowPanelTargetName(const char*) override {}
};
NotInstalledItemNetPanelServices s_kNotInstalledPanel;
CAppItemNetPanelServices* s_pkItemNetPanel = nullptr;
} // namespace

CAppItemNetPanelServices::~CAppItemNetPanelServices() = default;

CAppItemNetPanelServices& CAppItemNetPanelServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemNetPanel, s_kNotInstalledPanel, s_bSaid,
                              "item family services are not installed: CAppItemNetPanelServices answers neutrally");
}

void CAppItemNetPanelServices::Set(CAppItemNetPanelServices* pkServices)
{
    s_pkItemNetPanel = pkServices;
}

bool CAppItemNetPanelServices::IsInstalled()
{
    return s_pkItemNetPanel != nullptr;
}
