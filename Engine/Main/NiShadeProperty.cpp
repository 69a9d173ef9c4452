/*
 * Implements a property whose smooth setting is held in a small flags word, along with its shared
 * default instance, cloning, streaming and comparison. The flags start at 1 and are replaced on
 * reading, either from the file's own field or from older shared flags.
 */
#include "NiShadeProperty.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiRefPtr<NiShadeProperty> NiShadeProperty::ms_spDefault;

NiShadeProperty::NiShadeProperty() : m_usFlags(1) {}

NiShadeProperty::~NiShadeProperty() = default;

void NiShadeProperty::CreateDefault()
{
    ms_spDefault = new NiShadeProperty;
}

void NiShadeProperty::ReleaseDefault()
{
    // Drops only this reference; the object lives on while other NiRefPtr holders remain.
    ms_spDefault = nullptr;
}

NiObject* NiShadeProperty::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiShadeProperty;
    CopyMembers(pkClone, kCloning);
    // CopyMembers is called for the property base, and the flags are then copied here by hand.
    pkClone->m_usFlags = m_usFlags;
    return pkClone;
}

void NiShadeProperty::ReadFromStream(NiObjectStream& kStream)
{
    NiProperty::ReadFromStream(kStream);
    // Files up to this version have no flags field here, so the value comes from the stream's
    // legacy flags, cut down to ENABLE_MASK.
    if (kStream.GetFileVersion() <= LEGACY_FLAGS_LAST_VERSION)
        m_usFlags = static_cast<std::uint16_t>(kStream.m_usPropertyLegacyFlags & ENABLE_MASK);
    else
        kStream.ReadValue(m_usFlags);
}

void NiShadeProperty::WriteToStream(NiObjectStream& kStream)
{
    NiProperty::WriteToStream(kStream);
    kStream.WriteValue(m_usFlags);
}

bool NiShadeProperty::EqualsObject(const NiObject* pkObject) const
{
    if (!NiProperty::EqualsObject(pkObject))
        return false;
    const NiShadeProperty* pkOther = NiCastTo<NiShadeProperty>(pkObject);
    // Compares the reported setting, not the raw flags word.
    return pkOther && GetSmooth() == pkOther->GetSmooth();
}

void NiShadeProperty::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiProperty::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiShadeProperty"));
    pkStrings->Add(NiDebugBoolLine("m_bSmooth", GetSmooth()));
}
