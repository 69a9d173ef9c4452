// CAppPetCommandBar: the 23 fixed actions the player clicks or puts into quick slots: eight normal actions (0 sit,
// 1 target action, 2 auto pick-up, 3 closest enemy, 4-6 weapon sets, 7 fishing) and fifteen pet commands (8 attack,
// 9 stand by, 10 pull out, 11-15 pet skill slots, 16-20 AI modes, 21 summon, 22 unsummon), each a
// CAppNormalActionObject. Using an action runs it (commands by name, the other systems through CAppPetServices)
// or hands it to CAppPetSystem::ExecuteCommand. The character-data download remembers which quick slots hold
// actions; binding the stage's UI makes the objects and puts them into those slots.
//
// It lives beside the quick-slot bar because its objects come from the item library, which the quest library
// cannot reach. An AppSingletonBase singleton created on first use; it owns its action objects, whose quick-slot
// links are dropped before the objects go. Main thread only.
#pragma once

#include <cstdint>
#include <map>

#include "AppSingletonBase.h"

class CAppNormalActionObject;

class CAppPetCommandBar : public AppSingletonBase<CAppPetCommandBar>
{
public:
    static constexpr std::int32_t ACTION_CNT = 23;
    static constexpr std::int32_t FIRST_PET_ACTION = 8;

    static CAppPetCommandBar* GetInstance();
    ~CAppPetCommandBar() override;

    // When the stage sets up its UI: the 23 action objects are made and every remembered quick slot gets its
    // action's link.
    void BindUI();
    // When the stage ends: the objects (and their quick-slot links) and the remembered slots go.
    void Clear();
    // Every frame of the world stages: the action objects' timers.
    void Update(float fTime, float fDelta);

    // On land every action; at sea only action 2; in other worlds none. Nothing for an id without an object.
    void UseAction(std::int32_t iAction);
    // The action placed in the quick slot of the bar position (the current row or page); the slot's old content is
    // removed first.
    void PlaceInQuickSlot(std::int32_t iAction, std::uint16_t usPosition);
    // The character-data download: the quick slot holds that action.
    void RememberQuickSlot(std::int32_t iAction, std::uint16_t usSlot);
    // Null outside 0-22 and while the objects do not exist.
    CAppNormalActionObject* GetAction(std::int32_t iAction) const;

private:
    CAppPetCommandBar() = default;
    void DeleteActions();

    CAppNormalActionObject* m_apkActions[ACTION_CNT] = {};
    std::map<std::uint16_t, std::int32_t> m_kQuickSlots;
};
