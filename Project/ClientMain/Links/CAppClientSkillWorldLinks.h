// CAppClientSkillWorldLinks: the client's answers to what the skills ask of the world and stage the skills are used in:
// fishing, the land, dock and port worlds, the land map, the main HUD's figure mode, the developer skill tools, the
// global time and the game messages (CAppSkillWorldServices): the stage manager, the fishing system, the object world
// links' clock and the item-skill links' messages, and the main HUD's figure mode. Installed with the other skill
// links (CAppClientSkillLinks). Main thread only.
#pragma once

#include "CAppSkillWorldServices.h"

class CAppClientSkillWorldLinks : public CAppSkillWorldServices
{
public:
    bool IsFishing() override;
    bool IsLandWorld() override;
    bool IsDockOrPortWorld() override;
    bool IsLandMap() override;
    bool IsFigureMode() override;
    bool IsSkillToolState() override;
    float GetGlobalTime() override;
    void ShowMessage(const char* pcKey) override;
};
