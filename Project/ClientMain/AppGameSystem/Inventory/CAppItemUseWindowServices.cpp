/*
 * Answers the window questions of item use through a pointer that Set exchanges and Get reads,
 * with a stateless local class filling in while the pointer is null.
 */
#include "CAppItemUseWindowServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its item-use links: every call answers as a client without windows, network or pet
// would.
class NotInstalledItemUseWindowServices final : public CAppItemUseWindowServices
{
public:
    // False and 0 are the answers of a client with nothing open, and the void calls drop their bag
    // slot. A new pure operation in the interface needs an override here too, or the object below
    // no longer compiles.
    bool IsShiftHeld() override { return false; }
    bool IsTargetNpcObject() override { return false; }
    bool IsNpcDialogOpen() override { return false; }
    void HandToService(int32_t, uint16_t) override {}
    void OpenQuestScroll(uint16_t) override {}
    void OpenFusionExtension(uint16_t) override {}
    int32_t GetMarketSlotCount() override { return 0; }
    int32_t GetBankBagSlotCount() override { return 0; }
};
NotInstalledItemUseWindowServices s_kNotInstalledWindow;
CAppItemUseWindowServices* s_pkItemUseWindow = nullptr;
} // namespace

CAppItemUseWindowServices::~CAppItemUseWindowServices() = default;

CAppItemUseWindowServices& CAppItemUseWindowServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemUseWindow, s_kNotInstalledWindow, s_bSaid,
                              "item use services are not installed: CAppItemUseWindowServices answers neutrally");
}

void CAppItemUseWindowServices::Set(CAppItemUseWindowServices* pkServices)
{
    s_pkItemUseWindow = pkServices;
}

bool CAppItemUseWindowServices::IsInstalled()
{
    return s_pkItemUseWindow != nullptr;
}
