#include "CAppSkillRequestServices.h"

#include "AppLogOnce.h"

#include <cfloat>

namespace
{
// Before the client installs its skill links: every call answers as a client without avatar, bar or pet would.
class NotInstalledSkillRequestServices final : public CAppSkillRequestServices
{
public:
    bool RequestCast(int32_t, uint8_t, const CAppObjectBase*, float, float, float) override { return false; }
    bool RequestTargetSkill(int32_t, uint32_t, uint32_t, float, float, float, const std::vector<uint8_t>&,
                            uint8_t) override
    {
        return false;
    }
    bool RequestGroundSkill(int32_t, float, float, float, const std::vector<uint8_t>&, uint8_t) override
    {
        return false;
    }
    bool RequestNavalPosition(float, float, float, int32_t, int32_t, const std::vector<uint8_t>&, uint8_t) override
    {
        return false;
    }
    bool RequestNavalSkill(int32_t, uint8_t, int32_t, uint32_t) override { return false; }
    bool IsActPending() override { return false; }
    void ClearActPending() override {}
    void ClearReservation() override {}
};
NotInstalledSkillRequestServices s_kNotInstalledRequest;
CAppSkillRequestServices* s_pkSkillRequest = nullptr;
} // namespace

const float CAppSkillRequestServices::NO_POSITION = FLT_MAX;

CAppSkillRequestServices::~CAppSkillRequestServices() = default;

CAppSkillRequestServices& CAppSkillRequestServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkSkillRequest, s_kNotInstalledRequest, s_bSaid,
                              "skill services are not installed: CAppSkillRequestServices answers neutrally");
}

void CAppSkillRequestServices::Set(CAppSkillRequestServices* pkServices)
{
    s_pkSkillRequest = pkServices;
}

bool CAppSkillRequestServices::IsInstalled()
{
    return s_pkSkillRequest != nullptr;
}
