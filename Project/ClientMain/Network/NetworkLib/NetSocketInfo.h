// NetSocketInfo: the record of one socket slot of a connection set.
//
// Fields that library threads share are atomic: `m_hSocket`, `m_byOpen`, `m_dwSerial` and `m_ullOpenTime`
// (written by the event or accept thread when a connection is established, read everywhere), `m_ullCloseTime`
// (main thread, read by the accept thread), `m_byCanSend` and `m_ullWouldBlockTime` (send thread).
// `m_kPeerAddress` is written only while the slot is not open and read only while it is. Everything else belongs to the main thread.
#pragma once

#include <winsock2.h>

#include <atomic>

struct NetSocketInfo
{
    std::atomic<SOCKET> m_hSocket{INVALID_SOCKET};
    std::atomic<DWORD> m_dwSerial{0};
    sockaddr_in m_kPeerAddress{};
    char m_szID[20] = "NULL";
    std::atomic<BYTE> m_byOpen{0};
    std::atomic<BYTE> m_byCanSend{0};
    std::atomic<ULONGLONG> m_ullOpenTime{0};
    std::atomic<ULONGLONG> m_ullCloseTime{0};
    std::atomic<ULONGLONG> m_ullWouldBlockTime{0};
    ULONGLONG m_ullPartialSince = 0;
    int m_nPartialBytes = 0;
    ULONGLONG m_ullLastSendTime = 0;
    BYTE m_byReady = 0;
    DWORD m_dwCryptKey = 0;
    DWORD m_dwSequence = 0;
    INT64 timeOffset = 0;
};
