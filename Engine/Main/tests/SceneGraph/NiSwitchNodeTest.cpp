/*
 * Exercises nodes that show one child at a time: the switch node, whose index is set by hand, and
 * the LOD node, whose index is chosen from the camera while it is culled. Leaves count their world
 * updates and a test culler records what it visits, so the tests can tell which child was updated,
 * when, and which was drawn. The LOD tests place a node at chosen distances, have range or screen
 * data turn the distance into a level, and check the child that results. The remaining tests cover
 * saving, cloning, equality and an older file layout with the ranges stored inline.
 */
#include "NiSwitchNode.h"

#include "NiLODNode.h"
#include "NiRangeLODData.h"
#include "NiScreenLODData.h"
#include "SceneGraphTestObjects.h"
#include "SpecialNodeTestObjects.h"

#include <gtest/gtest.h>

// Shared fixture with one helper. Children are appended, so the order of the AddLeaf calls decides
// the child index of each leaf in an otherwise empty node.
class NiSwitchNodeTest : public ::testing::Test
{
protected:
    NiRefPtr<SceneTestLeaf> AddLeaf(NiNode* pkNode, float fX)
    {
        NiRefPtr<SceneTestLeaf> spLeaf = new SceneTestLeaf(1.0f);
        spLeaf->SetTranslate(NiVector3(fX, 0.0f, 0.0f));
        pkNode->AddChildNode(spLeaf);
        return spLeaf;
    }
};

TEST_F(NiSwitchNodeTest, OnlyTheActiveChildUpdatesAndOthersCatchUpWhenCulled)
{
    NiRefPtr<NiSwitchNode> spSwitch = new NiSwitchNode;
    // Elements of a braced list are evaluated left to right, so leaf 0 really is child 0, leaf 1
    // child 1 and leaf 2 child 2. Function arguments would give no such guarantee.
    NiRefPtr<SceneTestLeaf> aspLeaves[3] = {AddLeaf(spSwitch, 10.0f), AddLeaf(spSwitch, 20.0f),
                                            AddLeaf(spSwitch, 30.0f)};
    spSwitch->SetIndex(2);
    spSwitch->Update(1.0f);

    EXPECT_EQ(aspLeaves[0]->m_iWorldUpdates, 0);
    EXPECT_EQ(aspLeaves[1]->m_iWorldUpdates, 0);
    EXPECT_EQ(aspLeaves[2]->m_iWorldUpdates, 1);
    // The node's bound is the active child's, not a merge.
    EXPECT_EQ(spSwitch->GetWorldBound().m_kCenter, NiVector3(30.0f, 0.0f, 0.0f));

    // No Update follows the switch on purpose. Leaf 0 has never been updated, so the cull must
    // bring its world transform up to date before visiting it.
    spSwitch->SetIndex(0);
    NiRefPtr<NiCamera> spCamera = MakeSpecialNodeTestCamera(NiVector3::ZERO);
    SpecialNodeTestCuller kCuller(spCamera);
    spSwitch->CullContents(kCuller);
    EXPECT_EQ(aspLeaves[0]->m_iWorldUpdates, 1);
    EXPECT_EQ(aspLeaves[0]->GetWorldTranslate(), NiVector3(10.0f, 0.0f, 0.0f));
    ASSERT_EQ(kCuller.m_kVisited.size(), 1u);
    EXPECT_EQ(kCuller.m_kVisited[0], aspLeaves[0].Get());

    // Up to date now: a second cull does not update it again.
    spSwitch->CullContents(kCuller);
    EXPECT_EQ(aspLeaves[0]->m_iWorldUpdates, 1);
    EXPECT_EQ(aspLeaves[1]->m_iWorldUpdates, 0);
}

TEST_F(NiSwitchNodeTest, UpdatingAllChildrenWhenTheFlagIsClear)
{
    NiRefPtr<NiSwitchNode> spSwitch = new NiSwitchNode;
    NiRefPtr<SceneTestLeaf> spA = AddLeaf(spSwitch, 1.0f);
    NiRefPtr<SceneTestLeaf> spB = AddLeaf(spSwitch, 2.0f);
    // With the flag set, as it is on a new node, the leaf at index 1 would stay at zero updates
    // here.
    spSwitch->SetUpdateOnlyActiveChild(false);
    spSwitch->SetIndex(0);
    spSwitch->Update(0.0f);
    EXPECT_EQ(spA->m_iWorldUpdates, 1);
    EXPECT_EQ(spB->m_iWorldUpdates, 1);
}

TEST_F(NiSwitchNodeTest, RemovingTheActiveChildLeavesNothingToDraw)
{
    NiRefPtr<NiSwitchNode> spSwitch = new NiSwitchNode;
    AddLeaf(spSwitch, 1.0f);
    // The extra reference keeps the leaf alive once the node has let go of it.
    NiRefPtr<SceneTestLeaf> spLast = AddLeaf(spSwitch, 2.0f);
    spSwitch->SetIndex(1);
    spSwitch->RemoveChildNode(spLast);
    // Child 0 is still there, but the node does not fall back to it: -1 means no active child, and
    // the cull then visits nothing.
    EXPECT_EQ(spSwitch->GetIndex(), -1);

    NiRefPtr<NiCamera> spCamera = MakeSpecialNodeTestCamera(NiVector3::ZERO);
    SpecialNodeTestCuller kCuller(spCamera);
    spSwitch->CullContents(kCuller);
    EXPECT_TRUE(kCuller.m_kVisited.empty());
}

TEST_F(NiSwitchNodeTest, RoundTripCloneAndViewerLines)
{
    NiRefPtr<NiSwitchNode> spSwitch = new NiSwitchNode;
    AddLeaf(spSwitch, 1.0f);
    AddLeaf(spSwitch, 2.0f);
    spSwitch->SetIndex(1);
    // Set away from its default, so a flag lost on the way through the file would be noticed.
    spSwitch->SetUpdateOnlyActiveChild(false);

    // The loader creates objects by class name, and this leaf class exists only for tests, so its
    // factory has to be registered around the load and taken out again to leave the registry as it
    // was.
    NiObjectStream::RegisterClassFactory("SceneTestLeaf", &SceneTestLeaf::Create);
    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spSwitch);
    NiObjectStream::UnregisterClassFactory("SceneTestLeaf");
    auto* pkLoaded = NiCastTo<NiSwitchNode>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetIndex(), 1);
    EXPECT_FALSE(pkLoaded->GetUpdateOnlyActiveChild());
    EXPECT_TRUE(spSwitch->EqualsObject(pkLoaded));

    NiCloningProcess kCloning;
    NiRefPtr<NiObject> spClone = spSwitch->CloneUsing(kCloning);
    EXPECT_TRUE(spSwitch->EqualsObject(spClone));
    // Done after the first comparison with pkLoaded, so the index is the only difference between
    // the two nodes.
    pkLoaded->SetIndex(0);
    EXPECT_FALSE(spSwitch->EqualsObject(pkLoaded));

    NiDebugLineList kLines;
    spSwitch->AddDebugStrings(&kLines);
    bool bIndex = false;
    for (unsigned int i = 0; i < kLines.GetSize(); i++)
        bIndex = bIndex || std::string(kLines.GetAt(i)) == "m_iIndex = 1";
    EXPECT_TRUE(bIndex);
    // The lines are not released by the list itself in this test, so they are freed explicitly
    // once they have been compared.
    NiFreeDebugLines(kLines);
}

// --- LOD
// -------------------------------------------------------------------------------------------------------------

TEST_F(NiSwitchNodeTest, RangeLODChoosesByDepthAlongTheView)
{
    NiRefPtr<NiLODNode> spLOD = new NiLODNode;
    AddLeaf(spLOD, 0.0f);
    AddLeaf(spLOD, 0.0f);
    NiRefPtr<NiRangeLODData> spData = new NiRangeLODData;
    spData->SetRangeCount(2);
    // The two ranges share the border 10. The lower end counts as inside and the upper end does
    // not, so depth 10 picks level 1.
    spData->SetRange(0, 0.0f, 10.0f);
    spData->SetRange(1, 10.0f, 50.0f);
    spLOD->SetLODData(spData);

    struct Case
    {
        float fDistance;
        int iExpected;
    };
    // Depth 60 lies past both ranges and gives -1, which makes the node draw nothing at all.
    for (const Case& kCase : {Case{5.0f, 0}, Case{10.0f, 1}, Case{30.0f, 1}, Case{60.0f, -1}})
    {
        spLOD->SetTranslate(NiVector3(kCase.fDistance, 0.0f, 0.0f));
        spLOD->Update(0.0f);
        NiRefPtr<NiCamera> spCamera = MakeSpecialNodeTestCamera(NiVector3::ZERO);
        SpecialNodeTestCuller kCuller(spCamera);
        // The cull is what picks the level and sets the index, so GetIndex is only meaningful
        // after it.
        spLOD->CullContents(kCuller);
        EXPECT_EQ(spLOD->GetIndex(), kCase.iExpected) << kCase.fDistance;
        EXPECT_EQ(kCuller.m_kVisited.size(), kCase.iExpected < 0 ? 0u : 1u);
    }

    // Sideways offsets do not count: only the depth along the view direction.
    spLOD->SetTranslate(NiVector3(5.0f, 100.0f, 0.0f));
    spLOD->Update(0.0f);
    EXPECT_EQ(spData->GetLODLevel(MakeSpecialNodeTestCamera(NiVector3::ZERO), spLOD), 0);
}

TEST_F(NiSwitchNodeTest, ScreenLODChoosesByProjectedProportion)
{
    NiRefPtr<NiScreenLODData> spData = new NiScreenLODData;
    spData->SetBound(NiBoundSphere(NiVector3::ZERO, 1.0f));
    spData->SetProportionCount(2);
    // Proportions go from large to small: level 0 needs at least 0.5, level 1 at least 0.1, and
    // anything smaller takes level 2, one past the last threshold.
    spData->SetProportion(0, 0.5f);
    spData->SetProportion(1, 0.1f);

    NiRefPtr<NiLODNode> spLOD = new NiLODNode;
    spLOD->SetLODData(spData);
    NiRefPtr<NiCamera> spCamera = MakeSpecialNodeTestCamera(NiVector3::ZERO);
    NiViewFrustum kFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 1000.0f, false);
    spCamera->SetViewFrustum(kFrustum);

    struct Case
    {
        float fDistance;
        int iExpected;
    };
    // The default frustum doubles r / s: 0.2 at distance 10, 0.02 at 100; inside
    // the bound gives 0.
    for (const Case& kCase : {Case{10.0f, 1}, Case{100.0f, 2}, Case{0.5f, 0}, Case{3.0f, 0}})
    {
        spLOD->SetTranslate(NiVector3(kCase.fDistance, 0.0f, 0.0f));
        spLOD->Update(0.0f);
        EXPECT_EQ(spData->GetLODLevel(spCamera, spLOD), kCase.iExpected) << kCase.fDistance;
    }
}

TEST_F(NiSwitchNodeTest, LODFallsBackToTheNearestExistingChild)
{
    NiRefPtr<NiScreenLODData> spData = new NiScreenLODData;
    spData->SetBound(NiBoundSphere(NiVector3::ZERO, 1.0f));
    spData->SetProportionCount(1);
    spData->SetProportion(0, 0.5f);
    NiRefPtr<NiLODNode> spLOD = new NiLODNode;
    NiRefPtr<SceneTestLeaf> spOnly = AddLeaf(spLOD, 0.0f);
    spLOD->SetLODData(spData);
    // So far away that the proportion falls below 0.5 and the data asks for level 1. Only child 0
    // exists, so the node settles on index 0 instead of drawing nothing.
    spLOD->SetTranslate(NiVector3(100.0f, 0.0f, 0.0f));
    spLOD->Update(0.0f);

    NiRefPtr<NiCamera> spCamera = MakeSpecialNodeTestCamera(NiVector3::ZERO);
    SpecialNodeTestCuller kCuller(spCamera);
    spLOD->CullContents(kCuller);
    EXPECT_EQ(spLOD->GetIndex(), 0);
    ASSERT_EQ(kCuller.m_kVisited.size(), 1u);
    EXPECT_EQ(kCuller.m_kVisited[0], spOnly.Get());
}

TEST_F(NiSwitchNodeTest, OldFilesBuildRangeDataFromInlineRanges)
{
    const std::uint32_t uiVersion = 0x0A00010A;
    SceneBytes kBody = SceneBody(uiVersion);
    WriteSceneObjectPart(kBody, uiVersion, "lod", 0x0010);
    WriteNodeLists(kBody, {});
    kBody.U16(3); // switch flags
    kBody.U32(0); // index
    // Three floats for the centre, then the range count, then one near and far pair per range. The
    // order of these writes is the file layout, so none may be moved.
    kBody.F32(1.0f);
    kBody.F32(2.0f);
    kBody.F32(3.0f);
    kBody.U32(2);
    kBody.F32(0.0f);
    kBody.F32(10.0f);
    kBody.F32(10.0f);
    kBody.F32(50.0f);

    NiObjectStream kStream;
    NiRefPtr<NiObject> spLoaded =
        LoadSceneBytes(kStream, BuildSceneFile(uiVersion, {{"NiLODNode", kBody.m_kBytes}}, {}, {0}));
    auto* pkLOD = NiCastTo<NiLODNode>(spLoaded.Get());
    ASSERT_NE(pkLOD, nullptr);
    auto* pkData = NiCastTo<NiRangeLODData>(pkLOD->GetLODData());
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetCenter(), NiVector3(1.0f, 2.0f, 3.0f));
    ASSERT_EQ(pkData->GetRangeCount(), 2u);
    float fNear = 0.0f, fFar = 0.0f;
    // Reading the last pair also proves the fields before it were consumed at the right sizes.
    pkData->GetRange(1, fNear, fFar);
    EXPECT_EQ(fNear, 10.0f);
    EXPECT_EQ(fFar, 50.0f);
}

TEST_F(NiSwitchNodeTest, LODNodeRoundTripAndClone)
{
    NiRefPtr<NiLODNode> spLOD = new NiLODNode;
    NiRefPtr<NiRangeLODData> spData = new NiRangeLODData;
    spData->SetCenter(NiVector3(1.0f, 0.0f, 0.0f));
    spData->SetRangeCount(1);
    spData->SetRange(0, 2.0f, 8.0f);
    spLOD->SetLODData(spData);

    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spLOD);
    auto* pkLoaded = NiCastTo<NiLODNode>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    ASSERT_NE(NiCastTo<NiRangeLODData>(pkLoaded->GetLODData()), nullptr);
    EXPECT_TRUE(spLOD->EqualsObject(pkLoaded));

    NiCloningProcess kCloning;
    NiRefPtr<NiObject> spClone = spLOD->CloneUsing(kCloning);
    auto* pkClone = NiCastTo<NiLODNode>(spClone.Get());
    ASSERT_NE(pkClone, nullptr);
    // The clone gets a data object of its own, equal in content. With a shared one, the range
    // change below would affect both nodes and they would still compare equal.
    EXPECT_NE(pkClone->GetLODData(), spData.Get());
    EXPECT_TRUE(spLOD->EqualsObject(pkClone));

    spData->SetRange(0, 2.0f, 9.0f);
    EXPECT_FALSE(spLOD->EqualsObject(pkClone));
    // Leaves data on one side only, a case the comparison must handle without following the null
    // pointer.
    pkClone->SetLODData(nullptr);
    EXPECT_FALSE(spLOD->EqualsObject(pkClone));
}
