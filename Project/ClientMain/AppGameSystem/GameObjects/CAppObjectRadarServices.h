// CAppObjectRadarServices: what the actor and ship managers and the state flags ask of the radar: an object's marker
// added (a party member's, the target's) and removed. Every operation is pure: the client answers them with its radar
// link (CAppClientObjectRadarLinks), installed at start-up with the other object links; its start-up check names the
// topic when it is missing. While nothing is installed (the libraries' own tests, a tool) CAppObjectRadarServicesAbsent
// answers: no radar. Main thread.
#pragma once

#include <cstdint>

class CAppObjectBase;

class CAppObjectRadarServices
{
public:
    virtual ~CAppObjectRadarServices() = default;

    // The installed implementation, or the absent stand-in; never null.
    static CAppObjectRadarServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppObjectRadarServices* pkServices);
    static bool IsInstalled();

    // A marker for the object (a party member's, the target's look), and its removal.
    virtual void RadarAddObject(CAppObjectBase* pkObject, bool bParty, bool bTarget) = 0;
    virtual void RadarRemoveObject(uint32_t uiObjectID) = 0;
};

// The stand-in while nothing is installed: no radar, no markers. Tests derive their radar answers from it.
class CAppObjectRadarServicesAbsent : public CAppObjectRadarServices
{
public:
    void RadarAddObject(CAppObjectBase*, bool, bool) override {}
    void RadarRemoveObject(uint32_t) override {}
};
