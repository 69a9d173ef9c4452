// A counting replacement of the global operator new and delete for the benchmarks that count heap allocations:
// while BenchAllocationCounting() is on, every operator new adds one to BenchAllocations(). A benchmark that uses it
// links BenchAllocationCounter.cpp (bench/CMakeLists.txt). Any thread; the counter is atomic.
#pragma once

#include <atomic>
#include <cstdint>

std::atomic<bool>& BenchAllocationCounting();
std::atomic<std::int64_t>& BenchAllocations();
