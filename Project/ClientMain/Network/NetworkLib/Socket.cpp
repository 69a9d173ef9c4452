/*
 * Keeps a fixed table of socket slots, each pairing a NetSocketInfo record with a Winsock event,
 * and carries connections from connect or accept through to close. SetSocket must succeed before
 * slots are used, and Destroy undoes it. A slot counts as in use by its m_byOpen flag:
 * MarkConnected raises it after the other fields are filled, and ResetRecord lowers it after they
 * are cleared, so a thread that sees the flag sees a matching record. Accept_Server opens its slot
 * itself, while Connect leaves the slot unopened until MarkConnected is called. Failures leave a
 * text in m_szErrorText.
 */
#include "Socket.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "NetSocketInfo.h"
#include "NetUtil.h"

Socket::Socket()
    : m_hListenSocket(INVALID_SOCKET), m_hListenEvent(WSA_INVALID_EVENT), m_pkSlots(nullptr), m_phEvents(nullptr),
      m_bListen(0), m_wPort(0), m_wSocketMaxNum(0), m_dwSlotReuseDelay(0), m_bCheckNextConnectIP(0),
      m_nSendBufferSize(-1), m_nRecvBufferSize(-1), m_nOpenCount(0), m_pkNextConnectIPs(nullptr), m_bySetUp(0),
      m_dwSerialCounter(0), m_szErrorText{}
{
}

Socket::~Socket()
{
    if (m_bySetUp)
        Destroy();
}

void Socket::SetError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    _vsnprintf(m_szErrorText, sizeof m_szErrorText, format, args);
    va_end(args);
    // _vsnprintf does not terminate text that fills the buffer.
    m_szErrorText[sizeof m_szErrorText - 1] = '\0';
}

// Clears the record without closing the socket, so the caller must hold its own copy of the
// handle. The serial, open time and peer address keep their old values until the next connection.
void Socket::ResetRecord(int slot, ULONGLONG closeTime)
{
    NetSocketInfo& info = m_pkSlots[slot];
    info.m_hSocket.store(INVALID_SOCKET);
    std::snprintf(info.m_szID, sizeof info.m_szID, "NULL");
    info.m_byCanSend.store(0);
    info.m_byReady = 0;
    info.m_dwCryptKey = 0;
    info.m_dwSequence = 0;
    info.timeOffset = 0;
    info.m_ullPartialSince = 0;
    info.m_nPartialBytes = 0;
    info.m_ullCloseTime.store(closeTime);
    info.m_byOpen.store(0, std::memory_order_release); // last: the accept thread may take the slot from here on
}

bool Socket::SetSocket(const NetProcessConfig* config, char* errText, bool createListen)
{
    // A table that is already set up is refused, since allocating again would lose its slots and
    // events; Destroy has to come first.
    if (!config || m_bySetUp)
        return false;
    m_bListen = config->m_bListen;
    m_wPort = config->m_wPort;
    m_wSocketMaxNum = config->m_wSocketMaxNum;
    m_dwSlotReuseDelay = config->m_dwSlotReuseDelay;
    m_bCheckNextConnectIP = config->m_bCheckNextConnectIP;
    m_nSendBufferSize = config->m_nSendBufferSize;
    m_nRecvBufferSize = config->m_nRecvBufferSize;

    m_pkSlots = new (std::nothrow) NetSocketInfo[m_wSocketMaxNum];
    m_phEvents = new (std::nothrow) WSAEVENT[m_wSocketMaxNum];
    if (!m_pkSlots || !m_phEvents)
    {
        SetError("SetSocket(): out of memory");
        // One of the two allocations may have succeeded; delete[] on the null one does nothing.
        delete[] m_pkSlots;
        delete[] m_phEvents;
        m_pkSlots = nullptr;
        m_phEvents = nullptr;
        return false;
    }
    for (int i = 0; i < m_wSocketMaxNum; ++i)
    {
        ResetRecord(i, 0);
        m_phEvents[i] = WSACreateEvent();
    }
    m_bySetUp = 1;
    // With createListen false, a listening set gets its slots but no listening socket.
    if (m_bListen && createListen && !CreateListenSocket())
    {
        // `errText` must hold 1024 bytes. It is written only for this failure, not for a refused
        // call or lack of memory.
        if (errText)
            std::snprintf(errText, 1024, "%s", m_szErrorText);
        Destroy();
        return false;
    }
    if (m_bCheckNextConnectIP)
    {
        m_pkNextConnectIPs = new CNetIndexQueue;
        m_pkNextConnectIPs->Init(kAllowedAddresses);
    }
    return true;
}

bool Socket::CreateListenSocket()
{
    m_hListenSocket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_hListenSocket == INVALID_SOCKET)
    {
        SetError("socket() Failure => %d", WSAGetLastError());
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_wPort);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(m_hListenSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == SOCKET_ERROR)
    {
        SetError("bind() Failure => %d", WSAGetLastError());
        closesocket(m_hListenSocket);
        m_hListenSocket = INVALID_SOCKET;
        return false;
    }
    // Set before listen, because accepted sockets take over the listening socket's options and the
    // receive size affects the window agreed during the handshake.
    if (m_nSendBufferSize >= 0)
        optSendBufferSize(m_hListenSocket, m_nSendBufferSize);
    if (m_nRecvBufferSize >= 0)
        optRecvBufferSize(m_hListenSocket, m_nRecvBufferSize);
    if (listen(m_hListenSocket, SOMAXCONN) == SOCKET_ERROR)
    {
        SetError("listen() Failure => %d", WSAGetLastError());
        closesocket(m_hListenSocket);
        m_hListenSocket = INVALID_SOCKET;
        return false;
    }
    m_hListenEvent = WSACreateEvent();
    // On failure the event stays in m_hListenEvent, and the Destroy call in SetSocket closes it.
    if (WSAEventSelect(m_hListenSocket, m_hListenEvent, FD_ACCEPT) == SOCKET_ERROR)
    {
        SetError("WSAEventSelect() Failure => %d", WSAGetLastError());
        closesocket(m_hListenSocket);
        m_hListenSocket = INVALID_SOCKET;
        return false;
    }
    return true;
}

WORD Socket::GetListenPort() const
{
    if (m_hListenSocket == INVALID_SOCKET)
        return 0;
    sockaddr_in address{};
    int length = sizeof address;
    // Asks the socket rather than returning m_wPort, so a configured port of 0 yields the port the
    // system picked.
    if (getsockname(m_hListenSocket, reinterpret_cast<sockaddr*>(&address), &length) == SOCKET_ERROR)
        return 0;
    return ntohs(address.sin_port);
}

int Socket::Connect(int slot, const sockaddr* address)
{
    if (!IsValidSlot(slot) || !address)
        return kConnectFailed;
    NetSocketInfo& info = m_pkSlots[slot];
    if (info.m_byOpen.load(std::memory_order_acquire))
        return kConnectSlotOpen;
    // A socket left by an earlier attempt that never became open is closed, not leaked.
    const SOCKET previous = info.m_hSocket.exchange(INVALID_SOCKET);
    if (previous != INVALID_SOCKET)
        closesocket(previous);

    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
    {
        SetError("socket() Failure => %d", WSAGetLastError());
        return kConnectFailed;
    }
    info.m_hSocket.store(s);
    // Buffer sizes go in before connect, while the TCP window can still be negotiated from them.
    if (m_nSendBufferSize >= 0)
        optSendBufferSize(s, m_nSendBufferSize);
    if (m_nRecvBufferSize >= 0)
        optRecvBufferSize(s, m_nRecvBufferSize);
    // The socket is still in blocking mode here, so the calling thread waits until the attempt
    // succeeds or fails. WSAEventSelect below switches it to non-blocking, and so must come after.
    if (connect(s, address, sizeof(sockaddr_in)) == SOCKET_ERROR)
    {
        SetError("connect() Failure => %d", WSAGetLastError());
        // The handle leaves the record before it is closed, so no other thread can pick up a
        // closed handle from the slot.
        info.m_hSocket.store(INVALID_SOCKET);
        closesocket(s);
        return kConnectFailed;
    }
    if (WSAEventSelect(s, m_phEvents[slot], FD_READ | FD_CONNECT | FD_CLOSE) == SOCKET_ERROR)
    {
        SetError("WSAEventSelect() Failure => %d", WSAGetLastError());
        info.m_hSocket.store(INVALID_SOCKET);
        closesocket(s);
        return kConnectSelectFailed;
    }
    return kConnectOk;
}

// Prefers the first slot that has rested longer than the reuse delay, and otherwise falls back to
// the free slot with the highest index. With a delay of 5000, a slot closed at 100000 is only a
// fallback at 104000 and is preferred from 105001. The result is -1 only when every slot is open.
int Socket::FindFreeSlot()
{
    const ULONGLONG now = GetNetCurTime();
    int lastFree = -1;
    for (int i = 0; i < m_wSocketMaxNum; ++i)
    {
        if (m_pkSlots[i].m_byOpen.load(std::memory_order_acquire))
            continue;
        const ULONGLONG closed = m_pkSlots[i].m_ullCloseTime.load();
        // The first test keeps the unsigned subtraction from wrapping to a huge value when the
        // close time lies ahead of `now`.
        if (now >= closed && now - closed > m_dwSlotReuseDelay)
            return i;
        lastFree = i;
    }
    return lastFree;
}

int Socket::Accept_Server(SlotPrepareFn prepare, void* context)
{
    sockaddr_in address{};
    int length = sizeof address;
    const SOCKET s = accept(m_hListenSocket, reinterpret_cast<sockaddr*>(&address), &length);
    if (s == INVALID_SOCKET)
    {
        SetError("Accept_Server(): INVALID_SOCKET");
        return -1;
    }
    if (!CheckNextConnectIP(address.sin_addr.s_addr))
    {
        SetError("Accept_Server(): _CheckNextConnectIP Error.");
        closesocket(s);
        return -1;
    }
    const int slot = FindFreeSlot();
    if (slot < 0)
    {
        SetError("Accept_Server(): Cannot Find EmptySocket.");
        closesocket(s);
        return -1;
    }
    NetSocketInfo& info = m_pkSlots[slot];
    // Runs while the slot is still closed, so the caller can set up its per-slot state before
    // other threads see the connection.
    if (prepare)
        prepare(context, slot);
    info.m_kPeerAddress = address;
    info.m_hSocket.store(s);
    // Publishes the slot, so the address and socket must already be in the record. It fails if the
    // slot was opened since FindFreeSlot chose it.
    if (!MarkConnected(slot))
    {
        info.m_hSocket.store(INVALID_SOCKET);
        closesocket(s);
        SetError("Accept_Server(): Cannot Find EmptySocket.");
        return -1;
    }
    // Selected last: the slot is open before its first read notice can arrive.
    if (WSAEventSelect(s, m_phEvents[slot], FD_READ | FD_CLOSE) == SOCKET_ERROR)
    {
        SetError("Accept_Server(): WSAEventSelect Error.");
        // Undoes MarkConnected by hand: the count goes down and the record is cleared. The serial
        // it handed out is not reused.
        --m_nOpenCount;
        ResetRecord(slot, GetNetCurTime());
        closesocket(s);
        return -1;
    }
    return slot;
}

bool Socket::MarkConnected(int slot)
{
    if (!IsValidSlot(slot))
        return false;
    NetSocketInfo& info = m_pkSlots[slot];
    // Testing and setting the flag are separate steps, so two threads must not establish the same
    // slot at once.
    if (info.m_byOpen.load(std::memory_order_acquire))
        return false;
    info.m_byCanSend.store(1);
    info.m_ullOpenTime.store(GetNetCurTime());
    // Each connection takes the next number from a counter shared by all slots, which tells
    // successive users of one slot apart until the 32-bit value wraps.
    info.m_dwSerial.store(m_dwSerialCounter.fetch_add(1));
    ++m_nOpenCount;
    // The release store comes last, so a thread that loads the flag with acquire also sees the
    // time, serial and peer address.
    info.m_byOpen.store(1, std::memory_order_release);
    return true;
}

void Socket::CloseSlot(int slot)
{
    if (!IsValidSlot(slot))
        return;
    NetSocketInfo& info = m_pkSlots[slot];
    const SOCKET s = info.m_hSocket.load();
    if (s != INVALID_SOCKET)
    {
        // Ends the sending side first, then drains what has arrived, because closing with unread
        // data can reset the connection and lose bytes still on their way to the peer. The loop
        // relies on the non-blocking mode set by WSAEventSelect: recv fails as soon as nothing is
        // waiting. A blocking socket would hold it until the peer closed.
        shutdown(s, SD_SEND);
        char discard[128];
        while (recv(s, discard, sizeof discard, 0) > 0)
        {
        }
    }
    // A slot that never became open was never counted.
    if (info.m_byOpen.load())
        --m_nOpenCount;
    if (s != INVALID_SOCKET)
        closesocket(s);
    // The slot stays marked open until this call, so FindFreeSlot cannot hand it out while its old
    // socket is being closed. The time stored here starts the reuse delay.
    ResetRecord(slot, GetNetCurTime());
}

void Socket::CloseAll()
{
    if (!m_pkSlots)
        return;
    for (int i = 0; i < m_wSocketMaxNum; ++i)
    {
        if (m_pkSlots[i].m_byOpen.load())
        {
            CloseSlot(i);
            Sleep(1);
        }
        else
        {
            // A connect that never became open still holds its socket.
            const SOCKET s = m_pkSlots[i].m_hSocket.exchange(INVALID_SOCKET);
            if (s != INVALID_SOCKET)
                closesocket(s);
        }
    }
    if (m_hListenSocket != INVALID_SOCKET)
    {
        closesocket(m_hListenSocket);
        m_hListenSocket = INVALID_SOCKET;
    }
}

void Socket::Destroy()
{
    // Sockets are closed before the events they signal. Threads that use the table must have
    // finished by now, since the slots and events are freed below.
    CloseAll();
    if (m_hListenEvent != WSA_INVALID_EVENT)
    {
        WSACloseEvent(m_hListenEvent);
        m_hListenEvent = WSA_INVALID_EVENT;
    }
    if (m_phEvents)
    {
        for (int i = 0; i < m_wSocketMaxNum; ++i)
        {
            if (m_phEvents[i] != WSA_INVALID_EVENT)
                WSACloseEvent(m_phEvents[i]);
        }
    }
    delete[] m_phEvents;
    m_phEvents = nullptr;
    delete[] m_pkSlots;
    m_pkSlots = nullptr;
    delete m_pkNextConnectIPs;
    m_pkNextConnectIPs = nullptr;
    // Allows SetSocket to be called again.
    m_bySetUp = 0;
}

bool Socket::Recv(int slot, char* buffer, int size, int* out)
{
    // The slot index is not checked, so the caller must pass a valid one. True with `*out` at 0
    // means the peer has ended its side; on false `*out` holds the Winsock error, which is
    // WSAEWOULDBLOCK when nothing is waiting.
    const int n = recv(m_pkSlots[slot].m_hSocket.load(), buffer, size, 0);
    if (n == SOCKET_ERROR)
    {
        *out = WSAGetLastError();
        return false;
    }
    *out = n;
    return true;
}

bool Socket::Send(int slot, const char* data, int length, int* out)
{
    // May take only part of the data: if 600 of 1000 bytes are accepted, `*out` is 600 and the
    // caller must send the other 400 later. The slot index is unchecked here as well.
    const int n = send(m_pkSlots[slot].m_hSocket.load(), data, length, 0);
    if (n == SOCKET_ERROR)
    {
        *out = WSAGetLastError();
        return false;
    }
    *out = n;
    return true;
}

bool Socket::CheckNextConnectIP(DWORD address)
{
    // No list means the check is switched off and every peer passes. Otherwise the entry is
    // removed as it is matched, so an address must be added again before its next connection.
    if (!m_pkNextConnectIPs)
        return true;
    return m_pkNextConnectIPs->Remove(static_cast<int>(address));
}

bool Socket::AddNextConnectIP(DWORD address)
{
    // A full list refuses the address.
    return m_pkNextConnectIPs && m_pkNextConnectIPs->PushFront(static_cast<int>(address));
}

bool Socket::optSendBufferSize(SOCKET s, int size)
{
    // Connect and CreateListenSocket carry on when this fails, leaving the socket with the size it
    // had.
    if (setsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&size), sizeof size) == SOCKET_ERROR)
    {
        SetError("Socket::optSendBufferSize - size(%d) WSAGetLastError:%d", size, WSAGetLastError());
        return false;
    }
    return true;
}

bool Socket::optRecvBufferSize(SOCKET s, int size)
{
    if (setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size) == SOCKET_ERROR)
    {
        SetError("Socket::optRecvBufferSize - size(%d) WSAGetLastError:%d", size, WSAGetLastError());
        return false;
    }
    return true;
}

int Socket::GetRecvBufferSize(SOCKET s)
{
    int size = 0;
    int length = sizeof size;
    if (getsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&size), &length) == SOCKET_ERROR)
    {
        SetError("Socket::GetRecvBufferSize - WSAGetLastError:%d", WSAGetLastError());
        return -1;
    }
    return size;
}

int Socket::GetSendBufferSize(SOCKET s)
{
    int size = 0;
    int length = sizeof size;
    if (getsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<char*>(&size), &length) == SOCKET_ERROR)
    {
        SetError("Socket::GetSendBufferSize - WSAGetLastError:%d", WSAGetLastError());
        return -1;
    }
    return size;
}

bool Socket::Set_TCP_NODELAY(SOCKET s)
{
    const int on = 1;
    // Turns off Nagle's algorithm, so a small message is not held back until earlier data is
    // acknowledged.
    if (setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on) == SOCKET_ERROR)
    {
        SetError("Socket::Set_TCP_NODELAY - WSAGetLastError:%d", WSAGetLastError());
        return false;
    }
    return true;
}

int Socket::GetSlotRecvBufferSize(int slot)
{
    // A valid slot without a socket also gives -1, because getsockopt fails on INVALID_SOCKET;
    // that case replaces the error text, while a bad index does not.
    return IsValidSlot(slot) ? GetRecvBufferSize(m_pkSlots[slot].m_hSocket.load()) : -1;
}

int Socket::GetSlotSendBufferSize(int slot)
{
    return IsValidSlot(slot) ? GetSendBufferSize(m_pkSlots[slot].m_hSocket.load()) : -1;
}
