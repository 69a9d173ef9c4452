/*
 * Provides a property that adds no state, only its type, its default instance, cloning and a debug
 * header. Reading, writing and comparing are inherited.
 */
#include "NiRendererSpecificProperty.h"

#include "NiDebugLines.h"
#include "NiTArray.h"

NiRefPtr<NiRendererSpecificProperty> NiRendererSpecificProperty::ms_spDefault;

NiRendererSpecificProperty::NiRendererSpecificProperty() = default;

NiRendererSpecificProperty::~NiRendererSpecificProperty() = default;

void NiRendererSpecificProperty::CreateDefault()
{
    ms_spDefault = new NiRendererSpecificProperty;
}

void NiRendererSpecificProperty::ReleaseDefault()
{
    ms_spDefault = nullptr;
}

NiObject* NiRendererSpecificProperty::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiRendererSpecificProperty;
    // Only the base members need copying. A member added to this class would have to be copied
    // here as well as streamed and compared.
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiRendererSpecificProperty::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiProperty::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiRendererSpecificProperty"));
}
