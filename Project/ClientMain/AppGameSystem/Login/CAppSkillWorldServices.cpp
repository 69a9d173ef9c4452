#include "CAppSkillWorldServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its skill links: every call answers as a client without avatar, bar or pet would.
class NotInstalledSkillWorldServices final : public CAppSkillWorldServices
{
public:
    bool IsFishing() override { return false; }
    bool IsLandWorld() override { return true; }
    bool IsDockOrPortWorld() override { return false; }
    bool IsLandMap() override { return true; }
    bool IsFigureMode() override { return false; }
    bool IsSkillToolState() override { return false; }
    float GetGlobalTime() override { return 0.0f; }
    void ShowMessage(const char*) override {}
};
NotInstalledSkillWorldServices s_kNotInstalledWorld;
CAppSkillWorldServices* s_pkSkillWorld = nullptr;
} // namespace

CAppSkillWorldServices::~CAppSkillWorldServices() = default;

CAppSkillWorldServices& CAppSkillWorldServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkSkillWorld, s_kNotInstalledWorld, s_bSaid,
                              "skill services are not installed: CAppSkillWorldServices answers neutrally");
}

void CAppSkillWorldServices::Set(CAppSkillWorldServices* pkServices)
{
    s_pkSkillWorld = pkServices;
}

bool CAppSkillWorldServices::IsInstalled()
{
    return s_pkSkillWorld != nullptr;
}
