/*
 * Routes the plain, array and nothrow forms of global new through one malloc wrapper, and the
 * matching deletes, sized ones included, through one free wrapper. The allocation wrapper reads
 * the flag and bumps the counter before malloc runs, so a failed request counts too. The accessors
 * at the end hand out references to both atomics, which a caller sets and resets itself.
 */
#include "BenchAllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> s_bCounting{false};
std::atomic<std::int64_t> s_iCounted{0};

void* CountedAllocate(std::size_t stSize)
{
    if (s_bCounting.load(std::memory_order_relaxed))
        s_iCounted.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the throwing forms would turn into std::bad_alloc, so an
    // empty request takes one byte.
    return std::malloc(stSize == 0 ? 1 : stSize);
}

// Out of line, so that the compiler does not pair a visible free with operator new at a call site.
[[gnu::noinline]] void CountedFree(void* pv)
{
    std::free(pv);
}
} // namespace

void* operator new(std::size_t stSize)
{
    if (void* pv = CountedAllocate(stSize))
        return pv;
    throw std::bad_alloc();
}
void* operator new[](std::size_t stSize)
{
    if (void* pv = CountedAllocate(stSize))
        return pv;
    throw std::bad_alloc();
}
void* operator new(std::size_t stSize, const std::nothrow_t&) noexcept
{
    return CountedAllocate(stSize);
}
void* operator new[](std::size_t stSize, const std::nothrow_t&) noexcept
{
    return CountedAllocate(stSize);
}
void operator delete(void* pv) noexcept
{
    CountedFree(pv);
}
void operator delete[](void* pv) noexcept
{
    CountedFree(pv);
}
void operator delete(void* pv, std::size_t) noexcept
{
    CountedFree(pv);
}
void operator delete[](void* pv, std::size_t) noexcept
{
    CountedFree(pv);
}
void operator delete(void* pv, const std::nothrow_t&) noexcept
{
    CountedFree(pv);
}
void operator delete[](void* pv, const std::nothrow_t&) noexcept
{
    CountedFree(pv);
}

std::atomic<bool>& BenchAllocationCounting()
{
    return s_bCounting;
}

std::atomic<std::int64_t>& BenchAllocations()
{
    return s_iCounted;
}
