#include "CAppItemUseWorldServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item-use links: every call answers as a client without windows, network or pet
// would.
class NotInstalledItemUseWorldServices final : public CAppItemUseWorldServices
{
public:
    int32_t GetWorld() override { return WORLD_LAND; }
    std::string GetMapCode() override { return std::string(); }
    int32_t GetMapType() override { return -1; }
    std::string GetMapDisplayName(const std::string&) override { return std::string(); }
    std::string GetSavePointMapName(int32_t) override { return std::string(); }
    void RaisePositionFlag() override {}
    uint32_t GetTickCount() override { return 0; }
};
NotInstalledItemUseWorldServices s_kNotInstalledWorld;
CAppItemUseWorldServices* s_pkItemUseWorld = nullptr;
} // namespace

CAppItemUseWorldServices::~CAppItemUseWorldServices() = default;

CAppItemUseWorldServices& CAppItemUseWorldServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemUseWorld, s_kNotInstalledWorld, s_bSaid,
                              "item use services are not installed: CAppItemUseWorldServices answers neutrally");
}

void CAppItemUseWorldServices::Set(CAppItemUseWorldServices* pkServices)
{
    s_pkItemUseWorld = pkServices;
}

bool CAppItemUseWorldServices::IsInstalled()
{
    return s_pkItemUseWorld != nullptr;
}
