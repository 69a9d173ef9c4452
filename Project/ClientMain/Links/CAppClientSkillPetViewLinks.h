// CAppClientSkillPetViewLinks: the client's answers to what the skills ask of the pet part of the skill view and its
// boxes: the equipped pet item's name and face, the pet image folder, its slot buttons, and the confirmation and error
// boxes (CAppSkillPetViewServices): the inventory's equipped pet item, the pet table's resource records, the path
// layout's pet folder, the view's controls "UID_SKILLVIEW_PETFACE" and "UID_SKILLVIEW_PETSLOT1" to "...5", and the
// message boxes. Installed with the other skill links (CAppClientSkillLinks). Main thread only.
#pragma once

#include "CAppSkillPetViewServices.h"

class CAppClientSkillPetViewLinks : public CAppSkillPetViewServices
{
public:
    bool GetPetItemName(std::string& kName) override;
    int32_t GetPetFaceName(std::string& kFace) override;
    std::string GetPetImageFolder() override;
    bool FileExists(const char* pcPath) override;
    void ShowPetFace(const char* pcFile) override;
    void ShowPetSlotButton(int32_t iSlot, bool bShow) override;
    void ShowConfirmation(const char* pcKey, const char* pcCommand, const char* pcArgument) override;
    void ShowErrorBox(const char* pcText, const char* pcCaption) override;
};
