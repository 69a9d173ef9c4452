/*
 * Extends the fog property with a far and a near distance. Each override lets the NiFogProperty
 * method handle the flags, depth and colour, then deals with the two distances.
 */
#include "NiRangeFogProperty.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiRangeFogProperty::NiRangeFogProperty() : m_fFar(0.0f), m_fNear(0.0f) {}

NiRangeFogProperty::~NiRangeFogProperty() = default;

NiObject* NiRangeFogProperty::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiRangeFogProperty;
    // Fills the fog part of the new object, whose private members this class cannot reach itself.
    NiFogProperty::CopyMembers(pkClone, kCloning);
    pkClone->m_fFar = m_fFar;
    pkClone->m_fNear = m_fNear;
    return pkClone;
}

void NiRangeFogProperty::ReadFromStream(NiObjectStream& kStream)
{
    NiFogProperty::ReadFromStream(kStream);
    // Far comes before near, after the complete fog data, and WriteToStream keeps the same order.
    kStream.ReadValue(m_fFar);
    kStream.ReadValue(m_fNear);
}

void NiRangeFogProperty::WriteToStream(NiObjectStream& kStream)
{
    NiFogProperty::WriteToStream(kStream);
    kStream.WriteValue(m_fFar);
    kStream.WriteValue(m_fNear);
}

bool NiRangeFogProperty::EqualsObject(const NiObject* pkObject) const
{
    if (!NiFogProperty::EqualsObject(pkObject))
        return false;
    const NiRangeFogProperty* pkOther = NiCastTo<NiRangeFogProperty>(pkObject);
    return pkOther && m_fFar == pkOther->m_fFar && m_fNear == pkOther->m_fNear;
}

void NiRangeFogProperty::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    // The base adds the NiFogProperty header, so the two distances appear under that heading.
    NiFogProperty::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugFloatLine("Far", m_fFar));
    pkStrings->Add(NiDebugFloatLine("Near", m_fNear));
}
