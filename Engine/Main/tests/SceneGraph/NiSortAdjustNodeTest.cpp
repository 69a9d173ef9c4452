/*
 * Checks that a sort adjust node in its off mode marks the geometry culled beneath it, and that an
 * alpha accumulator then draws marked geometry while the visible set is being added instead of
 * holding it back for sorting. The fixture builds blended geometry at known distances, runs
 * update, cull and accumulation in that order, and lets the geometry log its draws into one shared
 * list, so the draw order can be read afterwards. The stream tests save nodes, patch or build file
 * bytes by hand, and check which stored modes load as off and that clones and equality follow the
 * mode.
 */
#include "NiSortAdjustNode.h"

#include "CullingTestObjects.h"
#include "GeometryShapeTestObjects.h"
#include "NiAlphaAccumulator.h"
#include "NiCamera.h"
#include "NiFrustumCuller.h"
#include "NiObjectNETTestFiles.h"
#include "NiRecordingRenderer.h"
#include "NiVisibleArray.h"
#include "SceneGraphTestObjects.h"
#include "SpecialNodeTestObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

class NiSortAdjustNodeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_spRenderer = new NiRecordingRenderer;
        // Looks down -z: the farther a geometry, the smaller its z.
        m_spCamera = new NiCamera;
        // Read row by row, the matrix takes (1, 0, 0) to (0, 0, -1), which turns the camera's x
        // axis into the view direction.
        m_spCamera->SetRotate(NiMatrix3x3(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f));
        // Near is 1 and far is 100, so the distances 2 to 9 used by the tests all lie inside the
        // depth range and nothing is lost to clipping.
        m_spCamera->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f, false));
        m_spCamera->Update(0.0f);
    }

    void TearDown() override { m_spRenderer = nullptr; }

    // A blended geometry at distance fDistance in front of the camera.
    CullTestGeometry* MakeBlended(float fDistance)
    {
        NiRefPtr<CullTestGeometry> spGeometry =
            new CullTestGeometry(&m_kDrawn, NiVector3(0.0f, 0.0f, -fDistance), 0.5f);
        spGeometry->PushPropertiesDown(AlphaState(true));
        // The vector keeps a reference for the whole test. That is what lets the function hand out
        // a raw pointer that stays valid even when a test never attaches the geometry to a node.
        m_kGeometries.push_back(spGeometry);
        return spGeometry;
    }

    // Culls the scene and hands the visible set to an alpha accumulator; the geometry drawn while the set is
    // added (at once) is returned, the rest is drawn when the accumulation ends.
    std::vector<const NiGeometry*> CullAndAccumulate(NiNode* pkRoot, NiVisibleArray& kVisible)
    {
        // World positions and bounds must be current before the cull, as the culler and the depth
        // sort work from them.
        pkRoot->Update(0.0f);
        NiFrustumCuller kCuller;
        kCuller.CullScene(m_spCamera, pkRoot, &kVisible);
        // Cleared after the cull and before accumulation, so the list holds the draws of this pass
        // only.
        m_kDrawn.clear();
        NiAlphaAccumulator kAccumulator;
        kAccumulator.BeginAccumulation(m_spCamera);
        kAccumulator.AddVisibleSet(&kVisible);
        // This copy has to be taken before EndAccumulation, which appends the sorted geometry to
        // the same list. Afterwards m_kDrawn holds the full order and the copy only its first
        // part.
        std::vector<const NiGeometry*> kAtOnce = m_kDrawn;
        kAccumulator.EndAccumulation();
        return kAtOnce;
    }

    // Declared before m_kGeometries so that it is destroyed after them: the geometries are given
    // its address when they are made.
    std::vector<const NiGeometry*> m_kDrawn;
    std::vector<NiRefPtr<CullTestGeometry>> m_kGeometries;
    NiRefPtr<NiRecordingRenderer> m_spRenderer;
    NiRefPtr<NiCamera> m_spCamera;
};

TEST_F(NiSortAdjustNodeTest, SortingOffMarksItsSubtreeSoTheAlphaAccumulatorDrawsItAtOnce)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    CullTestGeometry* pkOutside = MakeBlended(9.0f);
    CullTestGeometry* pkMarkedOutside = MakeBlended(8.0f);
    // Marked directly rather than by a sort node, to tell apart marks the node owns from marks
    // that are none of its business.
    pkMarkedOutside->SetSortObject(true);
    NiRefPtr<NiSortAdjustNode> spSort = new NiSortAdjustNode;
    EXPECT_EQ(spSort->GetSortingMode(), NiSortAdjustNode::SORTING_INHERIT);
    spSort->SetSortingMode(NiSortAdjustNode::SORTING_OFF);
    CullTestGeometry* pkNear = MakeBlended(2.0f);
    CullTestGeometry* pkFar = MakeBlended(6.0f);
    NiRefPtr<NiNode> spInner = new NiNode;
    CullTestGeometry* pkDeep = MakeBlended(4.0f);
    // One level deeper than its siblings, so the marking has to cover the whole subtree and not
    // just direct children.
    spInner->AddChildNode(pkDeep);
    spSort->AddChildNode(pkNear);
    spSort->AddChildNode(spInner);
    spSort->AddChildNode(pkFar);
    spRoot->AddChildNode(pkOutside);
    spRoot->AddChildNode(spSort);
    spRoot->AddChildNode(pkMarkedOutside);

    NiVisibleArray kVisible;
    // Distances in cull order are 9, 2, 4, 6, 8. All but the 9 are marked, so 2, 4, 6, 8 are drawn
    // at once in that unsorted order and 9 follows at the end.
    const std::vector<const NiGeometry*> kAtOnce = CullAndAccumulate(spRoot, kVisible);
    ASSERT_EQ(kVisible.GetCount(), 5u);
    // The subtree's geometry in cull order, then the geometry marked by hand elsewhere; only the unmarked one
    // outside the node is sorted.
    EXPECT_EQ(kAtOnce, (std::vector<const NiGeometry*>{pkNear, pkDeep, pkFar, pkMarkedOutside}));
    EXPECT_EQ(m_kDrawn.back(), pkOutside);
    for (const NiGeometry* pkGeometry : {pkNear, pkDeep, pkFar, pkMarkedOutside})
        EXPECT_TRUE(pkGeometry->GetSortObject());
    EXPECT_FALSE(pkOutside->GetSortObject());

    // Any other mode clears the marks of its subtree only, and the blended geometry is sorted back to front.
    spSort->SetSortingMode(NiSortAdjustNode::SORTING_INHERIT);
    // A fresh array, since the first one still holds five entries. The marks on the geometry
    // itself do survive from the first pass, which is what makes the clearing visible.
    NiVisibleArray kSecond;
    EXPECT_EQ(CullAndAccumulate(spRoot, kSecond), (std::vector<const NiGeometry*>{pkMarkedOutside}));
    // The marked geometry at 8 comes first, then the rest by falling distance: 9, 6, 4, 2.
    EXPECT_EQ(m_kDrawn, (std::vector<const NiGeometry*>{pkMarkedOutside, pkOutside, pkFar, pkDeep, pkNear}));
    for (const NiGeometry* pkGeometry : {pkNear, pkDeep, pkFar})
        EXPECT_FALSE(pkGeometry->GetSortObject());
    EXPECT_TRUE(pkMarkedOutside->GetSortObject());
}

TEST_F(NiSortAdjustNodeTest, OnlyGeometryAddedDuringItsCullIsTouched)
{
    // Geometry already in the visible set before the node culls keeps its mark.
    CullTestGeometry* pkEarlier = MakeBlended(3.0f);
    NiRefPtr<NiSortAdjustNode> spSort = new NiSortAdjustNode;
    spSort->AddChildNode(MakeBlended(5.0f));
    spSort->Update(0.0f);
    NiVisibleArray kVisible;
    // Takes index 0 without any cull, so the child culled by the node lands at index 1. The node
    // must therefore start marking from the count it finds on entry, not from the start of the
    // array.
    kVisible.Add(pkEarlier);
    SpecialNodeTestCuller kCuller(m_spCamera, &kVisible);
    spSort->SetSortingMode(NiSortAdjustNode::SORTING_OFF);
    spSort->CullContents(kCuller);
    ASSERT_EQ(kVisible.GetCount(), 2u);
    EXPECT_FALSE(pkEarlier->GetSortObject());
    EXPECT_TRUE(kVisible.GetAt(1)->GetSortObject());

    // Without a visible set the subtree is still culled, and nothing is marked.
    SpecialNodeTestCuller kNoSet(m_spCamera);
    spSort->CullContents(kNoSet);
    EXPECT_EQ(kNoSet.m_kVisited.size(), 1u);
}

TEST(NiSortAdjustNodeStreamTest, ModeRoundTripsAndValuesOtherThanOneLoadAsInherit)
{
    // Both modes are tried because INHERIT is also the default: a loader that ignored the field
    // would pass with that one alone.
    for (NiSortAdjustNode::SortingMode eMode : {NiSortAdjustNode::SORTING_INHERIT, NiSortAdjustNode::SORTING_OFF})
    {
        NiRefPtr<NiSortAdjustNode> spNode = new NiSortAdjustNode;
        spNode->SetSortingMode(eMode);
        NiRefPtr<NiObject> spLoaded = SaveAndLoad(spNode);
        auto* pkLoaded = NiCastTo<NiSortAdjustNode>(spLoaded.Get());
        ASSERT_NE(pkLoaded, nullptr);
        EXPECT_EQ(pkLoaded->GetSortingMode(), eMode);
        EXPECT_TRUE(pkLoaded->EqualsObject(spNode));
    }

    // The mode is the body's last field, before the top-level links (8 bytes).
    NiRefPtr<NiSortAdjustNode> spOff = new NiSortAdjustNode;
    spOff->SetSortingMode(NiSortAdjustNode::SORTING_OFF);
    const std::vector<std::uint8_t> kGood = SaveToBytes(spOff);
    std::int32_t iStored = 0;
    // The mode starts 12 bytes from the end: 4 for itself and 8 for the links. The copy through
    // memcpy avoids reading an integer from an unaligned address.
    std::memcpy(&iStored, &kGood[kGood.size() - 12], 4);
    // Confirms the offset before anything is patched. If the layout shifted, the loop below would
    // overwrite some other field and its results would mean nothing.
    ASSERT_EQ(iStored, 1);
    for (std::int32_t iValue : {0, 2, 7, -1})
    {
        // Each value is patched into a new copy of the good bytes, so the cases do not build on
        // one another.
        std::vector<std::uint8_t> kBytes = kGood;
        std::memcpy(&kBytes[kBytes.size() - 12], &iValue, 4);
        NiObjectStream kStream;
        NiRefPtr<NiObject> spLoaded = LoadSceneBytes(kStream, kBytes);
        auto* pkLoaded = NiCastTo<NiSortAdjustNode>(spLoaded.Get());
        ASSERT_NE(pkLoaded, nullptr) << iValue;
        EXPECT_EQ(pkLoaded->GetSortingMode(), NiSortAdjustNode::SORTING_INHERIT) << iValue;
    }
}

TEST(NiSortAdjustNodeStreamTest, OlderFilesDropTheAccumulatorLinkAfterTheMode)
{
    // The two versions lie on either side of the layout change: 0x14000003 still has the link,
    // 0x14000004 is the first without it.
    for (std::uint32_t uiVersion : {0x14000003u, 0x14000004u})
    {
        SCOPED_TRACE(uiVersion);
        SceneBytes kBody = SceneBody(uiVersion);
        WriteSceneObjectPart(kBody, uiVersion, "sorted", 0x0010);
        WriteNodeLists(kBody, {});
        // The stored mode, where 1 is SORTING_OFF.
        kBody.U32(1);
        std::vector<SceneFileObject> kObjects = {{"NiSortAdjustNode", {}}};
        if (uiVersion < 0x14000004)
        {
            kBody.U32(1); // the accumulator
            // Must become the second entry, because the link written just above names object index
            // 1.
            kObjects.push_back({"NiAlphaAccumulator", {}});
        }
        // Assigned only now, since the body may have gained the link after the object list was set
        // up.
        kObjects[0].kBody = kBody.m_kBytes;
        NiObjectStream kStream;
        NiRefPtr<NiObject> spLoaded = LoadSceneBytes(kStream, BuildSceneFile(uiVersion, kObjects, {}, {0}));
        auto* pkLoaded = NiCastTo<NiSortAdjustNode>(spLoaded.Get());
        ASSERT_NE(pkLoaded, nullptr) << kStream.GetMessage();
        EXPECT_EQ(pkLoaded->GetSortingMode(), NiSortAdjustNode::SORTING_OFF);
        EXPECT_EQ(pkLoaded->GetArrayCount(), 0u);

        // Written back in the current layout: no link after the mode.
        NiRefPtr<NiObject> spAgain = SaveAndLoad(pkLoaded);
        ASSERT_NE(spAgain.Get(), nullptr);
        EXPECT_TRUE(spAgain->EqualsObject(pkLoaded));
    }
}

TEST(NiSortAdjustNodeStreamTest, CloneEqualityAndViewerStringsCarryTheMode)
{
    NiRefPtr<NiSortAdjustNode> spNode = new NiSortAdjustNode;
    spNode->SetSortingMode(NiSortAdjustNode::SORTING_OFF);
    NiRefPtr<NiObject> spClone = spNode->Clone();
    auto* pkClone = NiCastTo<NiSortAdjustNode>(spClone.Get());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_EQ(pkClone->GetSortingMode(), NiSortAdjustNode::SORTING_OFF);
    EXPECT_TRUE(pkClone->EqualsObject(spNode));
    // Changing only the mode breaks the equality just shown, so the mode itself takes part in the
    // comparison.
    pkClone->SetSortingMode(NiSortAdjustNode::SORTING_INHERIT);
    EXPECT_FALSE(pkClone->EqualsObject(spNode));
    NiRefPtr<NiNode> spPlain = new NiNode;
    EXPECT_FALSE(spNode->EqualsObject(spPlain));

    const std::vector<std::string> kLines = ViewerLines(spNode);
    ASSERT_FALSE(kLines.empty());
    // The node's own heading closes the list, after the lines of its base classes.
    EXPECT_EQ(kLines.back(), "--- NiSortAdjustNode ---");
    EXPECT_NE(std::find(kLines.begin(), kLines.end(), "--- NiNode ---"), kLines.end());
}
