#include "WorldMapFixture.h"

#include "CAppDataItem.h"
#include "CAppScalarData.h"
#include "CAppSceneBase.h"
#include "NiGeometryData.h"
#include "NiLines.h"

#include <cmath>

namespace
{
class CAppPortalSystemTest : public WorldMapFixture
{
protected:
    // Loads the map "map_<code>" (type) with the portal INI and the rows given before.
    bool LoadMap(const char* pcCode, int iType, const std::string& kPortals, int32_t iGround = 0)
    {
        WriteMapTable({{pcCode, iType}});
        NiNode* pkRoot = Named(pcCode);
        Named("g_outline", pkRoot);
        WriteMap(pcCode, pkRoot, "[MAP]\nX=1\n", kPortals, iGround);
        return CAppMapLoader::GetInstance()->LoadMap((std::string("map_") + pcCode).c_str(), false);
    }

    void MoveAvatar(float fX, float fY)
    {
        CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->Find("DID_AVATAR_POSITION");
        ASSERT_NE(pkItem, nullptr);
        pkItem->SetPoint3Value(fX, fY, 55.0f);
    }
};

TEST_F(CAppPortalSystemTest, OnlySectionsNamedByRowsOfTheMapBecomePortals)
{
    // Rows of this map (its code matched without "map_" and without regard to case), of another map, and a
    // section without a row.
    AddRow(0x10011, "Harbor", "north");
    AddRow(12, "HARBOR", "south");
    AddRow(13, "other", "east");
    std::string kIni = "[north]\nwidth=100\nlength=50\nheight=30\npos.x=1000\npos.y=2000\npos.z=10\nrot.z=90\n"
                       "[east]\npos.x=5\n[lost]\npos.x=7\n[south]\npos.x=-3000\n";
    // Many sections: every one is read, however long the list of names.
    for (int i = 0; i < 200; ++i)
        kIni += "[filler_section_with_a_long_name_" + std::to_string(i) + "]\nwidth=1\n";
    kIni += "[late]\nwidth=1\n";
    AddRow(14, "harbor", "late");
    ASSERT_TRUE(LoadMap("harbor", 0, kIni));

    CAppPortalSystem* pkSystem = CAppPortalSystem::GetInstance();
    ASSERT_EQ(pkSystem->GetPortalCount(), 3u);
    EXPECT_EQ(pkSystem->GetPortal(0)->GetName(), "north");
    EXPECT_EQ(pkSystem->GetPortal(1)->GetName(), "south");
    EXPECT_EQ(pkSystem->GetPortal(2)->GetName(), "late");
    const CAppPortal* pkNorth = pkSystem->GetPortal(0);
    EXPECT_NEAR(pkNorth->GetRotation(), 270.0f * 0.017453292f, 1e-5f);
    // The outline hangs, hidden, under group 17.
    NiAVObject* pkOutlineGroup =
        CAppSceneManager::GetInstance()->GetCurrentScene()->GetGroupNode(CAppSceneBase::GROUP_OUTLINE);
    ASSERT_NE(pkOutlineGroup, nullptr);
    EXPECT_TRUE(pkOutlineGroup->GetAppCulled());
    EXPECT_EQ(pkNorth->GetOutline()->GetParent(), pkOutlineGroup);
    EXPECT_EQ(pkNorth->GetOutline()->GetModelData()->GetVertexCount(), 24u);

    // Each portal's effect lies on the ground, turned by its rotation and scaled by 10.
    ASSERT_EQ(m_kHooks.m_kEffects.size(), 3u);
    EXPECT_EQ(m_kHooks.m_kEffects[0].m_kModel, "Portal.nif");
    EXPECT_FLOAT_EQ(m_kHooks.m_kEffects[0].m_kAt.x, 1000.0f);
    EXPECT_FLOAT_EQ(m_kHooks.m_kEffects[0].m_kAt.y, 2000.0f);
    EXPECT_FLOAT_EQ(m_kHooks.m_kEffects[0].m_fRotation, pkNorth->GetRotation());
    EXPECT_FLOAT_EQ(m_kHooks.m_kEffects[0].m_fScale, 10.0f);

    // A map without a record or without a portal file has no portals.
    EXPECT_FALSE(pkSystem->LoadPortals("map_nowhere"));
    EXPECT_EQ(pkSystem->GetPortalCount(), 0u);
}

TEST_F(CAppPortalSystemTest, EffectsDropToTheGroundAndSeaMapsUseTheSeaModel)
{
    AddRow(1, "isle", "dock");
    // No pos.z: the portal stands at z 0, and its effect still drops onto the ground (the mesh lies at 120).
    ASSERT_TRUE(LoadMap("isle", 3, "[dock]\nwidth=10\nlength=10\npos.x=100\npos.y=100\n", 120));
    ASSERT_EQ(m_kHooks.m_kEffects.size(), 1u);
    EXPECT_EQ(m_kHooks.m_kEffects[0].m_kModel, "Portal_sea.nif");
    EXPECT_NEAR(m_kHooks.m_kEffects[0].m_kAt.z, 120.0f, 10.0f); // the mesh keeps heights in 5-unit cells
    float fX, fY, fZ;
    CAppPortalSystem::GetInstance()->GetPortal(0)->GetPosition(fX, fY, fZ);
    EXPECT_FLOAT_EQ(fZ, 0.0f);
}

TEST_F(CAppPortalSystemTest, BoxesTurnWithTheirRotationAndTheNearRingCounts)
{
    CAppSceneManager::GetInstance();
    // rot.z 0 is turned by 180 degrees: the width (400) still runs along x, the length (100) along y.
    CAppPortal kFlat("flat", 0.0f, 0.0f, 0.0f, 100.0f, 400.0f, 10.0f, 180.0f * 0.017453292f);
    // rot.z 90: the width now runs along y.
    CAppPortal kTurned("turned", 0.0f, 0.0f, 0.0f, 100.0f, 400.0f, 10.0f, 270.0f * 0.017453292f);
    struct Case
    {
        float fX, fY;
        bool bFlat, bTurned;
    } akCases[] = {
        {190.0f, 0.0f, true, false}, {0.0f, 190.0f, false, true},  {0.0f, 45.0f, true, true},
        {0.0f, 60.0f, false, true},  {210.0f, 0.0f, false, false}, {0.0f, 0.0f, true, true},
    };
    for (const Case& kCase : akCases)
    {
        EXPECT_EQ(kFlat.Contains(kCase.fX, kCase.fY, 999.0f), kCase.bFlat) << kCase.fX << "," << kCase.fY;
        EXPECT_EQ(kTurned.Contains(kCase.fX, kCase.fY, 999.0f), kCase.bTurned) << kCase.fX << "," << kCase.fY;
    }
}

TEST_F(CAppPortalSystemTest, EnteringSendsTheRequestOnceAndAgainAfterLeaving)
{
    AddRow(0x50021, "gate", "first");
    AddRow(0x22, "gate", "second");
    // Two overlapping portals (the first wins) and one far away; small boxes so that the 200 ring decides.
    ASSERT_TRUE(LoadMap("gate", 0,
                        "[first]\nwidth=20\nlength=20\npos.x=0\npos.y=0\n[second]\nwidth=20\nlength=20\npos.x=100\n"
                        "pos.y=0\n"));
    CAppPortalSystem* pkSystem = CAppPortalSystem::GetInstance();
    // 150 units from the first's centre, outside its box: inside.
    EXPECT_EQ(pkSystem->FindPortalAt(0.0f, 150.0f, 0.0f), pkSystem->GetPortal(0));
    EXPECT_EQ(pkSystem->FindPortalAt(100.0f, 0.0f, 0.0f), pkSystem->GetPortal(0)); // overlap: the first
    EXPECT_EQ(pkSystem->FindPortalAt(290.0f, 0.0f, 0.0f), pkSystem->GetPortal(1));
    EXPECT_EQ(pkSystem->FindPortalAt(0.0f, 201.0f, 0.0f), nullptr);

    pkSystem->Activate();
    pkSystem->Activate();                             // the link is made once
    EXPECT_EQ(pkSystem->GetCurrentPortal(), nullptr); // no avatar
    MoveAvatar(0.0f, 150.0f);
    MoveAvatar(5.0f, 140.0f);
    MoveAvatar(250.0f, 0.0f); // into the second
    MoveAvatar(1000.0f, 1000.0f);
    MoveAvatar(0.0f, 0.0f);
    const std::vector<std::uint16_t> kExpected = {0x21, 0x22, 0x21};
    EXPECT_EQ(m_kHooks.m_kRequests, kExpected);

    // Without a current map in the table the position is not checked.
    CAppMapInfoTable::GetInstance()->SetCurrentMapID(-1);
    MoveAvatar(1000.0f, 1000.0f);
    MoveAvatar(250.0f, 0.0f);
    EXPECT_EQ(m_kHooks.m_kRequests, kExpected);
}
} // namespace
