// The simple shapes the distance routines (NiProximity) measure: an oriented box, a segment, a triangle and a
// parallelogram given by an origin and two edges. Plain values; any thread.
#pragma once

#include "NiVector3.h"

class NiSpatialTransform;

// Centre, three unit axes at right angles and the half extent along each. Box coordinates of a point X are
// (X - centre) . axis i.
struct NiOrientedBox
{
    NiVector3 m_kCenter;
    NiVector3 m_akAxis[3];
    float m_afExtent[3];

    // This box becomes kModel under the transform: centre s (R c) + t, axes rotated (not scaled), extents scaled.
    void TransformFrom(const NiOrientedBox& kModel, const NiSpatialTransform& kTransform);
    // Whether the ray origin + t direction (t >= 0, no far end) meets the box; a ray starting inside does.
    bool TestRay(const NiVector3& kOrigin, const NiVector3& kDirection) const;
    // The unit outward normal at a point on or near the box: the gradient of the box's ellipsoid through the
    // point; a flat box (a half extent at most 0.0001 of the unit extents vector) answers with its thin axis.
    NiVector3 GetContactNormal(const NiVector3& kPoint) const;
};

// Origin O and whole direction D: the point at u is O + u * D, the segment is u in [0, 1].
struct NiLineSegment
{
    NiVector3 m_kOrigin;
    NiVector3 m_kDirection;

    NiVector3 PointAt(float fU) const { return m_kOrigin + m_kDirection * fU; }
    bool IsEqual(const NiLineSegment& kOther) const
    {
        return m_kOrigin == kOther.m_kOrigin && m_kDirection == kOther.m_kDirection;
    }
};

// A capsule as the distance routines see it: the core segment and the radius of the swept sphere.
struct NiCapsuleShape
{
    NiLineSegment m_kSegment;
    float m_fRadius;
};

// True when the segments are equal and the radii are equal.
inline bool NiCapsuleShapeEquals(const NiCapsuleShape& kA, const NiCapsuleShape& kB)
{
    return kA.m_kSegment.IsEqual(kB.m_kSegment) && kA.m_fRadius == kB.m_fRadius;
}

// Origin Q0 and edges E0 = Q1 - Q0, E1 = Q2 - Q0: points Q0 + a E0 + b E1 with a, b >= 0 and a + b <= 1.
struct NiEdgeTriangle
{
    NiVector3 m_kOrigin;
    NiVector3 m_kEdge0;
    NiVector3 m_kEdge1;

    // unit(E0 x E1); a cross product of length at most 1e-6 gives zero.
    NiVector3 GetUnitNormal() const
    {
        NiVector3 kNormal = NiVector3::Cross(m_kEdge0, m_kEdge1);
        kNormal.Unitize();
        return kNormal;
    }
};

// Origin Q and edges F0, F1: points Q + a F0 + b F1 with a and b in [0, 1].
struct NiEdgeParallelogram
{
    NiVector3 m_kOrigin;
    NiVector3 m_kEdge0;
    NiVector3 m_kEdge1;
};
