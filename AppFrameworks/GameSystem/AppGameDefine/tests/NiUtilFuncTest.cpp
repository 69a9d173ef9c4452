/*
 * Exercises the engine helpers that search a scene tree, assign a material through it, set up
 * frustum planes, measure angles, march a segment against a sphere and hash a string. The tree
 * tests each build a fresh Tree and compare results with the pointers it keeps, so the identity of
 * a node is checked and not just its type. The numeric tests use small inputs whose results can be
 * worked out by hand, several of them right at the edge of a range.
 */
#include "NiUtilFunc.h"

#include "NiCamera.h"
#include "NiFrustumPlaneSet.h"
#include "NiLODNode.h"
#include "NiMaterial.h"
#include "NiNode.h"
#include "NiRefPtr.h"
#include "NiSingleShaderMaterial.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiVector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
// Both arrays come from NiEngineAlloc and are handed to the NiTriShapeData, so the tests
// themselves do not free them.
NiTriShape* NewTriangle()
{
    NiVector3* pkVertex = static_cast<NiVector3*>(NiEngineAlloc(3 * sizeof(NiVector3)));
    pkVertex[0] = NiVector3(0, 0, 0);
    pkVertex[1] = NiVector3(1, 0, 0);
    pkVertex[2] = NiVector3(0, 1, 0);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(3 * sizeof(std::uint16_t)));
    pusList[0] = 0;
    pusList[1] = 1;
    pusList[2] = 2;
    return new NiTriShape(new NiTriShapeData(3, pkVertex, nullptr, nullptr, nullptr, 0, 0, 1, pusList));
}

// root
//   [0] hole
//   [1] node A: [0] LOD node L: [0] geometry G1
//   [2] geometry G2
//   [3] node B (empty)
struct Tree
{
    // The counted reference that keeps the tree alive. The raw pointers beside it stay valid as
    // long as the root does, because the constructor attaches each of them below it.
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkA = new NiNode;
    NiLODNode* pkLOD = new NiLODNode;
    NiTriShape* pkG1 = NewTriangle();
    NiTriShape* pkG2 = NewTriangle();

    Tree()
    {
        pkLOD->SetAt(0, pkG1);
        pkA->SetAt(0, pkLOD);
        spRoot->SetAt(1, pkA);
        spRoot->SetAt(2, pkG2);
        spRoot->SetAt(3, new NiNode);
    }
};
} // namespace

TEST(NiUtilFuncTest, SubtreeSearchesGoDepthFirstInChildOrder)
{
    Tree kTree;
    EXPECT_EQ(FindFirstGeometry(kTree.spRoot), kTree.pkG1);
    EXPECT_EQ(FindFirstGeometry(kTree.pkG2), kTree.pkG2);
    EXPECT_EQ(FindFirstGeometry(kTree.spRoot->GetAt(3)), nullptr);
    EXPECT_EQ(FindFirstGeometry(nullptr), nullptr);

    EXPECT_EQ(FindFirstLODNode(kTree.spRoot), kTree.pkLOD);
    EXPECT_EQ(FindFirstLODNode(kTree.pkLOD), kTree.pkLOD);
    EXPECT_EQ(FindFirstLODNode(kTree.pkG2), nullptr);

    NiTArray<NiAVObject*> kFound;
    CollectGeometries(kFound, kTree.spRoot);
    ASSERT_EQ(kFound.GetSize(), 2u);
    EXPECT_EQ(kFound.GetAt(0), kTree.pkG1);
    EXPECT_EQ(kFound.GetAt(1), kTree.pkG2);
}

TEST(NiUtilFuncTest, SetActiveMaterialReachesEveryGeometry)
{
    Tree kTree;
    NiRefPtr<NiMaterial> spMaterial =
        new NiSingleShaderMaterial(NiInternedString("UtilFuncMaterial"), static_cast<NiShader*>(nullptr), false);
    SetActiveMaterialInTree(kTree.spRoot, spMaterial);
    EXPECT_EQ(kTree.pkG1->GetActiveMaterial(), spMaterial.Get());
    EXPECT_EQ(kTree.pkG2->GetActiveMaterial(), spMaterial.Get());
}

TEST(NiUtilFuncTest, CameraFrustumTakesTheGivenFarDistance)
{
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    // The camera's own far distance is 100, so a far plane at 500 can only come from the argument.
    spCamera->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f, false));
    spCamera->Update(0.0f);

    NiFrustumPlaneSet kPlanes;
    // Cleared first, so that the check after the call proves MakeCameraFrustum itself turns the
    // planes on.
    kPlanes.SetActivePlanes(0);
    MakeCameraFrustum(kPlanes, spCamera, 500.0f);
    EXPECT_EQ(kPlanes.GetActivePlanes(), NiFrustumPlaneSet::ALL_PLANES_ACTIVE);
    // The camera looks along +x from the origin: the far plane faces back at distance 500.
    const NiPlane3& kFar = kPlanes.GetPlane(NiFrustumPlaneSet::FAR_PLANE);
    EXPECT_NEAR(kFar.Distance(NiVector3(499.0f, 0, 0)), 1.0f, 1e-3f);

    // A far distance of 0 selects 90000 instead: the point at 89999 is again 1 unit before the
    // plane. The tolerance is wider because neighbouring floats near 90000 are about 0.008 apart.
    MakeCameraFrustum(kPlanes, spCamera, 0.0f);
    EXPECT_NEAR(kPlanes.GetPlane(NiFrustumPlaneSet::FAR_PLANE).Distance(NiVector3(89999.0f, 0, 0)), 1.0f, 1e-2f);

    // Without a camera the planes of the call above must be overwritten with zeros, not left in
    // place.
    MakeCameraFrustum(kPlanes, nullptr, 500.0f);
    for (uint32_t i = 0; i < NiFrustumPlaneSet::MAX_PLANES; i++)
    {
        EXPECT_EQ(kPlanes.GetPlane(i).GetNormal(), NiVector3::ZERO);
        EXPECT_EQ(kPlanes.GetPlane(i).GetConstant(), 0.0f);
    }
}

TEST(NiUtilFuncTest, VectorTests)
{
    const NiVector3 kX(1, 0, 0), kY(0, 1, 0);
    constexpr float PI = std::numbers::pi_v<float>;
    EXPECT_NEAR(AngleBetweenUnitVectors(kX, kY), PI / 2, 1e-6f);
    // A dot product a hair above 1 is clamped, not NaN.
    EXPECT_EQ(AngleBetweenUnitVectors(NiVector3(1.0000001f, 0, 0), kX), 0.0f);

    struct Cosine
    {
        NiVector3 kB;
        float fX;
        int iExpected;
    };
    // The first vector is +x, so the dot product is simply kB.x. Above 0.5 gives 0, below -0.5
    // gives 1, and the band between, both limits included, gives 2.
    const Cosine akCosine[] = {
        {NiVector3(0.5f, 0, 0), 0.5f, 2},  {NiVector3(-0.5f, 0, 0), 0.5f, 2}, {NiVector3(0.6f, 0, 0), 0.5f, 0},
        {NiVector3(-0.6f, 0, 0), 0.5f, 1}, {NiVector3(0, 1, 0), 0.5f, 2},
    };
    for (const Cosine& kCase : akCosine)
        EXPECT_EQ(ClassifyByCosine(kX, kCase.kB, kCase.fX), kCase.iExpected) << kCase.kB.x;

    // From +x towards -y with +y as the side: the second half-circle in mode 0, the first in mode 1.
    EXPECT_NEAR(GetAngleFullCircle(0, kX, kY, kY), PI / 2, 1e-6f);
    // Reversing the last vector turns 90 degrees into 360 - 90 = 270 in mode 0, while mode 1 gives
    // 90 for the same input.
    EXPECT_NEAR(GetAngleFullCircle(0, kX, kY, -kY), 3 * PI / 2, 1e-5f);
    EXPECT_NEAR(GetAngleFullCircle(1, kX, kY, -kY), PI / 2, 1e-6f);
    EXPECT_EQ(GetAngleFullCircle(2, kX, kY, kY), 0.0f);

    // Only the position along the segment counts, so the offset of 5 in y changes nothing. x = 10
    // lies exactly at the end and gives 0, 9.9 falls short and gives 2.
    EXPECT_EQ(IsPastSegmentEnd(NiVector3(10, 5, 0), NiVector3(0, 0, 0), NiVector3(10, 0, 0)), 0);
    EXPECT_EQ(IsPastSegmentEnd(NiVector3(9.9f, 5, 0), NiVector3(0, 0, 0), NiVector3(10, 0, 0)), 2);
}

TEST(NiUtilFuncTest, SegmentSphereMarchCodes)
{
    const NiVector3 kCentre(0, 0, 0);
    struct Case
    {
        const char* pcName;
        NiVector3 kA, kB;
        float fRadius;
        int iLimit;
        int iExpected;
        NiVector3 kResult;
    };
    const Case akCases[] = {
        // b at 2.5 with r 2.4: the samples 0, 1, 2 (dt 0.4 of 2.5) all lie inside.
        {"all samples inside", NiVector3(0, 0, 0), NiVector3(2.5f, 0, 0), 2.4f, 100, 0, NiVector3(7, 7, 7)},
        {"both ends inside", NiVector3(-1, 0, 0), NiVector3(1, 0, 0), 2.0f, 100, 1, NiVector3(7, 7, 7)},
        {"passes outside", NiVector3(-10, 5, 0), NiVector3(10, 5, 0), 2.0f, 100, 2, NiVector3(7, 7, 7)},
        // The first sample (a) is already outside: one step before a.
        {"starts outside", NiVector3(-10, 0, 0), NiVector3(0, 0, 0), 2.0f, 100, 3, NiVector3(-11, 0, 0)},
        // Leaves between samples 2 and 3 (x = 2, 3): the last one inside.
        {"leaves", NiVector3(0, 0, 0), NiVector3(10, 0, 0), 2.5f, 100, 4, NiVector3(2, 0, 0)},
        // A step limit of 2 over 10 units: samples at 0, 5, 10.
        {"step limit", NiVector3(0, 0, 0), NiVector3(10, 0, 0), 2.5f, 2, 4, NiVector3(0, 0, 0)},
        // A step limit below one still marches one step.
        {"no steps", NiVector3(0, 0, 0), NiVector3(10, 0, 0), 2.5f, 0, 4, NiVector3(0, 0, 0)},
    };
    for (const Case& kCase : akCases)
    {
        // A marker that no case computes: codes 0, 1 and 2 must leave it untouched, codes 3 and 4
        // must replace it.
        NiVector3 kResult(7, 7, 7);
        EXPECT_EQ(SegmentSphereMarch(kCase.kA, kCase.kB, kCentre, kCase.fRadius, kResult, kCase.iLimit),
                  kCase.iExpected)
            << kCase.pcName;
        EXPECT_NEAR(NiVector3::Distance(kResult, kCase.kResult), 0.0f, 1e-4f) << kCase.pcName;
    }
}

TEST(NiUtilFuncTest, HashStringIsDjb2OnSignedBytes)
{
    EXPECT_EQ(HashString(""), 5381u);
    EXPECT_EQ(HashString("a"), 5381u * 33u + 97u);
    // A Korean syllable in CP949 (C7 D1): bytes above 0x7F count as negative.
    const char acHan[] = {static_cast<char>(0xC7), static_cast<char>(0xD1), 0};
    // 0xC7 - 256 = -57 and 0xD1 - 256 = -47; the casts wrap both to 32 bits unsigned.
    const std::uint32_t uiExpected =
        (5381u * 33u + static_cast<std::uint32_t>(0xC7 - 256)) * 33u + static_cast<std::uint32_t>(0xD1 - 256);
    EXPECT_EQ(HashString(acHan), uiExpected);
    // Unsigned bytes would give a hash 256 * 33 + 256 = 8704 higher.
    EXPECT_NE(HashString(acHan), (5381u * 33u + 0xC7u) * 33u + 0xD1u);
}
