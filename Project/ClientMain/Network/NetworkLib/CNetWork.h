// CNetWork: the network library object: it starts the socket layer, opens one or more connection sets
// (CNetProcess) with their logs, and offers connect, close, send and is-connected by set and slot.
//
// The owner derives from CNetWork and hears of every event through the virtual operations below, all called
// from OnLoop on the thread that runs it (the client's main thread), never from a library thread.
// Ownership: owns its sets and the library log; Shutdown (also run by the destructor) stops and frees them.
// Threads: every operation on the main thread.
// Failure: results (false, -1, 0 for counts); bad set or slot indexes touch nothing.
#pragma once

#include <windows.h>

#include "NetProcessConfig.h"

class CNetProcess;
class CNetLogFile;

class CNetWork
{
public:
    CNetWork();
    virtual ~CNetWork();
    CNetWork(const CNetWork&) = delete;
    CNetWork& operator=(const CNetWork&) = delete;

    // Once per main-loop pass, after every set's OnLoop.
    virtual void OnLoopHook();
    // One complete, descrambled message of a family other than 0: `message` points at its header, `payload` at
    // its first payload byte, and `payloadLength` bytes are the message's own. False counts as a failed message.
    virtual bool OnReceive(DWORD processIndex, DWORD socketIndex, const BYTE* message, const BYTE* payload,
                           DWORD payloadLength);
    // A connection is established and ready.
    virtual void AcceptClientCheck(DWORD processIndex, DWORD socketIndex, DWORD serial);
    virtual void OnClose(DWORD processIndex, DWORD socketIndex, DWORD serial);
    // A connect attempt of the connect thread finished with the result of Socket::Connect.
    virtual void OnConnectResult(DWORD processIndex, DWORD socketIndex, int result);

    // Creates and starts `count` connection sets. False when a set fails to start, or when the library is
    // already open (a second call changes nothing).
    bool Open(DWORD count, const NetProcessConfig* configs, const char* name, const char* folder);
    // `address` in network byte order. 0: connected (or queued for the connect thread); -1: the slot is open or
    // the request was not queued; -2: the connect failed; -3: event registration failed.
    int Connect(DWORD processIndex, DWORD socketIndex, DWORD address, WORD port);
    bool Close(DWORD processIndex, DWORD socketIndex, bool delayed);
    // False when the message was refused (bad indexes, slot not open or not ready, send ring full).
    bool Send(DWORD processIndex, DWORD socketIndex, const BYTE header[2], const void* payload, WORD length);
    bool IsConnected(DWORD processIndex, DWORD socketIndex);
    void OnLoop();
    void Shutdown();

    bool SetSocketID(DWORD processIndex, DWORD socketIndex, const char* text, int length);
    bool SetSocketIDText(DWORD processIndex, DWORD socketIndex, const char* text);
    DWORD GetPeerIP(DWORD processIndex, DWORD socketIndex, char* out);
    int GetOpenSocketCount(DWORD processIndex);
    bool CanSend(DWORD processIndex, DWORD socketIndex, WORD length);
    bool SetCryptModes(DWORD processIndex, int recvMode, int sendMode);
    bool AddNextConnectIP(DWORD processIndex, DWORD address);
    void ReceiptAll();

    const char* GetClientName() const { return m_szClientName; }
    const char* GetLogFolder() const { return m_szLogFolder; }
    DWORD GetProcessCount() const { return m_dwProcessCount; }
    // Debug read-back: the set, or null for a bad index.
    CNetProcess* GetProcess(DWORD processIndex);
    CNetLogFile* GetSystemLog() { return m_pkSystemLog; }

private:
    DWORD m_dwProcessCount;
    CNetProcess* m_pkProcesses;
    char m_szClientName[128];
    char m_szLogFolder[128];
    CNetLogFile* m_pkSystemLog;
    bool m_bSocketsStarted;
};
