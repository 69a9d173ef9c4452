#include "CAppSkillPetViewServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its skill links: every call answers as a client without avatar, bar or pet would.
class NotInstalledSkillPetViewServices final : public CAppSkillPetViewServices
{
public:
    bool GetPetItemName(std::string&) override { return false; }
    int32_t GetPetFaceName(std::string&) override { return -1; }
    std::string GetPetImageFolder() override { return std::string(); }
    bool FileExists(const char*) override { return false; }
    void ShowPetFace(const char*) override {}
    void ShowPetSlotButton(int32_t, bool) override {}
    void ShowConfirmation(const char*, const char*, const char*) override {}
    void ShowErrorBox(const char*, const char*) override {}
};
NotInstalledSkillPetViewServices s_kNotInstalledPetView;
CAppSkillPetViewServices* s_pkSkillPetView = nullptr;
} // namespace

CAppSkillPetViewServices::~CAppSkillPetViewServices() = default;

CAppSkillPetViewServices& CAppSkillPetViewServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkSkillPetView, s_kNotInstalledPetView, s_bSaid,
                              "skill services are not installed: CAppSkillPetViewServices answers neutrally");
}

void CAppSkillPetViewServices::Set(CAppSkillPetViewServices* pkServices)
{
    s_pkSkillPetView = pkServices;
}

bool CAppSkillPetViewServices::IsInstalled()
{
    return s_pkSkillPetView != nullptr;
}
