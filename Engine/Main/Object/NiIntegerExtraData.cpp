/*
 * Implements the datum with one 32-bit integer: cloning, loading, saving and describing take the
 * NiExtraData part first and then the value, and comparison skips that part.
 */
#include "NiIntegerExtraData.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiIntegerExtraData::NiIntegerExtraData() : m_iValue(0) {}

NiIntegerExtraData::NiIntegerExtraData(std::int32_t value) : m_iValue(value) {}

NiIntegerExtraData::~NiIntegerExtraData() = default;

NiObject* NiIntegerExtraData::MakeCloneCopy(NiCloningProcess& kCloning)
{
    // Made with the default value 0 and filled in two steps: CopyMembers for the inherited part,
    // then the integer.
    auto* pkClone = new NiIntegerExtraData;
    CopyMembers(pkClone, kCloning);
    pkClone->m_iValue = m_iValue;
    return pkClone;
}

void NiIntegerExtraData::ReadFromStream(NiObjectStream& kStream)
{
    NiExtraData::ReadFromStream(kStream);
    kStream.ReadValue(m_iValue);
}

void NiIntegerExtraData::WriteToStream(NiObjectStream& kStream)
{
    NiExtraData::WriteToStream(kStream);
    kStream.WriteValue(m_iValue);
}

bool NiIntegerExtraData::EqualsObject(const NiObject* pkObject) const
{
    const NiIntegerExtraData* pkOther = NiCastTo<NiIntegerExtraData>(pkObject);
    // A failed cast yields null and ends the test before the other value is read.
    return pkOther && m_iValue == pkOther->m_iValue;
}

void NiIntegerExtraData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiExtraData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiIntegerExtraData"));
    pkStrings->Add(NiDebugIntLine("m_iValue", m_iValue));
}
