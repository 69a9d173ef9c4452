/*
 * Supplies the wireframe switch with its default instance, clone and debug text, leaving the flags
 * word to NiSingleFlagProperty, which is started at 0 so that a new property is switched off.
 */
#include "NiWireframeProperty.h"

NiRefPtr<NiWireframeProperty> NiWireframeProperty::ms_spDefault;

NiWireframeProperty::NiWireframeProperty() : NiSingleFlagProperty(0) {}

NiWireframeProperty::~NiWireframeProperty() = default;

void NiWireframeProperty::CreateDefault()
{
    ms_spDefault = new NiWireframeProperty;
}

void NiWireframeProperty::ReleaseDefault()
{
    ms_spDefault = nullptr;
}

NiObject* NiWireframeProperty::MakeCloneCopy(NiCloningProcess& kCloning)
{
    return CloneWithFlags(new NiWireframeProperty, kCloning);
}

void NiWireframeProperty::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    AddSwitchDebugStrings(pkStrings, "NiWireframeProperty", "m_bWireframe");
}
