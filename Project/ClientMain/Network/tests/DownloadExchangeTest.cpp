// The character data download and the map-in placement against the scripted loopback peer: the basic record fills
// the main-actor HUD and asks for every block in its order, the quick-slot block completes the download, and the
// map-in builds the land avatar at the placement it carries.
#include <bit>
#include <memory>
#include <tuple>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppCashMallSystem.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppLevelTrialSystem.h"
#include "CAppMainActorHud.h"
#include "CAppTutorialSystem.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPartySystem.h"
#include "CAppPosMsgProtocolManager.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "CmdParty.h"
#include "LoginExchangeFixture.h"
#include "NetPayloadWriters.h"
#include "NiNode.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace
{
constexpr DWORD LOGIN = 0;
constexpr DWORD WORLD = 1;

// A basic record: result, identity, name, the map code and position, the facing; the rest zero.
Bytes BasicRecord(std::uint32_t uiResult, std::uint32_t uiID, const char* pcMap, float fX, float fY, float fZ,
                  std::uint16_t usFacing)
{
    PayloadBuilder kRecord;
    kRecord.U32(uiResult).U32(uiID).Name("Bob").U32(0).U32(0).U8(0).U8(0).U8(0).Text(pcMap, 7);
    kRecord.U32(std::bit_cast<std::uint32_t>(fX)).U32(std::bit_cast<std::uint32_t>(fY));
    kRecord.U32(std::bit_cast<std::uint32_t>(fZ)).Fill(42).U16(usFacing).Fill(64).Text("", 1);
    return kRecord.Get();
}
} // namespace

class DownloadExchangeTest : public LoginExchangeFixture
{
protected:
    void TearDown() override
    {
        CAppMainActorHud::Reset();
        CAppPartySystem::DestroyInstance();
        CAppLevelTrialSystem::DestroyInstance();
        CAppObjectRegistry::DestroyInstance();
        CAppCashMallSystem::DestroyInstance();
        CAppDownMsgProtocolManager::SetSuspended(false);
        LoginExchangeFixture::TearDown();
    }

    // Logs in, enters the world server and selects a character: the download's first request has gone out.
    void StartDownload()
    {
        ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
        WaitState(2);
        ASSERT_TRUE(m_pkLogin->Login("player", "secret", 0));
        Expect(LOGIN, 2, 1, PayloadBuilder().U32(0).Text("player", 17).Text("secret", 17).Get());
        Reply(LOGIN, 2, 2, PayloadBuilder().U32(0).U32(0x11223344).U32(1).Get());
        Expect(LOGIN, 2, 3, {0});
        Reply(LOGIN, 2, 4, nettest::WorldListPayload(nettest::SampleWorlds()));
        WaitState(5);
        m_pkLogin->SetCurGroupIndex(0);
        m_pkLogin->EnterGroup();
        m_pkLogin->SetCurWorldIndex(0);
        m_pkLogin->SelectWorld();
        m_stNextRequest = m_kPeer.m_kReceived.size() + 1;
        ASSERT_TRUE(nettest::Pump(m_kPeer, [&] { return m_kPeer.m_kReceived.size() >= m_stNextRequest; }));
        Reply(LOGIN, 2, 6,
              PayloadBuilder().U32(0).U8(127).U8(0).U8(0).U8(1).U16(m_kPeer.m_usWorldPort).U32(0x55667788).Get());
        WaitState(12);
        Expect(WORLD, 3, 1, PayloadBuilder().U32(0x11223344).U32(0x55667788).Get());
        Reply(WORLD, 3, 2, PayloadBuilder().U32(0).Get());
        Expect(WORLD, 3, 11, {0});
        Reply(WORLD, 3, 12, nettest::CharacterListPayload(2002, {nettest::CharacterRecord(2, "Bob", 2002)}));
        WaitState(14);
        ASSERT_TRUE(m_pkLogin->SelectCharacter());
        Expect(WORLD, 3, 17, PayloadBuilder().U32(2002).Name("Bob").Get());
        Reply(WORLD, 3, 18, PayloadBuilder().U32(0).Get());
        Expect(WORLD, 17, 1, {0});
        EXPECT_EQ(m_pkLogin->GetState(), 18);
    }
    // The subtypes of the world requests after the first unread one, once the peer has seen iCount of them.
    std::vector<int> NextWorldRequests(std::size_t stCount)
    {
        const std::size_t stEnd = m_stNextRequest + stCount;
        EXPECT_TRUE(nettest::Pump(m_kPeer, [&] { return m_kPeer.m_kReceived.size() >= stEnd; }));
        std::vector<int> kSubtypes;
        for (std::size_t i = m_stNextRequest; i < stEnd && i < m_kPeer.m_kReceived.size(); ++i)
        {
            EXPECT_EQ(m_kPeer.m_kReceived[i].m_ucFamily, 17);
            EXPECT_EQ(m_kPeer.m_kReceived[i].m_kPayload, Bytes{0});
            kSubtypes.push_back(m_kPeer.m_kReceived[i].m_ucSubtype);
        }
        m_stNextRequest = stEnd;
        return kSubtypes;
    }
};

TEST_F(DownloadExchangeTest, TheBasicRecordPlacesTheCharacterAndAsksForEveryBlockThenTheLastBlockEntersTheWorld)
{
    StartDownload();
    Reply(WORLD, 17, 2, BasicRecord(0, 2002, "tn1", 10.0f, -600.0f, 5.0f, 16384));
    EXPECT_EQ(NextWorldRequests(17),
              (std::vector<int>{20, 10, 120, 30, 50, 60, 70, 90, 72, 84, 110, 40, 74, 76, 78, 80, 82}));
    // Then the guild war's tax information of the four territories.
    for (std::uint8_t ucTerritory = 0; ucTerritory < 4; ++ucTerritory)
        Expect(WORLD, 80, 54, {ucTerritory, 0, 0, 0});
    EXPECT_STREQ(CAppMainActorHud::GetMapName(), "tn1");
    EXPECT_EQ(CAppMainActorHud::GetAvatarID(), 2002u);
    EXPECT_EQ(CAppMainActorHud::GetSavedPosition(), NiVector3(10.0f, -600.0f, 5.0f));
    EXPECT_NEAR(CAppMainActorHud::GetSavedHeading(), 3.14159265f / 2.0f, 1e-3f);
    EXPECT_EQ(m_pkLogin->GetState(), 18);

    // Empty blocks are taken; the quick-slot block completes the download.
    Reply(WORLD, 17, 11, PayloadBuilder().U32(0).Fill(4).Get());
    Reply(WORLD, 17, 41, PayloadBuilder().U32(0).Fill(14).Get());
    WaitState(19);

    // The map-in: the own id and the placement; the land avatar is built there and registered.
    Reply(WORLD, 5, 5,
          PayloadBuilder()
              .U32(0)
              .U32(2002)
              .U32(std::bit_cast<std::uint32_t>(40.0f))
              .U32(std::bit_cast<std::uint32_t>(-500.0f))
              .U32(0)
              .U16(0)
              .U32(0)
              .Get());
    ASSERT_TRUE(nettest::Pump(m_kPeer, [] { return GetAvatarActor() != nullptr; }));
    EXPECT_EQ(GetAvatarObjectID(), 2002u);
    EXPECT_EQ(CAppObjectRegistry::GetInstance()->GetObject(2002), GetAvatar());
    EXPECT_EQ(GetAvatar()->GetNode()->GetTranslate().x, 40.0f);
    EXPECT_EQ(GetAvatar()->GetNode()->GetTranslate().y, -500.0f);
}

// The basic record's tutorial block (eight words at 144) replaces the tutorial system's read and new sets.
TEST_F(DownloadExchangeTest, TheBasicRecordHandsItsTutorialBlockToTheTutorialSystem)
{
    CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstance();
    const std::uint32_t auiOld[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    pkTutorial->SetReadState(auiOld);
    StartDownload();
    Bytes kRecord = BasicRecord(0, 2002, "tn1", 0.0f, 0.0f, 0.0f, 0);
    ASSERT_GE(kRecord.size(), 176u);
    for (std::uint32_t i = 0; i < 8; ++i)
        for (std::uint32_t b = 0; b < 4; ++b)
            kRecord[144 + 4 * i + b] = std::uint8_t(((0x01020300u + i) >> (8 * b)) & 0xFF);
    Reply(WORLD, 17, 2, kRecord);
    ASSERT_TRUE(nettest::Pump(m_kPeer, [&] { return pkTutorial->GetReadState()[0] == 0x01020300u; }));
    for (std::uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(pkTutorial->GetReadState()[i], 0x01020300u + i) << i;
    CAppTutorialSystem::DestroyInstance();
}

TEST_F(DownloadExchangeTest, AFailedBasicRecordAsksForNothingAndASuspendedOneForThreeBlocks)
{
    StartDownload();
    // A non-zero result and a record cut short are refused without a request.
    EXPECT_FALSE(Dispatch(17, 2, BasicRecord(7, 2002, "tn1", 0, 0, 0, 0)));
    Bytes kShort = BasicRecord(0, 2002, "tn1", 0, 0, 0, 0);
    kShort.resize(120);
    EXPECT_FALSE(Dispatch(17, 2, kShort));
    EXPECT_STREQ(CAppMainActorHud::GetMapName(), "");

    // Suspended: the identity only, then items, buffs and quick slots; the quick-slot block still completes.
    CAppDownMsgProtocolManager::SetSuspended(true);
    EXPECT_TRUE(Dispatch(17, 2, BasicRecord(5, 3003, "tn2", 0, 0, 0, 0)));
    EXPECT_EQ(NextWorldRequests(3), (std::vector<int>{10, 50, 40}));
    EXPECT_EQ(CAppMainActorHud::GetAvatarID(), 3003u);
    EXPECT_STREQ(CAppMainActorHud::GetMapName(), "");
    EXPECT_TRUE(Dispatch(17, 41, {}));
    EXPECT_EQ(m_pkLogin->GetState(), 19);
}

TEST_F(DownloadExchangeTest, TheMapReadyReportCarriesTheFlagBeforeItAndAShortMapInIsRefused)
{
    StartDownload();
    auto* pkPos = static_cast<CAppPosMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(5));
    ASSERT_NE(pkPos, nullptr);
    pkPos->SetMapReadyFlag(1);
    ASSERT_TRUE(pkPos->SendMapReady());
    Expect(WORLD, 5, 160, {1});
    EXPECT_EQ(pkPos->GetMapReadyFlag(), 1);
    EXPECT_FALSE(Dispatch(5, 5, PayloadBuilder().U32(0).U32(2002).U32(0).Get()));
    EXPECT_EQ(GetAvatar(), nullptr);
}

TEST_F(DownloadExchangeTest, ThePersonalBankAsksForTheSharedBank)
{
    StartDownload();
    EXPECT_TRUE(Dispatch(17, 121, PayloadBuilder().U32(0).U8(28).U8(0).U16(0).U32(0).Get()));
    EXPECT_EQ(NextWorldRequests(1), (std::vector<int>{122}));
    // A failed personal bank asks for nothing.
    EXPECT_FALSE(Dispatch(17, 121, PayloadBuilder().U32(1).U8(28).U8(0).U16(0).U32(0).Get()));
    EXPECT_TRUE(Dispatch(17, 123, PayloadBuilder().U32(0).U8(28).U8(0).U16(0).U32(0).U32(0).Get()));
    EXPECT_EQ(m_kPeer.m_kReceived.size(), m_stNextRequest);
}

TEST_F(DownloadExchangeTest, AWorldEnteredFromTheCharacterSelectionAsksForTheGuildWarStatesOnce)
{
    StartDownload();
    CAppStageManager::GetInstance()->SetEntryMode(2);
    EXPECT_TRUE(Dispatch(3, 20, PayloadBuilder().U32(0).Get()));
    CAppStageManager::GetInstance()->SetEntryMode(0);
    EXPECT_TRUE(Dispatch(3, 20, PayloadBuilder().U32(0).Get()));
    Expect(WORLD, 80, 62, {0});
    Expect(WORLD, 80, 58, {0});
    // A failed answer asks for nothing.
    EXPECT_FALSE(Dispatch(3, 20, PayloadBuilder().U32(1).Get()));
    EXPECT_EQ(m_kPeer.m_kReceived.size(), m_stNextRequest);
}

TEST_F(DownloadExchangeTest, TheTargetPositionGoesOutOnlyWithBothValues)
{
    StartDownload();
    auto* pkPos = static_cast<CAppPosMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(5));
    ASSERT_NE(pkPos, nullptr);
    EXPECT_FALSE(pkPos->SendTargetPosition(-1, 5));
    EXPECT_FALSE(pkPos->SendTargetPosition(5, -1));
    EXPECT_TRUE(pkPos->SendTargetPosition(7, 0x01020304));
    Expect(WORLD, 5, 100, {7, 0, 0, 0, 4, 3, 2, 1});
}

TEST_F(DownloadExchangeTest, TheLevelTrialSendsArrivalAndExitOnlyWhileTakingPart)
{
    StartDownload();
    CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstance();
    EXPECT_FALSE(pkTrial->SendLeaveOnMapChange());
    EXPECT_FALSE(pkTrial->SendLeave());
    EXPECT_TRUE(pkTrial->SendEnter());
    EXPECT_TRUE(pkTrial->IsReserved());
    EXPECT_EQ(pkTrial->GetLastTowerState(), -1);
    EXPECT_TRUE(pkTrial->SendLeaveOnMapChange());
    EXPECT_TRUE(pkTrial->SendLeave());
    Expect(WORLD, 33, 10, {1});
    Expect(WORLD, 33, 12, {0});
    Expect(WORLD, 33, 6, {0});
    pkTrial->CloseReserve();
    EXPECT_FALSE(pkTrial->SendLeaveOnMapChange());
    CAppLevelTrialSystem::DestroyInstance();
    SetAvatarObjectID(static_cast<std::uint32_t>(-1));
    EXPECT_EQ(m_kPeer.m_kReceived.size(), m_stNextRequest);
}

// The trial's commands, registered by the system: the request needs combat level 15 (else the level notice box);
// closing the ranking or leaving sends the leave only while reserved and then closes the reservation.
TEST_F(DownloadExchangeTest, TheLevelTrialCommandsRequestEnterAndLeave)
{
    StartDownload();
    CAppCommandManager::Create();
    CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstance();
    const auto Run = [](const char* pcName) {
        CAppCommandBase* pkCommand = CAppCommandManager::GetInstance()->CreateCommand(pcName);
        ASSERT_NE(pkCommand, nullptr) << pcName;
        pkCommand->Execute();
        delete pkCommand;
    };
    CAppCharacterStatusWindow::GetInstance()->SetLevel(0, 14);
    Run("CID_OPENTOWER_REQUEST");
    ASSERT_EQ(m_kBoxes.m_kSpecs.size(), 1u);
    EXPECT_EQ(m_kBoxes.m_kSpecs[0].m_kText, CAppStringTable::Get()->GetString("TOWER_REQUEST_LEVEL_NOT_REACHED"));
    CAppCharacterStatusWindow::GetInstance()->SetLevel(0, 15);
    Run("CID_OPENTOWER_REQUEST");
    Expect(WORLD, 33, 1, {0});
    Run("CID_LEVELTRIAL_CLOSE_RANK"); // not reserved: nothing
    Run("CID_LEVELTRIAL_ENTER");
    Expect(WORLD, 33, 10, {1});
    EXPECT_TRUE(pkTrial->IsReserved());
    Run("CID_LEVELTRIAL_EXIT_RUN");
    Expect(WORLD, 33, 6, {0});
    EXPECT_FALSE(pkTrial->IsReserved());
    Run("CID_LEVELTRIAL_CLOSE_RANK");
    CAppLevelTrialSystem::DestroyInstance();
    CAppCharacterStatusWindow::DestroyInstance();
    CAppCommandManager::DestroyInstance();
    EXPECT_EQ(m_kPeer.m_kReceived.size(), m_stNextRequest);
}

// The party's requests as the party commands send them: outside a party an invitation makes one (10), inside one
// it invites (60); a player marked unfit is refused with its name; dismissing the selected member (80) and an
// invitation are refused with the trial's notice box while the level trial holds a reservation; leaving (70).
// The party's list keeps the other members only.
TEST_F(DownloadExchangeTest, PartyRequestsGoOutAndWaitWhileTheTrialHoldsAReservation)
{
    StartDownload();
    SetAvatarObjectID(2002);
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
    std::vector<std::unique_ptr<CAppObjectBase>> kObjects;
    for (const auto& [uiID, pcName, uiFlags] :
         {std::tuple{6001u, "Ann", 0u}, std::tuple{6002u, "Cid", 0x20u}, std::tuple{6003u, "Dee", 0u}})
    {
        kObjects.push_back(std::make_unique<CAppObjectBase>(uiID, 0));
        kObjects.back()->SetName(pcName);
        kObjects.back()->SetSecondID(uiID + 1000);
        kObjects.back()->SetStateFlags(uiFlags);
        pkRegistry->Register(uiID, kObjects.back().get());
    }
    const auto Invite = [](const char* pcArgument)
    {
        CmdPartyInvite kInvite;
        kInvite.SetArgument(pcArgument);
        kInvite.Execute();
    };
    Invite("6002"); // unfit: nothing sent
    Invite("6001");
    Expect(WORLD, 11, 10, PayloadBuilder().U32(7001).U32(6001).U8(0).Get());

    CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
    const auto Member = [](std::uint32_t uiID, const char* pcName)
    { return PayloadBuilder().U32(uiID).U8(0).Name(pcName).Fill(4).U8(2).U8(1).Fill(2).U8(1).Get(); };
    PayloadBuilder kList;
    kList.U32(0).U32(2).U32(55).U32(2002).U8(2);
    for (const Bytes& kMember : {Member(2002, "Bob"), Member(6001, "Ann")})
        kList.Append(kMember);
    Reply(WORLD, 11, 20, kList.Get());
    ASSERT_TRUE(nettest::Pump(m_kPeer, [&] { return pkParty->GetPartyID() == 55; }));
    EXPECT_TRUE(pkParty->IsLeader());
    EXPECT_EQ(pkParty->GetLootMode(), 2);
    ASSERT_EQ(pkParty->GetMembers().size(), 1u);
    EXPECT_EQ(pkParty->FindMember(6001)->GetName(), "Ann");
    Invite("6003");
    Expect(WORLD, 11, 60, PayloadBuilder().U32(7003).U32(6003).Get());

    // While reserved: the notice box, nothing sent.
    CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstance();
    pkTrial->SendEnter();
    Expect(WORLD, 33, 10, {1});
    pkParty->SelectMember(6001);
    const std::size_t stBoxes = m_kBoxes.m_kSpecs.size();
    Invite("6003");
    CmdPartyDismiss().Execute();
    ASSERT_EQ(m_kBoxes.m_kSpecs.size(), stBoxes + 2);
    for (std::size_t i = stBoxes; i < m_kBoxes.m_kSpecs.size(); ++i)
    {
        EXPECT_EQ(m_kBoxes.m_kSpecs[i].m_kTitle, CAppStringTable::Get()->GetString("TOWER_INFO"));
        EXPECT_EQ(m_kBoxes.m_kSpecs[i].m_kText, CAppStringTable::Get()->GetString("TOWER_CANT_DO"));
    }
    pkTrial->CloseReserve();
    CmdPartyDismiss().Execute();
    Expect(WORLD, 11, 80, PayloadBuilder().U32(6001).Get());
    pkParty->SelectMember(-1);
    CmdPartyDismiss().Execute(); // no selection: nothing
    CmdPartyLeave().Execute();
    Expect(WORLD, 11, 70, {0});

    for (const auto& kObject : kObjects)
        pkRegistry->Unregister(kObject->GetObjectID());
    CAppPartySystem::DestroyInstance();
    CAppLevelTrialSystem::DestroyInstance();
    SetAvatarObjectID(static_cast<std::uint32_t>(-1));
    EXPECT_EQ(m_kPeer.m_kReceived.size(), m_stNextRequest);
}

// The sea move requests and the dock request go out as their fixed records; the sea move carries the heading's
// float bits and keeps its send time.
TEST_F(DownloadExchangeTest, TheSeaMoveAndDockRequestsGoOutAsTheirRecords)
{
    StartDownload();
    CAppPosMsgProtocolManager* pkPos = CAppPosMsgProtocolManager::Get();
    ASSERT_NE(pkPos, nullptr);
    const DWORD dwBefore = GetTickCount();
    ASSERT_TRUE(pkPos->SendSeaMoveRequest(std::bit_cast<std::uint32_t>(1.5f), NiVector3(1.0f, 2.0f, 0.0f),
                                          NiVector3(-3.0f, 4.0f, 0.0f)));
    EXPECT_GE(pkPos->GetSeaMoveTick(), dwBefore);
    EXPECT_LE(pkPos->GetSeaMoveTick(), GetTickCount());
    PayloadBuilder kMove;
    for (float fValue : {1.5f, 1.0f, 2.0f, 0.0f, -3.0f, 4.0f, 0.0f})
        kMove.U32(std::bit_cast<std::uint32_t>(fValue));
    Expect(WORLD, 5, 75, kMove.Get());
    ASSERT_TRUE(pkPos->SendSeaMoveStop());
    Expect(WORLD, 5, 77, {0});
    ASSERT_TRUE(pkPos->SendDockEnter());
    Expect(WORLD, 5, 101, {0});
}

// A map-out that keeps the character on its map: the character jumps on the next frame (the main queue's lane
// 0), onto the point, and the client reports itself waiting with the state byte; no stage changes.
TEST_F(DownloadExchangeTest, AMapOutOnTheSameMapMovesTheCharacterAndReportsTheStateByte)
{
    StartDownload();
    CAppPosMsgProtocolManager* pkPos = CAppPosMsgProtocolManager::Get();
    ASSERT_NE(pkPos, nullptr);
    pkPos->SetMapReadyFlag(1);
    CAppObjectBase kCharacter(3003, 0);
    kCharacter.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    CAppObjectRegistry::GetInstance()->Register(3003, &kCharacter);
    SetAvatarObjectID(3003);
    PayloadBuilder kBody;
    kBody.Text("tn1", 7).U32(std::bit_cast<std::uint32_t>(250.0f)).U32(std::bit_cast<std::uint32_t>(-75.0f));
    EXPECT_TRUE(Dispatch(5, 150, kBody.U32(0).U16(16384).U8(6).U8(0).U8(0).Get()));
    Expect(WORLD, 5, 160, {1});
    EXPECT_TRUE(pkPos->IsWaiting());
    EXPECT_EQ(CAppMainActorHud::GetSavedPosition(), NiVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(kCharacter.GetNode()->GetTranslate(), NiVector3(0.0f, 0.0f, 0.0f)); // not before the next frame
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    pkQueue->Swap();
    pkQueue->ExecuteLane0();
    EXPECT_EQ(kCharacter.GetNode()->GetTranslate(), NiVector3(250.0f, -75.0f, 0.0f));
    CAppCommandQueue::DestroyInstance();
    CAppObjectRegistry::GetInstance()->Unregister(3003);
    CAppObjectRegistry::DestroyInstance();
    SetAvatarObjectID(static_cast<std::uint32_t>(-1));
}

TEST_F(DownloadExchangeTest, AWebKeyIsTakenOnlyWhenItEndsInsideThePayload)
{
    EXPECT_TRUE(Dispatch(17, 101, PayloadBuilder().U32(0).U8('k').U8('1').U8(0).Get()));
    EXPECT_TRUE(Dispatch(17, 101, PayloadBuilder().U32(4).Get())) << "a refusal carries no key";
    EXPECT_FALSE(Dispatch(17, 101, PayloadBuilder().U32(0).U8('k').U8('1').Get())) << "no terminator";
    EXPECT_FALSE(Dispatch(17, 101, PayloadBuilder().U8(0).U8(0).Get()));
}
