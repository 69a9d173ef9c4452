// CAppSkillQuickSlotServices: what the skill lists, the skill-use checker and the skill windows ask of the quick-slot
// bar's skill links and what their icons show. Every operation is pure: the client answers them with its skill
// quick-slot link (CAppClientSkillQuickSlotLinks), installed with the other skill links at start-up; its start-up check
// names the topic when it is missing (GetMissingSkillServices). While nothing is installed (a library's own test, a
// tool) a neutral stand-in answers and says so once in the debug log; tests derive their doubles from
// CAppSkillQuickSlotServicesStub of the login test support. Main thread only.
#pragma once

#include <cstdint>

class CAppSkillObjectBase;

class CAppSkillQuickSlotServices
{
public:
    // What the quick-slot bar answers when no slot links a skill.
    static constexpr int32_t NO_QUICK_SLOT = 120;

    virtual ~CAppSkillQuickSlotServices();
    // The installed implementation, or the stand-in; never null.
    static CAppSkillQuickSlotServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppSkillQuickSlotServices* pkServices);
    static bool IsInstalled();

    // The first quick slot that links the skill, NO_QUICK_SLOT for none.
    virtual int32_t FindQuickSlotOf(const CAppSkillObjectBase* pkSkill) = 0;
    virtual void ClearQuickSlot(int32_t iSlot) = 0;
    virtual void LinkQuickSlot(int32_t iSlot, CAppSkillObjectBase* pkSkill) = 0;
    // What the bar's icons of a skill's links show as the skill window changes it: its cooldown (eCooldown), the
    // second timer of every skill link (eCooldownAll, fTotal seconds, no skill), the armed mark (eToggled, bOn),
    // the selection mark (eSelected: the skill's links on with bOn, every other skill link off) and a toggle
    // skill's own on or off state (eUsable: the skill's state byte).
    enum class QuickSlotSkillState
    {
        eCooldown,
        eCooldownAll,
        eToggled,
        eSelected,
        eUsable
    };
    virtual void ShowSkillOnQuickSlots(QuickSlotSkillState eState, const CAppSkillObjectBase* pkSkill, bool bOn,
                                       float fTotal) = 0;
    // The quick-slot bar takes the skills' tints again.
    virtual void RefreshQuickSlotTints() = 0;
    // The inventory and the quick slots refresh.
    virtual void RefreshInventoryAndQuickSlots() = 0;
};
