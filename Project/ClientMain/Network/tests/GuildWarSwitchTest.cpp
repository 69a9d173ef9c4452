// The guild war's server switch over real connections: the client's network manager leaves its home world server
// for the battle server and comes back, driven by the guild-war system's per-frame steps against a loopback peer
// (set 1 stands as the home server, set 0 as the battle server). Every request is compared byte for byte; the
// session (login key, selected character, home address) carries over both ways.
#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppGuildWarSystem.h"
#include "CGWTerritoryData.h"
#include "GuildWarNetworkWorld.h"
#include "LoginExchangeFixture.h"
#include "NetPayloadWriters.h"

using nettest::Bytes;
using nettest::CharacterRecord;
using nettest::PayloadBuilder;

namespace
{
constexpr DWORD BATTLE = 0;
constexpr DWORD HOME = 1;
constexpr std::uint32_t LOOPBACK = 0x0100007F; // 127.0.0.1 as it travels
constexpr std::uint32_t LOGIN_KEY = 0x11223344;
constexpr std::uint32_t ENTRY_KEY = 0x55667788;
constexpr std::uint32_t CHARACTER_ID = 2002;

class GuildWarSwitchTest : public LoginExchangeFixture
{
protected:
    void SetUp() override
    {
        LoginExchangeFixture::SetUp();
        CGWTerritoryData::Create();
        m_pkWar = CAppGuildWarSystem::GetInstance();
        m_kWorld.m_kPortals = {{"tr0000/tr0000", 1}, {"tr0001/tr0001", 2}};
        CAppGuildWarWorld::Set(&m_kWorld);
    }
    void TearDown() override
    {
        m_kWorld.SetNetworkSuspended(false);
        CAppGuildWarWorld::Set(nullptr);
        CAppGuildWarSystem::DestroyInstance();
        CGWTerritoryData::DestroyInstance();
        LoginExchangeFixture::TearDown();
    }

    // Runs frames (the network's pass, then the guild war's step) until done() holds.
    bool Frames(const std::function<bool()>& done)
    {
        return nettest::Pump(m_kPeer,
                             [&]
                             {
                                 ++m_iFrames;
                                 m_pkWar->Update(0.0f, 0.05f);
                                 return done();
                             });
    }
    void ExpectFrames(DWORD dwServer, std::uint8_t ucFamily, std::uint8_t ucSubtype, const Bytes& kPayload)
    {
        const std::size_t stIndex = m_stNextRequest;
        ASSERT_TRUE(Frames([&] { return m_kPeer.m_kReceived.size() > stIndex; }))
            << "no request " << int(ucFamily) << "," << int(ucSubtype) << " at step " << m_pkWar->GetWarpStep();
        Expect(dwServer, ucFamily, ucSubtype, kPayload);
    }

    // In the game on the home server with the session of a login: the key, the home address, the character list
    // with character 2002 selected, login state 19.
    void EnterHome()
    {
        m_pkLogin->SetAccountKey(LOGIN_KEY);
        m_pkLogin->SetWorldServerInfo(LOOPBACK, m_kPeer.m_usWorldPort, ENTRY_KEY);
        SetSharedValue(0, static_cast<std::int32_t>(LOOPBACK));
        SetSharedValue(1, m_kPeer.m_usWorldPort);
        ASSERT_TRUE(m_pkLogin->ConnectWorldServer());
        Expect(HOME, 3, 1, PayloadBuilder().U32(LOGIN_KEY).U32(ENTRY_KEY).Get());
        Reply(HOME, 3, 2, PayloadBuilder().U32(0).Get());
        Expect(HOME, 3, 11, {0});
        Reply(HOME, 3, 12, CharacterList());
        WaitState(14);
        m_pkLogin->SetState(19);
    }
    static Bytes CharacterList()
    {
        return nettest::CharacterListPayload(CHARACTER_ID,
                                             {CharacterRecord(0, "Ann", 1001), CharacterRecord(2, "Bob", 2002)});
    }
    // The call-in of the home server: territory 1, offence, the battle and home portal pairs, 30/600/10 s.
    void CallIn()
    {
        PayloadBuilder kCall;
        kCall.U32(1).U32(1).Text("tr0000", 8).Text("tr0000", 12).Text("tr0001", 8).Text("tr0001", 12);
        kCall.U32(0).U32(0).U32(0).U32(30).U32(600).U32(10);
        const Bytes kRecord = kCall.Get();
        ASSERT_TRUE(m_pkWar->OnCallIn(reinterpret_cast<const char*>(kRecord.data()),
                                      static_cast<std::uint32_t>(kRecord.size())));
    }
    // Entering the game on the new server, its requests answered as a world server does; the character data
    // that arrives while the families are suspended asks only for items, buffs and quick slots.
    void EnterGameOn(DWORD dwServer)
    {
        ExpectFrames(dwServer, 2, 8, PayloadBuilder().U32(LOGIN_KEY).Get());
        EXPECT_FALSE(m_kWorld.m_bSuspended);
        Reply(dwServer, 2, 9, PayloadBuilder().U32(0).Get());
        Reply(dwServer, 3, 12, CharacterList());
        ExpectFrames(dwServer, 3, 17, PayloadBuilder().U32(CHARACTER_ID).Name("Bob").Get());
        EXPECT_TRUE(nettest::AllSuspended());
        Reply(dwServer, 3, 18, PayloadBuilder().U32(0).Get());
        ExpectFrames(dwServer, 17, 1, {0});
        Reply(dwServer, 17, 2, PayloadBuilder().U32(0).U32(CHARACTER_ID).Fill(400).Get());
        ExpectFrames(dwServer, 17, 10, {0});
        ExpectFrames(dwServer, 17, 50, {0});
        ExpectFrames(dwServer, 17, 40, {0});
        Reply(dwServer, 17, 41, PayloadBuilder().U32(0).Fill(18).Get());
        ASSERT_TRUE(Frames([&] { return m_pkWar->IsSettled(); }));
        EXPECT_TRUE(nettest::NoneSuspended());
        EXPECT_EQ(m_pkLogin->GetState(), 19);
    }

    // At home, called in, to the battle server's address and port: the requests up to the granted move.
    void MoveToBattleAddress(std::uint16_t usPort)
    {
        EnterHome();
        CallIn();
        m_kWorld.m_bPortWarLoading = true;
        m_pkWar->WarpBattleField();
        ExpectFrames(HOME, 80, 60, PayloadBuilder().U32(1).U32(0).Get());
        Reply(HOME, 80, 61, PayloadBuilder().U32(0).Get());
        ExpectFrames(HOME, 80, 5, {0});
        Reply(HOME, 80, 6, PayloadBuilder().U32(0).U32(LOOPBACK).U16(usPort).U8(0).Get());
        ExpectFrames(HOME, 80, 7, {0});
        Reply(HOME, 80, 8, PayloadBuilder().U32(0).Get());
    }

    nettest::GuildWarNetworkWorld m_kWorld;
    CAppGuildWarSystem* m_pkWar = nullptr;
    int m_iFrames = 0;
};
} // namespace

TEST_F(GuildWarSwitchTest, ToTheBattleServerAndHomeAgainInThePartsOrder)
{
    EnterHome();
    CallIn();

    // To the battle: the portal warp waits for its answer and then for the port-war loading state.
    m_pkWar->WarpBattleField();
    ExpectFrames(HOME, 80, 60, PayloadBuilder().U32(1).U32(0).Get());
    Reply(HOME, 80, 61, PayloadBuilder().U32(0).Get());
    ASSERT_TRUE(Frames([&] { return GetSharedState(3) == 0; }));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Frames([] { return true; }));
    EXPECT_FALSE(m_kWorld.Has("prepare battle"));
    m_kWorld.m_bPortWarLoading = true;
    ExpectFrames(HOME, 80, 5, {0});
    EXPECT_TRUE(m_kWorld.Has("prepare battle"));
    EXPECT_EQ(m_pkLogin->GetState(), 2);
    Reply(HOME, 80, 6, PayloadBuilder().U32(0).U32(LOOPBACK).U16(m_kPeer.m_usLoginPort).U8(0).Get());
    ExpectFrames(HOME, 80, 7, {0});
    Reply(HOME, 80, 8, PayloadBuilder().U32(0).Get());
    // The home connection closes without a box and the battle server is connected.
    ASSERT_TRUE(Frames([&] { return m_kPeer.m_aiCloses[HOME] == 1; }));
    EnterGameOn(BATTLE);
    EXPECT_TRUE(m_kWorld.Has("connect " + std::to_string(m_kPeer.m_usLoginPort)));
    EXPECT_EQ(m_pkWar->GetMode(), CAppGuildWarSystem::eModeNoWar);
    EXPECT_EQ(m_pkNetwork->GetServerKind(), CAppNetworkManager::eServerNone);

    // The war runs (mode 2) until the way home.
    m_pkWar->SetMode(CAppGuildWarSystem::eModeInWar);
    m_kWorld.m_bPortWarLoading = false;
    m_pkWar->WarpHome();
    ExpectFrames(BATTLE, 80, 60, PayloadBuilder().U32(2).U32(0).Get());
    Reply(BATTLE, 80, 61, PayloadBuilder().U32(0).Get());
    ExpectFrames(BATTLE, 80, 7, {0});
    EXPECT_TRUE(m_kWorld.Has("prepare home"));
    Reply(BATTLE, 80, 8, PayloadBuilder().U32(0).Get());
    ASSERT_TRUE(Frames([&] { return m_kPeer.m_aiCloses[BATTLE] == 1; }));
    EnterGameOn(HOME);
    EXPECT_TRUE(m_kWorld.Has("connect " + std::to_string(m_kPeer.m_usWorldPort)));
    EXPECT_TRUE(m_kWorld.Has("finish home"));
    EXPECT_EQ(m_pkWar->GetPhase(), CAppGuildWarSystem::ePhaseNone);

    // No box on the way, nothing sent that the script did not expect, and frames ran all along.
    EXPECT_TRUE(m_kBoxes.Texts().empty());
    EXPECT_FALSE(m_kWorld.Has("quit box"));
    EXPECT_EQ(m_kPeer.m_kReceived.size(), m_stNextRequest);
    EXPECT_GT(m_iFrames, 20);
}

TEST_F(GuildWarSwitchTest, ALoginAnsweredAgainIsSentAgainAndARefusalEndsWithTheQuitBox)
{
    MoveToBattleAddress(m_kPeer.m_usLoginPort);
    ExpectFrames(BATTLE, 2, 8, PayloadBuilder().U32(LOGIN_KEY).Get());
    Reply(BATTLE, 2, 9, PayloadBuilder().U32(2).Get());
    ExpectFrames(BATTLE, 2, 8, PayloadBuilder().U32(LOGIN_KEY).Get());
    Reply(BATTLE, 2, 9, PayloadBuilder().U32(5).Get());
    ASSERT_TRUE(Frames([&] { return m_pkWar->IsSettled(); }));
    EXPECT_EQ(m_pkWar->GetMode(), CAppGuildWarSystem::eModeNoWar);
    EXPECT_TRUE(m_kWorld.Has("quit box"));
    EXPECT_FALSE(m_kWorld.Has("suspend"));
    ASSERT_TRUE(Frames([&] { return m_kPeer.m_aiCloses[BATTLE] == 1; }));
    EXPECT_FALSE(m_pkNetwork->IsConnected(0, 0));
    EXPECT_EQ(m_kPeer.m_kReceived.size(), m_stNextRequest);
}

TEST_F(GuildWarSwitchTest, ABattleServerNobodyListensOnEndsWithTheQuitBoxWhileFramesRun)
{
    // Port 1 of the loopback address refuses the connection; the step gives up after 30 s of frames.
    MoveToBattleAddress(1);
    const int iFramesBefore = m_iFrames;
    ASSERT_TRUE(Frames([&] { return m_pkWar->IsSettled(); }));
    EXPECT_GE(m_iFrames - iFramesBefore, 590);
    EXPECT_EQ(m_pkWar->GetMode(), CAppGuildWarSystem::eModeNoWar);
    EXPECT_EQ(m_kWorld.Count("quit box"), 1u);
    EXPECT_FALSE(m_pkNetwork->IsConnected(0, 0));
    EXPECT_EQ(m_kPeer.m_kReceived.size(), m_stNextRequest);
}
