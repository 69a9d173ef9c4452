/*
 * Implements a property whose specular setting is held in a flags word that starts at 0, along
 * with its shared default instance, cloning, streaming and comparison. Writing always stores the
 * flags as a field of their own, while reading also accepts the older layout without one.
 */
#include "NiSpecularProperty.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiRefPtr<NiSpecularProperty> NiSpecularProperty::ms_spDefault;

NiSpecularProperty::NiSpecularProperty() : m_usFlags(0) {}

NiSpecularProperty::~NiSpecularProperty() = default;

void NiSpecularProperty::CreateDefault()
{
    ms_spDefault = new NiSpecularProperty;
}

void NiSpecularProperty::ReleaseDefault()
{
    // Clears the static reference, after which the default is null until CreateDefault runs again.
    ms_spDefault = nullptr;
}

NiObject* NiSpecularProperty::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiSpecularProperty;
    CopyMembers(pkClone, kCloning);
    // The flags belong to this class, so they are copied separately from CopyMembers.
    pkClone->m_usFlags = m_usFlags;
    return pkClone;
}

void NiSpecularProperty::ReadFromStream(NiObjectStream& kStream)
{
    NiProperty::ReadFromStream(kStream);
    // For older files, reading a field here would consume bytes belonging to the next data, so the
    // masked legacy flags are used instead.
    if (kStream.GetFileVersion() <= LEGACY_FLAGS_LAST_VERSION)
        m_usFlags = static_cast<std::uint16_t>(kStream.m_usPropertyLegacyFlags & ENABLE_MASK);
    else
        kStream.ReadValue(m_usFlags);
}

void NiSpecularProperty::WriteToStream(NiObjectStream& kStream)
{
    NiProperty::WriteToStream(kStream);
    kStream.WriteValue(m_usFlags);
}

bool NiSpecularProperty::EqualsObject(const NiObject* pkObject) const
{
    if (!NiProperty::EqualsObject(pkObject))
        return false;
    const NiSpecularProperty* pkOther = NiCastTo<NiSpecularProperty>(pkObject);
    // Flag differences that do not change GetSpecular() are ignored.
    return pkOther && GetSpecular() == pkOther->GetSpecular();
}

void NiSpecularProperty::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiProperty::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiSpecularProperty"));
    pkStrings->Add(NiDebugBoolLine("m_bSpec", GetSpecular()));
}
