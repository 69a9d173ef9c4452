/*
 * Checks the drawing order of a node that splits its two children by a plane, and how billboard
 * nodes turn towards a camera. The plane tests set a plane in the node's space, update the node
 * and read the world plane or the order in which a culler met the children. The billboard tests
 * call RotateToCamera after an update and read the world rotation or a child's position. Both node
 * types are also saved, reloaded and compared.
 */
#include "NiBSPNode.h"

#include "NiBillboardNode.h"
#include "SceneGraphTestObjects.h"
#include "SpecialNodeTestObjects.h"

#include <gtest/gtest.h>

class NiBSPNodeTest : public ::testing::Test
{
};

// Child 0 belongs to the positive side of the plane and child 1 to the negative side. The child on
// the camera's side has to be visited first, the other one after it.
TEST_F(NiBSPNodeTest, TheCameraSideIsCulledFirst)
{
    NiRefPtr<NiBSPNode> spBSP = new NiBSPNode;
    NiRefPtr<SceneTestLeaf> spPositive = new SceneTestLeaf(1.0f);
    NiRefPtr<SceneTestLeaf> spNegative = new SceneTestLeaf(1.0f);
    spBSP->SetAt(0, spPositive);
    spBSP->SetAt(1, spNegative);
    // The plane x = 2 in the node's space; the node sits at x = 1, so the world
    // plane is x = 3.
    spBSP->SetModelPlane(NiPlane3(NiVector3(1.0f, 0.0f, 0.0f), 2.0f));
    spBSP->SetTranslate(NiVector3(1.0f, 0.0f, 0.0f));
    spBSP->Update(0.0f);
    // The update carries the plane into world space: 2 plus the node's offset of 1 along the
    // normal is 3.
    EXPECT_EQ(spBSP->GetWorldPlane().GetConstant(), 3.0f);

    // On the plane (x = 3) the camera's direction point (1, 0, 0) decides: it lies on the negative side.
    struct Case
    {
        float fCameraX;
        NiAVObject* pkFirst;
    };
    // Camera x = 0 gives 0 - 3 = -3, the negative side; x = 10 gives 7, the positive side. At x =
    // 3 the distance is zero, and the direction point gives 1 - 3 = -2.
    for (const Case& kCase : {Case{0.0f, spNegative}, Case{10.0f, spPositive}, Case{3.0f, spNegative}})
    {
        NiRefPtr<NiCamera> spCamera = MakeSpecialNodeTestCamera(NiVector3(kCase.fCameraX, 0.0f, 0.0f));
        // A new culler for each case starts with an empty list, so the first entry belongs to this
        // camera.
        SpecialNodeTestCuller kCuller(spCamera);
        spBSP->CullContents(kCuller);
        ASSERT_EQ(kCuller.m_kVisited.size(), 2u);
        EXPECT_EQ(kCuller.m_kVisited[0], kCase.pkFirst) << kCase.fCameraX;
    }
}

TEST_F(NiBSPNodeTest, RoundTripCloneAndTransformBy)
{
    NiRefPtr<NiBSPNode> spBSP = new NiBSPNode;
    spBSP->SetModelPlane(NiPlane3(NiVector3(0.0f, 1.0f, 0.0f), 4.0f));
    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spBSP);
    ASSERT_NE(NiCastTo<NiBSPNode>(spLoaded.Get()), nullptr);
    EXPECT_TRUE(spBSP->EqualsObject(spLoaded));
    NiCloningProcess kCloning;
    NiRefPtr<NiObject> spClone = spBSP->CloneUsing(kCloning);
    EXPECT_TRUE(spBSP->EqualsObject(spClone));

    // The shift of 2 lies along the plane's normal, so the constant grows from 4 to 6. The clone
    // keeps 4, which ends the equality.
    spBSP->TransformBy(NiMatrix3x3::IDENTITY, NiVector3(0.0f, 2.0f, 0.0f), false);
    EXPECT_EQ(spBSP->GetModelPlane().GetConstant(), 6.0f);
    EXPECT_FALSE(spBSP->EqualsObject(spClone));
}

// --- Billboards
// ------------------------------------------------------------------------------------------------------

TEST_F(NiBSPNodeTest, BillboardBoundHoldsChildrenInAnyOrientation)
{
    NiRefPtr<NiBillboardNode> spBillboard = new NiBillboardNode;
    NiRefPtr<SceneTestLeaf> spLeaf = new SceneTestLeaf(1.0f);
    spLeaf->SetTranslate(NiVector3(3.0f, 0.0f, 0.0f));
    spBillboard->AddChildNode(spLeaf);
    spBillboard->SetTranslate(NiVector3(0.0f, 5.0f, 0.0f));
    spBillboard->Update(0.0f);
    EXPECT_EQ(spBillboard->GetWorldBound().m_kCenter, NiVector3(0.0f, 5.0f, 0.0f));
    // The sphere is centred on the node and must reach the leaf however the node turns: distance 3
    // plus radius 1 is 4. A bound around the leaf's present place would be left behind by the
    // first rotation.
    EXPECT_FLOAT_EQ(spBillboard->GetWorldBound().m_fRadius, 4.0f);
}

// The child sits one unit along local +Z, so its world position shows where the billboard faces.
TEST_F(NiBSPNodeTest, RotateAboutUpTurnsTowardsTheCameraButNotFromAbove)
{
    NiRefPtr<NiBillboardNode> spBillboard = new NiBillboardNode;
    NiRefPtr<SceneTestLeaf> spLeaf = new SceneTestLeaf(1.0f);
    spLeaf->SetTranslate(NiVector3(0.0f, 0.0f, 1.0f));
    spBillboard->AddChildNode(spLeaf);
    spBillboard->Update(0.0f);
    ASSERT_EQ(spBillboard->GetMode(), NiBillboardNode::ROTATE_ABOUT_UP);

    // Camera straight above: o is zero, the orientation stays.
    spBillboard->RotateToCamera(MakeSpecialNodeTestCamera(NiVector3(0.0f, 10.0f, 0.0f)));
    EXPECT_EQ(spBillboard->GetWorldRotate(), NiMatrix3x3::IDENTITY);

    // Camera on +X: local +Z (the child's offset) turns to point at it.
    spBillboard->RotateToCamera(MakeSpecialNodeTestCamera(NiVector3(10.0f, 0.0f, 0.0f)));
    // Read without another Update: RotateToCamera itself has to bring the children's world
    // transforms up to date.
    const NiVector3 kChild = spLeaf->GetWorldTranslate();
    EXPECT_NEAR(kChild.x, 1.0f, 1e-5f);
    EXPECT_NEAR(kChild.y, 0.0f, 1e-5f);
    EXPECT_NEAR(kChild.z, 0.0f, 1e-5f);
}

// The rotation is built from the camera's own axes and not from the direction to the camera. The
// third column is the reversed view direction, so local +Z points back against the view.
TEST_F(NiBSPNodeTest, RigidFaceCameraTakesTheCameraAxes)
{
    NiRefPtr<NiBillboardNode> spBillboard = new NiBillboardNode;
    spBillboard->SetMode(NiBillboardNode::RIGID_FACE_CAMERA);
    spBillboard->Update(0.0f);
    NiRefPtr<NiCamera> spCamera = MakeSpecialNodeTestCamera(NiVector3(-10.0f, 0.0f, 0.0f));
    spBillboard->RotateToCamera(spCamera);
    const NiMatrix3x3& kR = spBillboard->GetWorldRotate();
    EXPECT_EQ(kR.GetColumn(0), spCamera->GetWorldRightVector());
    EXPECT_EQ(kR.GetColumn(1), spCamera->GetWorldUpVector());
    EXPECT_EQ(kR.GetColumn(2), -spCamera->GetWorldDirection());
}

TEST_F(NiBSPNodeTest, BillboardStreamsItsModeAndNamesIt)
{
    NiRefPtr<NiBillboardNode> spBillboard = new NiBillboardNode;
    spBillboard->SetMode(NiBillboardNode::ALWAYS_FACE_CENTER);
    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spBillboard);
    auto* pkLoaded = NiCastTo<NiBillboardNode>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetMode(), NiBillboardNode::ALWAYS_FACE_CENTER);
    EXPECT_TRUE(spBillboard->EqualsObject(pkLoaded));
    EXPECT_STREQ(NiBillboardNode::GetModeText(4), "RIGID_FACE_CENTER");
    // A number without a mode gives an empty text and not null, so the result can be used as a
    // string without a test.
    EXPECT_STREQ(NiBillboardNode::GetModeText(7), "");
}
