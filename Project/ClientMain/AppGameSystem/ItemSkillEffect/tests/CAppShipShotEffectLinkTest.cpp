// The special weapons' shots shown by the effect manager: a torpedo asked for by a weapon controller is drawn on
// the offscreen GL device once it is launched, and not before; the shot lives as long as its effect and tells its
// controller when it goes; ship results become the shell's attack results.
#include <memory>
#include <vector>

#include "CAppAttackResult.h"
#include "CAppCannonShellEffect.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppShipShotEffectLink.h"
#include "CAppSpecialWeaponCtrl.h"
#include "EffectGLTestFixture.h"

namespace shipshotlink
{
constexpr uint32_t WIDTH = 128;
constexpr uint32_t HEIGHT = 64;
constexpr uint32_t SHIP_ID = 50;

class ClockServices : public CAppObjectWorldServicesAbsent
{
public:
    float GetGlobalTime() override { return m_fNow; }
    float m_fNow = 0.0f;
};

// A weapon controller that only notes the shots it is told are gone.
class ForgettingCtrl : public CAppSpecialWeaponCtrl
{
public:
    ForgettingCtrl() : CAppSpecialWeaponCtrl(nullptr) {}
    void Update(float, float) override {}
    void ForgetShot(CAppShipWeaponShot* pkShot) override { m_kForgotten.push_back(pkShot); }
    std::vector<CAppShipWeaponShot*> m_kForgotten;
};

class ShipShotEffectLinkTest : public EffectGLFixture
{
protected:
    ShipShotEffectLinkTest() : EffectGLFixture(WIDTH, HEIGHT) {}
    void SetUp() override
    {
        EffectGLFixture::SetUp();
        CAppObjectWorldServices::Set(&m_kClock);
        PlaceAvatar(NiVector3(0.0f, 0.0f, 0.0f));
        m_spScene = new NiNode;
        Manager().AttachToScene(m_spScene);
        // At the origin looking along +x: at distance 200 the view is 200 units (z) wide and 100 (y) high.
        m_spCamera = new NiCamera;
        m_spCamera->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.25f, -0.25f, 1.0f, 1000.0f, false));
        m_spCamera->Update(0.0f);
    }
    void TearDown() override
    {
        EffectGLFixture::TearDown();
        CAppObjectWorldServices::Set(nullptr);
    }
    void Step(float fTime)
    {
        const float fDelta = fTime - m_kClock.m_fNow;
        m_kClock.m_fNow = fTime;
        Manager().Update(fTime, fDelta);
        m_spScene->Update(fTime, true);
    }
    static int Grey(uint32_t uiPixel) { return int(uiPixel & 0xFF); }

    ClockServices m_kClock;
};

TEST_F(ShipShotEffectLinkTest, ATorpedoIsDrawnOnItsRunOnceLaunchedAndGoesWithItsEffect)
{
    ForgettingCtrl kCtrl;
    CAppShipWeaponShot* pkShot =
        CAppShipShotEffectLink::Create(Manager(), CAppShipWeaponShot::TORPEDO, "torpedo.nif", SHIP_ID);
    ASSERT_NE(pkShot, nullptr);
    pkShot->SetController(&kCtrl);
    pkShot->SetTorpedoInfo(3, "t_hit.nif", "t_hit.wav", "empty.nif", "");
    // Waiting for its turn in the launch it is not drawn (its effect root sits at the origin).
    Step(0.1f);
    EXPECT_LT(Grey(Draw().At(WIDTH / 2, HEIGHT / 2)), 10);
    EXPECT_EQ(Manager().GetEffectCount(), 1u);

    // A one-second run across the view from y +40 to y -40: half way it is at the centre.
    pkShot->SetupTorpedo(NiVector3(200.0f, 40.0f, 0.0f), NiVector3(200.0f, -40.0f, 0.0f), 1.0f);
    Step(0.6f);
    EXPECT_NEAR(pkShot->GetPosition().y, 0.0f, 1e-3f);
    NiTestPicture kPicture = Draw();
    EXPECT_GE(Grey(kPicture.At(WIDTH / 2, HEIGHT / 2)), 40);
    // 40 units ahead and behind (about 26 pixels) nothing is drawn.
    EXPECT_LT(Grey(kPicture.At(WIDTH / 2, HEIGHT / 2 - 26)), 10);
    EXPECT_LT(Grey(kPicture.At(WIDTH / 2, HEIGHT / 2 + 26)), 10);
    EXPECT_TRUE(kCtrl.m_kForgotten.empty());

    // Past its end the torpedo arrives; its effect goes and the controller is told.
    Step(1.2f);
    EXPECT_EQ(Manager().GetEffectCount(), 0u);
    EXPECT_EQ(kCtrl.m_kForgotten, std::vector<CAppShipWeaponShot*>{pkShot});
    EXPECT_LT(Grey(Draw().At(WIDTH / 2, HEIGHT / 2)), 10);
}

TEST_F(ShipShotEffectLinkTest, CancelledShotsEndAtTheNextUpdateAndAReleasedControllerIsNotTold)
{
    ForgettingCtrl kCtrl;
    std::vector<CAppShipWeaponShot*> kShots;
    for (int32_t iKind : {CAppShipWeaponShot::MINE, CAppShipWeaponShot::TORPEDO, CAppShipWeaponShot::SHELL})
    {
        const char* pcModel = iKind == CAppShipWeaponShot::MINE      ? "mine.nif"
                              : iKind == CAppShipWeaponShot::TORPEDO ? "torpedo.nif"
                                                                     : "yamato_shell.nif";
        CAppShipWeaponShot* pkShot = CAppShipShotEffectLink::Create(Manager(), iKind, pcModel, SHIP_ID);
        ASSERT_NE(pkShot, nullptr) << iKind;
        pkShot->SetController(&kCtrl);
        kShots.push_back(pkShot);
    }
    // No model, no shot: another kind, "empty.nif" or a missing file.
    EXPECT_EQ(CAppShipShotEffectLink::Create(Manager(), 7, "torpedo.nif", SHIP_ID), nullptr);
    EXPECT_EQ(CAppShipShotEffectLink::Create(Manager(), CAppShipWeaponShot::MINE, "empty.nif", SHIP_ID), nullptr);
    EXPECT_EQ(CAppShipShotEffectLink::Create(Manager(), CAppShipWeaponShot::SHELL, "none.nif", SHIP_ID), nullptr);

    // The mine is let go by its controller before it is cancelled; the others are cancelled before their setup.
    kShots[0]->SetController(nullptr);
    for (CAppShipWeaponShot* pkShot : kShots)
        pkShot->SetCancelled();
    Step(0.1f);
    EXPECT_EQ(Manager().GetEffectCount(), 0u);
    EXPECT_EQ(kCtrl.m_kForgotten, (std::vector<CAppShipWeaponShot*>{kShots[1], kShots[2]}));
}

TEST_F(ShipShotEffectLinkTest, AShellCarriesTheShipResultsAsAttackResults)
{
    CAppShipWeaponShot* pkShot =
        CAppShipShotEffectLink::Create(Manager(), CAppShipWeaponShot::SHELL, "yamato_shell.nif", SHIP_ID);
    ASSERT_NE(pkShot, nullptr);
    CAppShipResult kResult;
    kResult.m_iAttackerID = int32_t(SHIP_ID);
    kResult.m_iTargetID = 77;
    kResult.m_iDamage = 120;
    kResult.m_iPartNumber = 2;
    kResult.m_iHitKind = 1;
    kResult.m_iResultCode = 3;
    kResult.m_iExtraKind = 5;
    kResult.m_usExtraValue = 9;
    kResult.m_iExtraAmount = 40;
    pkShot->AddResult(kResult);
    auto* pkShell = static_cast<CAppCannonShellEffect*>(static_cast<CAppShipShotEffectLink*>(pkShot)->GetEffect());
    const CAppAttackResult* pkCarried = pkShell->GetResult(0);
    ASSERT_NE(pkCarried, nullptr);
    EXPECT_EQ(pkCarried->m_iAttackerID, int32_t(SHIP_ID));
    EXPECT_EQ(pkCarried->m_iTargetID, 77);
    EXPECT_EQ(pkCarried->m_iDamage, 120);
    EXPECT_EQ(pkCarried->m_iPartNumber, 2);
    EXPECT_EQ(pkCarried->m_iDisplayKind, 1);
    EXPECT_EQ(pkCarried->m_iResultCode, 3);
    EXPECT_EQ(pkCarried->m_iEffectActType, 5);
    EXPECT_EQ(pkCarried->m_usEffectSkillIndex, 9);
    EXPECT_EQ(pkCarried->m_iSecondAmount, 40);
}
} // namespace shipshotlink
