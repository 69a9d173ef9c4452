/*
 * Supplies the dither switch's initial value, shared default instance, clone and debug labels; the
 * flag handling itself comes from NiSingleFlagProperty.
 */
#include "NiDitherProperty.h"

NiRefPtr<NiDitherProperty> NiDitherProperty::ms_spDefault;

NiDitherProperty::NiDitherProperty() : NiSingleFlagProperty(0) {}

NiDitherProperty::~NiDitherProperty() = default;

void NiDitherProperty::CreateDefault()
{
    ms_spDefault = new NiDitherProperty;
}

void NiDitherProperty::ReleaseDefault()
{
    ms_spDefault = nullptr;
}

NiObject* NiDitherProperty::MakeCloneCopy(NiCloningProcess& kCloning)
{
    // The new object is passed on to receive the members and flags.
    return CloneWithFlags(new NiDitherProperty, kCloning);
}

void NiDitherProperty::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    AddSwitchDebugStrings(pkStrings, "NiDitherProperty", "m_bDither");
}
