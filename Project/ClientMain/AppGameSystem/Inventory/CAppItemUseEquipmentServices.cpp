#include "CAppItemUseEquipmentServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item-use links: every call answers as a client without windows, network or pet
// would.
class NotInstalledItemUseEquipmentServices final : public CAppItemUseEquipmentServices
{
public:
    void EquipFromBag(uint16_t, int32_t) override {}
    void LinkAmmo(uint16_t, int32_t) override {}
    void UnequipSlot(int32_t, bool) override {}
};
NotInstalledItemUseEquipmentServices s_kNotInstalledEquipment;
CAppItemUseEquipmentServices* s_pkItemUseEquipment = nullptr;
} // namespace

CAppItemUseEquipmentServices::~CAppItemUseEquipmentServices() = default;

CAppItemUseEquipmentServices& CAppItemUseEquipmentServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemUseEquipment, s_kNotInstalledEquipment, s_bSaid,
                              "item use services are not installed: CAppItemUseEquipmentServices answers neutrally");
}

void CAppItemUseEquipmentServices::Set(CAppItemUseEquipmentServices* pkServices)
{
    s_pkItemUseEquipment = pkServices;
}

bool CAppItemUseEquipmentServices::IsInstalled()
{
    return s_pkItemUseEquipment != nullptr;
}
