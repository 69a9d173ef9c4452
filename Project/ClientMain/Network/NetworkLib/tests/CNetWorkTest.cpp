// The library against a peer built from itself in listening mode, over 127.0.0.1 only.
#include "CNetWork.h"

#include <winsock2.h>

#include <gtest/gtest.h>

#include "CNetProcess.h"
#include "NetTestSupport.h"
#include "Win32Detail.h"

namespace
{
using nettest::Loopback;
using nettest::PumpUntil;
using nettest::RecordingOwner;

NetProcessConfig ServerConfig(WORD slots)
{
    NetProcessConfig config;
    config.m_bListen = 1;
    config.m_wPort = 0; // any free port; the test asks the table which
    config.m_wSocketMaxNum = slots;
    std::snprintf(config.m_szLineName, sizeof config.m_szLineName, "GAME_Line");
    config.m_byRecvThreadNum = 2;
    config.m_dwSendRingSize = 210000;
    config.m_dwRecvRingSize = 210000;
    config.m_nRecvCryptMode = config.m_nSendCryptMode = 2;
    return config;
}

// The client's own configuration of its connecting set.
NetProcessConfig ClientConfig(WORD slots)
{
    NetProcessConfig config;
    config.m_wSocketMaxNum = slots;
    std::snprintf(config.m_szLineName, sizeof config.m_szLineName, "LOGIN_Line");
    config.m_nRecvBufferSize = 65536;
    config.m_byRecvThreadNum = 1;
    config.m_dwSendRingSize = 24000;
    config.m_dwRecvRingSize = 210000;
    config.m_bConnectThread = 1;
    config.m_nRecvCryptMode = config.m_nSendCryptMode = 2;
    return config;
}

class LoopbackTest : public ::testing::Test
{
protected:
    void OpenServer(WORD slots)
    {
        const NetProcessConfig config = ServerConfig(slots);
        ASSERT_TRUE(server.Open(1, &config, "TestServer", folder.str().c_str()));
        port = server.GetProcess(0)->GetSocketTable().GetListenPort();
        ASSERT_NE(0, port);
    }
    void OpenClient(WORD slots)
    {
        const NetProcessConfig config = ClientConfig(slots);
        ASSERT_TRUE(client.Open(1, &config, "TestClient", folder.str().c_str()));
    }

    nettest::ScratchFolder folder{"loopback"};
    RecordingOwner server;
    RecordingOwner client;
    WORD port = 0;
};

TEST_F(LoopbackTest, ConnectHandshakeExchangeAndClose)
{
    OpenServer(8);
    OpenClient(10);
    server.echo = true;
    ASSERT_EQ(0, client.Connect(0, 0, Loopback(), port));
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return !client.accepted.empty(); }));
    EXPECT_EQ((std::vector<std::pair<DWORD, int>>{{0, 0}}), client.connectResults);
    EXPECT_EQ(1u, server.accepted.size());
    EXPECT_TRUE(client.IsConnected(0, 0));
    char peer[16] = "";
    EXPECT_EQ(Loopback(), server.GetPeerIP(0, server.accepted[0], peer));
    EXPECT_STREQ("127.0.0.1", peer);

    // Sizes from empty to the largest payload a frame with a block can carry.
    const std::vector<WORD> sizes = {0, 1, 100, 4000, 65535 - 16};
    for (size_t i = 0; i < sizes.size(); ++i)
    {
        std::vector<BYTE> payload(sizes[i]);
        for (size_t k = 0; k < payload.size(); ++k)
            payload[k] = static_cast<BYTE>(k * 31 + i);
        const BYTE header[2] = {12, static_cast<BYTE>(2 * i)};
        if (payload.size() > 20000)
        {
            EXPECT_FALSE(client.Send(0, 0, header, payload.data(), sizes[i])); // beyond the 24000-byte send ring
            ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return !client.closed.empty(); }));
            break;
        }
        ASSERT_TRUE(client.Send(0, 0, header, payload.data(), sizes[i]));
        ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return client.received.size() == i + 1; }));
        EXPECT_EQ(payload, server.received[i].payload);
        EXPECT_EQ(12, client.received[i].family);
        EXPECT_EQ(2 * i + 1, client.received[i].subtype);
        EXPECT_EQ(payload, client.received[i].payload) << sizes[i];
    }
    EXPECT_NE(std::string::npos, nettest::ReadLogs(folder.path).find("SendBuffer Overflow. MsgType[12][8]"));
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return !server.closed.empty(); }));
    EXPECT_FALSE(client.IsConnected(0, 0));

    // The slot connects again, and a plain close is seen by both sides.
    client.accepted.clear();
    ASSERT_EQ(0, client.Connect(0, 0, Loopback(), port));
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return !client.accepted.empty(); }));
    server.closed.clear();
    client.closed.clear();
    EXPECT_TRUE(client.Close(0, 0, false));
    EXPECT_FALSE(client.Close(0, 0, false)); // already requested
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return !server.closed.empty() && !client.closed.empty(); }));

    CNetProcess* process = client.GetProcess(0);
    process->Stop();
    EXPECT_EQ(0, process->GetRunningThreadCount());
}

TEST_F(LoopbackTest, FailedConnectsAreReported)
{
    OpenServer(2);
    const WORD closedPort = port;
    server.Shutdown(); // nothing listens there any more
    OpenClient(2);
    ASSERT_EQ(0, client.Connect(0, 1, Loopback(), closedPort)); // queued
    ASSERT_TRUE(PumpUntil({&client}, [&] { return !client.connectResults.empty(); }));
    EXPECT_EQ(1u, client.connectResults[0].first);
    EXPECT_EQ(Socket::kConnectFailed, client.connectResults[0].second);
    EXPECT_FALSE(client.IsConnected(0, 1));

    RecordingOwner direct;
    NetProcessConfig config = ClientConfig(1);
    config.m_bConnectThread = 0;
    ASSERT_TRUE(direct.Open(1, &config, "Direct", folder.str().c_str()));
    EXPECT_EQ(Socket::kConnectFailed, direct.Connect(0, 0, Loopback(), closedPort));
    EXPECT_EQ(-1, direct.Connect(1, 0, Loopback(), closedPort)); // no such set
}

TEST_F(LoopbackTest, OpenIsOnceAndBadIndexesTouchNothing)
{
    OpenClient(2);
    CNetLogFile* log = client.GetSystemLog();
    CNetProcess* set = client.GetProcess(0);
    // A second Open, even one asking for more sets, changes nothing and fails: a count of 2 over the one set
    // that exists would send Send(1, ...) and Shutdown past the array.
    const NetProcessConfig configs[2] = {ClientConfig(2), ClientConfig(2)};
    EXPECT_FALSE(client.Open(2, configs, "Other", folder.str().c_str()));
    EXPECT_EQ(1u, client.GetProcessCount());
    EXPECT_STREQ("TestClient", client.GetClientName());
    EXPECT_EQ(log, client.GetSystemLog());
    EXPECT_EQ(set, client.GetProcess(0));
    EXPECT_EQ(nullptr, client.GetProcess(1));
    const BYTE header[2] = {5, 1};
    EXPECT_FALSE(client.Send(1, 0, header, "x", 1));
    EXPECT_FALSE(client.Send(0, 7, header, "x", 1));
    EXPECT_FALSE(client.Send(0, 0, header, "x", 1)); // slot not open
    EXPECT_FALSE(client.IsConnected(1, 0));
    EXPECT_FALSE(client.Close(1, 0, true));
    EXPECT_EQ(0, client.GetOpenSocketCount(1));
    EXPECT_EQ(0u, client.GetPeerIP(0, 99, nullptr));
    EXPECT_FALSE(client.SetSocketID(0, 0, "twenty characters!!!", 20));
    EXPECT_TRUE(client.SetSocketID(0, 0, "user", 4));
    EXPECT_STREQ("user", client.GetProcess(0)->GetSocketTable().GetSlot(0).m_szID);
}

// The client's server hand-over: the close of slot 0's connection to one server connects the slot to another
// from inside OnClose, as the login flow does. Every new connection must be announced and stay open: nothing
// the old connection left behind (its close, its last notices) may reach the new one.
class HandoverOwner : public RecordingOwner
{
public:
    void OnClose(DWORD processIndex, DWORD socketIndex, DWORD serial) override
    {
        RecordingOwner::OnClose(processIndex, socketIndex, serial);
        if (nextPort != 0)
            handoverResult = Connect(0, 0, Loopback(), nextPort);
        nextPort = 0;
    }
    WORD nextPort = 0;
    int handoverResult = -99;
};

TEST(NetworkHandoverTest, ANewConnectionMadeFromTheOldOnesCloseStaysOpen)
{
    nettest::ScratchFolder folder{"handover"};
    RecordingOwner login;
    RecordingOwner world;
    HandoverOwner client;
    const NetProcessConfig serverConfig = ServerConfig(16);
    ASSERT_TRUE(login.Open(1, &serverConfig, "Login", folder.str().c_str()));
    ASSERT_TRUE(world.Open(1, &serverConfig, "World", folder.str().c_str()));
    const NetProcessConfig clientConfig = ClientConfig(10);
    ASSERT_TRUE(client.Open(1, &clientConfig, "TestClient", folder.str().c_str()));
    const WORD loginPort = login.GetProcess(0)->GetSocketTable().GetListenPort();
    const WORD worldPort = world.GetProcess(0)->GetSocketTable().GetListenPort();
    const std::vector<CNetWork*> all = {&login, &world, &client};
    const BYTE header[2] = {3, 1};
    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE(round);
        client.accepted.clear();
        client.closed.clear();
        ASSERT_EQ(0, client.Connect(0, 0, Loopback(), loginPort));
        ASSERT_TRUE(PumpUntil(all, [&] { return client.accepted.size() == 1; }));
        // The login server answers, and the client leaves it at once: its close connects to the world server.
        login.received.clear();
        ASSERT_TRUE(client.Send(0, 0, header, "hi", 2));
        ASSERT_TRUE(PumpUntil(all, [&] { return login.received.size() == 1; }));
        ASSERT_TRUE(login.Send(0, login.received[0].slot, header, "ok", 2));
        ASSERT_TRUE(PumpUntil(all, [&] { return !client.received.empty(); }));
        client.received.clear();
        client.nextPort = worldPort;
        ASSERT_TRUE(client.Close(0, 0, false));
        ASSERT_TRUE(PumpUntil(all, [&] { return client.accepted.size() == 2; })) << client.handoverResult;
        EXPECT_EQ(0, client.handoverResult);
        EXPECT_EQ((std::vector<DWORD>{0}), client.closed);
        // The world connection carries messages and is still open a while later.
        world.received.clear();
        ASSERT_TRUE(client.Send(0, 0, header, "in", 2));
        ASSERT_TRUE(PumpUntil(all, [&] { return world.received.size() == 1; }));
        PumpUntil(
            all, [] { return false; }, 50);
        EXPECT_TRUE(client.IsConnected(0, 0));
        EXPECT_EQ((std::vector<DWORD>{0}), client.closed);
        ASSERT_TRUE(client.Close(0, 0, false));
        ASSERT_TRUE(PumpUntil(all, [&] { return client.closed.size() == 2 && !client.IsConnected(0, 0); }));
    }
}

int g_failedBoxes = 0;
int CountBox(HWND, const char*, const char*, UINT)
{
    ++g_failedBoxes;
    return IDOK;
}

TEST_F(LoopbackTest, OpenFailsOnABadConfiguration)
{
    const auto previous = detail::SetMessageBoxHook(&CountBox);
    NetProcessConfig config = ClientConfig(2);
    config.m_wSocketMaxNum = 5121;
    EXPECT_FALSE(client.Open(1, &config, "TestClient", folder.str().c_str()));
    EXPECT_EQ(1, g_failedBoxes);
    EXPECT_FALSE(client.IsConnected(0, 0));
    detail::SetMessageBoxHook(previous);
}
} // namespace
