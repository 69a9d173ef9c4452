// Socket: the socket table of one connection set: one NetSocketInfo record and one event object per slot, and
// the listening socket of a listening set. It makes the socket calls themselves and admits accepted peers.
//
// Ownership: the table owns its sockets, events and records. Slots are addressed by index 0 .. max - 1.
// Threads: no lock of its own; the connection set decides who calls what: Connect on the connect thread (or the
// caller), Accept_Server and MarkConnected on the accept and event threads, Recv and Send on the receive and
// send threads under the slot's ring lock, CloseSlot on the main thread under both ring locks.
// Failure: results, with the last failure's text in GetErrorText().
#pragma once

#include <winsock2.h>

#include "CNetIndexQueue.h"
#include "NetProcessConfig.h"
#include "NetSocketInfo.h"

#include <atomic>

class Socket
{
public:
    // Connect results.
    static constexpr int kConnectOk = 0;
    static constexpr int kConnectSlotOpen = -1;
    static constexpr int kConnectFailed = -2;
    static constexpr int kConnectSelectFailed = -3;
    static constexpr int kAllowedAddresses = 1280;

    // Called by Accept_Server for the chosen slot before its connection becomes visible to other threads.
    typedef void (*SlotPrepareFn)(void* context, int slot);

    Socket();
    virtual ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Copies the configuration, creates the slot records and events and, with `createListen`, the listening
    // socket of a listening set.
    bool SetSocket(const NetProcessConfig* config, char* errText, bool createListen = true);
    bool CreateListenSocket();
    int Connect(int slot, const sockaddr* address);
    int Accept_Server(SlotPrepareFn prepare = nullptr, void* context = nullptr);
    bool MarkConnected(int slot);
    void CloseSlot(int slot);
    void CloseAll();
    void Destroy();
    bool Recv(int slot, char* buffer, int size, int* out);
    bool Send(int slot, const char* data, int length, int* out);
    bool CheckNextConnectIP(DWORD address);
    bool AddNextConnectIP(DWORD address);
    int FindFreeSlot();

    bool optSendBufferSize(SOCKET s, int size);
    bool optRecvBufferSize(SOCKET s, int size);
    int GetRecvBufferSize(SOCKET s);
    int GetSendBufferSize(SOCKET s);
    bool Set_TCP_NODELAY(SOCKET s);
    int GetSlotRecvBufferSize(int slot);
    int GetSlotSendBufferSize(int slot);

    bool IsValidSlot(int slot) const { return m_pkSlots && slot >= 0 && slot < m_wSocketMaxNum; }
    NetSocketInfo& GetSlot(int slot) { return m_pkSlots[slot]; }
    WSAEVENT GetEvent(int slot) const { return m_phEvents[slot]; }
    WSAEVENT* GetEvents() { return m_phEvents; }
    SOCKET GetListenSocket() const { return m_hListenSocket; }
    WSAEVENT GetListenEvent() const { return m_hListenEvent; }
    WORD GetListenPort() const;
    int GetOpenCount() const { return m_nOpenCount.load(); }
    WORD GetSlotCount() const { return m_wSocketMaxNum; }
    const char* GetErrorText() const { return m_szErrorText; }

private:
    void ResetRecord(int slot, ULONGLONG closeTime);
    void SetError(const char* format, ...) __attribute__((format(printf, 2, 3)));

    SOCKET m_hListenSocket;
    WSAEVENT m_hListenEvent;
    NetSocketInfo* m_pkSlots;
    WSAEVENT* m_phEvents;
    DWORD m_bListen;
    WORD m_wPort;
    WORD m_wSocketMaxNum;
    DWORD m_dwSlotReuseDelay;
    DWORD m_bCheckNextConnectIP;
    int m_nSendBufferSize;
    int m_nRecvBufferSize;
    std::atomic<int> m_nOpenCount;
    CNetIndexQueue* m_pkNextConnectIPs;
    BYTE m_bySetUp;
    std::atomic<DWORD> m_dwSerialCounter;
    char m_szErrorText[1024];
};
