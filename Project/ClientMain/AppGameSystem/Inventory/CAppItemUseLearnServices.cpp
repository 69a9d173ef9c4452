#include "CAppItemUseLearnServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item-use links: every call answers as a client without windows, network or pet
// would.
class NotInstalledItemUseLearnServices final : public CAppItemUseLearnServices
{
public:
    int32_t CheckSkillParent(int32_t, const CAppSkillActionRecord*) override { return -1; }
    void SendLearnSkillBook(uint16_t, uint16_t, uint8_t) override {}
    bool CanResetClass() override { return false; }
    std::string GetOriginClassName() override { return std::string(); }
    void SendClassInit(uint16_t) override {}
};
NotInstalledItemUseLearnServices s_kNotInstalledLearn;
CAppItemUseLearnServices* s_pkItemUseLearn = nullptr;
} // namespace

CAppItemUseLearnServices::~CAppItemUseLearnServices() = default;

CAppItemUseLearnServices& CAppItemUseLearnServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemUseLearn, s_kNotInstalledLearn, s_bSaid,
                              "item use services are not installed: CAppItemUseLearnServices answers neutrally");
}

void CAppItemUseLearnServices::Set(CAppItemUseLearnServices* pkServices)
{
    s_pkItemUseLearn = pkServices;
}

bool CAppItemUseLearnServices::IsInstalled()
{
    return s_pkItemUseLearn != nullptr;
}
