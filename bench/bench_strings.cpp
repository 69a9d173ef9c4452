// Interning a corpus of 50,000 generated names in the global string table, against std::unordered_set.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "NiEngineStartup.h"
#include "NiGlobalStringTable.h"
#include "NiInternedString.h"

namespace
{
// Compares interning a fixed corpus of names with inserting and finding the same names in a
// standard hash set, and times the copy of one handle. A namespace-scope object starts the engine
// and creates the string table before main runs, then takes them down in reverse order at exit.
// The corpus is built once on first use and shared, so both containers see identical texts in
// identical order.
struct StringEngineForBenchmarks
{
    StringEngineForBenchmarks()
    {
        NiEngineStartup();
        NiGlobalStringTable::Create();
    }
    ~StringEngineForBenchmarks()
    {
        NiGlobalStringTable::Destroy();
        NiEngineShutdown();
    }
} s_kStringEngine;

// Names shaped like the engine's: node, bone and texture names with numbers.
const std::vector<std::string>& Corpus()
{
    static const std::vector<std::string> s_kCorpus = []
    {
        const char* apcStems[] = {"Bip01 ",  "Scene Root", "Dummy",      "textures\\char\\", "NiNode",
                                  "fx_sea_", "Bone_",      "ship_hull_", "ui_icon_",         "Object"};
        std::vector<std::string> kNames;
        kNames.reserve(50000);
        // 7919 is invertible modulo the prime 100003, so all 50,000 numbers differ and no name
        // repeats. For i = 13 the stem is the fourth and the number 102947 - 100003 = 2944.
        for (int i = 0; i < 50000; i++)
            kNames.push_back(std::string(apcStems[i % 10]) + std::to_string(i * 7919 % 100003) + ".dds");
        return kNames;
    }();
    return s_kCorpus;
}

// Intern every name (new entries), look every name up again (existing entries), release everything.
void BM_InternCorpus(benchmark::State& kState)
{
    const std::vector<std::string>& kCorpus = Corpus();
    std::vector<NiInternedString> kHandles;
    // clear() keeps the capacity, so no round spends time growing the vector.
    kHandles.reserve(kCorpus.size());
    for (auto _ : kState)
    {
        for (const std::string& kName : kCorpus)
            kHandles.emplace_back(kName.c_str());
        // kHandles still holds every name, so these temporaries find existing entries and release
        // only their own reference.
        for (const std::string& kName : kCorpus)
            benchmark::DoNotOptimize(NiInternedString(kName.c_str()));
        if (kHandles.empty() || !kHandles.front().Exists() || kHandles.front() != NiInternedString(kCorpus[0].c_str()))
        {
            kState.SkipWithError("equal texts did not intern to one handle");
            return;
        }
        // Releasing the handles belongs to the timed round.
        kHandles.clear();
    }
    kState.SetItemsProcessed(kState.iterations() * kCorpus.size() * 2);
}

void BM_UnorderedSetCorpus(benchmark::State& kState)
{
    const std::vector<std::string>& kCorpus = Corpus();
    for (auto _ : kState)
    {
        // Built and destroyed inside the loop, so growth, string copies and freeing are timed, as
        // the release is for the handles.
        std::unordered_set<std::string> kSet;
        for (const std::string& kName : kCorpus)
            kSet.insert(kName);
        for (const std::string& kName : kCorpus)
            benchmark::DoNotOptimize(kSet.find(kName));
    }
    kState.SetItemsProcessed(kState.iterations() * kCorpus.size() * 2);
}

// Copying a handle: an interlocked increment and decrement.
void BM_CopyHandle(benchmark::State& kState)
{
    // Stays alive through the loop, so destroying the copy is never the last release of the text.
    NiInternedString kName("Scene Root");
    for (auto _ : kState)
    {
        NiInternedString kCopy(kName);
        benchmark::DoNotOptimize(kCopy);
    }
}
} // namespace

BENCHMARK(BM_InternCorpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnorderedSetCorpus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyHandle);
