// The crew window's and the dock panel's commands: the hire question's argument reaches the hire request only as two
// numbers in range, and the window's buttons act only on a window that exists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CAppCrewEmploySystem.h"
#include "CAppDataRegistry.h"
#include "CAppDockShipInfo.h"
#include "CmdShipWindows.h"

namespace
{
struct HireRecorder : CAppCrewEmployHooks
{
    bool SendHire(std::uint16_t usCrew, std::uint8_t ucSlot) override
    {
        m_kSent.push_back(std::to_string(usCrew) + "," + std::to_string(ucSlot));
        return true;
    }
    bool SendDismiss(std::uint8_t) override { return false; }
    void ShowMessage(const char*) override {}
    void KeepCharacterWindowState(bool) override {}
    std::vector<std::string> m_kSent;
};

class CmdShipWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateDataRegistries();
        CAppCrewEmploySystem::SetHooks(&m_kHooks);
    }
    void TearDown() override
    {
        CAppCrewEmploySystem::SetHooks(nullptr);
        CAppCrewEmploySystem::DestroyInstance();
        CAppDockShipInfo::DestroyInstance();
        DestroyDataRegistries();
    }
    HireRecorder m_kHooks;
};

TEST_F(CmdShipWindowsTest, SendCrewEmployTakesOnlyACrewAndASlotInRange)
{
    // Without the window nothing is sent and nothing is created.
    CmdSendCrewEmploy kEarly;
    kEarly.SetArgument("3,1");
    kEarly.Execute();
    EXPECT_EQ(CAppCrewEmploySystem::GetInstancePointer(), nullptr);

    CAppCrewEmploySystem::GetInstance();
    struct Case
    {
        const char* m_pcArgument;
        const char* m_pcSent; // null: nothing
    };
    for (const Case& kCase :
         {Case{"3,1", "3,1"}, Case{"65534,254", "65534,254"}, Case{"3", nullptr}, Case{"3,", nullptr},
          Case{",1", nullptr}, Case{"x,1", nullptr}, Case{"3,1x", nullptr}, Case{"-1,1", nullptr},
          Case{"65535,1", nullptr}, Case{"3,255", nullptr}, Case{"", nullptr}})
    {
        m_kHooks.m_kSent.clear();
        CmdSendCrewEmploy kCommand;
        kCommand.SetArgument(kCase.m_pcArgument);
        EXPECT_EQ(kCommand.Execute(), 0);
        if (kCase.m_pcSent)
            EXPECT_EQ(m_kHooks.m_kSent, std::vector<std::string>{kCase.m_pcSent}) << kCase.m_pcArgument;
        else
            EXPECT_TRUE(m_kHooks.m_kSent.empty()) << kCase.m_pcArgument;
    }
}

TEST_F(CmdShipWindowsTest, SelectingARowWithoutACrewClearsTheSelection)
{
    CmdCrewSelect kSelect;
    kSelect.SetArgument("0");
    kSelect.Execute();
    EXPECT_EQ(CAppCrewEmploySystem::GetInstancePointer(), nullptr);
    // The data tables hold no crew here: any row clears the selection.
    CAppCrewEmploySystem* pkCrew = CAppCrewEmploySystem::GetInstance();
    kSelect.Execute();
    EXPECT_EQ(pkCrew->GetSelectedCrew(), CAppCrewEmploySystem::NO_SELECTION);
}
TEST_F(CmdShipWindowsTest, TheDockComboButtonStepsThePanelThatExists)
{
    CmdDockChangeComboBt kCombo;
    kCombo.Execute();
    EXPECT_EQ(CAppDockShipInfo::GetInstancePointer(), nullptr);
    CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstance();
    for (int32_t iMode : {1, 2, 3, 0})
    {
        kCombo.Execute();
        EXPECT_EQ(pkInfo->GetComboMode(), iMode);
    }
}
} // namespace
