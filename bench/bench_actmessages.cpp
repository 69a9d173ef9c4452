// The act family's busiest message through the network manager's DispatchMessage: 1,000 act successes (6, 23) of
// other characters, each checked, its 624-byte record copied into a command built from the command registry and
// posted to the loader threads' low lane (under the global lock the main loop holds), against the same records
// copied into a std::deque (vs_deque, goal at most 3). The registered command keeps its record as the act
// success command does.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstring>
#include <deque>
#include <vector>

#include "BenchSilentBoxes.h"
#include "CAppActMsgProtocolManager.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppGlobalLock.h"
#include "CAppNetworkManager.h"
#include "CAppObjectCommandQueue.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"

namespace
{
using Clock = std::chrono::steady_clock;
constexpr std::uint32_t MESSAGES = 1000;
constexpr std::uint32_t RECORD = CAppActMsgProtocolManager::ACT_SUCCESS_SIZE;
constexpr std::uint32_t FIRST_ID = 6000;
using Record = std::array<char, RECORD>;

class CmdBenchActSuccess : public CAppCommandBase
{
    AppDeclareCommand(CmdBenchActSuccess, CAppCommandBase)

        public : bool SetRecord(const void* pvData, std::uint32_t uiSize) override
    {
        if (uiSize > m_kRecord.size())
            return false;
        std::memcpy(m_kRecord.data(), pvData, uiSize);
        return true;
    }
    std::int32_t Execute() override { return 0; }

private:
    Record m_kRecord{};
};

struct Harness
{
    Harness()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        CAppNetMessageBox::Set(&m_kBoxes);
        m_pkNetwork = CAppNetworkManager::Create();
        CAppCommandManager::Create()->Register(CAppActMsgProtocolManager::ACT_SUCCESS, new CmdBenchActSuccess);
    }
    BenchSilentBoxes m_kBoxes;
    CAppNetworkManager* m_pkNetwork = nullptr;
};

void BM_ActSuccess1000(benchmark::State& kState)
{
    static Harness s_kHarness;
    std::vector<Record> kMessages(MESSAGES);
    for (std::uint32_t i = 0; i < MESSAGES; ++i)
    {
        const std::uint32_t uiCaster = FIRST_ID + i;
        std::memcpy(kMessages[i].data(), &uiCaster, 4);
        kMessages[i][46] = 1;
    }
    std::deque<Record> kReference;
    double dDispatch = 0.0;
    double dReference = 0.0;
    for (auto _ : kState)
    {
        const auto kStart = Clock::now();
        {
            CAppGlobalLockGuard kMainLoopLock;
            for (const Record& kMessage : kMessages)
                if (!s_kHarness.m_pkNetwork->DispatchMessage(0, 0, 6, 23, kMessage.data(), RECORD))
                {
                    kState.SkipWithError("a handler refused its message");
                    return;
                }
        }
        const auto kMiddle = Clock::now();
        for (const Record& kMessage : kMessages)
            kReference.push_back(kMessage);
        benchmark::DoNotOptimize(&kReference.back());
        const auto kEnd = Clock::now();
        dDispatch += std::chrono::duration<double>(kMiddle - kStart).count();
        dReference += std::chrono::duration<double>(kEnd - kMiddle).count();
        CAppGlobalLockGuard kLock;
        CAppObjectCommandQueue* pkQueue = CAppObjectCommandQueue::GetInstance();
        if (pkQueue->GetLowCount() != MESSAGES || kReference.size() != MESSAGES)
        {
            kState.SkipWithError("not every act success became a posted command");
            return;
        }
        pkQueue->Flush();
        kReference.clear();
    }
    const double dMessages = static_cast<double>(kState.iterations()) * MESSAGES;
    kState.counters["dispatch_ns"] = dDispatch / dMessages * 1e9;
    kState.counters["deque_ns"] = dReference / dMessages * 1e9;
    kState.counters["vs_deque"] = dReference > 0.0 ? dDispatch / dReference : 0.0;
}
BENCHMARK(BM_ActSuccess1000);
} // namespace
