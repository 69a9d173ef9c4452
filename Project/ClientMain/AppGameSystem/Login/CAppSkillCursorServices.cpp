#include "CAppSkillCursorServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its skill links: every call answers as a client without avatar, bar or pet would.
class NotInstalledSkillCursorServices final : public CAppSkillCursorServices
{
public:
    void SetAreaCursor(bool, float) override {}
    bool IsAreaCursorOn() override { return false; }
    void SetMouseCursor(uint32_t) override {}
    void SetPetAreaCursor(bool, float) override {}
    bool IsPetAreaCursorOn() override { return false; }
};
NotInstalledSkillCursorServices s_kNotInstalledCursor;
CAppSkillCursorServices* s_pkSkillCursor = nullptr;
} // namespace

CAppSkillCursorServices::~CAppSkillCursorServices() = default;

CAppSkillCursorServices& CAppSkillCursorServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkSkillCursor, s_kNotInstalledCursor, s_bSaid,
                              "skill services are not installed: CAppSkillCursorServices answers neutrally");
}

void CAppSkillCursorServices::Set(CAppSkillCursorServices* pkServices)
{
    s_pkSkillCursor = pkServices;
}

bool CAppSkillCursorServices::IsInstalled()
{
    return s_pkSkillCursor != nullptr;
}
