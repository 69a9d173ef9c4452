/*
 * Checks the path engine wrapper against small generated meshes. A test loads a mesh by name,
 * turns world points into mesh positions, places an agent and then asks for lines, free points or
 * paths from where that agent stands. CountingMesh records the queries that reach the mesh, so the
 * widening searches can be checked step by step as well as by result. Agents and paths returned by
 * the engine are released by the caller. The last test covers what comes back without a mesh, an
 * agent or a readable file.
 */
#include "PathEngineTestSupport.h"

#include "CAppPakArchive.h"
#include "NiVector3.h"

#include <cmath>

namespace
{

using PathEngineTest = PathEngineFixture;

// Works on x and y alone, ignoring the cell. The first operand is cast before subtracting, so the
// difference is taken in double rather than in integers.
double Distance2D(const PFPosition& kA, const PFPosition& kB)
{
    return std::hypot(double(kA.x) - kB.x, double(kA.y) - kB.y);
}

TEST_F(PathEngineTest, PositionLookUpsWidenTheVerticalRange)
{
    ASSERT_TRUE(Load("square"));
    CountingMesh& kMesh = *m_kRoot.m_pkMesh;
    // Drops look-ups recorded so far, so the count below belongs to the one call that follows.
    kMesh.m_kNear.clear();
    EXPECT_EQ(m_upEngine->PositionNear(NiVector3(-5000, -5000, 0), 0).cell, -1);
    // A point far off the mesh uses up the whole search: vertical ranges from 300 to 9900 in steps
    // of 100 make (9900 - 300) / 100 + 1 = 97 look-ups.
    ASSERT_EQ(kMesh.m_kNear.size(), 97u);
    EXPECT_EQ(kMesh.m_kNear.front().iVertical, 300);
    EXPECT_EQ(kMesh.m_kNear.back().iVertical, 9900);
    EXPECT_EQ(m_upEngine->GetHeight(NiVector3(-5000, -5000, 0)), 0.0f);

    ASSERT_TRUE(Load("floor500"));
    // Fetched again because m_pkMesh now stands for the newly loaded mesh.
    CountingMesh& kHigh = *m_kRoot.m_pkMesh;
    const PFPosition kFloor = m_upEngine->PositionNear(NiVector3(1000, 1000, 0), 0);
    EXPECT_NE(kFloor.cell, -1);
    // The search ends at the first hit: a floor at 500 is out of reach from z 0 with 300 and is
    // found once the range has grown to 500.
    EXPECT_EQ(kHigh.m_kNear.back().iVertical, 500);
    EXPECT_NEAR(m_upEngine->GetHeight(NiVector3(1000, 1000, 0)), 500.0f, 6.0f);

    ASSERT_TRUE(Load("bridge"));
    // Both levels lie within the first range of 300, and the nearer one wins: from 250 the bridge
    // at 300 is 50 away and the ground 250; from 50 it is the other way round.
    EXPECT_NEAR(m_upEngine->GetHeight(NiVector3(1000, 1000, 250)), 300.0f, 6.0f);
    EXPECT_NEAR(m_upEngine->GetHeight(NiVector3(1000, 1000, 50)), 0.0f, 6.0f);

    // World points are truncated toward zero: -0.7 is 0, not -1.
    ASSERT_TRUE(Load("seaisland"));
    const PFPosition kOrigin = m_upEngine->PositionNear(NiVector3(-0.7f, -0.7f, -0.7f), 0);
    EXPECT_EQ(kOrigin.x, 0);
    EXPECT_EQ(kOrigin.y, 0);

    ASSERT_TRUE(Load("values"));
    EXPECT_EQ(m_upEngine->GetMeshValue(NiVector3(1600, 1600, 0)), 3);
    EXPECT_EQ(m_upEngine->GetMeshValue(NiVector3(1600, 400, 0)), 1);
}

TEST_F(PathEngineTest, AgentsShapesAndClosestFreePoints)
{
    // Every size uses the octagon of size 90.
    ASSERT_EQ(m_kRoot.m_kShapes.size(), 1u);
    // Eight x, y pairs whose outermost coordinates are 45, half of the size 90.
    EXPECT_EQ(m_kRoot.m_kShapes[0],
              (std::vector<int32_t>{18, 45, 45, 18, 45, -18, 18, -45, -18, -45, -45, -18, -45, 18, -18, 45}));
    for (int32_t iSize : {90, 120, 300})
        EXPECT_EQ(m_upEngine->GetShapeForSize(iSize), m_upEngine->GetShape()) << iSize;

    ASSERT_TRUE(Load("square"));
    CountingMesh& kMesh = *m_kRoot.m_pkMesh;
    kMesh.m_kNear.clear();
    EXPECT_EQ(m_upEngine->PlaceAgent(NiVector3(20000, 20000, 0), 90), nullptr);
    // Keeps one entry per run of equal horizontal ranges, since the same horizontal range is
    // looked up several times in a row.
    std::vector<int32_t> kHorizontal;
    for (const auto& kRanges : kMesh.m_kNear)
    {
        if (kHorizontal.empty() || kHorizontal.back() != kRanges.iHorizontal)
            kHorizontal.push_back(kRanges.iHorizontal);
    }
    // The horizontal range starts at 0, jumps to 300 and then grows by 100 up to 10000: 1 + 98 =
    // 99 different values.
    ASSERT_EQ(kHorizontal.size(), 99u);
    EXPECT_EQ(kHorizontal[0], 0);
    EXPECT_EQ(kHorizontal[1], 300);
    EXPECT_EQ(kHorizontal.back(), 10000);

    // Beside the mesh the agent lands on its edge.
    IPFAgent* pkAgent = m_upEngine->PlaceAgent(NiVector3(-100, 1000, 0), 90);
    ASSERT_NE(pkAgent, nullptr);
    // The edge is at x 0 and the agent keeps 50 from it, hence 50 with some tolerance.
    EXPECT_NEAR(pkAgent->GetPosition().x, 50, 12);
    EXPECT_TRUE(m_upEngine->MoveAgent(pkAgent, NiVector3(1000, 1000, 0)));
    EXPECT_EQ(pkAgent->GetPosition().x, 1000);
    // A refused move leaves the agent where it was, as the unchanged x of 1000 shows.
    EXPECT_FALSE(m_upEngine->MoveAgent(pkAgent, NiVector3(-1000, 1000, 0)));
    EXPECT_EQ(pkAgent->GetPosition().x, 1000);
    EXPECT_TRUE(m_upEngine->IsOnAgentMesh(pkAgent, NiVector3(500, 500, 0)));
    // The same x and y as above, but 2000 up: height counts too.
    EXPECT_FALSE(m_upEngine->IsOnAgentMesh(pkAgent, NiVector3(500, 500, 2000)));
    pkAgent->Release();

    NiVector3 kPoint(20, 1000, 0);
    // From x 20 the nearest free place near 50 is about 30 away, inside the limit of 40, and the
    // point is overwritten with it. From -300 the gap is about 350, so the call fails.
    EXPECT_TRUE(m_upEngine->FindClosestFree(kPoint, m_upEngine->GetShape(), 40));
    EXPECT_NEAR(kPoint.x, 50, 12);
    EXPECT_EQ(kMesh.m_kClosestDistances.back(), 40);
    NiVector3 kFar(-300, 1000, 0);
    EXPECT_FALSE(m_upEngine->FindClosestFree(kFar, m_upEngine->GetShape(), 40));
}

TEST_F(PathEngineTest, PointsAlongALine)
{
    ASSERT_TRUE(Load("walledroom"));
    IPFAgent* pkAgent = m_upEngine->PlaceAgent(NiVector3(800, 300, 0), 90);
    ASSERT_NE(pkAgent, nullptr);
    CountingMesh& kMesh = *m_kRoot.m_pkMesh;
    // 150 ahead is in the wall; the halved 75 is taken without another test.
    const NiVector3 kFree = m_upEngine->FindFreePointAlong(pkAgent, NiVector3(800, 300, 0), 1, 0, 150, 1);
    EXPECT_EQ(kMesh.m_iLineTests, 1);
    // 800 + 75: half of the distance asked for.
    EXPECT_FLOAT_EQ(kFree.x, 875.0f);
    const NiVector3 kOpen = m_upEngine->FindFreePointAlong(pkAgent, NiVector3(800, 300, 0), 0, 1, 500, 1);
    EXPECT_FLOAT_EQ(kOpen.y, 800.0f);

    // Shortened by eighths until the target has a position; the origin when no point along the line has one.
    const NiVector3 kValid = m_upEngine->FindValidPointAlong(pkAgent, NiVector3(800, 300, 0), 0, -1, 1000);
    EXPECT_LT(kValid.y, 300.0f);
    EXPECT_GT(kValid.y, -45.0f);
    // The origin is itself far off the mesh, so no shortening helps and the x comes back
    // unchanged.
    const NiVector3 kNone = m_upEngine->FindValidPointAlong(pkAgent, NiVector3(-5000, 300, 0), -1, 0, 1000);
    EXPECT_FLOAT_EQ(kNone.x, -5000.0f);

    NiVector3 kBlocking;
    EXPECT_FALSE(m_upEngine->IsLineFree(pkAgent, NiVector3(1700, 300, 0)));
    EXPECT_TRUE(m_upEngine->FindBlockingPoint(pkAgent, NiVector3(1700, 300, 0), kBlocking));
    // The wall begins at x 950 and the line stops 50 before it.
    EXPECT_NEAR(kBlocking.x, 900.0f, 12.0f);
    EXPECT_TRUE(m_upEngine->IsLineFree(pkAgent, NiVector3(500, 1000, 0)));
    EXPECT_FALSE(m_upEngine->FindBlockingPoint(pkAgent, NiVector3(500, 1000, 0), kBlocking));
    pkAgent->Release();
}

// Shortest lengths with the clearance of 50 the mesh keeps from every edge.
TEST_F(PathEngineTest, PathsOnGeneratedMeshes)
{
    // A mesh with start, goal and expected result. A dShortest of 0 marks a pair that has no path,
    // and kCorners holds the corners the path has to bend around.
    struct Case
    {
        const char* pcMesh;
        NiVector3 kFrom, kTo;
        double dShortest; // 0: no path
        std::vector<PFPosition> kCorners;
    };
    // Around a wall corner the path keeps 50 from it: tangents to the circle of radius 50 and the arc between.
    const double dWalled = 2 * (std::sqrt(650.0 * 650 + 1200.0 * 1200 - 2500) + 50 * 1.1111) + 100;
    // The corner at 1600, 400 is 1400 and 200 away from both ends along the axes. Each tangent is
    // the root of 1400² + 200² - 50², about 1413.3, and the arc adds 50 * 1.3579, about 67.9, for
    // roughly 2894.6 in all.
    const double dCorridor = 2 * std::sqrt(1400.0 * 1400 + 200.0 * 200 - 2500) + 50 * 1.3579;
    const Case akCases[] = {
        {"walledroom", {300, 300, 0}, {1700, 300, 0}, dWalled, {{950, 1500, 0}, {1050, 1500, 0}}},
        {"lcorridor", {200, 200, 0}, {1800, 1800, 0}, dCorridor, {{1600, 400, 0}}},
        {"narrowcorridor", {400, 400, 0}, {1600, 400, 0}, 0, {}},
        {"islands", {400, 400, 0}, {1600, 400, 0}, 0, {}},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcMesh);
        ASSERT_TRUE(Load(kCase.pcMesh));
        IPFAgent* pkAgent = m_upEngine->PlaceAgent(kCase.kFrom, 90);
        // The start is valid on the meshes without a path as well, so a null path there comes from
        // the route and not from the placing.
        ASSERT_NE(pkAgent, nullptr);
        IPFPath* pkPath = m_upEngine->FindPath(pkAgent, kCase.kTo, 1);
        // Gets the start as an argument instead of from the agent. As the agent was placed at that
        // same start, both searches must agree.
        IPFPath* pkBetween = m_upEngine->FindPathBetween(pkAgent, kCase.kFrom, kCase.kTo, 1);
        if (kCase.dShortest == 0)
        {
            EXPECT_EQ(pkPath, nullptr);
            EXPECT_EQ(pkBetween, nullptr);
            pkAgent->Release();
            continue;
        }
        ASSERT_NE(pkPath, nullptr);
        ASSERT_NE(pkBetween, nullptr);
        EXPECT_EQ(pkBetween->GetSize(), pkPath->GetSize());
        pkBetween->Release();
        const int32_t iSize = pkPath->GetSize();
        // The two end points plus at least one point for each expected corner.
        ASSERT_GE(iSize, int32_t(kCase.kCorners.size()) + 2);
        EXPECT_EQ(pkPath->GetPosition(0).x, int32_t(kCase.kFrom.x));
        EXPECT_EQ(pkPath->GetPosition(0).y, int32_t(kCase.kFrom.y));
        EXPECT_EQ(pkPath->GetPosition(iSize - 1).x, int32_t(kCase.kTo.x));
        EXPECT_EQ(pkPath->GetPosition(iSize - 1).y, int32_t(kCase.kTo.y));
        // The path bends only at the expected corners (an eroded corner is cut by a short edge), and at each.
        std::vector<bool> kReached(kCase.kCorners.size(), false);
        // Runs over the inner points only; the ends were compared exactly above.
        for (int32_t i = 1; i + 1 < iSize; ++i)
        {
            bool bNear = false;
            for (size_t j = 0; j < kCase.kCorners.size(); ++j)
            {
                // A point moved 50 out from a corner on both axes is about 70.7 away from it, so
                // 80 takes it in.
                if (Distance2D(pkPath->GetPosition(i), kCase.kCorners[j]) < 80.0)
                    bNear = kReached[j] = true;
            }
            EXPECT_TRUE(bNear) << "bend " << i << " at " << pkPath->GetPosition(i).x << ", "
                               << pkPath->GetPosition(i).y;
        }
        for (size_t j = 0; j < kCase.kCorners.size(); ++j)
            EXPECT_TRUE(kReached[j]) << "corner " << j;
        // Two percent of slack: about 58 on the corridor's 2894.6.
        EXPECT_NEAR(double(pkPath->GetLength()), kCase.dShortest, 0.02 * kCase.dShortest);
        // Every segment is free by the line test.
        for (int32_t i = 0; i + 1 < iSize; ++i)
        {
            const PFPosition kA = pkPath->GetPosition(i);
            const PFPosition kB = pkPath->GetPosition(i + 1);
            // IsLineFree tests from the agent's own position, so the agent must first stand at the
            // segment's start.
            EXPECT_TRUE(m_upEngine->MoveAgent(pkAgent, NiVector3(float(kA.x), float(kA.y), 0)));
            EXPECT_TRUE(m_upEngine->IsLineFree(pkAgent, NiVector3(float(kB.x), float(kB.y), 0)))
                << i << ": " << kA.x << "," << kA.y << " to " << kB.x << "," << kB.y;
        }
        pkPath->Release();
        // A path to where the agent stands has one point and is refused.
        EXPECT_TRUE(m_upEngine->MoveAgent(pkAgent, kCase.kFrom));
        EXPECT_EQ(m_upEngine->FindPath(pkAgent, kCase.kFrom, 1), nullptr);
        pkAgent->Release();
    }
}

// Pins the value each call gives when it cannot work: cell -1, height and mesh value 0, null for
// agents and paths, false for tests, and the unchanged origin for the two point searches.
TEST_F(PathEngineTest, FailureValuesWithoutMeshOrFile)
{
    EXPECT_FALSE(m_upEngine->LoadMesh(m_kFolder.Path("missing.xml").c_str()));
    EXPECT_EQ(m_upEngine->PositionNear(NiVector3(0, 0, 0), 0).cell, -1);
    EXPECT_EQ(m_upEngine->GetHeight(NiVector3(0, 0, 0)), 0.0f);
    EXPECT_EQ(m_upEngine->GetMeshValue(NiVector3(0, 0, 0)), 0);
    NiVector3 kPoint(1, 2, 3);
    EXPECT_FALSE(m_upEngine->FindClosestFree(kPoint, m_upEngine->GetShape(), 40));
    EXPECT_EQ(m_upEngine->PlaceAgent(kPoint, 90), nullptr);
    EXPECT_FALSE(m_upEngine->MoveAgent(nullptr, kPoint));
    EXPECT_EQ(m_upEngine->FindPath(nullptr, kPoint, 1), nullptr);
    EXPECT_EQ(m_upEngine->FindPathBetween(nullptr, kPoint, kPoint, 1), nullptr);
    EXPECT_FALSE(m_upEngine->IsLineFree(nullptr, kPoint));
    EXPECT_FALSE(m_upEngine->FindBlockingPoint(nullptr, kPoint, kPoint));
    EXPECT_FALSE(m_upEngine->IsOnAgentMesh(nullptr, kPoint));
    EXPECT_FLOAT_EQ(m_upEngine->FindFreePointAlong(nullptr, kPoint, 1, 0, 100, 1).x, 1.0f);
    EXPECT_FLOAT_EQ(m_upEngine->FindValidPointAlong(nullptr, kPoint, 1, 0, 100).x, 1.0f);
    EXPECT_EQ(CAppPathEngine::GetInstance(), m_upEngine.get());

    // A mesh beyond the layer's limits or with broken indices fails to load and leaves no mesh.
    const std::string kHuge = m_kFolder.Path("huge.xml");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // LoadMesh opens it.
    std::ofstream(kHuge) << PFWriteMeshXml({{0, 0, 90000, 1000, 0}});
    EXPECT_FALSE(m_upEngine->LoadMesh(kHuge.c_str()));
    EXPECT_EQ(m_upEngine->GetMesh(), nullptr);
    EXPECT_EQ(m_upEngine->GetFirstContext(), nullptr);
    // A file of 60,000 nested elements is refused before the XML parser recurses into it.
    const std::string kDeep = m_kFolder.Path("deep.xml");
    {
        // The inner block closes this stream before the load below reads the file.
        std::ofstream kOut(kDeep);
        kOut << "<mesh>";
        for (int i = 0; i < 60000; ++i)
            kOut << "<t>";
        for (int i = 0; i < 60000; ++i)
            kOut << "</t>";
        kOut << "</mesh>";
    }
    EXPECT_FALSE(m_upEngine->LoadMesh(kDeep.c_str()));
    EXPECT_EQ(m_upEngine->GetMesh(), nullptr);

    // In pack mode a mesh that exists only as a loose file is not found.
    const std::string kLoose = WriteFixture("square");
    m_upEngine->SetPackMode(true);
    EXPECT_FALSE(m_upEngine->LoadMesh(kLoose.c_str()));
    m_upEngine->SetPackMode(false);
    // The same file loads once pack mode is off, so the refusal above came from the mode and not
    // from the file.
    EXPECT_TRUE(m_upEngine->LoadMesh(kLoose.c_str()));

    // In pack mode the mesh comes from the folder's archive.
    const std::filesystem::path kMapFolder = m_kFolder.Path("Map");
    // The folder stays empty, so the load below can only be served by the archive.
    std::filesystem::create_directories(kMapFolder);
    const std::string kXml = PFFixtureXml("lcorridor");
    CAppPakArchive kArchive;
    // The archive stands beside the folder and bears its name: Map/lcorridor.xml is looked up as
    // the entry lcorridor.xml in Map.Pak.
    ASSERT_TRUE(kArchive.CreateNew(m_kFolder.Path("Map.Pak").c_str()));
    ASSERT_TRUE(kArchive.AddEntry("lcorridor.xml", kXml.data(), uint32_t(kXml.size()), nullptr));
    // Closed before the engine reads it, so the archive is complete on disk.
    ASSERT_TRUE(kArchive.Close());
    m_upEngine->SetPackMode(true);
    EXPECT_TRUE(m_upEngine->LoadMesh((kMapFolder / "lcorridor.xml").string().c_str()));
    EXPECT_NE(m_upEngine->PositionNear(NiVector3(1800, 1800, 0), 0).cell, -1);
}

} // namespace
