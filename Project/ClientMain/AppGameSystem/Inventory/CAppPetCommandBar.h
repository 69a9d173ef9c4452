// CAppPetCommandBar: the 23 fixed actions the player clicks or puts into quick slots: eight normal actions (0 sit,
// 1 target action, 2 auto pick-up, 3 closest enemy, 4-6 weapon sets, 7 fishing) and fifteen pet commands (8 attack,
// 9 stand by, 10 pull out, 11-15 pet skill slots, 16-20 AI modes, 21 summon, 22 unsummon), each a
// CAppNormalActionObject. Using an action runs it (commands by name, the other systems through CAppPetServices)
// or hands it to CAppPetSystem::ExecuteCommand, and flashes its icon. The icons sit at their action ids in four
// lists: "DID_NORMALACTIONLIST" (0-7), "DID_PET_ACT_CMD_LIST" (8-15), "DID_PET_AI_CMD_LIST" (16-18) and
// "DID_PET_MGR_CMD_LIST" (21-22), shown by the icon arrays whose first indices binding sets; 19 and 20 have objects
// but no icons. The character-data download remembers which quick slots hold actions; binding the stage's UI makes
// the objects and puts them into those slots.
//
// It lives beside the quick-slot bar because its objects come from the item library, which the quest library
// cannot reach. An AppSingletonBase singleton created on first use; it owns its action objects, whose quick-slot
// links are dropped before the objects go. Main thread only.
#pragma once

#include <cstdint>
#include <map>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"

class CAppIconListData;
class CAppNormalActionObject;

class CAppPetCommandBar : public AppSingletonBase<CAppPetCommandBar>
{
public:
    static constexpr std::int32_t ACTION_CNT = 23;
    static constexpr std::int32_t FIRST_PET_ACTION = 8;
    static constexpr const char* NORMAL_LIST = "DID_NORMALACTIONLIST";
    static constexpr const char* PET_ACT_LIST = "DID_PET_ACT_CMD_LIST";
    static constexpr const char* PET_AI_LIST = "DID_PET_AI_CMD_LIST";
    static constexpr const char* PET_MGR_LIST = "DID_PET_MGR_CMD_LIST";

    static CAppPetCommandBar* GetInstance();
    ~CAppPetCommandBar() override;

    // When the stage sets up its UI: the three icon arrays get their first indices (8, 16, 21), the 23 action
    // objects are made with their icons in the lists, and every remembered quick slot gets its action's link.
    void BindUI();
    // When the stage ends: the objects (and their quick-slot links), the lists' icons and the remembered slots go.
    void Clear();
    // Every frame of the world stages: the action objects' timers, then the three pet lists' icons.
    void Update(float fTime, float fDelta);

    // On land every action; at sea only action 2; in other worlds none. Nothing for an id without an object;
    // otherwise the action's icon flashes (its list notifies event 3 for it) wherever the action ran or not.
    void UseAction(std::int32_t iAction);
    // The action placed in the quick slot of the bar position (the current row or page); the slot's old content is
    // removed first.
    void PlaceInQuickSlot(std::int32_t iAction, std::uint16_t usPosition);
    // The character-data download: the quick slot holds that action.
    void RememberQuickSlot(std::int32_t iAction, std::uint16_t usSlot);
    // Null outside 0-22 and while the objects do not exist.
    CAppNormalActionObject* GetAction(std::int32_t iAction) const;
    // The list that shows the action (8-15 pet action, 16-20 pet AI, 21-22 pet manager, others normal); null
    // outside 0-22.
    CAppIconListData* GetListOf(std::int32_t iAction) const;
    // The pet skill slots changed: actions 11-15 take fresh icons (skipped while the objects do not exist).
    void RefreshSkillIcons();
    // The pet system's summon cooldown: the summon and unsummon icons and objects show it from now on, and the
    // quick slots refresh.
    void SetManagerCooldown(std::uint32_t uiMilliseconds);
    // The skill window's selection (iMark 0) or armed (1) mark moves to the pet skill slot's icon (actions 11-15);
    // a slot above 4 only clears it.
    void MarkSkillSlot(std::int32_t iMark, std::uint8_t ucSlot);
    // The marks MarkSkillSlot gave the action (false for actions other than 11-15), so that icons rebuilt later
    // (the pet skill icons, the quick-slot links) show them again.
    bool IsActionSelected(std::int32_t iAction) const { return IsMarkedSlot(iAction, m_ucSelectedSlot); }
    bool IsActionToggled(std::int32_t iAction) const { return IsMarkedSlot(iAction, m_ucArmedSlot); }
    // The pet skill slot's icon shows a cooldown of that many seconds from now.
    void SetSkillSlotCooldown(std::uint8_t ucSlot, float fTotal);

private:
    CAppPetCommandBar();
    void DeleteActions();
    CAppIconListData* AddList(const char* pcName);
    static bool IsMarkedSlot(std::int32_t iAction, std::uint8_t ucSlot) { return ucSlot < 5 && iAction == 11 + ucSlot; }

    CAppDataItemSet m_kItems;
    CAppIconListData* m_pkNormalList = nullptr;
    CAppIconListData* m_pkActList = nullptr;
    CAppIconListData* m_pkAIList = nullptr;
    CAppIconListData* m_pkMgrList = nullptr;
    CAppNormalActionObject* m_apkActions[ACTION_CNT] = {};
    std::map<std::uint16_t, std::int32_t> m_kQuickSlots;
    // The pet skill slots (0-4) holding the selection and the armed mark; 255 for none.
    std::uint8_t m_ucSelectedSlot = 255;
    std::uint8_t m_ucArmedSlot = 255;
};
