// CAppClientSkillCharacterLinks: the client's answers to what the skills ask of the character's figures the skill
// checks and the cast time read: its action points, combat level, class and cast-time modifiers
// (CAppSkillCharacterServices): the character and ship status windows (the cast-time modifiers are the character
// status window's stat modifiers). Installed with the other skill links (CAppClientSkillLinks). Main thread only.
#pragma once

#include "CAppSkillCharacterServices.h"

class CAppClientSkillCharacterLinks : public CAppSkillCharacterServices
{
public:
    int32_t GetActionPoints(int32_t iSide) override;
    int32_t GetCombatLevel() override;
    int32_t GetCharacterClass() override;
    void GetCastModifiers(float& fAddend, float& fFactor) override;
};
