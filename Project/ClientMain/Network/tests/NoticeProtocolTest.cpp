// The notice family: the wind message sets the ships' wind direction and the ship control HUD's angle; the two
// other notices are taken without effect; short and non-finite winds change nothing.
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

#include "CAppNoticeMsgProtocolManager.h"
#include "CAppShipBase.h"
#include "CAppShipControlHud.h"
#include "NetworkTestFixture.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace
{
Bytes Angle(float fAngle)
{
    return PayloadBuilder().U32(std::bit_cast<std::uint32_t>(fAngle)).Get();
}

class NoticeProtocolTest : public NetworkFixture
{
protected:
    void TearDown() override
    {
        CAppShipBase::SetWind(NiVector3(0.0f, 0.0f, 0.0f));
        CAppShipControlHud::DestroyInstance();
        NetworkFixture::TearDown();
    }
    static void ExpectWind(float fX, float fY)
    {
        const NiVector3& kWind = CAppShipBase::GetWind();
        EXPECT_NEAR(kWind.x, fX, 1e-6f);
        EXPECT_NEAR(kWind.y, fY, 1e-6f);
        EXPECT_EQ(kWind.z, 0.0f);
    }
};

TEST_F(NoticeProtocolTest, TheWindAngleTurnsFromPlusYTowardPlusXAndReachesTheHud)
{
    ASSERT_NE(m_pkNetwork->GetProtocolManager(CAppNoticeMsgProtocolManager::FAMILY), nullptr);
    ExpectWind(0.0f, 0.0f);
    EXPECT_EQ(CAppShipControlHud::GetInstancePointer(), nullptr);
    const struct
    {
        float m_fAngle;
        float m_fX;
        float m_fY;
    } akCases[] = {
        {0.0f, 0.0f, 1.0f},
        {std::numbers::pi_v<float> / 2.0f, 1.0f, 0.0f},
        {std::numbers::pi_v<float>, 0.0f, -1.0f},
        {-std::numbers::pi_v<float> / 2.0f, -1.0f, 0.0f},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_fAngle);
        EXPECT_TRUE(Dispatch(18, 11, Angle(kCase.m_fAngle)));
        ExpectWind(kCase.m_fX, kCase.m_fY);
        // The HUD is created by the first wind and keeps the angle as sent.
        ASSERT_NE(CAppShipControlHud::GetInstancePointer(), nullptr);
        EXPECT_EQ(CAppShipControlHud::GetInstancePointer()->GetWindDirection(), kCase.m_fAngle);
    }
}

TEST_F(NoticeProtocolTest, OtherNoticesShortAndNonFiniteWindsLeaveTheWindAlone)
{
    ASSERT_TRUE(Dispatch(18, 11, Angle(std::numbers::pi_v<float> / 2.0f)));
    const Bytes kAny = PayloadBuilder().U32(0x3F800000u).U32(7).Get();
    for (int32_t iSubtype : {1, 10})
    {
        EXPECT_TRUE(Dispatch(18, iSubtype, kAny));
        EXPECT_TRUE(Dispatch(18, iSubtype, Bytes{}));
    }
    // Three bytes are not an angle.
    EXPECT_FALSE(Dispatch(18, 11, Bytes{0, 0, 0}));
    // Not a number and infinity are taken and ignored.
    EXPECT_TRUE(Dispatch(18, 11, Angle(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_TRUE(Dispatch(18, 11, Angle(std::numeric_limits<float>::infinity())));
    ExpectWind(1.0f, 0.0f);
    EXPECT_EQ(CAppShipControlHud::GetInstance()->GetWindDirection(), std::numbers::pi_v<float> / 2.0f);
    // A subtype the family does not register finds no handler.
    EXPECT_EQ(m_pkNetwork->GetHandler(18, 12), nullptr);
}
} // namespace
