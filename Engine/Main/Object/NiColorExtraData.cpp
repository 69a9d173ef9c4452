/*
 * Implements the datum with one colour, whose stored length depends on the file version. Loading
 * accepts three or four floats, while saving writes four. The base part is handled before the
 * colour in both directions, and cloning copies the base members and then the colour.
 */
#include "NiColorExtraData.h"

#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

NiColorExtraData::NiColorExtraData() : m_kColor(0.0f, 0.0f, 0.0f, 1.0f) {}

NiColorExtraData::NiColorExtraData(const NiColorA& kColor) : m_kColor(kColor) {}

NiColorExtraData::~NiColorExtraData() = default;

NiObject* NiColorExtraData::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiColorExtraData;
    CopyMembers(pkClone, kCloning);
    pkClone->m_kColor = m_kColor;
    return pkClone;
}

void NiColorExtraData::ReadFromStream(NiObjectStream& kStream)
{
    NiExtraData::ReadFromStream(kStream);
    // Preset so that a three-float read leaves alpha at 1: stored 0.2, 0.4, 0.6 becomes (0.2, 0.4,
    // 0.6, 1).
    float afColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    kStream.ReadArray(afColor, kStream.GetFileVersion() <= 0x0500000D ? 3 : 4);
    m_kColor = NiColorA(afColor[0], afColor[1], afColor[2], afColor[3]);
}

void NiColorExtraData::WriteToStream(NiObjectStream& kStream)
{
    NiExtraData::WriteToStream(kStream);
    const float afColor[4] = {m_kColor.r, m_kColor.g, m_kColor.b, m_kColor.a};
    // Four floats match what ReadFromStream expects for versions above 0x0500000D.
    kStream.WriteArray(afColor, 4);
}

bool NiColorExtraData::EqualsObject(const NiObject* pkObject) const
{
    const NiColorExtraData* pkOther = NiCastTo<NiColorExtraData>(pkObject);
    return pkOther && m_kColor == pkOther->m_kColor;
}

void NiColorExtraData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiExtraData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiColorExtraData"));
    pkStrings->Add(m_kColor.GetViewerString("Color"));
}
