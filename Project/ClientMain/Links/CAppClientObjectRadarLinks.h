// CAppClientObjectRadarLinks: the client's answers to what the actor and ship managers and the state flags ask of
// the radar (CAppObjectRadarServices): the radar system's markers. Installed with the other object links at start-up
// (CAppClientObjectLinks). Main thread.
#pragma once

#include "CAppObjectRadarServices.h"

class CAppClientObjectRadarLinks : public CAppObjectRadarServices
{
public:
    void RadarAddObject(CAppObjectBase* pkObject, bool bParty, bool bTarget) override;
    void RadarRemoveObject(uint32_t uiObjectID) override;
};
