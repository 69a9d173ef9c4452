// The position family's dock entry: its answer leaves the town's idle state for the exit state with the dock as the
// next stage, only from there and on a known map; its failure code 24 tells the player the level is too low.
#include <string>
#include <vector>

#include "CAppChatGameServices.h"
#include "CAppExitState.h"
#include "CAppNetGameServices.h"
#include "CAppStageManager.h"
#include "CAppTownIdleState.h"
#include "CAppTownStage.h"
#include "CmdChangeStage.h"
#include "NetworkTestFixture.h"

using nettest::PayloadBuilder;

namespace positionrequests
{
class MapServices : public CAppNetGameServices
{
public:
    bool IsCurrentMapKnown() override { return m_bKnown; }
    bool m_bKnown = true;
};

class MessageServices : public CAppChatGameServices
{
public:
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        m_kShown.push_back(pcKey);
        for (const std::string& kArg : kArgs)
            m_kShown.back() += "|" + kArg;
    }
    std::vector<std::string> m_kShown;
};

class PositionRequestsTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        CAppNetGameServices::Set(&m_kMap);
        CAppChatGameServices::Set(&m_kMessages);
    }
    void TearDown() override
    {
        CAppNetGameServices::Set(nullptr);
        CAppChatGameServices::Set(nullptr);
        NetworkFixture::TearDown();
    }
    // A town stage in its idle state, with an exit state to hand the change to.
    static CAppStageBase* EnterTownIdle()
    {
        CAppTownStage* pkStage = new CAppTownStage("map_tn1");
        CAppTownIdleState* pkIdle = new CAppTownIdleState;
        pkIdle->SetStateID(CAppStageBase::eIdle);
        pkStage->AddState(pkIdle);
        CAppExitState* pkExit = new CAppExitState;
        pkExit->SetStateID(CAppStageBase::eExit);
        pkStage->AddState(pkExit);
        CAppStageManager* pkStages = CAppStageManager::GetInstance();
        EXPECT_TRUE(pkStages->SetStage(pkStage));
        EXPECT_TRUE(pkStages->ChangeState(CAppStageBase::eIdle));
        return pkStage;
    }
    static const CmdChangeStage* PendingChange(CAppStageBase* pkStage)
    {
        auto* pkExit = static_cast<CAppExitState*>(pkStage->FindState(CAppStageBase::eExit));
        return static_cast<const CmdChangeStage*>(pkExit->GetPendingCommand());
    }

    MapServices m_kMap;
    MessageServices m_kMessages;
};
} // namespace positionrequests

using positionrequests::PositionRequestsTest;

TEST_F(PositionRequestsTest, TheDockEntryLeavesTheTownIdleStateForTheDockOnItsMap)
{
    CAppStageBase* pkStage = EnterTownIdle();
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    pkStages->SetEntryMode(0);
    // A zero flag changes nothing.
    EXPECT_TRUE(Dispatch(5, 102, PayloadBuilder().U32(0).Get()));
    EXPECT_EQ(PendingChange(pkStage), nullptr);

    EXPECT_TRUE(Dispatch(5, 102, PayloadBuilder().U32(1).Get()));
    const CmdChangeStage* pkChange = PendingChange(pkStage);
    ASSERT_NE(pkChange, nullptr);
    EXPECT_EQ(pkChange->GetStageType(), 4);
    EXPECT_EQ(pkChange->GetStateID(), 0);
    EXPECT_STREQ(pkChange->GetArgument(), "map_dock");
    EXPECT_EQ(pkStages->GetEntryMode(), 2);
    CAppStageStateBase* pkIdle = pkStage->GetCurrentState();
    EXPECT_EQ(pkIdle->GetNextStateID(), CAppStageBase::eExit);
    EXPECT_EQ(pkIdle->GetUpdateState(), eChangeState);
}

TEST_F(PositionRequestsTest, TheDockEntryIsRefusedOutsideTheTownIdleStateAndOnAnUnknownMap)
{
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    pkStages->SetEntryMode(0);
    // No stage, then another stage's idle state.
    EXPECT_FALSE(Dispatch(5, 102, PayloadBuilder().U32(1).Get()));
    CAppStageBase* pkOther = nettest::MakeWorldStage();
    ASSERT_TRUE(pkStages->SetStage(pkOther));
    ASSERT_TRUE(pkStages->ChangeState(CAppStageBase::eIdle));
    EXPECT_FALSE(Dispatch(5, 102, PayloadBuilder().U32(1).Get()));
    EXPECT_EQ(PendingChange(pkOther), nullptr);

    CAppStageBase* pkTown = EnterTownIdle();
    m_kMap.m_bKnown = false;
    EXPECT_FALSE(Dispatch(5, 102, PayloadBuilder().U32(1).Get()));
    EXPECT_EQ(PendingChange(pkTown), nullptr);
    EXPECT_EQ(pkTown->GetCurrentState()->GetUpdateState(), eIdleState);
    EXPECT_EQ(pkStages->GetEntryMode(), 0);
    EXPECT_FALSE(Dispatch(5, 102, {}));
}

TEST_F(PositionRequestsTest, AFailedDockEntryTellsThePlayerOnlyAboutTheLevel)
{
    EXPECT_TRUE(Dispatch(5, 103, PayloadBuilder().U32(3).Get()));
    EXPECT_TRUE(Dispatch(5, 103, PayloadBuilder().U32(24).Get()));
    EXPECT_EQ(m_kMessages.m_kShown, std::vector<std::string>{"IMPOSSIBLELEVEL_MSG2|5"});
    EXPECT_FALSE(Dispatch(5, 103, PayloadBuilder().U8(24).Get()));
}
