// The ship wake: its settings, the ring of records its followed node lays down, the ageing that drops faded
// records and the strip built from the prototype grid.
#include <cmath>
#include <filesystem>

#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppSailSprayEffect.h"
#include "CAppScalarData.h"
#include "EffectTestFixture.h"
#include "NiGeometry.h"
#include "NiGeometryData.h"
#include "NiMatrix3x3.h"
#include "NiNode.h"
#include "NiTriShapeDynamicData.h"

class SailSprayTest : public EffectTest
{
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        CreateDataRegistries();
        Manager();
        ASSERT_TRUE(CAppSailSprayEffect::InitStatics());
        m_spShip = new NiNode;
        MoveTo(0.0f, 0.0f);
    }
    void TearDown() override
    {
        delete m_pkWake;
        m_pkWake = nullptr;
        m_spShip = nullptr;
        CAppSailSprayEffect::ReleaseStatics();
        DestroyDataRegistries();
        EffectTest::TearDown();
    }
    void MoveTo(float fX, float fY)
    {
        m_spShip->SetTranslate(NiVector3(fX, fY, 35.0f));
        m_spShip->Update(0.0f);
    }
    CAppSailSprayEffect& MakeWake(int32_t iRing = 81, float fStartScale = 2.0f)
    {
        m_pkWake = new CAppSailSprayEffect(m_spShip, fStartScale, iRing);
        return *m_pkWake;
    }
    static void SetFloat(const char* pcName, float fValue)
    {
        CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->Find(pcName);
        ASSERT_NE(pkItem, nullptr) << pcName;
        pkItem->SetIntValue(CAppNumericData::FloatBits(fValue));
    }
    int32_t Triangles() const { return m_pkWake->GetStripData()->GetActiveTriangleCount(); }
    int32_t Vertices() const { return m_pkWake->GetStripData()->GetActiveVertexCount(); }

    NiRefPtr<NiNode> m_spShip;
    CAppSailSprayEffect* m_pkWake = nullptr;
};

TEST_F(SailSprayTest, SettingsStartAtTheirDefaultsAndFollowTheirItems)
{
    const CAppSailSprayEffect::Settings& k = CAppSailSprayEffect::GetSettings();
    EXPECT_EQ(k.m_iOn, 1);
    EXPECT_FLOAT_EQ(k.m_fBackDist, 10.0f);
    EXPECT_FLOAT_EQ(k.m_fSideDistPower, 1.8f);
    EXPECT_FLOAT_EQ(k.m_fSideDistPerSecond, 30.0f);
    EXPECT_FLOAT_EQ(k.m_fAlphaPerSecond, 0.4f);
    EXPECT_FLOAT_EQ(k.m_fStartScale, 100.0f);
    EXPECT_FLOAT_EQ(k.m_fScalePerSecond, 1.0f);
    EXPECT_EQ(CAppSailSprayEffect::GetGridRows(), 81);
    SetFloat("DID_SAILFOAM_BACKDIST", 25.0f);
    EXPECT_FLOAT_EQ(CAppSailSprayEffect::GetSettings().m_fBackDist, 25.0f);
    // Loading again writes the defaults back.
    ASSERT_TRUE(CAppSailSprayEffect::InitStatics());
    EXPECT_FLOAT_EQ(CAppSailSprayEffect::GetSettings().m_fBackDist, 10.0f);
}

TEST_F(SailSprayTest, TheWakeHangsUnderTheEffectRootUntilItIsDestroyed)
{
    CAppSailSprayEffect& kWake = MakeWake();
    EXPECT_TRUE(kWake.IsAttached());
    EXPECT_EQ(kWake.GetRoot()->GetParent(), Manager().GetEffectRoot());
    kWake.Destroy();
    EXPECT_FALSE(kWake.IsAttached());
    EXPECT_EQ(kWake.GetRoot()->GetParent(), nullptr);
    EXPECT_EQ(kWake.GetStripData(), nullptr);
    // A second detach and an update of the detached wake touch nothing.
    kWake.Destroy();
    EXPECT_TRUE(kWake.Update(1.0f, 0.1f));
}

TEST_F(SailSprayTest, RecordsFollowTheShipOnlyPastTheBackDistanceAndBuildThreeVerticesEach)
{
    CAppSailSprayEffect& kWake = MakeWake();
    ASSERT_TRUE(kWake.Update(0.0f, 0.0f));
    EXPECT_EQ(kWake.GetLiveCount(), 1);
    // 10 units is not past the back distance: the wake only ages.
    MoveTo(0.0f, 10.0f);
    kWake.Update(0.1f, 0.1f);
    EXPECT_EQ(kWake.GetLiveCount(), 1);
    // Three records make no strip; the fourth makes 12 vertices and 12 triangles.
    const struct
    {
        float m_fY;
        int32_t m_iLive, m_iVertices, m_iTriangles;
    } akSteps[] = {{10.5f, 2, 0, 0}, {21.0f, 3, 0, 0}, {31.5f, 4, 12, 12}, {42.0f, 5, 15, 16}};
    float fTime = 0.1f;
    for (const auto& kStep : akSteps)
    {
        fTime += 0.1f;
        MoveTo(0.0f, kStep.m_fY);
        EXPECT_TRUE(kWake.Update(fTime, 0.1f));
        EXPECT_EQ(kWake.GetLiveCount(), kStep.m_iLive) << kStep.m_fY;
        EXPECT_EQ(Vertices(), kStep.m_iVertices) << kStep.m_fY;
        EXPECT_EQ(Triangles(), kStep.m_iTriangles) << kStep.m_fY;
    }
    // The newest record lies where the ship is, on the sea plane.
    EXPECT_EQ(kWake.GetRecord(0).m_kPosition, NiVector3(0.0f, 42.0f, 0.0f));

    // Row i: the record's position + rotation x scale x (-1, -1, 0), (0, -1, 0), (1, -1, 0); scale = age x 1 +
    // the ship's start scale 2. The ship is unturned.
    const NiVector3* pkPositions = kWake.GetPositions();
    const float fNewestScale = 2.0f;
    EXPECT_EQ(pkPositions[0], NiVector3(-fNewestScale, 42.0f - fNewestScale, 0.0f));
    EXPECT_EQ(pkPositions[1], NiVector3(0.0f, 42.0f - fNewestScale, 0.0f));
    EXPECT_EQ(pkPositions[2], NiVector3(fNewestScale, 42.0f - fNewestScale, 0.0f));
    const float fOldestScale = fTime + 2.0f; // the first record, laid at the origin at 0 s
    EXPECT_NEAR(pkPositions[12].x, -fOldestScale, 1e-4f);
    EXPECT_NEAR(pkPositions[12].y, -fOldestScale, 1e-4f);
}

TEST_F(SailSprayTest, ATurnedShipTurnsItsRows)
{
    CAppSailSprayEffect& kWake = MakeWake(81, 10.0f);
    NiMatrix3x3 kQuarter;
    kQuarter.MakeZRotation(1.5707964f);
    m_spShip->SetRotate(kQuarter);
    for (int i = 0; i < 4; i++)
    {
        MoveTo(20.0f * float(i), 0.0f);
        kWake.Update(0.0f, 0.0f);
    }
    ASSERT_EQ(Vertices(), 12);
    // The row's corner (-1, -1, 0) x 10 turned a quarter about z, around the newest record at (60, 0).
    const NiVector3 kCorner = kQuarter * NiVector3(-10.0f, -10.0f, 0.0f);
    EXPECT_NEAR(kWake.GetPositions()[0].x, 60.0f + kCorner.x, 1e-3f);
    EXPECT_NEAR(kWake.GetPositions()[0].y, kCorner.y, 1e-3f);
}

TEST_F(SailSprayTest, FadedRecordsGoWithEveryOlderOneAndRowsSpreadOverTheWholeGrid)
{
    CAppSailSprayEffect& kWake = MakeWake();
    // Records at 0, 0.5, 1, 1.5 and 2 s; alpha falls by 0.4 a second.
    for (int i = 0; i < 5; i++)
    {
        MoveTo(0.0f, 20.0f * float(i));
        kWake.Update(0.5f * float(i), 0.5f);
    }
    ASSERT_EQ(kWake.GetLiveCount(), 5);
    kWake.Update(2.4f, 0.4f);
    EXPECT_EQ(kWake.GetLiveCount(), 5);
    EXPECT_NEAR(kWake.GetRecord(4).m_fAlpha, 0.04f, 1e-4f);
    // At 2.999 s the record of 0.5 s is at alpha 0.0004: it goes, and the one of 0 s with it.
    kWake.Update(2.999f, 0.6f);
    EXPECT_EQ(kWake.GetLiveCount(), 3);
    EXPECT_EQ(Vertices(), 0);

    // With 4 live records in a ring of 81 the rows are 0, 20, 41 and 61 of the 81-row grid (v = row / 80).
    CAppSailSprayEffect& kLong = *new CAppSailSprayEffect(m_spShip, 2.0f, 81);
    for (int i = 0; i < 4; i++)
    {
        MoveTo(100.0f, 20.0f * float(i));
        kLong.Update(0.5f, 0.1f);
    }
    ASSERT_EQ(kLong.GetLiveCount(), 4);
    NiTriShapeDynamicData* pkData = kLong.GetStripData();
    const int32_t aiRows[4] = {0, 20, 41, 61};
    for (int i = 0; i < 4; i++)
    {
        EXPECT_FLOAT_EQ(pkData->GetTextures()[3 * i].v, float(aiRows[i]) / 80.0f) << i;
        EXPECT_FLOAT_EQ(pkData->GetTextures()[3 * i + 2].u, 1.0f) << i;
        // Colours are the grid's (white) times the record's alpha.
        EXPECT_FLOAT_EQ(pkData->GetColors()[3 * i].a, 1.0f) << i;
    }
    delete &kLong;
}

TEST_F(SailSprayTest, SwitchedOffOrWithoutANodeTheWakeKeepsItsLastGeometry)
{
    CAppSailSprayEffect& kWake = MakeWake();
    for (int i = 0; i < 4; i++)
    {
        MoveTo(0.0f, 20.0f * float(i));
        kWake.Update(0.1f * float(i), 0.1f);
    }
    ASSERT_EQ(Vertices(), 12);
    CAppDataRegistry::GetInstance()->Find("DID_SAILFOAM_ON")->SetIntValue(0);
    MoveTo(0.0f, 200.0f);
    EXPECT_FALSE(kWake.Update(0.5f, 0.1f));
    EXPECT_EQ(kWake.GetLiveCount(), 4);
    EXPECT_EQ(Vertices(), 12);
    CAppSailSprayEffect kOrphan(nullptr, 1.0f, 81);
    EXPECT_FALSE(kOrphan.Update(0.0f, 0.0f));
}

TEST_F(SailSprayTest, WithoutThePrototypeFileThereIsNoPrototype)
{
    std::filesystem::remove(EffectPath("SailSpray.nif"));
    EXPECT_FALSE(CAppSailSprayEffect::InitStatics());
    EXPECT_FALSE(CAppSailSprayEffect::HasPrototype());
    // A prototype without the named shape is no prototype either.
    WriteModel("SailSpray.nif", EffectFixtures::MakeEffectModel(1.0f, NiColor(1.0f, 1.0f, 1.0f)));
    EXPECT_FALSE(CAppSailSprayEffect::InitStatics());
    // Released statics leave nothing behind; a wake built then has no strip and never attaches.
    CAppSailSprayEffect::ReleaseStatics();
    CAppSailSprayEffect kWake(m_spShip, 1.0f, 81);
    EXPECT_FALSE(kWake.IsAttached());
    EXPECT_EQ(kWake.GetStripData(), nullptr);
}

TEST_F(SailSprayTest, AShortOrScatteredPrototypeStillServesAFullRing)
{
    // Two rows only, and a prototype whose vertices miss the grid: rows past the prototype reuse its last row,
    // missing entries are white with texture coordinates 0.
    for (int32_t iRows : {2, 5})
    {
        NiRefPtr<NiNode> spModel = EffectFixtures::MakeSailSprayModel(iRows, NiColor(0.5f, 0.5f, 0.5f));
        if (iRows == 5)
        {
            NiGeometry* pkPlane = NiCastTo<NiGeometry>(spModel->FindObjectNamed("Plane01"));
            ASSERT_NE(pkPlane, nullptr);
            for (uint16_t v = 0; v < pkPlane->GetModelData()->GetVertexCount(); v++)
                pkPlane->GetModelData()->GetVertices()[v].x += 0.5f;
        }
        WriteModel("SailSpray.nif", spModel);
        ASSERT_TRUE(CAppSailSprayEffect::InitStatics()) << iRows;
        EXPECT_EQ(CAppSailSprayEffect::GetGridRows(), iRows);
        CAppSailSprayEffect kWake(m_spShip, 2.0f, 81);
        for (int i = 0; i < 81; i++)
        {
            MoveTo(0.0f, 20.0f * float(i));
            kWake.Update(0.01f * float(i), 0.01f);
        }
        ASSERT_EQ(kWake.GetLiveCount(), 81);
        ASSERT_EQ(kWake.GetStripData()->GetActiveVertexCount(), 243);
        const NiColorA& kOldest = kWake.GetColors()[242];
        EXPECT_FLOAT_EQ(kOldest.r, iRows == 2 ? 0.5f : 1.0f) << iRows;
        EXPECT_EQ(kWake.GetStripData()->GetTextures()[242].v, iRows == 2 ? 1.0f : 0.0f) << iRows;
        kWake.Destroy();
    }
}
