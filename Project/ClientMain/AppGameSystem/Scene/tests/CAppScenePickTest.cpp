// The ground point under the cursor: the town's navigation-then-terrain pick, the dungeon's navigation and room
// picks and the sea's pick object, with a scripted collision query. The camera looks along +x from the origin
// and the cursor sits in the middle of the screen, so the ray runs along the +x axis.
#include "CAppMouseState.h"
#include "CAppPickManager.h"
#include "CAppSceneDungeon.h"
#include "SceneTestSupport.h"

#include <cstring>
#include <optional>
#include <vector>

class PickHooks : public TestHooks
{
public:
    struct Query
    {
        NiVector3 kStart;
        NiVector3 kEnd;
        float fClearance;
        bool bNearEnd;
    };
    bool FindStandPoint(const NiVector3& kStart, const NiVector3& kEnd, float fClearance, bool bNearEnd,
                        NiVector3& kPoint) const override
    {
        m_kQueries.push_back({kStart, kEnd, fClearance, bNearEnd});
        if (!m_oStand)
            return false;
        kPoint = *m_oStand;
        return true;
    }
    float GetLandHeight(float fX, float fY) const override { return 7.0f; }

    std::optional<NiVector3> m_oStand;
    mutable std::vector<Query> m_kQueries;
};

namespace
{
// A wall across the x axis at the distance, 400 wide, pickable from either side.
NiTriShape* MakeWall(float fX)
{
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * 3));
    pkVertices[0] = NiVector3(0.0f, -200.0f, -200.0f);
    pkVertices[1] = NiVector3(0.0f, 200.0f, -200.0f);
    pkVertices[2] = NiVector3(0.0f, 0.0f, 200.0f);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 6));
    const std::uint16_t ausList[] = {0, 1, 2, 0, 2, 1};
    std::memcpy(pusList, ausList, sizeof(ausList));
    auto* pkShape = new NiTriShape(3, pkVertices, nullptr, nullptr, nullptr, 0, 0, 2, pusList);
    pkShape->SetTranslate(NiVector3(fX, 0.0f, 0.0f));
    return pkShape;
}

void ExpectPoint(const NiVector3& kActual, float fX, float fY, float fZ, const char* pcCase)
{
    EXPECT_NEAR(kActual.x, fX, 0.01f) << pcCase;
    EXPECT_NEAR(kActual.y, fY, 0.01f) << pcCase;
    EXPECT_NEAR(kActual.z, fZ, 0.01f) << pcCase;
}
} // namespace

class CAppScenePickTest : public SceneTestBase
{
protected:
    void SetUp() override
    {
        SceneTestBase::SetUp();
        CAppSceneHooks::SetHooks(&m_kPickHooks);
        m_kPickHooks.m_bPlayer = true;
        CAppMouseState::GetInstance()->SetPosition(320, 240);
    }
    void TearDown() override
    {
        delete m_pkScene;
        m_pkScene = nullptr;
        CAppPickManager::DestroyInstance();
        SceneTestBase::TearDown();
    }

    // A scene of the map type whose groups hold a wall across the ray at each given distance (0: empty group).
    CAppSceneBase* MakeScene(int32_t iType, float fNavigation, float fGround, float fRoom = 0.0f,
                             float fPickObject = 0.0f)
    {
        delete m_pkScene;
        m_kInfo = MakeMapInfo(iType);
        NiRefPtr<NiNode> spRoot = new NiNode;
        const struct
        {
            const char* pcName;
            float fAt;
        } akWalls[] = {{"root_navigation", fNavigation},
                       {"root_ground", fGround},
                       {"root_room", fRoom},
                       {"pickobject", fPickObject}};
        for (const auto& kWall : akWalls)
        {
            auto* pkNode = new NiNode;
            pkNode->SetName(kWall.pcName);
            if (kWall.fAt > 0.0f)
                pkNode->AddChildNode(MakeWall(kWall.fAt));
            spRoot->AddChildNode(pkNode);
        }
        spRoot->Update(0.0f);
        m_pkScene = CAppSceneBase::Create(&m_kInfo, spRoot);
        if (m_pkScene)
            m_pkScene->GetSceneRoot()->Update(0.0f);
        m_kPickHooks.m_kQueries.clear();
        return m_pkScene;
    }

    PickHooks m_kPickHooks;
    CAppMapInfo m_kInfo{0, 0, ""};
    CAppSceneBase* m_pkScene = nullptr;
};

TEST_F(CAppScenePickTest, TownTakesTheNavigationHitElseAReachablePointBeyondThePlayer)
{
    const NiVector3 kUnset(-1.0f, -1.0f, -1.0f);
    struct Case
    {
        const char* pcName;
        float fNavigation;
        float fGround;
        float fPlayer;
        std::optional<NiVector3> oStand;
        bool bResult;
        NiVector3 kExpected; // when a point was written
        size_t stQueries;
        float fQueryEnd; // x of the query's end
    } akCases[] = {
        {"navigation hit", 500.0f, 300.0f, 100.0f, NiVector3(1.0f, 2.0f, 3.0f), true, NiVector3(500.0f, 0.0f, 0.0f), 0,
         0.0f},
        // The terrain lies between the camera and the player: nothing is reachable.
        {"terrain before the player", 0.0f, 300.0f, 1000.0f, NiVector3(1.0f, 2.0f, 3.0f), false, kUnset, 0, 0.0f},
        // Beyond the player: the query runs to 100 past the hit and its point lands on the ground.
        {"terrain beyond the player", 0.0f, 2000.0f, 1000.0f, NiVector3(1500.0f, 5.0f, 0.0f), true,
         NiVector3(1500.0f, 5.0f, 7.0f), 1, 2100.0f},
        // A point at least as far as the terrain hit is pulled back 200 toward the player.
        {"query past the terrain", 0.0f, 2000.0f, 1000.0f, NiVector3(2050.0f, 0.0f, 0.0f), true,
         NiVector3(1800.0f, 0.0f, 7.0f), 1, 2100.0f},
        {"query finds nothing", 0.0f, 2000.0f, 1000.0f, std::nullopt, false, kUnset, 1, 2100.0f},
        // No terrain: the far ray.
        {"sky", 0.0f, 0.0f, 1000.0f, NiVector3(4000.0f, 1.0f, 0.0f), true, NiVector3(4000.0f, 1.0f, 7.0f), 1, 90000.0f},
    };
    for (const Case& kCase : akCases)
    {
        ASSERT_NE(MakeScene(0, kCase.fNavigation, kCase.fGround), nullptr);
        m_kPickHooks.m_kPlayer = NiVector3(kCase.fPlayer, 0.0f, 0.0f);
        m_kPickHooks.m_oStand = kCase.oStand;
        NiVector3 kOut = kUnset;
        EXPECT_EQ(m_pkScene->PickGroundUnderCursor(kOut), kCase.bResult) << kCase.pcName;
        ExpectPoint(kOut, kCase.kExpected.x, kCase.kExpected.y, kCase.kExpected.z, kCase.pcName);
        ASSERT_EQ(m_kPickHooks.m_kQueries.size(), kCase.stQueries) << kCase.pcName;
        if (kCase.stQueries)
        {
            const PickHooks::Query& kQuery = m_kPickHooks.m_kQueries[0];
            ExpectPoint(kQuery.kStart, kCase.fPlayer, 0.0f, 0.0f, kCase.pcName);
            EXPECT_NEAR(kQuery.kEnd.x, kCase.fQueryEnd, 0.5f) << kCase.pcName;
            EXPECT_EQ(kQuery.fClearance, 150.0f) << kCase.pcName;
            EXPECT_TRUE(kQuery.bNearEnd) << kCase.pcName;
        }
        // The picker is left without a target or results.
        EXPECT_EQ(CAppPickManager::GetInstance()->GetRoot(), nullptr) << kCase.pcName;
    }

    // Without a player nothing is picked.
    ASSERT_NE(MakeScene(0, 500.0f, 0.0f), nullptr);
    m_kPickHooks.m_bPlayer = false;
    NiVector3 kOut = kUnset;
    EXPECT_FALSE(m_pkScene->PickGroundUnderCursor(kOut));
    ExpectPoint(kOut, -1.0f, -1.0f, -1.0f, "no player");
}

TEST_F(CAppScenePickTest, DungeonChecksTheNavigationHitAgainstTheRoomAndFallsBackToTheFarRay)
{
    const NiVector3 kUnset(-1.0f, -1.0f, -1.0f);
    struct Case
    {
        const char* pcName;
        float fNavigation;
        float fRoom;
        std::optional<NiVector3> oStand;
        bool bResult;
        NiVector3 kExpected;
        size_t stQueries;
        float fQueryEnd;
    } akCases[] = {
        {"navigation near the room", 500.0f, 550.0f, std::nullopt, true, NiVector3(500.0f, 0.0f, 0.0f), 0, 0.0f},
        {"navigation without a room hit", 500.0f, 0.0f, std::nullopt, false, kUnset, 0, 0.0f},
        // The room hit is nearer: the query toward 100 past it gives a point nearer the player.
        {"room before the navigation", 800.0f, 400.0f, NiVector3(300.0f, 4.0f, 0.0f), true,
         NiVector3(300.0f, 4.0f, 7.0f), 1, 500.0f},
        // A query point farther than the room hit keeps the room hit.
        {"query point farther", 800.0f, 400.0f, NiVector3(600.0f, 0.0f, 0.0f), true, NiVector3(400.0f, 0.0f, 0.0f), 1,
         500.0f},
        {"room without a query point", 800.0f, 400.0f, std::nullopt, true, NiVector3(200.0f, 0.0f, 7.0f), 1, 500.0f},
        // A click on the sky: the query along the far ray decides.
        {"sky", 0.0f, 0.0f, NiVector3(3000.0f, 2.0f, 0.0f), true, NiVector3(3000.0f, 2.0f, 7.0f), 1, 90000.0f},
        {"sky without a query point", 0.0f, 0.0f, std::nullopt, true, NiVector3(90000.0f, 0.0f, 0.0f), 1, 90000.0f},
        // Only the room: a far point is pulled back 200 before the room hit.
        {"room only", 0.0f, 2000.0f, NiVector3(5000.0f, 0.0f, 0.0f), true, NiVector3(1800.0f, 0.0f, 7.0f), 1, 90000.0f},
    };
    for (const Case& kCase : akCases)
    {
        ASSERT_NE(MakeScene(2, kCase.fNavigation, 0.0f, kCase.fRoom), nullptr);
        m_kPickHooks.m_kPlayer = NiVector3(100.0f, 0.0f, 0.0f);
        m_kPickHooks.m_oStand = kCase.oStand;
        NiVector3 kOut = kUnset;
        EXPECT_EQ(m_pkScene->PickGroundUnderCursor(kOut), kCase.bResult) << kCase.pcName;
        ExpectPoint(kOut, kCase.kExpected.x, kCase.kExpected.y, kCase.kExpected.z, kCase.pcName);
        ASSERT_EQ(m_kPickHooks.m_kQueries.size(), kCase.stQueries) << kCase.pcName;
        if (kCase.stQueries)
        {
            EXPECT_NEAR(m_kPickHooks.m_kQueries[0].kEnd.x, kCase.fQueryEnd, 0.5f) << kCase.pcName;
            EXPECT_FALSE(m_kPickHooks.m_kQueries[0].bNearEnd) << kCase.pcName;
        }
    }
}

TEST_F(CAppScenePickTest, SeaPicksOnlyThePickObject)
{
    // The navigation and ground walls lie nearer along the ray than the pick object.
    ASSERT_NE(MakeScene(3, 300.0f, 400.0f, 0.0f, 800.0f), nullptr);
    NiVector3 kOut(-1.0f, -1.0f, -1.0f);
    EXPECT_TRUE(m_pkScene->PickGroundUnderCursor(kOut));
    ExpectPoint(kOut, 800.0f, 0.0f, 0.0f, "pick object");
    EXPECT_TRUE(m_kPickHooks.m_kQueries.empty());

    ASSERT_NE(MakeScene(3, 300.0f, 400.0f), nullptr);
    kOut = NiVector3(-1.0f, -1.0f, -1.0f);
    EXPECT_FALSE(m_pkScene->PickGroundUnderCursor(kOut));
    ExpectPoint(kOut, -1.0f, -1.0f, -1.0f, "no pick object");
}
