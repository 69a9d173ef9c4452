#include "NiDitherProperty.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiRefPtr<NiDitherProperty> NiDitherProperty::ms_spDefault;

NiDitherProperty::NiDitherProperty() : m_usFlags(0) {}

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
    auto* pkClone = new NiDitherProperty;
    CopyMembers(pkClone, kCloning);
    pkClone->m_usFlags = m_usFlags;
    return pkClone;
}

void NiDitherProperty::ReadFromStream(NiObjectStream& kStream)
{
    NiProperty::ReadFromStream(kStream);
    if (kStream.GetFileVersion() <= LEGACY_FLAGS_LAST_VERSION)
        m_usFlags = static_cast<std::uint16_t>(kStream.m_usPropertyLegacyFlags & ENABLE_MASK);
    else
        kStream.ReadValue(m_usFlags);
}

void NiDitherProperty::WriteToStream(NiObjectStream& kStream)
{
    NiProperty::WriteToStream(kStream);
    kStream.WriteValue(m_usFlags);
}

bool NiDitherProperty::EqualsObject(const NiObject* pkObject) const
{
    if (!NiProperty::EqualsObject(pkObject))
        return false;
    const NiDitherProperty* pkOther = NiCastTo<NiDitherProperty>(pkObject);
    return pkOther && GetDithering() == pkOther->GetDithering();
}

void NiDitherProperty::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiProperty::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiDitherProperty"));
    pkStrings->Add(NiDebugBoolLine("m_bDither", GetDithering()));
}
