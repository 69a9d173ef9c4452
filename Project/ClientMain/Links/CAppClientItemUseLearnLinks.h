// CAppClientItemUseLearnLinks: the client's answers to what the item use asks of the skill books' prerequisites and
// requests and the class reset (CAppItemUseLearnServices): the skill window's lists and the skill-use checker's
// prerequisites, and the parameter family's requests; the class table's reset rule is not built yet and answers
// through the list of unanswered services. Installed with the other item-use links (CAppClientItemUseLinks). Main
// thread only.
#pragma once

#include "CAppItemUseLearnServices.h"

class CAppClientItemUseLearnLinks : public CAppItemUseLearnServices
{
public:
    int32_t CheckSkillParent(int32_t iActType, const CAppSkillActionRecord* pkParent) override;
    void SendLearnSkillBook(uint16_t usSerial, uint16_t usSkillIndex, uint8_t ucActType) override;
    bool CanResetClass() override;
    std::string GetOriginClassName() override;
    void SendClassInit(uint16_t usValue) override;
};
