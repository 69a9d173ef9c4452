// The ship control HUD's needles, throttle and speed bar on a laid-out form, without a device: the needle angles
// from the camera's yaw and the ship's heading, the corners' aspect correction, the throttle's rest and travel,
// the speed bar cut from the top, and a HUD without its form.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "AppGameAccessors.h"
#include "CAppAvatarShip.h"
#include "CAppCameraManager.h"
#include "CAppShipControlHud.h"
#include "CAppShipMotion.h"
#include "NiCamera.h"
#include "NiScreenElements.h"
#include "NiScreenElementsData.h"
#include "NiScreenTexture.h"
#include "ShipControlHudForm.h"

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegree = kPi / 180.0f;

class CAppShipControlHudTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UIObjectBase::SetScreenSize(1024, 768);
        const auto kWhite = [](std::int32_t iX, std::int32_t iY, std::int32_t s)
        { return ShipHudForm::Solid(0xFFFFFFFFu, iX, iY, s); };
        m_kLayout = ShipHudForm::Build(kWhite, kWhite, WithForm());
        m_spCamera = new NiCamera;
        CAppCameraManager::GetInstance()->SetCurrentNiCamera(m_spCamera);
    }
    void TearDown() override
    {
        SetAvatar(nullptr);
        CAppShipControlHud::DestroyInstance();
        CAppCameraManager::DestroyInstance();
        m_spCamera = nullptr;
        ShipHudForm::TearDownUI();
    }
    virtual bool WithForm() const { return true; }

    // The camera looks along the direction's angle from +x about +z.
    void LookAlong(float fAngle)
    {
        NiMatrix3x3 kTurn;
        kTurn.MakeZRotation(-fAngle);
        m_spCamera->SetRotate(kTurn);
        m_spCamera->Update(0.0f);
    }

    static NiVector3 Vertex(CAppShipControlHud::eNeedle eWhich, int i)
    {
        auto* pkData =
            static_cast<NiScreenElementsData*>(CAppShipControlHud::GetInstance()->GetNeedle(eWhich)->GetModelData());
        return pkData->GetVertices()[i];
    }

    ShipHudForm::Layout m_kLayout;
    NiRefPtr<NiCamera> m_spCamera;
};

TEST_F(CAppShipControlHudTest, NeedlesFollowTheCameraYawTheHeadingAndTheWind)
{
    CAppAvatarShip kShip(7);
    SetAvatar(&kShip);
    CAppShipControlHud* pkHud = CAppShipControlHud::GetInstance();
    pkHud->Init(1024, 768);
    ASSERT_TRUE(pkHud->HasForm());
    for (auto eNeedle : {CAppShipControlHud::eNeedleShip, CAppShipControlHud::eNeedleWind,
                         CAppShipControlHud::eNeedleCompass, CAppShipControlHud::eNeedleThrottle})
        ASSERT_NE(pkHud->GetNeedle(eNeedle), nullptr) << eNeedle;

    struct Case
    {
        float m_fLook; // the camera's direction angle; the yaw is its negative
        float m_fHeading;
        float m_fWind;
    };
    for (const Case& kCase : {Case{0.0f, 0.0f, 0.0f}, Case{kPi / 2.0f, 0.3f, 1.0f}, Case{-0.7f, -1.2f, 2.5f}})
    {
        LookAlong(kCase.m_fLook);
        const NiVector3 kDirection = m_spCamera->GetWorldDirection();
        ASSERT_NEAR(std::atan2(kDirection.y, kDirection.x), kCase.m_fLook, 1e-4f);
        const float fYaw = -kCase.m_fLook;
        kShip.GetShipMotion()->SetHeading(kCase.m_fHeading);
        pkHud->SetWindDirection(kCase.m_fWind);
        pkHud->Update(0.016f);
        EXPECT_NEAR(pkHud->GetNeedleAngle(CAppShipControlHud::eNeedleShip), kPi / 2.0f - fYaw + kCase.m_fHeading,
                    1e-4f);
        EXPECT_NEAR(pkHud->GetNeedleAngle(CAppShipControlHud::eNeedleCompass), -(kPi / 2.0f + fYaw), 1e-4f);
        EXPECT_NEAR(pkHud->GetNeedleAngle(CAppShipControlHud::eNeedleWind), kCase.m_fWind - fYaw + kPi / 2.0f, 1e-4f);
    }

    // The ship needle's corner (h, h) turned by its angle a: (cos a h - sin a h, aspect (cos a h + sin a h)).
    const float fAngle = pkHud->GetNeedleAngle(CAppShipControlHud::eNeedleShip);
    const float fHalf = 40.0f / 1024.0f / 2.0f;
    const NiVector3 kCorner = Vertex(CAppShipControlHud::eNeedleShip, 2);
    EXPECT_NEAR(kCorner.x, std::cos(fAngle) * fHalf - std::sin(fAngle) * fHalf, 1e-5f);
    EXPECT_NEAR(kCorner.y, 4.0f / 3.0f * (std::cos(fAngle) * fHalf + std::sin(fAngle) * fHalf), 1e-5f);
}

TEST_F(CAppShipControlHudTest, OnAFourToThreeScreenCornersStretchVerticallySoNeedlesStaySquare)
{
    CAppShipControlHud* pkHud = CAppShipControlHud::GetInstance();
    pkHud->Init(1024, 768);
    EXPECT_FLOAT_EQ(pkHud->GetAspect(), 4.0f / 3.0f);
    // Unturned, the quad spans h across and 4/3 h down in screen fractions: equal pixels on both axes.
    const float fHalf = 40.0f / 1024.0f / 2.0f;
    const NiVector3 kCorner = Vertex(CAppShipControlHud::eNeedleCompass, 2);
    EXPECT_NEAR(kCorner.x, fHalf, 1e-6f);
    EXPECT_NEAR(kCorner.y, fHalf * 4.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(kCorner.x * 1024.0f, kCorner.y * 768.0f, 1e-3f);
    // The throttle needle is wider by 7 pixels on each side.
    EXPECT_NEAR(pkHud->GetCorners(CAppShipControlHud::eNeedleThrottle)[2][0], fHalf + 7.0f / 1024.0f, 1e-6f);
    // The needles turn about the ship image's centre (120, 80).
    EXPECT_FLOAT_EQ(pkHud->GetNeedle(CAppShipControlHud::eNeedleWind)->GetTranslate().x, 120.0f / 1024.0f);
    EXPECT_FLOAT_EQ(pkHud->GetNeedle(CAppShipControlHud::eNeedleWind)->GetTranslate().y, 80.0f / 768.0f);
}

TEST_F(CAppShipControlHudTest, ThrottleRestsAtThirtyThreeDegreesAndTravelsSeventySix)
{
    CAppAvatarShip kShip(7);
    SetAvatar(&kShip);
    CAppShipControlHud* pkHud = CAppShipControlHud::GetInstance();
    pkHud->Init(0, 0);
    EXPECT_NEAR(pkHud->GetNeedleAngle(CAppShipControlHud::eNeedleThrottle), 33.0f * kDegree, 1e-5f);
    struct Case
    {
        float m_fThrottle;
        float m_fDegrees;
    };
    for (const Case& kCase : {Case{1.0f, -43.0f}, Case{0.5f, -5.0f}, Case{0.0f, 33.0f}})
    {
        pkHud->SetThrottle(kCase.m_fThrottle);
        pkHud->Update(0.016f);
        EXPECT_NEAR(pkHud->GetNeedleAngle(CAppShipControlHud::eNeedleThrottle), kCase.m_fDegrees * kDegree, 1e-4f)
            << kCase.m_fThrottle;
    }
}

TEST_F(CAppShipControlHudTest, SpeedBarIsCutFromTheTopAndRestoredOnRelease)
{
    CAppAvatarShip kShip(7);
    SetAvatar(&kShip);
    CAppShipControlHud* pkHud = CAppShipControlHud::GetInstance();
    pkHud->Init(1024, 768);
    NiScreenTexture* pkBar = pkHud->GetSpeedBar();
    ASSERT_NE(pkBar, nullptr);
    const CAppShipControlHud::SpeedBarRect kSaved = pkHud->GetSavedSpeedBarRect();
    ASSERT_EQ(kSaved.m_sPixHeight, 60);
    ASSERT_EQ(kSaved.m_sPixTop, 20);

    struct Case
    {
        float m_fTarget;
        float m_fFrame;
        float m_fFill;
        std::int16_t m_sCut;
    };
    // A frame of a second or more closes the whole gap; a longer frame never overshoots the target.
    for (const Case& kCase : {Case{0.0f, 1.0f, 0.0f, 60}, Case{1.0f, 1.0f, 1.0f, 0}, Case{0.5f, 5.0f, 0.5f, 30},
                              Case{1.0f, 0.25f, 0.625f, 22}, Case{0.0f, -1.0f, 0.625f, 22}})
    {
        pkHud->SetSpeedTarget(kCase.m_fTarget);
        pkHud->Update(kCase.m_fFrame);
        EXPECT_FLOAT_EQ(pkHud->GetSpeedFill(), kCase.m_fFill) << kCase.m_fTarget << " " << kCase.m_fFrame;
        const NiScreenTexture::ScreenRect& kRect = pkBar->GetScreenRect(0);
        EXPECT_EQ(kRect.m_sPixTop, kSaved.m_sPixTop + kCase.m_sCut) << kCase.m_fTarget;
        EXPECT_EQ(kRect.m_sPixHeight, kSaved.m_sPixHeight - kCase.m_sCut) << kCase.m_fTarget;
        EXPECT_EQ(kRect.m_sTexTop, kSaved.m_sTexTop + kCase.m_sCut) << kCase.m_fTarget;
        EXPECT_EQ(kRect.m_sPixLeft, kSaved.m_sPixLeft);
        EXPECT_EQ(kRect.m_sPixWidth, kSaved.m_sPixWidth);
    }

    // Released, the bar shows its whole rectangle again, so the next start measures the full bar.
    pkHud->Release();
    EXPECT_EQ(pkBar->GetScreenRect(0).m_sPixTop, kSaved.m_sPixTop);
    EXPECT_EQ(pkBar->GetScreenRect(0).m_sPixHeight, kSaved.m_sPixHeight);
    pkHud->Reinit(1024, 768);
    EXPECT_EQ(pkHud->GetSavedSpeedBarRect().m_sPixHeight, 60);
    // Re-initialised with a size, the fill is kept.
    EXPECT_FLOAT_EQ(pkHud->GetSpeedFill(), 0.625f);
}

TEST_F(CAppShipControlHudTest, WithoutTheAvatarShipNothingTurns)
{
    CAppShipControlHud* pkHud = CAppShipControlHud::GetInstance();
    pkHud->Init(1024, 768);
    pkHud->SetThrottle(1.0f);
    pkHud->SetSpeedTarget(1.0f);
    pkHud->Update(1.0f);
    EXPECT_NEAR(pkHud->GetNeedleAngle(CAppShipControlHud::eNeedleThrottle), 33.0f * kDegree, 1e-5f);
    EXPECT_EQ(pkHud->GetSpeedFill(), 0.0f);
}

class CAppShipControlHudWithoutFormTest : public CAppShipControlHudTest
{
protected:
    bool WithForm() const override { return false; }
};

TEST_F(CAppShipControlHudWithoutFormTest, EveryCallIsHarmless)
{
    CAppAvatarShip kShip(7);
    SetAvatar(&kShip);
    CAppShipControlHud* pkHud = CAppShipControlHud::GetInstance();
    pkHud->Init(1024, 768);
    EXPECT_TRUE(pkHud->IsInitialised());
    EXPECT_FALSE(pkHud->HasForm());
    EXPECT_EQ(pkHud->GetNeedle(CAppShipControlHud::eNeedleShip), nullptr);
    EXPECT_EQ(pkHud->GetSpeedBar(), nullptr);
    pkHud->SetThrottle(1.0f);
    pkHud->SetSpeedTarget(0.5f);
    pkHud->SetBrakeState(2);
    pkHud->SetCrewState(1);
    pkHud->SetWindDirection(1.0f);
    pkHud->Update(0.5f);
    pkHud->Render(nullptr);
    pkHud->Reinit(800, 600);
    pkHud->Release();
    EXPECT_FALSE(pkHud->IsInitialised());
    EXPECT_EQ(pkHud->GetWindDirection(), 1.0f);
}
} // namespace
