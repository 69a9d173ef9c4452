// CNetProcess: one connection set: a group of socket slots with its own threads (event threads of 64 slots
// each, receive threads, the send thread, and the accept thread of a listening set or the connect thread of a
// connecting one). Library threads only move bytes and slot indexes; everything that reaches the owner
// (established and closed connections, complete messages, connect results) is delivered by OnLoop on the
// owner's thread.
//
// Ownership: owned by CNetWork; owns its socket table, rings, queues and log. Stop joins every thread before
// anything is freed.
// Threads: Start, Stop, OnLoop, LoadSendMsg, CloseNow and the debug functions on the owner's (main) thread;
// RequestClose from any thread.
// Failure: results; Start shows a message box for a bad configuration and returns false.
#pragma once

#include <winsock2.h>

#include <atomic>

#include "CNetDelayedClose.h"
#include "CNetIndexQueue.h"
#include "CNetLogFile.h"
#include "NetProcessConfig.h"
#include "Socket.h"

class CNetWork;
class CNetRingBuffer;

class CNetProcess
{
public:
    static constexpr int kSlotsPerEventThread = WSA_MAXIMUM_WAIT_EVENTS;
    static constexpr int kMaxEventThreads = kNetRealSocketMax / kSlotsPerEventThread + 1;
    static constexpr ULONGLONG kAnnounceDelayMs = 1000;
    static constexpr ULONGLONG kHandshakeTimeoutMs = 20000;
    static constexpr ULONGLONG kPartialTimeoutMs = 20000;
    static constexpr DWORD kSequenceWindow = 20;
    static constexpr INT64 kTimeTolerance = 20;

    CNetProcess();
    virtual ~CNetProcess();
    CNetProcess(const CNetProcess&) = delete;
    CNetProcess& operator=(const CNetProcess&) = delete;

    // `runThreads` false starts a set without threads and without a listening socket: its slots are then driven
    // through the debug functions below (tests and the receive-path fuzzer).
    bool Start(DWORD index, const NetProcessConfig* config, CNetWork* owner, bool runThreads = true);
    void Stop();
    void OnLoop();
    void _Receipt();

    bool RequestClose(int slot);
    bool RequestConnect(int slot, const sockaddr_in* address);
    bool CloseNow(int slot);
    void RequestCloseAll();
    bool AddDelayedClose(int slot);

    // Frames one message into the slot's send ring; `header` holds the family and the subtype.
    bool LoadSendMsg(int slot, const BYTE header[2], const void* payload, WORD length);
    // Unpacks one complete message in place and hands it on; false for a rejected message.
    bool _InternalPacketProcess(int slot, BYTE* message);
    void StartHandshake(int slot);
    void _CheckSend(int slot);

    // Whether a game message with a payload of `length` bytes fits into the slot's send ring now.
    bool CanSend(int slot, WORD length);
    void SetCryptModes(int recvMode, int sendMode);
    bool IsConnected(int slot);

    // Debug read-back.
    bool IsStarted() const { return m_dwStarted != 0; }
    Socket& GetSocketTable() { return m_NetSocket; }
    const NetProcessConfig& GetConfig() const { return m_Type; }
    CNetLogFile& GetLog() { return m_kProcessLog; }
    CNetRingBuffer* GetRecvRing(int slot);
    CNetRingBuffer* GetSendRing(int slot);
    DWORD GetEventThreadCount() const { return m_dwEventThreadCount; }
    int GetEventThreadSlotCount(DWORD thread) const;
    int GetRunningThreadCount() const { return m_nRunningThreads.load(); }

    // Debug drive of a set started without threads: open a slot as an accept or connect would, put received
    // bytes into its ring as the receive thread does (false, and the slot closed, on overflow), and take the
    // bytes its send thread would send.
    bool DebugOpenSlot(int slot);
    bool DebugFeedRecv(int slot, const void* bytes, DWORD length);
    DWORD DebugTakeSent(int slot, BYTE* out, DWORD max);

private:
    enum ThreadKind
    {
        eAcceptThread,
        eEventThread,
        eRecvThread,
        eSendThread,
        eConnectThread
    };
    struct ThreadControl
    {
        std::atomic<DWORD> m_dwRun{0};
        CNetProcess* m_pkProcess = nullptr;
        DWORD m_dwIndex = 0;
        ThreadKind m_eKind = eEventThread;
        HANDLE m_hThread = nullptr;
    };
    struct ConnectRequest
    {
        sockaddr_in m_kAddress;
        std::atomic<int> m_nResult;
    };

    static DWORD WINAPI ThreadEntry(LPVOID parameter);
    static void PrepareAcceptedSlot(void* context, int slot);
    static void DelayedCloseFn(void* context, DWORD slot, DWORD serial);
    bool StartThread(ThreadControl& control, ThreadKind kind, DWORD index);
    void StopThreads();
    void Release();
    bool Fail(const char* text);

    void AcceptThread(ThreadControl& control);
    void NetEventThread(ThreadControl& control);
    void RecvThread(ThreadControl& control);
    void SendThread(ThreadControl& control);
    void ConnectThread(ThreadControl& control);
    void _SendLoop(int slot);
    void _ForceCloseLoop();
    void _PopRecvMsg(int slot);
    void CompleteAnsyncConnect();
    bool _HandleInternal(int slot, BYTE* message, DWORD length);
    void ResetRings(int slot);

    Socket m_NetSocket;
    CNetDelayedClose m_kDelayedClose;
    NetProcessConfig m_Type;
    DWORD m_dwProcessIndex;
    std::atomic<DWORD> m_dwRecvIdleCounter;
    DWORD m_dwStarted;
    DWORD m_dwEventThreadCount;
    CNetWork* m_pkOwner;
    CNetLogFile m_kProcessLog;
    CNetRingBuffer* m_pRecvBuffer;
    CNetRingBuffer* m_pSendBuffer;
    ThreadControl m_kAcceptThread;
    ThreadControl m_akEventThreads[kMaxEventThreads];
    ThreadControl m_akRecvThreads[kNetRecvThreadMax];
    ThreadControl m_kSendThread;
    ThreadControl m_kConnectThread;
    CNetIndexQueue m_kConnectedQueue;
    CNetIndexQueue m_kCloseQueue;
    // Per slot: the serial of the connection its queued close request is for. A request made for a connection that
    // is gone by the time the main thread takes it (the slot already holds the next one) closes nothing.
    std::atomic<DWORD>* m_padwCloseSerials;
    CNetIndexQueue m_kRecvReadyQueue;
    CNetIndexQueue m_kAnnounceQueue;
    CNetIndexQueue m_kConnectRequestQueue;
    CNetIndexQueue m_kConnectResultQueue;
    ConnectRequest* m_pkConnectRequests;
    BYTE* m_pbySendScratch;
    BYTE* m_pbyRecvScratch;
    ULONGLONG m_ullNow;
    std::atomic<int> m_nNowSeconds;
    std::atomic<int> m_nRunningThreads;
};
