// CAppClientSkillShipLinks: the client's answers to what the skills ask of the avatar's ship as the naval skills see
// it: whether it may use a skill, and its class (CAppSkillShipServices): the avatar ship, its broadsides' skill replays
// and the fleet window's current ship. Installed with the other skill links (CAppClientSkillLinks). Main thread only.
#pragma once

#include "CAppSkillShipServices.h"

class CAppClientSkillShipLinks : public CAppSkillShipServices
{
public:
    // The class name of the current ship's hull ("" without a ship or hull record).
    static std::string CurrentShipClassName();

    int32_t GetShipSkillState() override;
    bool IsShipClassOk(const CAppSkillObjectBase* pkSkill) override;
    std::string GetCurrentShipClassName() override;
};
