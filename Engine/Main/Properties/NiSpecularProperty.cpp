/*
 * Builds the specular highlight switch on NiSingleFlagProperty, which does the streaming,
 * comparing and flag handling.
 */
#include "NiSpecularProperty.h"

NiRefPtr<NiSpecularProperty> NiSpecularProperty::ms_spDefault;

// A flags word of 0 leaves bit 0 clear, so highlights stay off until SetSpecular or SetFlags
// changes it.
NiSpecularProperty::NiSpecularProperty() : NiSingleFlagProperty(0) {}

NiSpecularProperty::~NiSpecularProperty() = default;

void NiSpecularProperty::CreateDefault()
{
    ms_spDefault = new NiSpecularProperty;
}

void NiSpecularProperty::ReleaseDefault()
{
    ms_spDefault = nullptr;
}

NiObject* NiSpecularProperty::MakeCloneCopy(NiCloningProcess& kCloning)
{
    return CloneWithFlags(new NiSpecularProperty, kCloning);
}

void NiSpecularProperty::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    AddSwitchDebugStrings(pkStrings, "NiSpecularProperty", "m_bSpec");
}
