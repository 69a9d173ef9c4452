// CAppSkillShipServices: what the skill lists, the skill-use checker and the skill windows ask of the avatar's ship as
// the naval skills see it: whether it may use a skill, and its class. Every operation is pure: the client answers them
// with its skill ship link (CAppClientSkillShipLinks), installed with the other skill links at start-up; its start-up
// check names the topic when it is missing (GetMissingSkillServices). While nothing is installed (a library's own test,
// a tool) a neutral stand-in answers and says so once in the debug log; tests derive their doubles from
// CAppSkillShipServicesStub of the login test support. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class CAppSkillObjectBase;

class CAppSkillShipServices
{
public:
    virtual ~CAppSkillShipServices();
    // The installed implementation, or the stand-in; never null.
    static CAppSkillShipServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppSkillShipServices* pkServices);
    static bool IsInstalled();

    // 0 usable, 1 no avatar ship, 2 the ship's state forbids skills, 3 a special weapon is busy.
    virtual int32_t GetShipSkillState() = 0;
    // The record's ship class is empty or the current ship's.
    virtual bool IsShipClassOk(const CAppSkillObjectBase* pkSkill) = 0;
    // The class name of the current ship ("" without one).
    virtual std::string GetCurrentShipClassName() = 0;
};
