/*
 * Checks the accumulator against a recording renderer: geometry has to be drawn from the nearest
 * to the farthest, and the depth sort underneath has to agree with std::sort. A fixture supplies a
 * camera at the origin, and each test puts geometry on the z axis, adds it to a visible array and
 * passes that array to the accumulator between BeginAccumulation and EndAccumulation. A small
 * subclass stops between sorting and drawing to read the sorted depths.
 */
#include "NiFrontToBackAccumulator.h"
#include "CullingTestObjects.h"
#include "NiCamera.h"
#include "NiRecordingRenderer.h"
#include "NiVisibleArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
class TestFrontToBack : public NiFrontToBackAccumulator
{
public:
    std::vector<float> SortedDepths()
    {
        // The depths are copied out right after the sort. The item list is then emptied, so the
        // later EndAccumulation finds no items in it.
        SortByDepth();
        std::vector<float> kDepths(m_pfDepths, m_pfDepths + m_uiNumItems);
        m_kItems.RemoveAll();
        return kDepths;
    }
};
} // namespace

class NiFrontToBackAccumulatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_spRenderer = new NiRecordingRenderer;
        // Looks down -z.
        m_spCamera = new NiCamera;
        // The arguments run row by row, so the first column, which is the view direction, is (0,
        // 0, -1).
        m_spCamera->SetRotate(NiMatrix3x3(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f));
        m_spCamera->Update(0.0f);
    }
    void TearDown() override { m_spRenderer = nullptr; }

    NiRefPtr<NiRecordingRenderer> m_spRenderer;
    NiRefPtr<NiCamera> m_spCamera;
};

TEST_F(NiFrontToBackAccumulatorTest, DrawsTheNearestGeometryFirst)
{
    std::vector<const NiGeometry*> kDrawn;
    std::vector<NiRefPtr<CullTestGeometry>> kGeometries;
    NiVisibleArray kSet(8, 8);
    for (float fDistance : {50.0f, 10.0f, 30.0f, 20.0f, 40.0f})
    {
        kGeometries.push_back(new CullTestGeometry(&kDrawn, NiVector3(0.0f, 0.0f, -fDistance)));
        kSet.Add(kGeometries.back());
    }
    NiRefPtr<NiFrontToBackAccumulator> spAccumulator = new NiFrontToBackAccumulator;
    EXPECT_STREQ(spAccumulator->GetTypeRecord()->GetName(), "NiFrontToBackAccumulator");
    spAccumulator->BeginAccumulation(m_spCamera);
    spAccumulator->AddVisibleSet(&kSet);
    spAccumulator->EndAccumulation();

    ASSERT_EQ(kDrawn.size(), 5u);
    // The distances were added as 50, 10, 30, 20, 40, so nearest first means indices 1, 3, 2, 4,
    // 0.
    const std::vector<const NiGeometry*> kExpected = {kGeometries[1], kGeometries[3], kGeometries[2], kGeometries[4],
                                                      kGeometries[0]};
    EXPECT_EQ(kDrawn, kExpected);
    EXPECT_EQ(spAccumulator->GetListedCount(), 0u);
}

TEST_F(NiFrontToBackAccumulatorTest, SortsDepthsLargestFirstLikeStdSort)
{
    std::mt19937 kRandom(7);
    // The fixed seed repeats the same depths on each run. With 1000 items and only 81 possible
    // values, ties are certain.
    std::uniform_int_distribution<int> kDepth(-40, 40); // many equal depths
    for (std::uint32_t uiCount : {1u, 2u, 3u, 17u, 1000u})
    {
        std::vector<NiRefPtr<CullTestGeometry>> kGeometries;
        NiVisibleArray kSet(uiCount, 8);
        std::vector<float> kExpected;
        for (std::uint32_t i = 0; i < uiCount; i++)
        {
            const float fZ = static_cast<float>(kDepth(kRandom));
            kGeometries.push_back(new CullTestGeometry(nullptr, NiVector3(0.0f, 0.0f, fZ)));
            kSet.Add(kGeometries.back());
            // Depth is measured along the view direction, so z = -30 gives depth 30, and z = 12,
            // behind the camera, gives -12.
            kExpected.push_back(-fZ);
        }
        std::sort(kExpected.begin(), kExpected.end(), [](float a, float b) { return a > b; });
        NiRefPtr<TestFrontToBack> spAccumulator = new TestFrontToBack;
        spAccumulator->BeginAccumulation(m_spCamera);
        spAccumulator->AddVisibleSet(&kSet);
        EXPECT_EQ(spAccumulator->SortedDepths(), kExpected) << uiCount;
        spAccumulator->EndAccumulation();
    }
}
