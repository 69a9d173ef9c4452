// NiHeapObject: the class-level memory operators every engine class inherits.
//
// new and new[] allocate through the engine allocator (NiMemoryManager) and throw std::bad_alloc when it has
// no memory or is not running; delete passes the object size back so that small objects need no size header.
// Over-aligned classes get aligned blocks. Placement new stays available. Any thread may allocate and free.
#pragma once

#include <cstddef>
#include <new>

class NiHeapObject
{
public:
    static void* operator new(size_t stSize);
    static void* operator new[](size_t stSize);
    static void operator delete(void* pvMemory, size_t stSize) noexcept;
    static void operator delete[](void* pvMemory) noexcept;

    static void* operator new(size_t stSize, std::align_val_t eAlignment);
    static void* operator new[](size_t stSize, std::align_val_t eAlignment);
    static void operator delete(void* pvMemory, std::align_val_t eAlignment) noexcept;
    static void operator delete[](void* pvMemory, std::align_val_t eAlignment) noexcept;

    static void* operator new(size_t, void* pvWhere) noexcept { return pvWhere; }
    static void operator delete(void*, void*) noexcept {}
};
