// The collision mesh's walls: boundary edges of ground meshes written by the fixture writer, the text cache beside
// them (fresh, stale, hand-written, hostile), pack-archive mode, and the wall crossings of moves on a path-engine
// mesh.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppClientSceneLinks.h"
#include "CAppCollisionMesh.h"
#include "CAppLandMoveAgent.h"
#include "CAppPathEngine.h"
#include "CAppTableFile.h"
#include "CollisionMeshFixtures.h"
#include "PFMeshFixtures.h"
#include "windows.h"

namespace fs = std::filesystem;
using CollisionMeshFixtures::MeshXml;
using CollisionMeshFixtures::TwoTriangles;

namespace
{
std::string ReadText(const fs::path& kPath)
{
    std::ifstream kFile(kPath, std::ios::binary);
    std::stringstream kText;
    kText << kFile.rdbuf();
    return kText.str();
}

// The ground-mesh file's last-write time as the cache header writes it.
std::string HeaderOf(const fs::path& kXml)
{
    HANDLE hFile =
        CreateFileA(kXml.string().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME kTime = {};
    GetFileTime(hFile, nullptr, nullptr, &kTime);
    CloseHandle(hFile);
    return "WriteSrcDate = " + std::to_string(static_cast<int32_t>(kTime.dwHighDateTime)) + " " +
           std::to_string(static_cast<int32_t>(kTime.dwLowDateTime)) + "\r\r\n";
}

std::vector<std::vector<float>> Segments()
{
    std::vector<std::vector<float>> kAll;
    CAppCollisionMesh* pkMesh = CAppCollisionMesh::GetInstance();
    for (int32_t i = 0; i < pkMesh->GetSegmentCount(); ++i)
        kAll.push_back(std::vector<float>(pkMesh->GetSegment(i), pkMesh->GetSegment(i) + 4));
    return kAll;
}
} // namespace

class CAppCollisionMeshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_kFolder = fs::temp_directory_path() / ("collision_mesh_" + std::to_string(GetCurrentProcessId()));
        fs::create_directories(m_kFolder);
        m_kXml = m_kFolder / "ground.xml";
        CAppCollisionMesh::GetInstance()->Clear();
    }
    void TearDown() override
    {
        CAppCollisionMesh::GetInstance()->Clear();
        SetDataTablePakMode(false);
        std::error_code kIgnored;
        fs::remove_all(m_kFolder, kIgnored);
    }
    bool LoadXml(const std::string& kXml)
    {
        CAppCollisionMesh::GetInstance()->Clear();
        fs::remove(m_kFolder / "ground.txt");
        EXPECT_TRUE(CollisionMeshFixtures::WriteFile(m_kXml.string(), kXml));
        return CAppCollisionMesh::GetInstance()->Load(m_kXml.string().c_str());
    }
    void WriteCache(const std::string& kText)
    {
        ASSERT_TRUE(CollisionMeshFixtures::WriteFile(Cache().string(), kText));
    }
    fs::path Cache() const { return m_kFolder / "ground.txt"; }

    fs::path m_kFolder;
    fs::path m_kXml;
};

TEST_F(CAppCollisionMeshTest, BoundaryEdgesOfTheGroundMesh)
{
    const std::vector<float> kDiagonal = {0, 0, 100, 100};
    const struct
    {
        const char* m_pcName;
        std::string m_kXml;
        std::size_t m_stSegments;
        std::size_t m_stDiagonals;
    } akCases[] = {
        {"two ordinary triangles", TwoTriangles(0, 0), 4, 0},
        {"surface 1 first", TwoTriangles(1, 0), 6, 2},
        {"ordinary first", TwoTriangles(0, 1), 5, 1},
        {"degenerate corner pair",
         MeshXml({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{0, 1, 2, 0}, {3, 3, 3, 0}, {0, 2, 3, 0}}), 4, 0},
        {"corners past the vertices", MeshXml({{0, 0}, {100, 0}, {100, 100}}, {{0, 1, 7, 0}, {-5, 2, 1, 0}}), 2, 0},
        {"no triangles", MeshXml({{0, 0}}, {}), 0, 0},
    };
    for (const auto& kCase : akCases)
    {
        ASSERT_TRUE(LoadXml(kCase.m_kXml)) << kCase.m_pcName;
        const std::vector<std::vector<float>> kSegments = Segments();
        EXPECT_EQ(kSegments.size(), kCase.m_stSegments) << kCase.m_pcName;
        EXPECT_EQ(static_cast<std::size_t>(std::count(kSegments.begin(), kSegments.end(), kDiagonal)),
                  kCase.m_stDiagonals)
            << kCase.m_pcName;
    }

    // Files that are not ground meshes load nothing.
    for (const char* pcText : {"", "<mesh>", "<other><mesh3D/></other>", "<mesh><mesh2D/></mesh>",
                               "<a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a></a>"})
        EXPECT_FALSE(LoadXml(pcText)) << pcText;
    EXPECT_STREQ(CAppCollisionMesh::GetInstance()->GetCurrentPath(), "");
    EXPECT_EQ(CAppCollisionMesh::GetInstance()->GetSegmentCount(), 0);
}

// The scene's collision hooks in the client: the map's ground-mesh file becomes the walls, read back as edges.
TEST_F(CAppCollisionMeshTest, TheClientsSceneHooksLoadTheWallsAndHandThemOutAsEdges)
{
    ASSERT_TRUE(CollisionMeshFixtures::WriteFile(m_kXml.string(), TwoTriangles(0, 0)));
    CAppClientSceneLinks kLinks;
    kLinks.LoadCollisionMesh(m_kXml.string().c_str());
    ASSERT_EQ(kLinks.GetCollisionEdgeCount(), 4u);
    const std::vector<std::vector<float>> kSegments = Segments();
    for (uint32_t i = 0; i < 4; ++i)
    {
        std::vector<float> kEdge(4, -1.0f);
        kLinks.GetCollisionEdge(i, kEdge[0], kEdge[1], kEdge[2], kEdge[3]);
        EXPECT_EQ(kEdge, kSegments[i]) << i;
    }
    // Past the last edge the answers stay as they were.
    float afEdge[4] = {7.0f, 7.0f, 7.0f, 7.0f};
    kLinks.GetCollisionEdge(4, afEdge[0], afEdge[1], afEdge[2], afEdge[3]);
    EXPECT_EQ(afEdge[0] + afEdge[1] + afEdge[2] + afEdge[3], 28.0f);
    // A file that is no ground mesh leaves no walls.
    ASSERT_TRUE(CollisionMeshFixtures::WriteFile(m_kXml.string(), "<mesh>"));
    fs::remove(Cache());
    CAppCollisionMesh::GetInstance()->Clear();
    kLinks.LoadCollisionMesh(m_kXml.string().c_str());
    EXPECT_EQ(kLinks.GetCollisionEdgeCount(), 0u);
}

TEST_F(CAppCollisionMeshTest, TheCacheIsWrittenReadBackAndRebuiltWhenStale)
{
    ASSERT_TRUE(LoadXml(TwoTriangles(0, 0)));
    const std::string kCache = ReadText(Cache());
    EXPECT_EQ(kCache.rfind(HeaderOf(m_kXml), 0), 0u) << kCache;
    EXPECT_NE(kCache.find("Line0 = 0 0 100 0\r\r\nLine1 = 100 0 100 100\r\r\n"), std::string::npos) << kCache;
    EXPECT_EQ(kCache.find("\r\n", kCache.size() - 2), kCache.size() - 2);

    // A fresh header: the lines are read back as they stand (here, ones of our own).
    CAppCollisionMesh* pkMesh = CAppCollisionMesh::GetInstance();
    const struct
    {
        std::string m_kLines;
        std::vector<std::vector<float>> m_kSegments;
    } akCaches[] = {
        {"Line0 = 1 2 3 4\r\r\nLine1 = -5 6 7 8\r\r\n", {{1, 2, 3, 4}, {-5, 6, 7, 8}}},
        {"Line0 = 1 2 3 4\nLine1 = 1 2 3 4294967296\nLine2 = 9 9 9 9\n", {{1, 2, 3, 4}}},
        {"Line0 = 1 2 3\nLine1 = 9 9 9 9\n", {}},
        {"Line0 = 1 2 3 4 5\n", {}},
        {"Line0 = 1 2 x 4\n", {}},
        {"\t  \r\nLine0 = 1   2 3 4\r\r\nx\nLine1 = 5 6 7 8\n", {{1, 2, 3, 4}}},
        {"", {}},
    };
    for (const auto& kCase : akCaches)
    {
        WriteCache(HeaderOf(m_kXml) + kCase.m_kLines);
        pkMesh->Clear();
        ASSERT_TRUE(pkMesh->Load(m_kXml.string().c_str())) << kCase.m_kLines;
        EXPECT_EQ(Segments(), kCase.m_kSegments) << kCase.m_kLines;
    }

    // The same path again reads nothing, even when its files are gone.
    WriteCache(HeaderOf(m_kXml) + "Line0 = 1 2 3 4\r\r\n");
    pkMesh->Clear();
    ASSERT_TRUE(pkMesh->Load(m_kXml.string().c_str()));
    fs::remove(Cache());
    fs::remove(m_kXml);
    EXPECT_TRUE(pkMesh->Load(m_kXml.string().c_str()));
    EXPECT_EQ(Segments(), (std::vector<std::vector<float>>{{1, 2, 3, 4}}));

    // A stale header: the XML is parsed again and the cache rewritten; in pack-archive mode that fails.
    ASSERT_TRUE(CollisionMeshFixtures::WriteFile(m_kXml.string(), TwoTriangles(0, 0)));
    for (const char* pcHeader : {"WriteSrcDate = 1 2\r\r\n", "WriteSrcDate 1 2\r\r\n", "WriteSrcDate = 1\r\r\n"})
    {
        WriteCache(std::string(pcHeader) + "Line0 = 1 2 3 4\r\r\n");
        SetDataTablePakMode(true);
        pkMesh->Clear();
        EXPECT_FALSE(pkMesh->Load(m_kXml.string().c_str())) << pcHeader;
        SetDataTablePakMode(false);
        ASSERT_TRUE(pkMesh->Load(m_kXml.string().c_str())) << pcHeader;
        EXPECT_EQ(Segments().size(), 4u) << pcHeader;
        EXPECT_EQ(ReadText(Cache()).rfind(HeaderOf(m_kXml), 0), 0u);
    }
    // A fresh cache loads in pack-archive mode.
    SetDataTablePakMode(true);
    pkMesh->Clear();
    EXPECT_TRUE(pkMesh->Load(m_kXml.string().c_str()));
    EXPECT_EQ(Segments().size(), 4u);
}

TEST_F(CAppCollisionMeshTest, HostileMeshesReadNothingOutsideTheirTables)
{
    // 100001 vertices: the last one is never read, so a triangle naming it adds only its other edge.
    std::vector<CollisionMeshFixtures::Vertex> kVertices(CAppCollisionMesh::MAX_VERTICES + 1, {5, 5});
    kVertices[0] = {0, 0};
    kVertices[1] = {10, 0};
    ASSERT_TRUE(LoadXml(MeshXml(kVertices, {{0, 1, 100000, 0}})));
    EXPECT_EQ(Segments(), (std::vector<std::vector<float>>{{0, 0, 10, 0}}));
}

TEST_F(CAppCollisionMeshTest, WallCrossingsOnThePathEngineMesh)
{
    const fs::path kNavMesh = m_kFolder / "nav.xml";
    ASSERT_TRUE(CollisionMeshFixtures::WriteFile(kNavMesh.string(), PFWriteMeshXml({{-3000, -3000, 3000, 3000, 0}})));
    CAppPathEngine kPaths;
    ASSERT_TRUE(kPaths.LoadMesh(kNavMesh.string().c_str()));
    IPFAgent* pkAgent = kPaths.PlaceAgent(NiVector3(500, -500, 0), 90);
    ASSERT_NE(pkAgent, nullptr);
    CAppCollisionMesh* pkMesh = CAppCollisionMesh::GetInstance();
    EXPECT_EQ(pkMesh->FindWallCrossing(pkAgent, NiVector3(0, 0, 0), NiVector3(1, 1, 0), 0.0f, false), nullptr);

    // The square (0,0)-(1000,1000) as walls.
    ASSERT_TRUE(LoadXml(MeshXml({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, {{0, 1, 2, 0}, {0, 2, 3, 0}})));
    const struct
    {
        NiVector3 m_kStart;
        NiVector3 m_kEnd;
        float m_fMargin;
        bool m_bFromEnd;
        bool m_bFound;
        NiVector3 m_kAnswer;
    } akCases[] = {
        {{1000, -200, 7}, {1000, 200, 0}, 0.0f, false, true, {1000, 0, 7}}, // through the wall's end
        {{1001, -200, 0}, {1001, 200, 0}, 0.0f, false, false, {}},          // just past it
        {{500, -500, 0}, {500, 500, 0}, 10.0f, false, true, {500, -10, 0}}, // moved back by the margin
        {{500, -500, 0}, {500, 1500, 0}, 0.0f, false, true, {500, 0, 0}},   // the nearer to start
        {{500, -500, 0}, {500, 1500, 0}, 0.0f, true, true, {500, 1000, 0}}, // the nearer to end
        {{200, 200, 0}, {800, 300, 0}, 0.0f, false, false, {}},             // inside, no wall
        {{-500, 500, 0}, {500, 1500, 0}, 0.0f, false, true, {0, 1000, 0}},  // through a corner
    };
    for (const auto& kCase : akCases)
    {
        const NiVector3* pkAnswer =
            pkMesh->FindWallCrossing(pkAgent, kCase.m_kStart, kCase.m_kEnd, kCase.m_fMargin, kCase.m_bFromEnd);
        ASSERT_EQ(pkAnswer != nullptr, kCase.m_bFound) << kCase.m_kStart.x << "," << kCase.m_kStart.y;
        if (!pkAnswer)
            continue;
        EXPECT_NEAR(pkAnswer->x, kCase.m_kAnswer.x, 0.01f);
        EXPECT_NEAR(pkAnswer->y, kCase.m_kAnswer.y, 0.01f);
        EXPECT_EQ(pkAnswer->z, kCase.m_kAnswer.z);
    }
    // A point the path engine does not accept is no answer.
    EXPECT_EQ(pkMesh->FindWallCrossing(nullptr, NiVector3(500, -500, 0), NiVector3(500, 500, 0), 0.0f, false), nullptr);
    pkAgent->Release();
}

// The scene's cursor picks ask the client for a stand point: the wall crossing the avatar's path agent may stand on.
TEST_F(CAppCollisionMeshTest, TheClientsStandPointIsTheAvatarsWallCrossing)
{
    const fs::path kNavMesh = m_kFolder / "nav.xml";
    ASSERT_TRUE(CollisionMeshFixtures::WriteFile(kNavMesh.string(), PFWriteMeshXml({{-3000, -3000, 3000, 3000, 0}})));
    CAppPathEngine kPaths;
    ASSERT_TRUE(kPaths.LoadMesh(kNavMesh.string().c_str()));
    ASSERT_TRUE(LoadXml(MeshXml({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, {{0, 1, 2, 0}, {0, 2, 3, 0}})));
    CAppClientSceneLinks kLinks;
    const NiVector3 kStart(500, -500, 0);
    const NiVector3 kEnd(500, 1500, 0);
    NiVector3 kPoint(7, 7, 7);
    // Without an avatar nobody stands anywhere.
    SetAvatar(nullptr);
    EXPECT_FALSE(kLinks.FindStandPoint(kStart, kEnd, 10.0f, true, kPoint));

    CAppAvatarActor kAvatar(42);
    kAvatar.SetMoveAgent(new CAppLandMoveAgent(nullptr, kStart, 90));
    SetAvatar(&kAvatar);
    ASSERT_TRUE(kLinks.FindStandPoint(kStart, kEnd, 10.0f, true, kPoint));
    EXPECT_NEAR(kPoint.y, 990.0f, 0.01f); // the far wall, the clearance back toward the start
    ASSERT_TRUE(kLinks.FindStandPoint(kStart, kEnd, 10.0f, false, kPoint));
    EXPECT_NEAR(kPoint.y, -10.0f, 0.01f);
    // A move that crosses no wall has no stand point.
    EXPECT_FALSE(kLinks.FindStandPoint(NiVector3(200, 200, 0), NiVector3(800, 300, 0), 10.0f, false, kPoint));
    SetAvatar(nullptr);
}
