/*
 * Checks that the alpha accumulator draws unsorted geometry at once and holds blended geometry
 * back to draw it from far to near. A pass runs from BeginAccumulation with a camera through one
 * or more AddVisibleSet calls to EndAccumulation, which sorts and draws the list. The test
 * geometries log themselves into a shared vector when drawn, so the order of drawing can be
 * compared directly. Further tests look at the depth sort alone and at comparing, cloning and
 * streaming the accumulator.
 */
#include "NiAlphaAccumulator.h"
#include "CullingTestObjects.h"
#include "NiCamera.h"
#include "NiCloningProcess.h"
#include "NiNode.h"
#include "NiObjectNETTestFiles.h"
#include "NiRecordingRenderer.h"
#include "NiVisibleArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
// Exposes the sort arrays' size and sorts without drawing.
class TestAlphaAccumulator : public NiAlphaAccumulator
{
public:
    std::uint32_t GetSortArraySize() const { return m_uiMaxItems; }
    // Runs the sort on the current list and copies out the depths. Only the first m_uiNumItems
    // entries count, because the arrays may be larger than the list.
    std::vector<float> SortedDepths()
    {
        SortByDepth();
        return std::vector<float>(m_pfDepths, m_pfDepths + m_uiNumItems);
    }
    // Drops the listed geometry without drawing it and without ending the pass, so a test can fill
    // the list again under the same camera.
    void Clear() { m_kItems.RemoveAll(); }
};

// Ignores the sets it is given and leaves EqualsObject as the base class has it, which is what the
// equality test needs.
class PlainAccumulator : public NiAccumulator
{
public:
    void AddVisibleSet(NiVisibleArray*) override {}
};

} // namespace

class NiAlphaAccumulatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The renderer is not passed to the accumulator. Its existence is enough, and setting this
        // pointer to null takes it away again.
        m_spRenderer = new NiRecordingRenderer;
        // Looks down -z: the farther a geometry, the smaller its z.
        m_spCamera = new NiCamera;
        // The matrix turns the x axis (1, 0, 0) into (0, 0, -1), the direction of view. Update
        // then carries the rotation into the camera's world transform.
        m_spCamera->SetRotate(NiMatrix3x3(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f));
        m_spCamera->Update(0.0f);
    }

    void TearDown() override { m_spRenderer = nullptr; }

    // A geometry at distance fDistance in front of the camera, blended or not.
    CullTestGeometry* MakeGeometry(float fDistance, bool bBlended, float fRadius = 1.0f, bool bNoSorter = false)
    {
        NiRefPtr<CullTestGeometry> spGeometry =
            new CullTestGeometry(&m_kDrawn, NiVector3(0.0f, 0.0f, -fDistance), fRadius);
        // This gives the geometry its property state; one created without this step has none.
        spGeometry->PushPropertiesDown(AlphaState(bBlended, bNoSorter));
        // The fixture keeps a reference, so the raw pointer returned stays valid until the test
        // ends, after the local smart pointer is gone.
        m_kGeometries.push_back(spGeometry);
        return spGeometry;
    }

    // Filled by the geometries in the order they are drawn. They hold its address, and a test
    // clears it to look at a later pass alone.
    std::vector<const NiGeometry*> m_kDrawn;
    std::vector<NiRefPtr<CullTestGeometry>> m_kGeometries;
    NiRefPtr<NiRecordingRenderer> m_spRenderer;
    NiRefPtr<NiCamera> m_spCamera;
};

namespace
{
} // namespace

TEST_F(NiAlphaAccumulatorTest, BackToFrontDrawsTheFarthestFirstAndEmptiesTheList)
{
    NiAlphaAccumulator kAccumulator;
    // Created neither in rising nor in falling distance, and split over two sets, so the right
    // order can only come from sorting the combined list.
    const NiGeometry* pkMiddle = MakeGeometry(5.0f, true);
    const NiGeometry* pkFar = MakeGeometry(9.0f, true);
    const NiGeometry* pkNear = MakeGeometry(2.0f, true);
    NiVisibleArray kSet;
    for (CullTestGeometry* pkGeometry : {m_kGeometries[0].Get(), m_kGeometries[1].Get()})
        kSet.Add(pkGeometry);
    NiVisibleArray kSecond;
    kSecond.Add(m_kGeometries[2]);

    kAccumulator.BeginAccumulation(m_spCamera);
    EXPECT_EQ(kAccumulator.GetCamera(), m_spCamera.Get());
    kAccumulator.AddVisibleSet(&kSet);
    kAccumulator.AddVisibleSet(&kSecond);
    // Blended geometry is only listed so far; drawing waits for EndAccumulation.
    EXPECT_TRUE(m_kDrawn.empty());
    EXPECT_EQ(kAccumulator.GetListedCount(), 3u);

    kAccumulator.EndAccumulation();
    EXPECT_EQ(m_kDrawn, (std::vector<const NiGeometry*>{pkFar, pkMiddle, pkNear}));
    EXPECT_EQ(kAccumulator.GetListedCount(), 0u);
    EXPECT_EQ(kAccumulator.GetCamera(), nullptr);
}

TEST_F(NiAlphaAccumulatorTest, UnblendedNoSortAndSortMarkedGeometryDrawAtOnce)
{
    NiAlphaAccumulator kAccumulator;
    const NiGeometry* pkBlendedNear = MakeGeometry(1.0f, true);
    const NiGeometry* pkOpaque = MakeGeometry(3.0f, false);
    const NiGeometry* pkNoSort = MakeGeometry(4.0f, true, 1.0f, true);
    CullTestGeometry* pkMarked = MakeGeometry(5.0f, true);
    // Blended like the sorted ones, but the mark takes it out of the sorting.
    pkMarked->SetSortObject(true);
    const NiGeometry* pkBlendedFar = MakeGeometry(8.0f, true);
    NiRefPtr<CullTestGeometry> spNoState = new CullTestGeometry(&m_kDrawn, NiVector3(0.0f, 0.0f, -6.0f));
    NiVisibleArray kSet;
    for (const NiRefPtr<CullTestGeometry>& spGeometry : m_kGeometries)
        kSet.Add(spGeometry);
    kSet.Add(spNoState);

    kAccumulator.BeginAccumulation(m_spCamera);
    kAccumulator.AddVisibleSet(&kSet);
    // Geometry without a property state counts as unblended.
    EXPECT_EQ(m_kDrawn, (std::vector<const NiGeometry*>{pkOpaque, pkNoSort, pkMarked, spNoState.Get()}));
    EXPECT_EQ(kAccumulator.GetListedCount(), 2u);
    kAccumulator.EndAccumulation();
    // The two held back follow at the end, distance 8 before distance 1.
    EXPECT_EQ(m_kDrawn, (std::vector<const NiGeometry*>{pkOpaque, pkNoSort, pkMarked, spNoState.Get(), pkBlendedFar,
                                                        pkBlendedNear}));

    // Not observing the no-sort flag sorts that geometry with the others.
    m_kDrawn.clear();
    kAccumulator.SetObserveNoSortHint(false);
    kAccumulator.BeginAccumulation(m_spCamera);
    kAccumulator.AddVisibleSet(&kSet);
    kAccumulator.EndAccumulation();
    // The no-sort geometry at distance 4 now falls between 8 and 1. The marked one is still drawn
    // at once, since the option only concerns the no-sort flag.
    EXPECT_EQ(m_kDrawn, (std::vector<const NiGeometry*>{pkOpaque, pkMarked, spNoState.Get(), pkBlendedFar, pkNoSort,
                                                        pkBlendedNear}));
}

TEST_F(NiAlphaAccumulatorTest, SortingByTheNearestPointUsesTheRadius)
{
    NiAlphaAccumulator kAccumulator;
    // Centres at 6 and 5; the first reaches to 1 in front of the eye, the second only to 4.
    const NiGeometry* pkLarge = MakeGeometry(6.0f, true, 5.0f);
    const NiGeometry* pkSmall = MakeGeometry(5.0f, true, 1.0f);
    NiVisibleArray kSet;
    kSet.Add(m_kGeometries[0]);
    kSet.Add(m_kGeometries[1]);
    for (bool bClosest : {false, true})
    {
        SCOPED_TRACE(bClosest);
        m_kDrawn.clear();
        kAccumulator.SetSortByClosestPoint(bClosest);
        kAccumulator.BeginAccumulation(m_spCamera);
        kAccumulator.AddVisibleSet(&kSet);
        kAccumulator.EndAccumulation();
        // By centres the large one is farther, 6 against 5, and goes first. By nearest points it
        // is at 6 - 5 = 1 and the small one at 5 - 1 = 4, so the order turns round.
        EXPECT_EQ(m_kDrawn, bClosest ? (std::vector<const NiGeometry*>{pkSmall, pkLarge})
                                     : (std::vector<const NiGeometry*>{pkLarge, pkSmall}));
    }
}

TEST_F(NiAlphaAccumulatorTest, WithoutARendererTheListStays)
{
    NiAlphaAccumulator kAccumulator;
    MakeGeometry(2.0f, true);
    NiVisibleArray kSet;
    kSet.Add(m_kGeometries[0]);
    kAccumulator.BeginAccumulation(m_spCamera);
    kAccumulator.AddVisibleSet(&kSet);
    // Taken away between listing and drawing, so EndAccumulation finds something to draw but
    // nothing to draw with.
    m_spRenderer = nullptr;
    kAccumulator.EndAccumulation();
    EXPECT_TRUE(m_kDrawn.empty());
    // The pass is not ended: list and camera both stay as they were.
    EXPECT_EQ(kAccumulator.GetListedCount(), 1u);
    EXPECT_EQ(kAccumulator.GetCamera(), m_spCamera.Get());
}

TEST_F(NiAlphaAccumulatorTest, DepthSortOrdersManyEqualAndRandomDepths)
{
    TestAlphaAccumulator kAccumulator;
    kAccumulator.BeginAccumulation(m_spCamera);
    // The fixed seed repeats the same input on each run. With 41 possible distances for 500
    // geometries, many depths must be equal.
    std::mt19937 kRandom(7);
    std::uniform_int_distribution<int> kDistance(0, 40);
    NiVisibleArray kSet;
    for (int i = 0; i < 500; i++)
        kSet.Add(MakeGeometry(static_cast<float>(kDistance(kRandom)), true));
    kAccumulator.AddVisibleSet(&kSet);
    std::vector<float> kDepths = kAccumulator.SortedDepths();
    ASSERT_EQ(kDepths.size(), 500u);
    EXPECT_TRUE(std::is_sorted(kDepths.begin(), kDepths.end()));
    // The arrays have grown to the number of listed items; this is the size that the shorter lists
    // below must leave unchanged.
    EXPECT_EQ(kAccumulator.GetSortArraySize(), 500u);

    // Presorted, reversed and all-equal inputs; the arrays only grow.
    for (int iPattern = 0; iPattern < 3; iPattern++)
    {
        SCOPED_TRACE(iPattern);
        // The list would otherwise still hold the items of the previous round, as no
        // EndAccumulation empties it here.
        kAccumulator.Clear();
        NiVisibleArray kPatterned;
        for (int i = 0; i < 200; i++)
        {
            // Distances run 0 to 199, then 200 down to 1, then stay at 3: inputs on which a
            // careless choice of pivot or a loop over equal keys would go wrong.
            const float fDistance = iPattern == 0 ? float(i) : (iPattern == 1 ? float(200 - i) : 3.0f);
            kPatterned.Add(MakeGeometry(fDistance, true));
        }
        kAccumulator.AddVisibleSet(&kPatterned);
        kDepths = kAccumulator.SortedDepths();
        ASSERT_EQ(kDepths.size(), 200u);
        EXPECT_TRUE(std::is_sorted(kDepths.begin(), kDepths.end()));
        // 200 items fit into the 500 places already there, so the arrays are kept.
        EXPECT_EQ(kAccumulator.GetSortArraySize(), 500u);
    }
    kAccumulator.Clear();
}

TEST(NiAccumulatorTest, EqualityCloningAndStreaming)
{
    PlainAccumulator kPlain;
    NiRefPtr<NiAlphaAccumulator> spAlpha = new NiAlphaAccumulator;
    NiRefPtr<NiNode> spNode = new NiNode;
    // The base accumulator counts anything as equal; the alpha accumulator compares classes.
    EXPECT_TRUE(kPlain.EqualsObject(spNode));
    EXPECT_FALSE(spAlpha->EqualsObject(spNode));
    EXPECT_TRUE(spAlpha->EqualsObject(spAlpha));
    EXPECT_TRUE(spAlpha->GetObserveNoSortHint());
    EXPECT_FALSE(spAlpha->GetSortByClosestPoint());

    // Both options are moved away from the defaults just checked, so a clone that copied nothing
    // would be noticed.
    spAlpha->SetObserveNoSortHint(false);
    spAlpha->SetSortByClosestPoint(true);
    NiRefPtr<NiObject> spObject = spAlpha->Clone();
    auto* pkClone = NiCastTo<NiAlphaAccumulator>(spObject.Get());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_FALSE(pkClone->GetObserveNoSortHint());
    EXPECT_TRUE(pkClone->GetSortByClosestPoint());

    // Neither option is streamed; the legacy class name loads the alpha accumulator.
    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spAlpha);
    auto* pkLoaded = NiCastTo<NiAlphaAccumulator>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    // The loaded object has the constructor's defaults again, although the saved one had both
    // options reversed.
    EXPECT_TRUE(pkLoaded->GetObserveNoSortHint());
    EXPECT_FALSE(pkLoaded->GetSortByClosestPoint());

    SceneBytes kBody = SceneBody(NiObjectStream::CURRENT_VERSION);
    WriteObjectPart(kBody, NiObjectStream::CURRENT_VERSION);
    NiObjectStream kStream;
    NiRefPtr<NiObject> spLegacy = LoadSceneBytes(
        kStream, BuildSceneFile(NiObjectStream::CURRENT_VERSION, {{"NiClusterAccumulator", kBody.m_kBytes}}, {}, {0}));
    EXPECT_NE(NiCastTo<NiAlphaAccumulator>(spLegacy.Get()), nullptr) << kStream.GetMessage();
}
