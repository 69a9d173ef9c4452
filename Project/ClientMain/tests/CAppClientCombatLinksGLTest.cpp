// A combat result's HP bar on the offscreen GL device: the combat links show the demo layout's HP form over a hit
// monster's head, drawn by the head displays' per-frame drive, and it goes when its seconds have run out.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "CAppActorHeadInfo.h"
#include "CAppCameraManager.h"
#include "CAppClientCombatLinks.h"
#include "CAppCombatServices.h"
#include "CAppFontManager.h"
#include "CAppMonsterActor.h"
#include "CAppNameColorTable.h"
#include "CAppObjectRegistry.h"
#include "ImageFixtureWriters.h"
#include "NiCamera.h"
#include "NiDX9GLRendererTest.h"
#include "NiTestPixelCount.h"
#include "TestPaths.h"
#include "UICommonUIManager.h"
#include "UIIconTestSupport.h"
#include "UIObjectBase.h"
#include "UITextureCache.h"

namespace
{
std::string PlainPng(std::uint32_t uiRGB)
{
    ImageFixtures::PNGSpec kSpec;
    kSpec.uiWidth = 8;
    kSpec.uiHeight = 8;
    kSpec.kRows.resize(8 * 8 * 4);
    for (std::size_t i = 0; i < kSpec.kRows.size(); i += 4)
    {
        kSpec.kRows[i] = static_cast<std::uint8_t>(uiRGB >> 16);
        kSpec.kRows[i + 1] = static_cast<std::uint8_t>(uiRGB >> 8);
        kSpec.kRows[i + 2] = static_cast<std::uint8_t>(uiRGB);
        kSpec.kRows[i + 3] = 255;
    }
    const ImageFixtures::Bytes kFile = ImageFixtures::WritePNG(kSpec);
    return std::string(kFile.begin(), kFile.end());
}

class CombatHPBarGLTest : public NiDX9GLRendererTest
{
protected:
    CombatHPBarGLTest() : NiDX9GLRendererTest(true, 256, 160) {}
    void SetUp() override
    {
        NiDX9GLRendererTest::SetUp();
        // The demo layout's HP forms; the bar's picture red, its frame dark.
        std::ifstream kLayout(TestPath("TALUVESTA_DEMO_UI", "source:data/UI") + "/HeadProgressbar.xml",
                              std::ios::binary);
        ASSERT_TRUE(kLayout.good());
        std::ostringstream kText;
        kText << kLayout.rdbuf();
        m_kFolder.WriteXml("HeadProgressbar.xml", kText.str());
        m_kFolder.WriteTexture("worldmap_conquest.png", PlainPng(0xE02020));
        m_kFolder.WriteTexture("LoginField.png", PlainPng(0x101010));
        m_kFolder.WriteTexture("LoginHint.png", PlainPng(0x101010));
        UIObjectBase::SetScreenSize(256, 160);
        CAppFontManager::GetInstance();
        UICommonUIManager::GetInstance();
        NiRefPtr<NiCamera> spCamera = new NiCamera;
        spCamera->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100000.0f, false));
        spCamera->Update(0.0f);
        CAppCameraManager::GetInstance()->SetCurrentNiCamera(spCamera);
        CAppClientCombatLinks::Install();
        // A monster 1000 ahead of the camera, with its head display.
        m_upMonster = std::make_unique<CAppMonsterActor>(2);
        m_upMonster->SetupAt(NiVector3(1000.0f, 0.0f, 0.0f));
        m_upMonster->GetNode()->Update(0.0f);
        m_upMonster->CreateHeadInfo();
        CAppObjectRegistry::GetInstance()->Register(2, m_upMonster.get());
    }
    void TearDown() override
    {
        CAppObjectRegistry::DestroyInstance();
        m_upMonster.reset();
        CAppClientCombatLinks::Uninstall();
        CAppCameraManager::DestroyInstance();
        UICommonUIManager::DestroyInstance();
        CAppFontManager::DestroyInstance();
        UITextureCache::DestroyInstance();
        UIObjectBase::SetScreenSize(0, 0);
        NiDX9GLRendererTest::TearDown();
    }

    // The red of the bar's picture, at the head display's alpha 0.875 over the background.
    int RedPixels()
    {
        EXPECT_TRUE(BeginFrame());
        CAppNameColorTable::GetInstance().UpdateAllHeads(m_spRenderer);
        EndFrame();
        const NiTestPicture kPicture = Picture();
        return int(CountPixelsIf(kPicture, 0, 0, kPicture.GetWidth(), kPicture.GetHeight(),
                                 [](int r, int g, int) { return r > 150 && g < 80; }));
    }

    IconFolderScope m_kFolder;
    std::unique_ptr<CAppMonsterActor> m_upMonster;
};

TEST_F(CombatHPBarGLTest, AHitShowsTheHPBarOverTheHeadForItsSeconds)
{
    EXPECT_EQ(RedPixels(), 0) << "the HP form is hidden until a hit shows it";
    GetCombatServices().ShowHPBar(m_upMonster.get(), 5.0f);
    ASSERT_TRUE(m_upMonster->GetHeadInfo()->IsVisible());
    // The bar is 52 by 6 pixels, full (the monster's HP is whole).
    const int iBar = RedPixels();
    EXPECT_GT(iBar, 250);
    EXPECT_LT(iBar, 340);
    // Once its seconds have run out (the target is someone else) the form hides again.
    m_upMonster->GetHeadInfo()->Update(5.5f, m_upMonster->GetNode()->GetTranslate(), NiVector3(0.0f, 0.0f, 0.0f),
                                       CAppCameraManager::GetInstance()->GetCurrentNiCamera(), 256, 160);
    EXPECT_FALSE(m_upMonster->GetHeadInfo()->IsHPFormShown());
    EXPECT_EQ(RedPixels(), 0);
}
} // namespace
