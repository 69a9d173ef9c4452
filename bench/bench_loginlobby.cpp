// Decoding of the two largest login-flow messages, from the network manager's OnReceive through the handler's
// bounded reads into the login flow: the world list (2, 4) with 7 entries and the character list (3, 12) with 5
// records. The reference copies the same payload into records of the same size with memcpy; each benchmark times
// both in one run and reports vs_memcpy (the decoding's time over the copy's; the goal is at most 2).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

#include "AppLog.h"
#include "BenchSilentBoxes.h"
#include "CAppLoginSystem.h"
#include "CAppNetworkManager.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
using Bytes = std::vector<BYTE>;

void PutU16(Bytes& kOut, std::uint16_t us)
{
    kOut.push_back(static_cast<BYTE>(us));
    kOut.push_back(static_cast<BYTE>(us >> 8));
}
void PutU32(Bytes& kOut, std::uint32_t ui)
{
    PutU16(kOut, static_cast<std::uint16_t>(ui));
    PutU16(kOut, static_cast<std::uint16_t>(ui >> 16));
}
void PutText(Bytes& kOut, const char* pc, std::size_t stField)
{
    const std::size_t stStart = kOut.size();
    kOut.resize(stStart + stField, 0);
    std::memcpy(kOut.data() + stStart, pc, std::min(std::strlen(pc), stField - 1));
}

// (2, 4): result, 5 servers, 2 worlds, then the 7 entries of 42 bytes.
Bytes WorldList()
{
    Bytes k;
    PutU32(k, 0);
    PutU16(k, 5);
    PutU16(k, 2);
    for (const char* pc : {"Alpha", "Beta"})
    {
        PutText(k, pc, 34);
        PutU16(k, pc[0] == 'A' ? 3 : 2);
        k.resize(k.size() + 6, 0);
    }
    for (const char* pc : {"Alpha-1", "Alpha-2", "Alpha-3", "Beta-1", "Beta-2"})
    {
        PutText(k, pc, 36);
        k.push_back(1);
        k.push_back(1);
        PutU32(k, 1);
    }
    return k;
}

// (3, 12): result, last-used id, 5 records of 339 bytes.
Bytes CharacterList()
{
    Bytes k;
    PutU32(k, 0);
    PutU32(k, 1002);
    k.push_back(5);
    for (BYTE ucSlot = 0; ucSlot < 5; ++ucSlot)
    {
        k.push_back(ucSlot);
        Bytes kName(54, 0);
        kName[0] = static_cast<BYTE>('A' + ucSlot);
        k.insert(k.end(), kName.begin(), kName.end());
        PutU32(k, 1000 + ucSlot);
        k.resize(k.size() + 280, ucSlot);
    }
    return k;
}

struct Harness
{
    Harness()
    {
        // The character list writes the debug log ("Logs\Log.txt" under the current folder): keep it out of the tree.
        const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "bench_loginlobby";
        std::filesystem::create_directories(kFolder);
        std::filesystem::remove_all(kFolder / "Logs"); // the last run's log: this run's starts empty
        std::filesystem::current_path(kFolder);
        NiMainLibrary::Register();
        NiEngineStartup();
        CAppNetMessageBox::Set(&m_kBoxes);
        m_pkNetwork = CAppNetworkManager::Create();
    }
    BenchSilentBoxes m_kBoxes;
    CAppNetworkManager* m_pkNetwork = nullptr;
};

constexpr int ROUNDS = 256; // messages per iteration

// The debug log's size once every queued line is in it.
std::uintmax_t DebugLogSize()
{
    FlushLog();
    std::error_code kError;
    const std::uintmax_t uiSize = std::filesystem::file_size("Logs/Log.txt", kError);
    return kError ? 0 : uiSize;
}

Harness& GetHarness()
{
    static Harness s_kHarness;
    return s_kHarness;
}

// Times `count` decodes and `count` copies per iteration; both go into the report.
template <std::size_t RECORD, std::size_t COUNT>
void DecodeVsMemcpy(benchmark::State& kState, BYTE ucFamily, BYTE ucSubtype, const Bytes& kPayload, std::size_t stHead)
{
    CAppNetworkManager* pkNetwork = GetHarness().m_pkNetwork;
    Bytes kMessage = {0, 0, ucFamily, ucSubtype};
    kMessage.insert(kMessage.end(), 12, 0); // the block ahead of the payload
    kMessage.insert(kMessage.end(), kPayload.begin(), kPayload.end());
    const BYTE* pucPayload = kMessage.data() + 16;
    const DWORD dwLength = static_cast<DWORD>(kPayload.size());
    // One message ahead of the timing: what happens once per run (the debug log's file made, the old one
    // deleted) is not a cost per message.
    if (!pkNetwork->OnReceive(0, 0, kMessage.data(), pucPayload, dwLength))
    {
        kState.SkipWithError("the handler refused the message");
        return;
    }
    std::array<std::array<BYTE, RECORD>, COUNT> kRecords{};
    using Clock = std::chrono::steady_clock;
    double dDecode = 0.0;
    double dCopy = 0.0;
    for (auto _ : kState)
    {
        const auto kStart = Clock::now();
        for (int i = 0; i < ROUNDS; ++i)
        {
            if (!pkNetwork->OnReceive(0, 0, kMessage.data(), pucPayload, dwLength))
            {
                kState.SkipWithError("the handler refused the message");
                return;
            }
        }
        const auto kMiddle = Clock::now();
        for (int i = 0; i < ROUNDS; ++i)
        {
            for (std::size_t r = 0; r < COUNT; ++r)
                std::memcpy(kRecords[r].data(), pucPayload + stHead + r * RECORD, RECORD);
            benchmark::DoNotOptimize(kRecords);
            benchmark::ClobberMemory();
        }
        const auto kEnd = Clock::now();
        dDecode += std::chrono::duration<double>(kMiddle - kStart).count();
        dCopy += std::chrono::duration<double>(kEnd - kMiddle).count();
    }
    const double dMessages = static_cast<double>(kState.iterations()) * ROUNDS;
    kState.counters["decode_ns"] = dDecode / dMessages * 1e9;
    kState.counters["memcpy_ns"] = dCopy / dMessages * 1e9;
    kState.counters["vs_memcpy"] = dCopy > 0.0 ? dDecode / dCopy : 0.0;
}

void BM_WorldList7(benchmark::State& kState)
{
    CAppLoginSystem::GetInstance()->SetState(4);
    DecodeVsMemcpy<42, 7>(kState, 2, 4, WorldList(), 8);
    if (CAppLoginSystem::GetInstance()->GetServerListSize() != 7)
        kState.SkipWithError("the world list was not read");
}
BENCHMARK(BM_WorldList7);

void BM_CharacterList5(benchmark::State& kState)
{
    const std::uintmax_t uiLogBefore = DebugLogSize();
    DecodeVsMemcpy<339, 5>(kState, 3, 12, CharacterList(), 9);
    if (CAppLoginSystem::GetInstance()->GetCharacterCount() != 5)
        kState.SkipWithError("the character list was not read");
    // Every message logs the same nine lines: the log grew by the same whole amount per message.
    const std::uintmax_t uiGrowth = DebugLogSize() - uiLogBefore;
    const std::uintmax_t uiMessages = static_cast<std::uintmax_t>(kState.iterations()) * ROUNDS + 1; // and the warm-up
    if (uiGrowth == 0 || uiGrowth % uiMessages != 0 || uiGrowth / uiMessages < 9 * 2)
        kState.SkipWithError("the debug log did not get every line");
}
// Every character list writes nine lines to the debug log, which its writer thread puts in the file. 40 x 256
// messages: a burst whose lines fit the writer's ring, the cost on the decoding thread. 1000 x 256: a flood,
// bound by how fast the writer thread gets the lines into the file (the log of that run is tens of megabytes).
BENCHMARK(BM_CharacterList5)->Iterations(40);
BENCHMARK(BM_CharacterList5)->Iterations(1000);
} // namespace
