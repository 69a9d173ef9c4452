// A listening and a connecting set started without threads, joined by handing the bytes of one set's send ring
// to the other's receive ring: framing, the handshake, the checks of received messages and the time-outs,
// byte for byte and with a settable clock.
#include "CNetProcess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "CNetRingBuffer.h"
#include "NetCrypt.h"
#include "NetSocketInfo.h"
#include "NetTestSupport.h"
#include "Win32Detail.h"

namespace
{
using nettest::RecordingOwner;

// One mode serves both directions and both sets, since what one side scrambles the other must
// undo. The remaining settings stay at their defaults, and the overflow test depends on that for
// its 10000-byte ring.
NetProcessConfig Config(bool listen, int mode)
{
    NetProcessConfig config;
    config.m_bListen = listen ? 1 : 0;
    config.m_wSocketMaxNum = 4;
    std::snprintf(config.m_szLineName, sizeof config.m_szLineName, "%s", listen ? "LISTEN" : "LOGIN_Line");
    config.m_nRecvCryptMode = mode;
    config.m_nSendCryptMode = mode;
    return config;
}

// A frame built independently of the library's writer, as a peer would send it.
std::vector<BYTE> Frame(int mode, DWORD key, BYTE family, BYTE subtype, DWORD sequence, INT64 time,
                        const std::vector<BYTE>& payload)
{
    // Only a nonzero family under a nonzero mode carries the 12-byte block of sequence and time.
    // The length counts the header too: one payload byte gives 17 under mode 2 and 5 under mode 0.
    const bool block = family != 0 && mode != 0;
    const WORD length = static_cast<WORD>((block ? 16 : 4) + payload.size());
    std::vector<BYTE> frame = {static_cast<BYTE>(length & 0xFF), static_cast<BYTE>(length >> 8), family, subtype};
    if (block)
    {
        BYTE plain[12];
        std::memcpy(plain, &sequence, 4);
        std::memcpy(plain + 4, &time, 8);
        BYTE scrambled[12];
        // The block and the payload are scrambled in two separate calls, so a reader has to undo
        // them separately as well.
        Scramble(mode, key, scrambled, plain, 12);
        frame.insert(frame.end(), scrambled, scrambled + 12);
    }
    std::vector<BYTE> body(payload.size());
    // Family 0 payloads use mode 1 whatever mode is passed, because the handshake that hands over
    // the key travels in them.
    Scramble(family == 0 ? 1 : mode, key, body.data(), payload.data(), static_cast<int>(payload.size()));
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

// Holds a listening and a connecting set, each with an owner that records its callbacks. Tests
// move the bytes between the two by hand, so every pass of the main loop is an explicit step and
// the order of those steps is part of each test.
class ProcessPair : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.Open(0, nullptr, "TestServer", folder.str().c_str()));
        ASSERT_TRUE(clientOwner.Open(0, nullptr, "TestClient", folder.str().c_str()));
    }

    // The final false starts the sets without threads, which leaves OnLoop on the test thread to
    // do the work. Passing the same mode to both is what lets them read each other.
    void StartBoth(int mode)
    {
        NetProcessConfig l = Config(true, mode);
        NetProcessConfig c = Config(false, mode);
        ASSERT_TRUE(listener.Start(0, &l, &owner, false));
        ASSERT_TRUE(connector.Start(1, &c, &clientOwner, false));
    }
    // Moves what `from` would send on slot 0 into `to`'s slot 0, then runs `to`'s pass.
    DWORD Transfer(CNetProcess& from, CNetProcess& to)
    {
        // The length field has 16 bits, so 70000 bytes have room for even the largest frame it can
        // express, 65535.
        BYTE buffer[70000];
        const DWORD n = from.DebugTakeSent(0, buffer, sizeof buffer);
        // With nothing to send, the receiver's pass still runs and the 0 returned makes a caller's
        // size check fail.
        if (n)
        {
            EXPECT_TRUE(to.DebugFeedRecv(0, buffer, n));
        }
        to.OnLoop();
        return n;
    }
    std::vector<BYTE> TakeSent(CNetProcess& from)
    {
        std::vector<BYTE> bytes(70000);
        // The vector shrinks to the number of bytes actually taken, so tests can compare it whole.
        bytes.resize(from.DebugTakeSent(0, bytes.data(), static_cast<DWORD>(bytes.size())));
        return bytes;
    }
    // Leaves slot 0 connected on both sides. The listener's pass must come before the first
    // transfer, as it writes the key frame that the connector then answers. A failed ASSERT in
    // here ends only this function and not the calling test.
    void Handshake()
    {
        ASSERT_TRUE(listener.DebugOpenSlot(0));
        ASSERT_TRUE(connector.DebugOpenSlot(0));
        listener.OnLoop(); // announces the connection and sends the key
        connector.OnLoop();
        ASSERT_EQ(20u, Transfer(listener, connector)); // family 0 subtype 1: 4 + 16 bytes
        ASSERT_EQ(12u, Transfer(connector, listener)); // family 0 subtype 2: 4 + 8
    }
    NetSocketInfo& Info(CNetProcess& p) { return p.GetSocketTable().GetSlot(0); }
    std::string Logs() { return nettest::ReadLogs(folder.path); }

    // Members are destroyed in reverse order: the sets go before the owners they were started
    // with, and the folder that holds the logs goes last.
    nettest::ScratchFolder folder{"process"};
    RecordingOwner owner;
    RecordingOwner clientOwner;
    CNetProcess listener;
    CNetProcess connector;
};

TEST_F(ProcessPair, HandshakeHandsOverTheKeyAndFramesTravelBothWays)
{
    StartBoth(2);
    ASSERT_TRUE(listener.DebugOpenSlot(0));
    ASSERT_TRUE(connector.DebugOpenSlot(0));
    listener.OnLoop();
    connector.OnLoop();
    EXPECT_EQ((std::vector<DWORD>{0}), owner.accepted); // a listener announces at once
    const DWORD start = Info(listener).m_dwSequence;
    const DWORD key = Info(listener).m_dwCryptKey;
    EXPECT_LT(start, 1000u);

    const std::vector<BYTE> keyFrame = TakeSent(listener);
    ASSERT_EQ(20u, keyFrame.size());
    EXPECT_EQ((std::vector<BYTE>{20, 0, 0, 1}), std::vector<BYTE>(keyFrame.begin(), keyFrame.begin() + 4));
    std::vector<BYTE> body(keyFrame.begin() + 4, keyFrame.end());
    // The connector does not have the connection's key yet, so this frame is readable with mode 1
    // and key 0.
    Descramble(1, 0, body.data(), body.data(), 16);
    DWORD sentStart = 0, sentKey = 0;
    std::memcpy(&sentStart, body.data(), 4);
    std::memcpy(&sentKey, body.data() + 4, 4);
    EXPECT_EQ(start, sentStart);
    EXPECT_EQ(key, sentKey);

    // A game message before the key is refused and nothing enters the ring.
    const BYTE early[2] = {3, 1};
    EXPECT_FALSE(connector.LoadSendMsg(0, early, "x", 1));
    EXPECT_EQ(0u, connector.GetSendRing(0)->GetUsed());

    ASSERT_TRUE(connector.DebugFeedRecv(0, keyFrame.data(), static_cast<DWORD>(keyFrame.size())));
    connector.OnLoop();
    EXPECT_TRUE(connector.IsConnected(0));
    EXPECT_EQ(key, Info(connector).m_dwCryptKey);
    // The two ends become ready at different moments: the connector on taking the key, the
    // listener only when the echo arrives.
    EXPECT_FALSE(listener.IsConnected(0));
    ASSERT_EQ(12u, Transfer(connector, listener));
    EXPECT_TRUE(listener.IsConnected(0));

    // Family 5 subtype 8 with one payload byte: 17 bytes on the wire, the block carrying start + 1.
    const BYTE header[2] = {5, 8};
    const BYTE one = 0xAB;
    ASSERT_TRUE(connector.LoadSendMsg(0, header, &one, 1));
    std::vector<BYTE> frame = TakeSent(connector);
    ASSERT_EQ(17u, frame.size());
    EXPECT_EQ((std::vector<BYTE>{17, 0, 5, 8}), std::vector<BYTE>(frame.begin(), frame.begin() + 4));
    std::vector<BYTE> block(frame.begin() + 4, frame.begin() + 16);
    Descramble(2, key, block.data(), block.data(), 12);
    DWORD sequence = 0;
    INT64 time = 0;
    std::memcpy(&sequence, block.data(), 4);
    std::memcpy(&time, block.data() + 4, 8);
    EXPECT_EQ(start + 1, sequence);
    // Both times are in whole seconds and are read at different moments, hence the tolerance of 2.
    EXPECT_LE(std::llabs(time - static_cast<INT64>(std::time(nullptr))), 2);
    BYTE payload = 0;
    Descramble(2, key, &payload, &frame[16], 1);
    EXPECT_EQ(0xAB, payload);

    ASSERT_TRUE(listener.DebugFeedRecv(0, frame.data(), static_cast<DWORD>(frame.size())));
    listener.OnLoop();
    ASSERT_EQ(1u, owner.received.size());
    EXPECT_EQ(5, owner.received[0].family);
    EXPECT_EQ(8, owner.received[0].subtype);
    EXPECT_EQ((std::vector<BYTE>{0xAB}), owner.received[0].payload);

    // And back: the listener's frames carry sequence 0 and reach the connector's owner.
    const BYTE back[2] = {7, 9};
    const BYTE three[3] = {1, 2, 3};
    ASSERT_TRUE(listener.LoadSendMsg(0, back, three, 3));
    // The 19 bytes are 4 of header, 12 of block and 3 of payload.
    ASSERT_EQ(19u, Transfer(listener, connector));
    ASSERT_EQ(1u, clientOwner.received.size());
    EXPECT_EQ((std::vector<BYTE>{1, 2, 3}), clientOwner.received[0].payload);
}

TEST_F(ProcessPair, ModeZeroInvertsThePayloadBehindAFourByteHeader)
{
    StartBoth(0);
    ASSERT_TRUE(connector.DebugOpenSlot(0));
    connector.OnLoop(); // no key exchange: ready at once
    const BYTE header[2] = {5, 8};
    const BYTE payload[2] = {0x01, 0x02};
    ASSERT_TRUE(connector.LoadSendMsg(0, header, payload, 2));
    // The length 6 is the 4-byte header plus 2 payload bytes. No sequence block is added, and 0x01
    // and 0x02 appear with all bits flipped as 0xFE and 0xFD.
    EXPECT_EQ((std::vector<BYTE>{6, 0, 5, 8, 0xFE, 0xFD}), TakeSent(connector));
}

TEST_F(ProcessPair, ListenerAcceptsSequencesWithinTwentyAheadOnly)
{
    StartBoth(2);
    Handshake();
    const DWORD key = Info(listener).m_dwCryptKey;
    const DWORD start = Info(listener).m_dwSequence;
    const INT64 now = std::time(nullptr);
    // LoadSendMsg takes no sequence argument, so repeated and skipped numbers need frames built by
    // hand.
    auto feed = [&](DWORD sequence)
    {
        const std::vector<BYTE> f = Frame(2, key, 9, 1, sequence, now, {static_cast<BYTE>(sequence)});
        listener.DebugFeedRecv(0, f.data(), static_cast<DWORD>(f.size()));
        listener.OnLoop();
    };
    feed(start + 1);
    ASSERT_EQ(1u, owner.received.size());
    feed(start + 1); // a replay
    // Say start is 500. After 501 is taken the listener expects 502, so a second 501 and 522 are
    // both refused, while 521 passes. A refused number does not move the window, but 521 does,
    // which is why 522 is accepted further down.
    feed(start + 22);
    EXPECT_EQ(1u, owner.received.size());
    feed(start + 21); // 20 ahead of start + 1
    EXPECT_EQ(2u, owner.received.size());
    const std::string logs = Logs();
    EXPECT_NE(std::string::npos, logs.find("Invalid Packet : Wrong Sequence Number.(ID:NULL Estimate:" +
                                           std::to_string(start + 2) + " RecvNum:" + std::to_string(start + 1) + ")"));
    EXPECT_NE(std::string::npos, logs.find("RecvNum:" + std::to_string(start + 22) + ")"));
    EXPECT_TRUE(listener.IsConnected(0)); // rejected messages do not close without m_bCloseOnBadPacket

    // A block time far off is logged and the message still taken.
    const std::vector<BYTE> late = Frame(2, key, 9, 2, start + 22, now - 100, {1});
    listener.DebugFeedRecv(0, late.data(), static_cast<DWORD>(late.size()));
    listener.OnLoop();
    EXPECT_EQ(3u, owner.received.size());
    EXPECT_NE(std::string::npos, Logs().find("Invalid Packet : Wrong Time.(ID:NULL"));
}

TEST_F(ProcessPair, PeersCannotSkipOrSubvertTheHandshake)
{
    StartBoth(2);
    ASSERT_TRUE(listener.DebugOpenSlot(0));
    listener.OnLoop();
    const DWORD key = Info(listener).m_dwCryptKey;
    struct Case
    {
        const char* what;
        std::vector<BYTE> frame;
    };
    // The first frame has the right key and the right next sequence, so the missing echo is the
    // only reason left to refuse it. The second would overwrite the key if the listener took it,
    // and the third carries 2 bytes where a real echo has 8.
    const std::vector<Case> cases = {
        {"game family before the echo", Frame(2, key, 5, 1, Info(listener).m_dwSequence + 1, std::time(nullptr), {1})},
        {"a key offered to the listener", Frame(1, 0, 0, 1, 0, 0, std::vector<BYTE>(16, 7))},
        {"a short echo", Frame(1, 0, 0, 2, 0, 0, {1, 2})},
    };
    // The frames go to the same open connection one after another, so each refusal must leave it
    // unready, with its key unchanged, for the next.
    for (const Case& c : cases)
    {
        ASSERT_TRUE(listener.DebugFeedRecv(0, c.frame.data(), static_cast<DWORD>(c.frame.size()))) << c.what;
        listener.OnLoop();
        EXPECT_FALSE(listener.IsConnected(0)) << c.what;
        EXPECT_EQ(key, Info(listener).m_dwCryptKey) << c.what;
    }
    EXPECT_TRUE(owner.received.empty());
}

TEST_F(ProcessPair, ImpossibleLengthsCloseTheConnection)
{
    StartBoth(0);
    // A length of 2 is less than the 4-byte header it has to count, and 0xFFFF is 65535, more than
    // the receive ring can hold.
    for (const std::vector<BYTE>& bad : {std::vector<BYTE>{2, 0, 5, 1}, std::vector<BYTE>{0xFF, 0xFF, 5, 1}})
    {
        // The record is cleared so that each bad length has to cause its own close.
        owner.closed.clear();
        ASSERT_TRUE(listener.DebugOpenSlot(0));
        listener.OnLoop();
        ASSERT_TRUE(listener.DebugFeedRecv(0, bad.data(), 4));
        listener.OnLoop(); // finds the length and asks for the close
        listener.OnLoop(); // closes
        EXPECT_EQ((std::vector<DWORD>{0}), owner.closed);
    }
    EXPECT_NE(std::string::npos, Logs().find("Socket(0): _PopRecvMsg : Invalid Length = close"));
}

TEST_F(ProcessPair, RingOverflowsCloseWithTheirTexts)
{
    StartBoth(0);
    ASSERT_TRUE(connector.DebugOpenSlot(0));
    connector.OnLoop();
    const BYTE header[2] = {5, 1};
    // With the 4-byte header each frame is exactly 1000 bytes, so the ring fills without a
    // remainder.
    const std::vector<BYTE> payload(996, 0);
    int sent = 0;
    // The loop ends at the eleventh call, and that refusal also asks for the connection to be
    // closed.
    while (connector.LoadSendMsg(0, header, payload.data(), static_cast<WORD>(payload.size())))
        ++sent;
    EXPECT_EQ(10, sent); // 10 frames of 1000 bytes fill the 10000-byte ring
    ASSERT_TRUE(listener.DebugOpenSlot(0));
    listener.OnLoop();
    const std::vector<BYTE> flood(10001, 0);
    // One byte more than the ring's size is refused, and this failure asks for the close as well.
    EXPECT_FALSE(listener.DebugFeedRecv(0, flood.data(), static_cast<DWORD>(flood.size())));
    // One pass per set is enough here, because both overflows asked for the close before the pass
    // began.
    connector.OnLoop();
    listener.OnLoop();
    EXPECT_EQ((std::vector<DWORD>{0}), clientOwner.closed);
    EXPECT_EQ((std::vector<DWORD>{0}), owner.closed);
    const std::string logs = Logs();
    EXPECT_NE(std::string::npos,
              logs.find("LoadSendMsg Error[0] : SendBuffer Overflow. MsgType[5][1]  BuffSize:10000"));
    EXPECT_NE(std::string::npos, logs.find("RecvThread Error[0] : Not Enough Recv Buffer. Line:0 Recv:10001"));
}

class ProcessClock : public ProcessPair
{
protected:
    // The clock is built before SetUp and the test body run, so every time the sets take comes
    // from it. Time moves only through Advance, which makes limits testable to the millisecond.
    nettest::ScopedFakeClock clock;
};

TEST_F(ProcessClock, ConnectorAnnouncesNoEarlierThanOneSecond)
{
    StartBoth(2);
    const ULONGLONG opened = nettest::g_ullFakeNow;
    Handshake();
    EXPECT_TRUE(connector.IsConnected(0));
    // The connection is already usable at this point, but its owner is not told: nothing is
    // announced after 999 ms, and the announcement must have come by 1001 ms.
    clock.Advance(999);
    connector.OnLoop();
    EXPECT_TRUE(clientOwner.accepted.empty());
    clock.Advance(2);
    connector.OnLoop();
    connector.OnLoop();
    ASSERT_EQ((std::vector<DWORD>{0}), clientOwner.accepted);
    EXPECT_GE(clientOwner.acceptTimes[0] - opened, 1000u);
}

TEST_F(ProcessClock, SilentServerIsClosedAfterTwentySeconds)
{
    StartBoth(2);
    ASSERT_TRUE(connector.DebugOpenSlot(0));
    connector.OnLoop();
    // Exactly 20000 ms is still within the limit; the one millisecond added below exceeds it.
    clock.Advance(20000);
    connector.OnLoop();
    EXPECT_TRUE(clientOwner.closed.empty());
    clock.Advance(1);
    connector.OnLoop();
    connector.OnLoop();
    EXPECT_EQ((std::vector<DWORD>{0}), clientOwner.closed);
    // The owner is told of the close although it was never told of the connection, so an owner
    // must cope with a close that has no accept before it.
    EXPECT_TRUE(clientOwner.accepted.empty());
    EXPECT_NE(std::string::npos, Logs().find("Accept Fail : ID-NULL m_bAccept-1 m_bNetReady-0"));
}

TEST_F(ProcessClock, IncompleteMessageWaitsTwentySeconds)
{
    StartBoth(0);
    ASSERT_TRUE(listener.DebugOpenSlot(0));
    listener.OnLoop();
    const std::vector<BYTE> payload(296, 5);
    std::vector<BYTE> frame = Frame(0, 0, 5, 1, 0, 0, payload);
    ASSERT_EQ(300u, frame.size());
    // Only 200 of the 300 bytes arrive. They have to stay in the ring, since the message is
    // delivered later as one piece.
    ASSERT_TRUE(listener.DebugFeedRecv(0, frame.data(), 200));
    listener.OnLoop();
    // At 19000 ms the connection is still waiting, and the missing 100 bytes complete the message
    // normally.
    clock.Advance(19000);
    listener.OnLoop();
    EXPECT_TRUE(owner.received.empty());
    ASSERT_TRUE(listener.DebugFeedRecv(0, frame.data() + 200, 100));
    listener.OnLoop();
    ASSERT_EQ(1u, owner.received.size());
    EXPECT_EQ(payload, owner.received[0].payload);

    // The same fragment again, this time never completed, so the wait passes 20000 ms and ends in
    // a close.
    ASSERT_TRUE(listener.DebugFeedRecv(0, frame.data(), 200));
    listener.OnLoop();
    clock.Advance(20001);
    listener.OnLoop();
    listener.OnLoop();
    EXPECT_EQ((std::vector<DWORD>{0}), owner.closed);
    EXPECT_NE(std::string::npos, Logs().find("Socket(0): _PopRecvMsg : bMiss = close"));
}

TEST_F(ProcessClock, DelayedCloseSparesAReplacedConnection)
{
    StartBoth(0);
    ASSERT_TRUE(listener.DebugOpenSlot(0));
    listener.OnLoop();
    // The request belongs to the connection open at this moment and not to the slot number alone.
    ASSERT_TRUE(listener.AddDelayedClose(0));
    ASSERT_TRUE(listener.CloseNow(0));
    ASSERT_TRUE(listener.DebugOpenSlot(0)); // a new connection, a new serial
    listener.OnLoop();
    // After 4600 ms the old request is past its delay of about 3 s, but the slot now has another
    // serial, so nothing may be closed.
    clock.Advance(4600);
    listener.OnLoop();
    listener.OnLoop();
    // The list is empty for a second reason too: CloseNow does not report its close to the owner.
    EXPECT_TRUE(owner.closed.empty());
    EXPECT_TRUE(listener.GetSocketTable().GetSlot(0).m_byOpen.load());

    ASSERT_TRUE(listener.AddDelayedClose(0));
    clock.Advance(1600);
    listener.OnLoop();
    EXPECT_TRUE(owner.closed.empty()); // not yet 3 s old
    // That makes 4600 ms in total, the same wait that spared the new connection above. Here the
    // serial still matches, so the slot is closed.
    clock.Advance(3000);
    listener.OnLoop();
    listener.OnLoop();
    EXPECT_EQ((std::vector<DWORD>{0}), owner.closed);
}

// A close asked for a connection that is gone before the main thread takes the request (a library thread saw the
// old connection end while the owner had already closed it and connected the slot again, as the client's hand-over
// from the login to the world server does) leaves the slot's new connection open; a close asked for the new one
// still closes it.
TEST_F(ProcessPair, AStaleCloseRequestSparesTheSlotsNextConnection)
{
    StartBoth(0);
    ASSERT_TRUE(listener.DebugOpenSlot(0));
    listener.OnLoop();
    ASSERT_TRUE(listener.RequestClose(0)); // queued for the first connection
    ASSERT_TRUE(listener.CloseNow(0));
    ASSERT_TRUE(listener.DebugOpenSlot(0)); // the next connection, with its own serial
    listener.OnLoop();
    EXPECT_TRUE(owner.closed.empty());
    // Mode 0 has no key exchange, so the new connection is ready after this single pass.
    EXPECT_TRUE(listener.IsConnected(0));

    ASSERT_TRUE(listener.RequestClose(0));
    listener.OnLoop();
    EXPECT_EQ((std::vector<DWORD>{0}), owner.closed);
    EXPECT_FALSE(listener.GetSocketTable().GetSlot(0).m_byOpen.load());
}

TEST_F(ProcessClock, AcceptPrefersSlotsThatRestedLongEnough)
{
    NetProcessConfig config = Config(true, 0);
    config.m_wSocketMaxNum = 2;
    config.m_dwSlotReuseDelay = 3000;
    Socket table;
    // The slot table is tested alone, without a listening socket; MarkConnected and CloseSlot
    // drive the slots directly.
    ASSERT_TRUE(table.SetSocket(&config, nullptr, false));
    ASSERT_TRUE(table.MarkConnected(0));
    ASSERT_TRUE(table.MarkConnected(1));
    // A slot that is already open is refused, and the refusal must not raise the open count
    // checked at the end.
    EXPECT_FALSE(table.MarkConnected(1));
    EXPECT_EQ(-1, table.FindFreeSlot());
    table.CloseSlot(1);
    clock.Advance(4000);
    table.CloseSlot(0);
    clock.Advance(1000); // slot 0 closed 1 s ago, slot 1 5 s ago
    // With a reuse delay of 3000 ms, slot 1 has rested 5000 and qualifies, while slot 0 has rested
    // only 1000.
    EXPECT_EQ(1, table.FindFreeSlot());
    ASSERT_TRUE(table.MarkConnected(1));
    table.CloseSlot(1);
    EXPECT_EQ(1, table.FindFreeSlot()); // both rested too little: the highest free slot
    EXPECT_EQ(0, table.GetOpenCount());
}

int g_boxes = 0;
std::string g_lastBox;
// Takes the place of the message box so that the test does not stop for a click. Caption and text
// are joined so one comparison covers both, and the globals exist because a free function has no
// test object to write to.
int RecordBox(HWND, const char* text, const char* caption, UINT)
{
    ++g_boxes;
    g_lastBox = std::string(caption) + ": " + text;
    return IDOK;
}

TEST_F(ProcessPair, ConfigurationLimitsAreCheckedWithTheirTexts)
{
    // The former hook is put back at the end, so later tests do not record into these globals.
    const auto previous = detail::SetMessageBoxHook(&RecordBox);
    struct Case
    {
        WORD slots;
        BYTE recvThreads;
        const char* box; // null: accepted
    };
    // Each limit is tried one past its end and exactly on it: 5121 and 5120 slots, 9 and 8 receive
    // threads.
    for (const Case& c : {Case{5121, 2, "ERROR: m_Type.m_wSocketMaxNum > real_socket_max"}, Case{5120, 2, nullptr},
                          Case{4, 9, "ERROR: m_Type.m_byRecvThreadNum > recv_thread_max"}, Case{4, 8, nullptr}})
    {
        NetProcessConfig config = Config(false, 2);
        config.m_wSocketMaxNum = c.slots;
        config.m_byRecvThreadNum = c.recvThreads;
        // Small rings keep the largest case cheap. With 5120 slots, two rings of 16 bytes each
        // need about 160 KB in all, where two of 10000 bytes would need about 100 MB.
        config.m_dwRecvRingSize = config.m_dwSendRingSize = 16;
        g_boxes = 0;
        CNetProcess process;
        EXPECT_EQ(c.box == nullptr, process.Start(0, &config, &owner, false)) << c.slots;
        EXPECT_EQ(c.box ? 1 : 0, g_boxes);
        if (c.box)
        {
            EXPECT_EQ(c.box, g_lastBox);
        }
        else
        {
            // An accepted configuration with mode 2 must have the key exchange switched on in the
            // set's own copy.
            EXPECT_EQ(1u, process.GetConfig().m_bKeyExchange);
        }
    }
    detail::SetMessageBoxHook(previous);
}

TEST_F(ProcessPair, EventThreadsServeSixtyFourSlotsEach)
{
    NetProcessConfig config = Config(false, 0);
    // 130 slots are two full groups of 64 and a remainder of 2, so the last thread serves a
    // partial group. 64 is also the most events one WSAWaitForMultipleEvents call can wait for.
    config.m_wSocketMaxNum = 130;
    config.m_dwRecvRingSize = config.m_dwSendRingSize = 64;
    CNetProcess process;
    // Unlike the other tests, this one omits the final false, so the set starts its threads.
    ASSERT_TRUE(process.Start(0, &config, &owner));
    ASSERT_EQ(3u, process.GetEventThreadCount());
    EXPECT_EQ(64, process.GetEventThreadSlotCount(0));
    EXPECT_EQ(64, process.GetEventThreadSlotCount(1));
    EXPECT_EQ(2, process.GetEventThreadSlotCount(2));
    // Three event threads, two receive threads and the send thread run until Stop joins them.
    for (int i = 0; i < 1000 && process.GetRunningThreadCount() < 6; ++i)
        Sleep(1);
    // The threads come up on their own after Start returns, so the count is polled for about a
    // second before it is checked.
    EXPECT_EQ(6, process.GetRunningThreadCount());
    process.Stop();
    EXPECT_EQ(0, process.GetRunningThreadCount());
    EXPECT_FALSE(process.IsStarted());
}
} // namespace
