#include "CAppItemNetCharacterServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item links: every call answers as a client without inventory, pet or windows
// would.
class NotInstalledItemNetCharacterServices final : public CAppItemNetCharacterServices
{
public:
    void SetExperience(std::uint32_t, double) override {}
    void OnLevelUp(std::uint8_t, std::uint8_t) override {}
    void SetCurrentHP(std::int32_t) override {}
    void SetCurrentACT(std::int32_t) override {}
    void SetStat(std::uint32_t, std::uint32_t) override {}
    void RefreshStats() override {}
    void SetCharStats(const char*, std::uint32_t) override {}
    void SetCharValue(std::uint32_t) override {}
    void SetStatusPoints(std::uint16_t) override {}
    void SetAvatarName(const char*) override {}
    void SetAvatarFeature(std::uint32_t) override {}
    void ResetClosestEnemyCycle() override {}
    void RefreshQuestLevelLists() override {}
    void ShowRandomSocialAction(std::int32_t) override {}
    void OnTutorialItemUse(std::uint8_t) override {}
};
NotInstalledItemNetCharacterServices s_kNotInstalledCharacter;
CAppItemNetCharacterServices* s_pkItemNetCharacter = nullptr;
} // namespace

CAppItemNetCharacterServices::~CAppItemNetCharacterServices() = default;

CAppItemNetCharacterServices& CAppItemNetCharacterServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemNetCharacter, s_kNotInstalledCharacter, s_bSaid,
                              "item family services are not installed: CAppItemNetCharacterServices answers neutrally");
}

void CAppItemNetCharacterServices::Set(CAppItemNetCharacterServices* pkServices)
{
    s_pkItemNetCharacter = pkServices;
}

bool CAppItemNetCharacterServices::IsInstalled()
{
    return s_pkItemNetCharacter != nullptr;
}
