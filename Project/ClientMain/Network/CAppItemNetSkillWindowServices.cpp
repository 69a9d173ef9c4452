#include "CAppItemNetSkillWindowServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item links: every call answers as a client without inventory, pet or windows
// would.
class NotInstalledItemNetSkillWindowServices final : public CAppItemNetSkillWindowServices
{
public:
    void SkillWindowEvent(std::int32_t, std::uint32_t, std::uint32_t, std::uint32_t, const char*,
                          std::uint32_t) override
    {
    }
    void RefreshPetSkills() override {}
};
NotInstalledItemNetSkillWindowServices s_kNotInstalledSkillWindow;
CAppItemNetSkillWindowServices* s_pkItemNetSkillWindow = nullptr;
} // namespace

CAppItemNetSkillWindowServices::~CAppItemNetSkillWindowServices() = default;

CAppItemNetSkillWindowServices& CAppItemNetSkillWindowServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(
        s_pkItemNetSkillWindow, s_kNotInstalledSkillWindow, s_bSaid,
        "item family services are not installed: CAppItemNetSkillWindowServices answers neutrally");
}

void CAppItemNetSkillWindowServices::Set(CAppItemNetSkillWindowServices* pkServices)
{
    s_pkItemNetSkillWindow = pkServices;
}

bool CAppItemNetSkillWindowServices::IsInstalled()
{
    return s_pkItemNetSkillWindow != nullptr;
}
