// The client's login and lobby flow against a scripted loopback peer: a login and a world server built from the
// network library in listening mode, under the library's fake clock. Every request is compared byte for byte.
#include "CAppDataRegistry.h"
#include "CAppExitState.h"
#include "CAppLobbyMsgProtocolManager.h"
#include "CAppLoginState.h"
#include "CAppScalarData.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CmdChangeStage.h"
#include "LoginExchangeFixture.h"
#include "NetPayloadWriters.h"

using nettest::Bytes;
using nettest::CharacterRecord;
using nettest::PayloadBuilder;

using LoginLobbyExchangeTest = LoginExchangeFixture;

TEST_F(LoginLobbyExchangeTest, FromLoginToTheWorldAndBackToTheLobby)
{
    constexpr DWORD LOGIN = 0;
    constexpr DWORD WORLD = 1;

    // Handshake with the login server; a second connect is refused while the first is under way.
    ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
    EXPECT_EQ(m_pkLogin->GetState(), 1);
    EXPECT_FALSE(m_pkNetwork->ConnectByIP("127.0.0.1", 1));
    WaitState(2);
    EXPECT_FALSE(m_pkNetwork->ConnectByIP("127.0.0.1", 1));
    EXPECT_EQ(m_pkNetwork->GetServerKind(), CAppNetworkManager::eServerLogin);

    // Login: 38 bytes.
    ASSERT_TRUE(m_pkLogin->Login("player", "secret", 0));
    EXPECT_EQ(m_pkLogin->GetState(), 3);
    Expect(LOGIN, 2, 1, PayloadBuilder().U32(0).Text("player", 17).Text("secret", 17).Get());
    EXPECT_STREQ(m_pkLogin->GetAccountName(), "player");

    // Success: key and value kept, the world list asked for.
    Reply(LOGIN, 2, 2, PayloadBuilder().U32(0).U32(0x11223344).U32(1).Get());
    Expect(LOGIN, 2, 3, {0});
    EXPECT_EQ(m_pkLogin->GetState(), 4);
    EXPECT_EQ(m_pkLogin->GetAccountKey(), 0x11223344u);
    EXPECT_TRUE(m_pkLogin->HasAccountLevel(1));

    // Two worlds of three and two servers: 294 bytes behind the 8-byte head.
    const Bytes kListBytes = nettest::WorldListPayload(nettest::SampleWorlds());
    ASSERT_EQ(kListBytes.size(), 8u + 294u);
    Reply(LOGIN, 2, 4, kListBytes);
    WaitState(5);
    ASSERT_EQ(m_pkLogin->GetGroupCount(), 2u);
    ASSERT_EQ(m_pkLogin->GetServerListSize(), 7u);
    EXPECT_STREQ(m_pkLogin->GetServerEntry(1)->m_acName, "Beta");
    EXPECT_EQ(m_pkLogin->GetServerEntry(1)->m_usWorldCount, 2);
    EXPECT_STREQ(m_pkLogin->GetServerEntry(6)->m_acName, "B-2");
    EXPECT_EQ(m_pkLogin->GetServerEntry(6)->m_uiLoad, 2u);

    // The second world of the second group is world 4.
    m_pkLogin->SetCurGroupIndex(1);
    m_pkLogin->EnterGroup();
    EXPECT_EQ(m_pkLogin->GetState(), 7);
    m_pkLogin->SetCurWorldIndex(1);
    m_pkLogin->SelectWorld();
    EXPECT_EQ(m_pkLogin->GetState(), 8);
    EXPECT_EQ(GetSharedValue(2), 4);
    Expect(LOGIN, 2, 5, {4, 0});

    // The world server's address: the login connection closes without a box, the world connection follows.
    const std::size_t stBoxesBefore = m_kBoxes.Texts().size();
    Reply(LOGIN, 2, 6,
          PayloadBuilder().U32(0).U8(127).U8(0).U8(0).U8(1).U16(m_kPeer.m_usWorldPort).U32(0x55667788).Get());
    WaitState(12);
    EXPECT_EQ(m_kPeer.m_aiCloses[LOGIN], 1);
    EXPECT_EQ(m_kBoxes.Texts().size(), stBoxesBefore);
    EXPECT_EQ(m_pkNetwork->GetServerKind(), CAppNetworkManager::eServerWorld);
    Expect(WORLD, 3, 1, PayloadBuilder().U32(0x11223344).U32(0x55667788).Get());

    // Entry, then the character list: slots 0, 2 and 4 and one without a slot; slot 2 was used last.
    Reply(WORLD, 3, 2, PayloadBuilder().U32(0).Get());
    Expect(WORLD, 3, 11, {0});
    EXPECT_EQ(m_pkLogin->GetState(), 13);
    Reply(WORLD, 3, 12,
          nettest::CharacterListPayload(2002, {CharacterRecord(0, "Ann", 1001), CharacterRecord(2, "Bob", 2002),
                                               CharacterRecord(4, "Cy", 4004), CharacterRecord(255, "None", 2002)}));
    WaitState(14);
    EXPECT_EQ(m_pkLogin->GetCharacterCount(), 3u);
    EXPECT_EQ(m_pkLogin->GetCurSelectCharacter(), 2);

    // Selection: 58 bytes; its success starts the download.
    ASSERT_TRUE(m_pkLogin->SelectCharacter());
    EXPECT_EQ(m_pkLogin->GetState(), 15);
    Expect(WORLD, 3, 17, PayloadBuilder().U32(2002).Name("Bob").Get());
    Reply(WORLD, 3, 18, PayloadBuilder().U32(0).Get());
    Expect(WORLD, 17, 1, {0});
    EXPECT_EQ(m_pkLogin->GetState(), 18);

    // A message of a family without handler is dropped; the next one is delivered.
    Reply(WORLD, 9, 200, PayloadBuilder().U32(1).U32(2).Get());
    Reply(WORLD, 2, 9, PayloadBuilder().U32(5).Get());
    ASSERT_TRUE(nettest::Pump(m_kPeer, [&] { return GetSharedState(2) == 5; }));

    // In the world: back to the lobby in three steps.
    m_pkLogin->SetState(19);
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    ASSERT_TRUE(pkStages->SetStage(nettest::MakeWorldStage()));
    ASSERT_TRUE(pkStages->ChangeState(CAppStageBase::eIdle));
    auto* pkLobby = static_cast<CAppLobbyMsgProtocolManager*>(m_pkNetwork->GetProtocolManager(3));
    ASSERT_TRUE(pkLobby->ReserveLobby());
    Expect(WORLD, 3, 21, {0});
    Reply(WORLD, 3, 22, PayloadBuilder().U32(0).Get());
    Expect(WORLD, 3, 23, {0});
    Reply(WORLD, 3, 24, PayloadBuilder().U32(0).Get());
    auto* pkExit = static_cast<CAppExitState*>(pkStages->GetCurrentStage()->FindState(CAppStageBase::eExit));
    ASSERT_TRUE(nettest::Pump(m_kPeer, [&] { return pkExit->GetPendingCommand() != nullptr; }));
    auto* pkCommand = NiCastTo<CmdChangeStage>(pkExit->GetPendingCommand());
    ASSERT_NE(pkCommand, nullptr);
    EXPECT_EQ(pkCommand->GetStageType(), 0);
    EXPECT_EQ(pkCommand->GetStateID(), 8);
    EXPECT_STREQ(pkCommand->GetArgument(), "map_barrack");
    EXPECT_EQ(pkStages->GetCurrentStage()->GetCurrentState()->GetUpdateState(), eChangeState);

    // The world server goes away in game: one box from the close, at most one more from the watchdog.
    EXPECT_TRUE(m_kBoxes.Texts().empty());
    m_kPeer.Close(WORLD, m_kPeer.m_adwSlot[WORLD], false);
    ASSERT_TRUE(nettest::Pump(m_kPeer, [&] { return !m_kBoxes.Texts().empty(); }));
    for (int i = 0; i < 300; ++i) // 15 s of updates
        nettest::Pump(m_kPeer, [] { return true; });
    EXPECT_EQ(m_kBoxes.Texts(), (std::vector<std::string>{"ERR_CLOSEFROMSERVER", "ERR_CLOSEFROMSERVER"}));
    EXPECT_EQ(m_kPeer.m_kReceived.size(), m_stNextRequest); // nothing was sent that the script did not expect
}

TEST_F(LoginLobbyExchangeTest, ARefusedLoginConnectionShowsItsBox)
{
    // Nothing listens on the port: the connect thread's failure takes the login server's close path.
    m_kPeer.Shutdown();
    ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
    ASSERT_TRUE(nettest::Pump(m_kPeer, [&] { return !m_kBoxes.Texts().empty(); }));
    EXPECT_EQ(m_kBoxes.Texts(), std::vector<std::string>{"SERVER_FAIL_RECV"});
    EXPECT_EQ(m_kBoxes.m_kShown.back().m_kTitle, "FAILURE");
    EXPECT_FALSE(m_pkNetwork->IsConnected(0, 0));
}

TEST_F(LoginLobbyExchangeTest, TheLoginScreenSendsTheLoginOnceConnectedAndRefusesLongTexts)
{
    CreateDataRegistries();
    CAppLoginState kScreen;
    CAppDataRegistry::GetInstance()->GetOrCreate("DID_ACCOUNTID", eSTRING)->SetText("player");
    CAppDataRegistry::GetInstance()->GetOrCreate("DID_ACCOUNTPW", eSTRING)->SetText("secret");
    kScreen.Update(0.0f, 0.0f); // flow state 0: nothing is sent
    ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
    WaitState(2);
    EXPECT_EQ(kScreen.Update(0.0f, 0.0f), eIdleState);
    EXPECT_EQ(m_pkLogin->GetState(), 3);
    Expect(0, 2, 1, PayloadBuilder().U32(0).Text("player", 17).Text("secret", 17).Get());

    // A 17-character account name never reaches the server: flow state 0 and the connection closed.
    m_pkLogin->SetState(2);
    CAppDataRegistry::GetInstance()->GetOrCreate("DID_ACCOUNTID", eSTRING)->SetText("abcdefghijklmnopq");
    kScreen.Update(0.0f, 0.0f);
    EXPECT_EQ(m_pkLogin->GetState(), 0);
    ASSERT_TRUE(nettest::Pump(m_kPeer, [&] { return m_kPeer.m_aiCloses[0] == 1; }));
    EXPECT_EQ(m_kPeer.m_kReceived.size(), m_stNextRequest);
}
