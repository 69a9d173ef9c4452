#include "CAppSkillShipServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its skill links: every call answers as a client without avatar, bar or pet would.
class NotInstalledSkillShipServices final : public CAppSkillShipServices
{
public:
    int32_t GetShipSkillState() override { return 0; }
    bool IsShipClassOk(const CAppSkillObjectBase*) override { return true; }
    std::string GetCurrentShipClassName() override { return std::string(); }
};
NotInstalledSkillShipServices s_kNotInstalledShip;
CAppSkillShipServices* s_pkSkillShip = nullptr;
} // namespace

CAppSkillShipServices::~CAppSkillShipServices() = default;

CAppSkillShipServices& CAppSkillShipServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkSkillShip, s_kNotInstalledShip, s_bSaid,
                              "skill services are not installed: CAppSkillShipServices answers neutrally");
}

void CAppSkillShipServices::Set(CAppSkillShipServices* pkServices)
{
    s_pkSkillShip = pkServices;
}

bool CAppSkillShipServices::IsInstalled()
{
    return s_pkSkillShip != nullptr;
}
