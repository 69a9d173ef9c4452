// CNetProcess: framing of sent messages, unpacking of received ones, and the internal handshake family.
#include "CNetProcess.h"

#include <cstring>

#include "CNetLock.h"
#include "CNetRingBuffer.h"
#include "CNetWork.h"
#include "NetCrypt.h"
#include "NetMsgHeader.h"
#include "NetSocketInfo.h"
#include "NetUtil.h"

namespace
{
constexpr ULONGLONG kKeepAliveIdleMs = 2500;
// Both sides use this mode with key 0 for the internal family, because the handshake has to be
// readable before the connection has a key.
constexpr int kInternalScrambleMode = 1;

// Mode 0 sends game messages without a NetMsgBlock; modes 1 and 2 put one between header and
// payload.
bool KnownMode(int mode)
{
    return mode >= 0 && mode <= 2;
}

// Differences of 64-bit times from the wire are taken modulo 2^64, so no input overflows.
INT64 WrappingSub(INT64 a, INT64 b)
{
    return static_cast<INT64>(static_cast<UINT64>(a) - static_cast<UINT64>(b));
}

// Undoes WrappingSub: an offset taken as server minus local time, added to the local time, gives
// the server's time again.
INT64 WrappingAdd(INT64 a, INT64 b)
{
    return static_cast<INT64>(static_cast<UINT64>(a) + static_cast<UINT64>(b));
}
} // namespace

// Builds the frame directly in the send ring: total length, family, subtype, the optional block,
// then the payload. True means queued, not sent; _SendLoop hands the bytes to the socket later.
// Each refusal returns before CommitWrite, so it leaves no part of a frame in the ring.
bool CNetProcess::LoadSendMsg(int slot, const BYTE header[2], const void* payload, WORD length)
{
    if (!m_dwStarted || !header || !m_NetSocket.IsValidSlot(slot) || (length > 0 && !payload))
        return false;
    NetSocketInfo& info = m_NetSocket.GetSlot(slot);
    if (!info.m_byOpen.load(std::memory_order_acquire))
        return false;
    const BYTE family = header[0];
    const BYTE subtype = header[1];
    const int mode = m_Type.m_nSendCryptMode;

    CNetRingBuffer& ring = m_pSendBuffer[slot];
    CNetLock guard(ring.GetLock());
    info.m_ullLastSendTime = m_ullNow;
    // Internal messages carry no block, since the handshake is what sets the key and sequence
    // number a block depends on.
    const DWORD headerSize =
        (family != kNetInternalFamily && mode != 0) ? kNetHeaderSize + kNetBlockSize : kNetHeaderSize;
    // Added up as a DWORD, so a payload length near 65535 cannot wrap into a small frame size.
    const DWORD framed = headerSize + length;
    if (framed > kNetMaxMessage || !KnownMode(mode))
        return false; // no frame can carry it
    // A ring without room for the frame costs the connection, not just this message. The log line
    // is written only when RequestClose returns true.
    if (framed > ring.GetFree())
    {
        if (RequestClose(slot))
            m_kProcessLog.Write("LoadSendMsg Error[%d] : SendBuffer Overflow. MsgType[%d][%d]  BuffSize:%d", slot,
                                family, subtype, ring.GetUsed());
        return false;
    }
    // Game messages are refused until the handshake is done. Internal ones pass, or the handshake
    // itself could never be sent.
    if (family != kNetInternalFamily && !info.m_byReady)
        return false;

    BYTE* out = ring.GetWritePointer();
    // The length covers the header too and goes out low byte first, as PeekMessage reads it: a
    // frame of 300 bytes gives 44 and 1.
    out[0] = static_cast<BYTE>(framed & 0xFF);
    out[1] = static_cast<BYTE>(framed >> 8);
    out[2] = family;
    out[3] = subtype;
    if (headerSize == kNetHeaderSize + kNetBlockSize)
    {
        NetMsgBlock block{};
        // The connecting side does not check the block it receives, so the listener sends sequence
        // 0 and its own clock.
        if (m_Type.m_bListen)
        {
            block.m_dwSequence = 0;
            block.m_i64Time = m_nNowSeconds.load();
        }
        else
        {
            // Raised before use: with a start value of 500 the first message carries 501, which
            // the listener sees as one ahead.
            block.m_dwSequence = ++info.m_dwSequence;
            block.m_i64Time = WrappingAdd(m_nNowSeconds.load(), info.timeOffset);
        }
        BYTE plain[kNetBlockSize];
        std::memcpy(plain, &block, sizeof plain);
        Scramble(mode, info.m_dwCryptKey, out + kNetHeaderSize, plain, kNetBlockSize);
    }
    if (length > 0)
    {
        // Must match the mode and key that _InternalPacketProcess picks for the same family.
        if (family == kNetInternalFamily)
            Scramble(kInternalScrambleMode, 0, out + headerSize, static_cast<const BYTE*>(payload), length);
        else
            Scramble(mode, info.m_dwCryptKey, out + headerSize, static_cast<const BYTE*>(payload), length);
    }
    // Until this call the bytes do not count as used. It also moves any part written past the
    // ring's end to the start.
    ring.CommitWrite(framed);
    return true;
}

// Descrambles the message in place, so the bytes must be writable and a message can be processed
// only once. False tells _PopRecvMsg that the message was rejected; there the configuration
// decides between closing and skipping.
bool CNetProcess::_InternalPacketProcess(int slot, BYTE* message)
{
    if (!m_NetSocket.IsValidSlot(slot) || !message)
        return false;
    const DWORD length = static_cast<DWORD>(message[0]) | (static_cast<DWORD>(message[1]) << 8);
    // Keeps the unsigned subtraction of the header size below from wrapping.
    if (length < kNetHeaderSize)
        return false;
    const BYTE family = message[2];
    // Handled before the readiness check, because these messages are what makes a connection
    // ready.
    if (family == kNetInternalFamily)
    {
        Descramble(kInternalScrambleMode, 0, message + kNetHeaderSize, message + kNetHeaderSize,
                   static_cast<int>(length - kNetHeaderSize));
        return _HandleInternal(slot, message, length);
    }

    NetSocketInfo& info = m_NetSocket.GetSlot(slot);
    const int mode = m_Type.m_nRecvCryptMode;
    // Game messages count only on a connection whose handshake is complete.
    if (!info.m_byReady || !KnownMode(mode))
        return false;
    DWORD headerSize = kNetHeaderSize;
    if (mode == 1 || mode == 2)
    {
        // A message too short for the block would make payloadLength wrap to a huge value.
        if (length < kNetHeaderSize + kNetBlockSize)
            return false;
        BYTE* blockBytes = message + kNetHeaderSize;
        Descramble(mode, info.m_dwCryptKey, blockBytes, blockBytes, kNetBlockSize);
        if (m_Type.m_bListen)
        {
            NetMsgBlock block{};
            std::memcpy(&block, blockBytes, sizeof block);
            // The unsigned difference also works when the counter wraps. After 500, a 501 gives 1
            // and passes, a repeated 500 gives 0 and is refused, and 499 gives 4294967295, far
            // beyond the window. Gaps inside the window are accepted.
            const DWORD ahead = block.m_dwSequence - info.m_dwSequence;
            if (ahead == 0 || ahead > kSequenceWindow)
            {
                m_kProcessLog.Write("Invalid Packet : Wrong Sequence Number.(ID:%s Estimate:%d RecvNum:%d)",
                                    info.m_szID, static_cast<int>(info.m_dwSequence + 1),
                                    static_cast<int>(block.m_dwSequence));
                return false;
            }
            info.m_dwSequence = block.m_dwSequence;
            const INT64 seconds = m_nNowSeconds.load();
            // Subtracts the smaller from the larger as unsigned values, so extreme times from the
            // wire cannot overflow. A difference beyond the tolerance is logged, and the message
            // still goes on to the owner.
            const UINT64 diff = block.m_i64Time > seconds
                                    ? static_cast<UINT64>(block.m_i64Time) - static_cast<UINT64>(seconds)
                                    : static_cast<UINT64>(seconds) - static_cast<UINT64>(block.m_i64Time);
            if (diff > static_cast<UINT64>(kTimeTolerance))
                m_kProcessLog.Write("Invalid Packet : Wrong Time.(ID:%s Estimate:%lld Recv:%lld Diff:%lld)",
                                    info.m_szID, static_cast<long long>(info.timeOffset),
                                    static_cast<long long>(block.m_i64Time), static_cast<long long>(diff));
        }
        headerSize = kNetHeaderSize + kNetBlockSize;
    }
    BYTE* payload = message + headerSize;
    const DWORD payloadLength = length - headerSize;
    // The sender scrambles block and payload in separate calls, so they are descrambled separately
    // as well.
    Descramble(mode, info.m_dwCryptKey, payload, payload, static_cast<int>(payloadLength));
    return m_pkOwner->OnReceive(m_dwProcessIndex, static_cast<DWORD>(slot), message, payload, payloadLength);
}

// Runs both ends of the handshake: the listener's start message brings sequence, key and time, and
// the connecting side answers by echoing the time. A subtype meant for the other role is accepted
// and ignored.
bool CNetProcess::_HandleInternal(int slot, BYTE* message, DWORD length)
{
    NetSocketInfo& info = m_NetSocket.GetSlot(slot);
    const BYTE* payload = message + kNetHeaderSize;
    const DWORD payloadLength = length - kNetHeaderSize;
    switch (message[3])
    {
    case kNetHandshakeStart:
    {
        // Only the listening side hands out keys; a peer cannot set the listener's.
        if (m_Type.m_bListen)
            return true;
        // Sequence 4, key 4 and time 8 bytes, laid out as StartHandshake writes them.
        if (payloadLength < 16)
            return false;
        DWORD sequenceStart = 0;
        DWORD key = 0;
        INT64 serverTime = 0;
        std::memcpy(&sequenceStart, payload, 4);
        std::memcpy(&key, payload + 4, 4);
        std::memcpy(&serverTime, payload + 8, 8);
        info.m_dwCryptKey = key;
        info.m_dwSequence = sequenceStart;
        // With server time 1300 and local time 1000 the offset is 300; a message sent at local
        // time 1010 then carries 1310.
        info.timeOffset = WrappingSub(serverTime, m_nNowSeconds.load());
        const BYTE reply[2] = {kNetInternalFamily, kNetHandshakeEcho};
        // Queued before m_byReady is set, so the echo precedes any game message in the ring. This
        // takes the send ring's lock while _PopRecvMsg holds the receive ring's; code that needs
        // both must keep that order.
        LoadSendMsg(slot, reply, &serverTime, sizeof serverTime);
        info.m_byReady = 1;
        return true;
    }
    case kNetHandshakeEcho:
    {
        if (!m_Type.m_bListen)
            return true;
        if (payloadLength < 8)
            return false;
        INT64 echoed = 0;
        std::memcpy(&echoed, payload, 8);
        // Half the round trip in whole seconds: a time sent at 100 and echoed at 104 gives 2.
        info.timeOffset = WrappingSub(m_nNowSeconds.load(), echoed) / 2;
        info.m_byReady = 1;
        return true;
    }
    default:
        return true; // the keep-alive and unknown subtypes change nothing
    }
}

// Without key exchange either side is ready at once. With it, the listener sends the key and
// becomes ready only when the echo arrives.
void CNetProcess::StartHandshake(int slot)
{
    if (!m_NetSocket.IsValidSlot(slot))
        return;
    NetSocketInfo& info = m_NetSocket.GetSlot(slot);
    if (!m_Type.m_bKeyExchange)
    {
        info.m_byReady = 1;
        return;
    }
    if (!m_Type.m_bListen)
        return; // the connecting side waits for the key
    info.m_dwCryptKey = NetSecureRandom();
    // Starts between 0 and 999. The connecting side counts on from this value, and the listener
    // checks against it.
    info.m_dwSequence = NetSecureRandom() % 1000;
    BYTE payload[16];
    const INT64 seconds = m_nNowSeconds.load();
    std::memcpy(payload, &info.m_dwSequence, 4);
    std::memcpy(payload + 4, &info.m_dwCryptKey, 4);
    std::memcpy(payload + 8, &seconds, 8);
    const BYTE header[2] = {kNetInternalFamily, kNetHandshakeStart};
    LoadSendMsg(slot, header, payload, sizeof payload);
}

// Queues a one-byte keep-alive once nothing has been queued for more than 2500 ms. LoadSendMsg
// renews m_ullLastSendTime, which starts the next wait. A last send time later than m_ullNow is
// tested first, since the unsigned difference would wrap.
void CNetProcess::_CheckSend(int slot)
{
    if (!m_dwStarted || !m_NetSocket.IsValidSlot(slot))
        return;
    NetSocketInfo& info = m_NetSocket.GetSlot(slot);
    if (!info.m_byOpen.load() || m_ullNow < info.m_ullLastSendTime ||
        m_ullNow - info.m_ullLastSendTime <= kKeepAliveIdleMs)
        return;
    const BYTE header[2] = {kNetInternalFamily, kNetKeepAlive};
    const BYTE zero = 0;
    LoadSendMsg(slot, header, &zero, 1);
}
