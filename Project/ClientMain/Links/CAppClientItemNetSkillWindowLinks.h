// CAppClientItemNetSkillWindowLinks: the client's answers to CAppItemNetSkillWindowServices: the parameter family's
// skill messages and the pet slot buttons' refresh reach the skill window. Installed with the other item links
// (CAppClientItemNetLinks::Install) while the game's singletons exist. Main thread only.
#pragma once

#include "CAppItemNetServices.h"

class CAppClientItemNetSkillWindowLinks final : public CAppItemNetSkillWindowServices
{
public:
    // The parameter family's skill messages reach the skill window.
    void SkillWindowEvent(std::int32_t iSubtype, std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiC,
                          const char* pcBlock, std::uint32_t uiBlockSize) override;
    // The skill window's pet slot buttons follow a pet skill slot's seal or unseal.
    void RefreshPetSkills() override;
};
