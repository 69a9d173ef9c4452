/*
 * Turns a camera's view volume and world transform into six inward-facing world-space planes. Near
 * and far are built the same way for both projections; the side planes then split into a parallel
 * case, which returns early, and a perspective case whose planes all pass through the camera
 * position.
 */
#include "NiFrustumPlaneSet.h"

#include "NiSpatialTransform.h"
#include "NiViewFrustum.h"

#include <cmath>

void NiFrustumPlaneSet::Set(const NiViewFrustum& kFrustum, const NiSpatialTransform& kWorld)
{
    const NiVector3& kLoc = kWorld.m_kTranslate;
    const NiVector3 kDir = kWorld.m_kRotate.GetColumn(0);
    const NiVector3 kUp = kWorld.m_kRotate.GetColumn(1);
    const NiVector3 kRight = kWorld.m_kRotate.GetColumn(2);

    m_akPlanes[NEAR_PLANE] = NiPlane3(kDir, kLoc + kFrustum.m_fNear * kDir);
    m_akPlanes[FAR_PLANE] = NiPlane3(-kDir, kLoc + kFrustum.m_fFar * kDir);

    if (kFrustum.m_bOrtho)
    {
        // Here the window edges are distances from the view axis, not slopes, so each plane runs
        // parallel to kDir.
        m_akPlanes[LEFT_PLANE] = NiPlane3(kRight, kLoc + kFrustum.m_fLeft * kRight);
        m_akPlanes[RIGHT_PLANE] = NiPlane3(-kRight, kLoc + kFrustum.m_fRight * kRight);
        m_akPlanes[TOP_PLANE] = NiPlane3(-kUp, kLoc + kFrustum.m_fTop * kUp);
        m_akPlanes[BOTTOM_PLANE] = NiPlane3(kUp, kLoc + kFrustum.m_fBottom * kUp);
        return;
    }

    // Each side plane passes through the eye and the window edge at distance 1; dividing by sqrt(1 + edge²)
    // makes the normal unit length for an orthonormal rotation.
    const float fLeft = kFrustum.m_fLeft;
    const float fRight = kFrustum.m_fRight;
    const float fTop = kFrustum.m_fTop;
    const float fBottom = kFrustum.m_fBottom;
    // With fLeft = -1 the raw normal is kRight + kDir, of length sqrt(2); after scaling, a point
    // 10 units straight ahead lies about 7.07 inside.
    m_akPlanes[LEFT_PLANE] = NiPlane3((kRight - fLeft * kDir) * (1.0f / std::sqrt(1.0f + fLeft * fLeft)), kLoc);
    m_akPlanes[RIGHT_PLANE] = NiPlane3((fRight * kDir - kRight) * (1.0f / std::sqrt(1.0f + fRight * fRight)), kLoc);
    m_akPlanes[TOP_PLANE] = NiPlane3((fTop * kDir - kUp) * (1.0f / std::sqrt(1.0f + fTop * fTop)), kLoc);
    m_akPlanes[BOTTOM_PLANE] = NiPlane3((kUp - fBottom * kDir) * (1.0f / std::sqrt(1.0f + fBottom * fBottom)), kLoc);
}
