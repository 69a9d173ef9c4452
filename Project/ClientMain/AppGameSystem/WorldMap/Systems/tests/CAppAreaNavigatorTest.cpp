// The area navigator over a small navigation table: routes by cost with the lowest index among equals, the legs to
// a portal, to the harbour master and to the target itself, and the messages when a map is not in the table.
#include "WorldMapFixture.h"

#include "CAppAreaNavigator.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Reports an avatar and accepts every walk order, keeping its destination, so a test reads the
// legs of a navigation from m_kMoves in the order they were given.
struct NavigatorHooks : public RecordingWorldMapHooks
{
    bool HasAvatar() const override { return true; }
    bool MoveAvatar(const NiVector3& kTo) override
    {
        m_kMoves.push_back(kTo);
        return true;
    }
    std::vector<NiVector3> m_kMoves;
};

// Keeps the keys of dispatched messages, which is how the tests tell one kind of failed navigation
// from another.
struct MessageServices : public CAppObjectWorldServicesAbsent
{
    void DispatchMessage(const char* pcKey) override { m_kMessages.push_back(pcKey); }
    std::vector<std::string> m_kMessages;
};

constexpr std::int32_t NONE = CAppAreaNavigator::NO_CONNECTION;

// Runs the navigator singleton over rows built in memory. Map names and portal positions still
// come from files written by the base fixture, so a test needs both a row and a portal file for a
// leg that walks to a portal.
class CAppAreaNavigatorTest : public WorldMapFixture
{
protected:
    void SetUp() override
    {
        WorldMapFixture::SetUp();
        // Set after the base SetUp, so whatever hooks that installs cannot replace the recording
        // ones.
        CAppWorldMapHooks::SetHooks(&m_kNavHooks);
        CAppObjectWorldServices::Set(&m_kServices);
        // The rows are static and outlive a test. Clearing them makes the first AddNavRow of each
        // test take index 0 again.
        s_kNavRows.clear();
        CAppAreaNavigator::SetRowSource(&NavRow);
        WriteMapTable({{"aa", 0}, {"bb", 0}, {"cc", 0}, {"dd", 0}, {"zz", 0}});
    }
    void TearDown() override
    {
        // The navigator goes before its row source and the message services are taken away, and
        // the next test starts with a new instance that holds no route.
        CAppAreaNavigator::DestroyInstance();
        CAppAreaNavigator::SetRowSource(nullptr);
        CAppObjectWorldServices::Set(nullptr);
        WorldMapFixture::TearDown();
    }

    // A row: code, island, costs to the other areas (unlisted: no connection), portal entries (map, section).
    static void AddNavRow(const char* pcCode, const char* pcIsland, std::vector<std::pair<int, int>> kCosts,
                          std::vector<std::pair<const char*, const char*>> kPortals = {}, float fHarbourX = 0.0f,
                          float fHarbourY = 0.0f)
    {
        // The number of rows so far becomes the index of the new one, so the order of the
        // AddNavRow calls fixes the numbers used in kCosts: the first row is area 0, the second
        // area 1.
        CAppMapNaviRecord kRow = {};
        kRow.m_kHead.m_iNumber = std::int32_t(s_kNavRows.size());
        std::snprintf(kRow.m_kHead.m_acCode, sizeof kRow.m_kHead.m_acCode, "%s", pcCode);
        kRow.m_iIndex = std::int32_t(s_kNavRows.size());
        for (int& iCost : kRow.m_aiMaps)
            iCost = NONE;
        // An area costs nothing to itself. This comes after the loop that fills in "no connection"
        // and before the listed costs, which would overwrite it if they named the area's own
        // index.
        kRow.m_aiMaps[kRow.m_iIndex] = 0;
        for (const auto& [iTo, iCost] : kCosts)
            kRow.m_aiMaps[iTo] = iCost;
        // A fourth portal and later ones are dropped. Entries not given stay empty strings from
        // the zero initialisation.
        for (std::size_t i = 0; i < kPortals.size() && i < 3; ++i)
        {
            std::snprintf(kRow.m_akTargets[i].m_acArea, sizeof kRow.m_akTargets[i].m_acArea, "%s", kPortals[i].first);
            std::snprintf(kRow.m_akTargets[i].m_acPortal, sizeof kRow.m_akTargets[i].m_acPortal, "%s",
                          kPortals[i].second);
        }
        kRow.m_fHarbourMasterX = fHarbourX;
        kRow.m_fHarbourMasterY = fHarbourY;
        std::snprintf(kRow.m_acParentIsland, sizeof kRow.m_acParentIsland, "%s", pcIsland);
        s_kNavRows.push_back(kRow);
    }
    static const CAppMapNaviRecord* NavRow(std::uint16_t usPos)
    {
        // Null past the end marks the end of the table. The pointer leads into the vector, so it
        // holds only until the next AddNavRow, which may move the rows.
        return usPos < s_kNavRows.size() ? &s_kNavRows[usPos] : nullptr;
    }
    CAppAreaNavigator* StartIn(const char* pcMap, const char* pcTarget, float fX = 0.0f, float fY = 0.0f)
    {
        // The current map is the start of the route and has to be set before StartNavigation. It
        // is given with the "map_" prefix, the target as the bare code; tests pass "CC" for the
        // row "cc", so letter case does not matter there.
        CAppMapInfoTable::GetInstance()->SetCurrentMap(pcMap);
        CAppAreaNavigator* pkNavigator = CAppAreaNavigator::GetInstance();
        pkNavigator->StartNavigation({pcTarget, fX, fY});
        return pkNavigator;
    }
    std::vector<std::int32_t> Route(const CAppAreaNavigator* pkNavigator) const
    {
        std::vector<std::int32_t> kRoute;
        // Entries run from the target back to the start and end at the first negative one, or
        // after AREA_COUNT of them.
        for (std::int32_t i = 0; i < CAppAreaNavigator::AREA_COUNT && pkNavigator->GetRouteEntry(i) >= 0; ++i)
            kRoute.push_back(pkNavigator->GetRouteEntry(i));
        return kRoute;
    }

    NavigatorHooks m_kNavHooks;
    MessageServices m_kServices;
    static inline std::vector<CAppMapNaviRecord> s_kNavRows;
};

TEST_F(CAppAreaNavigatorTest, TheCheaperChainThroughAnotherMapWinsAndTheFirstLegWalksToItsPortal)
{
    // The direct way to cc costs 20, the way through bb 5 + 5 = 10. The entry for zz stands first,
    // so taking the first portal instead of the one that names the next area would walk to (1, 1).
    AddNavRow("aa", "isle", {{1, 5}, {2, 20}}, {{"zz", "gate_z"}, {"bb", "gate_b"}});
    AddNavRow("bb", "isle", {{2, 5}});
    AddNavRow("cc", "isle", {});
    WriteFile("Map/map_aa/map_aa_portal.ini", "[gate_b]\npos.x=120.5\npos.y=-40\n[gate_z]\npos.x=1\npos.y=1\n");

    CAppAreaNavigator* pkNavigator = StartIn("map_aa", "CC", 7.0f, 8.0f);
    EXPECT_EQ(Route(pkNavigator), (std::vector<std::int32_t>{2, 1, 0}));
    EXPECT_EQ(pkNavigator->GetDistance(2), 10);
    EXPECT_TRUE(pkNavigator->IsActive());
    ASSERT_EQ(m_kNavHooks.m_kMoves.size(), 1u);
    EXPECT_FLOAT_EQ(m_kNavHooks.m_kMoves[0].x, 120.5f);
    EXPECT_FLOAT_EQ(m_kNavHooks.m_kMoves[0].y, -40.0f);
    EXPECT_FLOAT_EQ(m_kNavHooks.m_kMoves[0].z, 0.0f);

    // In the target's map the last leg walks to the target and ends the navigation.
    CAppMapInfoTable::GetInstance()->SetCurrentMap("map_bb");
    // bb was added without portals, so its entry is written into the row now. NextLeg has to look
    // at the row again to find it.
    s_kNavRows[1].m_akTargets[0] = {"cc", "gate_c"};
    WriteFile("Map/map_bb/map_bb_portal.ini", "[gate_c]\npos.x=3\npos.y=4\n");
    pkNavigator->NextLeg();
    ASSERT_EQ(m_kNavHooks.m_kMoves.size(), 2u);
    EXPECT_FLOAT_EQ(m_kNavHooks.m_kMoves[1].x, 3.0f);
    CAppMapInfoTable::GetInstance()->SetCurrentMap("map_cc");
    // The route is used up here, so the walk goes to the 7, 8 handed to StartIn and not to a
    // portal.
    pkNavigator->NextLeg();
    ASSERT_EQ(m_kNavHooks.m_kMoves.size(), 3u);
    EXPECT_FLOAT_EQ(m_kNavHooks.m_kMoves[2].x, 7.0f);
    EXPECT_FLOAT_EQ(m_kNavHooks.m_kMoves[2].y, 8.0f);
    EXPECT_FALSE(pkNavigator->IsActive());
    EXPECT_TRUE(m_kServices.m_kMessages.empty());
}

TEST_F(CAppAreaNavigatorTest, RoutesOfEqualCostGoThroughTheLowerIndex)
{
    // dd costs 5 + 5 = 10 through bb as well as through cc. The two portals have different
    // positions, so the recorded move also tells which way was taken.
    AddNavRow("aa", "isle", {{1, 5}, {2, 5}}, {{"bb", "gate_b"}, {"cc", "gate_c"}});
    AddNavRow("bb", "isle", {{3, 5}});
    AddNavRow("cc", "isle", {{3, 5}});
    AddNavRow("dd", "isle", {});
    WriteFile("Map/map_aa/map_aa_portal.ini", "[gate_b]\npos.x=1\npos.y=1\n[gate_c]\npos.x=2\npos.y=2\n");
    CAppAreaNavigator* pkNavigator = StartIn("map_aa", "dd");
    EXPECT_EQ(Route(pkNavigator), (std::vector<std::int32_t>{3, 1, 0}));
    ASSERT_EQ(m_kNavHooks.m_kMoves.size(), 1u);
    EXPECT_FLOAT_EQ(m_kNavHooks.m_kMoves[0].x, 1.0f);
    // The area settled first keeps the predecessor: a later chain of the same cost does not replace it, so
    // when area 2 is nearer it carries the route although area 1 has the lower index.
    s_kNavRows[0].m_aiMaps[2] = 4;
    // Now bb gives 5 + 5 and cc gives 4 + 6, again 10 each. cc is settled at 4, before bb at 5,
    // and so reaches dd first.
    s_kNavRows[2].m_aiMaps[3] = 6;
    // A new instance is made so that no distance worked out from the old costs is left over.
    CAppAreaNavigator::DestroyInstance();
    pkNavigator = StartIn("map_aa", "dd");
    EXPECT_EQ(Route(pkNavigator), (std::vector<std::int32_t>{3, 2, 0}));
}

TEST_F(CAppAreaNavigatorTest, LeavingTheIslandWalksToTheHarbourMaster)
{
    // The portal to bb exists and is placed at (1, 2), but bb has another parent island, so the
    // harbour master's position wins. The navigation stays active because the target's map is
    // still ahead.
    AddNavRow("aa", "isle", {{1, 5}}, {{"bb", "gate_b"}}, 900.0f, 901.0f);
    AddNavRow("bb", "other", {});
    WriteFile("Map/map_aa/map_aa_portal.ini", "[gate_b]\npos.x=1\npos.y=2\n");
    CAppAreaNavigator* pkNavigator = StartIn("map_aa", "bb");
    ASSERT_EQ(m_kNavHooks.m_kMoves.size(), 1u);
    EXPECT_FLOAT_EQ(m_kNavHooks.m_kMoves[0].x, 900.0f);
    EXPECT_FLOAT_EQ(m_kNavHooks.m_kMoves[0].y, 901.0f);
    EXPECT_TRUE(pkNavigator->IsActive());
}

TEST_F(CAppAreaNavigatorTest, MapsOutsideTheTableOrUnplacedPortalsEndTheNavigationWithAMessage)
{
    // The current map has a usable portal, but it leads to cc. It must not be taken in place of
    // the entry for bb, whose section "nowhere" is not in the file.
    AddNavRow("aa", "isle", {{1, 5}}, {{"cc", "gate_c"}, {"bb", "nowhere"}});
    AddNavRow("bb", "isle", {});
    WriteFile("Map/map_aa/map_aa_portal.ini", "[gate_c]\npos.x=1\npos.y=2\n");
    struct Case
    {
        const char* m_pcMap;
        const char* m_pcTarget;
        const char* m_pcMessage;
    } const akCases[] = {
        {"map_zz", "bb", "ERR_WRONGAREA"},   // the current map has no row
        {"map_aa", "qq", "NAVI_NOMOVE_MSG"}, // the target's map has no row
        {"map_aa", "bb", "NAVI_NOMOVE_MSG"}, // the entry naming bb has no placed portal section
    };
    for (const Case& kCase : akCases)
    {
        m_kServices.m_kMessages.clear();
        CAppAreaNavigator* pkNavigator = StartIn(kCase.m_pcMap, kCase.m_pcTarget);
        // Comparing the whole list also checks that a failure gives exactly one message.
        EXPECT_EQ(m_kServices.m_kMessages, std::vector<std::string>{kCase.m_pcMessage}) << kCase.m_pcTarget;
        EXPECT_FALSE(pkNavigator->IsActive()) << kCase.m_pcTarget;
    }
    EXPECT_TRUE(m_kNavHooks.m_kMoves.empty());
}

TEST_F(CAppAreaNavigatorTest, ATargetInTheCurrentMapIsWalkedToAtOnce)
{
    // No portal and no portal file are set up, so this walk cannot depend on either.
    AddNavRow("aa", "isle", {{1, 5}});
    AddNavRow("bb", "isle", {});
    CAppAreaNavigator* pkNavigator = StartIn("map_aa", "AA", 55.0f, 66.0f);
    EXPECT_EQ(pkNavigator->GetRoutePosition(), 0);
    ASSERT_EQ(m_kNavHooks.m_kMoves.size(), 1u);
    EXPECT_FLOAT_EQ(m_kNavHooks.m_kMoves[0].x, 55.0f);
    EXPECT_FLOAT_EQ(m_kNavHooks.m_kMoves[0].y, 66.0f);
    EXPECT_FALSE(pkNavigator->IsActive());
}

TEST_F(CAppAreaNavigatorTest, AnUnreachableMapIsHeadedForAsANeighbourAndHugeCostsDoNotWrap)
{
    // The cost into bb overflows a 32-bit sum; it and every sum past 10000 count as no connection.
    AddNavRow("aa", "isle", {{1, INT_MAX}, {2, 9000}}, {{"bb", "gate_b"}});
    AddNavRow("bb", "isle", {});
    AddNavRow("cc", "isle", {{1, INT_MAX}});
    WriteFile("Map/map_aa/map_aa_portal.ini", "[gate_b]\npos.x=11\npos.y=12\n");
    CAppAreaNavigator* pkNavigator = StartIn("map_aa", "bb");
    EXPECT_EQ(Route(pkNavigator), (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(pkNavigator->GetDistance(1), NONE);
    ASSERT_EQ(m_kNavHooks.m_kMoves.size(), 1u);
    EXPECT_FLOAT_EQ(m_kNavHooks.m_kMoves[0].x, 11.0f);
}
} // namespace
