// CAppItemUseLearnServices: what the inventory's item use asks of the skill books' prerequisites and requests and the
// class reset. Every operation is pure: the client answers them with its item-use link of this topic
// (Links/CAppClientItemUseLearnLinks), installed with the other item-use links at start-up; its start-up check names
// the topic when it is missing (GetMissingItemUseServices). While nothing is installed (a library's own test, a tool)
// the neutral CAppItemUseLearnServicesNeutral answers and says so once in the debug log; tests derive their doubles
// from CAppItemUseLearnServicesStub of the inventory test support. Main thread only.
#pragma once

#include <cstdint>
#include <string>

struct CAppSkillActionRecord;

class CAppItemUseLearnServices
{
public:
    virtual ~CAppItemUseLearnServices();
    // The installed implementation, or the stand-in; never null.
    static CAppItemUseLearnServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppItemUseLearnServices* pkServices);
    static bool IsInstalled();

    // Skill books: -1 when the skill window has no list for the act type (2, 3 combat; 4, 5 naval); 0 when its list
    // holds no skill of the parent record's group code; else 1 when that skill's own parents are learnt, 0 not.
    virtual int32_t CheckSkillParent(int32_t iActType, const CAppSkillActionRecord* pkParent) = 0;
    // Parameter family 8 subtype 39: a skill book learnt.
    virtual void SendLearnSkillBook(uint16_t usSerial, uint16_t usSkillIndex, uint8_t ucActType) = 0;
    // The class table allows a reset of the character's class; the localized name of its origin class.
    virtual bool CanResetClass() = 0;
    virtual std::string GetOriginClassName() = 0;
    // Parameter family 8 subtype 162: the class reset.
    virtual void SendClassInit(uint16_t usValue) = 0;
};
