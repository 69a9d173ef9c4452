#include "CAppSkillQuickSlotServices.h"

#include "AppLogOnce.h"

namespace
{
// Before the client installs its skill links: every call answers as a client without avatar, bar or pet would.
class NotInstalledSkillQuickSlotServices final : public CAppSkillQuickSlotServices
{
public:
    int32_t FindQuickSlotOf(const CAppSkillObjectBase*) override { return NO_QUICK_SLOT; }
    void ClearQuickSlot(int32_t) override {}
    void LinkQuickSlot(int32_t, CAppSkillObjectBase*) override {}
    void ShowSkillOnQuickSlots(QuickSlotSkillState, const CAppSkillObjectBase*, bool, float) override {}
    void RefreshQuickSlotTints() override {}
    void RefreshInventoryAndQuickSlots() override {}
};
NotInstalledSkillQuickSlotServices s_kNotInstalledQuickSlot;
CAppSkillQuickSlotServices* s_pkSkillQuickSlot = nullptr;
} // namespace

CAppSkillQuickSlotServices::~CAppSkillQuickSlotServices() = default;

CAppSkillQuickSlotServices& CAppSkillQuickSlotServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkSkillQuickSlot, s_kNotInstalledQuickSlot, s_bSaid,
                              "skill services are not installed: CAppSkillQuickSlotServices answers neutrally");
}

void CAppSkillQuickSlotServices::Set(CAppSkillQuickSlotServices* pkServices)
{
    s_pkSkillQuickSlot = pkServices;
}

bool CAppSkillQuickSlotServices::IsInstalled()
{
    return s_pkSkillQuickSlot != nullptr;
}
