// The window buttons' commands act on the inventory, character and ship windows.
#include <gtest/gtest.h>

#include "CAppCharacterStatusWindow.h"
#include "CAppInventorySystem.h"
#include "CAppItemNetServicesStub.h"
#include "CAppShipStatusWindow.h"
#include "CmdInventory.h"
#include "CmdStatusWindows.h"
#include "UIForm.h"

#include <string>
#include <vector>

namespace
{
// Runs each window button's command as a fresh object through RunWindowCommand, then reads the
// outcome from the window singletons or from a recording double. A null argument skips SetArgument
// altogether, so the command executes as constructed. The commands look up the character, ship and
// inventory singletons themselves, so a test has to create a window before a command can change
// it. The fixture's TearDown destroys all three, which lets the next test start without windows.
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
    void ShowGameMessage(const char*, const char*) override {}
    bool IsShowExpOn() override { return false; }
    void OnLevelChanged(int32_t, const char*) override {}
    int32_t GetWorldType() override { return 0; }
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
    // -1 stands for nothing sent, because 0 is itself a stat the window accepts.
    int32_t m_iLastStat = -1;
};

// Records the event sounds the commands play.
struct SoundRecorder : CAppItemNetServicesStub
{
    void PlayEventSound(const char* pcName) override { m_kSounds.emplace_back(pcName); }
    std::vector<std::string> m_kSounds;
};

class CmdStatusWindowsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The services object is a local of the test body and is already gone here, so the pointer
        // is cleared before the window is destroyed.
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
    // The argument names the selector and each press steps its page, here selector 1 from page 0
    // to 1.
    RunWindowCommand<CmdAvatarCombo>("1");
    EXPECT_EQ(pkWindow->GetPage(1), 1);
    RunWindowCommand<CmdShipInfoComboButton>("0");
    EXPECT_EQ(pkFleet->GetPage(0), 1);
    // Neither argument names a selector, so selector 0 keeps the page 1 it got from the press
    // above.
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
    // Stats run from 0 to 5. The 6 is refused, so the recorder still holds the 3 sent before.
    RunWindowCommand<CmdStatePoint>("6");
    EXPECT_EQ(kServices.m_iLastStat, 3);
    // The reset point stays the same for both runs below, so the argument alone decides: "1" sends
    // nothing and "0" sends one reset.
    pkWindow->SetInitStatusPoint(1);
    RunWindowCommand<CmdSendInitStatePoint>("1");
    EXPECT_EQ(kServices.m_iResets, 0);
    RunWindowCommand<CmdSendInitStatePoint>("0");
    EXPECT_EQ(kServices.m_iResets, 1);
}
} // namespace

namespace
{
TEST_F(CmdStatusWindowsTest, TheInventoryToggleShowsTheBoundWindowWithItsSounds)
{
    SoundRecorder kSounds;
    kSounds.Install();
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstance();
    RunWindowCommand<CmdUIToggleInventory>(nullptr);
    EXPECT_TRUE(kSounds.m_kSounds.empty()) << "no window bound: nothing to show";
    NiRefPtr<UIForm> spWindow = new UIForm;
    // Starts hidden so that the first toggle opens the window and the second closes it, which
    // fixes the order of the two sounds.
    spWindow->SetShow(false);
    pkInventory->BindViewWindow(0, spWindow);
    RunWindowCommand<CmdUIToggleInventory>(nullptr);
    EXPECT_TRUE(spWindow->IsShow());
    RunWindowCommand<CmdUIToggleInventory>(nullptr);
    EXPECT_FALSE(spWindow->IsShow());
    EXPECT_EQ(kSounds.m_kSounds, (std::vector<std::string>{"inventoryopen", "inventoryclose"}));
    pkInventory->BindViewWindow(0, nullptr);
    // TearDown does not take the recorder out, and kSounds ends with this test, so it must be
    // uninstalled here.
    CAppItemNetServicesStub::Uninstall();

    EXPECT_TRUE(pkInventory->IsCharacterPanelShown());
    RunWindowCommand<CmdToggleInvenEquipUI>(nullptr);
    EXPECT_FALSE(pkInventory->IsCharacterPanelShown());
    RunWindowCommand<CmdToggleShipViewCamera>(nullptr);
    EXPECT_TRUE(pkInventory->IsShipPreviewRotating());
}

TEST_F(CmdStatusWindowsTest, AddShipSlotOpensSlotsUpToTheNumberWithinTen)
{
    struct Case
    {
        int32_t m_iOpen;
        const char* m_pcArgument;
        // The argument is the slot number to reach, not a number of slots to add: from 2 open, "5"
        // opens slots 3, 4 and 5. A number at or below the open count closes nothing, "12" stops
        // at 10, and with 0 open none is added.
        int32_t m_iExpected;
    } const akCases[] = {{2, "5", 5}, {3, "1", 3}, {3, "3", 3}, {1, "12", 10}, {0, "3", 0}, {4, "x", 4}, {4, "-2", 4}};
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    for (const Case& kCase : akCases)
    {
        // All cases share one window, so the open count is set anew before each command.
        pkFleet->ResetSlots(kCase.m_iOpen);
        RunWindowCommand<CmdSendAddShipSlot>(kCase.m_pcArgument);
        EXPECT_EQ(pkFleet->GetOpenSlotCount(), kCase.m_iExpected) << kCase.m_iOpen << " " << kCase.m_pcArgument;
    }
}
} // namespace

namespace
{
TEST_F(CmdStatusWindowsTest, AStatPointNeedsExactlyOneDigitAndTheSelectorsSkipPageFour)
{
    CountingStatusServices kServices;
    CAppCharacterStatusWindow::SetServices(&kServices);
    CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstance();
    struct Case
    {
        const char* m_pcArgument;
        int32_t m_iSent; // -1: nothing
    };
    for (const Case& kCase : {Case{"5", 5}, Case{"0", 0}, Case{"05", -1}, Case{"6", -1}, Case{"5 ", -1}, Case{"", -1},
                              Case{"-1", -1}, Case{nullptr, -1}})
    {
        // Back to -1 before each case, or a refused argument would show the stat sent by the case
        // before it.
        kServices.m_iLastStat = -1;
        RunWindowCommand<CmdStatePoint>(kCase.m_pcArgument);
        EXPECT_EQ(kServices.m_iLastStat, kCase.m_iSent) << (kCase.m_pcArgument ? kCase.m_pcArgument : "null");
    }
    // Both selectors step 0, 1, 2, 3, 5 and back to 0; other selectors change nothing.
    for (const char* pcSide : {"0", "1"})
    {
        std::vector<int32_t> kPages;
        for (int i = 0; i < 6; ++i)
        {
            RunWindowCommand<CmdAvatarCombo>(pcSide);
            kPages.push_back(pkWindow->GetPage(pcSide[0] - '0'));
        }
        // Six presses from page 0 show the whole cycle: the fourth skips from 3 to 5, the fifth
        // returns to 0 and the sixth starts again at 1.
        EXPECT_EQ(kPages, (std::vector<int32_t>{1, 2, 3, 5, 0, 1})) << pcSide;
    }
    RunWindowCommand<CmdAvatarCombo>("2");
    // Both selectors were left on page 1 by the sixth press, so 1 here means that selector "2"
    // moved neither.
    EXPECT_EQ(pkWindow->GetPage(0), 1);
    EXPECT_EQ(pkWindow->GetPage(1), 1);
}
} // namespace
