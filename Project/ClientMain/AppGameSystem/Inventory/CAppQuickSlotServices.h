// CAppQuickSlotServices: what the quick-slot bar asks of systems outside the inventory: the link family's slot
// requests, the player's messages, the bar's forms and icon arrays, the skill window, the target panel, the
// inventory operations of item use and ammunition links, the pet command bar and the bonus skill (the social
// actions are CAppSocialActionSystem's, beside the bar). Every operation is pure: the client installs its quick-slot
// links with Set; until then Get answers with a stand-in that says so in the debug log once and answers neutrally
// (nothing sent or shown, no skills, actions or commands, every item usable). Tests derive their doubles from the
// inventory test support's neutral stub (CAppQuickSlotServicesStub). Get never returns null; the installed object
// is not owned. Main thread only.
#pragma once

#include <cstdint>

class CAppGameObjectBase;
class CAppItemBase;
class CAppLinkObjectBase;
class CAppSkillObjectBase;

class CAppQuickSlotServices
{
public:
    virtual ~CAppQuickSlotServices();
    static CAppQuickSlotServices& Get();
    // Null restores the stand-in.
    static void Set(CAppQuickSlotServices* pkServices);

    // --- Requests of the link family (16): place {u8 kind, u16 id, u16 slot} and remove {u16 slot} ---
    virtual void SendPlace(uint8_t ucKind, uint16_t usID, uint16_t usSlot) = 0;
    virtual void SendRemove(uint16_t usSlot) = 0;
    // The string table's entry of the key through the game message dispatcher.
    virtual void ShowMessage(const char* pcKey) = 0;

    // --- The bar's controls ---
    virtual void ShowControl(const char* pcName, bool bShow) = 0;
    // The tooltip manager's target becomes the named control.
    virtual void SetTooltipTarget(const char* pcName) = 0;
    // The icon array reports its icon numbers offset by iOffset.
    virtual void SetIconIndexOffset(const char* pcArray, int32_t iOffset) = 0;
    // The icon array shows or hides the remaining time of its icons' cooldowns.
    virtual void SetCallTimeVisible(const char* pcArray, bool bVisible) = 0;

    // --- Skill window and target panel ---
    // The skill window's skill with that slot number, else null.
    virtual CAppSkillObjectBase* FindSkill(uint8_t ucSlot) = 0;
    // The skill at a position of the skill window's current list, else null.
    virtual CAppSkillObjectBase* GetSkillAtListPosition(int32_t iPosition) = 0;
    virtual CAppSkillObjectBase* GetSelectedSkill() = 0;
    // The armed skill's slot number, 255 for none.
    virtual uint8_t GetArmedSkillIndex() = 0;
    virtual void UseSkill(CAppSkillObjectBase* pkSkill, uint32_t uiTargetID) = 0;
    // The skill window writes the skill's timers onto its links.
    virtual void RefreshLinkedTimers(CAppSkillObjectBase* pkSkill) = 0;
    // The target panel's target id (0xFFFFFFFF for none).
    virtual uint32_t GetTargetId() = 0;

    // --- Inventory operations of item use and links ---
    // The bag slot's ammunition linked to the weapon set (target 18: the current set).
    virtual bool LinkAmmo(uint16_t usBagSlot, int32_t iTarget) = 0;
    // Uses the first bag consumable of the link's type.
    virtual bool UseConsumableLink(CAppLinkObjectBase* pkLink) = 0;
    // Activates the item a link names (bEx: the equipment slot's activation instead of taking it off).
    virtual bool ActivateLinkedItem(CAppLinkObjectBase* pkLink, bool bEx) = 0;
    virtual bool CanUseItem(const CAppItemBase* pkItem) = 0;

    // --- Pet commands, bonus skill ---
    virtual CAppGameObjectBase* GetPetCommand(int32_t iCommand) = 0;
    virtual void MapPetCommandSlot(int32_t iCommand, uint16_t usSlot) = 0;
    virtual void PerformPetCommand(int32_t iCommand) = 0;
    // The bonus-skill quiz's skill object, null while it has none.
    virtual CAppGameObjectBase* GetBonusSkill() = 0;
};
