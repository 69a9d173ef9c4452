/*
 * Checks how six clipping planes are derived from a view frustum and a camera transform, and how a
 * bit mask records which of them are active. Set computes the planes and leaves the mask alone.
 * Normals point into the frustum, so a positive distance means inside. Perspective planes are
 * probed with points on either side, orthographic ones are compared with exact normals and known
 * distances.
 */
#include "NiFrustumPlaneSet.h"
#include "NiSpatialTransform.h"
#include "NiViewFrustum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A camera at (1, 2, 3) looking along world -z, up +y, right +x (columns dir, up, right).
NiSpatialTransform NiFrustumTestCamera()
{
    NiSpatialTransform kT;
    kT.m_kRotate.SetColumns(NiVector3(0, 0, -1), NiVector3(0, 1, 0), NiVector3(1, 0, 0));
    kT.m_kTranslate = NiVector3(1, 2, 3);
    return kT;
}
} // namespace

TEST(NiFrustumPlaneSetTest, DefaultsAndActiveBits)
{
    // A new set has the six low bits on (63) and default planes. LEFT_PLANE has index 2, so its
    // bit is 1 << 2 = 4.
    NiFrustumPlaneSet kSet;
    EXPECT_EQ(kSet.GetActivePlanes(), 63u);
    EXPECT_EQ(kSet.GetPlane(NiFrustumPlaneSet::BOTTOM_PLANE), NiPlane3());
    kSet.DisablePlane(NiFrustumPlaneSet::LEFT_PLANE);
    EXPECT_FALSE(kSet.IsPlaneActive(NiFrustumPlaneSet::LEFT_PLANE));
    EXPECT_EQ(kSet.GetActivePlanes(), 63u & ~4u);
    // Recomputing the planes must not switch the disabled one back on, hence the same mask
    // afterwards.
    kSet.Set(NiViewFrustum(), NiFrustumTestCamera());
    EXPECT_EQ(kSet.GetActivePlanes(), 63u & ~4u);
    kSet.EnableAllPlanes();
    EXPECT_EQ(kSet.GetActivePlanes(), 63u);
}

TEST(NiFrustumPlaneSetTest, PerspectivePlanesAreUnitAndFaceInward)
{
    // Edges at 1 for a near distance of 1 give a half angle of 45 degrees, which the side-plane
    // check relies on.
    const NiViewFrustum kFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 100.0f, false);
    NiFrustumPlaneSet kSet;
    const NiSpatialTransform kCamera = NiFrustumTestCamera();
    kSet.Set(kFrustum, kCamera);

    const NiVector3 kDir = kCamera.m_kRotate.GetColumn(0);
    for (uint32_t i = 0; i < NiFrustumPlaneSet::MAX_PLANES; i++)
        EXPECT_NEAR(kSet.GetPlane(i).GetNormal().Length(), 1.0f, 1e-6f) << i;
    // Side planes lean 45 degrees from the view direction.
    for (uint32_t i = NiFrustumPlaneSet::LEFT_PLANE; i <= NiFrustumPlaneSet::BOTTOM_PLANE; i++)
        EXPECT_NEAR(NiVector3::Dot(kSet.GetPlane(i).GetNormal(), kDir), std::cos(0.25f * 3.1415927f), 1e-6f) << i;

    const NiVector3& kEye = kCamera.m_kTranslate;
    // Ten units ahead lies between near 1 and far 100, and the frustum there reaches 10 units to
    // each side. That is why the side points below use 10.5.
    const NiVector3 kInside = kEye + 10.0f * kDir;
    for (uint32_t i = 0; i < NiFrustumPlaneSet::MAX_PLANES; i++)
        EXPECT_GT(kSet.GetPlane(i).Distance(kInside), 0.0f) << i;

    // Points just outside each plane, in order near, far, left, right, top, bottom.
    const NiVector3 akOutside[6] = {kEye + 0.5f * kDir,
                                    kEye + 101.0f * kDir,
                                    kEye + 10.0f * kDir + NiVector3(-10.5f, 0, 0),
                                    kEye + 10.0f * kDir + NiVector3(10.5f, 0, 0),
                                    kEye + 10.0f * kDir + NiVector3(0, 10.5f, 0),
                                    kEye + 10.0f * kDir + NiVector3(0, -10.5f, 0)};
    // The array index doubles as the plane index, so the points must stay in plane order. Each is
    // tested against its own plane alone.
    for (uint32_t i = 0; i < NiFrustumPlaneSet::MAX_PLANES; i++)
        EXPECT_LT(kSet.GetPlane(i).Distance(akOutside[i]), 0.0f) << i;
    // A point exactly on the near plane pins its position, which the sign checks above leave
    // loose.
    EXPECT_NEAR(kSet.GetPlane(NiFrustumPlaneSet::NEAR_PLANE).Distance(kEye + kDir), 0.0f, 1e-6f);
}

TEST(NiFrustumPlaneSetTest, OrthographicPlanes)
{
    // Four different edge values, so exchanged sides would give wrong distances.
    const NiViewFrustum kFrustum(-4.0f, 2.0f, 3.0f, -1.0f, 0.5f, 20.0f, true);
    NiFrustumPlaneSet kSet;
    NiSpatialTransform kCamera = NiFrustumTestCamera();
    kSet.Set(kFrustum, kCamera);
    // On the view axis at distance 10: the side distances equal the edge values without sign, near
    // is 10 - 0.5 = 9.5 and far is 20 - 10 = 10.
    const NiVector3 kCentre = kCamera.m_kTranslate + NiVector3(0, 0, -10);
    struct Case
    {
        // Stored per row because the table is not in plane index order.
        uint32_t uiPlane;
        NiVector3 kNormal;
        float fDistanceFromCentre;
    };
    const Case akCases[] = {
        {NiFrustumPlaneSet::LEFT_PLANE, NiVector3(1, 0, 0), 4.0f},
        {NiFrustumPlaneSet::RIGHT_PLANE, NiVector3(-1, 0, 0), 2.0f},
        {NiFrustumPlaneSet::TOP_PLANE, NiVector3(0, -1, 0), 3.0f},
        {NiFrustumPlaneSet::BOTTOM_PLANE, NiVector3(0, 1, 0), 1.0f},
        {NiFrustumPlaneSet::NEAR_PLANE, NiVector3(0, 0, -1), 9.5f},
        {NiFrustumPlaneSet::FAR_PLANE, NiVector3(0, 0, 1), 10.0f},
    };
    for (const Case& kCase : akCases)
    {
        const NiPlane3& kPlane = kSet.GetPlane(kCase.uiPlane);
        EXPECT_EQ(kPlane.GetNormal(), kCase.kNormal) << kCase.uiPlane;
        EXPECT_NEAR(kPlane.Distance(kCentre), kCase.fDistanceFromCentre, 1e-5f) << kCase.uiPlane;
    }
}
