// The ship control HUD drawn on the offscreen OpenGL device: the throttle needle's picture turns by its 76 degrees
// of travel about the needle centre, and the speed bar at half fill shows only the lower half of its rectangle.
#include <cmath>
#include <numbers>

#include "AppGameAccessors.h"
#include "CAppAvatarShip.h"
#include "CAppShipControlHud.h"
#include "NiDX9GLRendererTest.h"
#include "ShipControlHudForm.h"

namespace
{
constexpr std::uint32_t kWidth = 200;
constexpr std::uint32_t kHeight = 160;

class CAppShipControlHudGLTest : public NiDX9GLRendererTest
{
protected:
    CAppShipControlHudGLTest() : NiDX9GLRendererTest(true, kWidth, kHeight) { m_bLibraryStartup = true; }
    void SetUp() override
    {
        NiDX9GLRendererTest::SetUp();
        UIObjectBase::SetScreenSize(kWidth, kHeight);
        // The throttle picture: an opaque red stripe from the centre straight up, the rest transparent.
        const auto kStripe = [](std::int32_t iX, std::int32_t iY, std::int32_t)
        { return iX >= 18 && iX < 22 && iY < 18 ? 0xFF0000FFu : 0x00000000u; };
        const auto kGreen = [](std::int32_t iX, std::int32_t iY, std::int32_t s)
        { return ShipHudForm::Solid(0xFF00FF00u, iX, iY, s); };
        m_kLayout = ShipHudForm::Build(kStripe, kGreen);
        SetAvatar(&m_kShip);
        CAppShipControlHud::GetInstance()->Init(kWidth, kHeight);
    }
    void TearDown() override
    {
        SetAvatar(nullptr);
        CAppShipControlHud::DestroyInstance();
        ShipHudForm::TearDownUI();
        NiDX9GLRendererTest::TearDown();
    }

    NiTestPicture Draw()
    {
        EXPECT_TRUE(BeginFrame());
        m_spRenderer->SetScreenSpaceCameraData();
        CAppShipControlHud::GetInstance()->Render(m_spRenderer);
        EndFrame();
        return Picture();
    }

    static bool IsRed(std::uint32_t ui) { return (ui >> 16 & 0xFF) > 180 && (ui >> 8 & 0xFF) < 80 && (ui & 0xFF) < 80; }
    static bool IsGreen(std::uint32_t ui)
    {
        return (ui >> 8 & 0xFF) > 180 && (ui >> 16 & 0xFF) < 80 && (ui & 0xFF) < 80;
    }

    // The direction of the red pixels' centroid from the needle centre (120, 80), in degrees, y down.
    static double StripeDegrees(const NiTestPicture& kPicture, int& iCount)
    {
        double dX = 0.0, dY = 0.0;
        iCount = 0;
        for (std::uint32_t uiY = 0; uiY < kPicture.GetHeight(); ++uiY)
            for (std::uint32_t uiX = 0; uiX < kPicture.GetWidth(); ++uiX)
                if (IsRed(kPicture.At(uiX, uiY)))
                {
                    dX += uiX + 0.5 - 120.0;
                    dY += uiY + 0.5 - 80.0;
                    ++iCount;
                }
        return std::atan2(dY, dX) * 180.0 / std::numbers::pi;
    }

    ShipHudForm::Layout m_kLayout;
    CAppAvatarShip m_kShip{7};
};

TEST_F(CAppShipControlHudGLTest, ThrottleNeedleTurnsBySeventySixDegreesAboutItsCentre)
{
    CAppShipControlHud* pkHud = CAppShipControlHud::GetInstance();
    ASSERT_TRUE(pkHud->HasForm());
    int iIdle = 0, iFull = 0;
    pkHud->SetThrottle(0.0f);
    pkHud->Update(0.016f);
    const double dIdle = StripeDegrees(Draw(), iIdle);
    pkHud->SetThrottle(1.0f);
    pkHud->Update(0.016f);
    const double dFull = StripeDegrees(Draw(), iFull);
    // The stripe is 4 x 18 texels; the throttle quad is 7 pixels wider on each side than its 40-pixel image, so
    // the stripe draws 1.35 times larger (about 131 pixels) and keeps that area while turning.
    EXPECT_NEAR(iIdle, 131, 25);
    EXPECT_NEAR(iFull, 131, 25);
    double dTurn = std::fabs(dFull - dIdle);
    if (dTurn > 180.0)
        dTurn = 360.0 - dTurn;
    EXPECT_NEAR(dTurn, 76.0, 3.0) << dIdle << " " << dFull;
    // At rest the stripe leans 33 degrees off straight up (-90 on the screen).
    EXPECT_NEAR(std::fabs(dIdle + 90.0), 33.0, 3.0) << dIdle;
}

TEST_F(CAppShipControlHudGLTest, SpeedBarAtHalfFillCoversTheLowerHalfOfItsRectangle)
{
    CAppShipControlHud* pkHud = CAppShipControlHud::GetInstance();
    pkHud->SetSpeedTarget(0.5f);
    pkHud->Update(1.0f);
    const NiTestPicture kPicture = Draw();
    // The bar's rectangle is 10 x 60 at (20, 20).
    int iUpper = 0, iLower = 0, iOutside = 0;
    for (std::uint32_t uiY = 0; uiY < kHeight; ++uiY)
        for (std::uint32_t uiX = 0; uiX < kWidth; ++uiX)
        {
            if (!IsGreen(kPicture.At(uiX, uiY)))
                continue;
            const bool bColumns = uiX >= 20 && uiX < 30;
            if (bColumns && uiY >= 20 && uiY < 50)
                ++iUpper;
            else if (bColumns && uiY >= 50 && uiY < 80)
                ++iLower;
            else
                ++iOutside;
        }
    EXPECT_EQ(iUpper, 0);
    EXPECT_EQ(iLower, 300);
    EXPECT_EQ(iOutside, 0);
}
} // namespace
