/*
 * Carries four floats through cloning, streaming, comparison and debug text. Each streaming method
 * runs the base part first, so the floats follow it in the file. Reading accepts a shorter old
 * layout, while writing knows just the four-float one.
 */
#include "NiVectorExtraData.h"

#include "NiDebugLines.h"
#include "NiMath.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiVectorExtraData::NiVectorExtraData() : m_afVector{0.0f, 0.0f, 0.0f, 0.0f} {}

NiVectorExtraData::NiVectorExtraData(float fX, float fY, float fZ, float fW) : m_afVector{fX, fY, fZ, fW} {}

NiVectorExtraData::~NiVectorExtraData() = default;

void NiVectorExtraData::SetValue(float fX, float fY, float fZ, float fW)
{
    m_afVector[0] = fX;
    m_afVector[1] = fY;
    m_afVector[2] = fZ;
    m_afVector[3] = fW;
}

NiObject* NiVectorExtraData::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiVectorExtraData;
    CopyMembers(pkClone, kCloning);
    pkClone->SetValue(m_afVector[0], m_afVector[1], m_afVector[2], m_afVector[3]);
    return pkClone;
}

void NiVectorExtraData::ReadFromStream(NiObjectStream& kStream)
{
    NiExtraData::ReadFromStream(kStream);
    if (kStream.GetFileVersion() <= 0x0500000D)
    {
        kStream.ReadArray(m_afVector, 3);
        // The old layout has no fourth value; without this line an object that already held a w
        // would keep it after loading.
        m_afVector[3] = 0.0f;
    }
    else
    {
        kStream.ReadArray(m_afVector, 4);
    }
}

void NiVectorExtraData::WriteToStream(NiObjectStream& kStream)
{
    NiExtraData::WriteToStream(kStream);
    kStream.WriteArray(m_afVector, 4);
}

bool NiVectorExtraData::EqualsObject(const NiObject* pkObject) const
{
    const NiVectorExtraData* pkOther = NiCastTo<NiVectorExtraData>(pkObject);
    if (!pkOther)
        return false;
    for (int i = 0; i < 4; i++)
    {
        // Exact comparison: a NaN component makes the data unequal even to itself, while 0.0 and
        // -0.0 count as equal.
        if (m_afVector[i] != pkOther->m_afVector[i])
            return false;
    }
    return true;
}

void NiVectorExtraData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiExtraData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiVectorExtraData"));
    // Three decimals are shown, so 0.0004 prints as 0.000 and unequal data can print alike.
    pkStrings->Add(NiMathFormatLine(256, "Vector = (%5.3f,%5.3f,%5.3f,%5.3f)", m_afVector[0], m_afVector[1],
                                    m_afVector[2], m_afVector[3]));
}
