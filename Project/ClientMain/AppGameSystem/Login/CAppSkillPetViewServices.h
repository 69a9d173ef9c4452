// CAppSkillPetViewServices: what the skill lists, the skill-use checker and the skill windows ask of the pet part of
// the skill view and its boxes: the equipped pet item's name and face, the pet image folder, its slot buttons, and the
// confirmation and error boxes. Every operation is pure: the client answers them with its skill petview link
// (CAppClientSkillPetViewLinks), installed with the other skill links at start-up; its start-up check names the topic
// when it is missing (GetMissingSkillServices). While nothing is installed (a library's own test, a tool) a neutral
// stand-in answers and says so once in the debug log; tests derive their doubles from CAppSkillPetViewServicesStub of
// the login test support. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class CAppSkillPetViewServices
{
public:
    virtual ~CAppSkillPetViewServices();
    // The installed implementation, or the stand-in; never null.
    static CAppSkillPetViewServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppSkillPetViewServices* pkServices);
    static bool IsInstalled();

    // The equipped pet item's name; false without an equipped pet item.
    virtual bool GetPetItemName(std::string& kName) = 0;
    // The equipped pet's face name from its resource record: 1 with a face name, 0 when the pet's table row has no
    // resource record, -1 when the pet has no table row.
    virtual int32_t GetPetFaceName(std::string& kFace) = 0;
    // The pet image folder of the path layout (ends with a separator).
    virtual std::string GetPetImageFolder() = 0;
    // Whether a file is there (the face picture).
    virtual bool FileExists(const char* pcPath) = 0;
    // The face control shows the image file at the control's size; "" clears it.
    virtual void ShowPetFace(const char* pcFile) = 0;
    // Slot button k (1-5) of the pet part shown or hidden.
    virtual void ShowPetSlotButton(int32_t iSlot, bool bShow) = 0;
    // A confirmation box with the key's text whose OK button runs the command with the argument.
    virtual void ShowConfirmation(const char* pcKey, const char* pcCommand, const char* pcArgument) = 0;
    // An OK message box with the literal text and caption.
    virtual void ShowErrorBox(const char* pcText, const char* pcCaption) = 0;
};
