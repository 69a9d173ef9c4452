// The demo fountain drawn on the OpenGL device after half a second from rand's first seed: every particle shows as
// a camera-facing square of its colour where the camera projects it, the background stays everywhere else, and the
// frame matches its golden picture.
#include "NiCamera.h"
#include "NiDX9GLRendererTest.h"
#include "NiMaterial.h"
#include "NiMaterialProperty.h"
#include "NiVertexColorProperty.h"
#include "SceneDemoParticles.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
// The orthographic view: camera at x = -10 looking along +x, world z to the right, world y up, 16 pixels a unit.
constexpr float VIEW_LEFT = -0.5f;
constexpr float VIEW_RIGHT = 3.5f;
constexpr float VIEW_TOP = 1.5f;
constexpr float VIEW_BOTTOM = -1.5f;
constexpr std::uint32_t WIDTH = 64;
constexpr std::uint32_t HEIGHT = 48;
constexpr float PIXELS_PER_UNIT = 16.0f;
} // namespace

class NiParticleFountainGLTest : public ::testing::Test, protected NiDX9GLTestRenderer
{
protected:
    NiParticleFountainGLTest() : NiDX9GLTestRenderer(true, WIDTH, HEIGHT) { m_bLibraryStartup = true; }
    void SetUp() override
    {
        m_kFolder = std::filesystem::temp_directory_path() /
                    ("fountain_gl_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(m_kFolder);
        if (const char* pcFolder = NiMaterial::GetDefaultProgramDirectory())
            std::strncpy(m_acPreviousFolder, pcFolder, sizeof(m_acPreviousFolder) - 1);
        NiMaterial::SetDefaultProgramDirectory(m_kFolder.string().c_str());
        StartRenderer();
    }
    void TearDown() override
    {
        m_spFountain = nullptr;
        StopRenderer();
        NiMaterial::SetDefaultProgramDirectory(m_acPreviousFolder);
        std::filesystem::remove_all(m_kFolder);
    }

    // One frame of the system through the camera, captured for Pixel.
    void DrawFrame(NiCamera* pkCamera, NiParticleSystem* pkSystem)
    {
        ASSERT_TRUE(BeginFrame());
        m_spRenderer->SetCameraData(pkCamera);
        pkSystem->DrawNow(m_spRenderer);
        ASSERT_NO_FATAL_FAILURE(EndFrame());
    }
    // The captured pixels the predicate accepts.
    template <class Predicate> std::uint32_t CountPixels(Predicate kAccepts) const
    {
        std::uint32_t uiCount = 0;
        for (std::uint32_t uiY = 0; uiY < HEIGHT; uiY++)
            for (std::uint32_t uiX = 0; uiX < WIDTH; uiX++)
                uiCount += kAccepts(Pixel(uiX, uiY)) ? 1 : 0;
        return uiCount;
    }

    std::uint32_t Pixel(std::uint32_t uiX, std::uint32_t uiY) const
    {
        std::uint32_t uiValue = 0;
        std::memcpy(&uiValue, m_spCapture->GetPixels() + (uiY * m_spCapture->LevelWidth() + uiX) * 4, 4);
        return uiValue & 0xFFFFFF;
    }

    std::filesystem::path m_kFolder;
    char m_acPreviousFolder[512] = {};
    NiRefPtr<NiNode> m_spFountain;
};

TEST_F(NiParticleFountainGLTest, ParticlesShowInTheirColoursWhereTheyAre)
{
    m_spFountain = BuildSceneDemoFountain(64, false);
    NiParticleSystem* pkSystem = FindSceneDemoFountainSystem(m_spFountain);
    ASSERT_NE(pkSystem, nullptr);
    // Vertex colours as the emitted colour, nothing else lit.
    NiRefPtr<NiVertexColorProperty> spColors = new NiVertexColorProperty;
    spColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    spColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    pkSystem->AddRenderProperty(spColors);
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    pkSystem->AddRenderProperty(spMaterial);
    m_spFountain->RebuildPropertyState();
    m_spFountain->RebuildEffectState();

    srand(1);
    RunSceneDemoFountain(m_spFountain, 0.5f, 0.05f, 2);
    const NiPSysData* pkData = pkSystem->GetPSysData();
    const std::uint16_t usLive = pkData->GetActiveVertexCount();
    ASSERT_GT(usLive, 10);

    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetTranslate(NiVector3(-10.0f, 0.0f, 0.0f));
    spCamera->SetViewFrustum(NiViewFrustum(VIEW_LEFT, VIEW_RIGHT, VIEW_TOP, VIEW_BOTTOM, 1.0f, 21.0f, true));
    spCamera->Update(0.0f);
    ASSERT_NO_FATAL_FAILURE(DrawFrame(spCamera, pkSystem));

    const auto ToByte = [](float f) { return int(std::lround(std::fmin(std::fmax(f, 0.0f), 1.0f) * 255.0f)); };
    // The background (0, 0, 0.25) within a step of rounding.
    const auto IsBackground = [](std::uint32_t uiPixel)
    { return (uiPixel & 0xFFFF00) == 0 && (uiPixel & 0xFF) >= 0x3E && (uiPixel & 0xFF) <= 0x41; };
    // Each particle's centre pixel and half extent in pixels.
    std::vector<float> kPx(usLive), kPy(usLive), kHalf(usLive);
    for (std::uint16_t i = 0; i < usLive; i++)
    {
        const NiVector3& kP = pkData->GetVertices()[i];
        kPx[i] = (kP.z - VIEW_LEFT) * PIXELS_PER_UNIT;
        kPy[i] = (VIEW_TOP - kP.y) * PIXELS_PER_UNIT;
        kHalf[i] = pkData->GetRadii()[i] * pkData->GetSizes()[i] * PIXELS_PER_UNIT;
    }
    std::uint32_t uiLit = 0;
    for (std::uint32_t uiY = 0; uiY < HEIGHT; uiY++)
    {
        for (std::uint32_t uiX = 0; uiX < WIDTH; uiX++)
        {
            const std::uint32_t uiPixel = Pixel(uiX, uiY);
            if (IsBackground(uiPixel))
                continue;
            uiLit++;
            // A lit pixel lies on some particle's square (within one pixel) and shows that particle's colour.
            bool bExplained = false;
            for (std::uint16_t i = 0; i < usLive && !bExplained; i++)
            {
                const float fDx = std::fabs(float(uiX) + 0.5f - kPx[i]);
                const float fDy = std::fabs(float(uiY) + 0.5f - kPy[i]);
                if (fDx > kHalf[i] + 1.0f || fDy > kHalf[i] + 1.0f)
                    continue;
                const NiColorA& kC = pkData->GetColors()[i];
                bExplained = std::abs(int((uiPixel >> 16) & 0xFF) - ToByte(kC.r)) <= 3 &&
                             std::abs(int((uiPixel >> 8) & 0xFF) - ToByte(kC.g)) <= 3 &&
                             std::abs(int(uiPixel & 0xFF) - ToByte(kC.b)) <= 3;
            }
            EXPECT_TRUE(bExplained) << "pixel " << uiX << ", " << uiY << " = " << std::hex << uiPixel;
        }
    }
    EXPECT_GT(uiLit, 0u);
    // Every particle whose square covers its centre pixel shows there.
    for (std::uint16_t i = 0; i < usLive; i++)
    {
        if (kHalf[i] < 0.75f || kPx[i] < 1.0f || kPy[i] < 1.0f || kPx[i] > WIDTH - 1.0f || kPy[i] > HEIGHT - 1.0f)
            continue;
        EXPECT_FALSE(IsBackground(Pixel(std::uint32_t(kPx[i]), std::uint32_t(kPy[i])))) << "particle " << i;
    }
    EXPECT_TRUE(MatchesGolden(Picture(), TestPath("TALUVESTA_GOLDEN_DIR") + "/particle_fountain.png", 8));
}

// The self-timed fountain over two seconds and a bit at 10 frames a second: its emitter controller bears particles
// at the keyed rate until the "off" key, and every frame draws exactly the particles alive then (each square
// covering its centre pixel lights it); after the last one has died the frame is empty.
TEST_F(NiParticleFountainGLTest, TheKeyedFountainStartsRunsAndStopsOnItsOwn)
{
    m_spFountain = BuildSceneDemoFountain(64);
    NiParticleSystem* pkSystem = FindSceneDemoFountainSystem(m_spFountain);
    ASSERT_NE(pkSystem, nullptr);
    NiRefPtr<NiVertexColorProperty> spColors = new NiVertexColorProperty;
    spColors->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    spColors->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    pkSystem->AddRenderProperty(spColors);
    pkSystem->AddRenderProperty(new NiMaterialProperty);
    m_spFountain->RebuildPropertyState();
    m_spFountain->RebuildEffectState();
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetTranslate(NiVector3(-10.0f, 0.0f, 0.0f));
    spCamera->SetViewFrustum(NiViewFrustum(VIEW_LEFT, VIEW_RIGHT, VIEW_TOP, VIEW_BOTTOM, 1.0f, 21.0f, true));
    spCamera->Update(0.0f);
    const auto IsBackground = [](std::uint32_t uiPixel)
    { return (uiPixel & 0xFFFF00) == 0 && (uiPixel & 0xFF) >= 0x3E && (uiPixel & 0xFF) <= 0x41; };

    srand(1);
    std::uint16_t usMaxLive = 0;
    std::uint16_t usPrevLive = 0;
    for (int iFrame = 0; iFrame <= 24; iFrame++)
    {
        const float fTime = 0.1f * float(iFrame);
        m_spFountain->Update(fTime);
        const NiPSysData* pkData = pkSystem->GetPSysData();
        const std::uint16_t usLive = pkData->GetActiveVertexCount();
        // Births at k / rate up to the off key; none die before the shortest lifetime (0.8 s).
        const int iBorn = int(std::floor(SCENE_DEMO_FOUNTAIN_RATE * std::fmin(fTime, SCENE_DEMO_FOUNTAIN_OFF) + 1e-4f));
        if (fTime < 0.8f)
        {
            EXPECT_EQ(usLive, iBorn) << "frame at " << fTime;
        }
        if (fTime > SCENE_DEMO_FOUNTAIN_OFF)
        {
            EXPECT_LE(usLive, usPrevLive) << "no births after the off key, frame at " << fTime;
        }
        usMaxLive = std::max(usMaxLive, usLive);
        usPrevLive = usLive;

        ASSERT_NO_FATAL_FAILURE(DrawFrame(spCamera, pkSystem));
        const std::uint32_t uiLit = CountPixels([&](std::uint32_t uiPixel) { return !IsBackground(uiPixel); });
        // The particle quads of this frame: every one big enough, in view and not fading lights its centre.
        std::uint32_t uiQuads = 0;
        for (std::uint16_t i = 0; i < usLive; i++)
        {
            const NiVector3& kP = pkData->GetVertices()[i];
            const float fX = (kP.z - VIEW_LEFT) * PIXELS_PER_UNIT;
            const float fY = (VIEW_TOP - kP.y) * PIXELS_PER_UNIT;
            const float fHalf = pkData->GetRadii()[i] * pkData->GetSizes()[i] * PIXELS_PER_UNIT;
            // Particles fading out at the end of their lives (alpha below one half) may blend into the background.
            if (fHalf < 0.75f || fX < 1.0f || fY < 1.0f || fX > WIDTH - 1.0f || fY > HEIGHT - 1.0f ||
                pkData->GetColors()[i].a < 0.5f)
            {
                continue;
            }
            uiQuads++;
            EXPECT_FALSE(IsBackground(Pixel(std::uint32_t(fX), std::uint32_t(fY))))
                << "particle " << i << " at frame " << fTime;
        }
        if (uiQuads > 0)
        {
            EXPECT_GT(uiLit, 0u) << "frame at " << fTime;
        }
        if (usLive == 0)
        {
            EXPECT_EQ(uiLit, 0u) << "frame at " << fTime;
        }
        // Nothing falls through the floor at z = -0.2.
        for (std::uint16_t i = 0; i < usLive; i++)
            EXPECT_GE(pkData->GetVertices()[i].z, -0.2f - 1e-3f) << "particle " << i << " at frame " << fTime;
    }
    EXPECT_EQ(usMaxLive, std::uint16_t(SCENE_DEMO_FOUNTAIN_RATE * SCENE_DEMO_FOUNTAIN_OFF));
    EXPECT_EQ(usPrevLive, 0) << "every particle has died by 2.4 s";
}

// The demo town's fountain: at town size it emits from where its root stands for as long as the town runs (well past
// the demo fountain's half second), its particles lie around that place above the floor, and they draw there in
// their colours.
TEST_F(NiParticleFountainGLTest, TheTownFountainKeepsEmittingAtItsPlace)
{
    constexpr float SCALE = 40.0f;
    const NiVector3 kPlace(0.0f, 300.0f, 0.0f);
    m_spFountain = BuildTownFountain(SCALE, 160);
    m_spFountain->SetTranslate(kPlace);
    m_spFountain->RebuildPropertyState();
    m_spFountain->RebuildEffectState();
    NiParticleSystem* pkSystem = FindSceneDemoFountainSystem(m_spFountain);
    ASSERT_NE(pkSystem, nullptr);
    srand(1);
    for (int iFrame = 0; iFrame <= 60; iFrame++)
        m_spFountain->Update(0.05f * float(iFrame));
    const NiPSysData* pkData = pkSystem->GetPSysData();
    const std::uint16_t usLive = pkData->GetActiveVertexCount();
    // 40 a second living 1.2 +- 0.4 seconds: about 50 alive at three seconds.
    EXPECT_GT(usLive, 25);
    for (std::uint16_t i = 0; i < usLive; i++)
    {
        const NiVector3& kP = pkData->GetVertices()[i];
        EXPECT_LT(std::fabs(kP.x - kPlace.x), 8.0f * SCALE) << i;
        EXPECT_LT(std::fabs(kP.y - kPlace.y), 8.0f * SCALE) << i;
        EXPECT_GT(kP.z, -0.5f * SCALE) << i;
        EXPECT_LT(kP.z, 6.0f * SCALE) << i;
    }

    // Seen along +x, world z to the right and world y up: the fountain's place and height fill the view.
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->SetTranslate(NiVector3(-1000.0f, 0.0f, 0.0f));
    spCamera->SetViewFrustum(NiViewFrustum(-2.0f * SCALE, 6.0f * SCALE, kPlace.y + 3.0f * SCALE,
                                           kPlace.y - 3.0f * SCALE, 1.0f, 3000.0f, true));
    spCamera->Update(0.0f);
    ASSERT_NO_FATAL_FAILURE(DrawFrame(spCamera, pkSystem));
    // The particles' yellow to dark red over the dark blue background.
    const std::uint32_t uiWarm =
        CountPixels([](std::uint32_t uiPixel) { return ((uiPixel >> 16) & 0xFF) > 100 && (uiPixel & 0xFF) < 0x60; });
    EXPECT_GT(uiWarm, 20u);
}
