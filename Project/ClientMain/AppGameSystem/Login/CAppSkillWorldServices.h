// CAppSkillWorldServices: what the skill lists, the skill-use checker and the skill windows ask of the world and stage
// the skills are used in: fishing, the land, dock and port worlds, the land map, the main HUD's figure mode, the
// developer skill tools, the global time and the game messages. Every operation is pure: the client answers them with
// its skill world link (CAppClientSkillWorldLinks), installed with the other skill links at start-up; its start-up
// check names the topic when it is missing (GetMissingSkillServices). While nothing is installed (a library's own test,
// a tool) a neutral stand-in answers and says so once in the debug log; tests derive their doubles from
// CAppSkillWorldServicesStub of the login test support. Main thread only.
#pragma once

#include <cstdint>

class CAppSkillWorldServices
{
public:
    virtual ~CAppSkillWorldServices();
    // The installed implementation, or the stand-in; never null.
    static CAppSkillWorldServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppSkillWorldServices* pkServices);
    static bool IsInstalled();

    // The avatar is fishing (no combat skill then).
    virtual bool IsFishing() = 0;
    // The land world (cooldown refusals are silent there: the skill is armed instead).
    virtual bool IsLandWorld() = 0;
    // A dock or port world, where no skill is used.
    virtual bool IsDockOrPortWorld() = 0;
    // The current map is a land map (a land or port world).
    virtual bool IsLandMap() = 0;
    // The main HUD's figure mode.
    virtual bool IsFigureMode() = 0;
    // Whether a developer skill tool state is the current stage state (lists then accept unknown skills).
    virtual bool IsSkillToolState() = 0;
    // The global time in seconds.
    virtual float GetGlobalTime() = 0;
    // The string table's entry of the key through the game message dispatcher.
    virtual void ShowMessage(const char* pcKey) = 0;
};
