#include "CAppItemUseBoxServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item-use links: every call answers as a client without windows, network or pet
// would.
class NotInstalledItemUseBoxServices final : public CAppItemUseBoxServices
{
public:
    int32_t OpenConfirmation(const char*, const char*, const char*, const char*) override { return -1; }
    void CancelBox(int32_t) override {}
    void OpenNameInput(const char*, const char*, const char*) override {}
    bool GetNameInputText(std::string&) override { return false; }
    void CloseNameInput() override {}
};
NotInstalledItemUseBoxServices s_kNotInstalledBox;
CAppItemUseBoxServices* s_pkItemUseBox = nullptr;
} // namespace

CAppItemUseBoxServices::~CAppItemUseBoxServices() = default;

CAppItemUseBoxServices& CAppItemUseBoxServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemUseBox, s_kNotInstalledBox, s_bSaid,
                              "item use services are not installed: CAppItemUseBoxServices answers neutrally");
}

void CAppItemUseBoxServices::Set(CAppItemUseBoxServices* pkServices)
{
    s_pkItemUseBox = pkServices;
}

bool CAppItemUseBoxServices::IsInstalled()
{
    return s_pkItemUseBox != nullptr;
}
