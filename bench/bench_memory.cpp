// Engine allocator against the C library's malloc/free on small blocks, on one thread and on eight. Blocks of
// up to 252 bytes come from the thread cache's inline fast path; NiEngineAlloc(253..256) needs 257..260 bytes
// with its size header and so goes to the aligned heap, also inline. HeapFloor is that heap block alone (the
// aligned heap's malloc and free with the size header and its padding): the floor of NiEngineAlloc(256).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <win32crt.h>

#include "NiEngineAlloc.h"
#include "NiEngineStartup.h"
#include "NiHeapObject.h"

namespace
{
// The engine runs for the whole benchmark program.
struct EngineForBenchmarks
{
    EngineForBenchmarks() { NiEngineStartup(); }
    ~EngineForBenchmarks() { NiEngineShutdown(); }
} s_kEngine;

constexpr int kBatch = 64;

struct EngineRaw
{
    static void* Alloc(size_t stSize) { return NiEngineAlloc(stSize); }
    static void Free(void* pvMemory, size_t) { NiEngineFree(pvMemory); }
};

// Class-level new/delete: the size comes back on delete, so no size header.
struct EngineClass
{
    static void* Alloc(size_t stSize) { return NiHeapObject::operator new(stSize); }
    static void Free(void* pvMemory, size_t stSize) { NiHeapObject::operator delete(pvMemory, stSize); }
};

// The heap block NiEngineAlloc must take above 252 bytes: 4 bytes of padding and the 4-byte size header in
// front, default heap alignment.
struct HeapFloor
{
    static void* Alloc(size_t stSize)
    {
        char* pcBase = static_cast<char*>(_aligned_malloc(stSize + 8, 16));
        if (!pcBase)
            return nullptr;
        const uint32_t uiTotal = uint32_t(stSize + 4);
        std::memcpy(pcBase + 4, &uiTotal, 4);
        return pcBase + 8;
    }
    static void Free(void* pvMemory, size_t) { _aligned_free(static_cast<char*>(pvMemory) - 8); }
};

struct CLibrary
{
    static void* Alloc(size_t stSize) { return std::malloc(stSize); }
    static void Free(void* pvMemory, size_t) { std::free(pvMemory); }
};

// Allocate a batch, touch it, free it in allocation order.
template <class Allocator> void BM_Batch(benchmark::State& kState)
{
    const size_t stSize = static_cast<size_t>(kState.range(0));
    void* apvBlocks[kBatch];
    for (auto _ : kState)
    {
        for (int i = 0; i < kBatch; i++)
        {
            apvBlocks[i] = Allocator::Alloc(stSize);
            if (!apvBlocks[i])
            {
                kState.SkipWithError("allocation failed");
                return;
            }
            *static_cast<char*>(apvBlocks[i]) = static_cast<char>(i);
        }
        benchmark::DoNotOptimize(apvBlocks);
        for (int i = 0; i < kBatch; i++)
            Allocator::Free(apvBlocks[i], stSize);
    }
    kState.SetItemsProcessed(kState.iterations() * kBatch);
}

// One allocation and its free, back to back.
template <class Allocator> void BM_Pair(benchmark::State& kState)
{
    const size_t stSize = static_cast<size_t>(kState.range(0));
    for (auto _ : kState)
    {
        void* pvBlock = Allocator::Alloc(stSize);
        if (!pvBlock)
        {
            kState.SkipWithError("allocation failed");
            return;
        }
        benchmark::DoNotOptimize(pvBlock);
        Allocator::Free(pvBlock, stSize);
    }
    kState.SetItemsProcessed(kState.iterations());
}

void Sizes(benchmark::internal::Benchmark* pkBenchmark)
{
    for (int iSize : {16, 64, 128, 256})
        pkBenchmark->Arg(iSize);
    pkBenchmark->Threads(1)->Threads(8)->UseRealTime();
}
} // namespace

BENCHMARK_TEMPLATE(BM_Batch, EngineRaw)->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_Batch, EngineClass)->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_Batch, CLibrary)->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_Pair, EngineRaw)->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_Pair, EngineClass)->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_Pair, CLibrary)->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_Batch, HeapFloor)->Arg(256)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Pair, HeapFloor)->Arg(256)->UseRealTime();
