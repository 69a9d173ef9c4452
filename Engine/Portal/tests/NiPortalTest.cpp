/*
 * Tests a portal's polygon, bound, flags and destination through transforms, saving and loading,
 * and cloning. PortalQuad builds the portals from four corners and a destination. Round trips use
 * SaveAndLoad, while the tests for an old file version and for a false vertex count put the file
 * together byte by byte. A portal does not hold its destination, so the tests keep their own
 * reference to the room for as long as they need it.
 */
#include "NiPortal.h"
#include "NiNode.h"
#include "NiObjectNETTestFiles.h"
#include "NiRoom.h"
#include "PortalTestObjects.h"
#include "SceneGraphTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Rotation by 90 degrees about z: x goes to y.
const NiMatrix3x3 kPortalQuarterTurn(0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);

// Compares with a tolerance, since rotating and scaling may round the components.
void ExpectNear(const NiVector3& kActual, const NiVector3& kExpected)
{
    EXPECT_NEAR(kActual.x, kExpected.x, 1e-5f);
    EXPECT_NEAR(kActual.y, kExpected.y, 1e-5f);
    EXPECT_NEAR(kActual.z, kExpected.z, 1e-5f);
}
} // namespace

TEST(NiPortalTest, WorldVerticesAndBoundFollowTheWorldTransform)
{
    NiRefPtr<NiPortal> spPortal =
        PortalQuad(NiVector3(0, -1, -1), NiVector3(0, -1, 1), NiVector3(0, 1, 1), NiVector3(0, 1, -1), nullptr);
    // The corners lie symmetrically about the origin, so the centre is the origin itself.
    EXPECT_EQ(spPortal->GetModelBound().m_kCenter, NiVector3::ZERO);

    spPortal->SetRotate(kPortalQuarterTurn);
    spPortal->SetTranslate(NiVector3(10, 0, 0));
    spPortal->SetScale(2.0f);
    spPortal->Update(0.0f);

    // world = T + R (s v): (0, -1, -1) -> (10, 0, 0) + R (0, -2, -2) = (12, 0, -2)
    ExpectNear(spPortal->GetWorldVertices()[0], NiVector3(12, 0, -2));
    // The corner (0, 1, 1) is scaled to (0, 2, 2), turned to (-2, 0, 2) and moved by 10 along x to
    // (8, 0, 2).
    ExpectNear(spPortal->GetWorldVertices()[2], NiVector3(8, 0, 2));
    ExpectNear(spPortal->GetWorldBound().m_kCenter, NiVector3(10, 0, 0));
    // Each corner lies sqrt(2) from the centre in model space, and the scale of 2 doubles that.
    EXPECT_NEAR(spPortal->GetWorldBound().m_fRadius, 2.0f * std::sqrt(2.0f), 1e-5f);
}

TEST(NiPortalTest, TransformByMovesTheModelPolygon)
{
    NiRefPtr<NiPortal> spPortal =
        PortalQuad(NiVector3(1, 0, 0), NiVector3(1, 1, 0), NiVector3(1, 1, 1), NiVector3(1, 0, 1), nullptr);
    spPortal->TransformBy(kPortalQuarterTurn, NiVector3(0, 0, 5), false);
    // (1, 0, 0) turns to (0, 1, 0) and is then raised by 5. In the same way (1, 1, 1) becomes (-1,
    // 1, 6), and the centre (1, 0.5, 0.5) becomes (-0.5, 1, 5.5).
    ExpectNear(spPortal->GetModelVertices()[0], NiVector3(0, 1, 5));
    ExpectNear(spPortal->GetModelVertices()[2], NiVector3(-1, 1, 6));
    ExpectNear(spPortal->GetModelBound().m_kCenter, NiVector3(-0.5f, 1, 5.5f));

    // At the portal itself a translation in the parent's space is re-expressed in the portal's scaled frame.
    NiRefPtr<NiPortal> spScaled =
        PortalQuad(NiVector3(1, 0, 0), NiVector3(1, 1, 0), NiVector3(1, 1, 1), NiVector3(1, 0, 1), nullptr);
    spScaled->SetScale(2.0f);
    spScaled->TransformBy(NiMatrix3x3::IDENTITY, NiVector3(4, 0, 0), true);
    // The translation of 4 becomes 4 / 2 = 2 in the scaled frame, which moves x from 1 to 3.
    ExpectNear(spScaled->GetModelVertices()[0], NiVector3(3, 0, 0));
}

TEST(NiPortalTest, RoundTripKeepsPolygonFlagsAndDestination)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiRoom> spRoom = new NiRoom;
    NiRefPtr<NiPortal> spPortal =
        PortalQuad(NiVector3(5, -1, -1), NiVector3(5, -1, 1), NiVector3(5, 1, 1), NiVector3(5, 1, -1), spRoom);
    spRoot->AddChildNode(spRoom);
    spRoot->AddChildNode(spPortal);

    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spRoot);
    ASSERT_TRUE(spLoaded);
    EXPECT_TRUE(spRoot->EqualsObject(spLoaded));
    auto* pkRoot = NiCastTo<NiNode>(spLoaded.Get());
    ASSERT_TRUE(pkRoot);
    // The children keep the order in which they were added: the room at 0, the portal at 1.
    auto* pkPortal = NiCastTo<NiPortal>(pkRoot->GetAt(1));
    ASSERT_TRUE(pkPortal);
    EXPECT_TRUE(pkPortal->GetOpen());
    ASSERT_EQ(pkPortal->GetVertexCount(), 4);
    EXPECT_EQ(pkPortal->GetModelVertices()[3], NiVector3(5, 1, -1));
    EXPECT_EQ(pkPortal->GetModelBound(), spPortal->GetModelBound());
    // The link must lead to the loaded room, not to the room that was saved.
    EXPECT_EQ(pkPortal->GetDestination(), pkRoot->GetAt(0));

    // A closed portal differs from an open one.
    spPortal->SetOpen(false);
    EXPECT_FALSE(spPortal->EqualsObject(pkPortal));
}

TEST(NiPortalTest, FilesBeforePortalFlagsTakeThemFromTheSceneObjectFlags)
{
    const std::uint32_t uiVersion = 0x0A000100;
    SceneBytes kBody = SceneBody(uiVersion);
    // The open state is given as bit 0x0040 of the scene object's own flags.
    WriteSceneObjectPart(kBody, uiVersion, "door", 0x0040);
    kBody.U16(0);
    kBody.U16(3);
    const float afCorners[9] = {0, 0, 0, 0, 1, 0, 0, 1, 1};
    for (float fValue : afCorners)
        kBody.F32(fValue);
    kBody.U32(NiObjectStream::NULL_LINK_ID);

    NiObjectStream kStream;
    NiRefPtr<NiObject> spLoaded =
        LoadSceneBytes(kStream, BuildSceneFile(uiVersion, {{"NiPortal", kBody.m_kBytes}}, {}, {0}));
    ASSERT_TRUE(spLoaded) << kStream.GetMessage();
    auto* pkPortal = NiCastTo<NiPortal>(spLoaded.Get());
    ASSERT_TRUE(pkPortal);
    EXPECT_TRUE(pkPortal->GetOpen());
    // The bit is moved, not copied: the portal is open and its object flags no longer carry the
    // bit.
    EXPECT_EQ(pkPortal->GetFlags() & 0x0040, 0);
    EXPECT_EQ(pkPortal->GetVertexCount(), 3);
    EXPECT_EQ(pkPortal->GetDestination(), nullptr);
}

TEST(NiPortalTest, VertexCountBeyondTheInputFailsTheLoad)
{
    const std::uint32_t uiVersion = NiObjectStream::CURRENT_VERSION;
    SceneBytes kBody = SceneBody(uiVersion);
    WriteSceneObjectPart(kBody, uiVersion, nullptr, 0);
    kBody.U16(1);
    kBody.U16(0);
    // Announces 65535 vertices, which at three floats each need 786420 bytes, while a single float
    // follows. The load has to fail and report a result other than RESULT_OK.
    kBody.U16(0xFFFF);
    kBody.F32(1.0f);

    NiObjectStream kStream;
    EXPECT_FALSE(LoadSceneBytes(kStream, BuildSceneFile(uiVersion, {{"NiPortal", kBody.m_kBytes}}, {}, {0})));
    EXPECT_NE(kStream.GetResultCode(), NiObjectStream::RESULT_OK);
}

TEST(NiPortalTest, CloneIsAPortalOfItsOwn)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiRoom> spRoom = new NiRoom;
    NiRefPtr<NiPortal> spPortal =
        PortalQuad(NiVector3(5, -1, -1), NiVector3(5, -1, 1), NiVector3(5, 1, 1), NiVector3(5, 1, -1), spRoom);
    spRoot->AddChildNode(spRoom);
    spRoot->AddChildNode(spPortal);

    NiRefPtr<NiObject> spClone = spRoot->Clone();
    auto* pkRoot = NiCastTo<NiNode>(spClone.Get());
    ASSERT_TRUE(pkRoot);
    auto* pkPortal = NiCastTo<NiPortal>(pkRoot->GetAt(1));
    ASSERT_TRUE(pkPortal);
    EXPECT_NE(pkPortal, spPortal.Get());
    // Cloning the tree must not take the original portal away from its parent.
    EXPECT_EQ(spPortal->GetParent(), spRoot.Get());
    EXPECT_TRUE(pkPortal->EqualsObject(spPortal));
    // The room was cloned along with the tree, so the cloned portal leads to the cloned room.
    EXPECT_EQ(pkPortal->GetDestination(), pkRoot->GetAt(0));
}

// The destination is not held by the portal: when it is destroyed, the portal is left without one and culls
// nothing through it.
TEST(NiPortalTest, ADestroyedDestinationLeavesThePortal)
{
    NiRefPtr<NiRoom> spRoom = new NiRoom;
    NiRefPtr<NiPortal> spPortal =
        PortalQuad(NiVector3(5, -1, -1), NiVector3(5, -1, 1), NiVector3(5, 1, 1), NiVector3(5, 1, -1), spRoom);
    NiRefPtr<NiObject> spClone = spPortal->Clone();
    auto* pkClone = NiCastTo<NiPortal>(spClone.Get());
    ASSERT_NE(pkClone, nullptr);
    // Here the portal is cloned alone. The room has no copy, so the clone keeps the original as
    // its destination and two portals now refer to it.
    EXPECT_EQ(pkClone->GetDestination(), spRoom.Get());

    // Drops the last reference, which destroys the room. Both the portal and its clone must then
    // report no destination.
    spRoom = nullptr;
    EXPECT_EQ(spPortal->GetDestination(), nullptr);
    EXPECT_EQ(pkClone->GetDestination(), nullptr);

    // A portal destroyed first stops watching.
    NiRefPtr<NiRoom> spOther = new NiRoom;
    spPortal->SetDestination(spOther);
    spPortal = nullptr;
    spClone = nullptr;
    // The destroyed portal was the only one to have this room as its destination, so no watch may
    // be left on it.
    EXPECT_EQ(NiLinkWatch::GetWatchCount(spOther), 0u);
}
