// The loader-thread command queue: a million no-op commands posted on one thread (each post under the global
// lock) and run by "LowBackground" turns on another, against a plain std::mutex + std::deque + condition variable
// doing the same hand-over. Wall time; items per second. The loader's 1 ms sleep after each burst of 91 commands
// is a yield in the main comparison and the real sleep in the last benchmark (fewer commands, the sleeps
// dominate); an idle loader waits for the next post in both, as in the client. The paired benchmark runs both
// hand-overs in each iteration and reports their ratio.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "CAppCommandBase.h"
#include "CAppGlobalLock.h"
#include "CAppObjectCommandQueue.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

namespace
{
struct EngineForBenchmarks
{
    EngineForBenchmarks()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
    }
    ~EngineForBenchmarks()
    {
        CAppObjectCommandQueue::DestroyInstance();
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
    }
} s_kEngine;

std::atomic<int64_t> g_iRan{0};

class NoOpCommand : public CAppCommandBase
{
    AppDeclareCommand(NoOpCommand, CAppCommandBase)

        public : std::int32_t Execute() override
    {
        g_iRan.fetch_add(1, std::memory_order_relaxed);
        return 0;
    }
};

void YieldSleep(DWORD)
{
    std::this_thread::yield();
}

using Clock = std::chrono::steady_clock;

// One hand-over through the loader queue: the poster posts, a "LowBackground" thread runs; seconds, or a negative
// value when not every command ran.
double LoaderQueueHandOver(int64_t iCommands)
{
    g_iRan = 0;
    const Clock::time_point kStart = Clock::now();
    std::atomic<bool> bStop{false};
    std::thread kLoader([&] { RunLowBackground(bStop); });
    for (int64_t i = 0; i < iCommands; ++i)
    {
        CAppGlobalLockGuard kLock;
        CAppObjectCommandQueue::GetInstance()->PostLow(new NoOpCommand);
    }
    while (g_iRan.load(std::memory_order_relaxed) < iCommands)
        std::this_thread::yield();
    bStop = true;
    WakeLoaderThreads();
    kLoader.join();
    const double dSeconds = std::chrono::duration<double>(Clock::now() - kStart).count();
    return g_iRan == iCommands ? dSeconds : -1.0;
}

// The reference: the same hand-over through a mutex, a deque of owned commands and a condition variable.
double MutexDequeHandOver(int64_t iCommands)
{
    g_iRan = 0;
    const Clock::time_point kStart = Clock::now();
    std::mutex kMutex;
    std::condition_variable kSignal;
    std::deque<CAppCommandBase*> kQueue;
    bool bDone = false;
    std::thread kLoader(
        [&]
        {
            for (;;)
            {
                CAppCommandBase* pkCommand = nullptr;
                {
                    std::unique_lock<std::mutex> kLock(kMutex);
                    kSignal.wait(kLock, [&] { return bDone || !kQueue.empty(); });
                    if (kQueue.empty())
                        return;
                    pkCommand = kQueue.front();
                    kQueue.pop_front();
                }
                pkCommand->Execute();
                delete pkCommand;
            }
        });
    for (int64_t i = 0; i < iCommands; ++i)
    {
        {
            std::lock_guard<std::mutex> kLock(kMutex);
            kQueue.push_back(new NoOpCommand);
        }
        kSignal.notify_one();
    }
    {
        std::lock_guard<std::mutex> kLock(kMutex);
        bDone = true;
    }
    kSignal.notify_one();
    kLoader.join();
    const double dSeconds = std::chrono::duration<double>(Clock::now() - kStart).count();
    return g_iRan == iCommands ? dSeconds : -1.0;
}

constexpr int64_t kCommands = 1000000;

void RunLoaderQueue(benchmark::State& kState, int64_t iCommands, bool bRealSleep)
{
    SetLoaderSleepFunction(bRealSleep ? nullptr : &YieldSleep);
    for (auto _ : kState)
    {
        if (LoaderQueueHandOver(iCommands) < 0.0)
        {
            kState.SkipWithError("not every command ran");
            break;
        }
    }
    SetLoaderSleepFunction(nullptr);
    kState.SetItemsProcessed(kState.iterations() * iCommands);
}

void BM_LoaderQueue(benchmark::State& kState)
{
    RunLoaderQueue(kState, kCommands, false);
}
BENCHMARK(BM_LoaderQueue)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LoaderQueueRealSleeps(benchmark::State& kState)
{
    RunLoaderQueue(kState, 100000, true);
}
BENCHMARK(BM_LoaderQueueRealSleeps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_MutexDequeReference(benchmark::State& kState)
{
    for (auto _ : kState)
    {
        if (MutexDequeHandOver(kCommands) < 0.0)
        {
            kState.SkipWithError("not every command ran");
            break;
        }
    }
    kState.SetItemsProcessed(kState.iterations() * kCommands);
}
BENCHMARK(BM_MutexDequeReference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Both hand-overs in each iteration, in alternating order, so that the machine's load falls on both alike:
// "ratio" is the loader queue's wall time over the reference's (goal at most 2).
void BM_LoaderQueueAgainstReference(benchmark::State& kState)
{
    SetLoaderSleepFunction(&YieldSleep);
    double dLoader = 0.0;
    double dReference = 0.0;
    int64_t iIteration = 0;
    for (auto _ : kState)
    {
        const bool bReferenceFirst = (iIteration++ & 1) != 0;
        const double dFirst = bReferenceFirst ? MutexDequeHandOver(kCommands) : LoaderQueueHandOver(kCommands);
        const double dSecond = bReferenceFirst ? LoaderQueueHandOver(kCommands) : MutexDequeHandOver(kCommands);
        if (dFirst < 0.0 || dSecond < 0.0)
        {
            kState.SkipWithError("not every command ran");
            break;
        }
        dLoader += bReferenceFirst ? dSecond : dFirst;
        dReference += bReferenceFirst ? dFirst : dSecond;
    }
    SetLoaderSleepFunction(nullptr);
    kState.counters["ratio"] = dReference > 0.0 ? dLoader / dReference : 0.0;
    kState.SetItemsProcessed(kState.iterations() * kCommands * 2);
}
BENCHMARK(BM_LoaderQueueAgainstReference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);
} // namespace

BENCHMARK_MAIN();
