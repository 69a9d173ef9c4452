// The loading screen drawn through the renderer on the offscreen GL device at 1024 x 768, as the login stage draws
// it (screen-space camera, then the splash): a background picture of four quadrants over the whole frame, a map
// caption with a transparent border centred on the lower edge, and the progress bar at half (a translucent strip
// across the bottom and the fill over it). Pictures are PNG files written by the test into a data folder laid out
// as the client's.
#include "CAppSplashImage.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "CAppPathManager.h"
#include "CAppScreenSettings.h"
#include "ImageFixtureWriters.h"
#include "NiColor.h"
#include "NiDX9GLRendererTest.h"
#include "NiMaterial.h"
#include "NiTestPicture.h"
#include "TestFolder.h"

namespace
{
// An RGBA picture of one colour with an optional transparent border.
std::string PlainPNG(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiRGB, std::uint8_t ucAlpha,
                     std::uint32_t uiBorder = 0)
{
    ImageFixtures::PNGSpec kSpec;
    kSpec.uiWidth = uiWidth;
    kSpec.uiHeight = uiHeight;
    kSpec.kRows.resize(std::size_t(uiWidth) * uiHeight * 4);
    for (std::uint32_t uiY = 0; uiY < uiHeight; ++uiY)
    {
        for (std::uint32_t uiX = 0; uiX < uiWidth; ++uiX)
        {
            std::uint8_t* pucTexel = kSpec.kRows.data() + (std::size_t(uiY) * uiWidth + uiX) * 4;
            const bool bBorder =
                uiX < uiBorder || uiY < uiBorder || uiX >= uiWidth - uiBorder || uiY >= uiHeight - uiBorder;
            pucTexel[0] = std::uint8_t(uiRGB >> 16);
            pucTexel[1] = std::uint8_t(uiRGB >> 8);
            pucTexel[2] = std::uint8_t(uiRGB);
            pucTexel[3] = bBorder ? 0 : ucAlpha;
        }
    }
    const ImageFixtures::Bytes kFile = ImageFixtures::WritePNG(kSpec);
    return std::string(kFile.begin(), kFile.end());
}

// Four quadrants: green, blue / orange, grey.
std::string QuadrantPNG()
{
    ImageFixtures::PNGSpec kSpec;
    kSpec.uiWidth = 32;
    kSpec.uiHeight = 24;
    kSpec.kRows.resize(32 * 24 * 4);
    for (std::uint32_t uiY = 0; uiY < 24; ++uiY)
    {
        for (std::uint32_t uiX = 0; uiX < 32; ++uiX)
        {
            static const std::uint32_t s_auiQuadrants[4] = {0x208040, 0x2040A0, 0xC07020, 0x808080};
            const std::uint32_t uiRGB = s_auiQuadrants[(uiY < 12 ? 0 : 2) + (uiX < 16 ? 0 : 1)];
            std::uint8_t* pucTexel = kSpec.kRows.data() + (std::size_t(uiY) * 32 + uiX) * 4;
            pucTexel[0] = std::uint8_t(uiRGB >> 16);
            pucTexel[1] = std::uint8_t(uiRGB >> 8);
            pucTexel[2] = std::uint8_t(uiRGB);
            pucTexel[3] = 255;
        }
    }
    const ImageFixtures::Bytes kFile = ImageFixtures::WritePNG(kSpec);
    return std::string(kFile.begin(), kFile.end());
}
} // namespace

class CAppSplashImageGLTest : public NiDX9GLRendererTest
{
protected:
    CAppSplashImageGLTest() : NiDX9GLRendererTest(true, 1024, 768) {}
    void SetUp() override
    {
        // As in the client: objects without a shader of their own draw through the standard material, whose
        // programs are generated into the test's folder.
        if (const char* pcFolder = NiMaterial::GetDefaultProgramDirectory())
            m_kPreviousProgramFolder = pcFolder;
        NiMaterial::SetDefaultProgramDirectory(m_kFolder.Path("Programs").c_str());
        m_bLibraryStartup = true;
        NiDX9GLRendererTest::SetUp();
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        g_pkAppPathManager->BuildFromModuleFileName(m_kFolder.Path("Bin/gameclient").c_str());
        m_pkScreen = CAppScreenSettings::GetInstancePointer();
        if (!m_pkScreen)
            m_pkScreen = m_pkOwnScreen = new CAppScreenSettings(m_kFolder.Path("NoWindowSetting.ini").c_str());
        m_uiSavedWidth = m_pkScreen->m_uiScreenWidth;
        m_uiSavedHeight = m_pkScreen->m_uiScreenHeight;
        m_fSavedAspect = m_pkScreen->m_fAspectRatio;
        m_pkScreen->m_uiScreenWidth = 1024;
        m_pkScreen->m_uiScreenHeight = 768;
        m_pkScreen->m_fAspectRatio = 1024.0f / 768.0f;
    }
    void TearDown() override
    {
        CAppSplashImage::DestroyInstance();
        m_pkScreen->m_uiScreenWidth = m_uiSavedWidth;
        m_pkScreen->m_uiScreenHeight = m_uiSavedHeight;
        m_pkScreen->m_fAspectRatio = m_fSavedAspect;
        if (m_pkOwnScreen)
            CAppScreenSettings::DestroyInstance();
        CAppPathManager::Destroy();
        NiDX9GLRendererTest::TearDown();
        NiMaterial::SetDefaultProgramDirectory(m_kPreviousProgramFolder.c_str());
    }

    TestFolder m_kFolder;
    CAppScreenSettings* m_pkScreen = nullptr;
    CAppScreenSettings* m_pkOwnScreen = nullptr;
    std::uint32_t m_uiSavedWidth = 0;
    std::uint32_t m_uiSavedHeight = 0;
    float m_fSavedAspect = 0.0f;
    std::string m_kPreviousProgramFolder;
};

TEST_F(CAppSplashImageGLTest, MapLoadingScreenWithCaptionAndHalfABar)
{
    const std::string kLoadImage = g_pkAppPathManager->m_szLoadImageValue;
    const std::string kLoadText = g_pkAppPathManager->m_szLoadTextValue;
    m_kFolder.WriteFile("Data/UI/SplashImage/" + kLoadImage + "/town01_" + kLoadImage + ".png", QuadrantPNG());
    m_kFolder.WriteFile("Data/UI/SplashImage/" + kLoadText + "/town01_" + kLoadText + "_load.png",
                        PlainPNG(128, 32, 0xF0E020, 255, 4));
    m_kFolder.WriteFile("Data/UI/SplashImage/Common/ProgressBar_LayerImage.png", PlainPNG(16, 8, 0x000000, 128));
    m_kFolder.WriteFile("Data/UI/SplashImage/Common/ProgressBar2.png", PlainPNG(16, 8, 0xE03020, 255));

    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    pkSplash->ShowMapLoading("MAP_Town01", NiColorA(0.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_NE(pkSplash->GetCaption(), nullptr);
    pkSplash->PrepareProgressBar();
    pkSplash->SetProgress(0.5f);

    ASSERT_TRUE(BeginFrame());
    m_spRenderer->SetScreenSpaceCameraData();
    pkSplash->Render(m_spRenderer);
    ASSERT_NO_FATAL_FAILURE(EndFrame());
    const NiTestPicture kActual = Picture();
    ASSERT_EQ(kActual.GetWidth(), 1024u);

    // The fault signatures first, for a clear message: each quadrant of the background, the strip halving the
    // background and the caption under it, the fill, and the background where half a bar ends.
    ExpectPixel(100, 100, 0x20, 0x80, 0x40);
    ExpectPixel(900, 100, 0x20, 0x40, 0xA0);
    ExpectPixel(100, 600, 0xC0, 0x70, 0x20);
    ExpectPixel(900, 600, 0x80, 0x80, 0x80);
    ExpectPixel(900, 700, 0x40, 0x40, 0x40, 4);
    ExpectPixel(512, 755, 0x78, 0x70, 0x10, 4);
    ExpectPixel(450, 745, 0x60, 0x38, 0x10, 4); // the caption's transparent border
    ExpectPixel(300, 725, 0xE0, 0x30, 0x20);
    ExpectPixel(505, 725, 0xE0, 0x30, 0x20);
    ExpectPixel(540, 725, 0x40, 0x40, 0x40, 4);

    EXPECT_TRUE(MatchesGolden(kActual, TestPath("TALUVESTA_GOLDEN_DIR") + "/splash_map_loading.png", 8));
}

// The plain-colour picture (the port-war field's screen after a harbour) covers the frame in its colour, not only
// through the clear colour it also sets: drawn over a frame cleared black, every corner and the middle are white.
TEST_F(CAppSplashImageGLTest, PlainWhitePictureCoversTheFrame)
{
    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    pkSplash->SetPlainImage(NiColorA(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 1.0f, 0.0f, 0.0f);
    ASSERT_NE(pkSplash->GetBackground(), nullptr);
    m_spRenderer->SetBackgroundColor(NiColorA(0.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(BeginFrame());
    m_spRenderer->SetScreenSpaceCameraData();
    pkSplash->Render(m_spRenderer);
    ASSERT_NO_FATAL_FAILURE(EndFrame());
    for (const auto& kAt :
         {std::pair{2u, 2u}, std::pair{512u, 384u}, std::pair{1021u, 2u}, std::pair{2u, 765u}, std::pair{1021u, 765u}})
        ExpectPixel(kAt.first, kAt.second, 0xFF, 0xFF, 0xFF, 4);
}
