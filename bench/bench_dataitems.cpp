// The data items' hot paths against references doing the same work: a broadcast to 1, 8 and 64 observers
// against a plain loop of the same virtual calls, and the registry's get-or-create of 2,000 names (all present
// after the first pass) against a std::unordered_map from name to item.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "CAppDataRegistry.h"
#include "CAppScalarData.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"

namespace
{
constexpr int NAME_COUNT = 2000;

// Built as a namespace-scope object, so the engine is up before main runs the first benchmark and
// goes down after the last one. The library is registered before the startup, and the registry is
// emptied after the shutdown.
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

class CountingObserver : public CAppDataObserver
{
public:
    // Adds up the event numbers. Both benchmarks send event 1, so the sum equals the number of
    // notifications, which is what HeardAll compares with; another event number would break that
    // check.
    void OnNotify(int32_t iEvent, uint32_t, void*) override { m_iHeard += iEvent; }
    int64_t m_iHeard = 0;
};

std::vector<std::unique_ptr<CountingObserver>> MakeObservers(int iCount)
{
    // Held by pointer, so an observer keeps its address while the vector grows or is moved to the
    // caller; the item and the reference list store those addresses.
    std::vector<std::unique_ptr<CountingObserver>> kObservers;
    for (int i = 0; i < iCount; ++i)
        kObservers.push_back(std::make_unique<CountingObserver>());
    return kObservers;
}

bool HeardAll(benchmark::State& kState, const std::vector<std::unique_ptr<CountingObserver>>& kObservers)
{
    for (const auto& pkObserver : kObservers)
    {
        // Valid after the timing loop, when iterations() is the final count. One missed or doubled
        // call in the whole run makes the sum differ.
        if (pkObserver->m_iHeard != static_cast<int64_t>(kState.iterations()))
        {
            kState.SkipWithError("an observer missed a notification");
            return false;
        }
    }
    return true;
}

void BM_Notify(benchmark::State& kState)
{
    auto kObservers = MakeObservers(static_cast<int>(kState.range(0)));
    {
        // The inner block ends the item's life before the observers are read and long before they
        // are destroyed, so it never holds a pointer to a dead observer.
        CAppBoolData kItem(-1);
        for (auto& pkObserver : kObservers)
            kItem.AddObserver(pkObserver.get());
        for (auto _ : kState)
            kItem.Notify(1, 0, nullptr);
    }
    HeardAll(kState, kObservers);
}
BENCHMARK(BM_Notify)->Arg(1)->Arg(8)->Arg(64);

// The reference makes real virtual calls, as the broadcast does: g++ would otherwise guess the one observer
// class of this file and inline its body, leaving no call to compare with.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-devirtualize-speculatively")))
#endif
void BM_NotifyReferenceLoop(benchmark::State& kState)
{
    auto kObservers = MakeObservers(static_cast<int>(kState.range(0)));
    std::vector<CAppDataObserver*> kList;
    for (auto& pkObserver : kObservers)
        kList.push_back(pkObserver.get());
    for (auto _ : kState)
    {
        for (CAppDataObserver* pkObserver : kList)
            pkObserver->OnNotify(1, 0, nullptr);
        // Makes the compiler treat the observers' counters as read on each pass, so the additions
        // cannot be merged across iterations.
        benchmark::ClobberMemory();
    }
    HeardAll(kState, kObservers);
}
BENCHMARK(BM_NotifyReferenceLoop)->Arg(1)->Arg(8)->Arg(64);

const std::vector<std::string>& Names()
{
    // Built on the first call and shared by both lookup benchmarks, so they use the same strings
    // in the same order. Number 1 gives DID_BENCH_ITEM_7919; the largest factor, 1999 * 7919 =
    // 15,830,081, fits an int, and no two names are equal.
    static const std::vector<std::string> s_kNames = []
    {
        std::vector<std::string> kNames;
        for (int i = 0; i < NAME_COUNT; ++i)
            kNames.push_back("DID_BENCH_ITEM_" + std::to_string(i * 7919));
        return kNames;
    }();
    return s_kNames;
}

void BM_GetOrCreate(benchmark::State& kState)
{
    // Created and destroyed inside the run, so each run starts with no names and the count check
    // below sees this run's items alone.
    CreateDataRegistries();
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    for (auto _ : kState)
    {
        for (const std::string& kName : Names())
        {
            CAppDataItem* pkItem = pkRegistry->GetOrCreate(kName.c_str(), eINT);
            if (!pkItem)
            {
                kState.SkipWithError("GetOrCreate answered null");
                break;
            }
            benchmark::DoNotOptimize(pkItem);
        }
    }
    if (CAppDataNameMap::GetInstance()->GetCount() != NAME_COUNT)
        kState.SkipWithError("the registry does not hold every name once");
    DestroyDataRegistries();
    kState.SetItemsProcessed(kState.iterations() * NAME_COUNT);
}
BENCHMARK(BM_GetOrCreate);

void BM_GetOrCreateReferenceMap(benchmark::State& kState)
{
    std::unordered_map<std::string, std::unique_ptr<CAppDataItem>> kMap;
    for (auto _ : kState)
    {
        for (const std::string& kName : Names())
        {
            // operator[] inserts a null pointer for a new name, so one lookup serves both cases.
            // The map already counts the new entry when the item is made, hence size() - 1: the
            // first name gets 0, the last 1999.
            std::unique_ptr<CAppDataItem>& pkItem = kMap[kName];
            if (!pkItem)
                pkItem = std::make_unique<CAppIntData>(static_cast<int32_t>(kMap.size() - 1));
            benchmark::DoNotOptimize(pkItem.get());
        }
    }
    if (kMap.size() != NAME_COUNT)
        kState.SkipWithError("the map does not hold every name once");
    kState.SetItemsProcessed(kState.iterations() * NAME_COUNT);
}
BENCHMARK(BM_GetOrCreateReferenceMap);
} // namespace

BENCHMARK_MAIN();
