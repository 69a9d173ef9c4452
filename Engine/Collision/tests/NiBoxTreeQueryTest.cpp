// Tree-against-tree tests and contact searches of triangle box trees, their callbacks, and ray picking.
#include "CollisionPairFixtures.h"
#include "NiCollisionData.h"
#include "NiNode.h"
#include "NiRayPicker.h"
#include "NiTriangleBoxTree.h"
#include "PickTestScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// A triangle mesh with its own world vertices, a box tree over them and an owner node placing it.
struct TreeMesh
{
    // kVertices is moved into m_kModel, and m_kWorld is then copied from m_kModel rather than from
    // the emptied parameter.
    TreeMesh(std::vector<NiVector3> kVertices, std::vector<std::uint16_t> kIndices, const NiVector3& kPlace = {0, 0, 0})
        : m_kModel(std::move(kVertices)), m_kWorld(m_kModel), m_kIndices(std::move(kIndices)), m_spOwner(new NiNode)
    {
        // The owner only translates, so adding kPlace gives the same world positions as its
        // transform. The two must agree: boxes are placed by the owner, while triangle contacts
        // read these vertices.
        for (NiVector3& kVertex : m_kWorld)
            kVertex += kPlace;
        m_spOwner->SetTranslate(kPlace);
        m_spOwner->Update(0.0f);
        m_spTree = std::make_unique<NiTriangleBoxTree>(static_cast<std::uint16_t>(m_kIndices.size() / 3),
                                                       m_kIndices.data(), m_kModel.data(), m_kWorld.data(), 1);
        // Nodes start at stamp 0, so a tree stamp of 1 marks their world boxes as out of date.
        m_spTree->m_iStamp = 1; // world boxes come from the owner on the first query
        // With a span of 1, a velocity equals the distance moved during a query and contact times
        // run from 0 to 1.
        m_spTree->m_fTimeSpan = 1.0f;
    }
    NiTriangleBoxTree* operator->() { return m_spTree.get(); }

    // The order of the members matters: m_kWorld is initialised from m_kModel, and the tree,
    // declared last, is destroyed before the vertices its triangles point into.
    std::vector<NiVector3> m_kModel, m_kWorld;
    std::vector<std::uint16_t> m_kIndices;
    NiRefPtr<NiNode> m_spOwner;
    std::unique_ptr<NiTriangleBoxTree> m_spTree;
};

// An n x n grid of squares (two triangles each) of side 1 in the plane z = 0, from (0, 0).
TreeMesh Grid(int n, const NiVector3& kPlace)
{
    // For n = 2 this makes 9 vertices and 8 triangles. The triangle count is passed on as 16 bits,
    // so n may be at most 181 (2 * 181 * 181 = 65522).
    std::vector<NiVector3> kVertices;
    std::vector<std::uint16_t> kIndices;
    for (int y = 0; y <= n; y++)
        for (int x = 0; x <= n; x++)
            kVertices.emplace_back(static_cast<float>(x), static_cast<float>(y), 0.0f);
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++)
        {
            // i is the square's lower left corner and j the one above it. For n = 2, x = 1, y = 0:
            // i = 1, j = 4, giving triangles (1, 2, 4) and (2, 5, 4), both counterclockwise seen
            // from +z.
            const auto i = static_cast<std::uint16_t>(y * (n + 1) + x);
            const auto j = static_cast<std::uint16_t>(i + n + 1);
            kIndices.insert(kIndices.end(), {i, static_cast<std::uint16_t>(i + 1), j, static_cast<std::uint16_t>(i + 1),
                                             static_cast<std::uint16_t>(j + 1), j});
        }
    return TreeMesh(kVertices, kIndices, kPlace);
}

// The same grid standing in the plane x = 0 (its y along y, its x along z), centred on z = 0.
TreeMesh Wall(int n, const NiVector3& kPlace)
{
    TreeMesh kFlat = Grid(n, NiVector3::ZERO);
    std::vector<NiVector3> kVertices;
    // For n = 2 the grid's x of 0 to 2 becomes z of -1 to 1, so the wall reaches equally far above
    // and below z = 0. The vertex order is unchanged, which is why the flat grid's indices can be
    // reused.
    for (const NiVector3& kVertex : kFlat.m_kModel)
        kVertices.emplace_back(0.0f, kVertex.y, kVertex.x - 0.5f * n);
    return TreeMesh(kVertices, kFlat.m_kIndices, kPlace);
}

// The callbacks are plain functions without a context argument, so a test sets their answers and
// reads what they saw through one shared log.
struct CallbackLog
{
    int iCalls = 0;
    std::int32_t iAnswerA = 0, iAnswerB = 0;
    std::vector<NiBoxTreeContact> kContacts;
    NiAVObject* pkObjectA = nullptr;
    NiAVObject* pkSeenByB = nullptr;
};
CallbackLog s_kLog;

std::int32_t CallbackA(NiBoxTreeContact* pkContact)
{
    s_kLog.iCalls++;
    // The record is copied so that a test can still read it once the search has returned.
    s_kLog.kContacts.push_back(*pkContact);
    return s_kLog.iAnswerA;
}

// Leaves iCalls alone, so that counter stands for A's calls only, even when both callbacks are
// set.
std::int32_t CallbackB(NiBoxTreeContact* pkContact)
{
    s_kLog.pkSeenByB = pkContact->m_pkObjectA;
    return s_kLog.iAnswerB;
}
} // namespace

class NiBoxTreeQueryTest : public ::testing::Test
{
protected:
    // The log outlives a single test, so answers and contacts from the previous one must be
    // dropped here.
    void SetUp() override { s_kLog = CallbackLog(); }

    // Collision data on both owners with the callbacks (B's only when asked).
    void Listen(TreeMesh& kA, TreeMesh& kB, bool bCallbackB)
    {
        (new NiCollisionData(kA.m_spOwner))->m_pfnContactCallback = &CallbackA;
        // The search is handed only the owners, so the callbacks have to be reachable through the
        // collision data created on them.
        auto* pkDataB = new NiCollisionData(kB.m_spOwner);
        pkDataB->m_pfnContactCallback = bCallbackB ? &CallbackB : nullptr;
    }

    std::int32_t Search(TreeMesh& kA, TreeMesh& kB, std::int32_t iDepthA, std::int32_t iDepthB, bool& bFound)
    {
        // Cleared first, so a true left over from an earlier search cannot pass for a new hit.
        bFound = false;
        return kA->FindTreeContacts(kB.m_spTree.get(), kA.m_spOwner, kB.m_spOwner, kA.m_spOwner, kB.m_spOwner, iDepthA,
                                    iDepthB, bFound);
    }
};

TEST_F(NiBoxTreeQueryTest, RootBoxesApartStopAtTheRoots)
{
    TreeMesh kA = Grid(2, NiVector3::ZERO);
    TreeMesh kB = Grid(2, NiVector3(0, 0, 5));
    Listen(kA, kB, true);
    EXPECT_FALSE(kA->TestTree(kB.m_spTree.get(), kA.m_spOwner, kB.m_spOwner, -1, -1));
    bool bFound = true;
    EXPECT_EQ(Search(kA, kB, -1, -1, bFound), 0);
    EXPECT_FALSE(bFound);
    EXPECT_EQ(s_kLog.iCalls, 0);
    // The roots took the new stamp and the owners' placement; no child was reached.
    EXPECT_EQ(kA->GetRoot()->m_iStamp, 1);
    EXPECT_EQ(kB->GetRoot()->m_iStamp, 1);
    EXPECT_NEAR(kB->GetRoot()->m_kWorldBox.m_kCenter.z, 5.0f, 1e-5f);
    // A child still at stamp 0 shows that the query ended at the root pair and placed no box below
    // it.
    EXPECT_EQ(kA->GetRoot()->m_pkLeft->m_iStamp, 0);
    EXPECT_EQ(kB->GetRoot()->m_pkLeft->m_iStamp, 0);

    // Moving towards each other over the time span, they meet.
    kB->m_kVelocity = NiVector3(0, 0, -6);
    EXPECT_TRUE(kA->TestTree(kB.m_spTree.get(), kA.m_spOwner, kB.m_spOwner, -1, -1));
    EXPECT_GT(Search(kA, kB, 0, 0, bFound), -1);
    ASSERT_TRUE(bFound);
    EXPECT_NEAR(s_kLog.kContacts.back().m_fTime, 5.0f / 6.0f, 1e-4f);
}

TEST_F(NiBoxTreeQueryTest, DepthsDecideBetweenBoxAndTriangleContacts)
{
    TreeMesh kA = Grid(2, NiVector3::ZERO);
    TreeMesh kB = Wall(2, NiVector3(1.0f, 0.0f, 0.0f)); // crosses A along x = 1
    Listen(kA, kB, false);
    bool bFound = false;
    // Depth 0 on both sides settles the answer at the root boxes: one contact, without triangles.
    // Depth -1, used further down, goes on to the leaves and reports triangle pairs.
    EXPECT_TRUE(kA->TestTree(kB.m_spTree.get(), kA.m_spOwner, kB.m_spOwner, 0, 0));
    EXPECT_EQ(Search(kA, kB, 0, 0, bFound), 0);
    ASSERT_TRUE(bFound);
    ASSERT_EQ(s_kLog.iCalls, 1);
    const NiBoxTreeContact& kBox = s_kLog.kContacts[0];
    EXPECT_EQ(kBox.m_fTime, 0.0f);
    // Boxes that overlap from the start have no moment of first touch, so the contact is time 0 at
    // the point halfway between the two centres.
    EXPECT_TRUE(VectorNear(
        kBox.m_kPoint, (kA->GetRoot()->m_kWorldBox.m_kCenter + kB->GetRoot()->m_kWorldBox.m_kCenter) * 0.5f, 1e-6f));
    EXPECT_EQ(kBox.m_pkTriangleA, nullptr);
    EXPECT_EQ(kBox.m_pkOwnerB, kB.m_spOwner.Get());

    // Emptied so that the count and the loop below see only the triangle contacts, not the box
    // contact before them.
    s_kLog = CallbackLog();
    EXPECT_EQ(Search(kA, kB, -1, -1, bFound), 0);
    // The wall cuts several of A's triangles, and the default answer of 0 lets the search continue
    // past the first pair.
    ASSERT_GT(s_kLog.iCalls, 1);
    for (const NiBoxTreeContact& kContact : s_kLog.kContacts)
    {
        ASSERT_NE(kContact.m_pkTriangleA, nullptr);
        ASSERT_NE(kContact.m_pkTriangleB, nullptr);
        EXPECT_EQ(kContact.m_fTime, 0.0f);
        EXPECT_NEAR(kContact.m_kPoint.x, 1.0f, 1e-5f); // on the line where the meshes cross
        EXPECT_NEAR(kContact.m_kPoint.z, 0.0f, 1e-5f);
        // The triangle pointers lead into the meshes' world vertices.
        EXPECT_GE(kContact.m_pkTriangleA[0], kA.m_kWorld.data());
        EXPECT_LT(kContact.m_pkTriangleA[0], kA.m_kWorld.data() + kA.m_kWorld.size());
    }
    // A tree against itself: nothing.
    EXPECT_FALSE(kA->TestTree(kA.m_spTree.get(), kA.m_spOwner, kA.m_spOwner, -1, -1));
    EXPECT_EQ(
        kA->FindTreeContacts(kA.m_spTree.get(), kA.m_spOwner, kA.m_spOwner, kA.m_spOwner, kA.m_spOwner, -1, -1, bFound),
        0);
}

TEST_F(NiBoxTreeQueryTest, CallbacksDecideWhenTheSearchStops)
{
    TreeMesh kA = Grid(2, NiVector3::ZERO);
    TreeMesh kB = Wall(2, NiVector3(1.0f, 0.0f, 0.0f));
    Listen(kA, kB, true);
    bool bFound = false;
    struct Case
    {
        std::int32_t iA, iB, iResult;
        bool bOneCall;
    };
    // A nonzero answer from either side ends the search after one contact, and the larger answer
    // is returned: 1 and 2 give 2 in either order. With 0 from both, the search runs through the
    // remaining pairs.
    for (const Case& kCase : {Case{0, 0, 0, false}, Case{1, 0, 1, true}, Case{0, 1, 1, true}, Case{2, 0, 2, true},
                              Case{1, 2, 2, true}, Case{2, 1, 2, true}})
    {
        s_kLog = CallbackLog();
        s_kLog.iAnswerA = kCase.iA;
        s_kLog.iAnswerB = kCase.iB;
        EXPECT_EQ(Search(kA, kB, -1, -1, bFound), kCase.iResult) << kCase.iA << kCase.iB;
        EXPECT_EQ(s_kLog.iCalls == 1, kCase.bOneCall) << kCase.iA << kCase.iB;
        // B's callback sees the record from its side.
        EXPECT_EQ(s_kLog.pkSeenByB, kB.m_spOwner.Get());
    }
}

TEST_F(NiBoxTreeQueryTest, AnEdgeInATrianglesPlaneCrossingItMeetsAtTimeZero)
{
    // A stands in the plane y = 0.5 with its lower edge in B's plane, running from x = -1 to x =
    // 0.5. It enters B across the side x = 0, so the expected point is (0, 0.5, 0), not an end of
    // the edge.
    TreeMesh kA({NiVector3(-1, 0.5f, 0), NiVector3(0.5f, 0.5f, 0), NiVector3(0, 0.5f, 1)}, {0, 1, 2});
    TreeMesh kB({NiVector3(0, 0, 0), NiVector3(2, 0, 0), NiVector3(0, 2, 0)}, {0, 1, 2});
    Listen(kA, kB, false);
    bool bFound = false;
    EXPECT_EQ(Search(kA, kB, -1, -1, bFound), 0);
    ASSERT_EQ(s_kLog.iCalls, 1);
    EXPECT_EQ(s_kLog.kContacts[0].m_fTime, 0.0f);
    EXPECT_TRUE(VectorNear(s_kLog.kContacts[0].m_kPoint, NiVector3(0, 0.5f, 0), 1e-6f));

    // Lifted above the plane and falling onto it at 2: the lowest edge enters at half time.
    TreeMesh kHigh({NiVector3(0.2f, 0.5f, 1), NiVector3(0.8f, 0.5f, 1), NiVector3(0.5f, 0.5f, 2)}, {0, 1, 2});
    kHigh->m_kVelocity = NiVector3(0, 0, -2);
    Listen(kHigh, kB, false);
    s_kLog = CallbackLog();
    EXPECT_EQ(Search(kHigh, kB, -1, -1, bFound), 0);
    ASSERT_EQ(s_kLog.iCalls, 1);
    EXPECT_NEAR(s_kLog.kContacts[0].m_fTime, 0.5f, 1e-6f);
    EXPECT_NEAR(s_kLog.kContacts[0].m_kPoint.z, 0.0f, 1e-6f);
    EXPECT_NEAR(s_kLog.kContacts[0].m_kPoint.y, 0.5f, 1e-6f);
}

// The owner's world-transform update changes the tree's stamp, so the next query places the boxes anew.
TEST_F(NiBoxTreeQueryTest, WorldBoxesFollowTheOwnersTransform)
{
    NiRefPtr<NiTriShape> spShape = MakeFloorTriangle(0.0f, 0.0f, 0.0f);
    auto* pkData = new NiCollisionData(spShape);
    pkData->SetCollisionMode(NiCollisionData::USE_TRI);
    spShape->Update(0.0f);
    pkData->BuildBoxTree(1);
    NiTriangleBoxTree* pkTree = pkData->GetBoxTree();
    ASSERT_NE(pkTree, nullptr);
    TreeMesh kOther({NiVector3(-1, -1, 3), NiVector3(1, -1, 3), NiVector3(0, 1, 3)}, {0, 1, 2});
    const std::int32_t iStamp = pkTree->m_iStamp;
    // This query also places the boxes at the old position. If they were kept after the move, the
    // last query would wrongly answer false again.
    EXPECT_FALSE(pkTree->TestTree(kOther.m_spTree.get(), spShape, kOther.m_spOwner, -1, -1));
    spShape->SetTranslate(NiVector3(0, 0, 3));
    // The stamp is expected to change with this update, after which the shape lies at z = 3, in
    // the other triangle's plane.
    spShape->Update(0.0f);
    EXPECT_NE(pkTree->m_iStamp, iStamp);
    EXPECT_TRUE(pkTree->TestTree(kOther.m_spTree.get(), spShape, kOther.m_spOwner, -1, -1));
}

TEST(NiBoxTreeRayTest, RaysAgainstBoxes)
{
    const NiOrientedBox kBox = MakeBox({0, 0, 0}, {1, 2, 3}).GetBox();
    struct Case
    {
        const char* pcName;
        NiVector3 kOrigin, kDirection;
        bool bHit;
    };
    // The box spans 1, 2 and 3 to either side of the origin. The ray at y = 2.5 therefore misses,
    // while the one at y = 2, z = 3 runs exactly along the limits and must count as a hit.
    const Case akCases[] = {
        {"from inside", {0.5f, 0.5f, 0.5f}, {0, 0, 1}, true},
        {"towards it", {5, 0, 0}, {-1, 0, 0}, true},
        {"pointing away", {5, 0, 0}, {1, 0, 0}, false},
        {"parallel, outside a slab", {5, 0, 0}, {0, 1, 0}, false},
        {"parallel, inside the slabs", {0, 0, -9}, {0, 0, 1}, true},
        {"passing beside", {5, 2.5f, 0}, {-1, 0, 0}, false},
        {"through an edge", {5, 2, 3}, {-1, 0, 0}, true},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(kBox.TestRay(kCase.kOrigin, kCase.kDirection), kCase.bHit) << kCase.pcName;
}

TEST(NiBoxTreeRayTest, PickRayCollectsEveryHitInTreeOrder)
{
    // Two stacked triangles under a vertical ray; both are hit.
    TreeMesh kMesh({NiVector3(0, 0, 0), NiVector3(2, 0, 0), NiVector3(0, 2, 0), NiVector3(0, 0, 1), NiVector3(2, 0, 1),
                    NiVector3(0, 2, 1)},
                   {0, 1, 2, 3, 4, 5});
    // The casts to leaves below depend on this: two triangles under a split root leave exactly one
    // on either side.
    ASSERT_FALSE(kMesh->GetRoot()->IsLeaf());
    NiRayPicker kPicker;
    kPicker.m_bFrontFacesOnly = false;
    kPicker.m_bWantNormal = true;
    bool bHit = false;
    // The ray comes down at (0.5, 0.5), inside both triangles since 0.5 + 0.5 < 2. From z = 5 the
    // hits lie at distances 5 and 4.
    EXPECT_EQ(kMesh->PickRay(NiVector3(0.5f, 0.5f, 5), NiVector3(0, 0, -1), kPicker, bHit, kMesh.m_spOwner, 1), 0);
    ASSERT_EQ(kPicker.m_kHits.GetHitsInUse(), 2u);
    const auto& kLeft = static_cast<const NiBoxTreeLeaf&>(*kMesh->GetRoot()->m_pkLeft);
    const auto& kRight = static_cast<const NiBoxTreeLeaf&>(*kMesh->GetRoot()->m_pkRight);
    // Hits follow the tree, left before right, not the distance. Which triangle went left is up to
    // the split, so the height is read from the leaf; any vertex will do, as a triangle's three
    // share one z.
    EXPECT_FLOAT_EQ(kPicker.m_kHits.GetAt(0)->m_kPoint.z, kLeft.m_apkVertex[0]->z);
    EXPECT_FLOAT_EQ(kPicker.m_kHits.GetAt(1)->m_kPoint.z, kRight.m_apkVertex[0]->z);
    EXPECT_FLOAT_EQ(kPicker.m_kHits.GetAt(0)->m_fDistance, 5.0f - kLeft.m_apkVertex[0]->z);
    EXPECT_EQ(kPicker.m_kHits.GetAt(0)->m_spObject, kMesh.m_spOwner.Get());
    EXPECT_EQ(kPicker.m_kHits.GetAt(1)->m_kNormal, NiVector3::UNIT_Z);

    // A ray beside the tree's box reaches no leaf.
    kPicker.ClearHits();
    kMesh->PickRay(NiVector3(5, 5, 5), NiVector3(0, 0, -1), kPicker, bHit, kMesh.m_spOwner, 1);
    EXPECT_EQ(kPicker.m_kHits.GetHitsInUse(), 0u);
}
