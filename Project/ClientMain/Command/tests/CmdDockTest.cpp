// The dock window's questions against the UI double: the build question against the money, the leave question's
// two buttons, the questions with the ship's name, and the two buttons that do nothing.
#include "CmdDock.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppDockShipInfo.h"
#include "CAppDockSystem.h"
#include "CAppInventorySystem.h"
#include "CAppShipData.h"
#include "CmdShipWindows.h"
#include "UICommandTargetDouble.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

// Stands in for the way to town: counts its runs.
class CountingTownCommand : public CAppCommandBase
{
    AppDeclareCommand(CountingTownCommand, CAppCommandBase)

        public : std::int32_t Execute() override
    {
        // Counts in a static because the object that runs is one the command manager supplied,
        // which the test never holds.
        ++ms_iRuns;
        return 0;
    }
    static inline std::int32_t ms_iRuns = 0;
};

// Gives the dock a ship cost of 250 and registers the commands its questions link to, so that
// tests can compare box and link calls with the IDs.
class CmdDockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateDataRegistries();
        CAppCommandManager::Create();
        // The questions need these names for their button IDs alone, so a command that makes no UI
        // call stands behind them.
        for (const char* pcName :
             {"CID_SENDDOCKBUILDSHIP", "CID_SENDDOCKBUILDSHIPANDLEAVEDOCK", "CID_BUILDSHIPBEFORELEAVEDOCK",
              "CID_SENDDOCKTOTOWN", "CID_INITDOCKSHIP", "CID_SENDDISJOINTSHIP", "CID_DESTROYSHIP"})
            RegisterCommand(pcName, new CmdSendReleaseShip);
        // Registered a second time on purpose: the counting command takes the place of the one
        // from the loop, as the last test's run count shows.
        RegisterCommand("CID_SENDDOCKTOTOWN", new CountingTownCommand);
        UICommandTarget::Set(&m_kUI);
        CAppDockShipInfo::GetInstance()->AddPartCost(250.0, 3);
    }
    void TearDown() override
    {
        UICommandTarget::Set(nullptr);
        CAppDockSystem::DestroyInstance();
        CAppDockShipInfo::DestroyInstance();
        CAppInventorySystem::DestroyInstance();
        CAppCommandQueue::DestroyInstance();
        CAppCommandManager::DestroyInstance();
        DestroyDataRegistries();
    }
    template <class T> static void Run()
    {
        T kCommand;
        kCommand.Execute();
    }
    // Builds the line the UI double records for a linked button, such as "link box 1 left 12|" if
    // the command's ID were 12. The box number is 1 for each question expected here, even when one
    // test asks three.
    static std::string Link(bool bLeft, const char* pcCommand)
    {
        return std::string("link box 1 ") + (bLeft ? "left " : "right ") +
               std::to_string(CAppCommandManager::GetInstance()->GetCommandID(pcCommand)) + "|";
    }

    UIDouble m_kUI;
};

TEST_F(CmdDockTest, BuildingBeforeLeavingAsksWithoutPartsWhenTheMoneyCoversTheCost)
{
    // The cost from SetUp is the limit for the money below, so the test stops if it is not exactly
    // 250.
    ASSERT_EQ(CAppDockShipInfo::GetInstance()->GetBuildMoney(), 250.0);
    // Money equal to the cost is enough: the question is asked, although no ship was loaded.
    CAppInventorySystem::GetInstance()->SetMoney(250.0);
    Run<CmdBuildShipBeforeLeaveDock>();
    // The string table is not loaded here: the boxes show their keys.
    EXPECT_EQ(m_kUI.m_kCalls,
              (Lines{"box  |BUILD_SHIP_MSG|1|1|modal", Link(true, "CID_SENDDOCKBUILDSHIPANDLEAVEDOCK")}));
    m_kUI.m_kCalls.clear();
    // One hundredth short, and the notice about money replaces the question; no button is linked.
    CAppInventorySystem::GetInstance()->SetMoney(249.99);
    Run<CmdBuildShipBeforeLeaveDock>();
    EXPECT_EQ(m_kUI.m_kCalls, (Lines{"box  |NOMONEY_MSG|0|1|modal"}));
}

TEST_F(CmdDockTest, WithoutAShipWithPartsTheBuildAndResetQuestionsAreNotAsked)
{
    CAppInventorySystem::GetInstance()->SetMoney(1000.0);
    // No ship has been loaded yet, the first of the cases without parts.
    Run<CmdMBoxSendBuildShip>();
    Run<CmdMBoxInitDockShip>();
    // A ship of an empty slot, or one whose part slots 1-12 are empty, has no parts either.
    NiRefPtr<CAppShipData> spShip = new CAppShipData;
    CAppDockSystem::GetInstance()->LoadShip(nullptr, spShip);
    Run<CmdMBoxSendBuildShip>();
    // The slot is no longer empty, but the ship still has no part in it, so the reset question
    // stays away too.
    spShip->SetSlotIndex(1);
    CAppDockSystem::GetInstance()->LoadShip(nullptr, spShip);
    Run<CmdMBoxInitDockShip>();
    // These two commands make no UI call in any state; they run here to show that the record stays
    // empty.
    Run<CmdSendReleaseShip>();
    Run<CmdSendChangeShipSlotPos>();
    EXPECT_TRUE(m_kUI.m_kCalls.empty());
}

TEST_F(CmdDockTest, TheLeaveQuestionBuildsFirstOrLeavesAndTheShipQuestionsLinkTheirSteps)
{
    Run<CmdMBoxBuildShipBeforeLeaveDock>();
    Run<CmdMBoxDisjointShip>();
    Run<CmdMBoxDestroyShip>();
    // The leave question links both buttons, the right one leaving without building. The other two
    // link the left button alone, so their right one just closes the box.
    EXPECT_EQ(m_kUI.m_kCalls, (Lines{"box  |BUILDSHIP_BEFORE_LEAVEDOCK_MSG|1|1|modal",
                                     Link(true, "CID_BUILDSHIPBEFORELEAVEDOCK"), Link(false, "CID_SENDDOCKTOTOWN"),
                                     "box  |DISJOINTSHIP_MSG|1|1|modal", Link(true, "CID_SENDDISJOINTSHIP"),
                                     "box  |DESTROYSHIP_MSG|1|1|modal", Link(true, "CID_DESTROYSHIP")}));
}
TEST_F(CmdDockTest, BuildingAndLeavingPostsTheWayToTownForTheNextUpdate)
{
    // The counter is static and keeps its value between tests, so it is reset before the run.
    CountingTownCommand::ms_iRuns = 0;
    // Called for its side effect: it creates the dock system before the command runs.
    CAppDockSystem::GetInstance();
    Run<CmdSendDockBuildShipAndLeaveDock>();
    EXPECT_EQ(CountingTownCommand::ms_iRuns, 0) << "posted, not run at once";
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    // The swap turns the queue that was written to into the one that is executed; without it lane
    // 0 would run without the posted command.
    pkQueue->Swap();
    pkQueue->ExecuteLane0();
    EXPECT_EQ(CountingTownCommand::ms_iRuns, 1);
}
} // namespace
