/*
 * Exercises the path-finding interface from mesh text to finished paths, using small floors whose
 * results can be worked out by hand. Most tests follow one route: mesh XML becomes a mesh, the
 * mesh is preprocessed for an agent shape, PositionNear turns coordinates into positions, and
 * those positions feed the path, line and agent calls. Preprocessing has to come before the
 * position lookups, because a mesh that loaded but was not built yields cell -1. The interface
 * hands out raw pointers that are given back with Release, so meshes from Load sit in a smart
 * pointer while shapes, paths, collisions and agents are released by hand.
 */
#include "PathFinding.h"
#include "PFMeshFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>

namespace
{

// Lets a unique_ptr give the mesh back through Release instead of delete. unique_ptr skips its
// deleter for a null pointer, so the call needs no null check.
struct MeshDeleter
{
    void operator()(IPFMesh* pkMesh) const { pkMesh->Release(); }
};
using MeshPtr = std::unique_ptr<IPFMesh, MeshDeleter>;

// Each call creates a new shape that the caller must release; only the coordinate table is shared
// between calls.
IPFShape* Shape90()
{
    // Eight x, y pairs, clockwise with y pointing up. The largest coordinate is 45 and each corner
    // lies sqrt(18*18 + 45*45) = 48.47 from the centre; the expected edges and lengths in the
    // tests below rest on these two figures.
    static const int32_t s_aiOctagon[16] = {18, 45, 45, 18, 45, -18, 18, -45, -18, -45, -45, -18, -45, 18, -18, 45};
    return PFGetRoot()->NewShape(8, s_aiOctagon);
}

// Returns a mesh ready for queries, or null when loading or either preprocess fails, so callers
// assert on the result before using it.
MeshPtr Load(const std::string& kXml, IPFShape* pkShape)
{
    IPFMesh* pkMesh = PFGetRoot()->LoadMeshFromBuffer("xml", kXml.data(), uint32_t(kXml.size()), nullptr);
    // The && keeps the order: the path-finding preprocess runs only after the collision one has
    // succeeded. A null mesh skips the block and comes back as an empty MeshPtr.
    if (pkMesh && !(pkMesh->GenerateCollisionPreprocessFor(pkShape, nullptr) &&
                    pkMesh->GeneratePathfindPreprocessFor(pkShape, nullptr)))
    {
        // No MeshPtr owns the mesh yet at this point, so it has to be released by hand.
        pkMesh->Release();
        return nullptr;
    }
    return MeshPtr(pkMesh);
}

// Gives each test its own octagon shape. GoogleTest constructs a new fixture object per test, so
// the member initializer runs every time and TearDown balances it.
class PathFindingTest : public ::testing::Test
{
protected:
    // Runs after the test body has returned, so MeshPtr locals have already released their meshes
    // when the shape goes.
    void TearDown() override { m_pkShape->Release(); }
    IPFShape* m_pkShape = Shape90();
};

TEST_F(PathFindingTest, ShapeKeepsClearanceAndRange)
{
    EXPECT_EQ(m_pkShape->GetHorizontalRange(), 45);
    // The clearance is the distance to the farthest corner, 48.47, and not the range of 45 along
    // an axis.
    EXPECT_NEAR(m_pkShape->GetClearance(), 48.5f, 0.05f);
    // Two points enclose no area, and no coordinates are given either; the refusal is a null
    // shape.
    EXPECT_EQ(PFGetRoot()->NewShape(2, nullptr), nullptr);
}

TEST_F(PathFindingTest, RefusesBrokenAndOversizedMeshes)
{
    // Three valid vertices with the indices 0 to 2, so c="3" in the cases below is the first index
    // past the end.
    const std::string kTriangle =
        "<v x=\"0\" y=\"0\" z=\"0\"/><v x=\"9\" y=\"0\" z=\"0\"/><v x=\"0\" y=\"9\" z=\"0\"/>";
    // Each entry pairs a label, printed when the expectation fails, with text the loader must turn
    // down by returning null.
    const struct
    {
        const char* pcWhat;
        std::string kXml;
    } akCases[] = {
        {"not xml", "<mesh><v"},
        {"other root", "<ground/>"},
        {"no triangles", "<mesh>" + kTriangle + "</mesh>"},
        {"index out of range", "<mesh>" + kTriangle + "<t a=\"0\" b=\"1\" c=\"3\"/></mesh>"},
        {"negative index", "<mesh>" + kTriangle + "<t a=\"-1\" b=\"1\" c=\"2\"/></mesh>"},
        {"missing attribute", "<mesh>" + kTriangle + "<t a=\"0\" b=\"1\"/></mesh>"},
        {"text for a number", "<mesh><v x=\"a\" y=\"0\" z=\"0\"/></mesh>"},
        {"value out of range", "<mesh>" + kTriangle + "<t a=\"0\" b=\"1\" c=\"2\" value=\"63\"/></mesh>"},
        {"unknown element", "<mesh>" + kTriangle + "<q/><t a=\"0\" b=\"1\" c=\"2\"/></mesh>"},
        {"coordinate beyond the limit", "<mesh><v x=\"99999999\" y=\"0\" z=\"0\"/></mesh>"},
    };
    for (const auto& kCase : akCases)
        EXPECT_EQ(PFGetRoot()->LoadMeshFromBuffer("xml", kCase.kXml.data(), uint32_t(kCase.kXml.size()), nullptr),
                  nullptr)
            << kCase.pcWhat;
    const std::string kSquare = PFFixtureXml("square");
    // The text itself is a valid mesh; only the format name differs from the loads that succeed,
    // so the name alone must cause the refusal.
    EXPECT_EQ(PFGetRoot()->LoadMeshFromBuffer("bin", kSquare.data(), uint32_t(kSquare.size()), nullptr), nullptr);
    // Larger than the tiled limit: loads, but cannot be built.
    const std::string kHuge = PFWriteMeshXml({{0, 0, 90000, 1000, 0}});
    IPFMesh* pkHuge = PFGetRoot()->LoadMeshFromBuffer("xml", kHuge.data(), uint32_t(kHuge.size()), nullptr);
    ASSERT_NE(pkHuge, nullptr);
    EXPECT_TRUE(pkHuge->GenerateCollisionPreprocessFor(m_pkShape, nullptr));
    EXPECT_FALSE(pkHuge->GeneratePathfindPreprocessFor(m_pkShape, nullptr));
    const int32_t aiOnHuge[3] = {500, 500, 0};
    // Without the path-finding preprocess there are no positions to find, even for a point that
    // lies on the floor.
    EXPECT_EQ(pkHuge->PositionNear(aiOnHuge, 0, 300).cell, -1);
    pkHuge->Release();
}

// Hostile files are refused quickly and say why: a deep document before the parser recurses into it, a mesh of two
// triangles spanning the largest tiled grid before any tile is rasterised.
TEST_F(PathFindingTest, DeepAndWideMeshesAreRefusedWithinASecond)
{
    // 60000 unclosed elements inside one another, closed again afterwards, so the text is well
    // formed and nesting depth is what gets it refused.
    std::string kDeep = "<mesh>";
    for (int i = 0; i < 60000; ++i)
        kDeep += "<v>";
    for (int i = 0; i < 60000; ++i)
        kDeep += "</v>";
    kDeep += "</mesh>";
    const std::string kWide = "<mesh><v x=\"0\" y=\"0\" z=\"0\"/><v x=\"81880\" y=\"0\" z=\"0\"/>"
                              "<v x=\"81880\" y=\"81880\" z=\"0\"/><v x=\"0\" y=\"81880\" z=\"0\"/>"
                              "<t a=\"0\" b=\"1\" c=\"2\"/><t a=\"0\" b=\"2\" c=\"3\"/></mesh>";

    // Started after both texts are built, so the limit covers loading and preprocessing but not
    // the string work.
    const auto kStart = std::chrono::steady_clock::now();
    EXPECT_EQ(PFGetRoot()->LoadMeshFromBuffer("xml", kDeep.data(), uint32_t(kDeep.size()), nullptr), nullptr);
    // Only part of the message is matched, which leaves the rest of its wording free to change.
    EXPECT_NE(std::string(PFGetLastError()).find("nests elements deeper"), std::string::npos) << PFGetLastError();
    IPFMesh* pkWide = PFGetRoot()->LoadMeshFromBuffer("xml", kWide.data(), uint32_t(kWide.size()), nullptr);
    ASSERT_NE(pkWide, nullptr);
    // A successful load must wipe the message left by the refused document before it.
    EXPECT_STREQ(PFGetLastError(), "");
    EXPECT_TRUE(pkWide->GenerateCollisionPreprocessFor(m_pkShape, nullptr));
    // The same mesh passes the collision preprocess just above, so the budget applies to the
    // path-finding step.
    EXPECT_FALSE(pkWide->GeneratePathfindPreprocessFor(m_pkShape, nullptr));
    EXPECT_NE(std::string(PFGetLastError()).find("beyond the build budget"), std::string::npos) << PFGetLastError();
    pkWide->Release();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count(), 1.0);

    // A mesh within the budget builds and clears the reason.
    EXPECT_TRUE(Load(PFFixtureXml("widemap"), m_pkShape));
    // The temporary mesh of the previous statement has already been released here, so the empty
    // text also shows that releasing leaves no message.
    EXPECT_STREQ(PFGetLastError(), "");
}

// PositionNear takes a point, then a horizontal and a vertical search range; cell -1 means that
// nothing was found within them.
TEST_F(PathFindingTest, PositionsHeightsAndValues)
{
    MeshPtr pkSquare = Load(PFFixtureXml("square"), m_pkShape);
    ASSERT_TRUE(pkSquare);
    const int32_t aiInside[3] = {500, 700, 0};
    PFPosition kInside = pkSquare->PositionNear(aiInside, 0, 300);
    EXPECT_EQ(kInside.x, 500);
    EXPECT_EQ(kInside.y, 700);
    EXPECT_NE(kInside.cell, -1);
    // Beside the mesh: nothing without a horizontal search, the eroded edge with one.
    const int32_t aiOutside[3] = {-200, 700, 0};
    EXPECT_EQ(pkSquare->PositionNear(aiOutside, 0, 300).cell, -1);
    const PFPosition kEdge = pkSquare->PositionNear(aiOutside, 300, 300);
    EXPECT_NE(kEdge.cell, -1);
    // The floor starts at x 0 and is eroded by the shape's clearance, giving about 50 with 12
    // units of slack. From x -200 that is 250 away, inside the range of 300.
    EXPECT_NEAR(kEdge.x, 50, 12);
    // Too far above: nothing within the vertical range.
    const int32_t aiAbove[3] = {500, 700, 400};
    EXPECT_EQ(pkSquare->PositionNear(aiAbove, 0, 300).cell, -1);
    // The floor is 400 below the point, out of reach for a range of 300 and within reach for 500.
    EXPECT_NE(pkSquare->PositionNear(aiAbove, 0, 500).cell, -1);

    MeshPtr pkBridge = Load(PFFixtureXml("bridge"), m_pkShape);
    ASSERT_TRUE(pkBridge);
    // Both floors, at 0 and 300, are within the vertical range of 400, so the nearer one must win.
    // From 250 the bridge is 50 away and the ground 250; from 60 the ground is 60 away and the
    // bridge 240.
    const int32_t aiNearBridge[3] = {1000, 1000, 250};
    const int32_t aiNearFloor[3] = {1000, 1000, 60};
    // Floors a whole number of height cells above the lowest vertex read their own heights, not a cell above.
    EXPECT_NEAR(pkBridge->HeightAtPosition(pkBridge->PositionNear(aiNearBridge, 0, 400)), 300.0f, 0.01f);
    EXPECT_NEAR(pkBridge->HeightAtPosition(pkBridge->PositionNear(aiNearFloor, 0, 400)), 0.0f, 0.01f);
    // The centre of the town's open square, which spans 2400 to 3600 on both axes, so no house is
    // near.
    const int32_t aiTownCentre[3] = {3000, 3000, 0};
    MeshPtr pkTown = Load(PFFixtureXml("town"), m_pkShape);
    ASSERT_TRUE(pkTown);
    const PFPosition kOnTown = pkTown->PositionNear(aiTownCentre, 200, 300);
    ASSERT_NE(kOnTown.cell, -1);
    EXPECT_NEAR(pkTown->HeightAtPosition(kOnTown), 0.0f, 0.01f);
    MeshPtr pkRaised = Load(PFFixtureXml("floor500"), m_pkShape);
    ASSERT_TRUE(pkRaised);
    const int32_t aiOnRaised[3] = {1000, 1000, 500};
    EXPECT_NEAR(pkRaised->HeightAtPosition(pkRaised->PositionNear(aiOnRaised, 0, 300)), 500.0f, 0.01f);

    MeshPtr pkValues = Load(PFFixtureXml("values"), m_pkShape);
    ASSERT_TRUE(pkValues);
    // Listed in the order of the fixture's rectangles, so the index of a point is also the value
    // expected there.
    const int32_t aiQuarters[4][3] = {{400, 400, 0}, {1600, 400, 0}, {400, 1600, 0}, {1600, 1600, 0}};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(pkValues->GetSurfaceType(pkValues->PositionNear(aiQuarters[i], 0, 300)), i);
}

// The wall at x 950 to 1050 separates the two points, and its only gap is at y 1500 to 1800, so
// the path must detour while the straight line must hit.
TEST_F(PathFindingTest, PathsAndLineTests)
{
    MeshPtr pkMesh = Load(PFFixtureXml("walledroom"), m_pkShape);
    ASSERT_TRUE(pkMesh);
    const int32_t aiFrom[3] = {300, 300, 0};
    const int32_t aiTo[3] = {1700, 300, 0};
    const PFPosition kFrom = pkMesh->PositionNear(aiFrom, 0, 300);
    const PFPosition kTo = pkMesh->PositionNear(aiTo, 0, 300);
    IPFPath* pkPath = pkMesh->FindShortestPath(m_pkShape, nullptr, kFrom, kTo);
    ASSERT_NE(pkPath, nullptr);
    EXPECT_EQ(pkPath->IsComplete(), 1);
    EXPECT_EQ(pkPath->GetPosition(0).x, 300);
    EXPECT_EQ(pkPath->GetPosition(pkPath->GetSize() - 1).x, 1700);
    // An index one past the end gives a position with cell -1 rather than a failure.
    EXPECT_EQ(pkPath->GetPosition(pkPath->GetSize()).cell, -1);
    pkPath->Release();

    // Straight through the wall: a collision short of x 900, on the left side.
    IPFCollision* pkCollision = pkMesh->FirstCollision(m_pkShape, nullptr, kFrom, 1700, 300);
    ASSERT_NE(pkCollision, nullptr);
    int32_t aiPoint[3] = {};
    pkCollision->GetCollidingLine(aiPoint);
    // The wall begins at 950 and the shape needs about 50 of clearance, so its centre stops near
    // 900.
    EXPECT_NEAR(aiPoint[0], 900, 12);
    EXPECT_EQ(aiPoint[1], 300);
    EXPECT_NE(aiPoint[2], -1);
    pkCollision->Release();
    // The target stays in the left room, short of 900, and a free line is reported as a null
    // collision.
    EXPECT_EQ(pkMesh->FirstCollision(m_pkShape, nullptr, kFrom, 800, 1000), nullptr);

    // Across water: a partial path only.
    MeshPtr pkIslands = Load(PFFixtureXml("islands"), m_pkShape);
    ASSERT_TRUE(pkIslands);
    const int32_t aiLeft[3] = {400, 400, 0};
    const int32_t aiRight[3] = {1600, 400, 0};
    IPFPath* pkPartial = pkIslands->FindShortestPath(m_pkShape, nullptr, pkIslands->PositionNear(aiLeft, 0, 300),
                                                     pkIslands->PositionNear(aiRight, 0, 300));
    ASSERT_NE(pkPartial, nullptr);
    // An unreachable goal still yields a path object, so callers must check IsComplete rather than
    // test for null, and must release it as usual.
    EXPECT_EQ(pkPartial->IsComplete(), 0);
    pkPartial->Release();
}

// A map wider than one grid is built as tiles: positions, values, heights, paths and line tests work across the
// tiles' edges as on one grid.
TEST_F(PathFindingTest, WideMapsAreTiled)
{
    MeshPtr pkMesh = Load(PFFixtureXml("widemap"), m_pkShape);
    ASSERT_TRUE(pkMesh);
    // Start and goal lie in the first and last of three fields. Both walls cross the straight line
    // at y 1500, and their gaps are on opposite sides of it.
    const int32_t aiStart[3] = {500, 1500, 0};
    const int32_t aiGoal[3] = {39500, 1500, 0};
    const int32_t aiValued[3] = {37000, 2000, 0};
    const PFPosition kStart = pkMesh->PositionNear(aiStart, 0, 300);
    const PFPosition kGoal = pkMesh->PositionNear(aiGoal, 0, 300);
    const PFPosition kValued = pkMesh->PositionNear(aiValued, 0, 300);
    ASSERT_NE(kStart.cell, -1);
    ASSERT_NE(kGoal.cell, -1);
    // Cells of different tiles differ and keep their polygons: value, height and agents.
    EXPECT_NE(kStart.cell, kGoal.cell);
    EXPECT_EQ(pkMesh->GetSurfaceType(kValued), 5);
    EXPECT_EQ(pkMesh->GetSurfaceType(kStart), 0);
    EXPECT_NEAR(pkMesh->HeightAtPosition(kGoal), 0.0f, 6.0f);
    IPFAgent* pkAgent = pkMesh->PlaceAgent(m_pkShape, kGoal);
    ASSERT_NE(pkAgent, nullptr);
    pkAgent->Release();
    // The eroded edge of the far tile is found from beside it.
    const int32_t aiBeyond[3] = {40200, 1500, 0};
    const PFPosition kEdge = pkMesh->PositionNear(aiBeyond, 300, 300);
    // The floor ends at x 40000, less about 50 of clearance. The point at 40200 is 250 from that
    // edge, within the range of 300.
    EXPECT_NEAR(kEdge.x, 39950, 12);

    // Straight along a field, across several tile edges: free.
    EXPECT_EQ(pkMesh->FirstCollision(m_pkShape, nullptr, kStart, 9000, 1500), nullptr);
    // Into the first wall: a collision short of it.
    IPFCollision* pkCollision = pkMesh->FirstCollision(m_pkShape, nullptr, kStart, 12000, 1500);
    ASSERT_NE(pkCollision, nullptr);
    int32_t aiPoint[3] = {};
    pkCollision->GetCollidingLine(aiPoint);
    // The wall starts at x 9950, again less about 50.
    EXPECT_NEAR(aiPoint[0], 9900, 12);
    pkCollision->Release();

    // Through both gaps: every segment is free, the ends are exact, the length is that of the shortest way with
    // clearance (around the gaps' eroded corners) within 2%.
    IPFPath* pkPath = pkMesh->FindShortestPath(m_pkShape, nullptr, kStart, kGoal);
    ASSERT_NE(pkPath, nullptr);
    EXPECT_EQ(pkPath->IsComplete(), 1);
    // Start, at least one turn at each of the two gaps, and the goal make four positions the
    // minimum.
    ASSERT_GE(pkPath->GetSize(), 4);
    EXPECT_EQ(pkPath->GetPosition(0).x, 500);
    EXPECT_EQ(pkPath->GetPosition(pkPath->GetSize() - 1).x, 39500);
    bool bGap1 = false, bGap2 = false;
    // Visits neighbouring pairs, so the condition stops one short of the last position.
    for (int32_t i = 0; i + 1 < pkPath->GetSize(); ++i)
    {
        const PFPosition kA = pkPath->GetPosition(i);
        const PFPosition kB = pkPath->GetPosition(i + 1);
        int32_t iCell = -1;
        EXPECT_FALSE(pkMesh->TestLineCollision(m_pkShape, nullptr, kA, kB.x, kB.y, iCell)) << "segment " << i;
        // Where the segment crosses a wall's middle, it is inside the gap.
        const auto CrossesAt = [&](double dX, double dLow, double dHigh)
        {
            // A positive product means both ends are on the same side of the wall's middle. Equal
            // x values are turned away as well, since the interpolation divides by their
            // difference.
            if ((kA.x - dX) * (kB.x - dX) > 0.0 || kA.x == kB.x)
                return false;
            // Interpolates y where the segment meets dX. From (9950, 2450) to (10050, 2450) with
            // dX 10000 this gives 2450, inside 2400 to 2800.
            const double dY = kA.y + (kB.y - kA.y) * (dX - kA.x) / double(kB.x - kA.x);
            return dY > dLow && dY < dHigh;
        };
        // One crossing segment is enough; |= keeps a hit when later segments, which do not cross
        // there, return false.
        bGap1 |= CrossesAt(10000.0, 2400.0, 2800.0);
        bGap2 |= CrossesAt(30000.0, 200.0, 600.0);
    }
    EXPECT_TRUE(bGap1);
    EXPECT_TRUE(bGap2);
    const auto Distance = [](double dX0, double dY0, double dX1, double dY1)
    { return std::hypot(dX1 - dX0, dY1 - dY0); };
    // The corners are the gap edges moved inwards by the clearance: 2400 + 48.5 = 2448.5 and 600 -
    // 48.5 = 551.5, with 100 straight through each wall. The sum is about 39185, so the tolerance
    // is about 784.
    const double dShortest = Distance(500, 1500, 9950, 2448.5) + 100.0 + Distance(10050, 2448.5, 29950, 551.5) + 100.0 +
                             Distance(30050, 551.5, 39500, 1500);
    EXPECT_NEAR(double(pkPath->GetLength()), dShortest, 0.02 * dShortest);
    pkPath->Release();
}

// An agent must hold its own reference to the mesh, so that it still works after the creator has
// let go.
TEST_F(PathFindingTest, AgentsKeepTheirMeshAlive)
{
    MeshPtr pkMesh = Load(PFFixtureXml("square"), m_pkShape);
    ASSERT_TRUE(pkMesh);
    const int32_t aiPoint[3] = {500, 500, 0};
    IPFAgent* pkAgent = pkMesh->PlaceAgent(m_pkShape, pkMesh->PositionNear(aiPoint, 0, 300));
    ASSERT_NE(pkAgent, nullptr);
    // A default position that came from no lookup is refused with null.
    EXPECT_EQ(pkMesh->PlaceAgent(m_pkShape, PFPosition{}), nullptr);
    // Gives up the test's own reference; from here the mesh is reached only through the agent.
    pkMesh.reset();
    // The temporary array lives until the end of the full expression, long enough for the call
    // that reads it.
    const PFPosition kGoal = pkAgent->GetMesh()->PositionNear(std::array<int32_t, 3>{1500, 1500, 0}.data(), 0, 300);
    IPFPath* pkPath = pkAgent->FindShortestPathTo(nullptr, kGoal);
    ASSERT_NE(pkPath, nullptr);
    // Nothing stands between (500, 500) and (1500, 1500), so the path is its two ends and its
    // length is the diagonal, about 1414.2.
    EXPECT_EQ(pkPath->GetSize(), 2);
    EXPECT_NEAR(double(pkPath->GetLength()), 1000.0 * std::sqrt(2.0), 1.0);
    pkPath->Release();
    pkAgent->Release();
}

} // namespace
