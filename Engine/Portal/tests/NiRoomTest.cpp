/*
 * Checks how a room decides which points lie inside it, how it handles its entry portals during a
 * cull, and how it is written to and read from scene files. SlabRoom supplies a room with two
 * parallel walls, which several tests then move, extend or stream. The file tests either send a
 * room through SaveAndLoad or build raw bytes field by field, so the order of their writes has to
 * match the layout the reader expects. Tests that place or cull a room with walls or portals call
 * Update first, because world planes and bounds follow from the transforms.
 */
#include "NiRoom.h"
#include "NiCamera.h"
#include "NiFrustumCuller.h"
#include "NiObjectNETTestFiles.h"
#include "NiOldWall.h"
#include "NiPortal.h"
#include "PortalTestObjects.h"
#include "SceneGraphTestObjects.h"

#include <gtest/gtest.h>

namespace
{
// Rotation by 90 degrees about z: x goes to y.
const NiMatrix3x3 kRoomQuarterTurn(0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);

// A room that is the slab 0 <= x <= 4.
NiRefPtr<NiRoom> SlabRoom()
{
    NiRefPtr<NiRoom> spRoom = new NiRoom;
    // A point p is on the inner side of a wall when normal . p >= constant. For x = 2 the two
    // walls give 2 >= 0 and -2 >= -4, so it is inside; for x = 5 the second gives -5 >= -4, which
    // fails.
    spRoom->AddWall(NiPlane3(NiVector3(1, 0, 0), 0.0f));
    spRoom->AddWall(NiPlane3(NiVector3(-1, 0, 0), -4.0f));
    return spRoom;
}

// The NiAVObject part of a body of a file from 4.1.0.0 up to 5.0.0.18: identity transform, no properties, a
// collision mode that needs no collision data.
void WriteOldSceneObjectPart(SceneBytes& kBody, std::uint32_t uiVersion, const char* pcName,
                             const NiVector3& kTranslate = NiVector3::ZERO, const float* pfRotate = nullptr,
                             float fScale = 1.0f)
{
    // The sequence of writes is the layout itself: moving or dropping one shifts every field the
    // reader takes after it. Callers append the node lists directly behind this part.
    WriteNamedPart(kBody, uiVersion, pcName);
    kBody.U16(0x0004);
    kBody.F32(kTranslate.x);
    kBody.F32(kTranslate.y);
    kBody.F32(kTranslate.z);
    // Without a given rotation, the indices 0, 4 and 8 are the diagonal of the 3x3 matrix, which
    // yields the identity.
    for (int i = 0; i < 9; i++)
        kBody.F32(pfRotate ? pfRotate[i] : (i % 4 == 0 ? 1.0f : 0.0f));
    kBody.F32(fScale);
    kBody.F32(0.0f);
    kBody.F32(0.0f);
    kBody.F32(0.0f);
    kBody.U32(0);
    kBody.U8(0);
}
} // namespace

TEST(NiRoomTest, ContainsPointTestsEveryWorldPlane)
{
    // With no walls there is nothing to fail, so a room without planes contains every point.
    NiRefPtr<NiRoom> spEmpty = new NiRoom;
    EXPECT_TRUE(spEmpty->ContainsPoint(NiVector3(1e6f, -3, 0)));

    NiRefPtr<NiRoom> spRoom = SlabRoom();
    spRoom->Update(0.0f);
    const struct
    {
        float fX;
        bool bInside;
    } akCases[] = {{2.0f, true}, {0.0f, true}, {4.0f, true}, {-0.01f, false}, {4.01f, false}};
    // Points exactly on a wall count as inside: at x = 4 the far wall compares -4 with -4. The y
    // and z values are arbitrary, since neither wall limits them.
    for (const auto& kCase : akCases)
        EXPECT_EQ(spRoom->ContainsPoint(NiVector3(kCase.fX, 7, -7)), kCase.bInside) << kCase.fX;
}

TEST(NiRoomTest, WorldPlanesFollowTheWorldTransform)
{
    NiRefPtr<NiRoom> spRoom = SlabRoom();
    spRoom->SetRotate(kRoomQuarterTurn);
    spRoom->SetTranslate(NiVector3(0, 10, 0));
    spRoom->SetScale(2.0f);
    spRoom->Update(0.0f);

    // The slab 0 <= x <= 4 becomes 10 <= y <= 18.
    const NiPlane3& kFar = spRoom->GetWall(1)->m_kWorldPlane;
    // The turn takes the normal (-1, 0, 0) to (0, -1, 0). The constant becomes normal . T + scale
    // * constant = -10 + 2 * -4 = -18, which is y <= 18.
    EXPECT_NEAR(kFar.GetNormal().y, -1.0f, 1e-6f);
    EXPECT_NEAR(kFar.GetConstant(), -18.0f, 1e-5f);
    EXPECT_TRUE(spRoom->ContainsPoint(NiVector3(100, 12, 0)));
    EXPECT_FALSE(spRoom->ContainsPoint(NiVector3(0, 19, 0)));
    EXPECT_FALSE(spRoom->ContainsPoint(NiVector3(0, 9, 0)));
    // The model planes stay as they were.
    EXPECT_EQ(spRoom->GetWall(1)->m_kModelPlane, NiPlane3(NiVector3(-1, 0, 0), -4.0f));
}

TEST(NiRoomTest, TransformByMovesTheModelPlanes)
{
    NiRefPtr<NiRoom> spRoom = SlabRoom();
    // A translation moves each constant by normal . T: 0 + 3 = 3 and -4 - 3 = -7, so the slab is
    // now 3 <= x <= 7.
    spRoom->TransformBy(NiMatrix3x3::IDENTITY, NiVector3(3, 0, 0), false);
    EXPECT_EQ(spRoom->GetWall(0)->m_kModelPlane, NiPlane3(NiVector3(1, 0, 0), 3.0f));
    EXPECT_EQ(spRoom->GetWall(1)->m_kModelPlane, NiPlane3(NiVector3(-1, 0, 0), -7.0f));
}

TEST(NiRoomTest, EntryPortalsAreClosedWhileTheRoomIsCulled)
{
    NiRefPtr<NiRoom> spRoom = new NiRoom;
    NiRefPtr<NiPortal> spOpen =
        PortalQuad(NiVector3(5, -1, -1), NiVector3(5, -1, 1), NiVector3(5, 1, 1), NiVector3(5, 1, -1), spRoom);
    NiRefPtr<NiPortal> spClosed =
        PortalQuad(NiVector3(6, -1, -1), NiVector3(6, -1, 1), NiVector3(6, 1, 1), NiVector3(6, 1, -1), spRoom);
    // One portal starts open and one closed, so that restoring each state can be told apart from
    // simply opening all entry portals after the cull.
    spClosed->SetOpen(false);
    spRoom->AddEntryPortal(spOpen);
    spRoom->AddEntryPortal(spClosed);

    // Both probes watch the open portal, one from each object list, to show that it stays closed
    // while either list is culled.
    NiRefPtr<PortalTestProbe> spFirst = new PortalTestProbe(NiVector3(3, 0, 0), 0.5f, spOpen);
    NiRefPtr<PortalTestProbe> spSecond = new PortalTestProbe(NiVector3(3, 0, 0), 0.5f, spOpen);
    spRoom->AddFirstObject(spFirst);
    spRoom->AddSecondObject(spSecond);
    // The listed probes are not children of the room. This one is, and its sphere of radius 1
    // encloses theirs; it watches no portal.
    spRoom->AddChildNode(new PortalTestProbe(NiVector3(3, 0, 0), 1.0f));

    NiRefPtr<NiCamera> spCamera = new NiCamera;
    // At depth 3 this window spans -1.5 to 1.5, so the probes at x = 3 are well within view.
    spCamera->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f, false));
    spCamera->Update(0.0f);
    spRoom->Update(0.0f);

    NiVisibleArray kVisible;
    NiFrustumCuller kCuller(&kVisible, false);
    kCuller.CullScene(spCamera, spRoom, &kVisible);

    // One entry means the probe was culled exactly once. The size is asserted because the checks
    // below index element 0.
    ASSERT_EQ(spFirst->m_kWatchedOpen.size(), 1u);
    ASSERT_EQ(spSecond->m_kWatchedOpen.size(), 1u);
    EXPECT_FALSE(spFirst->m_kWatchedOpen[0]);
    EXPECT_FALSE(spSecond->m_kWatchedOpen[0]);
    // Afterwards every entry portal has its own state back.
    EXPECT_TRUE(spOpen->GetOpen());
    EXPECT_FALSE(spClosed->GetOpen());
    EXPECT_FALSE(spRoom->IsInCull());
}

TEST(NiRoomTest, RoundTripKeepsWallsAndLists)
{
    NiRefPtr<NiRoom> spRoom = SlabRoom();
    NiRefPtr<NiPortal> spPortal =
        PortalQuad(NiVector3(4, -1, -1), NiVector3(4, -1, 1), NiVector3(4, 1, 1), NiVector3(4, 1, -1), spRoom);
    NiRefPtr<NiNode> spFirstA = new NiNode;
    NiRefPtr<NiNode> spFirstB = new NiNode;
    NiRefPtr<NiNode> spSecond = new NiNode;
    // Different translations make the two nodes distinguishable, so the loaded list can be checked
    // for order.
    spFirstA->SetTranslate(NiVector3(1, 0, 0));
    spFirstB->SetTranslate(NiVector3(2, 0, 0));
    spRoom->AddChildNode(spPortal);
    spRoom->AddEntryPortal(spPortal);
    // These nodes are not attached as children, so the room's lists are what leads the writer to
    // them.
    spRoom->AddFirstObject(spFirstA);
    spRoom->AddFirstObject(spFirstB);
    spRoom->AddSecondObject(spSecond);

    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spRoom);
    ASSERT_TRUE(spLoaded);
    EXPECT_TRUE(spRoom->EqualsObject(spLoaded));
    auto* pkRoom = NiCastTo<NiRoom>(spLoaded.Get());
    ASSERT_TRUE(pkRoom);
    ASSERT_EQ(pkRoom->GetWallCount(), 2);
    EXPECT_EQ(pkRoom->GetWall(1)->m_kModelPlane, NiPlane3(NiVector3(-1, 0, 0), -4.0f));
    ASSERT_EQ(pkRoom->GetFirstObjects().GetCount(), 2u);
    EXPECT_EQ(pkRoom->GetFirstObjects().GetHeadPos()->m_element->GetTranslate().x, 1.0f);
    ASSERT_EQ(pkRoom->GetEntryPortals().GetCount(), 1u);
    // The portal is both child and entry portal; after loading, both references must lead to the
    // same object, not to two copies.
    EXPECT_EQ(pkRoom->GetEntryPortals().GetHeadPos()->m_element.Get(), pkRoom->GetAt(0));

    // Walls take part in equality.
    pkRoom->AddWall(NiPlane3(NiVector3(0, 1, 0), 0.0f));
    EXPECT_FALSE(spRoom->EqualsObject(pkRoom));
}

TEST(NiRoomTest, OldFilesTurnWallObjectsIntoPlanes)
{
    // Both versions lie in the range WriteOldSceneObjectPart covers, and they store walls as
    // separate objects that the room refers to.
    for (const std::uint32_t uiVersion : {0x04020200u, 0x05000006u})
    {
        SCOPED_TRACE(uiVersion);
        SceneBytes kRoom = SceneBody(uiVersion);
        WriteOldSceneObjectPart(kRoom, uiVersion, "room");
        WriteNodeLists(kRoom, {});
        kRoom.U32(1); // old walls
        // Index of the wall among the objects given to BuildSceneFile below: the room is 0, the
        // wall 1.
        kRoom.U32(1);
        kRoom.U32(0); // entry portals
        kRoom.U32(0); // first list
        kRoom.U32(0); // second list

        // The wall x = 1 (normal +x) placed by a quarter turn about z, a translation and a scale of 2.
        const float afTurn[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
        SceneBytes kWall = SceneBody(uiVersion);
        WriteOldSceneObjectPart(kWall, uiVersion, "wall", NiVector3(3, 4, 5), afTurn, 2.0f);
        WriteNodeLists(kWall, {});
        // The wall's plane: three floats for the normal, then the constant.
        kWall.F32(1.0f);
        kWall.F32(0.0f);
        kWall.F32(0.0f);
        kWall.F32(1.0f);

        NiObjectStream kStream;
        NiRefPtr<NiObject> spLoaded = LoadSceneBytes(
            kStream, BuildSceneFile(uiVersion, {{"NiRoom", kRoom.m_kBytes}, {"NiWall", kWall.m_kBytes}}, {}, {0}));
        ASSERT_TRUE(spLoaded) << kStream.GetMessage();
        auto* pkRoom = NiCastTo<NiRoom>(spLoaded.Get());
        ASSERT_TRUE(pkRoom);
        ASSERT_EQ(pkRoom->GetWallCount(), 1);
        // normal := R n = (0, 1, 0); constant := normal . T + s c = 4 + 2.
        const NiPlane3& kPlane = pkRoom->GetWall(0)->m_kModelPlane;
        EXPECT_NEAR(kPlane.GetNormal().x, 0.0f, 1e-6f);
        EXPECT_NEAR(kPlane.GetNormal().y, 1.0f, 1e-6f);
        // The translation components all differ, so taking the wrong axis would give 5 or 7
        // instead of 6.
        EXPECT_NEAR(kPlane.GetConstant(), 6.0f, 1e-5f);
    }
}

TEST(NiRoomTest, WallCountBeyondTheInputFailsTheLoad)
{
    const std::uint32_t uiVersion = NiObjectStream::CURRENT_VERSION;
    SceneBytes kRoom = SceneBody(uiVersion);
    WriteSceneObjectPart(kRoom, uiVersion, nullptr, 0);
    WriteNodeLists(kRoom, {});
    // At four floats a plane, this count needs 2^34 bytes, which wraps to 0 in 32 bits. The body
    // holds a single float after it, so the load has to end as malformed.
    kRoom.U32(0x40000000);
    kRoom.F32(1.0f);

    NiObjectStream kStream;
    EXPECT_FALSE(LoadSceneBytes(kStream, BuildSceneFile(uiVersion, {{"NiRoom", kRoom.m_kBytes}}, {}, {0})));
    EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
}

TEST(NiRoomTest, OldWallWritesOnlyItsNodePart)
{
    NiRefPtr<NiOldWall> spWall = new NiOldWall;
    spWall->SetModelPlane(NiPlane3(NiVector3(0, 0, 1), 2.0f));
    spWall->SetTranslate(NiVector3(1, 2, 3));
    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spWall);
    ASSERT_TRUE(spLoaded);
    // An exact type test is stricter than a cast, which would also accept a derived class.
    EXPECT_TRUE(NiIsExactKindOf(NiOldWall::ms_kTypeRecord, spLoaded.Get()));
    EXPECT_TRUE(spWall->EqualsObject(spLoaded));
}
