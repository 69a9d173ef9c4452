/*
 * Carries one interned string through cloning, streaming, comparison and debug output, each step
 * but the comparison building on the NiExtraData part. When saving, RegisterWithStream has to hand
 * the string to the stream before WriteToStream writes it. Reading and writing both take the base
 * part first, so the two must keep the same order.
 */
#include "NiStringExtraData.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiStringExtraData::NiStringExtraData() = default;

NiStringExtraData::NiStringExtraData(const NiInternedString& kValue) : m_kString(kValue) {}

NiStringExtraData::~NiStringExtraData() = default;

NiObject* NiStringExtraData::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiStringExtraData;
    CopyMembers(pkClone, kCloning);
    pkClone->m_kString = m_kString;
    return pkClone;
}

void NiStringExtraData::ReadFromStream(NiObjectStream& kStream)
{
    NiExtraData::ReadFromStream(kStream);
    kStream.ReadFixedString(m_kString);
}

bool NiStringExtraData::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiExtraData::RegisterWithStream(kStream))
        return false;
    // A false from the base ends the call above, leaving the string unregistered by it.
    kStream.RegisterFixedString(m_kString);
    return true;
}

void NiStringExtraData::WriteToStream(NiObjectStream& kStream)
{
    NiExtraData::WriteToStream(kStream);
    kStream.WriteFixedString(m_kString);
}

bool NiStringExtraData::EqualsObject(const NiObject* pkObject) const
{
    const NiStringExtraData* pkOther = NiCastTo<NiStringExtraData>(pkObject);
    return pkOther && m_kString == pkOther->m_kString;
}

void NiStringExtraData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiExtraData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiStringExtraData"));
    pkStrings->Add(NiDebugTextLine("m_kString", m_kString));
}
