// The Windows-shaped functions of the Windows Sockets stand-in: argument checks in the platform's terms, then
// the POSIX half (WinSockPosix.cpp) does the work.
#include <winsock2.h>

#include <atomic>
#include <cstdio>

#include "WinSockPosix.h"

namespace
{
// Successful argument checks in WSAStartup add one and WSACleanup takes one away; it never goes
// below zero.
std::atomic<int> g_startups{0};

// The low byte is the major version and the high byte the minor one. Requests above 2.2 are
// answered with 2.2, so 3.0 becomes 2.2, while 1.1 comes back unchanged.
WORD SupportedVersion(WORD requested)
{
    const BYTE major = LOBYTE(requested);
    const BYTE minor = HIBYTE(requested);
    if (major > 2 || (major == 2 && minor > 2))
        return MAKEWORD(2, 2);
    return requested;
}
} // namespace

int WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData)
{
    // Errors here are the return value itself and are not stored for WSAGetLastError.
    if (!lpWSAData)
        return WSAEFAULT;
    if (LOBYTE(wVersionRequested) < 1)
        return WSAVERNOTSUPPORTED;
    *lpWSAData = WSADATA{};
    lpWSAData->wVersion = SupportedVersion(wVersionRequested);
    lpWSAData->wHighVersion = MAKEWORD(2, 2);
    lpWSAData->iMaxSockets = 0;
    lpWSAData->iMaxUdpDg = 0;
    std::snprintf(lpWSAData->szDescription, sizeof lpWSAData->szDescription, "WinSock 2.0");
    std::snprintf(lpWSAData->szSystemStatus, sizeof lpWSAData->szSystemStatus, "Running");
    g_startups.fetch_add(1);
    return detail::WsStartup();
}

int WSACleanup()
{
    int count = g_startups.load();
    // A failed exchange reloads count, so the test against zero is repeated with the current
    // value. With one startup left and two threads cleaning up, one swaps 1 for 0 and the other
    // then sees 0 and gets WSANOTINITIALISED; a plain decrement could reach -1.
    while (count > 0 && !g_startups.compare_exchange_weak(count, count - 1))
    {
    }
    if (count <= 0)
    {
        detail::WsSetLastError(WSANOTINITIALISED);
        return SOCKET_ERROR;
    }
    return detail::WsCleanup();
}

int WSAGetLastError()
{
    return detail::WsGetLastError();
}

void WSASetLastError(int iError)
{
    detail::WsSetLastError(iError);
}

SOCKET socket(int af, int type, int protocol)
{
    return static_cast<SOCKET>(detail::WsSocket(af, type, protocol));
}

int closesocket(SOCKET s)
{
    return detail::WsClose(s);
}

int bind(SOCKET s, const sockaddr* name, int namelen)
{
    return detail::WsBind(s, name, namelen);
}

int listen(SOCKET s, int backlog)
{
    return detail::WsListen(s, backlog);
}

SOCKET accept(SOCKET s, sockaddr* addr, int* addrlen)
{
    return static_cast<SOCKET>(detail::WsAccept(s, addr, addrlen));
}

int connect(SOCKET s, const sockaddr* name, int namelen)
{
    return detail::WsConnect(s, name, namelen);
}

int send(SOCKET s, const char* buf, int len, int flags)
{
    return detail::WsSend(s, buf, len);
}

int recv(SOCKET s, char* buf, int len, int flags)
{
    return detail::WsRecv(s, buf, len, flags);
}

int shutdown(SOCKET s, int how)
{
    return detail::WsShutdown(s, how);
}

int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen)
{
    return detail::WsSetOption(s, level, optname, optval, optlen);
}

int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen)
{
    return detail::WsGetOption(s, level, optname, optval, optlen);
}

int getsockname(SOCKET s, sockaddr* name, int* namelen)
{
    return detail::WsLocalName(s, name, namelen);
}

int getpeername(SOCKET s, sockaddr* name, int* namelen)
{
    return detail::WsPeerName(s, name, namelen);
}

int ioctlsocket(SOCKET s, LONG cmd, u_long* argp)
{
    if (!argp)
    {
        detail::WsSetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    // FIONBIO has its top bit set and is negative in a 32-bit signed LONG, so both sides are
    // compared as DWORD. Any non-zero argument turns non-blocking mode on.
    if (static_cast<DWORD>(cmd) == static_cast<DWORD>(FIONBIO))
        return detail::WsSetNonBlocking(s, *argp != 0);
    if (static_cast<DWORD>(cmd) == static_cast<DWORD>(FIONREAD))
    {
        // The count is fetched into a 32-bit local because u_long is an unsigned long and may be
        // wider. On failure the caller's value stays untouched.
        uint32_t count = 0;
        if (detail::WsBytesReadable(s, &count) != 0)
            return SOCKET_ERROR;
        *argp = count;
        return 0;
    }
    detail::WsSetLastError(WSAEINVAL);
    return SOCKET_ERROR;
}

u_short htons(u_short hostshort)
{
    // The shift works on a promoted int, and the cast drops what passes bit 15: 0x1F90 (port 8080)
    // becomes 0x901F.
    return static_cast<u_short>((hostshort >> 8) | (hostshort << 8));
}

u_short ntohs(u_short netshort)
{
    // Swapping two bytes is its own inverse, so one function serves both directions.
    return htons(netshort);
}

u_long htonl(u_long hostlong)
{
    // u_long may have 64 bits, so the value is cut to 32 before the swap: 0x7F000001 becomes
    // 0x0100007F.
    return __builtin_bswap32(static_cast<uint32_t>(hostlong));
}

u_long ntohl(u_long netlong)
{
    return __builtin_bswap32(static_cast<uint32_t>(netlong));
}

ULONG inet_addr(const char* cp)
{
    uint32_t address = 0;
    if (!detail::WsParseIPv4(cp, &address))
        return INADDR_NONE;
    return address;
}

char* inet_ntoa(in_addr in)
{
    thread_local char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", in.S_un.S_un_b.s_b1, in.S_un.S_un_b.s_b2, in.S_un.S_un_b.s_b3,
                  in.S_un.S_un_b.s_b4);
    return text;
}

WSAEVENT WSACreateEvent()
{
    return detail::WsCreateEvent();
}

BOOL WSACloseEvent(WSAEVENT hEvent)
{
    return detail::WsCloseEvent(hEvent) ? TRUE : FALSE;
}

BOOL WSASetEvent(WSAEVENT hEvent)
{
    return detail::WsSetEvent(hEvent) ? TRUE : FALSE;
}

BOOL WSAResetEvent(WSAEVENT hEvent)
{
    return detail::WsResetEvent(hEvent) ? TRUE : FALSE;
}

int WSAEventSelect(SOCKET s, WSAEVENT hEventObject, LONG lNetworkEvents)
{
    return detail::WsEventSelect(s, hEventObject, lNetworkEvents);
}

DWORD WSAWaitForMultipleEvents(DWORD cEvents, const WSAEVENT* lphEvents, BOOL fWaitAll, DWORD dwTimeout,
                               BOOL fAlertable)
{
    const uint32_t r = detail::WsWaitForEvents(cEvents, lphEvents, fWaitAll != FALSE, dwTimeout);
    // The two special results are translated before the addition; otherwise they would pass for
    // event indexes. Any other value is added to WSA_WAIT_EVENT_0, so 3 stands for
    // WSA_WAIT_EVENT_0 + 3.
    if (r == detail::kWaitTimeout)
        return WSA_WAIT_TIMEOUT;
    if (r == detail::kWaitFailed)
        return WSA_WAIT_FAILED;
    return WSA_WAIT_EVENT_0 + r;
}

int WSAEnumNetworkEvents(SOCKET s, WSAEVENT hEventObject, LPWSANETWORKEVENTS lpNetworkEvents)
{
    // This test must come before the call below, which already reaches through the pointer for
    // iErrorCode.
    if (!lpNetworkEvents)
    {
        detail::WsSetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    // The mask goes through a local of the exact type the callee writes and is copied only on
    // success, so lNetworkEvents keeps its old value after an error.
    int32_t events = 0;
    if (detail::WsEnumNetworkEvents(s, hEventObject, &events, lpNetworkEvents->iErrorCode) != 0)
        return SOCKET_ERROR;
    lpNetworkEvents->lNetworkEvents = events;
    return 0;
}
