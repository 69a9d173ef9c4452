// CAppClientSkillQuickSlotLinks: the client's answers to what the skills ask of the quick-slot bar's skill links and
// what their icons show (CAppSkillQuickSlotServices): the quick-slot bar and the inventory's refresh. Installed with
// the other skill links (CAppClientSkillLinks). Main thread only.
#pragma once

#include "CAppSkillQuickSlotServices.h"

class CAppClientSkillQuickSlotLinks : public CAppSkillQuickSlotServices
{
public:
    int32_t FindQuickSlotOf(const CAppSkillObjectBase* pkSkill) override;
    void ClearQuickSlot(int32_t iSlot) override;
    void LinkQuickSlot(int32_t iSlot, CAppSkillObjectBase* pkSkill) override;
    void ShowSkillOnQuickSlots(QuickSlotSkillState eState, const CAppSkillObjectBase* pkSkill, bool bOn,
                               float fTotal) override;
    void RefreshQuickSlotTints() override;
    void RefreshInventoryAndQuickSlots() override;
};
