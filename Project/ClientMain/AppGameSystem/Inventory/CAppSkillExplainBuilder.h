// The skill tooltips: character and ship skill icons (icon kind 2), pet skill icons (icon kind 8) and the
// skill-upgrade entries of the skill window (control explain type 1, which shows what the next level costs and
// needs). Each requirement line is in the met colour or red by the player's live state (levels, class, current
// weapon and ship, read through CAppExplainServices). Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "UIIconExplainHandler.h"
#include "UIObjectExplainHandler.h"

struct CAppSkillActionRecord;
class UIRect;

class CAppSkillExplainBuilder : public UIIconExplainHandler
{
public:
    void BuildText(void* pvSource, UIExplainWindow* pkWindow, std::int32_t iExtra) override;
};

class CAppPetSkillExplainBuilder : public UIIconExplainHandler
{
public:
    void BuildText(void* pvSource, UIExplainWindow* pkWindow, std::int32_t iExtra) override;
};

// Always answers true: the manager shows the window even when nothing was written.
class CAppSkillUpExplainBuilder : public UIObjectExplainHandler
{
public:
    bool Build(std::int32_t iExtra) override;
};

// The weapon texts of a skill's weapon code ("X" any, "DSTA" swords, "PR" guns, else letter by letter joined by
// ","), and whether the player's current weapon class fits.
bool GetSkillWeaponList(const char* pcWeaponCode, std::string& kText);

namespace SkillExplain
{
// The weapon text list of a weapon code and whether the weapon class iClass fits; the item tooltips' list leaves
// the cariad letter out (bCariad false).
bool BuildWeaponList(const char* pcWeaponCode, bool bCariad, std::int32_t iClass, std::string& kText);
// The skill kind line's key: 1 passive, 2 toggle, 3 reload, any other active.
const char* GetSkillKindKey(std::int32_t iKind);
// The element text key of 0-7, null for other values.
const char* GetElementKey(std::int32_t iElement);
// The cost line and the reuse line of a learnt, non-passive skill.
void AddCostLines(UIExplainWindow* pkWindow, UIRect& kRect, const CAppSkillActionRecord& kRecord,
                  std::int32_t iActType);
} // namespace SkillExplain
