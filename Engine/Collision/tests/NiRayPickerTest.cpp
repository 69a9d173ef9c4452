#include "NiRayPicker.h"
#include "NiSwitchNode.h"
#include "PickTestScene.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <random>

namespace
{
// A ray straight down at (x, y) from z = 10.
const NiVector3 s_kDown(0, 0, -1);

NiRefPtr<NiNode> StackOfFloors(const std::vector<float>& kHeights)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    for (float fZ : kHeights)
        spRoot->AddChildNode(MakeFloorTriangle(0, 0, fZ));
    spRoot->Update(0.0f);
    return spRoot;
}

std::vector<float> Distances(const NiRayPicker& kPicker)
{
    std::vector<float> kOut;
    for (std::uint32_t i = 0; i < kPicker.m_kHits.GetHitsInUse(); i++)
        kOut.push_back(kPicker.m_kHits.GetAt(i)->m_fDistance);
    return kOut;
}
} // namespace

TEST(NiRayPickerTest, HitsAreOrderedAsTheSettingsAsk)
{
    // Floors at heights 5, 8, 8: from z = 10 the distances are 5, 2, 2.
    NiRefPtr<NiNode> spRoot = StackOfFloors({5, 8, 8});
    const NiAVObject* pkFirstTwo = spRoot->GetAt(1);
    const NiVector3 kOrigin(0, 0, 10);

    NiRayPicker kPicker;
    kPicker.m_spTarget = spRoot;
    ASSERT_TRUE(kPicker.PickObjects(&kOrigin, &s_kDown, false));
    EXPECT_EQ(Distances(kPicker), (std::vector<float>{2, 2, 5}));
    EXPECT_EQ(kPicker.m_kHits.GetAt(0)->m_spObject.Get(), pkFirstTwo);
    EXPECT_EQ(kPicker.m_kHits.GetAt(0)->m_kPoint, NiVector3(0, 0, 8));

    kPicker.m_eHitMode = NiRayPicker::FIRST_HIT;
    ASSERT_TRUE(kPicker.PickObjects(&kOrigin, &s_kDown, false));
    EXPECT_EQ(Distances(kPicker), std::vector<float>{2});
    EXPECT_EQ(kPicker.m_kHits.GetAt(0)->m_spObject.Get(), pkFirstTwo);

    // Unsorted first hit stops at the first triangle found.
    kPicker.m_eHitOrder = NiRayPicker::UNSORTED_HITS;
    ASSERT_TRUE(kPicker.PickObjects(&kOrigin, &s_kDown, false));
    EXPECT_EQ(Distances(kPicker), std::vector<float>{5});

    kPicker.m_eHitMode = NiRayPicker::ALL_HITS;
    ASSERT_TRUE(kPicker.PickObjects(&kOrigin, &s_kDown, false));
    EXPECT_EQ(Distances(kPicker), (std::vector<float>{5, 2, 2}));

    // Bound level: never reordered; every geometry gives a record for itself, then its triangle hits.
    kPicker.m_eHitOrder = NiRayPicker::SORTED_HITS;
    kPicker.m_eTestLevel = NiRayPicker::BOUND_LEVEL;
    ASSERT_TRUE(kPicker.PickObjects(&kOrigin, &s_kDown, false));
    ASSERT_EQ(kPicker.m_kHits.GetHitsInUse(), 6u);
    EXPECT_EQ(kPicker.m_kHits.GetAt(0)->m_spObject.Get(), spRoot->GetAt(0));
    EXPECT_EQ(kPicker.m_kHits.GetAt(1)->m_fDistance, 5.0f);
    // Bound level with the first hit: the first node the ray passes is the only hit.
    kPicker.m_eHitMode = NiRayPicker::FIRST_HIT;
    ASSERT_TRUE(kPicker.PickObjects(&kOrigin, &s_kDown, false));
    ASSERT_EQ(kPicker.m_kHits.GetHitsInUse(), 1u);
    EXPECT_EQ(kPicker.m_kHits.GetAt(0)->m_spObject.Get(), spRoot.Get());

    // A later query reuses the records: the list does not grow.
    const std::uint32_t uiRecords = kPicker.m_kHits.GetRecordCount();
    const NiRayPickHit* pkRecord = kPicker.m_kHits.GetAt(0);
    kPicker.m_eHitMode = NiRayPicker::ALL_HITS;
    kPicker.m_eTestLevel = NiRayPicker::TRIANGLE_LEVEL;
    ASSERT_TRUE(kPicker.PickObjects(&kOrigin, &s_kDown, false));
    EXPECT_EQ(kPicker.m_kHits.GetRecordCount(), uiRecords);
    EXPECT_EQ(kPicker.m_kHits.GetAt(2)->m_spAux.Get(), nullptr);
    (void)pkRecord;

    // Appending adds after the present hits and orders them together; a miss leaves them.
    ASSERT_TRUE(kPicker.PickObjects(&kOrigin, &s_kDown, true));
    EXPECT_EQ(Distances(kPicker), (std::vector<float>{2, 2, 2, 2, 5, 5}));
    const NiVector3 kAway(0, 0, 1);
    EXPECT_FALSE(kPicker.PickObjects(&kOrigin, &kAway, true));
    EXPECT_EQ(kPicker.m_kHits.GetHitsInUse(), 6u);
    EXPECT_FALSE(kPicker.PickObjects(&kOrigin, &kAway, false));
    EXPECT_EQ(kPicker.m_kHits.GetHitsInUse(), 0u);

    kPicker.m_spTarget = nullptr;
    EXPECT_FALSE(kPicker.PickObjects(&kOrigin, &s_kDown, false));
}

TEST(NiRayPickerTest, BoundsTrianglesAndSwitchesDecideWhatIsHit)
{
    NiRefPtr<NiTriShape> spMesh = MakeFloorTriangle(0, 0, 0);
    spMesh->Update(0.0f);
    const float fRadius = spMesh->GetWorldBound().m_fRadius;
    ASSERT_GT(fRadius, 0.0f);
    // Inside the bound: passes in any direction; outside and pointing away: misses.
    EXPECT_TRUE(NiRayHitsBound(spMesh, NiVector3(0, 0, 0.1f), NiVector3(0, 0, 1)));
    EXPECT_TRUE(NiRayHitsBound(spMesh, NiVector3(0, 0, 10), NiVector3(0, 0, -1)));
    EXPECT_FALSE(NiRayHitsBound(spMesh, NiVector3(0, 0, 10), NiVector3(0, 0, 1)));
    EXPECT_FALSE(NiRayHitsBound(spMesh, NiVector3(10, 0, 10), NiVector3(0, 0, -1)));

    // A back face is hit only with front-only off, with the same t, b1, b2 as the front.
    const NiVector3 kV0(-1, -1, 0), kV1(1, -1, 0), kV2(0, 1, 0);
    NiVector3 kFrontPoint, kBackPoint;
    float fT, fB1, fB2, fTb, fB1b, fB2b;
    ASSERT_TRUE(
        NiRayTriangleTest(NiVector3(0.2f, 0, 3), NiVector3(0, 0, -1), kV0, kV1, kV2, true, kFrontPoint, fT, fB1, fB2));
    EXPECT_FALSE(NiRayTriangleTest(NiVector3(0.2f, 0, -3), NiVector3(0, 0, 1), kV0, kV1, kV2, true, kBackPoint, fTb,
                                   fB1b, fB2b));
    ASSERT_TRUE(NiRayTriangleTest(NiVector3(0.2f, 0, -3), NiVector3(0, 0, 1), kV0, kV1, kV2, false, kBackPoint, fTb,
                                  fB1b, fB2b));
    EXPECT_FLOAT_EQ(fTb, fT);
    EXPECT_FLOAT_EQ(fB1b, fB1);
    EXPECT_FLOAT_EQ(fB2b, fB2);
    EXPECT_EQ(kFrontPoint, kBackPoint);
    // Along the plane, and behind the origin: misses.
    EXPECT_FALSE(
        NiRayTriangleTest(NiVector3(-5, 0, 0), NiVector3(1, 0, 0), kV0, kV1, kV2, false, kBackPoint, fT, fB1, fB2));
    EXPECT_FALSE(
        NiRayTriangleTest(NiVector3(0, 0, -3), NiVector3(0, 0, -1), kV0, kV1, kV2, false, kBackPoint, fT, fB1, fB2));

    // A switch node only offers its active child; index -1 gives nothing.
    NiRefPtr<NiSwitchNode> spSwitch = new NiSwitchNode;
    spSwitch->AddChildNode(MakeFloorTriangle(0, 0, 1));
    spSwitch->AddChildNode(MakeFloorTriangle(0, 0, 2));
    spSwitch->Update(0.0f);
    NiRayPicker kPicker;
    kPicker.m_spTarget = spSwitch;
    const NiVector3 kOrigin(0, 0, 10);
    spSwitch->SetIndex(-1);
    EXPECT_FALSE(kPicker.PickObjects(&kOrigin, &s_kDown, false));
    spSwitch->SetIndex(1);
    ASSERT_TRUE(kPicker.PickObjects(&kOrigin, &s_kDown, false));
    EXPECT_EQ(Distances(kPicker), std::vector<float>{8});

    // App-culled objects are skipped only when asked.
    spSwitch->SetAppCulled(true);
    kPicker.m_bSkipAppCulled = true;
    EXPECT_FALSE(kPicker.PickObjects(&kOrigin, &s_kDown, false));
    kPicker.m_bSkipAppCulled = false;
    EXPECT_TRUE(kPicker.PickObjects(&kOrigin, &s_kDown, false));
}

TEST(NiRayPickerTest, HitRecordsCarryPointNormalColourAndTextureInTheAskedSpace)
{
    const std::vector<NiVector3> kVertices = {NiVector3(0, 0, 0), NiVector3(2, 0, 0), NiVector3(0, 2, 0)};
    const std::vector<NiVector3> kNormals = {NiVector3(0, 0, 1), NiVector3(1, 0, 0), NiVector3(0, 1, 0)};
    const std::vector<NiColorA> kColors = {NiColorA(1, 0, 0, 1), NiColorA(0, 1, 0, 1), NiColorA(0, 0, 1, 0)};
    const std::vector<NiVector2> kUV = {NiVector2(0, 0), NiVector2(1, 0), NiVector2(0, 1)};
    NiRefPtr<NiTriShape> spMesh = MakeMesh(kVertices, {0, 1, 2}, kNormals, kColors, kUV);
    // Scaled by 2, turned 90 degrees about z, moved up by 1.
    NiMatrix3x3 kTurn(0, -1, 0, 1, 0, 0, 0, 0, 1);
    spMesh->SetRotate(kTurn);
    spMesh->SetScale(2.0f);
    spMesh->SetTranslate(NiVector3(0, 0, 1));
    spMesh->Update(0.0f);

    NiRayPicker kPicker;
    kPicker.m_spTarget = spMesh;
    kPicker.m_bWantNormal = kPicker.m_bWantColor = kPicker.m_bWantTexCoord = true;
    // The model point (0.5, 0.5, 0) is the world point (-1, 1, 1).
    const NiVector3 kOrigin(-1, 1, 11);
    ASSERT_TRUE(kPicker.PickObjects(&kOrigin, &s_kDown, false));
    const NiRayPickHit& kHit = *kPicker.m_kHits.GetAt(0);
    // The same distance as on the unscaled world triangle.
    EXPECT_FLOAT_EQ(kHit.m_fDistance, 10.0f);
    EXPECT_NEAR((kHit.m_kPoint - NiVector3(-1, 1, 1)).Length(), 0.0f, 1e-5f);
    EXPECT_NEAR((kHit.m_kNormal - NiVector3(0, 0, 1)).Length(), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(kHit.m_afTexCoord[0], 0.25f);
    EXPECT_FLOAT_EQ(kHit.m_afTexCoord[1], 0.25f);
    EXPECT_FLOAT_EQ(kHit.m_afColor[0], 0.5f);
    EXPECT_FLOAT_EQ(kHit.m_afColor[3], 0.75f);
    EXPECT_EQ(kHit.m_usTriangle, 0);
    EXPECT_EQ(kHit.m_ausVertex[2], 2);

    // Model space, vertex normals: the interpolated normal, unit length, unrotated.
    kPicker.m_eResultSpace = NiRayPicker::MODEL_SPACE;
    kPicker.m_bWantVertexNormal = true;
    ASSERT_TRUE(kPicker.PickObjects(&kOrigin, &s_kDown, false));
    EXPECT_NEAR((kPicker.m_kHits.GetAt(0)->m_kPoint - NiVector3(0.5f, 0.5f, 0)).Length(), 0.0f, 1e-5f);
    NiVector3 kExpect(0.25f, 0.25f, 0.5f);
    kExpect.Unitize();
    EXPECT_NEAR((kPicker.m_kHits.GetAt(0)->m_kNormal - kExpect).Length(), 0.0f, 1e-6f);

    // Nothing wanted: zero normal, white, (0, 0).
    kPicker.m_bWantNormal = kPicker.m_bWantColor = kPicker.m_bWantTexCoord = false;
    ASSERT_TRUE(kPicker.PickObjects(&kOrigin, &s_kDown, false));
    EXPECT_EQ(kPicker.m_kHits.GetAt(0)->m_kNormal, NiVector3::ZERO);
    EXPECT_EQ(kPicker.m_kHits.GetAt(0)->m_afColor[2], 1.0f);
    EXPECT_EQ(kPicker.m_kHits.GetAt(0)->m_afTexCoord[0], 0.0f);
}

TEST(NiRayPickerTest, HostileGeometryIsNeverHit)
{
    // Indices past the vertex count are skipped; the good triangle still hits.
    NiRefPtr<NiTriShape> spMesh =
        MakeMesh({NiVector3(-1, -1, 0), NiVector3(1, -1, 0), NiVector3(0, 1, 0)}, {0, 1, 7, 0, 1, 2});
    spMesh->Update(0.0f);
    NiRayPicker kPicker;
    kPicker.m_spTarget = spMesh;
    const NiVector3 kOrigin(0, 0, 10);
    ASSERT_TRUE(kPicker.PickObjects(&kOrigin, &s_kDown, false));
    EXPECT_EQ(kPicker.m_kHits.GetHitsInUse(), 1u);
    EXPECT_EQ(kPicker.m_kHits.GetAt(0)->m_usTriangle, 1);

    // World scale 0: no model space, no hit.
    spMesh->SetScale(0.0f);
    spMesh->Update(0.0f);
    const NiVector3 kInside(0, 0, 0);
    EXPECT_FALSE(kPicker.PickObjects(&kInside, &s_kDown, false));
}

TEST(NiRayPickerTest, RayTriangleTestMatchesADoubleBarycentricSolve)
{
    std::mt19937 kRng(21);
    std::uniform_real_distribution<float> kDist(-3.0f, 3.0f);
    int iHits = 0;
    for (int iCase = 0; iCase < 500; iCase++)
    {
        const NiVector3 kV0(kDist(kRng), kDist(kRng), kDist(kRng)), kV1(kDist(kRng), kDist(kRng), kDist(kRng)),
            kV2(kDist(kRng), kDist(kRng), kDist(kRng));
        const NiVector3 kO(kDist(kRng) * 3, kDist(kRng) * 3, kDist(kRng) * 3);
        const NiVector3 kTarget =
            kV0 * 0.34f + kV1 * 0.33f + kV2 * 0.33f + NiVector3(kDist(kRng), kDist(kRng), 0) * 0.6f;
        const NiVector3 kD = kTarget - kO;

        // O + t D = V0 + b1 (V1 - V0) + b2 (V2 - V0) solved in double.
        Eigen::Matrix3d kM;
        const NiVector3 kE1 = kV1 - kV0, kE2 = kV2 - kV0, kR = kO - kV0;
        kM << -kD.x, kE1.x, kE2.x, -kD.y, kE1.y, kE2.y, -kD.z, kE1.z, kE2.z;
        const Eigen::Vector3d kX = kM.colPivHouseholderQr().solve(Eigen::Vector3d(kR.x, kR.y, kR.z));
        const double t = kX[0], b1 = kX[1], b2 = kX[2];
        const double fMargin = 1e-3;
        const bool bClearlyIn = t > fMargin && b1 > fMargin && b2 > fMargin && b1 + b2 < 1 - fMargin;
        const bool bClearlyOut = t < -fMargin || b1 < -fMargin || b2 < -fMargin || b1 + b2 > 1 + fMargin;
        const double fDet = NiVector3::Dot(NiVector3::Cross(kD, kE2), kE1);
        if (std::fabs(fDet) < 1e-3)
            continue;

        NiVector3 kPoint;
        float fT, fB1, fB2;
        const bool bHit = NiRayTriangleTest(kO, kD, kV0, kV1, kV2, false, kPoint, fT, fB1, fB2);
        if (bClearlyIn)
        {
            ASSERT_TRUE(bHit);
            iHits++;
            EXPECT_NEAR(fT, t, 1e-3 * (1 + std::fabs(t)));
            EXPECT_NEAR(fB1, b1, 1e-3);
            EXPECT_NEAR(fB2, b2, 1e-3);
            // Only front faces: hit exactly when the ray runs against the face normal.
            EXPECT_EQ(NiRayTriangleTest(kO, kD, kV0, kV1, kV2, true, kPoint, fT, fB1, fB2), fDet > 0);
        }
        else if (bClearlyOut)
        {
            EXPECT_FALSE(bHit);
        }
    }
    EXPECT_GT(iHits, 50);
}

TEST(NiRayPickerTest, RaysAndTrianglesThatAreNotFiniteHitNothing)
{
    // Each case replaces one component of a ray that hits (down onto the front face at (0.2, 0)) with NaN or an
    // infinity; with front faces only and with both sides, nothing is hit and the outputs are left alone.
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    const NiVector3 kV0(-1, -1, 0), kV1(1, -1, 0), kV2(0, 1, 0);
    struct Case
    {
        NiVector3 kOrigin, kDirection, kV0;
    };
    const Case akCases[] = {
        {NiVector3(fNaN, 0, 3), s_kDown, kV0},
        {NiVector3(0.2f, fNaN, 3), s_kDown, kV0},
        {NiVector3(0.2f, 0, fNaN), s_kDown, kV0},
        {NiVector3(fNaN, fNaN, fNaN), s_kDown, kV0},
        {NiVector3(0.2f, 0, fInf), s_kDown, kV0},
        {NiVector3(fInf, 0, 3), s_kDown, kV0},
        {NiVector3(0.2f, 0, 3), NiVector3(0, 0, -fInf), kV0},
        {NiVector3(0.2f, 0, 3), NiVector3(fNaN, 0, -1), kV0},
        {NiVector3(0.2f, 0, 3), s_kDown, NiVector3(fNaN, -1, 0)},
        {NiVector3(0.2f, 0, 3), s_kDown, NiVector3(-1, -1, fInf)},
    };
    NiVector3 kPoint;
    float fT, fB1, fB2;
    ASSERT_TRUE(NiRayTriangleTest(NiVector3(0.2f, 0, 3), s_kDown, kV0, kV1, kV2, true, kPoint, fT, fB1, fB2));
    for (std::size_t i = 0; i < std::size(akCases); i++)
    {
        for (bool bFrontOnly : {true, false})
        {
            NiVector3 kOutPoint(7, 7, 7);
            float fOutT = 7.0f, fOutB1 = 7.0f, fOutB2 = 7.0f;
            EXPECT_FALSE(NiRayTriangleTest(akCases[i].kOrigin, akCases[i].kDirection, akCases[i].kV0, kV1, kV2,
                                           bFrontOnly, kOutPoint, fOutT, fOutB1, fOutB2))
                << "case " << i << " front only " << bFrontOnly;
            EXPECT_EQ(fOutT, 7.0f) << "case " << i;
            EXPECT_EQ(kOutPoint, NiVector3(7, 7, 7)) << "case " << i;
        }
    }
}
