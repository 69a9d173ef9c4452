// The window buttons' commands act on the inventory, character and ship windows.
#include <gtest/gtest.h>

#include "CAppCharacterStatusWindow.h"
#include "CAppInventorySystem.h"
#include "CAppShipStatusWindow.h"
#include "CmdStatusWindows.h"

namespace
{
template <class T> void RunWindowCommand(const char* pcArgument)
{
    T kCommand;
    if (pcArgument)
        kCommand.SetArgument(pcArgument);
    kCommand.Execute();
}

// Counts the stat requests the character window sends.
struct CountingStatusServices : CAppStatusWindowServices
{
    bool SendStatReset() override
    {
        ++m_iResets;
        return true;
    }
    bool SendStatPoint(uint8_t ucStat) override
    {
        m_iLastStat = ucStat;
        return true;
    }
    int32_t m_iResets = 0;
    int32_t m_iLastStat = -1;
};

class CmdStatusWindowsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        CAppCharacterStatusWindow::SetServices(nullptr);
        CAppCharacterStatusWindow::DestroyInstance();
        CAppShipStatusWindow::DestroyInstance();
        CAppInventorySystem::DestroyInstance();
    }
};

TEST_F(CmdStatusWindowsTest, ButtonsDriveTheirWindowsOnlyWhenTheyExist)
{
    // Without the windows nothing is created.
    RunWindowCommand<CmdAvatarCombo>("0");
    RunWindowCommand<CmdToggleInvenOpenMode>(nullptr);
    EXPECT_EQ(CAppCharacterStatusWindow::GetInstancePointer(), nullptr);
    EXPECT_EQ(CAppInventorySystem::GetInstancePointer(), nullptr);

    CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstance();
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstance();
    RunWindowCommand<CmdAvatarCombo>("1");
    EXPECT_EQ(pkWindow->GetPage(1), 1);
    RunWindowCommand<CmdShipInfoComboButton>("0");
    EXPECT_EQ(pkFleet->GetPage(0), 1);
    RunWindowCommand<CmdShipInfoComboButton>("-1");
    RunWindowCommand<CmdShipInfoComboButton>("x");
    EXPECT_EQ(pkFleet->GetPage(0), 1);

    RunWindowCommand<CmdToggleInvenOpenMode>(nullptr);
    EXPECT_EQ(pkInventory->GetOpenMode(), 1);
    RunWindowCommand<CmdCloseInvenForm>("0");
    EXPECT_FALSE(pkInventory->IsViewChecked(0));

    CountingStatusServices kServices;
    CAppCharacterStatusWindow::SetServices(&kServices);
    RunWindowCommand<CmdStatePoint>("3");
    EXPECT_EQ(kServices.m_iLastStat, 3);
    RunWindowCommand<CmdStatePoint>("6");
    EXPECT_EQ(kServices.m_iLastStat, 3);
    pkWindow->SetInitStatusPoint(1);
    RunWindowCommand<CmdSendInitStatePoint>("1");
    EXPECT_EQ(kServices.m_iResets, 0);
    RunWindowCommand<CmdSendInitStatePoint>("0");
    EXPECT_EQ(kServices.m_iResets, 1);
}
} // namespace
