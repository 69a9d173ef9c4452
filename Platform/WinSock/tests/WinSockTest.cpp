// The event-socket calls over loopback: the notices a waiting thread sees, and the re-enabling rules.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Gives each test a started WinSock and its own listener on 127.0.0.1. The port is left at 0 in
// SetUp, so bind picks a free one and getsockname reads it back into target, the address the tests
// connect to.
class WinSockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WSADATA data{};
        // MAKEWORD puts the major version in the low byte, so 2.0 is 0x0002. A successful start
        // must be paired with the WSACleanup in TearDown.
        ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 0), &data));
        EXPECT_EQ(MAKEWORD(2, 0), data.wVersion);
        listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        ASSERT_NE(INVALID_SOCKET, listener);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = inet_addr("127.0.0.1");
        ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address));
        ASSERT_EQ(0, listen(listener, SOMAXCONN));
        int length = sizeof address;
        ASSERT_EQ(0, getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length));
        target = address;
    }
    void TearDown() override
    {
        // The socket goes before WSACleanup, which ends the use of the socket calls.
        closesocket(listener);
        WSACleanup();
    }

    // Waits for the event and returns its network events (with the event reset by the enumeration).
    LONG WaitNotices(SOCKET s, WSAEVENT event, DWORD timeoutMs = 2000)
    {
        // A time-out comes back as 0, which equals none of the FD_ bits, so a missing notice fails
        // the caller's comparison instead of hanging the test.
        if (WSAWaitForMultipleEvents(1, &event, FALSE, timeoutMs, FALSE) != WSA_WAIT_EVENT_0)
            return 0;
        WSANETWORKEVENTS events{};
        EXPECT_EQ(0, WSAEnumNetworkEvents(s, event, &events));
        return events.lNetworkEvents;
    }

    SOCKET listener = INVALID_SOCKET;
    sockaddr_in target{};
};

TEST_F(WinSockTest, ConstantsHaveThePlatformValues)
{
    EXPECT_EQ(1, FD_READ);
    EXPECT_EQ(2, FD_WRITE);
    EXPECT_EQ(4, FD_OOB);
    EXPECT_EQ(8, FD_ACCEPT);
    EXPECT_EQ(16, FD_CONNECT);
    EXPECT_EQ(32, FD_CLOSE);
    EXPECT_EQ(64, WSA_MAXIMUM_WAIT_EVENTS);
    EXPECT_EQ(10035, WSAEWOULDBLOCK);
    EXPECT_EQ(10061, WSAECONNREFUSED);
    EXPECT_EQ(0x102u, WSA_WAIT_TIMEOUT);
    EXPECT_EQ(static_cast<SOCKET>(~0), INVALID_SOCKET);
    // The address bytes lie in memory as 7F 00 00 01; read as a little-endian number they give
    // 0x0100007F. The htons check below shows the same swap on two bytes.
    EXPECT_EQ(0x0100007Fu, inet_addr("127.0.0.1"));
    EXPECT_EQ(INADDR_NONE, inet_addr("not an address"));
    EXPECT_EQ(0x3412, htons(0x1234));
}

TEST_F(WinSockTest, AcceptConnectReadAndCloseNoticesArriveAsOnThePlatform)
{
    WSAEVENT acceptEvent = WSACreateEvent();
    ASSERT_EQ(0, WSAEventSelect(listener, acceptEvent, FD_ACCEPT));

    SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // The connection completes against the listener's backlog, so this returns although accept is
    // called only further down.
    ASSERT_EQ(0, connect(client, reinterpret_cast<sockaddr*>(&target), sizeof target));
    WSAEVENT clientEvent = WSACreateEvent();
    ASSERT_EQ(0, WSAEventSelect(client, clientEvent, FD_READ | FD_CONNECT | FD_CLOSE));
    // A connected socket selected for FD_CONNECT gets the notice at once.
    EXPECT_EQ(FD_CONNECT, WaitNotices(client, clientEvent));

    // Selecting made the listener non-blocking, so the notice is awaited first; an accept with
    // nothing pending would fail with WSAEWOULDBLOCK.
    EXPECT_EQ(FD_ACCEPT, WaitNotices(listener, acceptEvent));
    sockaddr_in peer{};
    int peerLength = sizeof peer;
    SOCKET server = accept(listener, reinterpret_cast<sockaddr*>(&peer), &peerLength);
    ASSERT_NE(INVALID_SOCKET, server);
    EXPECT_EQ(inet_addr("127.0.0.1"), peer.sin_addr.s_addr);

    ASSERT_EQ(3, send(server, "abc", 3, 0));
    EXPECT_EQ(FD_READ, WaitNotices(client, clientEvent));
    // FD_READ is not posted again until recv re-enables it, however much more data arrives.
    ASSERT_EQ(3, send(server, "def", 3, 0));
    EXPECT_EQ(WSA_WAIT_TIMEOUT, WSAWaitForMultipleEvents(1, &clientEvent, FALSE, 100, FALSE));
    // Six bytes, "abcdef", are on their way and the buffer holds two: this recv takes "ab" and
    // leaves "cdef", the 4 bytes the next recv expects.
    char buffer[2];
    ASSERT_EQ(2, recv(client, buffer, sizeof buffer, 0));
    EXPECT_EQ(FD_READ, WaitNotices(client, clientEvent)); // data remains after the recv
    char rest[16];
    ASSERT_EQ(4, recv(client, rest, sizeof rest, 0));
    EXPECT_EQ(SOCKET_ERROR, recv(client, rest, sizeof rest, 0));
    EXPECT_EQ(WSAEWOULDBLOCK, WSAGetLastError()); // selecting made the socket non-blocking

    closesocket(server);
    // Tested as a bit, not for equality, since other notices may be recorded along with the close.
    // The recv that follows returns 0, the mark of an orderly close.
    EXPECT_TRUE(WaitNotices(client, clientEvent) & FD_CLOSE);
    EXPECT_EQ(0, recv(client, rest, sizeof rest, 0));

    closesocket(client);
    WSACloseEvent(clientEvent);
    WSACloseEvent(acceptEvent);
}

TEST_F(WinSockTest, SetEventWakesAThreadWaitingWithoutTimeOut)
{
    WSAEVENT events[3] = {WSACreateEvent(), WSACreateEvent(), WSACreateEvent()};
    DWORD result = 0;
    // The thread writes result and the test reads it only after join, so the two never touch it at
    // the same time.
    std::thread waiter([&] { result = WSAWaitForMultipleEvents(3, events, FALSE, WSA_INFINITE, FALSE); });
    // Gives the thread time to enter the wait. If it is late the outcome is the same, because the
    // event stays set.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(WSASetEvent(events[2]));
    waiter.join();
    EXPECT_EQ(WSA_WAIT_EVENT_0 + 2, result);
    // Manual reset: the event stays set until reset.
    EXPECT_EQ(WSA_WAIT_EVENT_0 + 2, WSAWaitForMultipleEvents(3, events, FALSE, 0, FALSE));
    ASSERT_TRUE(WSAResetEvent(events[2]));
    EXPECT_EQ(WSA_WAIT_TIMEOUT, WSAWaitForMultipleEvents(3, events, FALSE, 0, FALSE));
    for (WSAEVENT e : events)
        WSACloseEvent(e);
}

TEST_F(WinSockTest, FailuresReportThePlatformErrorCodes)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    closesocket(listener);
    // The new socket is never bound, so nothing listens on the port in target any more, and
    // TearDown still has a listener to close.
    listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP); // the old port now refuses connections
    EXPECT_EQ(SOCKET_ERROR, connect(s, reinterpret_cast<sockaddr*>(&target), sizeof target));
    EXPECT_EQ(WSAECONNREFUSED, WSAGetLastError());
    closesocket(s);
    EXPECT_EQ(SOCKET_ERROR, send(INVALID_SOCKET, "x", 1, 0));
    EXPECT_EQ(WSAENOTSOCK, WSAGetLastError());
    WSANETWORKEVENTS events{};
    EXPECT_EQ(SOCKET_ERROR, WSAEnumNetworkEvents(INVALID_SOCKET, nullptr, &events));
    // A wait on zero events is an error, not a time-out.
    EXPECT_EQ(WSA_WAIT_FAILED, WSAWaitForMultipleEvents(0, nullptr, FALSE, 0, FALSE));
}

TEST_F(WinSockTest, SendingToAClosedPeerFailsWithoutASignal)
{
    SOCKET client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_EQ(0, connect(client, reinterpret_cast<sockaddr*>(&target), sizeof target));
    SOCKET server = accept(listener, nullptr, nullptr);
    ASSERT_NE(INVALID_SOCKET, server);
    closesocket(server);
    char big[65536] = {};
    int result = 0;
    // The first sends may succeed, because the client learns of the close only when the peer's
    // reset arrives. The loop goes on until a send fails, for at most 50 * 65536 = 3276800 bytes.
    for (int i = 0; i < 50 && result != SOCKET_ERROR; ++i)
        result = send(client, big, sizeof big, 0);
    EXPECT_EQ(SOCKET_ERROR, result); // and the process is still alive
    closesocket(client);
}
} // namespace
