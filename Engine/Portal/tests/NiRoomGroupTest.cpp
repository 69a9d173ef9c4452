#include "NiRoomGroup.h"
#include "NiCamera.h"
#include "NiEngineAlloc.h"
#include "NiFrustumCuller.h"
#include "NiObjectNETTestFiles.h"
#include "NiObjectStream.h"
#include "NiPortal.h"
#include "NiRoom.h"
#include "NiVisibleArray.h"
#include "PortalTestObjects.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// Two rooms split at x = 5: A (x <= 5) and B (x >= 5). A holds an opening at x = 5 (y, z in -1..1) into B,
// facing A. The camera looks along +x from the origin (up +y, right +z); its view window is -0.5..0.5 at
// distance 1, so the opening covers -0.2..0.2 of it.
class NiRoomGroupScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_spGroup = new NiRoomGroup;
        m_spRoomA = new NiRoom;
        m_spRoomA->AddWall(NiPlane3(NiVector3(-1, 0, 0), -5.0f));
        m_spRoomB = new NiRoom;
        m_spRoomB->AddWall(NiPlane3(NiVector3(1, 0, 0), 5.0f));

        m_spInA = AddGeometry(m_spRoomA, NiVector3(3, 0, 0));
        m_spDoor =
            PortalQuad(NiVector3(5, -1, -1), NiVector3(5, -1, 1), NiVector3(5, 1, 1), NiVector3(5, 1, -1), m_spRoomB);
        m_spRoomA->AddChildNode(m_spDoor);
        m_spRoomA->AddFirstObject(m_spDoor);
        m_spRoomB->AddEntryPortal(m_spDoor);

        // Behind the door, and beside it: in the camera's full view but not in the door's.
        m_spBehindDoor = AddGeometry(m_spRoomB, NiVector3(10, 0, 0));
        m_spBesideDoor = AddGeometry(m_spRoomB, NiVector3(10, 0, 4));

        m_spGroup->AddChildNode(m_spRoomA);
        m_spGroup->AddChildNode(m_spRoomB);
        m_spGroup->AddRoom(m_spRoomA);
        m_spGroup->AddRoom(m_spRoomB);

        m_spCamera = new NiCamera;
        m_spCamera->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f, false));
    }

    NiRefPtr<PortalTestGeometry> AddGeometry(NiRoom* pkRoom, const NiVector3& kCenter)
    {
        NiRefPtr<PortalTestGeometry> spGeometry = new PortalTestGeometry(kCenter, 0.5f);
        pkRoom->AddChildNode(spGeometry);
        pkRoom->AddFirstObject(spGeometry);
        return spGeometry;
    }

    void Cull(const NiVector3& kEye)
    {
        m_spCamera->SetTranslate(kEye);
        m_spCamera->Update(0.0f);
        m_spGroup->Update(0.0f);
        m_kVisible.RemoveAll();
        NiFrustumCuller kCuller(&m_kVisible, false);
        kCuller.CullScene(m_spCamera, m_spGroup, &m_kVisible);
    }

    int Seen(const NiGeometry* pkGeometry) const { return CountInVisibleSet(m_kVisible, pkGeometry); }

    NiRefPtr<NiRoomGroup> m_spGroup;
    NiRefPtr<NiRoom> m_spRoomA;
    NiRefPtr<NiRoom> m_spRoomB;
    NiRefPtr<NiPortal> m_spDoor;
    NiRefPtr<PortalTestGeometry> m_spInA;
    NiRefPtr<PortalTestGeometry> m_spBehindDoor;
    NiRefPtr<PortalTestGeometry> m_spBesideDoor;
    NiRefPtr<NiCamera> m_spCamera;
    NiVisibleArray m_kVisible;
};

TEST_F(NiRoomGroupScene, ThePortalNarrowsTheViewIntoTheNextRoom)
{
    Cull(NiVector3::ZERO);
    EXPECT_EQ(m_spGroup->GetLastRoom(), m_spRoomA.Get());
    EXPECT_EQ(Seen(m_spInA), 1);
    EXPECT_EQ(Seen(m_spBehindDoor), 1);
    EXPECT_EQ(Seen(m_spBesideDoor), 0);
    EXPECT_EQ(m_kVisible.GetCount(), 2u);
    EXPECT_TRUE(m_spDoor->GetOpen());
}

TEST_F(NiRoomGroupScene, AClosedPortalHidesItsDestination)
{
    m_spDoor->SetOpen(false);
    Cull(NiVector3::ZERO);
    EXPECT_EQ(Seen(m_spInA), 1);
    EXPECT_EQ(Seen(m_spBehindDoor), 0);
}

TEST_F(NiRoomGroupScene, APortalSeenFromBehindHidesItsDestination)
{
    // Wound the other way: the door now faces room B.
    const NiVector3 akCorners[4] = {NiVector3(5, -1, -1), NiVector3(5, 1, -1), NiVector3(5, 1, 1), NiVector3(5, -1, 1)};
    m_spDoor->SetVertices(4, akCorners);
    Cull(NiVector3::ZERO);
    EXPECT_EQ(Seen(m_spInA), 1);
    EXPECT_EQ(Seen(m_spBehindDoor), 0);
}

TEST_F(NiRoomGroupScene, APortalOutsideTheViewHidesItsDestination)
{
    const NiVector3 akCorners[4] = {NiVector3(5, -1, 4), NiVector3(5, -1, 6), NiVector3(5, 1, 6), NiVector3(5, 1, 4)};
    m_spDoor->SetVertices(4, akCorners);
    Cull(NiVector3::ZERO);
    EXPECT_EQ(Seen(m_spBehindDoor), 0);
    EXPECT_EQ(Seen(m_spBesideDoor), 0);
}

TEST_F(NiRoomGroupScene, TwoPortalsIntoOneRoomAppendItsGeometryOnce)
{
    NiRefPtr<NiPortal> spSecondDoor = PortalQuad(NiVector3(5, -1, -0.5f), NiVector3(5, -1, 0.5f), NiVector3(5, 1, 0.5f),
                                                 NiVector3(5, 1, -0.5f), m_spRoomB);
    m_spRoomA->AddChildNode(spSecondDoor);
    m_spRoomA->AddFirstObject(spSecondDoor);
    m_spRoomB->AddEntryPortal(spSecondDoor);

    Cull(NiVector3::ZERO);
    EXPECT_EQ(Seen(m_spBehindDoor), 1);
    EXPECT_EQ(m_kVisible.GetCount(), 2u);

    // The next cull starts with an empty set of appended geometry.
    Cull(NiVector3::ZERO);
    EXPECT_EQ(Seen(m_spBehindDoor), 1);
}

TEST_F(NiRoomGroupScene, TheLastRoomFollowsTheCamera)
{
    Cull(NiVector3::ZERO);
    EXPECT_EQ(m_spGroup->GetLastRoom(), m_spRoomA.Get());
    m_spCamera->SetViewFrustum(NiViewFrustum(-2.0f, 2.0f, 2.0f, -2.0f, 1.0f, 100.0f, false));
    Cull(NiVector3(7, 0, 0));
    EXPECT_EQ(m_spGroup->GetLastRoom(), m_spRoomB.Get());
    EXPECT_EQ(Seen(m_spBehindDoor), 1);
    EXPECT_EQ(Seen(m_spBesideDoor), 1);
    EXPECT_EQ(Seen(m_spInA), 0);
}

TEST_F(NiRoomGroupScene, OutsideEveryRoomTheOutsideObjectIsCulled)
{
    // Room A becomes the slab -10 <= x <= 5: the camera at x = -20 is in no room.
    m_spRoomA->AddWall(NiPlane3(NiVector3(1, 0, 0), -10.0f));
    Cull(NiVector3::ZERO);
    ASSERT_EQ(m_spGroup->GetLastRoom(), m_spRoomA.Get());

    // Without an outside object the last room is culled as usual.
    Cull(NiVector3(-20, 0, 0));
    EXPECT_EQ(m_spGroup->GetLastRoom(), m_spRoomA.Get());
    EXPECT_EQ(Seen(m_spInA), 1);

    NiRefPtr<PortalTestGeometry> spOutside = new PortalTestGeometry(NiVector3(0, 0, 0), 0.5f);
    m_spGroup->SetOutsideObject(spOutside);
    Cull(NiVector3(-20, 0, 0));
    EXPECT_EQ(m_spGroup->GetLastRoom(), nullptr);
    EXPECT_EQ(Seen(spOutside), 1);
    EXPECT_EQ(Seen(m_spInA), 0);
}

TEST_F(NiRoomGroupScene, APortalAcrossTheEyeStillNarrowsTheView)
{
    // A floor opening at y = -0.5 from x = -1 (behind the eye) to x = 5, facing up, leading to a probe.
    NiRefPtr<PortalTestProbe> spProbe = new PortalTestProbe(NiVector3(4, -0.8f, 0), 0.1f);
    NiRefPtr<NiPortal> spFloor = PortalQuad(NiVector3(-1, -0.5f, -1), NiVector3(-1, -0.5f, 1), NiVector3(5, -0.5f, 1),
                                            NiVector3(5, -0.5f, -1), spProbe);
    m_spRoomA->AddChildNode(spFloor);
    m_spRoomA->AddFirstObject(spFloor);

    Cull(NiVector3::ZERO);
    ASSERT_EQ(spProbe->m_kFrustums.size(), 1u);
    const NiViewFrustum& kSeen = spProbe->m_kFrustums[0];
    // The front edge at depth 5 gives the top (-0.5 / 5); the cut edges reach far beyond the other sides.
    EXPECT_NEAR(kSeen.m_fTop, -0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(kSeen.m_fBottom, -0.5f);
    EXPECT_FLOAT_EQ(kSeen.m_fLeft, -0.5f);
    EXPECT_FLOAT_EQ(kSeen.m_fRight, 0.5f);
}

TEST_F(NiRoomGroupScene, AChainOfRoomsLongerThanTheWalkIsCulledToItsDepth)
{
    // Room B opens into a chain of 20,000 rooms, each through a door like A's into the next: deep enough to exhaust
    // the stack if the walk followed it to the end.
    constexpr unsigned int uiRooms = 20000;
    NiNode* pkHolder = new NiNode(uiRooms);
    m_spGroup->AddChildNode(pkHolder);
    std::vector<NiRefPtr<PortalTestGeometry>> kInChain;
    NiRoom* pkFrom = m_spRoomB;
    for (unsigned int i = 0; i < uiRooms; i++)
    {
        NiRoom* pkRoom = new NiRoom;
        pkHolder->AddChildNode(pkRoom);
        NiRefPtr<NiPortal> spDoor =
            PortalQuad(NiVector3(5, -1, -1), NiVector3(5, -1, 1), NiVector3(5, 1, 1), NiVector3(5, 1, -1), pkRoom);
        pkFrom->AddChildNode(spDoor);
        pkFrom->AddFirstObject(spDoor);
        pkRoom->AddEntryPortal(spDoor);
        if (i < 300)
            kInChain.push_back(AddGeometry(pkRoom, NiVector3(10, 0, 0)));
        pkFrom = pkRoom;
    }

    Cull(NiVector3::ZERO);
    EXPECT_EQ(Seen(m_spBehindDoor), 1);
    // Room B lies behind one door, the chain's k-th room behind k + 2: the walk passes 256 doors.
    EXPECT_EQ(Seen(kInChain[0]), 1);
    EXPECT_EQ(Seen(kInChain[254]), 1);
    EXPECT_EQ(Seen(kInChain[255]), 0);
}

TEST_F(NiRoomGroupScene, RoundTripKeepsRoomsOutsideObjectAndPortals)
{
    NiRefPtr<NiNode> spOutside = new NiNode;
    spOutside->SetTranslate(NiVector3(0, 0, 9));
    m_spGroup->SetOutsideObject(spOutside);
    // The test geometry is not streamable: the rooms keep only their walls and portals here.
    m_spRoomA->RemoveChildNode(m_spInA);
    m_spRoomB->RemoveChildNode(m_spBehindDoor);
    m_spRoomB->RemoveChildNode(m_spBesideDoor);
    NiRefPtr<NiRoom> spStreamA = new NiRoom;
    spStreamA->AddWall(NiPlane3(NiVector3(-1, 0, 0), -5.0f));
    spStreamA->AddChildNode(m_spDoor);
    spStreamA->AddFirstObject(m_spDoor);
    NiRefPtr<NiRoom> spStreamB = new NiRoom;
    spStreamB->AddWall(NiPlane3(NiVector3(1, 0, 0), 5.0f));
    spStreamB->AddEntryPortal(m_spDoor);
    m_spDoor->SetDestination(spStreamB);
    NiRefPtr<NiRoomGroup> spGroup = new NiRoomGroup;
    spGroup->SetOutsideObject(spOutside);
    spGroup->AddChildNode(spStreamA);
    spGroup->AddChildNode(spStreamB);
    spGroup->AddRoom(spStreamA);
    spGroup->AddRoom(spStreamB);

    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spGroup);
    ASSERT_TRUE(spLoaded);
    EXPECT_TRUE(spGroup->EqualsObject(spLoaded));
    auto* pkGroup = NiCastTo<NiRoomGroup>(spLoaded.Get());
    ASSERT_TRUE(pkGroup);
    ASSERT_EQ(pkGroup->GetRooms().GetCount(), 2u);
    // The rooms keep their order: A (one wall with normal -x) first.
    NiRoom* pkFirst = pkGroup->GetRooms().GetHeadPos()->m_element;
    EXPECT_EQ(pkFirst, pkGroup->GetAt(0));
    EXPECT_EQ(pkFirst->GetWall(0)->m_kModelPlane.GetNormal().x, -1.0f);
    ASSERT_TRUE(pkGroup->GetOutsideObject());
    EXPECT_EQ(pkGroup->GetOutsideObject()->GetTranslate().z, 9.0f);
    auto* pkDoor = NiCastTo<NiPortal>(pkFirst->GetAt(0));
    ASSERT_TRUE(pkDoor);
    EXPECT_EQ(pkDoor->GetDestination(), pkGroup->GetAt(1));

    // The outside object takes part in equality.
    pkGroup->SetOutsideObject(nullptr);
    EXPECT_FALSE(spGroup->EqualsObject(pkGroup));
}

TEST(NiRoomGroupTest, FindRoomContainingTakesTheFirstRoomFromTheHead)
{
    NiRefPtr<NiRoomGroup> spGroup = new NiRoomGroup;
    NiRefPtr<NiRoom> spWide = new NiRoom;
    NiRefPtr<NiRoom> spNarrow = new NiRoom;
    spNarrow->AddWall(NiPlane3(NiVector3(1, 0, 0), 0.0f));
    spGroup->AddRoom(spNarrow);
    spGroup->AddRoom(spWide);
    EXPECT_EQ(spGroup->FindRoomContaining(NiVector3(1, 0, 0)), spNarrow);
    EXPECT_EQ(spGroup->FindRoomContaining(NiVector3(-1, 0, 0)), spWide);
    spGroup->RemoveRoom(spWide);
    EXPECT_EQ(spGroup->FindRoomContaining(NiVector3(-1, 0, 0)), nullptr);
}

namespace
{
std::vector<std::uint8_t> SaveRoomFile(NiObject* pkTop)
{
    NiObjectStream kOut;
    kOut.InsertTopObject(pkTop);
    void* pvData = nullptr;
    std::uint32_t uiSize = 0;
    EXPECT_TRUE(kOut.Save(pvData, uiSize)) << kOut.GetMessage();
    std::vector<std::uint8_t> kBytes(static_cast<std::uint8_t*>(pvData), static_cast<std::uint8_t*>(pvData) + uiSize);
    NiEngineFree(pvData);
    return kBytes;
}
} // namespace

// Rooms and groups hold references to objects a file names anywhere: the writer saves such a structure as it
// stands, and the reader refuses a file whose references close a cycle or run deeper than the scene limit.
TEST(NiRoomGroupTest, FilesWhoseRoomReferencesCloseACycleOrRunTooDeepAreRefused)
{
    struct Case
    {
        const char* pcName;
        NiRefPtr<NiNode> (*pfnBuild)();
        const char* pcProblem;
    };
    const Case akCases[] = {
        {"a room lists its own group",
         []
         {
             NiRefPtr<NiRoomGroup> spGroup = new NiRoomGroup;
             NiRefPtr<NiRoom> spRoom = new NiRoom;
             spGroup->AddChildNode(spRoom);
             spGroup->AddRoom(spRoom);
             spRoom->AddFirstObject(spGroup);
             return NiRefPtr<NiNode>(spGroup.Get());
         },
         "(a cycle)"},
        {"the outside object holds the group",
         []
         {
             NiRefPtr<NiNode> spRoot = new NiNode;
             NiRefPtr<NiRoomGroup> spGroup = new NiRoomGroup;
             spRoot->AddChildNode(spGroup);
             spGroup->SetOutsideObject(spRoot);
             return spRoot;
         },
         "(a cycle)"},
        {"a room of the group holds the group",
         []
         {
             NiRefPtr<NiRoom> spRoom = new NiRoom;
             NiRefPtr<NiRoomGroup> spGroup = new NiRoomGroup;
             spRoom->AddChildNode(spGroup);
             spGroup->AddRoom(spRoom);
             return NiRefPtr<NiNode>(spRoom.Get());
         },
         "(a cycle)"},
        {"each room lists the next",
         []
         {
             NiRefPtr<NiRoomGroup> spGroup = new NiRoomGroup;
             NiRoom* pkLast = nullptr;
             for (std::uint32_t i = 0; i < NiObjectStream::MAX_SCENE_DEPTH; i++)
             {
                 NiRoom* pkRoom = new NiRoom;
                 spGroup->AddChildNode(pkRoom);
                 if (pkLast)
                     pkLast->AddSecondObject(pkRoom);
                 pkLast = pkRoom;
             }
             return NiRefPtr<NiNode>(spGroup.Get());
         },
         "nested 1025 levels deep"},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        NiRefPtr<NiNode> spTop = kCase.pfnBuild();
        const std::vector<std::uint8_t> kBytes = SaveRoomFile(spTop);
        // The structure built here is taken apart the same way the reader takes apart what it refuses.
        struct Collect final : NiHeldLinkVisitor
        {
            std::vector<NiRefPtr<NiObject>> kAll;
            std::set<NiObject*> kSeen;
            void Visit(NiObject* pkHeld) override
            {
                if (kSeen.insert(pkHeld).second)
                    kAll.emplace_back(pkHeld);
            }
        } kCollect;
        std::vector<NiRefPtr<NiObject>>& kAll = kCollect.kAll;
        kCollect.Visit(spTop);
        for (std::size_t i = 0; i < kAll.size(); i++)
            kAll[i]->VisitHeldLinks(kCollect);
        for (NiRefPtr<NiObject>& spObject : kAll)
            spObject->DropHeldLinks();

        NiObjectStream kIn;
        EXPECT_FALSE(kIn.Load(kBytes.data(), static_cast<std::uint32_t>(kBytes.size())));
        EXPECT_EQ(kIn.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
        EXPECT_NE(std::string(kIn.GetMessage()).find(kCase.pcProblem), std::string::npos) << kIn.GetMessage();
    }
}
