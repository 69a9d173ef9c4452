// A stage change as the game makes it: the requester hands CmdChangeStage to the current stage's exit state,
// the stage moves to the exit state, the exit state posts the command when its work is done, and the command
// replaces the stage in the next frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CAppClientMain.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppExitState.h"
#include "CAppObjectCommandQueue.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CmdChangeStage.h"
#include "RegisterAllCommands.h"

namespace
{
std::vector<std::string> g_kStageLog;
} // namespace

// The exit state does one frame of work, then posts its pending command.
class OneFrameExitState : public CAppExitState
{
    NiDeclareTypeRecord(OneFrameExitState, CAppExitState)

public:
    OneFrameExitState() { SetStateID(CAppStageBase::eExit); }
    void EnterState() override { g_kStageLog.push_back("enter exit"); }
    eUpdateState Update(float, float) override
    {
        g_kStageLog.push_back("exit work");
        PostPendingCommand();
        return eIdleState;
    }
};

class WorldStage : public CAppStageBase
{
    NiDeclareTypeRecord(WorldStage, CAppStageBase)

public:
    explicit WorldStage(const char* pcArgument) : m_kArgument(pcArgument) {}
    bool CreateStates() override
    {
        for (int32_t iID : {int32_t(eLoading), int32_t(eIdle)})
        {
            CAppStageStateBase* pkState = new CAppStageStateBase;
            pkState->SetStateID(iID);
            AddState(pkState);
        }
        return AddState(new OneFrameExitState);
    }
    std::string m_kArgument;
};

namespace
{
CAppStageBase* CreateWorldStage(const char* pcArgument)
{
    return new WorldStage(pcArgument);
}
} // namespace

class CmdChangeStageTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        CAppStageManager::SetStageFactory(eStagePort, nullptr);
        CAppStageManager::DestroyInstance();
        CAppCommandQueue::DestroyInstance();
        CAppCommandManager::DestroyInstance();
        CAppObjectCommandQueue::DestroyInstance();
        CAppDataRegistry::DestroyInstance();
        CAppDataNameMap::DestroyInstance();
        CAppDataIDRegistry::DestroyInstance();
    }

    static void Frame()
    {
        CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
        pkQueue->Swap();
        pkQueue->ExecuteLane0();
        pkQueue->ExecuteLane1();
        CAppStageManager::GetInstance()->Update(0.0f, 0.0f);
    }
};

TEST_F(CmdChangeStageTest, RegisteredUnderItsNameAndFilledOnlyBySetTarget)
{
    CAppCommandManager::Create();
    RegisterAllCommands();
    CAppCommandBase* pkCommand = CAppCommandManager::GetInstance()->CreateCommand("CID_CHANGESTAGE");
    ASSERT_NE(pkCommand, nullptr);
    EXPECT_EQ(CAppCommandManager::GetInstance()->GetCommandID("CID_CHANGESTAGE"), 28);
    CmdChangeStage* pkChange = NiCastTo<CmdChangeStage>(pkCommand);
    ASSERT_NE(pkChange, nullptr);
    EXPECT_FALSE(pkChange->SetArgument("2 0 map_port"));
    pkChange->SetTarget(2, 0, NiRefString("map_port"));
    EXPECT_EQ(pkChange->GetStageType(), 2);
    EXPECT_STREQ(pkChange->GetArgument(), "map_port");
    delete pkCommand;
}

TEST_F(CmdChangeStageTest, ExitStatePostsTheChangeAfterItsWork)
{
    CAppStageManager::SetStageFactory(eStagePort, &CreateWorldStage);
    CAppStageManager* pkManager = CAppStageManager::GetInstance();
    ASSERT_TRUE(pkManager->SetStage(new WorldStage("map_town")));
    ASSERT_TRUE(pkManager->ChangeState(CAppStageBase::eIdle));
    CAppStageBase* pkOld = pkManager->GetCurrentStage();

    // The requester: the idle state finishes towards the exit state, which gets the command.
    CAppStageStateBase* pkIdle = pkOld->GetCurrentState();
    pkIdle->SetNextStateID(CAppStageBase::eExit);
    pkIdle->SetUpdateState(eChangeState);
    CmdChangeStage* pkCommand = new CmdChangeStage;
    pkCommand->SetTarget(eStagePort, CAppStageBase::eLoading, NiRefString("map_port"));
    static_cast<CAppExitState*>(pkOld->FindState(CAppStageBase::eExit))->SetPendingCommand(pkCommand);

    Frame(); // idle -> exit
    EXPECT_EQ(pkManager->GetCurrentStage(), pkOld);
    Frame(); // the exit work; the command is posted
    EXPECT_EQ(pkManager->GetCurrentStage(), pkOld);
    EXPECT_EQ(g_kStageLog, (std::vector<std::string>{"enter exit", "exit work"}));
    Frame(); // the command replaces the stage
    WorldStage* pkNew = NiCastTo<WorldStage>(pkManager->GetCurrentStage());
    ASSERT_NE(pkNew, nullptr);
    EXPECT_NE(static_cast<CAppStageBase*>(pkNew), pkOld);
    EXPECT_EQ(pkNew->m_kArgument, "map_port");
    EXPECT_EQ(pkNew->GetCurrentState()->GetStateID(), CAppStageBase::eLoading);
}
