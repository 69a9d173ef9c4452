#include "CAppSkillAvatarServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its skill links: every call answers as a client without avatar, bar or pet would.
class NotInstalledSkillAvatarServices final : public CAppSkillAvatarServices
{
public:
    bool HasAvatar() override { return false; }
    bool RequestAvatarAction(CAppObjectBase*, int32_t, CAppSkillObjectBase*, float, float, float) override
    {
        return false;
    }
    bool GetAvatarPosition(float&, float&, float&) override { return false; }
    CAppObjectBase* GetAvatarObject() override { return nullptr; }
    CAppObjectBase* GetCurrentTarget() override { return nullptr; }
    void SendStandUp() override {}
    void StartAvatarCast(int32_t, int32_t, float, int32_t, float, float, float) override {}
    void StartAvatarSkill(int32_t, int32_t, int32_t, int32_t) override {}
    void SetAvatarSkillPosition(float, float, float) override {}
};
NotInstalledSkillAvatarServices s_kNotInstalledAvatar;
CAppSkillAvatarServices* s_pkSkillAvatar = nullptr;
} // namespace

CAppSkillAvatarServices::~CAppSkillAvatarServices() = default;

CAppSkillAvatarServices& CAppSkillAvatarServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkSkillAvatar, s_kNotInstalledAvatar, s_bSaid,
                              "skill services are not installed: CAppSkillAvatarServices answers neutrally");
}

void CAppSkillAvatarServices::Set(CAppSkillAvatarServices* pkServices)
{
    s_pkSkillAvatar = pkServices;
}

bool CAppSkillAvatarServices::IsInstalled()
{
    return s_pkSkillAvatar != nullptr;
}
