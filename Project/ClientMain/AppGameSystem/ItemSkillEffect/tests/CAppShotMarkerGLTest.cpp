// What the ground markers and a flying projectile draw on the offscreen GL device: the cannon and mine markers
// together at their points, and a projectile's model at the apex of its arc half way through its flight.
#include "CAppLandMarkEffectManager.h"
#include "CAppProjectileEffect.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "EffectFixtures.h"
#include "EffectGLTestFixture.h"

namespace
{
constexpr uint32_t WIDTH = 128;
constexpr uint32_t HEIGHT = 64;

class GroupScene : public CAppSceneBase
{
public:
    explicit GroupScene(NiNode* pkGroup) { AddGroupNode(GROUP_LANDMARK, pkGroup); }
};

class ShotMarkerGLTest : public EffectGLFixture
{
protected:
    ShotMarkerGLTest() : EffectGLFixture(WIDTH, HEIGHT) {}
    void SetUp() override
    {
        EffectGLFixture::SetUp();
        m_spScene = new NiNode;
    }
    void TearDown() override
    {
        CAppLandMarkEffectManager::DestroyInstance();
        CAppSceneManager::DestroyInstance();
        EffectGLFixture::TearDown();
    }
    static int Red(uint32_t uiPixel) { return int(uiPixel >> 16 & 0xFF); }
    static int Green(uint32_t uiPixel) { return int(uiPixel >> 8 & 0xFF); }
};

TEST_F(ShotMarkerGLTest, TheCannonAndMineMarkersAreDrawnTogetherAtTheirPoints)
{
    // Looking down on 400 x 200 units: 3.2 units a pixel.
    m_spCamera = EffectFixtures::MakeTopDownCamera(1000.0f, 100.0f);
    m_spCamera->SetViewFrustum(NiViewFrustum(-200.0f, 200.0f, 100.0f, -100.0f, 1.0f, 2000.0f, true));
    m_spCamera->Update(0.0f);
    NiRefPtr<NiNode> spGroup = new NiNode;
    m_spScene->AddChildNode(spGroup);
    CAppSceneManager::GetInstance()->SetScene(new GroupScene(spGroup));
    CAppLandMarkEffectManager* pkMarkers = CAppLandMarkEffectManager::GetInstance();
    pkMarkers->ShowHitRange(CAppLandMarkEffectManager::KIND_CANNON, {-100.0f, 0.0f, 0.0f, 30.0f}, 30.0f);
    pkMarkers->ShowHitRange(CAppLandMarkEffectManager::KIND_MINE, {100.0f, 50.0f, 0.0f, 30.0f}, -30.0f);
    pkMarkers->Update(0.5f, 0.1f);
    m_spScene->Update(0.5f, true);
    NiTestPicture kPicture = Draw();
    // The red rings' quads are 60 units (about 19 pixels) wide at their points; between them nothing is drawn.
    const auto Column = [](float fX) { return uint32_t(WIDTH / 2 + fX / 400.0f * WIDTH); };
    const auto Row = [](float fY) { return uint32_t(HEIGHT / 2 - fY / 200.0f * HEIGHT); };
    EXPECT_GE(Red(kPicture.At(Column(-100.0f), Row(0.0f))), 200);
    EXPECT_GE(Red(kPicture.At(Column(-100.0f) + 8, Row(0.0f))), 200);
    EXPECT_GE(Red(kPicture.At(Column(100.0f), Row(50.0f))), 200);
    EXPECT_LT(Red(kPicture.At(Column(100.0f), Row(0.0f))), 50);
    EXPECT_LT(Red(kPicture.At(Column(0.0f), Row(0.0f))), 50);
    EXPECT_LT(Red(kPicture.At(Column(-100.0f) + 14, Row(0.0f))), 50);

    // Once their lifetime has run out both are gone.
    pkMarkers->Update(4.0f, 3.5f);
    pkMarkers->Update(4.1f, 0.1f);
    EXPECT_LT(Red(Draw().At(Column(-100.0f), Row(0.0f))), 50);
}

TEST_F(ShotMarkerGLTest, AProjectileHalfWayThroughItsFlightIsDrawnAtTheApexOfItsArc)
{
    // At the origin looking along +x: at distance 200 the view is 200 units (z) wide and 100 (y) high.
    m_spCamera = new NiCamera;
    m_spCamera->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.25f, -0.25f, 1.0f, 1000.0f, false));
    m_spCamera->Update(0.0f);
    Manager().AttachToScene(m_spScene);
    NiRefPtr<NiNode> spStart = new NiNode;
    spStart->SetTranslate(NiVector3(200.0f, -100.0f, -50.0f));
    spStart->Update(0.0f);
    CAppProjectileEffect* pkShot = Manager().CreateProjectileEffect("proj_seaskill.nif", nullptr, 1, 0, 0, 0);
    ASSERT_NE(pkShot, nullptr);
    // One second from (y -100) to (y +100) at the same height: the apex 62.5 above, at y 0 and t 0.5.
    pkShot->SetTargetPosition(spStart, 200.0f, 100.0f, -50.0f, 1.0f, nullptr, CAppProjectileEffect::TYPE_CURVE, false);
    ASSERT_TRUE(pkShot->Update(0.0f, 0.0f));
    ASSERT_TRUE(pkShot->Update(0.5f, 0.5f));
    EXPECT_NEAR(pkShot->GetPosition().z, 12.5f, 1e-3f);
    // The manager's update would refresh the roots' bounds; here the scene is updated once before drawing.
    m_spScene->Update(0.5f, true);
    NiTestPicture kPicture = Draw();
    // The camera's right is +z and its up +y, 0.64 pixels a unit: the apex (y 0, z 12.5) is 8 columns right of the
    // centre; the model is a quad 12 units wide tilted along the climb, so the centre column (z 0) and the height
    // of the start and the target (z -50) stay empty.
    EXPECT_GE(Red(kPicture.At(WIDTH / 2 + 8, HEIGHT / 2)), 200);
    EXPECT_LT(Red(kPicture.At(WIDTH / 2, HEIGHT / 2)), 50);
    EXPECT_LT(Red(kPicture.At(WIDTH / 2 - 32, HEIGHT / 2)), 50);
}
} // namespace
