/*
 * Manages the shared default instance of the texturing property and provides cloning and debug
 * output, with no state of its own to copy or print.
 */
#include "NiTexturingProperty.h"

#include "NiDebugLines.h"
#include "NiTArray.h"

NiRefPtr<NiTexturingProperty> NiTexturingProperty::ms_spDefault;

NiTexturingProperty::NiTexturingProperty() = default;

NiTexturingProperty::~NiTexturingProperty() = default;

void NiTexturingProperty::CreateDefault()
{
    // The static reference keeps the instance alive until ReleaseDefault; a second call would
    // replace it.
    ms_spDefault = new NiTexturingProperty;
}

void NiTexturingProperty::ReleaseDefault()
{
    ms_spDefault = nullptr;
}

NiObject* NiTexturingProperty::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiTexturingProperty;
    // CopyMembers does all the copying, as this class adds no instance fields.
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiTexturingProperty::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiProperty::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiTexturingProperty"));
}
