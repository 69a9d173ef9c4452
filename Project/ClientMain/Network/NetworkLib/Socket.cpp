#include "Socket.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "NetSocketInfo.h"
#include "NetUtil.h"

Socket::Socket()
    : listenSocket(INVALID_SOCKET), listenEvent(WSA_INVALID_EVENT), slots(nullptr), events(nullptr), m_bListen(0),
      m_wPort(0), m_wSocketMaxNum(0), m_dwSlotReuseDelay(0), m_bCheckNextConnectIP(0), m_nSendBufferSize(-1),
      m_nRecvBufferSize(-1), openCount(0), nextConnectIPs(nullptr), isSetUp(0), serialCounter(0), errorText{}
{
}

Socket::~Socket()
{
    if (isSetUp)
        Destroy();
}

void Socket::SetError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    _vsnprintf(errorText, sizeof errorText, format, args);
    va_end(args);
    errorText[sizeof errorText - 1] = '\0';
}

void Socket::ResetRecord(int slot, ULONGLONG closeTime)
{
    NetSocketInfo& info = slots[slot];
    info.sock.store(INVALID_SOCKET);
    std::snprintf(info.id, sizeof info.id, "NULL");
    info.canSend.store(0);
    info.isReady = 0;
    info.cryptKey = 0;
    info.sequence = 0;
    info.timeOffset = 0;
    info.partialSince = 0;
    info.partialBytes = 0;
    info.closeTime.store(closeTime);
    info.isOpen.store(0, std::memory_order_release); // last: the accept thread may take the slot from here on
}

bool Socket::SetSocket(const NetProcessConfig* config, char* errText, bool createListen)
{
    if (!config || isSetUp)
        return false;
    m_bListen = config->m_bListen;
    m_wPort = config->m_wPort;
    m_wSocketMaxNum = config->m_wSocketMaxNum;
    m_dwSlotReuseDelay = config->m_dwSlotReuseDelay;
    m_bCheckNextConnectIP = config->m_bCheckNextConnectIP;
    m_nSendBufferSize = config->m_nSendBufferSize;
    m_nRecvBufferSize = config->m_nRecvBufferSize;

    slots = new (std::nothrow) NetSocketInfo[m_wSocketMaxNum];
    events = new (std::nothrow) WSAEVENT[m_wSocketMaxNum];
    if (!slots || !events)
    {
        SetError("SetSocket(): out of memory");
        delete[] slots;
        delete[] events;
        slots = nullptr;
        events = nullptr;
        return false;
    }
    for (int i = 0; i < m_wSocketMaxNum; ++i)
    {
        ResetRecord(i, 0);
        events[i] = WSACreateEvent();
    }
    isSetUp = 1;
    if (m_bListen && createListen && !CreateListenSocket())
    {
        if (errText)
            std::snprintf(errText, 1024, "%s", errorText);
        Destroy();
        return false;
    }
    if (m_bCheckNextConnectIP)
    {
        nextConnectIPs = new CNetIndexQueue;
        nextConnectIPs->Init(kAllowedAddresses);
    }
    return true;
}

bool Socket::CreateListenSocket()
{
    listenSocket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listenSocket == INVALID_SOCKET)
    {
        SetError("socket() Failure => %d", WSAGetLastError());
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_wPort);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(listenSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == SOCKET_ERROR)
    {
        SetError("bind() Failure => %d", WSAGetLastError());
        closesocket(listenSocket);
        listenSocket = INVALID_SOCKET;
        return false;
    }
    if (m_nSendBufferSize >= 0)
        optSendBufferSize(listenSocket, m_nSendBufferSize);
    if (m_nRecvBufferSize >= 0)
        optRecvBufferSize(listenSocket, m_nRecvBufferSize);
    if (listen(listenSocket, SOMAXCONN) == SOCKET_ERROR)
    {
        SetError("listen() Failure => %d", WSAGetLastError());
        closesocket(listenSocket);
        listenSocket = INVALID_SOCKET;
        return false;
    }
    listenEvent = WSACreateEvent();
    if (WSAEventSelect(listenSocket, listenEvent, FD_ACCEPT) == SOCKET_ERROR)
    {
        SetError("WSAEventSelect() Failure => %d", WSAGetLastError());
        closesocket(listenSocket);
        listenSocket = INVALID_SOCKET;
        return false;
    }
    return true;
}

WORD Socket::GetListenPort() const
{
    if (listenSocket == INVALID_SOCKET)
        return 0;
    sockaddr_in address{};
    int length = sizeof address;
    if (getsockname(listenSocket, reinterpret_cast<sockaddr*>(&address), &length) == SOCKET_ERROR)
        return 0;
    return ntohs(address.sin_port);
}

int Socket::Connect(int slot, const sockaddr* address)
{
    if (!IsValidSlot(slot) || !address)
        return kConnectFailed;
    NetSocketInfo& info = slots[slot];
    if (info.isOpen.load(std::memory_order_acquire))
        return kConnectSlotOpen;
    // A socket left by an earlier attempt that never became open is closed, not leaked.
    const SOCKET previous = info.sock.exchange(INVALID_SOCKET);
    if (previous != INVALID_SOCKET)
        closesocket(previous);

    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
    {
        SetError("socket() Failure => %d", WSAGetLastError());
        return kConnectFailed;
    }
    info.sock.store(s);
    if (m_nSendBufferSize >= 0)
        optSendBufferSize(s, m_nSendBufferSize);
    if (m_nRecvBufferSize >= 0)
        optRecvBufferSize(s, m_nRecvBufferSize);
    if (connect(s, address, sizeof(sockaddr_in)) == SOCKET_ERROR)
    {
        SetError("connect() Failure => %d", WSAGetLastError());
        info.sock.store(INVALID_SOCKET);
        closesocket(s);
        return kConnectFailed;
    }
    if (WSAEventSelect(s, events[slot], FD_READ | FD_CONNECT | FD_CLOSE) == SOCKET_ERROR)
    {
        SetError("WSAEventSelect() Failure => %d", WSAGetLastError());
        info.sock.store(INVALID_SOCKET);
        closesocket(s);
        return kConnectSelectFailed;
    }
    return kConnectOk;
}

int Socket::FindFreeSlot()
{
    const ULONGLONG now = GetNetCurTime();
    int lastFree = -1;
    for (int i = 0; i < m_wSocketMaxNum; ++i)
    {
        if (slots[i].isOpen.load(std::memory_order_acquire))
            continue;
        const ULONGLONG closed = slots[i].closeTime.load();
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
    const SOCKET s = accept(listenSocket, reinterpret_cast<sockaddr*>(&address), &length);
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
    NetSocketInfo& info = slots[slot];
    if (prepare)
        prepare(context, slot);
    info.peerAddress = address;
    info.sock.store(s);
    if (!MarkConnected(slot))
    {
        info.sock.store(INVALID_SOCKET);
        closesocket(s);
        SetError("Accept_Server(): Cannot Find EmptySocket.");
        return -1;
    }
    // Selected last: the slot is open before its first read notice can arrive.
    if (WSAEventSelect(s, events[slot], FD_READ | FD_CLOSE) == SOCKET_ERROR)
    {
        SetError("Accept_Server(): WSAEventSelect Error.");
        --openCount;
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
    NetSocketInfo& info = slots[slot];
    if (info.isOpen.load(std::memory_order_acquire))
        return false;
    info.canSend.store(1);
    info.openTime.store(GetNetCurTime());
    info.serial.store(serialCounter.fetch_add(1));
    ++openCount;
    info.isOpen.store(1, std::memory_order_release);
    return true;
}

void Socket::CloseSlot(int slot)
{
    if (!IsValidSlot(slot))
        return;
    NetSocketInfo& info = slots[slot];
    const SOCKET s = info.sock.load();
    if (s != INVALID_SOCKET)
    {
        shutdown(s, SD_SEND);
        char discard[128];
        while (recv(s, discard, sizeof discard, 0) > 0)
        {
        }
    }
    if (info.isOpen.load())
        --openCount;
    if (s != INVALID_SOCKET)
        closesocket(s);
    ResetRecord(slot, GetNetCurTime());
}

void Socket::CloseAll()
{
    if (!slots)
        return;
    for (int i = 0; i < m_wSocketMaxNum; ++i)
    {
        if (slots[i].isOpen.load())
        {
            CloseSlot(i);
            Sleep(1);
        }
        else
        {
            // A connect that never became open still holds its socket.
            const SOCKET s = slots[i].sock.exchange(INVALID_SOCKET);
            if (s != INVALID_SOCKET)
                closesocket(s);
        }
    }
    if (listenSocket != INVALID_SOCKET)
    {
        closesocket(listenSocket);
        listenSocket = INVALID_SOCKET;
    }
}

void Socket::Destroy()
{
    CloseAll();
    if (listenEvent != WSA_INVALID_EVENT)
    {
        WSACloseEvent(listenEvent);
        listenEvent = WSA_INVALID_EVENT;
    }
    if (events)
    {
        for (int i = 0; i < m_wSocketMaxNum; ++i)
        {
            if (events[i] != WSA_INVALID_EVENT)
                WSACloseEvent(events[i]);
        }
    }
    delete[] events;
    events = nullptr;
    delete[] slots;
    slots = nullptr;
    delete nextConnectIPs;
    nextConnectIPs = nullptr;
    isSetUp = 0;
}

bool Socket::Recv(int slot, char* buffer, int size, int* out)
{
    const int n = recv(slots[slot].sock.load(), buffer, size, 0);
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
    const int n = send(slots[slot].sock.load(), data, length, 0);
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
    if (!nextConnectIPs)
        return true;
    return nextConnectIPs->Remove(static_cast<int>(address));
}

bool Socket::AddNextConnectIP(DWORD address)
{
    // A full list refuses the address.
    return nextConnectIPs && nextConnectIPs->PushFront(static_cast<int>(address));
}

bool Socket::optSendBufferSize(SOCKET s, int size)
{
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
    if (setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on) == SOCKET_ERROR)
    {
        SetError("Socket::Set_TCP_NODELAY - WSAGetLastError:%d", WSAGetLastError());
        return false;
    }
    return true;
}

int Socket::GetSlotRecvBufferSize(int slot)
{
    return IsValidSlot(slot) ? GetRecvBufferSize(slots[slot].sock.load()) : -1;
}

int Socket::GetSlotSendBufferSize(int slot)
{
    return IsValidSlot(slot) ? GetSendBufferSize(slots[slot].sock.load()) : -1;
}
