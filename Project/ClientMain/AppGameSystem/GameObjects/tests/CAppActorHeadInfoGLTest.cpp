// Head displays drawn on the offscreen GL device by the name colour table's per-frame drive: overlapping heads
// draw farthest first, so the nearer name covers the farther; a far head blends its name over the background.
#include <filesystem>

#include "CAppActorHeadInfo.h"
#include "CAppCameraManager.h"
#include "CAppFontManager.h"
#include "CAppMonsterActor.h"
#include "CAppNameColorTable.h"
#include "GameObjectsFixture.h"
#include "NiCamera.h"
#include "NiDX9GLRendererTest.h"
#include "TestFolder.h"
#include "UIObjectBase.h"
#include "UITextureCache.h"

namespace
{
// The heads live on real actors held by the fixture and are drawn only through the colour table,
// so a test places actors, calls DrawHeads and reads pixels back from the 256 x 160 picture.
class HeadInfoGLTest : public NiDX9GLRendererTest
{
protected:
    HeadInfoGLTest() : NiDX9GLRendererTest(true, 256, 160) {}
    void SetUp() override
    {
        NiDX9GLRendererTest::SetUp();
        CreateDataRegistries();
        InstallObjectServices(&m_kServices);
        UIObjectBase::SetScreenSize(256, 160);
        CAppFontManager::GetInstance();
        m_kFolder.WriteFile("ColorTable.ini", "[USER_NAME]\r\nRGB=255, 0, 0\r\n[MONSTER_NAME]\r\nRGB=0, 255, 0\r\n");
        CAppNameColorTable::GetInstance().Load(m_kFolder.Path("ColorTable.ini").c_str());
        NiRefPtr<NiCamera> spCamera = new NiCamera;
        // The near and far planes of 1 and 100000 keep every distance the tests use inside the
        // view. The camera is left unrotated at the origin, so points on the positive x axis lie
        // straight ahead.
        spCamera->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100000.0f, false));
        spCamera->Update(0.0f);
        CAppCameraManager::GetInstance()->SetCurrentNiCamera(spCamera);
        CAppObjectRegistry::GetInstance();
    }
    void TearDown() override
    {
        // The registry holds plain pointers to actors that m_kObjects owns, so it goes before they
        // are freed. The renderer is torn down last, after everything that may hold its textures.
        CAppObjectRegistry::DestroyInstance();
        m_kObjects.clear();
        CAppCameraManager::DestroyInstance();
        CAppNameColorTable::GetInstance().Load(nullptr);
        CAppFontManager::DestroyInstance();
        UITextureCache::DestroyInstance();
        UIObjectBase::SetScreenSize(0, 0);
        InstallObjectServices(nullptr);
        DestroyDataRegistries();
        NiDX9GLRendererTest::TearDown();
    }

    // An object named "MMMM" straight ahead of the camera at the distance, with its head display.
    template <class T> void Place(AppObjectID uiID, float fDistance)
    {
        auto pkObject = std::make_unique<T>(uiID);
        pkObject->SetupAt(NiVector3(fDistance, 0.0f, 0.0f));
        pkObject->GetNode()->Update(0.0f);
        pkObject->SetName("MMMM");
        pkObject->CreateHeadInfo();
        CAppObjectRegistry::GetInstance()->Register(uiID, pkObject.get());
        // Moving the unique_ptr does not move the actor, so the pointer just registered stays
        // valid. An actor's index in m_kObjects follows the order of the Place calls.
        m_kObjects.push_back(std::move(pkObject));
    }

    NiTestPicture DrawHeads()
    {
        EXPECT_TRUE(BeginFrame());
        CAppNameColorTable::GetInstance().UpdateAllHeads(m_spRenderer);
        EndFrame();
        return Picture();
    }

    template <class Test> static int Count(const NiTestPicture& kPicture, Test kTest)
    {
        int iCount = 0;
        for (uint32_t uiY = 0; uiY < kPicture.GetHeight(); ++uiY)
        {
            for (uint32_t uiX = 0; uiX < kPicture.GetWidth(); ++uiX)
            {
                // A pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7:
                // 0x4D002D reads as (77, 0, 45).
                const uint32_t ui = kPicture.At(uiX, uiY);
                iCount += kTest(int(ui >> 16 & 0xFF), int(ui >> 8 & 0xFF), int(ui & 0xFF)) ? 1 : 0;
            }
        }
        return iCount;
    }

    RecordingObjectServices m_kServices;
    TestFolder m_kFolder;
    std::vector<std::unique_ptr<CAppObjectBase>> m_kObjects;
};

TEST_F(HeadInfoGLTest, TheNearerHeadsNameColourWinsWhereTheyOverlap)
{
    Place<CAppUserActor>(1, 1000.0f);    // red name, alpha 0.875
    Place<CAppMonsterActor>(2, 3000.0f); // green name, alpha 0.625, drawn first
    const NiTestPicture kPicture = DrawHeads();
    ASSERT_TRUE(m_kObjects[0]->GetHeadInfo()->IsVisible());
    ASSERT_TRUE(m_kObjects[1]->GetHeadInfo()->IsVisible());
    const int iRed = Count(kPicture, [](int r, int g, int) { return r > 150 && r > g + 100; });
    const int iGreen = Count(kPicture, [](int r, int g, int) { return g > 60 && g > r; });
    EXPECT_GT(iRed, 20);
    EXPECT_EQ(iGreen, 0);

    // Alone, the farther head shows its green name.
    m_kObjects.erase(m_kObjects.begin());
    // The erased actor's plain pointer must leave the registry before the next DrawHeads.
    CAppObjectRegistry::GetInstance()->Unregister(1);
    const NiTestPicture kFar = DrawHeads();
    EXPECT_GT(Count(kFar, [](int r, int g, int) { return g > 100 && g > r + 60; }), 20);
}

TEST_F(HeadInfoGLTest, AHeadAtSevenThousandBlendsAtThreeTenthsOverTheBackground)
{
    Place<CAppUserActor>(1, 7000.0f);
    const NiTestPicture kPicture = DrawHeads();
    ASSERT_TRUE(m_kObjects[0]->GetHeadInfo()->IsVisible());
    EXPECT_NEAR(m_kObjects[0]->GetHeadInfo()->GetAlpha(), 0.3f, 1e-6f);
    // Fully covered glyph pixels: 0.3 of red over the background (0, 0, 64): about (77, 0, 45).
    int iMaxRed = 0;
    int iBlueAtMaxRed = 0;
    for (uint32_t uiY = 0; uiY < kPicture.GetHeight(); ++uiY)
    {
        for (uint32_t uiX = 0; uiX < kPicture.GetWidth(); ++uiX)
        {
            const uint32_t ui = kPicture.At(uiX, uiY);
            const int iRedHere = int(ui >> 16 & 0xFF);
            // Glyph edges are only partly covered and so less red; the reddest pixel stands for
            // full coverage, and its blue is taken from the same pixel.
            if (iRedHere > iMaxRed)
            {
                iMaxRed = iRedHere;
                iBlueAtMaxRed = int(ui & 0xFF);
            }
        }
    }
    // Without the 0.3 floor the alpha would be 1 - 7000 / 8000 = 0.125 and the red only about 32,
    // far outside the tolerance.
    EXPECT_NEAR(iMaxRed, 77, 6);
    EXPECT_NEAR(iBlueAtMaxRed, 45, 6);
}
} // namespace
