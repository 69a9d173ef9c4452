// CAppSkillCursorServices: what the skill lists, the skill-use checker and the skill windows ask of the cursors of
// skills waiting for a ground click (the avatar's and the pet's area cursors) and the mouse cursor. Every operation is
// pure: the client answers them with its skill cursor link (CAppClientSkillCursorLinks), installed with the other skill
// links at start-up; its start-up check names the topic when it is missing (GetMissingSkillServices). While nothing is
// installed (a library's own test, a tool) a neutral stand-in answers and says so once in the debug log; tests derive
// their doubles from CAppSkillCursorServicesStub of the login test support. Main thread only.
#pragma once

#include <cstdint>

class CAppSkillCursorServices
{
public:
    virtual ~CAppSkillCursorServices();
    // The installed implementation, or the stand-in; never null.
    static CAppSkillCursorServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppSkillCursorServices* pkServices);
    static bool IsInstalled();

    // The area-skill cursor of a skill waiting for its ground click (range), shown or gone.
    virtual void SetAreaCursor(bool bOn, float fRange) = 0;
    virtual bool IsAreaCursorOn() = 0;
    // The mouse cursor's shape.
    virtual void SetMouseCursor(uint32_t uiCursor) = 0;
    // The same for a pet skill.
    virtual void SetPetAreaCursor(bool bOn, float fRange) = 0;
    virtual bool IsPetAreaCursorOn() = 0;
};
