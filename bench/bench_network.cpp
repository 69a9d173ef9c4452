// Throughput of one loopback connection through the network library (framing, scrambling, rings and threads)
// against a plain TCP loopback stream of the same bytes, both by wall-clock time (both sides work on threads of
// their own). The library's own bound is the scrambler, a serial chain: LibraryStream also times the bare
// scramble + descramble loop over the same messages on one thread and reports its speed relative to that loop
// (vs_bare_scramble, 1.0 = as fast as the loop alone) and messages per second.
//
//   bench_network [--messages=N] [benchmark flags]     (N messages per run, default 1,000,000)
#include <winsock2.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "CNetProcess.h"
#include "CNetWork.h"
#include "NetCrypt.h"

namespace
{
// Set by main before the benchmarks start; both streams read it, so they move the same number of
// messages.
long g_messages = 1000000;

// LibraryStream pumps OnLoop on both ends and reads these counters to learn that the link is up,
// that messages have arrived or that it has closed.
class CountingNet : public CNetWork
{
public:
    // Counts payload bytes only, without the header, so bytes must stay equal to messages times
    // the payload size; LibraryStream checks this after its timed loop.
    bool OnReceive(DWORD, DWORD, const BYTE*, const BYTE*, DWORD payloadLength) override
    {
        ++messages;
        bytes += payloadLength;
        return true;
    }
    void AcceptClientCheck(DWORD, DWORD, DWORD) override { ++accepted; }
    void OnClose(DWORD, DWORD, DWORD) override { ++closed; }
    int closed = 0;
    long messages = 0;
    long long bytes = 0;
    int accepted = 0;
};

// Both ends get the same settings apart from the listen flag and the name, so neither direction is
// tuned differently.
NetProcessConfig Config(bool listen)
{
    NetProcessConfig config;
    config.m_bListen = listen ? 1 : 0;
    config.m_wSocketMaxNum = 1;
    std::snprintf(config.m_szLineName, sizeof config.m_szLineName, listen ? "BENCH_Server" : "BENCH_Client");
    config.m_byRecvThreadNum = 1;
    config.m_byRecvIdleRounds = 255;
    config.m_bySendIdleRounds = 255;
    config.m_dwSendRingSize = 1 << 20;
    config.m_dwRecvRingSize = 4 << 20;
    config.m_nRecvBufferSize = 1 << 20;
    // Must stay the mode that BareScrambleSeconds passes to Scramble and Descramble, or
    // vs_bare_scramble would compare two different workloads.
    config.m_nRecvCryptMode = config.m_nSendCryptMode = 2;
    return config;
}

// Seconds the bare scramble + descramble loop takes over `count` messages of `size` bytes (header included).
double BareScrambleSeconds(long count, int size)
{
    std::vector<BYTE> message(static_cast<size_t>(size), 0x5A);
    std::vector<BYTE> wire(message.size());
    std::vector<BYTE> back(message.size());
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < count; ++i)
    {
        // Changing the first byte makes consecutive messages differ, so the loop does not repeat
        // one identical input.
        message[0] = static_cast<BYTE>(i);
        Scramble(2, 0x1234567u, wire.data(), message.data(), size);
        Descramble(2, 0x1234567u, back.data(), wire.data(), size);
        benchmark::DoNotOptimize(back.data());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Compares the last message only. A time cannot be negative, so -1.0 tells the caller that the
    // round trip failed.
    return back == message ? seconds : -1.0;
}

// One thread drives both ends: it connects, waits for the client's accept callback, then
// alternates bursts of sends with OnLoop on each side.
void LibraryStream(benchmark::State& state)
{
    const WORD payloadSize = static_cast<WORD>(state.range(0));
    const char* folder = "/tmp";
    CountingNet server;
    CountingNet client;
    const NetProcessConfig serverConfig = Config(true);
    const NetProcessConfig clientConfig = Config(false);
    if (!server.Open(1, &serverConfig, "BenchServer", folder) || !client.Open(1, &clientConfig, "BenchClient", folder))
    {
        state.SkipWithError("open failed");
        return;
    }
    // Config sets no port, so the number is read back from the listening side once Open has
    // succeeded.
    const WORD port = server.GetProcess(0)->GetSocketTable().GetListenPort();
    if (client.Connect(0, 0, inet_addr("127.0.0.1"), port) != 0)
    {
        state.SkipWithError("connect failed");
        return;
    }
    while (client.accepted == 0)
    {
        server.OnLoop();
        client.OnLoop();
    }
    std::vector<BYTE> payload(payloadSize, 0x5A);
    const BYTE header[2] = {20, 1};
    double librarySeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        // The server's count runs on across iterations, so the goal is relative to it. Waiting for
        // arrivals and not for sends makes the time cover the whole delivery.
        const long target = server.messages + g_messages;
        long sent = 0;
        while (server.messages < target)
        {
            // At most one send ring's worth per pass, so the receiving side is served in between.
            long burst = static_cast<long>(clientConfig.m_dwSendRingSize / (payloadSize + 16u));
            // A 1 MiB ring gives 1048576 / 80 = 13107 sends of 64-byte payloads, or 1048576 / 1040
            // = 1008 of 1024 bytes. When CanSend refuses, the burst ends early and the rest waits
            // for a later pass.
            while (sent < g_messages && burst-- > 0 && client.CanSend(0, 0, payloadSize))
            {
                client.Send(0, 0, header, payload.data(), payloadSize);
                ++sent;
            }
            server.OnLoop();
            client.OnLoop();
            // After a close the target could no longer be reached, and the loop would spin for
            // ever without this exit.
            if (server.closed || client.closed)
            {
                state.SkipWithError("the connection was closed");
                return;
            }
        }
        librarySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Widened before multiplying: with 1024-byte payloads, a 32-bit long would overflow above
    // 2,097,151 messages.
    if (server.bytes != static_cast<long long>(server.messages) * payloadSize)
    {
        state.SkipWithError("payload bytes lost or added");
        return;
    }
    // Runs after the timed loop, over the messages of all iterations together, because
    // librarySeconds is also a total over all iterations.
    const double bareSeconds =
        BareScrambleSeconds(g_messages * static_cast<long>(state.iterations()), payloadSize + 16);
    if (bareSeconds < 0.0)
    {
        state.SkipWithError("the bare loop did not give its bytes back");
        return;
    }
    state.SetBytesProcessed(state.iterations() * g_messages * (payloadSize + 16));
    state.SetItemsProcessed(state.iterations() * g_messages);
    state.counters["messages"] = static_cast<double>(g_messages);
    // Bare time over library time: 0.4 s against 0.5 s gives 0.8.
    state.counters["vs_bare_scramble"] = librarySeconds > 0.0 ? bareSeconds / librarySeconds : 0.0;
}

// The same bytes through a bare TCP connection, read as they come.
void PlainStream(benchmark::State& state)
{
    // Adds 16 bytes to each message, as the library stream does: 1,000,000 messages of 64 bytes
    // make 80,000,000 bytes.
    const long long total = static_cast<long long>(g_messages) * (state.range(0) + 16);
    WSADATA data{};
    WSAStartup(MAKEWORD(2, 0), &data);
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = inet_addr("127.0.0.1");
    // The port is left at zero, so the system picks a free one; getsockname then writes it into
    // the address that connect uses.
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener, 1);
    int length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    SOCKET writer = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // Can finish before accept is called, because the listening socket queues the connection; that
    // is why one thread can do both.
    connect(writer, reinterpret_cast<sockaddr*>(&address), sizeof address);
    SOCKET reader = accept(listener, nullptr, nullptr);
    if (listener == INVALID_SOCKET || writer == INVALID_SOCKET || reader == INVALID_SOCKET)
    {
        state.SkipWithError("no loopback connection");
        return;
    }
    std::vector<char> chunk(64 * 1024, 0x5A);
    std::vector<char> in(256 * 1024);
    for (auto _ : state)
    {
        // Sending needs its own thread: a blocking send stalls once the socket buffers are full,
        // and this thread must be reading to drain them.
        std::thread sender(
            [&]
            {
                long long left = total;
                while (left > 0)
                {
                    // The last piece is shorter (80,000,000 bytes end with one of 46,080 if every
                    // send is taken whole). A send may take less than asked, so only n is
                    // subtracted.
                    const int n = send(writer, chunk.data(), static_cast<int>(left < 65536 ? left : 65536), 0);
                    if (n <= 0)
                        break;
                    left -= n;
                }
            });
        long long got = 0;
        while (got < total)
        {
            const int n = recv(reader, in.data(), static_cast<int>(in.size()), 0);
            if (n <= 0)
                break;
            got += n;
        }
        sender.join();
        // Leaves by break, not return, so the sockets are still closed below.
        if (got != total)
        {
            state.SkipWithError("the stream ended early");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * total);
    state.SetItemsProcessed(state.iterations() * g_messages);
    closesocket(reader);
    closesocket(writer);
    closesocket(listener);
    WSACleanup();
}

// One iteration already moves g_messages messages, so the count is fixed at one.
BENCHMARK(LibraryStream)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(PlainStream)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i)
    {
        // The prefix is 11 characters long. Text that is not a number, zero or a negative value
        // keeps the default. All other arguments, the program name included, go on to the
        // benchmark library.
        if (std::strncmp(argv[i], "--messages=", 11) == 0)
            g_messages = std::atol(argv[i] + 11) > 0 ? std::atol(argv[i] + 11) : g_messages;
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
