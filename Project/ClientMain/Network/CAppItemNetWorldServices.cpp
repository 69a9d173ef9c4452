#include "CAppItemNetWorldServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item links: the first call says so in the debug log, every call answers as a
// client without inventory, pet or windows would.
class NotInstalledItemNetWorldServices final : public CAppItemNetWorldServices
{
public:
    void SetObjectLevel(std::uint32_t, std::uint8_t, std::uint8_t) override { Missing(); }
    void SetObjectTitle(std::uint32_t, std::uint32_t, bool) override { Missing(); }
    void SetPetActorValue(std::uint32_t, std::uint32_t) override { Missing(); }
    void PlayPotionEffect(std::uint32_t) override { Missing(); }
    void SetActorEquipValue(std::uint32_t, std::int16_t) override { Missing(); }
    void RemoveEquipItem(std::uint32_t, std::uint8_t, bool) override { Missing(); }
    bool RecordActorPart(std::uint32_t, std::uint32_t, std::uint8_t) override
    {
        Missing();
        return true;
    }
    void SetLinkAppearance(std::uint32_t, std::uint32_t) override { Missing(); }
    void PlayerAllInfo(const char*, std::uint32_t) override { Missing(); }
    void SetShipNameValue(std::uint32_t, const char*, std::uint32_t) override { Missing(); }
    void SetActorClassValues(std::uint32_t, const std::uint8_t (&)[4]) override { Missing(); }
    void PlayObjectEffect(std::uint32_t, const char*) override { Missing(); }
    void RefreshEquipAppearance(std::uint32_t) override { Missing(); }
    void SetGroundObjectValue(std::uint32_t, std::uint32_t) override { Missing(); }

private:
    void Missing()
    {
        WriteLogOnce(m_bReported, "item family services are not installed: CAppItemNetWorldServices answers neutrally");
    }

    bool m_bReported = false;
};
NotInstalledItemNetWorldServices s_kNotInstalledWorld;
CAppItemNetWorldServices* s_pkItemNetWorld = nullptr;
} // namespace

CAppItemNetWorldServices::~CAppItemNetWorldServices() = default;

CAppItemNetWorldServices& CAppItemNetWorldServices::Get()
{
    return s_pkItemNetWorld ? *s_pkItemNetWorld : s_kNotInstalledWorld;
}

void CAppItemNetWorldServices::Set(CAppItemNetWorldServices* pkServices)
{
    s_pkItemNetWorld = pkServices;
}

bool CAppItemNetWorldServices::IsInstalled()
{
    return s_pkItemNetWorld != nullptr;
}
