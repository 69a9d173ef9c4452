#include "CAppItemUsePetServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item-use links: every call answers as a client without windows, network or pet
// would.
class NotInstalledItemUsePetServices final : public CAppItemUsePetServices
{
public:
    bool HasSummonedPet() override { return false; }
    int32_t GetPetState(const CAppItemBase*) override { return 0; }
    int32_t GetPetOutFlag(const CAppItemBase*) override { return 0; }
    void SendPetItemUse(uint8_t, uint16_t, int32_t) override {}
    void SendPetRename(uint8_t, uint16_t, const char*) override {}
    void SendPetSkillStone(uint16_t, uint16_t, uint8_t) override {}
};
NotInstalledItemUsePetServices s_kNotInstalledPet;
CAppItemUsePetServices* s_pkItemUsePet = nullptr;
} // namespace

CAppItemUsePetServices::~CAppItemUsePetServices() = default;

CAppItemUsePetServices& CAppItemUsePetServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemUsePet, s_kNotInstalledPet, s_bSaid,
                              "item use services are not installed: CAppItemUsePetServices answers neutrally");
}

void CAppItemUsePetServices::Set(CAppItemUsePetServices* pkServices)
{
    s_pkItemUsePet = pkServices;
}

bool CAppItemUsePetServices::IsInstalled()
{
    return s_pkItemUsePet != nullptr;
}
