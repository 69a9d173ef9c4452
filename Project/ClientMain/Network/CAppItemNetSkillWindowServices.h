// CAppItemNetSkillWindowServices: what the parameter, item, ground item, item use and item link families ask of the
// skill window. Every operation is pure: the client answers them with its item link of this topic
// (Links/CAppClientItemNetSkillWindowLinks), installed with the other item links at start-up; its start-up check names
// the topic when it is missing (GetMissingItemNetServices). While nothing is installed (a library's own test, a tool) a
// neutral stand-in answers and says so once in the debug log; tests derive their doubles from
// CAppItemNetSkillWindowServicesStub of the network test support. Main thread: handlers run inside the network
// manager's update.
#pragma once

#include <cstdint>

class CAppItemNetSkillWindowServices
{
public:
    virtual ~CAppItemNetSkillWindowServices();
    // The installed implementation, or the stand-in; never null.
    static CAppItemNetSkillWindowServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppItemNetSkillWindowServices* pkServices);
    static bool IsInstalled();

    // The skill window.
    virtual void SkillWindowEvent(std::int32_t iSubtype, std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiC,
                                  const char* pcBlock, std::uint32_t uiBlockSize) = 0;
    // The pet slot buttons follow a pet skill slot's seal or unseal.
    virtual void RefreshPetSkills() = 0;
};
