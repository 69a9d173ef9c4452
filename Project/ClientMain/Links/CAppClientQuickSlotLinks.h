// CAppClientQuickSlotLinks: the client's answers to what the quick-slot bar asks (CAppQuickSlotServices): the link
// family's slot requests, the game messages, the bar's forms and icon arrays in the loaded UI, the tooltip target,
// the skill window, the target panel and the inventory's item use (ammunition links through the item-use
// services), the pet command bar's actions and the bonus-skill quiz's skill object. Installed with the game's
// singletons, removed before they go. Main thread only.
#pragma once

#include "CAppQuickSlotServices.h"

class CAppClientQuickSlotLinks : public CAppQuickSlotServices
{
public:
    static void Install();
    static void Uninstall();

    void SendPlace(uint8_t ucKind, uint16_t usID, uint16_t usSlot) override;
    void SendRemove(uint16_t usSlot) override;
    void ShowMessage(const char* pcKey) override;
    void ShowControl(const char* pcName, bool bShow) override;
    void SetTooltipTarget(const char* pcName) override;
    void SetIconIndexOffset(const char* pcArray, int32_t iOffset) override;
    void SetCallTimeVisible(const char* pcArray, bool bVisible) override;
    CAppSkillObjectBase* FindSkill(uint8_t ucSlot) override;
    CAppGameObjectBase* GetPetCommand(int32_t iCommand) override;
    void MapPetCommandSlot(int32_t iCommand, uint16_t usSlot) override;
    void PerformPetCommand(int32_t iCommand) override;
    CAppGameObjectBase* GetBonusSkill() override;
    CAppSkillObjectBase* GetSkillAtListPosition(int32_t iPosition) override;
    void RefreshLinkedTimers(CAppSkillObjectBase* pkSkill) override;
    CAppSkillObjectBase* GetSelectedSkill() override;
    uint8_t GetArmedSkillIndex() override;
    void UseSkill(CAppSkillObjectBase* pkSkill, uint32_t uiTargetID) override;
    uint32_t GetTargetId() override;
    bool CanUseItem(const CAppItemBase* pkItem) override;
    bool LinkAmmo(uint16_t usBagSlot, int32_t iTarget) override;
    bool UseConsumableLink(CAppLinkObjectBase* pkLink) override;
    bool ActivateLinkedItem(CAppLinkObjectBase* pkLink, bool bEx) override;
};
