// The small tooltip builders: actions, item skills, crew members, the bonus-skill icon, icons that carry their own
// text (icon kinds 3-7), the crew condition (control explain type 0), the eight stat explanations (2-9) and the
// thirteen land/sea level-gap texts (10-22). Each writes lines into the window the information-window manager
// hands it; the managers own the builders and the windows. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "UIIconExplainHandler.h"
#include "UIObjectExplainHandler.h"

class CAppActionExplainBuilder : public UIIconExplainHandler
{
public:
    // Social action index 0-19: its name, message and command keys (entries 14-19 repeat the greeting).
    static const char* GetSocialKey(std::int32_t iIndex, std::int32_t iColumn);
    // The text key of a normal action's description, null for an empty text box.
    static const char* GetNormalActionKey(std::int32_t iIndex);
    void BuildText(void* pvSource, UIExplainWindow* pkWindow, std::int32_t iExtra) override;
};

class CAppItemSkillExplainBuilder : public UIIconExplainHandler
{
public:
    void BuildText(void* pvSource, UIExplainWindow* pkWindow, std::int32_t iExtra) override;
};

class CAppCrewExplainBuilder : public UIIconExplainHandler
{
public:
    void BuildText(void* pvSource, UIExplainWindow* pkWindow, std::int32_t iExtra) override;
};

class CAppBonusSkillExplainBuilder : public UIIconExplainHandler
{
public:
    void BuildText(void* pvSource, UIExplainWindow* pkWindow, std::int32_t iExtra) override;
};

// The record's text is the whole tooltip; the window takes the text's size.
class CAppTextExplainBuilder : public UIIconExplainHandler
{
public:
    void BuildText(void* pvSource, UIExplainWindow* pkWindow, std::int32_t iExtra) override;
};

class CAppCrewConditionExplainBuilder : public UIObjectExplainHandler
{
public:
    bool Build(std::int32_t iExtra) override;
};

// One of the eight stats, in the order STR, INT, DEX, WIS, CON, VOL, LUC, BAL.
class CAppStatStateExplainBuilder : public UIObjectExplainHandler
{
public:
    explicit CAppStatStateExplainBuilder(std::int32_t iStat) : m_iStat(iStat) {}
    bool Build(std::int32_t iExtra) override;

private:
    std::int32_t m_iStat;
};

// The advantage or penalty of the gap between the two levels, for control explain types 10-22. The gap is not
// active in this game, so every variant writes nothing and answers false (the window stays hidden); the texts
// the variants would write when active are kept behind that check.
class CAppLevelGapExplainBuilder : public UIObjectExplainHandler
{
public:
    explicit CAppLevelGapExplainBuilder(std::int32_t iExplainType) : m_iExplainType(iExplainType) {}
    bool Build(std::int32_t iExtra) override;

    // Reads both levels and answers false.
    static bool IsLevelGapActive(std::int32_t iExtra);
    // |combat level - naval combat level| as an unsigned 8-bit value.
    static std::uint8_t GetLevelGap();
    // The left (0) or right (1) page of the status window by the hovered control's name ("LEFT": left).
    std::int32_t GetStatusPage(std::int32_t iLeftPage, std::int32_t iRightPage) const;
    // The text variant iExplainType would show for a gap and the window's status pages; empty for none.
    static std::string BuildGapText(std::int32_t iExplainType, std::uint8_t ucGap, std::int32_t iStatusPage,
                                    std::int32_t iShipPage, bool bSeaWorld, std::int32_t iLand, std::int32_t iSea);

private:
    std::int32_t m_iExplainType;
};

// The registration's create functions, one per builder kind (key: the stat or explain type).
UIIconExplainHandler* CreateItemExplainBuilder();
UIIconExplainHandler* CreateSkillExplainBuilder();
UIIconExplainHandler* CreateActionExplainBuilder();
UIIconExplainHandler* CreateItemSkillExplainBuilder();
UIIconExplainHandler* CreateCrewExplainBuilder();
UIIconExplainHandler* CreateBonusSkillExplainBuilder();
UIIconExplainHandler* CreateTextExplainBuilder();
UIIconExplainHandler* CreatePetSkillExplainBuilder();
UIObjectExplainHandler* CreateCrewConditionExplainBuilder();
UIObjectExplainHandler* CreateSkillUpExplainBuilder();
template <std::int32_t KEY> UIObjectExplainHandler* CreateStatStateExplainBuilder()
{
    return new CAppStatStateExplainBuilder(KEY - 2);
}
template <std::int32_t KEY> UIObjectExplainHandler* CreateLevelGapExplainBuilder()
{
    return new CAppLevelGapExplainBuilder(KEY);
}
