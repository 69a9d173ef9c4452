// The application framework's hot paths against references doing the same work: the table-driven fast
// normalisation of a million vectors against the exact one, and entering and leaving the global lock without
// contention against a bare std::recursive_mutex.
#include <benchmark/benchmark.h>

#include <cmath>
#include <mutex>
#include <random>
#include <vector>

#include "CAppGlobalLock.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiVector3.h"

namespace
{
constexpr size_t VECTOR_COUNT = 1000000;

struct EngineForBenchmarks
{
    EngineForBenchmarks()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
    }
    ~EngineForBenchmarks()
    {
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
    }
} s_kEngine;

const std::vector<NiVector3>& Vectors()
{
    static const std::vector<NiVector3> s_kVectors = []
    {
        std::mt19937 kRandom(38);
        std::uniform_real_distribution<float> kValue(-1000.0f, 1000.0f);
        std::vector<NiVector3> kVectors(VECTOR_COUNT);
        for (NiVector3& kV : kVectors)
            kV = NiVector3(kValue(kRandom), kValue(kRandom), kValue(kRandom));
        return kVectors;
    }();
    return s_kVectors;
}

// Fails the benchmark when a result is not of unit length within the fast table's precision.
bool AllUnit(benchmark::State& kState, const std::vector<NiVector3>& kVectors, float fTolerance)
{
    for (const NiVector3& kV : kVectors)
    {
        if (std::fabs(kV.Length() - 1.0f) > fTolerance)
        {
            kState.SkipWithError("a normalised vector is not of unit length");
            return false;
        }
    }
    return true;
}

void BM_UnitizeFast(benchmark::State& kState)
{
    std::vector<NiVector3> kWork;
    for (auto _ : kState)
    {
        kState.PauseTiming();
        kWork = Vectors();
        kState.ResumeTiming();
        for (NiVector3& kV : kWork)
            kV.UnitizeFast();
        benchmark::ClobberMemory();
    }
    if (AllUnit(kState, kWork, 1.0f / 64.0f))
        kState.SetItemsProcessed(static_cast<int64_t>(kState.iterations() * VECTOR_COUNT));
}
BENCHMARK(BM_UnitizeFast)->Unit(benchmark::kMillisecond);

// Reference: the exact normalisation (square root and division) over the same vectors.
void BM_UnitizeExactReference(benchmark::State& kState)
{
    std::vector<NiVector3> kWork;
    for (auto _ : kState)
    {
        kState.PauseTiming();
        kWork = Vectors();
        kState.ResumeTiming();
        for (NiVector3& kV : kWork)
            kV.Unitize();
        benchmark::ClobberMemory();
    }
    if (AllUnit(kState, kWork, 1e-5f))
        kState.SetItemsProcessed(static_cast<int64_t>(kState.iterations() * VECTOR_COUNT));
}
BENCHMARK(BM_UnitizeExactReference)->Unit(benchmark::kMillisecond);

void BM_GlobalLockUncontended(benchmark::State& kState)
{
    CAppGlobalLock& kLock = CAppGlobalLock::Get();
    for (auto _ : kState)
    {
        kLock.Enter();
        kLock.Enter();
        kLock.Leave();
        kLock.Leave();
    }
    if (kLock.GetDepth() != 0 || kLock.GetOwnerThreadID() != 0)
        kState.SkipWithError("the global lock was not left free");
    kState.SetItemsProcessed(static_cast<int64_t>(kState.iterations() * 2));
}
BENCHMARK(BM_GlobalLockUncontended);

// Reference: the same nesting on a bare re-entrant mutex.
void BM_RecursiveMutexReference(benchmark::State& kState)
{
    std::recursive_mutex kMutex;
    for (auto _ : kState)
    {
        kMutex.lock();
        kMutex.lock();
        kMutex.unlock();
        kMutex.unlock();
    }
    kState.SetItemsProcessed(static_cast<int64_t>(kState.iterations() * 2));
}
BENCHMARK(BM_RecursiveMutexReference);
} // namespace
