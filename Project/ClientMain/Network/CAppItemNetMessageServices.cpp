#include "CAppItemNetMessageServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item links: the first call says so in the debug log, every call answers as a
// client without inventory, pet or windows would.
class NotInstalledItemNetMessageServices final : public CAppItemNetMessageServices
{
public:
    void ShowMessage(const char*, const std::vector<std::string>&) override { Missing(); }
    void ShowSystemLine(const char*, bool) override { Missing(); }
    void PlayEventSound(const char*) override { Missing(); }

private:
    void Missing()
    {
        WriteLogOnce(m_bReported,
                     "item family services are not installed: CAppItemNetMessageServices answers neutrally");
    }

    bool m_bReported = false;
};
NotInstalledItemNetMessageServices s_kNotInstalledMessage;
CAppItemNetMessageServices* s_pkItemNetMessage = nullptr;
} // namespace

CAppItemNetMessageServices::~CAppItemNetMessageServices() = default;

CAppItemNetMessageServices& CAppItemNetMessageServices::Get()
{
    return s_pkItemNetMessage ? *s_pkItemNetMessage : s_kNotInstalledMessage;
}

void CAppItemNetMessageServices::Set(CAppItemNetMessageServices* pkServices)
{
    s_pkItemNetMessage = pkServices;
}

bool CAppItemNetMessageServices::IsInstalled()
{
    return s_pkItemNetMessage != nullptr;
}
