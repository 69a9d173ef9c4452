#include "CAppClientObjectRadarLinks.h"

#include "CAppRadarSystem.h"

// The radar exists while the game's singletons do; objects that come or go without it leave no marker.
void CAppClientObjectRadarLinks::RadarAddObject(CAppObjectBase* pkObject, bool bParty, bool bTarget)
{
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer(); pkRadar && pkObject)
        pkRadar->AddObject(pkObject, bParty, bTarget);
}

void CAppClientObjectRadarLinks::RadarRemoveObject(uint32_t uiObjectID)
{
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer())
        pkRadar->RemoveObject(uiObjectID);
}
