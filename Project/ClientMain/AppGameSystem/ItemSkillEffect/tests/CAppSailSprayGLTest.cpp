// What a ship's wake draws on the offscreen GL device: a ribbon behind the moving ship, bright where the ship just
// passed and fading with age towards its oldest row.
#include <string>

#include "CAppDataRegistry.h"
#include "CAppSailSprayEffect.h"
#include "EffectGLTestFixture.h"
#include "NiGeometry.h"

namespace
{
constexpr uint32_t WAKE_WIDTH = 128;
constexpr uint32_t WAKE_HEIGHT = 64;
constexpr float WAKE_HALF_VIEW = 400.0f;
} // namespace

class SailSprayGLTest : public EffectGLFixture
{
protected:
    SailSprayGLTest() : EffectGLFixture(WAKE_WIDTH, WAKE_HEIGHT) {}
    void SetUp() override
    {
        EffectGLFixture::SetUp();
        CreateDataRegistries();
        // Looking down on the sea plane: +x to the right, +y up the picture.
        m_spCamera = EffectFixtures::MakeTopDownCamera(1000.0f, WAKE_HALF_VIEW);
        m_spScene = new NiNode;
        Manager().AttachToScene(m_spScene);
        ASSERT_TRUE(CAppSailSprayEffect::InitStatics());
    }
    void TearDown() override
    {
        CAppSailSprayEffect::ReleaseStatics();
        CAppEffectManager::DestroyInstance();
        m_spScene = nullptr;
        m_spCamera = nullptr;
        DestroyDataRegistries();
        EffectGLFixture::TearDown();
    }

    // The scene updated, then drawn.
    NiTestPicture Draw()
    {
        m_spScene->Update(0.0f);
        m_spScene->RebuildPropertyState();
        m_spScene->RebuildEffectState();
        return EffectGLFixture::Draw();
    }
    // The green of the pixel over a point of the sea plane.
    static int GreenAt(const NiTestPicture& kPicture, float fX, float fY)
    {
        const auto uiX = uint32_t((fX + WAKE_HALF_VIEW) / (2.0f * WAKE_HALF_VIEW) * float(WAKE_WIDTH));
        const auto uiY = uint32_t((WAKE_HALF_VIEW - fY) / (2.0f * WAKE_HALF_VIEW) * float(WAKE_HEIGHT));
        return int(kPicture.At(uiX, uiY) >> 8 & 0xFF);
    }
};

TEST_F(SailSprayGLTest, TheWakeBehindAMovingShipFadesWithAge)
{
    // The ship sails up the picture 24 units every 0.1 s, from y = -300 to y = 276, with a start scale of 40.
    NiRefPtr<NiNode> spShip = new NiNode;
    CAppSailSprayEffect kWake(spShip, 40.0f, 81);
    ASSERT_TRUE(kWake.IsAttached());
    for (int i = 0; i < 25; i++)
    {
        spShip->SetTranslate(NiVector3(0.0f, -300.0f + 24.0f * float(i), 20.0f));
        spShip->Update(0.0f);
        ASSERT_TRUE(kWake.Update(0.1f * float(i), 0.1f)) << i;
    }
    ASSERT_EQ(kWake.GetLiveCount(), 25);
    const NiTestPicture kPicture = Draw();

    // Young rows near the ship are bright; rows 2 s old (alpha 0.2) are dim; the sea beside the wake is dark.
    const int iYoung = GreenAt(kPicture, 0.0f, 200.0f);
    const int iOld = GreenAt(kPicture, 0.0f, -200.0f);
    EXPECT_GE(iYoung, 160);
    EXPECT_GT(iOld, 8);
    EXPECT_LT(iOld, iYoung / 2);
    for (float fY = -200.0f; fY < 200.0f; fY += 50.0f)
        EXPECT_LE(GreenAt(kPicture, 0.0f, fY), GreenAt(kPicture, 0.0f, fY + 50.0f) + 3) << fY;
    EXPECT_LE(GreenAt(kPicture, 250.0f, 0.0f), 4);
    EXPECT_LE(GreenAt(kPicture, -250.0f, 0.0f), 4);

    // Destroyed, the wake draws nothing.
    kWake.Destroy();
    const NiTestPicture kGone = Draw();
    EXPECT_LE(GreenAt(kGone, 0.0f, 200.0f), 4);
}
