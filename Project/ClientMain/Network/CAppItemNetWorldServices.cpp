#include "CAppItemNetWorldServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item links: every call answers as a client without inventory, pet or windows
// would.
class NotInstalledItemNetWorldServices final : public CAppItemNetWorldServices
{
public:
    void SetObjectLevel(std::uint32_t, std::uint8_t, std::uint8_t) override {}
    void SetObjectTitle(std::uint32_t, std::uint32_t, bool) override {}
    void SetPetActorValue(std::uint32_t, std::uint32_t) override {}
    void PlayPotionEffect(std::uint32_t) override {}
    void SetActorEquipValue(std::uint32_t, std::int16_t) override {}
    void RemoveEquipItem(std::uint32_t, std::uint8_t, bool) override {}
    bool RecordActorPart(std::uint32_t, std::uint32_t, std::uint8_t) override { return true; }
    void SetLinkAppearance(std::uint32_t, std::uint32_t) override {}
    void PlayerAllInfo(const char*, std::uint32_t) override {}
    void SetShipNameValue(std::uint32_t, const char*, std::uint32_t) override {}
    void SetActorClassValues(std::uint32_t, const std::uint8_t (&)[4]) override {}
    void PlayObjectEffect(std::uint32_t, const char*) override {}
    void RefreshEquipAppearance(std::uint32_t) override {}
    void SetGroundObjectValue(std::uint32_t, std::uint32_t) override {}
};
NotInstalledItemNetWorldServices s_kNotInstalledWorld;
CAppItemNetWorldServices* s_pkItemNetWorld = nullptr;
} // namespace

CAppItemNetWorldServices::~CAppItemNetWorldServices() = default;

CAppItemNetWorldServices& CAppItemNetWorldServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemNetWorld, s_kNotInstalledWorld, s_bSaid,
                              "item family services are not installed: CAppItemNetWorldServices answers neutrally");
}

void CAppItemNetWorldServices::Set(CAppItemNetWorldServices* pkServices)
{
    s_pkItemNetWorld = pkServices;
}

bool CAppItemNetWorldServices::IsInstalled()
{
    return s_pkItemNetWorld != nullptr;
}
