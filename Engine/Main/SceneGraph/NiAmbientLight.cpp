/*
 * Sets the light kind to AMBIENT_LIGHT and leaves the rest to NiLight; a clone is a fresh light
 * filled by the inherited CopyMembers.
 */
#include "NiAmbientLight.h"

#include "NiDebugLines.h"
#include "NiTArray.h"

NiAmbientLight::NiAmbientLight() : NiLight(AMBIENT_LIGHT) {}

NiAmbientLight::~NiAmbientLight() = default;

NiObject* NiAmbientLight::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiAmbientLight;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiAmbientLight::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiLight::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiAmbientLight"));
}
