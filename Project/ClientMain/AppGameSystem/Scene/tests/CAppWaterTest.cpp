// The water surfaces, the ocean items and their observer, the ocean tile mesh and the water manager's levels,
// reflection camera and map-row fade, on the recording renderer (which runs no pixel shaders).
#include "CAppOceanWater.h"
#include "CAppScalarData.h"
#include "CAppWaterSurface.h"
#include "NiFakeShaderRegistry.h"
#include "NiShaderRegistry.h"
#include "SceneTestSupport.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace
{
// A shape of n vertices (all at the origin but vertex 1 at x = 50 and 3 at y = 50) with one triangle.
NiTriShape* MakeSparseTemplate(uint16_t usVertices)
{
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * usVertices));
    for (uint16_t i = 0; i < usVertices; i++)
        pkVertices[i] = NiVector3(0.0f, 0.0f, 0.0f);
    pkVertices[1] = NiVector3(50.0f, 0.0f, 0.0f);
    pkVertices[3] = NiVector3(0.0f, 50.0f, 0.0f);
    auto* pusList = static_cast<uint16_t*>(NiEngineAlloc(sizeof(uint16_t) * 3));
    pusList[0] = 0;
    pusList[1] = 1;
    pusList[2] = 3;
    auto* pkShape = new NiTriShape(usVertices, pkVertices, nullptr, nullptr, nullptr, 0, 0, 1, pusList);
    pkShape->Update(0.0f);
    return pkShape;
}

template <class T> T* Item(uint32_t uiItem)
{
    return static_cast<T*>(CAppCoastWater::GetItem(uiItem));
}

void SetFloat(uint32_t uiItem, float fValue)
{
    CAppCoastWater::GetItem(uiItem)->SetIntValue(CAppNumericData::FloatBits(fValue));
}

// Declares a global constant of the size so that its value can be read back; released at scope end.
class DeclaredConstant
{
public:
    DeclaredConstant(const char* pcName, uint32_t uiFloats) : m_kName(pcName)
    {
        if (!NiShaderRegistry::GetInstance())
            m_spRegistry = std::make_unique<NiFakeShaderRegistry>();
        const float afZero[16] = {};
        EXPECT_TRUE(NiShaderRegistry::AddGlobalShaderConstant(m_kName, 4, uiFloats * sizeof(float), afZero));
    }
    ~DeclaredConstant()
    {
        NiShaderRegistry::ReleaseGlobalShaderConstant(m_kName);
        m_spRegistry.reset();
    }
    const float* Values() const
    {
        uint32_t uiSize = 0;
        const void* pvData = nullptr;
        return NiShaderRegistry::GetGlobalShaderConstant(m_kName, uiSize, pvData) ? static_cast<const float*>(pvData)
                                                                                  : nullptr;
    }

private:
    std::unique_ptr<NiFakeShaderRegistry> m_spRegistry;
    NiInternedString m_kName;
};
} // namespace

class CAppWaterTest : public SceneTestBase
{
protected:
    CAppWaterManager* Water() { return CAppWaterManager::GetInstance(); }
    CAppWaterSurface* AttachCoast(float fHeight = 0.0f, NiAVObject* pkShape = nullptr)
    {
        m_spWaterGroup = MakeWaterGroup("coast_01", fHeight,
                                        pkShape ? pkShape : MakeTriangle(NiVector3(500.0f, 0.0f, fHeight), 50.0f));
        EXPECT_TRUE(Water()->AttachWaterScene(m_spWaterGroup));
        return Water()->GetWater();
    }
    NiRefPtr<NiNode> m_spWaterGroup;
};

TEST_F(CAppWaterTest, TheObserverDrivesWavesMarginFogAndConstants)
{
    DeclaredConstant kFog("g_vWaterFog", 2);
    DeclaredConstant kAmp("g_fWaveAmp", 1);
    CAppWaterSurface* pkSurface = AttachCoast(20.0f);
    ASSERT_NE(pkSurface, nullptr);
    EXPECT_FALSE(pkSurface->IsOcean());
    EXPECT_FLOAT_EQ(pkSurface->GetLevel(), 20.0f);
    // Attaching writes the water fog of the default depth.
    EXPECT_FLOAT_EQ(kFog.Values()[0], 1.0f);
    EXPECT_FLOAT_EQ(kFog.Values()[1], 0.000625f);

    // A new surface resets the type to 5: nothing follows until the type changes.
    SetFloat(OCEAN_WAVEAMP, 100.0f);
    EXPECT_FLOAT_EQ(pkSurface->GetWave(0).m_fAmplitude, 0.0f);
    Item<CAppNumericData>(OCEAN_TYPE)->SetIntValue(3);
    EXPECT_FLOAT_EQ(pkSurface->GetWave(0).m_fAmplitude, 100.0f);
    EXPECT_FLOAT_EQ(pkSurface->GetWave(1).m_fAmplitude, 50.0f);
    EXPECT_FLOAT_EQ(pkSurface->GetMargin(), 160.0f);
    EXPECT_FLOAT_EQ(pkSurface->GetWave(1).m_fFrequency, 2.0f * 0.002f);
    EXPECT_FLOAT_EQ(kAmp.Values()[0], 100.0f);
    EXPECT_EQ(pkSurface->GetPackedFogColour(), 0xFF1F3F54u);

    // Type 5 freezes everything; back to 3 pushes them all again.
    Item<CAppNumericData>(OCEAN_TYPE)->SetIntValue(5);
    SetFloat(OCEAN_WAVEAMP, 40.0f);
    SetFloat(OCEAN_FOGDEPTH, 1000.0f);
    EXPECT_FLOAT_EQ(pkSurface->GetWave(0).m_fAmplitude, 100.0f);
    EXPECT_FLOAT_EQ(kAmp.Values()[0], 100.0f);
    EXPECT_FLOAT_EQ(kFog.Values()[1], 0.000625f);
    Item<CAppNumericData>(OCEAN_TYPE)->SetIntValue(3);
    EXPECT_FLOAT_EQ(pkSurface->GetWave(0).m_fAmplitude, 40.0f);
    EXPECT_FLOAT_EQ(kAmp.Values()[0], 40.0f);
    EXPECT_FLOAT_EQ(kFog.Values()[1], 0.001f);
    EXPECT_EQ(Water()->GetQualityLevel(), 3);
}

TEST_F(CAppWaterTest, HeightsFollowTheTwoWaves)
{
    CAppWaterSurface* pkSurface = AttachCoast(20.0f);
    ASSERT_NE(pkSurface, nullptr);
    Item<CAppNumericData>(OCEAN_TYPE)->SetIntValue(4);
    // Both direction products are 0 at the origin: time 0 gives the level exactly.
    EXPECT_FLOAT_EQ(Water()->GetWaterHeight(NiVector3(0.0f, 0.0f, 999.0f), 0.0f), 20.0f);
    const NiVector3 kPoint(300.0f, 100.0f, 0.0f);
    const float fTime = 2.5f;
    float fExpected = 20.0f;
    for (int i = 0; i < 2; i++)
    {
        const CAppWaterSurface::Wave& kWave = pkSurface->GetWave(i);
        fExpected +=
            kWave.m_fAmplitude * std::sin(kWave.m_fFrequency * (kWave.m_fDirX * kPoint.x + kWave.m_fDirY * kPoint.y) +
                                          kWave.m_fPhaseSpeed * fTime);
    }
    EXPECT_NEAR(Water()->GetWaterHeight(kPoint, fTime), fExpected, 1e-3f);
    EXPECT_NE(Water()->GetWaterHeight(kPoint, fTime), 20.0f);
    // Without water the asked position's own height.
    Water()->ReleaseWater();
    EXPECT_FLOAT_EQ(Water()->GetWaterHeight(NiVector3(1.0f, 2.0f, 3.0f), 0.0f), 3.0f);
}

TEST_F(CAppWaterTest, TheMapSettingsFileFillsTheItemsAndColoursComeIn255ths)
{
    AttachCoast();
    CAppMapInfo kInfo = MakeMapInfo(0, "map_ab1", true,
                                    "[OCEAN_RENDERING]\nSHADER_TYPE=4\nAMP=70\nFOG_COLOR_R=255\nFOG_COLOR_G=0\n"
                                    "WAVE0_XDIR=0.5\n");
    EXPECT_TRUE(CAppCoastWater::LoadOceanSettings(&kInfo));
    EXPECT_EQ(CAppCoastWater::GetMapShaderType(), 4);
    EXPECT_EQ(Item<CAppNumericData>(OCEAN_TYPE)->GetUInt(), 4u);
    EXPECT_FLOAT_EQ(Item<CAppFloatData>(OCEAN_WAVEAMP)->GetFloat(), 70.0f);
    const NiColor& kFog = Item<CAppColorData>(OCEAN_FOGCOLOR)->m_kValue;
    EXPECT_FLOAT_EQ(kFog.r, 1.0f);
    EXPECT_FLOAT_EQ(kFog.g, 0.0f);
    EXPECT_NEAR(kFog.b, 0.33f, 1e-5f); // a missing key keeps the current value
    EXPECT_FLOAT_EQ(Item<CAppPoint2Data>(OCEAN_WAVE0DIR)->m_afValue[0], 0.5f);
    EXPECT_FLOAT_EQ(Item<CAppPoint2Data>(OCEAN_WAVE0DIR)->m_afValue[1], 0.0f);
    EXPECT_FLOAT_EQ(Water()->GetWater()->GetWave(0).m_fAmplitude, 70.0f);

    CAppMapInfo kMissing = MakeMapInfo(0, "map_ab1", false);
    kMissing.SetFiles((m_kFolder + "/").c_str(), "nothere", "map_ab1");
    EXPECT_FALSE(CAppCoastWater::LoadOceanSettings(&kMissing));
}

TEST_F(CAppWaterTest, VisibilityAgainstTheCameraPlanes)
{
    // The camera looks along +x from the origin.
    struct Case
    {
        const char* pcWhat;
        float fX;
        bool bChild;
        bool bVisible;
        bool bAppCulled;
    } akCases[] = {
        {"in front", 500.0f, true, true, false},
        {"wholly behind the camera: visible but app-culled", -5000.0f, true, true, true},
        {"no children: never visible", 500.0f, false, false, false},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcWhat);
        NiRefPtr<NiNode> spGroup = MakeWaterGroup(
            "coast", 0.0f, kCase.bChild ? MakeTriangle(NiVector3(kCase.fX, 0.0f, 0.0f), 50.0f) : nullptr);
        // The empty node's bound is a point at the origin: the camera steps back to see it.
        m_spCamera->SetTranslate(NiVector3(kCase.bChild ? 0.0f : -100.0f, 0.0f, 0.0f));
        m_spCamera->Update(0.0f);
        ASSERT_TRUE(Water()->AttachWaterScene(spGroup));
        CAppWaterSurface* pkSurface = Water()->GetWater();
        ASSERT_NE(pkSurface, nullptr);
        EXPECT_TRUE(pkSurface->GetNode()->GetAppCulled()); // skipped by the scene's own culling
        EXPECT_FALSE(pkSurface->IsVisible());
        Water()->Update(0.0f, 0.0f);
        EXPECT_EQ(pkSurface->IsVisible(), kCase.bVisible);
        EXPECT_EQ(pkSurface->GetNode()->GetAppCulled(), kCase.bAppCulled);
        Water()->ReleaseWater();
    }
}

TEST_F(CAppWaterTest, QualityLevelsFollowTheRules)
{
    // Without water the level stays 5.
    Water()->SetQualityLevel(4);
    EXPECT_EQ(Water()->GetQualityLevel(), 5);
    CAppWaterSurface* pkSurface = AttachCoast();
    ASSERT_NE(pkSurface, nullptr);
    Water()->SetQualityLevel(4);
    EXPECT_EQ(Water()->GetQualityLevel(), 4);
    EXPECT_EQ(static_cast<NiGeometry*>(pkSurface->GetNode()->GetAt(0))->GetActiveMaterial(),
              Water()->GetLevelMaterial(4));
    // 6 does nothing; the recording renderer runs no pixel shader 2.0, so 1 becomes 3.
    Water()->SetQualityLevel(6);
    EXPECT_EQ(Water()->GetQualityLevel(), 4);
    Water()->SetQualityLevel(1);
    EXPECT_EQ(Water()->GetQualityLevel(), 3);
    // Level 3: no pass, no target.
    Water()->Update(0.0f, 0.0f);
    Water()->RenderReflectionMaps(m_spRenderer, m_spCamera);
    EXPECT_EQ(Water()->GetReflectionTarget(), nullptr);
    EXPECT_EQ(Water()->GetRefractionTarget(), nullptr);
    EXPECT_EQ(m_spRenderer->GetCurrentRenderTargetGroup(), m_spGroup.Get());
}

TEST_F(CAppWaterTest, TheReflectionCameraIsMirroredInTheWater)
{
    const float fHeight = 50.0f;
    // Pitched down by 0.4 and turned by 0.7 about z.
    NiMatrix3x3 kZ, kY, kX;
    kZ.MakeZRotation(-0.7f);
    kY.MakeYRotation(-0.4f);
    kX.MakeXRotation(-std::numbers::pi_v<float> / 2.0f);
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetRotate(kZ * kY * kX);
    spCamera->SetTranslate(NiVector3(10.0f, 20.0f, fHeight + 100.0f));
    spCamera->Update(0.0f);
    Water()->PlaceReflectionCamera(spCamera, fHeight);
    NiCamera* pkReflect = Water()->GetReflectionCamera();
    EXPECT_NEAR(pkReflect->GetWorldTranslate().z, fHeight - 100.0f, 1e-4f);
    EXPECT_FLOAT_EQ(pkReflect->GetWorldTranslate().x, 10.0f);
    const NiVector3 kDir = spCamera->GetWorldRotate().GetColumn(0);
    const NiVector3 kMirror = pkReflect->GetWorldRotate().GetColumn(0);
    EXPECT_LT(kDir.z, 0.0f);
    EXPECT_NEAR(kMirror.x, kDir.x, 1e-5f);
    EXPECT_NEAR(kMirror.y, kDir.y, 1e-5f);
    EXPECT_NEAR(kMirror.z, -kDir.z, 1e-5f);
    // The frustum of the attached water: 90 degrees square, near 1, far 30000.
    AttachCoast();
    const NiViewFrustum& kFrustum = pkReflect->GetViewFrustum();
    EXPECT_FLOAT_EQ(kFrustum.m_fRight, 1.0f);
    EXPECT_FLOAT_EQ(kFrustum.m_fTop, 1.0f);
    EXPECT_FLOAT_EQ(kFrustum.m_fFar, 30000.0f);
}

class SeaHooks : public TestHooks
{
public:
    bool IsSeaWorld() const override { return m_bSea; }
    bool m_bSea = false;
};

TEST_F(CAppWaterTest, TheMapRowFadeStepsOnlyAtSea)
{
    SeaHooks kHooks;
    CAppSceneHooks::SetHooks(&kHooks);
    AttachCoast();
    SetFloat(OCEAN_WAVEAMP, 1.0f);
    CAppWaterManager::MapOceanRecord kRecord;
    kRecord.m_fWaveAmp = 2.0f;
    kRecord.m_fWaveFreq = 0.002f;
    kRecord.m_uiInterval = 0;
    Water()->SetMapOceanRecord(kRecord);
    // On land (or in port) the fade never runs, even with settings loaded.
    Water()->Update(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(Item<CAppFloatData>(OCEAN_WAVEAMP)->GetFloat(), 1.0f);
    kHooks.m_bSea = true;
    // One developer step (1.0 for the amplitude) per interval.
    Water()->Update(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(Item<CAppFloatData>(OCEAN_WAVEAMP)->GetFloat(), 2.0f);
    // Within 0.01 of the target nothing moves.
    SetFloat(OCEAN_WAVEAMP, 1.0f);
    kRecord.m_fWaveAmp = 1.005f;
    Water()->SetMapOceanRecord(kRecord);
    Water()->Update(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(Item<CAppFloatData>(OCEAN_WAVEAMP)->GetFloat(), 1.0f);
    Water()->SetMapSettingsLoaded(false);
    kRecord.m_fWaveAmp = 5.0f;
    Water()->SetMapOceanRecord(kRecord);
    Water()->SetMapSettingsLoaded(false);
    Water()->Update(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(Item<CAppFloatData>(OCEAN_WAVEAMP)->GetFloat(), 1.0f);
    EXPECT_FALSE(Water()->LoadMapOceanSettings("NOROW"));
    CAppSceneHooks::SetHooks(&m_kHooks);
}

// --- The ocean tile mesh ---

TEST(CAppOceanTiles, IndexSetsHaveTheirCountsAndOneWinding)
{
    CAppOceanWater::IndexSet akSets[CAppOceanWater::INDEX_SET_COUNT];
    CAppOceanWater::BuildIndexSets(akSets);
    const uint32_t auiTriangles[] = {512, 128, 136, 136, 136, 136, 32, 36, 36, 36, 36};
    for (uint32_t i = 0; i < CAppOceanWater::INDEX_SET_COUNT; i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(akSets[i].m_uiTriangles, auiTriangles[i]);
        ASSERT_EQ(akSets[i].m_kIndices.size(), 3u * auiTriangles[i]);
        // Every triangle turns the same way in the grid (row = y, column = x), with no degenerate one.
        for (size_t t = 0; t < akSets[i].m_kIndices.size(); t += 3)
        {
            int aiX[3], aiY[3];
            for (int k = 0; k < 3; k++)
            {
                aiX[k] = akSets[i].m_kIndices[t + k] % 17;
                aiY[k] = akSets[i].m_kIndices[t + k] / 17;
            }
            const int iCross = (aiX[1] - aiX[0]) * (aiY[2] - aiY[0]) - (aiY[1] - aiY[0]) * (aiX[2] - aiX[0]);
            ASSERT_GT(iCross, 0) << "triangle " << t / 3;
        }
    }
}

TEST(CAppOceanTiles, SetsByDistanceAndSide)
{
    struct Case
    {
        int32_t iTileI, iTileJ;
        float fDX, fDY;
        uint32_t uiSet;
    } akCases[] = {
        {0, 0, 1, 1, 0},   {1, 1, -1, -1, 0}, {-1, 0, 1, 0, 0}, // the player's tile and neighbours
        {2, 0, -1, 0, 4},  {-2, 0, 1, 0, 2},                    // two away in x: stitched toward the player
        {0, 2, 0, -1, 3},  {0, -2, 0, 1, 5},                    // two away in y
        {2, 2, -1, -1, 1}, {3, 1, -1, -1, 1},                   // diagonal and ring 3: plain level 1
        {4, 0, -1, 0, 9},  {-4, 1, 1, 1, 7},                    // four away in x
        {5, 0, -1, 0, 6},  {4, 4, -1, -1, 6},                   // five away; four diagonally
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(testing::Message() << k.iTileI << "," << k.iTileJ);
        EXPECT_EQ(CAppOceanWater::SelectIndexSet(0, 0, k.iTileI, k.iTileJ, k.fDX, k.fDY), k.uiSet);
    }
}

TEST_F(CAppWaterTest, TheOceanLaysOutVisibleTilesWithinItsBuffers)
{
    m_spWaterGroup = MakeWaterGroup("ocean_01", 0.0f, MakeOceanTemplate(17, 50.0f, 50.0f));
    ASSERT_TRUE(Water()->AttachWaterScene(m_spWaterGroup));
    auto* pkOcean = static_cast<CAppOceanWater*>(Water()->GetWater());
    ASSERT_TRUE(pkOcean->IsOcean());
    ASSERT_TRUE(pkOcean->HasMesh());
    EXPECT_FLOAT_EQ(pkOcean->GetTileSide(), 800.0f);
    EXPECT_NEAR(pkOcean->GetTileRadius(), 565.69f, 0.01f);
    EXPECT_EQ(pkOcean->GetTileRange(), 53);
    // Texture coordinates of a tile run to 16/17.
    EXPECT_FLOAT_EQ(pkOcean->GetTileTexCoords()[2 * 288], 16.0f / 17.0f);
    EXPECT_FLOAT_EQ(pkOcean->GetTileTexCoords()[2 * 288 + 1], 16.0f / 17.0f);
    EXPECT_FLOAT_EQ(pkOcean->GetTileVertices()[288].x, 800.0f);
    EXPECT_FLOAT_EQ(pkOcean->GetTileVertices()[288].y, 800.0f);

    // The camera sees thousands of candidates of the 109 x 109: the list holds 289, the mesh 226 tiles.
    pkOcean->Update(0.0f, 0.0f);
    EXPECT_EQ(pkOcean->GetTileCount(), 289u);
    EXPECT_EQ(pkOcean->GetVerticesUsed(), 226u * 289u);
    EXPECT_LE(pkOcean->GetIndicesUsed(), pkOcean->GetIndexCapacity());
    EXPECT_EQ(pkOcean->GetFilledSets().size(), 226u);
    EXPECT_TRUE(pkOcean->IsVisible());
    EXPECT_TRUE(Water()->RenderWater(m_spRenderer, m_spCamera));

    // Behind the camera's back nothing is laid out.
    NiRefPtr<NiCamera> spAway = new NiCamera;
    spAway->SetViewFrustum(NiViewFrustum(-0.1f, 0.1f, 0.1f, -0.1f, 1.0f, 1000.0f, false));
    spAway->SetTranslate(NiVector3(0.0f, 0.0f, 100000.0f));
    spAway->Update(0.0f);
    pkOcean->LayOut(NiVector3(0.0f, 0.0f, 0.0f), spAway);
    EXPECT_EQ(pkOcean->GetTileCount(), 0u);
    EXPECT_FALSE(Water()->RenderWater(m_spRenderer, m_spCamera));
}

TEST_F(CAppWaterTest, ATemplateSmallerThanATileNeverPassesTheBuffers)
{
    struct Case
    {
        uint16_t usVertices;
        uint32_t uiMaxTiles;
    } akCases[] = {
        {300, 0}, // three indices: room for 654, less than one finest tile
        {4, 4},   // the list holds four tiles
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.usVertices);
        m_spWaterGroup = MakeWaterGroup("ocean", 0.0f, MakeSparseTemplate(kCase.usVertices));
        ASSERT_TRUE(Water()->AttachWaterScene(m_spWaterGroup));
        auto* pkOcean = static_cast<CAppOceanWater*>(Water()->GetWater());
        ASSERT_TRUE(pkOcean->HasMesh());
        pkOcean->Update(0.0f, 0.0f);
        EXPECT_LE(pkOcean->GetTileCount(), kCase.usVertices);
        EXPECT_LE(pkOcean->GetFilledSets().size(), kCase.uiMaxTiles);
        EXPECT_LE(pkOcean->GetIndicesUsed(), pkOcean->GetIndexCapacity());
        Water()->ReleaseWater();
    }
}
