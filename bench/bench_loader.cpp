// The loader-thread command queue: a million no-op commands posted on one thread (each post under the global
// lock) and run by "LowBackground" turns on another, against a plain std::mutex + std::deque + condition variable
// doing the same hand-over. Wall time; items per second. The loader's sleeps are a yield in the main comparison
// and the real 1 ms sleeps in the last benchmark (fewer commands, the sleeps dominate).
#include <benchmark/benchmark.h>

#include <atomic>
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

void RunLoaderQueue(benchmark::State& kState, int64_t iCommands, bool bRealSleep)
{
    SetLoaderSleepFunction(bRealSleep ? nullptr : &YieldSleep);
    for (auto _ : kState)
    {
        g_iRan = 0;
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
        kLoader.join();
    }
    SetLoaderSleepFunction(nullptr);
    if (g_iRan != iCommands)
        kState.SkipWithError("not every command ran");
    kState.SetItemsProcessed(kState.iterations() * iCommands);
}

void BM_LoaderQueue(benchmark::State& kState)
{
    RunLoaderQueue(kState, 1000000, false);
}
BENCHMARK(BM_LoaderQueue)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_LoaderQueueRealSleeps(benchmark::State& kState)
{
    RunLoaderQueue(kState, 100000, true);
}
BENCHMARK(BM_LoaderQueueRealSleeps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Reference: the same hand-over through a mutex, a deque of owned commands and a condition variable.
void BM_MutexDequeReference(benchmark::State& kState)
{
    constexpr int64_t iCommands = 1000000;
    for (auto _ : kState)
    {
        g_iRan = 0;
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
    }
    if (g_iRan != iCommands)
        kState.SkipWithError("not every command ran");
    kState.SetItemsProcessed(kState.iterations() * iCommands);
}
BENCHMARK(BM_MutexDequeReference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
} // namespace

BENCHMARK_MAIN();
