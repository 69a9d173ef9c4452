#include "CAppItemUseRequestServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item-use links: every call answers as a client without windows, network or pet
// would.
class NotInstalledItemUseRequestServices final : public CAppItemUseRequestServices
{
public:
    void SendUseItem(uint8_t) override {}
    void SendLinkUse(uint8_t, int32_t, uint16_t) override {}
    void SendCharRename(uint8_t, uint16_t, const char*) override {}
    void SendUseRecipe(uint16_t, uint8_t) override {}
    void SendChangeSex(uint16_t, uint8_t, uint32_t) override {}
    void SendChangeFace(uint16_t, uint8_t, uint32_t) override {}
    void SendOpenRandombox(const CAppItemBase&) override {}
};
NotInstalledItemUseRequestServices s_kNotInstalledRequest;
CAppItemUseRequestServices* s_pkItemUseRequest = nullptr;
} // namespace

CAppItemUseRequestServices::~CAppItemUseRequestServices() = default;

CAppItemUseRequestServices& CAppItemUseRequestServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemUseRequest, s_kNotInstalledRequest, s_bSaid,
                              "item use services are not installed: CAppItemUseRequestServices answers neutrally");
}

void CAppItemUseRequestServices::Set(CAppItemUseRequestServices* pkServices)
{
    s_pkItemUseRequest = pkServices;
}

bool CAppItemUseRequestServices::IsInstalled()
{
    return s_pkItemUseRequest != nullptr;
}
