#include "CAppItemNetCharacterServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item links: the first call says so in the debug log, every call answers as a
// client without inventory, pet or windows would.
class NotInstalledItemNetCharacterServices final : public CAppItemNetCharacterServices
{
public:
    void SetExperience(std::uint32_t, double) override { Missing(); }
    void OnLevelUp(std::uint8_t, std::uint8_t) override { Missing(); }
    void SetCurrentHP(std::int32_t) override { Missing(); }
    void SetCurrentACT(std::int32_t) override { Missing(); }
    void SetStat(std::uint32_t, std::uint32_t) override { Missing(); }
    void RefreshStats() override { Missing(); }
    void SetCharStats(const char*, std::uint32_t) override { Missing(); }
    void SetCharValue(std::uint32_t) override { Missing(); }
    void SetStatusPoints(std::uint16_t) override { Missing(); }
    void SetAvatarName(const char*) override { Missing(); }
    void SetAvatarFeature(std::uint32_t) override { Missing(); }
    void ResetClosestEnemyCycle() override { Missing(); }
    void RefreshQuestLevelLists() override { Missing(); }
    void ShowRandomSocialAction(std::int32_t) override { Missing(); }
    void OnTutorialItemUse(std::uint8_t) override { Missing(); }

private:
    void Missing()
    {
        WriteLogOnce(m_bReported,
                     "item family services are not installed: CAppItemNetCharacterServices answers neutrally");
    }

    bool m_bReported = false;
};
NotInstalledItemNetCharacterServices s_kNotInstalledCharacter;
CAppItemNetCharacterServices* s_pkItemNetCharacter = nullptr;
} // namespace

CAppItemNetCharacterServices::~CAppItemNetCharacterServices() = default;

CAppItemNetCharacterServices& CAppItemNetCharacterServices::Get()
{
    return s_pkItemNetCharacter ? *s_pkItemNetCharacter : s_kNotInstalledCharacter;
}

void CAppItemNetCharacterServices::Set(CAppItemNetCharacterServices* pkServices)
{
    s_pkItemNetCharacter = pkServices;
}

bool CAppItemNetCharacterServices::IsInstalled()
{
    return s_pkItemNetCharacter != nullptr;
}
