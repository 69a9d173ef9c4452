/*
 * Stores an oriented box exactly as the constructor receives it, with no normalising or checking,
 * and lists it for the viewer. Axis i and half extent i belong together, so callers must pass both
 * in the same order.
 */
#include "NiBoxBoundingVolume.h"

#include "NiDebugLines.h"
#include "NiTArray.h"

NiBoxBoundingVolume::NiBoxBoundingVolume(const NiVector3& kCenter, const NiVector3& kAxis0, const NiVector3& kAxis1,
                                         const NiVector3& kAxis2, float fExtent0, float fExtent1, float fExtent2)
    : m_kCenter(kCenter), m_akAxis{kAxis0, kAxis1, kAxis2}, m_afExtent{fExtent0, fExtent1, fExtent2}
{
}

NiBoxBoundingVolume::~NiBoxBoundingVolume() = default;

void NiBoxBoundingVolume::AddViewerStrings(NiTArray<char*>* pkStrings) const
{
    if (!pkStrings)
        return;
    // The base line comes first, so the kind heads the list before the box's own values.
    NiBoundingVolume::AddViewerStrings(pkStrings);
    pkStrings->Add(m_kCenter.GetViewerString("m_kCenter"));
    pkStrings->Add(m_akAxis[0].GetViewerString("m_akAxis[0]"));
    pkStrings->Add(m_akAxis[1].GetViewerString("m_akAxis[1]"));
    pkStrings->Add(m_akAxis[2].GetViewerString("m_akAxis[2]"));
    pkStrings->Add(NiDebugFloatLine("m_afExtent[0]", m_afExtent[0]));
    pkStrings->Add(NiDebugFloatLine("m_afExtent[1]", m_afExtent[1]));
    pkStrings->Add(NiDebugFloatLine("m_afExtent[2]", m_afExtent[2]));
}
