// The battle stake box: the rate chosen in the box, the amount buttons that follow the stake choice, the stake of
// an accepted application, and the box that always opens without stake.
#include "CAppBattleMsgBoxSystem.h"

#include <gtest/gtest.h>

namespace
{
class RecordingStakeBox : public CAppBattleMsgBoxServices
{
public:
    void ShowStakeBox(bool bShown) override { m_bShown = bShown; }
    void EnableStakeAmounts(bool bEnabled) override { m_bAmounts = bEnabled; }
    // Both flags start true, so the false values expected later prove that the system called the
    // box.
    bool m_bShown = true;
    bool m_bAmounts = true;
};

class CAppBattleMsgBoxSystemTest : public ::testing::Test
{
protected:
    // Set before the first GetInstance, as the first test expects the box hidden as soon as the
    // system exists.
    void SetUp() override { CAppBattleMsgBoxServices::Set(&m_kBox); }
    void TearDown() override
    {
        CAppBattleMsgBoxSystem::DestroyInstance();
        CAppBattleMsgBoxServices::Set(nullptr);
    }
    RecordingStakeBox m_kBox;
};

TEST_F(CAppBattleMsgBoxSystemTest, ChosenRatesFollowTheStakeChoice)
{
    CAppBattleMsgBoxSystem* pkSystem = CAppBattleMsgBoxSystem::GetInstance();
    EXPECT_FALSE(m_kBox.m_bShown);
    EXPECT_EQ(pkSystem->GetStakeState(), 2);
    struct Case
    {
        std::uint32_t uiType, uiAmount;
        float fRate;
        bool bAmounts;
    };
    // Type 0 gives no rate even with amount 2. Types 1 and 5 act alike. Amounts 0, 1 and 2 stand
    // for 0.1, 0.5 and 1 percent; amount 3 gives 0 but keeps the buttons enabled, since they
    // follow the type.
    for (const Case& kCase : {Case{0, 2, 0.0f, false}, Case{1, 0, 0.001f, true}, Case{1, 1, 0.005f, true},
                              Case{1, 2, 0.01f, true}, Case{1, 3, 0.0f, true}, Case{5, 2, 0.01f, true}})
    {
        pkSystem->SetStakeChoice(kCase.uiType, kCase.uiAmount);
        pkSystem->UpdateStakeButtons();
        EXPECT_FLOAT_EQ(pkSystem->GetChosenRate(), kCase.fRate) << kCase.uiType << " " << kCase.uiAmount;
        EXPECT_FLOAT_EQ(pkSystem->GetStakeRate(), kCase.fRate);
        EXPECT_EQ(m_kBox.m_bAmounts, kCase.bAmounts);
    }
}

TEST_F(CAppBattleMsgBoxSystemTest, OpeningStartsWithoutStakeAndPercentsBecomeRates)
{
    CAppBattleMsgBoxSystem* pkSystem = CAppBattleMsgBoxSystem::GetInstance();
    // A 1 percent choice goes in first so that opening has something to clear.
    pkSystem->SetStakeChoice(1, 2);
    pkSystem->OpenStakeBox();
    EXPECT_TRUE(m_kBox.m_bShown);
    EXPECT_FALSE(m_kBox.m_bAmounts);
    EXPECT_EQ(pkSystem->GetStakeType(), 0u);
    EXPECT_EQ(pkSystem->GetStakeAmount(), 0u);
    EXPECT_FLOAT_EQ(pkSystem->GetChosenRate(), 0.0f);

    // Percent is divided by 100, so 0.5 becomes 0.005; a negative value becomes 0.
    for (auto [fPercent, fRate] : {std::pair{0.0f, 0.0f}, {-1.0f, 0.0f}, {0.5f, 0.005f}, {1.0f, 0.01f}})
    {
        pkSystem->SetStakePercent(fPercent);
        EXPECT_FLOAT_EQ(pkSystem->GetStakeRate(), fRate) << fPercent;
    }
    // The loop left the rate at 0.01 and the box is still open; with the state moved off 2, the
    // reset has all three to undo.
    pkSystem->SetStakeState(1);
    pkSystem->ResetStakeBox();
    EXPECT_EQ(pkSystem->GetStakeState(), 2);
    EXPECT_FLOAT_EQ(pkSystem->GetStakeRate(), 0.0f);
    EXPECT_FALSE(m_kBox.m_bShown);
}
} // namespace
