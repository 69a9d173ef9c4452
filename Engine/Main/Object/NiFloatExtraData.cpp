/*
 * Implements the datum with one float: the NiExtraData part is cloned, loaded, saved and described
 * before the value, and comparison uses the value alone.
 */
#include "NiFloatExtraData.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiFloatExtraData::NiFloatExtraData() : m_fValue(0.0f) {}

NiFloatExtraData::NiFloatExtraData(float value) : m_fValue(value) {}

NiFloatExtraData::~NiFloatExtraData() = default;

NiObject* NiFloatExtraData::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiFloatExtraData;
    // Brings over the name and the NiObject part; the value is not covered by it and is copied
    // separately below.
    CopyMembers(pkClone, kCloning);
    pkClone->m_fValue = m_fValue;
    return pkClone;
}

void NiFloatExtraData::ReadFromStream(NiObjectStream& kStream)
{
    NiExtraData::ReadFromStream(kStream);
    kStream.ReadValue(m_fValue);
}

void NiFloatExtraData::WriteToStream(NiObjectStream& kStream)
{
    NiExtraData::WriteToStream(kStream);
    kStream.WriteValue(m_fValue);
}

bool NiFloatExtraData::EqualsObject(const NiObject* pkObject) const
{
    const NiFloatExtraData* pkOther = NiCastTo<NiFloatExtraData>(pkObject);
    // Exact comparison without a tolerance: 0.0 equals -0.0, and a datum holding NaN is unequal
    // even to itself.
    return pkOther && m_fValue == pkOther->m_fValue;
}

void NiFloatExtraData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiExtraData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiFloatExtraData"));
    pkStrings->Add(NiDebugFloatLine("m_fValue", m_fValue));
}
