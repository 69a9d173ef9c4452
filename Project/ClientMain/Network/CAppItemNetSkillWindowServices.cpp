#include "CAppItemNetSkillWindowServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item links: the first call says so in the debug log, every call answers as a
// client without inventory, pet or windows would.
class NotInstalledItemNetSkillWindowServices final : public CAppItemNetSkillWindowServices
{
public:
    void SkillWindowEvent(std::int32_t, std::uint32_t, std::uint32_t, std::uint32_t, const char*,
                          std::uint32_t) override
    {
        Missing();
    }
    void RefreshPetSkills() override { Missing(); }

private:
    void Missing()
    {
        WriteLogOnce(m_bReported,
                     "item family services are not installed: CAppItemNetSkillWindowServices answers neutrally");
    }

    bool m_bReported = false;
};
NotInstalledItemNetSkillWindowServices s_kNotInstalledSkillWindow;
CAppItemNetSkillWindowServices* s_pkItemNetSkillWindow = nullptr;
} // namespace

CAppItemNetSkillWindowServices::~CAppItemNetSkillWindowServices() = default;

CAppItemNetSkillWindowServices& CAppItemNetSkillWindowServices::Get()
{
    return s_pkItemNetSkillWindow ? *s_pkItemNetSkillWindow : s_kNotInstalledSkillWindow;
}

void CAppItemNetSkillWindowServices::Set(CAppItemNetSkillWindowServices* pkServices)
{
    s_pkItemNetSkillWindow = pkServices;
}

bool CAppItemNetSkillWindowServices::IsInstalled()
{
    return s_pkItemNetSkillWindow != nullptr;
}
