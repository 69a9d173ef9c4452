// CAppQuickSlotServicesStub: every quick-slot service answered neutrally, for the doubles of tests, fuzz targets and
// tools that answer or record only some of them: nothing sent or shown, no skills, actions or commands, every item
// usable. A double derives from it and overrides what it looks at.
#pragma once

#include "CAppQuickSlotServices.h"

class CAppQuickSlotServicesStub : public CAppQuickSlotServices
{
public:
    void SendPlace(uint8_t, uint16_t, uint16_t) override {}
    void SendRemove(uint16_t) override {}
    void ShowMessage(const char*) override {}
    void ShowControl(const char*, bool) override {}
    void SetTooltipTarget(const char*) override {}
    void SetIconIndexOffset(const char*, int32_t) override {}
    void SetCallTimeVisible(const char*, bool) override {}
    CAppSkillObjectBase* FindSkill(uint8_t) override { return nullptr; }
    CAppSkillObjectBase* GetSkillAtListPosition(int32_t) override { return nullptr; }
    CAppSkillObjectBase* GetSelectedSkill() override { return nullptr; }
    uint8_t GetArmedSkillIndex() override { return 255; }
    void UseSkill(CAppSkillObjectBase*, uint32_t) override {}
    void RefreshLinkedTimers(CAppSkillObjectBase*) override {}
    uint32_t GetTargetId() override { return 0xFFFFFFFFu; }
    bool LinkAmmo(uint16_t, int32_t) override { return false; }
    bool UseConsumableLink(CAppLinkObjectBase*) override { return false; }
    bool ActivateLinkedItem(CAppLinkObjectBase*, bool) override { return false; }
    bool CanUseItem(const CAppItemBase*) override { return true; }
    CAppGameObjectBase* GetPetCommand(int32_t) override { return nullptr; }
    void MapPetCommandSlot(int32_t, uint16_t) override {}
    void PerformPetCommand(int32_t) override {}
    CAppGameObjectBase* GetBonusSkill() override { return nullptr; }
};
