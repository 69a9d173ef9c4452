// CAppClientSkillNetLinks: the client's answers to what the skills ask of the skill messages the client sends: the
// level-up and reset of the parameter family, the cast cancel, toggle off and bonus-skill quiz of the act family, and
// the summoned pet's skill uses and forgetting (CAppSkillNetServices): the network manager's sends of the parameter (8)
// and act (6) families. Installed with the other skill links (CAppClientSkillLinks). Main thread only.
#pragma once

#include "CAppSkillNetServices.h"

class CAppClientSkillNetLinks : public CAppSkillNetServices
{
public:
    bool SendLevelUp(uint8_t ucSlot, uint8_t ucActType, uint16_t usRow) override;
    bool SendSkillReset(uint8_t ucSide) override;
    bool SendCastCancel() override;
    bool SendToggleOff(uint8_t ucSlot) override;
    bool SendBonusAnswers(uint8_t ucAnswered, const uint8_t* pucFaces, uint32_t uiCount) override;
    bool SendBonusCancel() override;
    bool SendPetSkillOnTarget(uint32_t uiSecondID, uint8_t ucPosition) override;
    bool SendPetSkillAtPosition(float fX, float fY, float fZ, uint8_t ucPosition) override;
    bool SendDropPetSkill(uint8_t ucSlot, uint16_t usPosition) override;
};
