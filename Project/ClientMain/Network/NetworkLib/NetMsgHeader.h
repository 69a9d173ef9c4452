// NetMsgHeader.h: the frame of every message between client and server (integers little-endian).
//
//   u16 total length (header, block and payload) | u8 family | u8 subtype
//   [families other than 0 when scrambling: u32 sequence number | i64 time in seconds]  (scrambled as one run)
//   payload                                                                             (scrambled as one run)
//
// Family 0 is the library's internal family (handshake and keep-alive); it never has the block and its payload
// is always scrambled in mode 1.
#pragma once

#include <windows.h>

#pragma pack(push, 1)
struct NetMsgHeader
{
    WORD m_wLength;
    BYTE m_byFamily;
    BYTE m_bySubtype;
};

struct NetMsgBlock
{
    DWORD m_dwSequence;
    INT64 m_i64Time;
};
#pragma pack(pop)

static_assert(sizeof(NetMsgHeader) == 4 && sizeof(NetMsgBlock) == 12, "wire sizes");

constexpr DWORD kNetHeaderSize = 4;
constexpr DWORD kNetBlockSize = 12;
constexpr DWORD kNetMaxMessage = 65535;
constexpr BYTE kNetInternalFamily = 0;
constexpr BYTE kNetHandshakeStart = 1; // listener -> connector: u32 sequence start, u32 key, i64 time
constexpr BYTE kNetHandshakeEcho = 2;  // connector -> listener: i64 time received
constexpr BYTE kNetKeepAlive = 3;      // either way: one byte 0
