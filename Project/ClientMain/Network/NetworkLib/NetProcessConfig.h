// NetProcessConfig: the configuration of one connection set (CNetProcess). CNetWork::Open takes one per set.
#pragma once

#include <windows.h>

constexpr DWORD kNetRealSocketMax = 5120; // socket slots per set ("real_socket_max")
constexpr DWORD kNetRecvThreadMax = 8;    // receive threads per set ("recv_thread_max")

struct NetProcessConfig
{
    DWORD m_bListen = 0;             // 1: listening set (accept thread, listening socket)
    WORD m_wPort = 0;                // port of the listening socket
    WORD m_wSocketMaxNum = 1;        // socket slots, 1 to 5120
    DWORD m_dwSlotReuseDelay = 0;    // ms a closed slot rests before an accept prefers it
    DWORD m_bCheckNextConnectIP = 0; // accepted peers must be in the allowed-address list
    int m_nSendBufferSize = -1;      // SO_SNDBUF; negative: system default
    int m_nRecvBufferSize = -1;      // SO_RCVBUF; negative: system default
    char m_szLineName[128] = {};     // name of the set; part of its log file name
    BYTE m_byRecvThreadNum = 2;      // receive threads, at most 8
    BYTE m_byRecvIdleRounds = 1;     // receive-thread idle passes before a 1 ms sleep
    BYTE m_bySendIdleRounds = 1;     // send-thread sweeps before a 1 ms sleep
    DWORD m_dwSendRingSize = 10000;
    DWORD m_dwRecvRingSize = 10000;
    DWORD m_bConnectThread = 0;           // connecting sets: connects run on the set's connect thread
    DWORD m_dwMaxPopPerPass = 0xFFFFFFFF; // complete messages handled per socket and main-loop pass
    DWORD m_bCloseOnBadPacket = 0;        // a message whose processing fails closes its socket
    int m_nRecvCryptMode = 0;             // scramble mode of received messages, 0 to 2
    int m_nSendCryptMode = 0;             // scramble mode of sent messages, 0 to 2
    DWORD m_bKeyExchange = 0;             // set by CNetProcess::Start: 1 when either mode is 2
};
