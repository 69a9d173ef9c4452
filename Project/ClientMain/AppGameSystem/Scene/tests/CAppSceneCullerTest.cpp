/*
 * Checks what the scene culler visits, which of three lists each geometry lands in, and which
 * child a switch node shows. The fixture owns the lists and gives them to the culler; Cull empties
 * them and runs one pass from the test camera, after which a test reads the lists, the plane masks
 * noted by its leaves or the switch indices. Centre, distance, switch and occluder settings stay
 * on the culler between passes, so they must be set before Cull and carry over into the later
 * steps of the same test.
 */
#include "CAppSceneCuller.h"
#include "CAppDevDataControlManager.h"
#include "CAppSceneTown.h"
#include "CAppShadowManager.h"
#include "NiStringExtraData.h"
#include "NiSwitchNode.h"
#include "NiVisibleArray.h"
#include "SceneTestSupport.h"

namespace
{
// A scene object with a hand-set bound that records the active planes whenever it is visited.
class PlaneLeaf : public NiAVObject
{
    NiDeclareTypeRecord(PlaneLeaf, NiAVObject)

public:
    // The world bound is written directly, so a leaf needs no Update before it is culled and can
    // itself be the root of a pass.
    PlaneLeaf(const NiVector3& kCenter, float fRadius) { SetWorldBound(NiBoundSphere(kCenter, fRadius)); }
    void CullContents(NiFrustumCuller& kCuller) override
    {
        // The mask has to be noted during the visit, since the culler has its full set of planes
        // back once the pass is over. No entry at all means that the leaf was culled.
        m_kSeen.push_back(kCuller.GetFrustumPlanes().GetActivePlanes());
    }
    std::vector<std::uint32_t> m_kSeen;
};
} // namespace

class CAppSceneCullerTest : public SceneTestBase
{
protected:
    void SetUp() override
    {
        SceneTestBase::SetUp();
        m_pkScene = new CAppSceneTown;
        m_pkCuller = std::make_unique<CAppSceneCuller>(m_akLists, m_pkScene);
    }
    void TearDown() override
    {
        // The culler was built with a pointer to the scene, so it is destroyed first, and both go
        // before the base fixture is torn down.
        m_pkCuller.reset();
        delete m_pkScene;
        SceneTestBase::TearDown();
    }

    void Cull(NiAVObject* pkRoot)
    {
        // Emptying the lists makes every count after Cull belong to that pass alone.
        // ProcessChildren, when called directly, adds to what is already there.
        for (NiVisibleArray& kList : m_akLists)
            kList.RemoveAll();
        m_pkCuller->CullScene(m_spCamera, pkRoot, &m_akLists[0]);
    }

    NiVisibleArray m_akLists[3] = {NiVisibleArray(8, 8), NiVisibleArray(8, 8), NiVisibleArray(8, 8)};
    CAppSceneBase* m_pkScene = nullptr;
    std::unique_ptr<CAppSceneCuller> m_pkCuller;
};

TEST_F(CAppSceneCullerTest, PlaneTestCullsAtMinusRadiusAndDropsThePlaneAtPlusRadius)
{
    // The near plane (bit 0, normal +x) lies at x = 10: the camera keeps far / near at most 10000.
    const float fNear = m_spCamera->GetViewFrustum().m_fNear;
    ASSERT_FLOAT_EQ(fNear, 10.0f);
    // The centre lies at x = 8, a distance of -2 from the plane, with radius 2. The bound just
    // touches the plane from outside, and that already counts as culled.
    NiRefPtr<PlaneLeaf> spOutside = new PlaneLeaf(NiVector3(fNear - 2.0f, 0.0f, 0.0f), 2.0f);
    Cull(spOutside);
    EXPECT_TRUE(spOutside->m_kSeen.empty());

    // The centre lies at x = 12, a distance of +2 with radius 2, so the whole bound is in front of
    // the plane. The plane needs no further test below this object, and the leaf sees bit 0
    // cleared.
    NiRefPtr<PlaneLeaf> spInside = new PlaneLeaf(NiVector3(fNear + 2.0f, 0.0f, 0.0f), 2.0f);
    Cull(spInside);
    ASSERT_EQ(spInside->m_kSeen.size(), 1u);
    EXPECT_EQ(spInside->m_kSeen[0] & 1u, 0u);
    // 63 is the mask with the bits of all six planes set: the plane dropped for the leaf is active
    // again, so the next object is tested against the full frustum.
    EXPECT_EQ(m_pkCuller->GetFrustumPlanes().GetActivePlanes(), 63u);
}

TEST_F(CAppSceneCullerTest, SphereTestNeedsADistanceAndACentreAwayFromTheOrigin)
{
    // The leaf is inside the frustum but far beyond a sphere of radius 100 around x = 10, so only
    // the sphere test can hide it.
    NiRefPtr<PlaneLeaf> spFar = new PlaneLeaf(NiVector3(500.0f, 0.0f, 0.0f), 1.0f);
    struct Case
    {
        NiVector3 kCentre;
        float fDistance;
        bool bSphere;
    } akCases[] = {
        {{10.0f, 0.0f, 0.0f}, 0.0f, false},
        {{0.0f, 0.0f, 0.0f}, 100.0f, false},
        {{10.0f, 0.0f, 0.0f}, 100.0f, true},
    };
    for (const Case& kCase : akCases)
    {
        m_pkCuller->SetCullingCentre(kCase.kCentre);
        m_pkCuller->SetCullingDistance(kCase.fDistance);
        EXPECT_EQ(m_pkCuller->IsSphereTestOn(), kCase.bSphere);
        // The cases share one leaf, so the visits of the case before must be forgotten for an
        // empty record to mean culled.
        spFar->m_kSeen.clear();
        Cull(spFar);
        EXPECT_EQ(spFar->m_kSeen.empty(), kCase.bSphere) << kCase.fDistance;
    }
    // Touching the sphere is enough: centre 10, radius 100, bound reaching from 109.
    NiRefPtr<PlaneLeaf> spTouching = new PlaneLeaf(NiVector3(111.0f, 0.0f, 0.0f), 1.0f);
    // The last case's centre and distance still apply. The centres are 101 apart, which equals 100
    // + 1, the sum of the radii, so exact contact keeps the object.
    Cull(spTouching);
    EXPECT_EQ(spTouching->m_kSeen.size(), 1u);
}

TEST_F(CAppSceneCullerTest, SwitchNodesPickTheirChildByTheDistanceFromTheCentre)
{
    m_pkScene->SetTreeSwitchDistance(1000.0f);
    // The centre shares z = 1 with the switch nodes, so the distance to each node is exactly its
    // fX. It also keeps the centre off the origin, where the sphere test would be off.
    m_pkCuller->SetCullingCentre(NiVector3(0.0f, 0.0f, 1.0f));
    // The sphere reaches far past the farthest node at 5000, so it never culls a node and only the
    // switching is tested.
    m_pkCuller->SetCullingDistance(50000.0f);
    m_pkCuller->SetSwitchNodeLOD(true);

    // Each call overwrites pkNear and pkFar, so they refer to the children of the node made last;
    // pkFar is null for a node with a single child.
    auto MakeSwitch = [](float fX, bool bTwo, NiTriShape*& pkNear, NiTriShape*& pkFar)
    {
        NiRefPtr<NiSwitchNode> spSwitch = new NiSwitchNode;
        pkNear = MakeTriangle(NiVector3::ZERO, 1.0f, true);
        spSwitch->AddChildNode(pkNear);
        pkFar = nullptr;
        if (bTwo)
        {
            pkFar = MakeTriangle(NiVector3::ZERO, 1.0f, true);
            spSwitch->AddChildNode(pkFar);
        }
        spSwitch->SetTranslate(NiVector3(fX, 0.0f, 1.0f));
        spSwitch->SetIndex(0);
        spSwitch->Update(0.0f);
        spSwitch->RebuildPropertyState();
        return spSwitch;
    };

    NiTriShape* pkNear = nullptr;
    NiTriShape* pkFar = nullptr;
    // Exactly at the switch distance: the far child, into list 2.
    NiRefPtr<NiSwitchNode> spAt = MakeSwitch(1000.0f, true, pkNear, pkFar);
    Cull(spAt);
    EXPECT_EQ(spAt->GetIndex(), 1);
    ASSERT_EQ(m_akLists[2].GetCount(), 1u);
    EXPECT_EQ(m_akLists[2].GetAt(0), pkFar);
    EXPECT_EQ(m_akLists[1].GetCount(), 0u);

    // Nearer: the near child, into list 1.
    NiRefPtr<NiSwitchNode> spNear = MakeSwitch(999.0f, true, pkNear, pkFar);
    // Starting from the far child proves that the culler itself sets the index back to 0.
    spNear->SetIndex(1);
    Cull(spNear);
    EXPECT_EQ(spNear->GetIndex(), 0);
    ASSERT_EQ(m_akLists[1].GetCount(), 1u);
    EXPECT_EQ(m_akLists[1].GetAt(0), pkNear);

    // One child slot keeps its child when far, which goes to list 2.
    NiRefPtr<NiSwitchNode> spSingle = MakeSwitch(5000.0f, false, pkNear, pkFar);
    // The index stays 0 because there is no second child, yet the geometry goes to list 2: the
    // list follows the distance, not the child's index.
    Cull(spSingle);
    EXPECT_EQ(spSingle->GetIndex(), 0);
    ASSERT_EQ(m_akLists[2].GetCount(), 1u);
    EXPECT_EQ(m_akLists[2].GetAt(0), pkNear);

    // Without the tree switch the node keeps its index; without the sphere test too.
    m_pkCuller->SetSwitchNodeLOD(false);
    NiRefPtr<NiSwitchNode> spOff = MakeSwitch(5000.0f, true, pkNear, pkFar);
    Cull(spOff);
    EXPECT_EQ(spOff->GetIndex(), 0);
    // With switching on again, the zero distance alone must be what keeps the index at 0.
    m_pkCuller->SetSwitchNodeLOD(true);
    m_pkCuller->SetCullingDistance(0.0f);
    Cull(spOff);
    EXPECT_EQ(spOff->GetIndex(), 0);
}

TEST_F(CAppSceneCullerTest, GeometryGoesToTheListOfItsAlphaAndMarkedGeometryNever)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiTriShape* pkOpaque = MakeTriangle(NiVector3(10.0f, 0.0f, 0.0f));
    NiTriShape* pkBlended = MakeTriangle(NiVector3(10.0f, 0.0f, 0.0f), 1.0f, true);
    NiTriShape* pkTested = MakeTriangle(NiVector3(10.0f, 0.0f, 0.0f), 1.0f, false, true);
    NiTriShape* pkBlocked = MakeTriangle(NiVector3(10.0f, 0.0f, 0.0f), 1.0f, true);
    // The shape is blended just like pkBlended, so it would reach list 1 if it did not carry this
    // marker.
    pkBlocked->AddExtraData("TCameraBlocked", new NiStringExtraData(""));
    NiTriShape* pkShadow = MakeTriangle(NiVector3(10.0f, 0.0f, 0.0f));
    pkShadow->AddExtraData("CircleShadow", new NiStringExtraData(""));
    for (NiAVObject* pkChild :
         {static_cast<NiAVObject*>(pkOpaque), static_cast<NiAVObject*>(pkBlended), static_cast<NiAVObject*>(pkTested),
          static_cast<NiAVObject*>(pkBlocked), static_cast<NiAVObject*>(pkShadow)})
        spRoot->AddChildNode(pkChild);
    spRoot->Update(0.0f);
    spRoot->RebuildPropertyState();

    Cull(spRoot);
    ASSERT_EQ(m_akLists[0].GetCount(), 2u); // the opaque one and the disc outside the actor pass
    EXPECT_EQ(m_akLists[0].GetAt(0), pkOpaque);
    ASSERT_EQ(m_akLists[1].GetCount(), 2u);
    EXPECT_EQ(m_akLists[1].GetAt(0), pkBlended);
    // Alpha-tested geometry shares list 1 with blended geometry, and the list keeps the order of
    // the children.
    EXPECT_EQ(m_akLists[1].GetAt(1), pkTested);

    // In the actor pass the disc goes to the shadow manager when blob shadows are on, else nowhere.
    CAppShadowManager* pkShadows = CAppShadowManager::GetInstance();
    for (bool bBlob : {false, true})
    {
        pkShadows->SetTechnique(bBlob ? 1 : 0);
        pkShadows->GetBlobShadowDiscs().RemoveAll();
        m_pkCuller->SetActorPass(true);
        // Calling this instead of Cull leaves the lists as they are. Two entries are already in
        // list 0 and the opaque child makes three; a disc treated as ordinary geometry would make
        // four.
        m_pkCuller->ProcessChildren(m_spCamera, spRoot, m_akLists);
        m_pkCuller->SetActorPass(false);
        EXPECT_EQ(m_akLists[0].GetCount(), 3u); // the earlier two stay, the opaque one is added
        EXPECT_EQ(pkShadows->GetBlobShadowDiscs().GetCount(), bBlob ? 1u : 0u);
        for (NiVisibleArray& kList : m_akLists)
            kList.RemoveAll();
        // Restores the two entries that the first Cull left, so both rounds start from the same
        // count.
        m_akLists[0].Add(pkOpaque);
        m_akLists[0].Add(pkShadow);
    }
}

TEST_F(CAppSceneCullerTest, OccludersHideWhatLiesBehindThemWhenTheOcclusionSwitchIsOn)
{
    // The pointer is not kept: the manager is reached through its class and must be destroyed at
    // the end of the test, or it would still exist for the next one.
    new CAppDevDataControlManager;
    // A 40 x 40 wall in the plane x = 50 facing the camera (normal -x): corner A, edges along +z and +y. Its
    // shadow at x = 200 spans -80 to 80.
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * 4));
    pkVertices[0] = NiVector3(50.0f, -20.0f, -20.0f);
    pkVertices[1] = NiVector3(50.0f, -20.0f, 20.0f);
    pkVertices[2] = NiVector3(50.0f, 20.0f, -20.0f);
    pkVertices[3] = NiVector3(50.0f, 20.0f, 20.0f);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 6));
    // Both triangles wind the same way. For the first, the edges (0, 0, 40) and (0, 40, 0) have
    // the cross product (-1600, 0, 0), which points along -x towards the camera.
    const std::uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
    std::copy(ausList, ausList + 6, pusList);
    NiRefPtr<NiTriShape> spWall = new NiTriShape(4, pkVertices, nullptr, nullptr, nullptr, 0, 0, 2, pusList);
    spWall->Update(0.0f);
    m_pkCuller->BuildOccluders(spWall);
    ASSERT_EQ(m_pkCuller->GetOccluderCount(), 1u);

    NiRefPtr<NiNode> spRoot = new NiNode;
    // At x = 200 the wall's half size of 20 grows by 200 / 50 = 4 to 80. The first shape lies in
    // the middle of that shadow, the second at z = 150 is outside it, and the third stands in
    // front of the wall.
    NiTriShape* pkHidden = MakeTriangle(NiVector3(200.0f, 0.0f, 0.0f));
    NiTriShape* pkBeside = MakeTriangle(NiVector3(200.0f, 0.0f, 150.0f));
    NiTriShape* pkFront = MakeTriangle(NiVector3(30.0f, 0.0f, 0.0f));
    spRoot->AddChildNode(pkHidden);
    spRoot->AddChildNode(pkBeside);
    spRoot->AddChildNode(pkFront);
    spRoot->Update(0.0f);
    spRoot->RebuildPropertyState();

    // Runs before Cull and with the same camera, since what the wall hides depends on the
    // viewpoint.
    m_pkCuller->UpdateOccluders(m_spCamera);
    EXPECT_TRUE(m_pkCuller->AreOccludersActive());
    Cull(spRoot);
    std::vector<const NiGeometry*> kListed;
    for (std::uint32_t i = 0; i < m_akLists[0].GetCount(); i++)
        kListed.push_back(m_akLists[0].GetAt(i));
    EXPECT_EQ(kListed, (std::vector<const NiGeometry*>{pkBeside, pkFront}));
    EXPECT_EQ(m_pkCuller->GetOccludedCount(), 1u);

    // Switched off (the sky pass does that), nothing is hidden.
    m_pkCuller->SetOccludersActive(false);
    Cull(spRoot);
    EXPECT_EQ(m_akLists[0].GetCount(), 3u);
    CAppDevDataControlManager::DestroyInstance();
}
