// NiFrustumPlaneSet: the six culling planes of a camera in world space, with a mask of the active planes.
//
// Planes in the order near, far, left, right, top, bottom; every normal points into the visible volume. Set
// derives them from a view frustum and the camera's world transform (the camera looks along its rotation's
// first column, up is the second, right the third); it leaves the active bits alone, which the culler manages.
// Pure value type; any thread.
#pragma once

#include "NiPlane3.h"

#include <cstdint>

class NiSpatialTransform;
class NiViewFrustum;

class NiFrustumPlaneSet
{
public:
    enum
    {
        NEAR_PLANE = 0,
        FAR_PLANE = 1,
        LEFT_PLANE = 2,
        RIGHT_PLANE = 3,
        TOP_PLANE = 4,
        BOTTOM_PLANE = 5,
        MAX_PLANES = 6
    };
    static constexpr uint32_t ALL_PLANES_ACTIVE = (1u << MAX_PLANES) - 1u;

    NiFrustumPlaneSet() : m_uiActivePlanes(ALL_PLANES_ACTIVE) {}

    void Set(const NiViewFrustum& kFrustum, const NiSpatialTransform& kWorld);

    const NiPlane3& GetPlane(uint32_t uiPlane) const { return m_akPlanes[uiPlane]; }
    void SetPlane(uint32_t uiPlane, const NiPlane3& kPlane) { m_akPlanes[uiPlane] = kPlane; }

    uint32_t GetActivePlanes() const { return m_uiActivePlanes; }
    void SetActivePlanes(uint32_t uiBits) { m_uiActivePlanes = uiBits; }
    bool IsPlaneActive(uint32_t uiPlane) const { return (m_uiActivePlanes & (1u << uiPlane)) != 0; }
    void EnablePlane(uint32_t uiPlane) { m_uiActivePlanes |= 1u << uiPlane; }
    void DisablePlane(uint32_t uiPlane) { m_uiActivePlanes &= ~(1u << uiPlane); }
    void EnableAllPlanes() { m_uiActivePlanes = ALL_PLANES_ACTIVE; }

private:
    NiPlane3 m_akPlanes[MAX_PLANES];
    uint32_t m_uiActivePlanes;
};
