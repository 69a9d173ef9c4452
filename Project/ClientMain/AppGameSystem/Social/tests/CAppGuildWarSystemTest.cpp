// The guild-war system's least form: its modes, the time counted in a mode, and the battle field's set-up and
// tear-down with the log-out reset.
#include "CAppGuildWarSystem.h"

#include <gtest/gtest.h>

namespace
{
class GuildWarSystemTest : public ::testing::Test
{
protected:
    void TearDown() override { CAppGuildWarSystem::DestroyInstance(); }
};

TEST_F(GuildWarSystemTest, ModesOutsideZeroToThreeAreRefusedAndAModeChangeRestartsItsClock)
{
    CAppGuildWarSystem* pkWar = CAppGuildWarSystem::GetInstance();
    EXPECT_EQ(pkWar->GetMode(), CAppGuildWarSystem::eModeNoWar);
    EXPECT_TRUE(pkWar->IsSettled());
    const struct
    {
        int32_t m_iMode;
        bool m_bAccepted;
        bool m_bSettled;
    } akCases[] = {{0, true, false}, {1, true, false}, {2, true, true},
                   {3, true, true},  {4, false, true}, {-1, false, true}};
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_iMode);
        pkWar->SetMode(3);
        EXPECT_EQ(pkWar->SetMode(kCase.m_iMode), kCase.m_bAccepted);
        EXPECT_EQ(pkWar->IsSettled(), kCase.m_bSettled);
    }
    pkWar->SetMode(0);
    for (int i = 0; i < 4; ++i)
        pkWar->Update(float(i), 0.5f);
    EXPECT_FLOAT_EQ(pkWar->GetModeTime(), 2.0f);
    // The same mode again keeps the clock; another restarts it.
    pkWar->SetMode(0);
    EXPECT_FLOAT_EQ(pkWar->GetModeTime(), 2.0f);
    pkWar->SetMode(2);
    EXPECT_FLOAT_EQ(pkWar->GetModeTime(), 0.0f);
}

TEST_F(GuildWarSystemTest, TheFieldIsSetUpAndTornDownAndTheResetLeavesNoWar)
{
    CAppGuildWarSystem* pkWar = CAppGuildWarSystem::GetInstance();
    pkWar->SetMode(2);
    pkWar->EnterWarField();
    EXPECT_TRUE(pkWar->IsInWarField());
    pkWar->LeaveWarField();
    EXPECT_FALSE(pkWar->IsInWarField());
    pkWar->EnterWarField();
    pkWar->Reset();
    EXPECT_FALSE(pkWar->IsInWarField());
    EXPECT_EQ(pkWar->GetMode(), CAppGuildWarSystem::eModeNoWar);
}

} // namespace
