// The position family's dock entry: its answer leaves the town's idle state for the exit state with the dock as the
// next stage, only from there and on a known map; its failure code 24 tells the player the level is too low. The
// map-out answer leaves an idle state for the stage its destination's map kind needs.
#include <bit>
#include <string>
#include <utility>
#include <vector>

#include "CAppChatGameServicesStub.h"
#include "CAppCommandQueue.h"
#include "CAppExitState.h"
#include "CAppMainActorHud.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppNetGameServices.h"
#include "CAppPortWarStage.h"
#include "CAppPosMsgProtocolManager.h"
#include "CAppStageManager.h"
#include "CAppTownIdleState.h"
#include "CAppTownLoadingState.h"
#include "CAppTownStage.h"
#include "CmdChangeStage.h"
#include "CmdRecvMapOutResult.h"
#include "NetworkTestFixture.h"

using nettest::PayloadBuilder;

namespace positionrequests
{
class MapServices : public CAppNetGameServicesAbsent
{
public:
    bool IsCurrentMapKnown() override { return m_bKnown; }
    bool m_bKnown = true;
};

class MessageServices : public CAppChatGameServicesStub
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
        CAppCommandQueue::DestroyInstance();
        // The map table's items live in the data registries, which the network fixture destroys.
        CAppMapInfoTable::DestroyInstance();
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

namespace
{
// A map-out body: the map code, x, y, z, the direction and the kind.
nettest::Bytes MapOut(const char* pcCode, float fX, float fY, std::uint16_t usDirection, std::uint8_t ucKind)
{
    PayloadBuilder k;
    k.Text(pcCode, 7).U32(std::bit_cast<std::uint32_t>(fX)).U32(std::bit_cast<std::uint32_t>(fY)).U32(0);
    return k.U16(usDirection).U8(ucKind).U8(0).U8(0).Get();
}
} // namespace

TEST_F(PositionRequestsTest, TheMapOutAnswerLeavesTheIdleStateForTheDestinationsStage)
{
    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstance();
    const struct
    {
        const char* m_pcCode;
        std::int32_t m_iKind;
    } akMaps[] = {{"sea1", 3}, {"tn2", 0}};
    for (const auto& kMap : akMaps)
    {
        auto* pkRecord = new CAppMapInfo(200 + kMap.m_iKind, kMap.m_iKind, kMap.m_pcCode);
        pkRecord->SetResName((std::string("map_") + kMap.m_pcCode).c_str());
        pkMaps->AddRecord(pkRecord);
    }
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    pkStages->SetEntryMode(0);
    CAppMainActorHud::SetMapName("tn1");
    // Short bodies are refused; an unknown destination and the same-map kind change no stage, and on the same map
    // the character keeps its map.
    CAppStageBase* pkTown = EnterTownIdle();
    EXPECT_FALSE(Dispatch(5, 150, PayloadBuilder().U32(0).Get()));
    EXPECT_TRUE(Dispatch(5, 150, MapOut("sea1", 1.0f, 2.0f, 0, CmdRecvMapOutResult::KIND_SAME_MAP)));
    EXPECT_STREQ(CAppMainActorHud::GetMapName(), "tn1");
    EXPECT_TRUE(Dispatch(5, 150, MapOut("nowhere", 1.0f, 2.0f, 0, 0)));
    EXPECT_EQ(PendingChange(pkTown), nullptr);
    EXPECT_EQ(pkStages->GetEntryMode(), 0);
    EXPECT_EQ(pkTown->GetCurrentState()->GetUpdateState(), eIdleState);

    // To the sea: the ocean stage on the sea's map in mode 2, the destination saved for the loading state.
    EXPECT_TRUE(Dispatch(5, 150, MapOut("sea1", 100.0f, -50.0f, 16384, 3)));
    const CmdChangeStage* pkChange = PendingChange(pkTown);
    ASSERT_NE(pkChange, nullptr);
    EXPECT_EQ(pkChange->GetStageType(), 3);
    EXPECT_EQ(pkChange->GetStateID(), 0);
    EXPECT_STREQ(pkChange->GetArgument(), "map_sea1");
    EXPECT_EQ(pkStages->GetEntryMode(), 2);
    EXPECT_EQ(pkTown->GetCurrentState()->GetNextStateID(), CAppStageBase::eExit);
    EXPECT_EQ(CAppMainActorHud::GetSavedPosition(), NiVector3(100.0f, -50.0f, 0.0f));
    EXPECT_NEAR(CAppMainActorHud::GetSavedHeading(), 1.5708f, 1e-3f);
    EXPECT_STREQ(CAppMainActorHud::GetMapName(), "sea1");
    CAppMainActorHud::SetMapName("");
}

TEST(CmdRecvMapOutResultTest, TheTargetFollowsTheCurrentStageAndTheMapKind)
{
    const struct
    {
        std::int32_t m_iStage;
        std::int32_t m_iKind;
        bool m_bFound;
        std::int32_t m_iTarget;
        std::int32_t m_iMode;
    } akCases[] = {
        {eStageTown, 3, true, eStageOcean, 2},
        {eStageTown, 6, true, eStagePortWar, 3},
        {eStageTown, 0, true, eStageTown, 2},
        {eStageTown, 7, false, 0, 0},
        {eStagePort, 3, true, eStageOcean, 2},
        {eStagePort, 6, true, eStageTown, 2},
        {eStageOcean, 3, true, eStageOcean, 2},
        {eStageOcean, 7, true, eStageTown, 2},
        {eStageDock, 0, true, eStageTown, 2},
        {eStageDock, 3, false, 0, 0},
        {eStagePortWar, 3, true, eStageOcean, 4},
        {eStagePortWar, 6, true, eStagePortWar, 2},
        {eStagePortWar, 0, true, eStageTown, 4},
        {eStagePortWar, 7, false, 0, 0},
        {eStageLogin, 0, false, 0, 0},
    };
    for (const auto& kCase : akCases)
    {
        std::int32_t iTarget = 0;
        std::int32_t iMode = 0;
        EXPECT_EQ(CmdRecvMapOutResult::FindTarget(kCase.m_iStage, kCase.m_iKind, iTarget, iMode), kCase.m_bFound)
            << kCase.m_iStage << " " << kCase.m_iKind;
        if (kCase.m_bFound)
        {
            EXPECT_EQ(iTarget, kCase.m_iTarget) << kCase.m_iStage << " " << kCase.m_iKind;
            EXPECT_EQ(iMode, kCase.m_iMode) << kCase.m_iStage << " " << kCase.m_iKind;
        }
    }
}

// A same-map answer posts one jump of the own character and tells the server the client waits for its map again,
// changing no stage; outside the idle state the town ignores the answer, while the port war leaves any state.
TEST_F(PositionRequestsTest, TheMapOutAnswerJumpsOnTheSameMapAndLeavesOnlyTheStatesThatMayLeave)
{
    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstance();
    for (const auto& [pcCode, iKind] : {std::pair<const char*, std::int32_t>{"sea1", 3}, {"pw1", 6}})
    {
        auto* pkRecord = new CAppMapInfo(300 + iKind, iKind, pcCode);
        pkRecord->SetResName((std::string("map_") + pcCode).c_str());
        pkMaps->AddRecord(pkRecord);
    }
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    CAppPosMsgProtocolManager* pkPositions = CAppPosMsgProtocolManager::Get();
    ASSERT_NE(pkPositions, nullptr);

    CAppStageBase* pkTown = EnterTownIdle();
    pkStages->SetEntryMode(0);
    const std::uint32_t uiPosted = pkQueue->GetQueue(pkQueue->GetWriteIndex(), 0).GetSize();
    EXPECT_TRUE(Dispatch(5, 150, MapOut("sea1", 5.0f, 6.0f, 16384, CmdRecvMapOutResult::KIND_SAME_MAP)));
    const NiTQueue<CAppCommandBase*>& kLane = pkQueue->GetQueue(pkQueue->GetWriteIndex(), 0);
    ASSERT_EQ(kLane.GetSize(), uiPosted + 1);
    EXPECT_TRUE(pkPositions->IsWaiting());
    EXPECT_EQ(pkPositions->GetMapReadyFlag(), 1);
    EXPECT_EQ(PendingChange(pkTown), nullptr);
    EXPECT_EQ(pkStages->GetEntryMode(), 0);
    pkQueue->Clear();

    // The town while it loads: nothing at all.
    auto* pkLoading = new CAppTownStage("map_tn1");
    auto* pkLoad = new CAppTownLoadingState("map_tn1");
    pkLoad->SetStateID(CAppStageBase::eLoading);
    pkLoading->AddState(pkLoad);
    auto* pkExit = new CAppExitState;
    pkExit->SetStateID(CAppStageBase::eExit);
    pkLoading->AddState(pkExit);
    ASSERT_TRUE(pkStages->SetStage(pkLoading));
    ASSERT_TRUE(pkStages->ChangeState(CAppStageBase::eLoading));
    EXPECT_TRUE(Dispatch(5, 150, MapOut("sea1", 5.0f, 6.0f, 0, 3)));
    EXPECT_EQ(PendingChange(pkLoading), nullptr);
    EXPECT_EQ(pkStages->GetEntryMode(), 0);

    // The port war from a state that is no idle state to a destination of map kind 6: the port war stage in mode 2.
    auto* pkWar = new CAppPortWarStage("map_pw1");
    auto* pkAny = new CAppStageStateBase;
    pkAny->SetStateID(CAppStageBase::eLoading);
    pkWar->AddState(pkAny);
    auto* pkWarExit = new CAppExitState;
    pkWarExit->SetStateID(CAppStageBase::eExit);
    pkWar->AddState(pkWarExit);
    ASSERT_TRUE(pkStages->SetStage(pkWar));
    ASSERT_TRUE(pkStages->ChangeState(CAppStageBase::eLoading));
    EXPECT_TRUE(Dispatch(5, 150, MapOut("pw1", 5.0f, 6.0f, 0, 0)));
    const CmdChangeStage* pkChange = PendingChange(pkWar);
    ASSERT_NE(pkChange, nullptr);
    EXPECT_EQ(pkChange->GetStageType(), eStagePortWar);
    EXPECT_STREQ(pkChange->GetArgument(), "map_pw1");
    EXPECT_EQ(pkStages->GetEntryMode(), 2);
}
