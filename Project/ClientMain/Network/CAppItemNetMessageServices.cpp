#include "CAppItemNetMessageServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item links: every call answers as a client without inventory, pet or windows
// would.
class NotInstalledItemNetMessageServices final : public CAppItemNetMessageServices
{
public:
    void ShowMessage(const char*, const std::vector<std::string>&) override {}
    void ShowSystemLine(const char*, bool) override {}
    void PlayEventSound(const char*) override {}
};
NotInstalledItemNetMessageServices s_kNotInstalledMessage;
CAppItemNetMessageServices* s_pkItemNetMessage = nullptr;
} // namespace

CAppItemNetMessageServices::~CAppItemNetMessageServices() = default;

CAppItemNetMessageServices& CAppItemNetMessageServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemNetMessage, s_kNotInstalledMessage, s_bSaid,
                              "item family services are not installed: CAppItemNetMessageServices answers neutrally");
}

void CAppItemNetMessageServices::Set(CAppItemNetMessageServices* pkServices)
{
    s_pkItemNetMessage = pkServices;
}

bool CAppItemNetMessageServices::IsInstalled()
{
    return s_pkItemNetMessage != nullptr;
}
