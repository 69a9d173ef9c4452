#include "CAppItemNetWindowServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item links: the first call says so in the debug log, every call answers as a
// client without inventory, pet or windows would.
class NotInstalledItemNetWindowServices final : public CAppItemNetWindowServices
{
public:
    bool ServiceAnswer(std::int32_t, std::int32_t, const char*, std::uint32_t) override
    {
        Missing();
        return true;
    }
    void ShowRandomBoxItem(std::uint8_t, std::uint16_t, std::uint16_t) override { Missing(); }
    void HideRandomBox() override { Missing(); }
    void ShowLoot(std::uint32_t, std::uint32_t) override { Missing(); }
    void OnJobChanged(std::uint32_t) override { Missing(); }

private:
    void Missing()
    {
        WriteLogOnce(m_bReported,
                     "item family services are not installed: CAppItemNetWindowServices answers neutrally");
    }

    bool m_bReported = false;
};
NotInstalledItemNetWindowServices s_kNotInstalledWindow;
CAppItemNetWindowServices* s_pkItemNetWindow = nullptr;
} // namespace

CAppItemNetWindowServices::~CAppItemNetWindowServices() = default;

CAppItemNetWindowServices& CAppItemNetWindowServices::Get()
{
    return s_pkItemNetWindow ? *s_pkItemNetWindow : s_kNotInstalledWindow;
}

void CAppItemNetWindowServices::Set(CAppItemNetWindowServices* pkServices)
{
    s_pkItemNetWindow = pkServices;
}

bool CAppItemNetWindowServices::IsInstalled()
{
    return s_pkItemNetWindow != nullptr;
}
