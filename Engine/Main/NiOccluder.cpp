/*
 * Decides whether bound spheres are hidden behind a rectangle. The constructor fixes the
 * rectangle's plane, edge directions and half lengths in world space. Update then classifies the
 * camera against that plane and, when it is in front, builds four side planes through the eye,
 * which bound the hidden volume. IsOccluded reads those planes, so an update for the same camera
 * has to come first.
 */
#include "NiOccluder.h"

#include "NiCamera.h"
#include "NiGeometry.h"
#include "NiGeometryData.h"

#include <cmath>

namespace
{
NiVector3 ToWorld(const NiSpatialTransform& kWorld, const NiVector3& kPoint)
{
    return kWorld.m_kRotate * kPoint * kWorld.m_fScale + kWorld.m_kTranslate;
}

// 0 on the plane, 1 on its positive side, 2 on its negative side.
std::uint32_t WhichSide(const NiPlane3& kPlane, const NiVector3& kPoint)
{
    const float fDistance = kPlane.Distance(kPoint);
    if (fDistance > 0.0f)
        return 1;
    if (fDistance < 0.0f)
        return 2;
    return 0;
}
} // namespace

NiOccluder::~NiOccluder() = default;

NiPlanarOccluder::NiPlanarOccluder(NiGeometry* pkGeometry) : m_spGeometry(pkGeometry)
{
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    // A rectangle needs three corners; smaller data builds an occluder that stays inactive.
    if (!pkData || pkData->GetVertexCount() < 3 || !pkData->GetVertices())
        return;

    const NiSpatialTransform& kWorld = pkGeometry->GetWorldTransform();
    const NiVector3* pkVertices = pkData->GetVertices();
    const NiVector3 kA = ToWorld(kWorld, pkVertices[0]);
    const NiVector3 kB = ToWorld(kWorld, pkVertices[1]);
    const NiVector3 kC = ToWorld(kWorld, pkVertices[2]);

    m_kEdge1 = kB - kA;
    m_kEdge2 = kC - kA;
    // Unitize leaves the edge as a pure direction and returns its former length, so an edge 6 long
    // gives a half length of 3.
    m_fHalf1 = 0.5f * m_kEdge1.Unitize();
    m_fHalf2 = 0.5f * m_kEdge2.Unitize();

    const NiVector3 kNormal = NiVector3::Cross(m_kEdge1, m_kEdge2);
    m_kPlane = NiPlane3(kNormal, NiVector3::Dot(kNormal, kA));
    m_bValid = true;
}

NiPlanarOccluder::~NiPlanarOccluder() = default;

bool NiPlanarOccluder::UpdateIfInFront(const NiCamera& kCamera, const NiVector3& kPoint)
{
    // The point only decides whether to go on; Update still tests the camera's own position.
    if (m_bValid && m_kPlane.Distance(kPoint) > 0.0f)
        return Update(kCamera);
    m_uiActive = 0;
    return false;
}

bool NiPlanarOccluder::Update(const NiCamera& kCamera)
{
    if (!m_bValid)
    {
        m_uiActive = 0;
        return false;
    }
    const NiVector3 kEye = kCamera.GetWorldTranslate();
    m_uiActive = WhichSide(m_kPlane, kEye);
    if (m_uiActive != 1)
        return false;

    const float fFacing = NiVector3::Dot(kCamera.GetWorldDirection(), m_kPlane.GetNormal());
    // The sign is dropped, so only the angle counts: a facing of 0.1 or -0.1 deactivates the
    // occluder, 0.5 keeps it.
    if (std::fabs(fFacing) < EDGE_ON_LIMIT)
    {
        m_uiActive = 0;
        return false;
    }

    const NiVector3 kCenter = m_spGeometry->GetWorldBound().m_kCenter;
    const NiVector3 kH1 = m_kEdge1 * m_fHalf1;
    const NiVector3 kH2 = m_kEdge2 * m_fHalf2;
    const NiVector3 akCorner[4] = {kCenter + kH1 + kH2, kCenter - kH1 + kH2, kCenter - kH1 - kH2, kCenter + kH1 - kH2};
    // Each direction runs from its corner to the next one around the rectangle. This order makes
    // the cross products below point outward; reversing it would turn the side planes inside out.
    const NiVector3 akLeave[4] = {-m_kEdge1, -m_kEdge2, m_kEdge1, m_kEdge2};
    for (std::uint32_t k = 0; k < 4; k++)
    {
        NiVector3 kNormal = NiVector3::Cross(akCorner[k] - kEye, akLeave[k]);
        const float fLength = kNormal.Length();
        // An eye in line with the edge gives no usable normal. The zero normal avoids dividing by
        // nearly zero and yields a distance of 0 everywhere, so this side rejects no sphere.
        kNormal = fLength > 0.000001f ? kNormal * (1.0f / fLength) : NiVector3::ZERO;
        m_akSides[k] = NiPlane3(kNormal, NiVector3::Dot(kNormal, akCorner[k]));
    }
    return true;
}

bool NiPlanarOccluder::IsOccluded(const NiCamera& kCamera, const NiBoundSphere& kBound) const
{
    (void)kCamera;
    if (m_uiActive != 1)
        return false;
    const float fRadius = kBound.m_fRadius;
    // The sphere's point farthest toward the front must still be behind the rectangle.
    if (WhichSide(m_kPlane, kBound.m_kCenter + m_kPlane.GetNormal() * fRadius) == 1)
        return false;
    for (const NiPlane3& kSide : m_akSides)
    {
        // Takes the sphere's outermost point toward this side. With radius 2, a centre 3 inside
        // gives -1 and passes; a centre 1 inside gives +1, so the sphere shows past the edge.
        const NiVector3 kPoint = kBound.m_kCenter + kSide.GetNormal() * fRadius;
        if (kSide.Distance(kPoint) > 0.0f)
            return false;
    }
    return true;
}
