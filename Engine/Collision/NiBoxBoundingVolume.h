// NiBoxBoundingVolume: an oriented box given by its centre, three axis vectors and a half extent along each.
//
// The box holds the points centre + a0 * e0 * s0 + a1 * e1 * s1 + a2 * e2 * s2 with each si in [-1, 1]. The
// axes are kept as given (callers pass unit vectors at right angles). Viewer kind "BOX_BV".
#pragma once

#include "NiBoundingVolume.h"
#include "NiVector3.h"

class NiBoxBoundingVolume : public NiBoundingVolume
{
public:
    static constexpr unsigned int AXIS_COUNT = 3;

    NiBoxBoundingVolume(const NiVector3& kCenter, const NiVector3& kAxis0, const NiVector3& kAxis1,
                        const NiVector3& kAxis2, float fExtent0, float fExtent1, float fExtent2);
    ~NiBoxBoundingVolume() override;

    Type GetType() const override { return BOX_BV; }

    const NiVector3& GetCenter() const { return m_kCenter; }
    // uiIndex 0 to 2.
    const NiVector3& GetAxis(unsigned int uiIndex) const { return m_akAxis[uiIndex]; }
    float GetExtent(unsigned int uiIndex) const { return m_afExtent[uiIndex]; }

    // "Type = BOX_BV", then the centre, the axes and the half extents.
    void AddViewerStrings(NiTArray<char*>* pkStrings) const override;

private:
    NiVector3 m_kCenter;
    NiVector3 m_akAxis[AXIS_COUNT];
    float m_afExtent[AXIS_COUNT];
};
