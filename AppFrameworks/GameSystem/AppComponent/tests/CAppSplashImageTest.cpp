// The loading screen: picture names by region, map key and display width, the map image script, the progress bar
// layout and progress, and the overlay's fades.
#include "CAppSplashImage.h"

#include <gtest/gtest.h>

#include "CAppPathManager.h"
#include "CAppScreenSettings.h"
#include "NiColor.h"
#include "NiScreenElementsData.h"
#include "TestFolder.h"

namespace
{
class CAppSplashImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        g_pkAppPathManager->BuildFromModuleFileName(m_kFolder.Path("Bin/gameclient").c_str());
        m_pkScreen = CAppScreenSettings::GetInstancePointer();
        if (!m_pkScreen)
            m_pkScreen = m_pkOwnScreen = new CAppScreenSettings(m_kFolder.Path("NoWindowSetting.ini").c_str());
        m_kSaved = *m_pkScreen;
        m_pkScreen->m_uiScreenWidth = 1024;
        m_pkScreen->m_uiScreenHeight = 768;
        m_pkScreen->m_fAspectRatio = 1024.0f / 768.0f;
    }
    void TearDown() override
    {
        CAppSplashImage::DestroyInstance();
        m_pkScreen->m_uiScreenWidth = m_kSaved.m_uiScreenWidth;
        m_pkScreen->m_uiScreenHeight = m_kSaved.m_uiScreenHeight;
        m_pkScreen->m_fAspectRatio = m_kSaved.m_fAspectRatio;
        if (m_pkOwnScreen)
            CAppScreenSettings::DestroyInstance();
        CAppPathManager::Destroy();
    }
    // The quad of a layer as left, top, width, height.
    static void Quad(CAppSplashLayer* pkLayer, float afOut[4])
    {
        const auto* pkData = static_cast<const NiScreenElementsData*>(pkLayer->GetNode()->GetModelData());
        const NiVector3* pkVertices = pkData->GetVertices();
        afOut[0] = pkVertices[0].x;
        afOut[1] = pkVertices[0].y;
        afOut[2] = pkVertices[2].x - pkVertices[0].x;
        afOut[3] = pkVertices[2].y - pkVertices[0].y;
    }

    TestFolder m_kFolder;
    CAppScreenSettings* m_pkScreen = nullptr;
    CAppScreenSettings* m_pkOwnScreen = nullptr;
    struct Saved
    {
        uint32_t m_uiScreenWidth = 0;
        uint32_t m_uiScreenHeight = 0;
        float m_fAspectRatio = 0.0f;
        Saved& operator=(const CAppScreenSettings& kScreen)
        {
            m_uiScreenWidth = kScreen.m_uiScreenWidth;
            m_uiScreenHeight = kScreen.m_uiScreenHeight;
            m_fAspectRatio = kScreen.m_fAspectRatio;
            return *this;
        }
    } m_kSaved;
};

bool EndsWith(const std::string& kText, const std::string& kEnd)
{
    return kText.size() >= kEnd.size() && kText.compare(kText.size() - kEnd.size(), kEnd.size(), kEnd) == 0;
}

TEST_F(CAppSplashImageTest, MapPicturesByKeyTableAndDisplayWidth)
{
    EXPECT_EQ(CAppSplashImage::MapKeyOf("MAP_Town01"), "town01");
    EXPECT_EQ(CAppSplashImage::MapKeyOf("Sea_map_MAP_02"), "sea_02");
    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
    const std::string kLoadImage = std::string("town01_") + g_pkAppPathManager->m_szLoadImageValue + ".png";

    pkSplash->ShowMapLoading("MAP_Town01", kWhite);
    EXPECT_TRUE(
        EndsWith(pkSplash->GetBackgroundPath(), std::string(g_pkAppPathManager->m_szLoadingImagePath) + kLoadImage))
        << pkSplash->GetBackgroundPath();
    EXPECT_NE(pkSplash->GetBackground(), nullptr);
    EXPECT_EQ(pkSplash->GetCaption(), nullptr); // no caption file

    m_pkScreen->m_fAspectRatio = 1.6f;
    pkSplash->ShowMapLoading("MAP_Town01", kWhite);
    EXPECT_TRUE(EndsWith(pkSplash->GetBackgroundPath(), "wide_" + kLoadImage)) << pkSplash->GetBackgroundPath();
    m_pkScreen->m_fAspectRatio = 1.5f;

    // The script: one key per line, its picture second; a key without a picture and lines after a blank line
    // are left out; a later line of a key replaces an earlier one.
    const std::string kScript =
        "town01 harbour ignored\r\ntown02,first\r\ntown02\tsecond\r\nlonely\r\n\r\nafter blank\r\n";
    pkSplash->LoadMapImageScriptFromMemory(kScript.data(), uint32_t(kScript.size()));
    EXPECT_EQ(pkSplash->GetMapImageTable().size(), 2u);
    pkSplash->ShowMapLoading("MAP_TOWN01", kWhite);
    EXPECT_TRUE(EndsWith(pkSplash->GetBackgroundPath(),
                         std::string("harbour_") + g_pkAppPathManager->m_szLoadImageValue + ".png"));
    pkSplash->ShowMapLoading("map_town02", kWhite);
    EXPECT_TRUE(EndsWith(pkSplash->GetBackgroundPath(),
                         std::string("second_") + g_pkAppPathManager->m_szLoadImageValue + ".png"));

    // The start-up picture: the region's when it exists, else the common one.
    pkSplash->SetSplashImage("Logo");
    EXPECT_TRUE(EndsWith(pkSplash->GetBackgroundPath(), "SplashImage\\Common\\Logo.png"))
        << pkSplash->GetBackgroundPath();
    m_kFolder.WriteFile("Data/UI/SplashImage/Kr/Logo_Kr.png", "not read here");
    pkSplash->SetSplashImage("Logo");
    EXPECT_TRUE(EndsWith(pkSplash->GetBackgroundPath(), "SplashImage\\Kr\\Logo_Kr.png"))
        << pkSplash->GetBackgroundPath();
}

TEST_F(CAppSplashImageTest, ProgressBarLayoutAndProgress)
{
    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    pkSplash->PrepareProgressBar();
    EXPECT_FLOAT_EQ(pkSplash->GetLayoutLeft(), 0.1f);
    EXPECT_FLOAT_EQ(pkSplash->GetLayoutTop(), 55.0f);
    EXPECT_FLOAT_EQ(pkSplash->GetLayoutWidth(), 0.8f);
    EXPECT_FLOAT_EQ(pkSplash->GetLayoutHeight(), 27.0f);
    float afQuad[4];
    Quad(pkSplash->GetProgressLayer(), afQuad);
    EXPECT_FLOAT_EQ(afQuad[1], (768.0f - 84.0f) / 768.0f); // an 84-pixel strip across the bottom
    EXPECT_FLOAT_EQ(afQuad[2], 1.0f);
    EXPECT_FLOAT_EQ(afQuad[3], 84.0f / 768.0f);

    const float afCases[][2] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-1.0f, 0.0f}};
    for (const auto& afCase : afCases)
    {
        pkSplash->SetProgress(afCase[0]);
        EXPECT_EQ(pkSplash->GetProgress(), afCase[1]);
        Quad(pkSplash->GetProgressFill(), afQuad);
        EXPECT_FLOAT_EQ(afQuad[0], 0.1f);
        EXPECT_FLOAT_EQ(afQuad[1], (768.0f - 55.0f) / 768.0f);
        EXPECT_NEAR(afQuad[2], 0.8f * afCase[1], 1e-6f);
        EXPECT_FLOAT_EQ(afQuad[3], 27.0f / 768.0f);
    }

    // Settings override the layout when the bar is made again.
    pkSplash->ReleaseAll();
    m_kFolder.WriteFile("Bin/Setting/LoadingScreenMessage.ini",
                        "[PROGRESSBAR]\r\nPROGRESSBAR_LEFT_SPACE=0.2\r\nPROGRESSBAR_HEIGHT=30\r\n");
    pkSplash->PrepareProgressBar();
    EXPECT_FLOAT_EQ(pkSplash->GetLayoutLeft(), 0.2f);
    EXPECT_FLOAT_EQ(pkSplash->GetLayoutHeight(), 30.0f);
    EXPECT_FLOAT_EQ(pkSplash->GetLayoutTop(), 55.0f);
}

TEST_F(CAppSplashImageTest, OverlayFades)
{
    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    EXPECT_FALSE(pkSplash->Update(0.0f, 0.1f)); // no overlay

    // In range: 0.2 to 0.8 over 1 second, running 2 seconds.
    pkSplash->StartFade(0.2f, 0.8f, 2.0f, 1.0f, NiColorA(0.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_FLOAT_EQ(pkSplash->GetOverlay()->GetAlpha(), 0.2f);
    EXPECT_FALSE(pkSplash->Update(0.0f, 0.5f));
    EXPECT_FLOAT_EQ(pkSplash->GetOverlay()->GetAlpha(), 0.5f);
    EXPECT_FALSE(pkSplash->Update(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(pkSplash->GetOverlay()->GetAlpha(), 0.8f); // never past the end
    EXPECT_TRUE(pkSplash->Update(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(pkSplash->GetOverlay()->GetAlpha(), 0.8f); // kept once stopped

    // Out of range: 0 to 1, starting at the colour's own alpha.
    pkSplash->StartFade(-1.0f, 0.5f, 5.0f, 2.0f, NiColorA(0.0f, 0.0f, 0.0f, 0.3f));
    EXPECT_FLOAT_EQ(pkSplash->GetOverlay()->GetStartAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(pkSplash->GetOverlay()->GetEndAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(pkSplash->GetOverlay()->GetAlpha(), 0.3f);
    pkSplash->Update(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(pkSplash->GetOverlay()->GetAlpha(), 0.8f);

    // Run time 0: stops at the first update with its start alpha.
    pkSplash->StartFade(0.4f, 1.0f, 0.0f, 1.0f, NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(pkSplash->Update(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(pkSplash->GetOverlay()->GetAlpha(), 0.4f);

    // Fade time 0: the end alpha at once (no division by zero).
    pkSplash->StartFade(0.9f, 0.1f, 1.0f, 0.0f, NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(pkSplash->Update(0.0f, 0.25f));
    EXPECT_FLOAT_EQ(pkSplash->GetOverlay()->GetAlpha(), 0.1f);

    pkSplash->ReleaseAll();
    EXPECT_EQ(pkSplash->GetOverlay(), nullptr);
    EXPECT_EQ(pkSplash->GetProgress(), 0.0f);
}
} // namespace
