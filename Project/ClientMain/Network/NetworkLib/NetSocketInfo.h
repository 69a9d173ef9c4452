// NetSocketInfo: the record of one socket slot of a connection set.
//
// Fields that library threads share are atomic: `sock`, `isOpen`, `serial` and `openTime` (written by the
// event or accept thread when a connection is established, read everywhere), `closeTime` (main thread, read by
// the accept thread), `canSend` and `wouldBlockTime` (send thread). `peerAddress` is written only while the slot
// is not open and read only while it is. Everything else belongs to the main thread.
#pragma once

#include <winsock2.h>

#include <atomic>

struct NetSocketInfo
{
    std::atomic<SOCKET> sock{INVALID_SOCKET};
    std::atomic<DWORD> serial{0};
    sockaddr_in peerAddress{};
    char id[20] = "NULL";
    std::atomic<BYTE> isOpen{0};
    std::atomic<BYTE> canSend{0};
    std::atomic<ULONGLONG> openTime{0};
    std::atomic<ULONGLONG> closeTime{0};
    std::atomic<ULONGLONG> wouldBlockTime{0};
    ULONGLONG partialSince = 0;
    int partialBytes = 0;
    ULONGLONG lastSendTime = 0;
    BYTE isReady = 0;
    DWORD cryptKey = 0;
    DWORD sequence = 0;
    INT64 timeOffset = 0;
};
