// CAppSkillCharacterServices: what the skill lists, the skill-use checker and the skill windows ask of the character's
// figures the skill checks and the cast time read: its action points, combat level, class and cast-time modifiers.
// Every operation is pure: the client answers them with its skill character link (CAppClientSkillCharacterLinks),
// installed with the other skill links at start-up; its start-up check names the topic when it is missing
// (GetMissingSkillServices). While nothing is installed (a library's own test, a tool) a neutral stand-in answers and
// says so once in the debug log; tests derive their doubles from CAppSkillCharacterServicesStub of the login test
// support. Main thread only.
#pragma once

#include <cstdint>

class CAppSkillCharacterServices
{
public:
    virtual ~CAppSkillCharacterServices();
    // The installed implementation, or the stand-in; never null.
    static CAppSkillCharacterServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppSkillCharacterServices* pkServices);
    static bool IsInstalled();

    // The action points at hand: the character's ACT on land (side 0), the current ship's at sea (1).
    virtual int32_t GetActionPoints(int32_t iSide) = 0;
    // The avatar's combat level.
    virtual int32_t GetCombatLevel() = 0;
    // The character's class (-1 unknown).
    virtual int32_t GetCharacterClass() = 0;
    // The cast-time modifiers of the character (addend ms, factor).
    virtual void GetCastModifiers(float& fAddend, float& fFactor) = 0;
};
