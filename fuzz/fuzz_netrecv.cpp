// Fuzzes the receive path of the network library: the receive ring, message framing, descrambling, the
// listener's block checks and the internal handshake family, on sets started without threads or sockets.
//
// Input: byte 0 chooses the set (index % 6: listening or connecting, scramble mode 0, 1 or 2) and, with its
// high bit, whether the handshake is completed first with the fixed key below; byte 1 chooses the size of the
// pieces in which the rest arrives. The rest is the byte stream from the peer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "CNetProcess.h"
#include "CNetWork.h"
#include "NetCrypt.h"
#include "NetSocketInfo.h"

namespace
{
constexpr DWORD kFuzzKey = 0x12345678;
constexpr DWORD kFuzzSequence = 100;

class TouchingOwner : public CNetWork
{
public:
    bool OnReceive(DWORD, DWORD, const BYTE* message, const BYTE* payload, DWORD payloadLength) override
    {
        // Every byte the library hands over must belong to the message.
        unsigned sum = message[0] + message[1] + message[2] + message[3];
        for (DWORD i = 0; i < payloadLength; ++i)
            sum += payload[i];
        sink = sink + sum;
        return (sum & 1) == 0;
    }
    volatile unsigned sink = 0;
};

struct Harness
{
    Harness()
    {
        owner.Open(0, nullptr, "Fuzz", "/tmp");
        for (int i = 0; i < 6; ++i)
        {
            NetProcessConfig config;
            config.m_bListen = i < 3 ? 1 : 0;
            config.m_wSocketMaxNum = 1;
            std::snprintf(config.m_szLineName, sizeof config.m_szLineName, "FUZZ%d", i);
            config.m_nRecvCryptMode = config.m_nSendCryptMode = i % 3;
            config.m_dwRecvRingSize = 70000;
            config.m_dwSendRingSize = 70000;
            config.m_bCloseOnBadPacket = i % 2;
            sets[i].Start(static_cast<DWORD>(i), &config, &owner, false);
            sets[i].GetLog().Reopen("/tmp/fuzz_netrecv_unused.log", 0, 0, 0, 0);
        }
    }
    TouchingOwner owner;
    CNetProcess sets[6];
};

void Drain(CNetProcess& set)
{
    static BYTE sink[140000];
    while (set.DebugTakeSent(0, sink, sizeof sink) > 0)
    {
    }
}

void Feed(CNetProcess& set, const BYTE* bytes, size_t length)
{
    set.DebugFeedRecv(0, bytes, static_cast<DWORD>(length));
    set.OnLoop();
    Drain(set);
}

std::vector<BYTE> InternalFrame(BYTE subtype, const std::vector<BYTE>& payload)
{
    const WORD length = static_cast<WORD>(4 + payload.size());
    std::vector<BYTE> frame = {static_cast<BYTE>(length & 0xFF), static_cast<BYTE>(length >> 8), 0, subtype};
    frame.resize(length);
    Scramble(1, 0, frame.data() + 4, payload.data(), static_cast<int>(payload.size()));
    return frame;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness harness;
    if (size < 2)
        return 0;
    CNetProcess& set = harness.sets[data[0] % 6];
    const bool listening = (data[0] % 6) < 3;
    const bool handshake = (data[0] & 0x80) != 0;
    const size_t piece = 1 + data[1] % 97;
    data += 2;
    size -= 2;

    set.CloseNow(0);
    set.OnLoop();
    if (!set.DebugOpenSlot(0))
        return 0;
    set.OnLoop();
    Drain(set);
    NetSocketInfo& info = set.GetSocketTable().GetSlot(0);
    if (listening)
    {
        info.m_dwCryptKey = kFuzzKey;
        info.m_dwSequence = kFuzzSequence;
    }
    if (handshake)
    {
        const INT64 now = std::time(nullptr);
        std::vector<BYTE> payload(listening ? 8 : 16);
        if (listening)
        {
            std::memcpy(payload.data(), &now, 8);
        }
        else
        {
            std::memcpy(payload.data(), &kFuzzSequence, 4);
            std::memcpy(payload.data() + 4, &kFuzzKey, 4);
            std::memcpy(payload.data() + 8, &now, 8);
        }
        const std::vector<BYTE> frame = InternalFrame(listening ? 2 : 1, payload);
        Feed(set, frame.data(), frame.size());
    }
    for (size_t offset = 0; offset < size; offset += piece)
        Feed(set, data + offset, size - offset < piece ? size - offset : piece);
    return 0;
}
