// Stage and state bases: the state list, state changes, the update result, the UI flag, exit states' pending
// commands and the loader-queue flush when a state is deleted.
#include <gtest/gtest.h>

#include "CAppCommandQueue.h"
#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppExitState.h"
#include "CAppGlobalLock.h"
#include "CAppObjectCommandQueue.h"
#include "CAppScalarData.h"
#include "StageTestSupport.h"

using Trace = std::vector<std::string>;

class CAppStageBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_kStageTrace.clear();
        g_iCommandRuns = 0;
        g_iCommandDeletes = 0;
    }
    void TearDown() override
    {
        CAppObjectCommandQueue::DestroyInstance();
        CAppCommandQueue::DestroyInstance();
        CAppDataRegistry::DestroyInstance();
        CAppDataNameMap::DestroyInstance();
        CAppDataIDRegistry::DestroyInstance();
    }
};

TEST_F(CAppStageBaseTest, DuplicateStateIdIsRefusedAndStaysTheCallers)
{
    TraceStage kStage(2);
    TraceState* pkSecond = new TraceState(1);
    EXPECT_FALSE(kStage.AddState(pkSecond));
    EXPECT_EQ(kStage.GetStateCount(), 2u);
    EXPECT_NE(kStage.FindState(1), pkSecond);
    delete pkSecond;
    EXPECT_EQ(kStage.FindState(7), nullptr);
}

TEST_F(CAppStageBaseTest, ChangeStateRunsExitThenEnterAlsoForTheCurrentState)
{
    TraceStage kStage;
    EXPECT_TRUE(kStage.ChangeState(0));
    EXPECT_TRUE(kStage.ChangeState(1));
    EXPECT_TRUE(kStage.ChangeState(1));
    EXPECT_FALSE(kStage.ChangeState(9));
    EXPECT_EQ(kStage.GetCurrentState()->GetStateID(), 1);
    EXPECT_EQ(g_kStageTrace, (Trace{"enter0", "exit0", "enter1", "exit1", "enter1"}));
}

TEST_F(CAppStageBaseTest, UpdateFollowsTheStatesResult)
{
    TraceStage kStage;
    EXPECT_EQ(kStage.Update(0.0f, 0.0f), eErrorState); // no state yet
    ASSERT_TRUE(kStage.ChangeState(0));
    EXPECT_EQ(kStage.Update(0.0f, 0.0f), eIdleState);

    // A next state the stage does not have: the state stays and the error repeats every frame.
    CAppStageStateBase* pkState = kStage.GetCurrentState();
    pkState->SetNextStateID(5);
    pkState->SetUpdateState(eChangeState);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(kStage.Update(0.0f, 0.0f), eErrorState);
        EXPECT_EQ(kStage.GetCurrentState(), pkState);
    }

    // A next state that exists: the stage changes and names the new state in "DID_STATENAME".
    CAppDataItem* pkName = CAppDataRegistry::GetInstance()->GetOrCreate("DID_STATENAME", eSTRING);
    pkState->SetNextStateID(2);
    EXPECT_EQ(kStage.Update(0.0f, 0.0f), eChangeState);
    EXPECT_EQ(kStage.GetCurrentState()->GetStateID(), 2);
    EXPECT_STREQ(static_cast<CAppStringData*>(pkName)->GetText(), "TraceState");
}

TEST_F(CAppStageBaseTest, UIFlagSkipsOnlyTheUIPass)
{
    TraceStage kStage;
    ASSERT_TRUE(kStage.ChangeState(0));
    g_kStageTrace.clear();
    kStage.Render(nullptr);
    kStage.RenderUI(nullptr);
    kStage.SetUIRender(0);
    kStage.Render(nullptr);
    kStage.RenderUI(nullptr);
    EXPECT_EQ(g_kStageTrace, (Trace{"render0", "ui0", "render0"}));
}

TEST_F(CAppStageBaseTest, DeletingAStageEndsItsStateAndFlushesTheLoaderQueue)
{
    TraceStage* pkStage = new TraceStage(2);
    ASSERT_TRUE(pkStage->ChangeState(1));
    {
        CAppGlobalLockGuard kLock;
        CAppObjectCommandQueue* pkQueue = CAppObjectCommandQueue::GetInstance();
        pkQueue->PostLow(new TraceCommand);
        pkQueue->PostLow(new TraceCommand);
        pkQueue->PostHigh(new TraceCommand);
    }
    g_kStageTrace.clear();
    delete pkStage;
    // The concrete stage goes first, then the base ends the current state and deletes the states.
    EXPECT_EQ(g_kStageTrace, (Trace{"delete stage", "exit1", "delete0", "delete1"}));
    // Low-lane work is dropped unrun, high-lane work ran before the state was gone.
    EXPECT_EQ(g_iCommandRuns, 1);
    EXPECT_EQ(g_iCommandDeletes, 3);
    EXPECT_EQ(CAppObjectCommandQueue::GetInstance()->GetLowCount(), 0u);
}

TEST_F(CAppStageBaseTest, ReplacedPendingCommandIsDeletedUnrunAndThePostedOneRunsNextUpdate)
{
    CAppExitState kExit;
    kExit.SetPendingCommand(new TraceCommand);
    kExit.SetPendingCommand(new TraceCommand);
    EXPECT_EQ(g_iCommandDeletes, 1);
    EXPECT_EQ(g_iCommandRuns, 0);

    kExit.PostPendingCommand();
    EXPECT_EQ(kExit.GetPendingCommand(), nullptr);
    kExit.PostPendingCommand(); // nothing pending: nothing posted
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    pkQueue->Swap();
    pkQueue->ExecuteLane0();
    EXPECT_EQ(g_iCommandRuns, 1);
    EXPECT_EQ(g_iCommandDeletes, 2);
}
