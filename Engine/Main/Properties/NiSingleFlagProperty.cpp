/*
 * Implements streaming, cloning, comparing and listing once for the properties that consist of a
 * single switch. A kind passes its new clone or its names to the protected helpers.
 */
#include "NiSingleFlagProperty.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiSingleFlagProperty::~NiSingleFlagProperty() = default;

NiObject* NiSingleFlagProperty::CloneWithFlags(NiSingleFlagProperty* pkClone, NiCloningProcess& kCloning)
{
    // Copies the whole word, so the bits outside the switch survive cloning.
    CopyMembers(pkClone, kCloning);
    pkClone->m_usFlags = m_usFlags;
    return pkClone;
}

void NiSingleFlagProperty::ReadFromStream(NiObjectStream& kStream)
{
    NiProperty::ReadFromStream(kStream);
    // The legacy word is masked to the switch: 0x0005 loads as 1. Later files restore the full
    // word, including its other bits.
    if (kStream.GetFileVersion() <= LEGACY_FLAGS_LAST_VERSION)
        m_usFlags = static_cast<std::uint16_t>(kStream.m_usPropertyLegacyFlags & ENABLE_MASK);
    else
        kStream.ReadValue(m_usFlags);
}

void NiSingleFlagProperty::WriteToStream(NiObjectStream& kStream)
{
    NiProperty::WriteToStream(kStream);
    kStream.WriteValue(m_usFlags);
}

bool NiSingleFlagProperty::EqualsObject(const NiObject* pkObject) const
{
    // NiObject's comparison has already required the same kind, so the other is a single-flag property too.
    if (!NiProperty::EqualsObject(pkObject))
        return false;
    // Only bit 0 counts, so the words 0x0001 and 0x0003 compare equal.
    return IsOn() == static_cast<const NiSingleFlagProperty*>(pkObject)->IsOn();
}

void NiSingleFlagProperty::AddSwitchDebugStrings(NiTArray<char*>* pkStrings, const char* pcClassName,
                                                 const char* pcSwitchName) const
{
    NiProperty::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine(pcClassName));
    pkStrings->Add(NiDebugBoolLine(pcSwitchName, IsOn()));
}
