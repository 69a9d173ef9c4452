// CAppDevSkillPanel: the developer stages' skill panel. It lists the character skills (act type 2) of one skill tab
// in "DID_DEVSKILLLIST" (icon, "name(code)", "Lv", 1, the skill kind's name; each row's user value is its record)
// and refills the list whenever "DID_DEVUISKILLTABINDEX" changes. The tab of a record is its UI category column
// ("UI분류"); the table has no listed flag, so every record of the tab is listed. The chosen row
// ("CID_DEVRECVSKILLACTSUCCESS") is kept as its record. The per-frame update moves the rows' icon timers on. The
// data items are removed again by the destructor.
//
// An AppSingletonBase singleton created on first use (by the developer states' update) and deleted at shut-down;
// main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "AppSingletonBase.h"

class CAppStructListData;
class CAppUIntData;

class CAppDevSkillPanel : public AppSingletonBase<CAppDevSkillPanel>
{
public:
    static constexpr const char* LIST_NAME = "DID_DEVSKILLLIST";
    static constexpr const char* TAB_NAME = "DID_DEVUISKILLTABINDEX";
    static constexpr int32_t NO_SKILL = -1;

    static CAppDevSkillPanel* GetInstance();
    ~CAppDevSkillPanel() override;

    // Empties the list and adds a row for every act type 2 record of the tab.
    void ListSkills(int32_t iTab);
    int32_t GetTab() const { return m_iTab; }
    // The row's record becomes the chosen skill (NO_SKILL for a row the list does not have).
    void SelectSkill(int32_t iRow);
    int32_t GetSelectedSkill() const { return m_iSelected; }
    // The rows' icons move their timers on.
    void Update(float fAccumulateTime, float fFrameTime);

    CAppStructListData* GetList() const { return m_pkList; }
    CAppUIntData* GetTabItem() const { return m_pkTabItem; }
    // The kind's name: "Active" 0, "Passive" 1, "Toggle" 2, " " 3, null otherwise.
    static const char* GetKindName(int32_t iKind);

private:
    CAppDevSkillPanel();

    class TabObserver;
    CAppStructListData* m_pkList = nullptr;
    CAppUIntData* m_pkTabItem = nullptr;
    std::unique_ptr<TabObserver> m_pkObserver;
    int32_t m_iTab = 0;
    int32_t m_iSelected = NO_SKILL;
};
