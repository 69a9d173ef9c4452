/*
 * Implements a property whose wireframe setting is held in a flags word that starts at 0, with a
 * shared default instance, cloning, streaming and comparison. The reader chooses between the field
 * in newer files and the legacy flags of older ones.
 */
#include "NiWireframeProperty.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiRefPtr<NiWireframeProperty> NiWireframeProperty::ms_spDefault;

NiWireframeProperty::NiWireframeProperty() : m_usFlags(0) {}

NiWireframeProperty::~NiWireframeProperty() = default;

void NiWireframeProperty::CreateDefault()
{
    ms_spDefault = new NiWireframeProperty;
}

void NiWireframeProperty::ReleaseDefault()
{
    // Gives up the static reference; holders of their own NiRefPtr keep the object alive.
    ms_spDefault = nullptr;
}

NiObject* NiWireframeProperty::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiWireframeProperty;
    CopyMembers(pkClone, kCloning);
    // Without this line a clone would keep the constructor's 0 instead of the source's setting.
    pkClone->m_usFlags = m_usFlags;
    return pkClone;
}

void NiWireframeProperty::ReadFromStream(NiObjectStream& kStream)
{
    NiProperty::ReadFromStream(kStream);
    // The comparison includes the last legacy version itself; only later files carry their own
    // flags field.
    if (kStream.GetFileVersion() <= LEGACY_FLAGS_LAST_VERSION)
        m_usFlags = static_cast<std::uint16_t>(kStream.m_usPropertyLegacyFlags & ENABLE_MASK);
    else
        kStream.ReadValue(m_usFlags);
}

void NiWireframeProperty::WriteToStream(NiObjectStream& kStream)
{
    NiProperty::WriteToStream(kStream);
    // Written without a version test, so output always has the newer layout.
    kStream.WriteValue(m_usFlags);
}

bool NiWireframeProperty::EqualsObject(const NiObject* pkObject) const
{
    if (!NiProperty::EqualsObject(pkObject))
        return false;
    const NiWireframeProperty* pkOther = NiCastTo<NiWireframeProperty>(pkObject);
    // A failed cast gives null and so counts as unequal; otherwise only the wireframe setting is
    // compared.
    return pkOther && GetWireframe() == pkOther->GetWireframe();
}

void NiWireframeProperty::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiProperty::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiWireframeProperty"));
    pkStrings->Add(NiDebugBoolLine("m_bWireframe", GetWireframe()));
}
