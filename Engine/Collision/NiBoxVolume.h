// NiBoxVolume: the oriented-box collision volume (kind 1, "BOX_BV").
//
// The box holds centre + sum of s_k * extent_k * axis_k with every s_k in [-1, 1]; the axes are taken as unit
// vectors at right angles (nothing enforces it). Stream body: centre, axis 0, 1, 2 (three floats each), then the
// three half extents: 60 bytes. Default: centre ZERO, the coordinate axes, half extents 1. Main thread.
#pragma once

#include "NiCollisionVolume.h"

class NiBoxVolume : public NiCollisionVolume
{
public:
    static constexpr unsigned int AXIS_COUNT = 3;

    NiBoxVolume();
    NiBoxVolume(const float afExtent[3], const NiVector3& kCenter, const NiVector3& kAxis0, const NiVector3& kAxis1,
                const NiVector3& kAxis2);

    static NiCollisionVolume* CreateLoaded(NiObjectStream& kStream);

    void LoadVolume(NiObjectStream& kStream) override;
    void SaveVolume(NiObjectStream& kStream) const override;
    std::int32_t GetKind() const override { return BOX_BV; }
    // centre = s R c + t; axes rotated, not scaled; extents scaled.
    void TransformFrom(const NiCollisionVolume& kModel, const NiSpatialTransform& kTransform) override;
    NiCollisionVolume* CreateDefault() const override;
    NiCollisionVolume* Duplicate() const override;
    void CopyFrom(const NiCollisionVolume& kSource) override;
    // Float equality of centre, axes and extents: +0 equals -0, a NaN anywhere makes a box unequal even to itself.
    bool IsEqual(const NiCollisionVolume& kOther) const override;
    // "<label> = BOX_BV".
    void AddVolumeDebugStrings(const char* pcLabel, NiTArray<char*>* pkLines) const override;

    // Fits the box to n points: the coordinate axes and the min/max box (half extents not above 0 become 0.1)
    // when the points are flat along a coordinate axis, otherwise the covariance eigenvectors as axes and the
    // points' projections as extents. Nothing changes for n = 0 or null points.
    void FitPoints(std::uint16_t usCount, const NiVector3* pkPoints);

    // The outward normal of a face, edge or corner: the sum of +axis i (selector +1) and -axis i (selector -1)
    // over the axes not nearly perpendicular to kDirection (every axis when kDirection is zero), made unit unless
    // exactly one axis took part; (0, 0, 0) when none did. Written to kNormal and returned.
    NiVector3& GetFeatureNormal(NiVector3& kNormal, int iSelector0, int iSelector1, int iSelector2,
                                NiVector3 kDirection) const;

    const NiVector3& GetCenter() const { return m_kBox.m_kCenter; }
    // uiIndex 0 to 2.
    const NiVector3& GetAxis(unsigned int uiIndex) const { return m_kBox.m_akAxis[uiIndex]; }
    float GetExtent(unsigned int uiIndex) const { return m_kBox.m_afExtent[uiIndex]; }
    const NiOrientedBox& GetBox() const { return m_kBox; }
    void SetBox(const NiOrientedBox& kBox) { m_kBox = kBox; }

private:
    NiOrientedBox m_kBox;
};
