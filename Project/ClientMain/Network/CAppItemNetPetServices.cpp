#include "CAppItemNetPetServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item links: the first call says so in the debug log, every call answers as a
// client without inventory, pet or windows would.
class NotInstalledItemNetPetServices final : public CAppItemNetPetServices
{
public:
    std::uint32_t GetOwnPetID() override
    {
        Missing();
        return 0;
    }
    bool HasSummonedPet() override
    {
        Missing();
        return false;
    }
    bool IsPetBusy() override
    {
        Missing();
        return false;
    }
    void PetEvent(std::int32_t, std::int32_t, const char*, std::uint32_t) override { Missing(); }
    void SetPetName(const char*) override { Missing(); }
    void OpenPetSkillSlots(std::uint32_t, std::uint8_t) override { Missing(); }

private:
    void Missing()
    {
        WriteLogOnce(m_bReported, "item family services are not installed: CAppItemNetPetServices answers neutrally");
    }

    bool m_bReported = false;
};
NotInstalledItemNetPetServices s_kNotInstalledPet;
CAppItemNetPetServices* s_pkItemNetPet = nullptr;
} // namespace

CAppItemNetPetServices::~CAppItemNetPetServices() = default;

CAppItemNetPetServices& CAppItemNetPetServices::Get()
{
    return s_pkItemNetPet ? *s_pkItemNetPet : s_kNotInstalledPet;
}

void CAppItemNetPetServices::Set(CAppItemNetPetServices* pkServices)
{
    s_pkItemNetPet = pkServices;
}

bool CAppItemNetPetServices::IsInstalled()
{
    return s_pkItemNetPet != nullptr;
}
