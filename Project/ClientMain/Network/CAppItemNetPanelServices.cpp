#include "CAppItemNetPanelServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item links: the first call says so in the debug log, every call answers as a
// client without inventory, pet or windows would.
class NotInstalledItemNetPanelServices final : public CAppItemNetPanelServices
{
public:
    void SetPanelTarget(std::uint32_t, std::uint32_t) override { Missing(); }
    void ClearPanelTarget() override { Missing(); }
    void ConfirmPanelTarget() override { Missing(); }
    void ClearPanelPending() override { Missing(); }
    std::uint32_t GetPanelTargetID() override
    {
        Missing();
        return 0;
    }
    void ShowPanelTargetName(const char*) override { Missing(); }

private:
    void Missing()
    {
        WriteLogOnce(m_bReported, "item family services are not installed: CAppItemNetPanelServices answers neutrally");
    }

    bool m_bReported = false;
};
NotInstalledItemNetPanelServices s_kNotInstalledPanel;
CAppItemNetPanelServices* s_pkItemNetPanel = nullptr;
} // namespace

CAppItemNetPanelServices::~CAppItemNetPanelServices() = default;

CAppItemNetPanelServices& CAppItemNetPanelServices::Get()
{
    return s_pkItemNetPanel ? *s_pkItemNetPanel : s_kNotInstalledPanel;
}

void CAppItemNetPanelServices::Set(CAppItemNetPanelServices* pkServices)
{
    s_pkItemNetPanel = pkServices;
}

bool CAppItemNetPanelServices::IsInstalled()
{
    return s_pkItemNetPanel != nullptr;
}
