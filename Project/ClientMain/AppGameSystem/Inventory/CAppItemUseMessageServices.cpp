#include "CAppItemUseMessageServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item-use links: every call answers as a client without windows, network or pet
// would.
class NotInstalledItemUseMessageServices final : public CAppItemUseMessageServices
{
public:
    void ShowMessage(const char*, const char*) override {}
    void ShowCenterMessage(const char*) override {}
    void ShowBox(const char*, const char*) override {}
    void PlaySound(const char*) override {}
    std::string GetText(const char* pcKey) override { return pcKey ? pcKey : ""; }
    bool IsFilteredText(const std::string&) override { return false; }
};
NotInstalledItemUseMessageServices s_kNotInstalledMessage;
CAppItemUseMessageServices* s_pkItemUseMessage = nullptr;
} // namespace

CAppItemUseMessageServices::~CAppItemUseMessageServices() = default;

CAppItemUseMessageServices& CAppItemUseMessageServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemUseMessage, s_kNotInstalledMessage, s_bSaid,
                              "item use services are not installed: CAppItemUseMessageServices answers neutrally");
}

void CAppItemUseMessageServices::Set(CAppItemUseMessageServices* pkServices)
{
    s_pkItemUseMessage = pkServices;
}

bool CAppItemUseMessageServices::IsInstalled()
{
    return s_pkItemUseMessage != nullptr;
}
