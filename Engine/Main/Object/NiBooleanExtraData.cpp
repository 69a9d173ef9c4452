/*
 * Implements the datum with one bool: cloning, loading, saving and describing handle the
 * NiExtraData part first and the value second, while comparison looks at the value alone.
 */
#include "NiBooleanExtraData.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiBooleanExtraData::NiBooleanExtraData() : m_bValue(false) {}

NiBooleanExtraData::NiBooleanExtraData(bool value) : m_bValue(value) {}

NiBooleanExtraData::~NiBooleanExtraData() = default;

NiObject* NiBooleanExtraData::MakeCloneCopy(NiCloningProcess& kCloning)
{
    // The inherited MakeCloneCopy returns the source itself, so without a new object here a change
    // to the clone would also change the source.
    auto* pkClone = new NiBooleanExtraData;
    CopyMembers(pkClone, kCloning);
    pkClone->m_bValue = m_bValue;
    return pkClone;
}

void NiBooleanExtraData::ReadFromStream(NiObjectStream& kStream)
{
    NiExtraData::ReadFromStream(kStream);
    // Has to follow the base read, matching the order in WriteToStream.
    kStream.ReadBool(m_bValue);
}

void NiBooleanExtraData::WriteToStream(NiObjectStream& kStream)
{
    NiExtraData::WriteToStream(kStream);
    kStream.WriteBool(m_bValue);
}

bool NiBooleanExtraData::EqualsObject(const NiObject* pkObject) const
{
    const NiBooleanExtraData* pkOther = NiCastTo<NiBooleanExtraData>(pkObject);
    return pkOther && m_bValue == pkOther->m_bValue;
}

void NiBooleanExtraData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiExtraData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiBooleanExtraData"));
    pkStrings->Add(NiDebugBoolLine("m_bValue", m_bValue));
}
