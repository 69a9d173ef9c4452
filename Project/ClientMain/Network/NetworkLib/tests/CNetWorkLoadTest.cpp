// Load on 127.0.0.1: many connections against one listening set, and a flood of malformed frames while a
// well-behaved client is served. Bounded in count and time.
#include "CNetWork.h"

#include <winsock2.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "CNetProcess.h"
#include "NetCrypt.h"
#include "NetTestSupport.h"

namespace
{
using nettest::Loopback;
using nettest::PumpUntil;
using nettest::RecordingOwner;

// Builds matching settings for both ends. No port is set here, so the tests ask the listening
// set's socket table which one it got.
NetProcessConfig LoadConfig(bool listen, WORD slots)
{
    NetProcessConfig config;
    config.m_bListen = listen ? 1 : 0;
    config.m_wSocketMaxNum = slots;
    std::snprintf(config.m_szLineName, sizeof config.m_szLineName, "%s", listen ? "LOAD_Server" : "LOAD_Client");
    config.m_byRecvThreadNum = 2;
    // With 16 bytes of overhead a 64-byte payload makes an 80-byte frame, so one connection's
    // hundred messages take 8000 bytes, well within this ring.
    config.m_dwSendRingSize = 24000;
    config.m_dwRecvRingSize = 210000;
    config.m_bConnectThread = listen ? 0 : 1;
    config.m_nRecvCryptMode = config.m_nSendCryptMode = 2;
    return config;
}

// Counts messages per slot and checks that each connection's messages arrive in order.
class CountingOwner : public RecordingOwner
{
public:
    // The first four payload bytes carry the sender's running number, which must equal the count
    // of messages seen so far on that slot. After one lost message each later one mismatches too,
    // so bad is only meaningful as zero or not zero. The base class handler is not called.
    bool OnReceive(DWORD processIndex, DWORD socketIndex, const BYTE* message, const BYTE* payload,
                   DWORD payloadLength) override
    {
        DWORD number = 0;
        if (payloadLength != 64)
            ++bad;
        else
            std::memcpy(&number, payload, 4);
        if (number != counts[socketIndex])
            ++bad;
        ++counts[socketIndex];
        ++total;
        if (echo)
        {
            // Bytes 2 and 3 of the message are family and subtype; the echo keeps the family and
            // adds one to the subtype, so {20, 2} comes back as {20, 3}.
            const BYTE header[2] = {message[2], static_cast<BYTE>(message[3] + 1)};
            if (!Send(processIndex, socketIndex, header, payload, static_cast<WORD>(payloadLength)))
                ++bad;
        }
        return true;
    }
    std::map<DWORD, DWORD> counts;
    int total = 0;
    int bad = 0;
};

TEST(NetworkLoadTest, ThousandConnectionsExchangeAHundredMessagesEach)
{
    constexpr int kConnections = 1000;
    constexpr int kMessages = 100;
    nettest::ScratchFolder folder("load");
    CountingOwner server;
    CountingOwner client;
    // Only the server is told to echo here; if both ends did, each answer would be answered in
    // turn without end.
    server.echo = true;
    const NetProcessConfig serverConfig = LoadConfig(true, kConnections);
    const NetProcessConfig clientConfig = LoadConfig(false, kConnections);
    ASSERT_TRUE(server.Open(1, &serverConfig, "LoadServer", folder.str().c_str()));
    ASSERT_TRUE(client.Open(1, &clientConfig, "LoadClient", folder.str().c_str()));
    const WORD port = server.GetProcess(0)->GetSocketTable().GetListenPort();

    // With the connect thread on, 0 means the request was queued, not that the connection stands.
    // The wait below is needed before sending, because Send fails on a slot that is not open.
    for (int i = 0; i < kConnections; ++i)
        ASSERT_EQ(0, client.Connect(0, i, Loopback(), port));
    ASSERT_TRUE(PumpUntil(
        {&server, &client},
        [&] { return client.accepted.size() == kConnections && server.accepted.size() == kConnections; }, 30000));
    // Each round sends one message on every connection, numbered k as OnReceive expects, and then
    // runs both loops once so that traffic moves while more is being queued.
    for (int k = 0; k < kMessages; ++k)
    {
        BYTE payload[64] = {};
        std::memcpy(payload, &k, 4);
        const BYTE header[2] = {20, 2};
        for (int i = 0; i < kConnections; ++i)
            ASSERT_TRUE(client.Send(0, i, header, payload, sizeof payload));
        server.OnLoop();
        client.OnLoop();
    }
    // An echo is sent only after the server has counted the message, so once the client has all
    // 100,000 the server's total is final as well.
    ASSERT_TRUE(PumpUntil(
        {&server, &client}, [&] { return client.total == kConnections * kMessages; }, 30000))
        << "server " << server.total << " client " << client.total;
    EXPECT_EQ(kConnections * kMessages, server.total);
    EXPECT_EQ(0, server.bad);
    EXPECT_EQ(0, client.bad);
    // The total alone could hide a silent slot made up for by another; this shows that every slot
    // got answers.
    EXPECT_EQ(static_cast<size_t>(kConnections), client.counts.size());

    for (int i = 0; i < kConnections; ++i)
        EXPECT_TRUE(client.Close(0, i, false));
    ASSERT_TRUE(PumpUntil(
        {&server, &client},
        [&] { return server.closed.size() == kConnections && client.closed.size() == kConnections; }, 30000));
    EXPECT_EQ(0, server.GetOpenSocketCount(0));
    CNetProcess* serverSet = server.GetProcess(0);
    CNetProcess* clientSet = client.GetProcess(0);
    // The thread count is read straight after Stop, so Stop must not return while its threads
    // still run.
    serverSet->Stop();
    clientSet->Stop();
    EXPECT_EQ(0, serverSet->GetRunningThreadCount());
    EXPECT_EQ(0, clientSet->GetRunningThreadCount());
}

// A raw peer that speaks the wire format by hand.
class RawPeer
{
public:
    // Needs Winsock already started in the process, so create it after the library's sets are
    // open. Loopback() goes into the address unconverted, as it is in network byte order already,
    // while the port needs htons.
    explicit RawPeer(WORD port)
    {
        s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(port);
        target.sin_addr.s_addr = Loopback();
        connected = connect(s, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
    }
    ~RawPeer() { closesocket(s); }
    bool SendAll(const std::vector<BYTE>& bytes)
    {
        size_t done = 0;
        // send may take fewer bytes than offered, so the rest is offered again from where it
        // stopped; zero or an error ends the attempt.
        while (done < bytes.size())
        {
            const int n =
                send(s, reinterpret_cast<const char*>(bytes.data() + done), static_cast<int>(bytes.size() - done), 0);
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    SOCKET s;
    bool connected = false;
};

// The length field is written as given and is independent of bodyBytes, which sets the real size.
// A caller can thus make a frame whose length does not match its bytes.
std::vector<BYTE> RawFrame(WORD length, BYTE family, BYTE subtype, size_t bodyBytes, BYTE fill)
{
    std::vector<BYTE> frame = {static_cast<BYTE>(length & 0xFF), static_cast<BYTE>(length >> 8), family, subtype};
    frame.resize(4 + bodyBytes, fill);
    return frame;
}

// Peers come one after another. Each sends its bad frames in one stream, then the good client must
// get an echo, and then the server must have closed that peer.
TEST(NetworkLoadTest, MalformedFramesDoNotDisturbAWellBehavedClient)
{
    constexpr int kPeers = 100;
    constexpr int kFramesPerPeer = 1000; // 100,000 frames in all
    nettest::ScratchFolder folder("malformed");
    CountingOwner server;
    server.echo = true;
    CountingOwner client;
    // Room for all hundred peers and the client at once, so the test does not depend on slots
    // being reused.
    NetProcessConfig serverConfig = LoadConfig(true, kPeers + 8);
    const NetProcessConfig clientConfig = LoadConfig(false, 1);
    ASSERT_TRUE(server.Open(1, &serverConfig, "FloodServer", folder.str().c_str()));
    ASSERT_TRUE(client.Open(1, &clientConfig, "FloodClient", folder.str().c_str()));
    server.GetProcess(0)->GetLog().Reopen("unused", 0, 0, 0, 0); // a hundred thousand complaints are not needed
    const WORD port = server.GetProcess(0)->GetSocketTable().GetListenPort();
    ASSERT_EQ(0, client.Connect(0, 0, Loopback(), port));
    ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return !client.accepted.empty(); }));

    int thrown = 0;
    int sent = 0;
    for (int p = 0; p < kPeers; ++p)
    {
        RawPeer peer(port);
        ASSERT_TRUE(peer.connected);
        std::vector<BYTE> stream;
        for (int f = 0; f < kFramesPerPeer - 1; ++f)
        {
            std::vector<BYTE> frame;
            // Adding p shifts the starting kind: peer 0 begins with case 0, peer 1 with case 1. In
            // all five kinds the length matches the real size (20 = 4 + 16, 17 = 4 + 13), so the
            // receiver can still find where the next frame begins.
            switch ((p + f) % 5)
            {
            case 0: // a game family before the handshake
                // 1 + f % 99 runs from 1 to 99 and so stays clear of family 0, which cases 2 and 3
                // use.
                frame = RawFrame(20, static_cast<BYTE>(1 + f % 99), static_cast<BYTE>(f), 16, static_cast<BYTE>(f));
                break;
            case 1: // a block cut short
                frame = RawFrame(10, 5, 1, 6, 0x55);
                break;
            case 2: // a key offered to the listener
                frame = RawFrame(20, 0, 1, 16, 0xAA);
                break;
            case 3: // an echo too short to hold a time
                frame = RawFrame(6, 0, 2, 2, 0x11);
                break;
            default: // a wrong sequence in an unknown key
                frame = RawFrame(17, 9, 9, 13, static_cast<BYTE>(p));
                break;
            }
            stream.insert(stream.end(), frame.begin(), frame.end());
            ++thrown;
        }
        // The last frame of every peer carries an impossible length and ends its connection.
        const std::vector<BYTE> last = RawFrame(static_cast<WORD>(p % 4), 5, 5, 0, 0);
        stream.insert(stream.end(), last.begin(), last.end());
        ++thrown;
        ASSERT_TRUE(peer.SendAll(stream));

        // The well-behaved client keeps being answered meanwhile.
        BYTE payload[64] = {};
        // sent doubles as the running number that the server's and the client's OnReceive check,
        // so it rises only after a successful Send.
        std::memcpy(payload, &sent, 4);
        const BYTE header[2] = {20, 2};
        ASSERT_TRUE(client.Send(0, 0, header, payload, sizeof payload));
        ++sent;
        ASSERT_TRUE(PumpUntil(
            {&server, &client}, [&] { return client.total == sent; }, 5000))
            << p;
        // peer is still in scope here and its destructor has not closed the socket, so this close
        // comes from the server's side. The list is never cleared, hence p + 1.
        ASSERT_TRUE(PumpUntil(
            {&server}, [&] { return server.closed.size() == static_cast<size_t>(p + 1); }, 5000))
            << p;
    }
    EXPECT_EQ(kPeers * kFramesPerPeer, thrown);
    EXPECT_EQ(sent, server.total); // no malformed frame reached the owner
    EXPECT_EQ(0, client.bad);
    EXPECT_TRUE(client.IsConnected(0, 0));
    // The one connection left is the good client's; every peer's slot has been given back.
    EXPECT_EQ(1, server.GetOpenSocketCount(0));
}
} // namespace
