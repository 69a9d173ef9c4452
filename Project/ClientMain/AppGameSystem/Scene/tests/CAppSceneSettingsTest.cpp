// The map's settings file: camera limits, the sky fog's defaults, background, world light, glow, culling
// distances with the options' levels, grass; the developer settings' start values; a missing file.
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppSceneBase.h"
#include "CAppSceneTown.h"
#include "CAppScreenSettings.h"
#include "NiRangeFogProperty.h"
#include "SceneTestSupport.h"

#include <cstring>

// Load builds a town scene from a settings text, and the tests then ask each owner for the values
// it took. UsePaths has to come before the scene is built when a test relies on files found
// through the path manager.
class CAppSceneSettingsTest : public SceneTestBase
{
protected:
    void TearDown() override
    {
        // The screen settings go before the path manager and the base fixture last, the reverse of
        // the order in which they were set up.
        CAppScreenSettings::DestroyInstance();
        if (m_bOwnsPaths)
            CAppPathManager::Destroy();
        SceneTestBase::TearDown();
    }
    // A path manager whose settings folder is the temporary folder.
    void UsePaths()
    {
        CAppPathManager::Create();
        m_bOwnsPaths = true;
        // This is a folder prefix, so it ends in a slash, while the developer settings entry below
        // is a complete file path.
        std::snprintf(g_pkAppPathManager->m_szSettingPath, sizeof(g_pkAppPathManager->m_szSettingPath), "%s/",
                      m_kFolder.c_str());
        std::snprintf(g_pkAppPathManager->m_szDevDataSettingFile, sizeof(g_pkAppPathManager->m_szDevDataSettingFile),
                      "%s/DevDataSetting.ini", m_kFolder.c_str());
    }
    // Makes a town scene (type 0) with the given text as its settings and makes it current. Map
    // information and root are members so that they outlive the call; the scene keeps the pointer
    // to the former.
    CAppSceneBase* Load(const std::string& kSettings)
    {
        m_kInfo = MakeMapInfo(0, "map_ab1", true, kSettings);
        m_spRoot = new NiNode;
        CAppSceneBase* pkScene = CAppSceneBase::Create(&m_kInfo, m_spRoot);
        CAppSceneManager::GetInstance()->SetScene(pkScene);
        return pkScene;
    }

    CAppMapInfo m_kInfo{0, 0, ""};
    NiRefPtr<NiNode> m_spRoot;
    // Set by UsePaths; without it TearDown leaves the path manager alone.
    bool m_bOwnsPaths = false;
};

TEST_F(CAppSceneSettingsTest, EveryOwnerTakesItsSection)
{
    UsePaths();
    // The player's option file has to exist before the scene loads, since it decides the glow
    // checked further down.
    WriteFile("CommonOption.ini", "[GRAPHIC]\nGLOWEFFECT=FALSE\n");
    m_kHooks.m_bHasGlow = true;
    // The constructor registers the object as the single instance, so the pointer isn't kept and
    // TearDown destroys it. It has to exist before Load for the background colour to have
    // somewhere to go.
    auto* pkScreen = new CAppScreenSettings("");
    (void)pkScreen;
    // The text mixes values below their limits, sections with only some of their keys and a
    // missing [SKYFOG], so limits and defaults are tested along with plain values.
    CAppSceneBase* pkScene = Load("[CAMERA]\nFOV=0\nFAR=500\n"
                                  "[FOG]\nENABLE=TRUE\nFAR=3000\nNEAR=100\nR=255\nG=128\nB=0\nHEIGHTFAR=9000\n"
                                  "[BACKGROUND_COLOR]\nR=0\nG=255\nB=0\nA=255\n"
                                  "[LIGHT]\nAMBIENT=0.5\nDIFFUSE=0.25\nYAW=7.0\nGLOBAL_AMBIENT_R=51\n"
                                  "[CULLING]\nOBJECT_DISTANCE=1000\nOBJECT_DISTANCE_1=2000\nOBJECT_DISTANCE_2=3000\n"
                                  "TREE_SWITCH_DISTANCE_1=700\nHEADINFO_DISTANCE=900\n"
                                  "[GRASS]\nENABLE=FALSE\nR=1.5\n");
    ASSERT_NE(pkScene, nullptr);
    // The scene holds the very pointer it was given, not a copy.
    EXPECT_EQ(pkScene->GetMapInfo(), &m_kInfo);

    // FOV 0 becomes 0.1 and FAR 500 becomes 1000.
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
    EXPECT_FLOAT_EQ(pkCameras->GetFov(), 0.1f);
    EXPECT_FLOAT_EQ(pkCameras->GetFar(), 1000.0f);

    // Without [SKYFOG] the sky fog is the range fog of the same file.
    CAppFogManager* pkFog = CAppFogManager::GetInstance();
    EXPECT_FLOAT_EQ(pkFog->GetFogFar(), 3000.0f);
    EXPECT_FLOAT_EQ(pkFog->GetSkyFogFar(), 3000.0f);
    EXPECT_FLOAT_EQ(pkFog->GetSkyFogNear(), 100.0f);
    EXPECT_FLOAT_EQ(pkFog->GetHeightFogFar(), 9000.0f);
    NiColor kFog, kSky;
    pkFog->GetFogColor(kFog);
    pkFog->GetSkyFogColor(kSky);
    // Colour channels in the file run from 0 to 255 and are divided by 255: G=128 gives about
    // 0.502.
    EXPECT_FLOAT_EQ(kFog.g, 128.0f / 255.0f);
    EXPECT_EQ(kSky, kFog);
    // The scene's fog property follows.
    ASSERT_NE(pkFog->GetRangeFog(), nullptr);
    EXPECT_TRUE(pkFog->GetRangeFog()->GetFog());
    EXPECT_FLOAT_EQ(pkFog->GetRangeFog()->GetFar(), 3000.0f);

    EXPECT_EQ(CAppScreenSettings::GetInstancePointer()->m_kBackgroundColor, NiColorA(0.0f, 1.0f, 0.0f, 1.0f));

    CAppWorldLight* pkLight = CAppWorldLight::GetInstance();
    EXPECT_FLOAT_EQ(pkLight->GetAmbient(), 0.5f);
    EXPECT_FLOAT_EQ(pkLight->GetDiffuse(), 0.25f);
    EXPECT_FLOAT_EQ(pkLight->GetYaw(), 7.0f); // not clamped by the setter
    // 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(pkLight->GetGlobalAmbient().r, 0.2f);
    EXPECT_FLOAT_EQ(pkLight->GetGlobalAmbient().g, 1.0f); // a missing key keeps the current channel

    // The hooks report that glow is available, yet GLOWEFFECT=FALSE in the option file wins and 0
    // is passed on.
    EXPECT_EQ(m_kHooks.m_iGlow, 0);

    // Culling: the file's values, its defaults for the rest, and the options' levels.
    EXPECT_FLOAT_EQ(pkScene->GetCullingDistance(CAppSceneBase::GROUP_OBJECT), 1000.0f);
    // GROUND_DISTANCE isn't in the file, so the ground gets its default of 40000.
    EXPECT_FLOAT_EQ(pkScene->GetCullingDistance(CAppSceneBase::GROUP_GROUND), 40000.0f);
    EXPECT_FLOAT_EQ(pkScene->GetCullingDistance(CAppSceneBase::GROUP_ACTOR), 15000.0f);
    EXPECT_FLOAT_EQ(pkScene->GetHeadInfoCullingDistance(), 900.0f);
    EXPECT_FLOAT_EQ(pkScene->GetCullingItem(CAppSceneBase::CULL_REFLECT), 5000.0f);
    // After the leading item number each row holds the _2, _1 and plain distance, in that order:
    // the object's 3000, 2000, 1000. A missing level is 0, so the last row, the tree switch, reads
    // 0, 700 and its default 5000. Comparing whole vectors also fixes the number and order of the
    // calls.
    const std::vector<std::array<float, 4>> kLevels = {{2.0f, 3000.0f, 2000.0f, 1000.0f},
                                                       {1.0f, 0.0f, 0.0f, 40000.0f},
                                                       {3.0f, 0.0f, 0.0f, 40000.0f},
                                                       {12.0f, 0.0f, 0.0f, 40000.0f},
                                                       {-1.0f, 0.0f, 700.0f, 5000.0f}};
    EXPECT_EQ(m_kHooks.m_kViewDistances, kLevels);

    CAppSceneManager* pkManager = CAppSceneManager::GetInstance();
    EXPECT_FALSE(pkManager->IsGrassOn());
    EXPECT_FLOAT_EQ(pkManager->GetGrassLightScaleBiasItem()->m_afValue[0], 1.5f);
    // [GRASS] gives only R; G is 0.94 without a key.
    EXPECT_FLOAT_EQ(pkManager->GetGrassLightScaleBiasItem()->m_afValue[1], 0.94f);
}

TEST_F(CAppSceneSettingsTest, AMissingFileKeepsTheValuesAndTheMapInformation)
{
    CAppSceneBase* pkScene = Load("[FOG]\nFAR=4000\n");
    ASSERT_NE(pkScene, nullptr);
    CAppMapInfo kOther(2, 0, "T2");
    kOther.SetFiles((m_kFolder + "/").c_str(), "nowhere", "map_nowhere");
    // The load fails, but the scene has already taken the new map information. The fog distance of
    // 4000 from the first file stays, so a failed load doesn't reset values.
    EXPECT_FALSE(pkScene->LoadSettings(&kOther));
    EXPECT_EQ(pkScene->GetMapInfo(), &kOther);
    EXPECT_FLOAT_EQ(CAppFogManager::GetInstance()->GetFogFar(), 4000.0f);
    // Null is refused with false as well.
    EXPECT_FALSE(pkScene->LoadSettings(nullptr));
}

TEST_F(CAppSceneSettingsTest, DeveloperSettingsGiveEachCullingItemItsStartValue)
{
    UsePaths();
    WriteFile("DevDataSetting.ini", "[CULLING]\nOBJECT_REFRACT_DISTANCE=7000\nGROUND_DISTANCE=1234\n");
    // Built directly, without Create or map information, so the values below can't come from a
    // map's settings file. The developer file has to be written before this line because the start
    // values are read during construction.
    CAppSceneTown kTown;
    EXPECT_FLOAT_EQ(kTown.GetCullingItem(CAppSceneBase::CULL_OBJECT_REFRACT), 7000.0f);
    EXPECT_FLOAT_EQ(kTown.GetCullingDistance(CAppSceneBase::GROUP_GROUND), 1234.0f);
    // An item without a key falls back to its built-in default, here 10000, and 5000 for the tree
    // switch.
    EXPECT_FLOAT_EQ(kTown.GetCullingItem(CAppSceneBase::CULL_EFFECT_REFRACT), 10000.0f);
    EXPECT_FLOAT_EQ(kTown.GetTreeSwitchDistance(), 5000.0f);
    // The start values differ from the expected range, so a GetRange that wrote nothing would
    // fail.
    uint32_t uiMin = 1, uiMax = 0, uiStep = 0;
    CAppDataRegistry::GetInstance()->Find("DID_OBJECTREFRACTCULLINGDISTANCE")->GetRange(uiMin, uiMax, uiStep);
    EXPECT_EQ(uiMin, 0u);
    // The range travels as 32-bit integers holding the bit patterns of floats: 100.0f is
    // 0x42C80000, not 100. Zero has the same bits in both forms, which is why the minimum compares
    // with plain 0.
    EXPECT_EQ(uiMax, CAppNumericData::FloatBits(100000.0f));
    EXPECT_EQ(uiStep, CAppNumericData::FloatBits(100.0f));
}
