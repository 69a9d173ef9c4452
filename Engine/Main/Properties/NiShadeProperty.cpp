/*
 * Builds the smooth shading switch on NiSingleFlagProperty, which does the streaming, comparing
 * and flag handling.
 */
#include "NiShadeProperty.h"

NiRefPtr<NiShadeProperty> NiShadeProperty::ms_spDefault;

// A flags word of 1 sets bit 0, so GetSmooth returns true on a new property.
NiShadeProperty::NiShadeProperty() : NiSingleFlagProperty(1) {}

NiShadeProperty::~NiShadeProperty() = default;

void NiShadeProperty::CreateDefault()
{
    ms_spDefault = new NiShadeProperty;
}

void NiShadeProperty::ReleaseDefault()
{
    ms_spDefault = nullptr;
}

NiObject* NiShadeProperty::MakeCloneCopy(NiCloningProcess& kCloning)
{
    return CloneWithFlags(new NiShadeProperty, kCloning);
}

void NiShadeProperty::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    AddSwitchDebugStrings(pkStrings, "NiShadeProperty", "m_bSmooth");
}
