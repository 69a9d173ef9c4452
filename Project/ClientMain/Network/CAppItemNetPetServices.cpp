#include "CAppItemNetPetServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item links: every call answers as a client without inventory, pet or windows
// would.
class NotInstalledItemNetPetServices final : public CAppItemNetPetServices
{
public:
    std::uint32_t GetOwnPetID() override { return 0; }
    bool HasSummonedPet() override { return false; }
    bool IsPetBusy() override { return false; }
    void PetEvent(std::int32_t, std::int32_t, const char*, std::uint32_t) override {}
    void SetPetName(const char*) override {}
    void OpenPetSkillSlots(std::uint32_t, std::uint8_t) override {}
};
NotInstalledItemNetPetServices s_kNotInstalledPet;
CAppItemNetPetServices* s_pkItemNetPet = nullptr;
} // namespace

CAppItemNetPetServices::~CAppItemNetPetServices() = default;

CAppItemNetPetServices& CAppItemNetPetServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemNetPet, s_kNotInstalledPet, s_bSaid,
                              "item family services are not installed: CAppItemNetPetServices answers neutrally");
}

void CAppItemNetPetServices::Set(CAppItemNetPetServices* pkServices)
{
    s_pkItemNetPet = pkServices;
}

bool CAppItemNetPetServices::IsInstalled()
{
    return s_pkItemNetPet != nullptr;
}
