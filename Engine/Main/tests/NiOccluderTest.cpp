/*
 * Tests a rectangular occluder that is built from the first three vertices of a shape and hides
 * spheres lying wholly in the shadow it casts away from the camera. Helpers build a 10 x 10 square
 * and a camera for a given eye and direction. A test first updates the occluder for a camera,
 * which decides whether it is active, and then asks whether a bound is hidden; after a failed
 * update the answer is no. The cases cover the shadow's edges, the angle limit, the back side and
 * shapes with too little data.
 */
#include "NiOccluder.h"
#include "NiBoundSphere.h"
#include "NiCamera.h"
#include "NiEngineAlloc.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A 10 x 10 square in the plane z = 0 (corner A at (-5, -5), edges along +x and +y: normal +z).
NiRefPtr<NiTriShape> MakeSquare(std::uint16_t usVertices = 4)
{
    // Vertex 0 is the corner, and vertices 1 and 2 end the edges along +x and +y, whose cross
    // product points to +z. There are four corners to copy from, so usVertices must not exceed 4.
    const NiVector3 akCorners[4] = {{-5.0f, -5.0f, 0.0f}, {5.0f, -5.0f, 0.0f}, {-5.0f, 5.0f, 0.0f}, {5.0f, 5.0f, 0.0f}};
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * usVertices));
    for (std::uint16_t i = 0; i < usVertices; i++)
        pkVertices[i] = akCorners[i];
    std::uint16_t* pusList = nullptr;
    std::uint16_t usTriangles = 0;
    // With fewer than three vertices the shape gets a null index list and a triangle count of 0.
    if (usVertices >= 3)
    {
        usTriangles = 1;
        pusList = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 3));
        pusList[0] = 0;
        pusList[1] = 1;
        pusList[2] = 2;
    }
    NiRefPtr<NiTriShape> spShape =
        new NiTriShape(usVertices, pkVertices, nullptr, nullptr, nullptr, 0, 0, usTriangles, pusList);
    spShape->Update(0.0f);
    // The half diagonal of the square is 5 * sqrt(2), about 7.07, so a radius of 7.1 encloses it.
    spShape->SetWorldBound(NiBoundSphere(NiVector3(0.0f, 0.0f, 0.0f), 7.1f));
    return spShape;
}

// A camera at the position looking along the direction (its first rotation column), up +y or +z.
NiRefPtr<NiCamera> MakeCamera(const NiVector3& kEye, const NiVector3& kDir)
{
    NiVector3 kD = kDir;
    kD.Unitize();
    // An up vector parallel to the view direction would make the cross product below zero, so a
    // nearly vertical z direction takes +y instead.
    NiVector3 kUp = std::fabs(kD.z) > 0.9f ? NiVector3(0.0f, 1.0f, 0.0f) : NiVector3(0.0f, 0.0f, 1.0f);
    NiVector3 kRight = NiVector3::Cross(kD, kUp);
    kRight.Unitize();
    // The first up vector was only a guess. Crossing right with the direction gives one that is
    // perpendicular to both.
    kUp = NiVector3::Cross(kRight, kD);
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    // Direction, up and right form the columns, while the constructor takes its values row by row.
    spCamera->SetRotate(NiMatrix3x3(kD.x, kUp.x, kRight.x, kD.y, kUp.y, kRight.y, kD.z, kUp.z, kRight.z));
    spCamera->SetTranslate(kEye);
    spCamera->Update(0.0f);
    return spCamera;
}
} // namespace

TEST(NiOccluderTest, PlanarOccluderReadsTheRectangleFromThreeVertices)
{
    NiRefPtr<NiTriShape> spSquare = MakeSquare();
    NiRefPtr<NiPlanarOccluder> spOccluder = new NiPlanarOccluder(spSquare);
    ASSERT_TRUE(spOccluder->IsValid());
    EXPECT_STREQ(spOccluder->GetTypeRecord()->GetName(), "NiPlanarOccluder");
    // Each edge is 10 long, so both half lengths are 5.
    EXPECT_FLOAT_EQ(spOccluder->GetHalfLength(0), 5.0f);
    EXPECT_FLOAT_EQ(spOccluder->GetHalfLength(1), 5.0f);
    EXPECT_FLOAT_EQ(spOccluder->GetPlane().GetNormal().z, 1.0f);
    EXPECT_FLOAT_EQ(spOccluder->GetPlane().GetConstant(), 0.0f);
}

TEST(NiOccluderTest, HidesOnlySpheresWhollyBehindTheRectangle)
{
    NiRefPtr<NiTriShape> spSquare = MakeSquare();
    NiRefPtr<NiPlanarOccluder> spOccluder = new NiPlanarOccluder(spSquare);
    NiRefPtr<NiCamera> spCamera = MakeCamera(NiVector3(0.0f, 0.0f, 10.0f), NiVector3(0.0f, 0.0f, -1.0f));
    ASSERT_TRUE(spOccluder->Update(*spCamera));

    // The eye is 10 in front of a rectangle with half width 5, so the shadow's half width is half
    // the distance from the eye. At z = -1 that is 5.5, and the sphere at x = 4.8 with radius 1
    // reaches 5.8. At z = -50 it is 30, but the slanted side planes are only about 26.8 from the
    // centre, less than the radius of 30.
    struct Case
    {
        NiVector3 kCenter;
        float fRadius;
        bool bHidden;
    } akCases[] = {
        {{0.0f, 0.0f, -5.0f}, 1.0f, true},    // straight behind
        {{0.0f, 0.0f, -0.5f}, 1.0f, false},   // reaches through the plane
        {{0.0f, 0.0f, 5.0f}, 1.0f, false},    // in front
        {{20.0f, 0.0f, -5.0f}, 1.0f, false},  // beside the shadow
        {{4.8f, 0.0f, -1.0f}, 1.0f, false},   // pokes past an edge of the shadow
        {{0.0f, 0.0f, -50.0f}, 30.0f, false}, // too big for the shadow
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(spOccluder->IsOccluded(*spCamera, NiBoundSphere(kCase.kCenter, kCase.fRadius)), kCase.bHidden)
            << kCase.kCenter.x << " " << kCase.kCenter.z;
}

TEST(NiOccluderTest, EdgeOnBackSideAndShortDataHideNothing)
{
    NiRefPtr<NiTriShape> spSquare = MakeSquare();
    NiRefPtr<NiPlanarOccluder> spOccluder = new NiPlanarOccluder(spSquare);
    const NiBoundSphere kBehind(NiVector3(0.0f, 0.0f, -5.0f), 1.0f);

    // From behind (camera on the negative side).
    NiRefPtr<NiCamera> spBack = MakeCamera(NiVector3(0.0f, 0.0f, -10.0f), NiVector3(0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(spOccluder->Update(*spBack));
    // The failed update leaves the flag at 2. The sphere in the next check lies beyond the square
    // as this camera sees it, and still counts as visible.
    EXPECT_EQ(spOccluder->GetActiveFlag(), 2u);
    EXPECT_FALSE(spOccluder->IsOccluded(*spBack, NiBoundSphere(NiVector3(0.0f, 0.0f, 5.0f), 1.0f)));

    // In front but looking 81 degrees away from the normal: |d| = cos 81 < 0.173648.
    const float fAngle = 81.0f * 3.14159265f / 180.0f;
    NiRefPtr<NiCamera> spEdge =
        MakeCamera(NiVector3(0.0f, 0.0f, 10.0f), NiVector3(std::sin(fAngle), 0.0f, -std::cos(fAngle)));
    EXPECT_FALSE(spOccluder->Update(*spEdge));
    EXPECT_FALSE(spOccluder->IsOccluded(*spEdge, kBehind));
    // At 79 degrees it works.
    const float fNear = 79.0f * 3.14159265f / 180.0f;
    // The cosine of 79 degrees is about 0.191, just above the limit, while that of 81 degrees is
    // about 0.156.
    NiRefPtr<NiCamera> spSteep =
        MakeCamera(NiVector3(0.0f, 0.0f, 10.0f), NiVector3(std::sin(fNear), 0.0f, -std::cos(fNear)));
    EXPECT_TRUE(spOccluder->Update(*spSteep));

    // UpdateIfInFront with a point behind deactivates.
    NiRefPtr<NiCamera> spFront = MakeCamera(NiVector3(0.0f, 0.0f, 10.0f), NiVector3(0.0f, 0.0f, -1.0f));
    // The camera itself would pass here; the point at z = -3 alone makes the update fail. The same
    // call with a point at z = 3 switches the occluder on again.
    EXPECT_FALSE(spOccluder->UpdateIfInFront(*spFront, NiVector3(0.0f, 0.0f, -3.0f)));
    EXPECT_FALSE(spOccluder->IsOccluded(*spFront, kBehind));
    EXPECT_TRUE(spOccluder->UpdateIfInFront(*spFront, NiVector3(0.0f, 0.0f, 3.0f)));
    EXPECT_TRUE(spOccluder->IsOccluded(*spFront, kBehind));

    // Fewer than three vertices: nothing is built, nothing is hidden.
    NiRefPtr<NiTriShape> spShort = MakeSquare(2);
    // Two vertices give only one edge, and a rectangle needs two.
    NiRefPtr<NiPlanarOccluder> spEmpty = new NiPlanarOccluder(spShort);
    EXPECT_FALSE(spEmpty->IsValid());
    EXPECT_FALSE(spEmpty->Update(*spFront));
    EXPECT_FALSE(spEmpty->IsOccluded(*spFront, kBehind));
    // A null shape is accepted by the constructor, and the occluder then refuses to update.
    NiRefPtr<NiPlanarOccluder> spNull = new NiPlanarOccluder(nullptr);
    EXPECT_FALSE(spNull->Update(*spFront));
}
