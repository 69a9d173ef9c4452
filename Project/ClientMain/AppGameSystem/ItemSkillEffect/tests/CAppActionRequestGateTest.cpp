// The action request gate's move requests: their bytes on the position family, the heading byte, the landmark
// hidden before a send, and refusal without a sender.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "CAppActionRequestGate.h"
#include "CAppLandMarkEffectManager.h"
#include "NiVector3.h"

namespace
{
// Captures what the action request gate sends and compares it byte for byte. The gate's static
// sender is pointed at Record, which files each request in the shared g_kSent as a subtype and a
// copy of its payload, and the tests then read that list at fixed offsets. The sender must be set
// before a request, because without one the move is refused. SetUp empties the list and TearDown
// unhooks the sender and destroys both singletons, so no test sees another's requests.
struct Sent
{
    uint8_t m_ucSubtype;
    std::vector<uint8_t> m_kBytes;
};
std::vector<Sent> g_kSent;

// Copies usLength bytes out of the payload, so the checks can read them after the request has
// returned.
bool Record(uint8_t ucSubtype, const void* pvPayload, uint16_t usLength)
{
    const uint8_t* puc = static_cast<const uint8_t*>(pvPayload);
    g_kSent.push_back({ucSubtype, std::vector<uint8_t>(puc, puc + usLength)});
    return true;
}

// Copies the four bytes instead of casting the pointer, which stays valid at whatever offset the
// float lies. The offset is not checked, so callers assert the payload size first.
float FloatAt(const std::vector<uint8_t>& kBytes, size_t stOffset)
{
    float f = 0.0f;
    std::memcpy(&f, kBytes.data() + stOffset, sizeof f);
    return f;
}

class ActionRequestGateTest : public ::testing::Test
{
protected:
    void SetUp() override { g_kSent.clear(); }
    void TearDown() override
    {
        CAppActionRequestGate::SetSender(nullptr);
        CAppActionRequestGate::DestroyInstance();
        CAppLandMarkEffectManager::DestroyInstance();
    }
};

TEST_F(ActionRequestGateTest, MovesAreLaidOutOnThePositionFamilyAndHideTheLandmark)
{
    CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstance();
    // Without a sender nothing goes out.
    EXPECT_FALSE(pkGate->RequestMove(NiVector3(1.0f, 2.0f, 3.0f), NiVector3(4.0f, 5.0f, 6.0f), true));
    CAppActionRequestGate::SetSender(&Record);
    CAppLandMarkEffectManager::GetInstance()->ShowLandMark(NiVector3(4.0f, 5.0f, 6.0f));
    ASSERT_TRUE(pkGate->RequestKeyboardMove(NiVector3(1.0f, 2.0f, 3.0f), NiVector3(4.0f, 5.0f, 6.0f),
                                            3.14159265f / 2.0f, 6, false));
    EXPECT_FALSE(CAppLandMarkEffectManager::GetInstance()->IsShown());
    ASSERT_TRUE(pkGate->RequestStop(NiVector3(7.0f, 8.0f, 9.0f)));
    // Two entries, not three: the move refused before the sender was set left no trace.
    ASSERT_EQ(g_kSent.size(), 2u);
    const Sent& kWalk = g_kSent[0];
    EXPECT_EQ(kWalk.m_ucSubtype, 59);
    // Six floats for the two positions take 24 bytes, and the heading, the direction and the last
    // flag take one each, hence 27.
    ASSERT_EQ(kWalk.m_kBytes.size(), 27u);
    EXPECT_EQ(FloatAt(kWalk.m_kBytes, 0), 1.0f);
    EXPECT_EQ(FloatAt(kWalk.m_kBytes, 8), 3.0f);
    EXPECT_EQ(FloatAt(kWalk.m_kBytes, 12), 4.0f);
    EXPECT_EQ(FloatAt(kWalk.m_kBytes, 20), 6.0f);
    EXPECT_EQ(kWalk.m_kBytes[24], 64); // a quarter turn
    EXPECT_EQ(kWalk.m_kBytes[25], 6);  // the direction code
    EXPECT_EQ(kWalk.m_kBytes[26], 0);  // walking
    const Sent& kStop = g_kSent[1];
    EXPECT_EQ(kStop.m_ucSubtype, 61);
    ASSERT_EQ(kStop.m_kBytes.size(), 12u);
    EXPECT_EQ(FloatAt(kStop.m_kBytes, 4), 8.0f);
}

TEST_F(ActionRequestGateTest, HeadingsWrapIntoOneByteAndDirectionsOutOfRangeStand)
{
    const float PI = 3.14159265f;
    // A full turn is 256 steps, so a quarter is 64, minus a quarter wraps to 256 - 64 = 192, and
    // one and a quarter turns give 64 again. NaN and infinity have no angle and give 0.
    const struct
    {
        float m_fHeading;
        uint8_t m_ucByte;
    } akCases[] = {{0.0f, 0}, {PI / 2.0f, 64}, {-PI / 2.0f, 192}, {2.0f * PI + PI / 2.0f, 64}, {NAN, 0}, {INFINITY, 0}};
    for (const auto& kCase : akCases)
        EXPECT_EQ(CAppActionRequestGate::HeadingByte(kCase.m_fHeading), kCase.m_ucByte) << kCase.m_fHeading;
    // Direction 99 is still sent, but as 14, and the final true arrives as 1 in the last byte.
    CAppActionRequestGate::SetSender(&Record);
    CAppActionRequestGate::GetInstance()->RequestKeyboardMove(NiVector3(0.0f, 0.0f, 0.0f), NiVector3(0.0f, 0.0f, 0.0f),
                                                              0.0f, 99, true);
    ASSERT_EQ(g_kSent.size(), 1u);
    EXPECT_EQ(g_kSent[0].m_kBytes[25], 14);
    EXPECT_EQ(g_kSent[0].m_kBytes[26], 1);
}
} // namespace
