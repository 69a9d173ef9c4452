// NiEngineAllocator: the interface of the replaceable engine allocator, and the event codes of its callers.
//
// All engine memory goes through one allocator object held by NiMemoryManager. Every request carries an event
// code naming the front end that made it; together with "size known at free" it tells the allocator whether
// the block size will be handed back on free or has to be kept with the block. Sizes are 32-bit; a size of
// NI_MEM_SIZE_UNKNOWN on free means the caller does not know it. Allocate and Reallocate may raise the size
// and alignment they are given (in/out). Failure: a null result. Implementations must be thread-safe.
#pragma once

#include <cstdint>

enum NiMemEvent : uint32_t
{
    eMemClassNew = 1,         // class-level new: the size comes back with class-level delete
    eMemClassNewArray = 2,    // class-level new[]
    eMemClassDelete = 3,      // class-level delete (passes the size)
    eMemClassDeleteArray = 4, // class-level delete[] (size unknown)
    eMemAlloc = 5,            // NiEngineAlloc
    eMemAlignedAlloc = 7,     // NiEngineAlignedAlloc
    eMemAlignedRealloc = 8,   // aligned reallocation, treated like an aligned allocation
    eMemFree = 9,             // NiEngineFree (size unknown)
    eMemAlignedFree = 10,     // NiEngineAlignedFree (size unknown)
};

constexpr uint32_t NI_MEM_SIZE_UNKNOWN = 0xFFFFFFFFu;
// The alignment every plain front end asks for; other values are explicit alignment requests.
constexpr uint32_t NI_MEM_DEFAULT_ALIGNMENT = 4;

class NiEngineAllocator
{
public:
    virtual ~NiEngineAllocator();

    virtual void* Allocate(uint32_t& uiSize, uint32_t& uiAlignment, NiMemEvent eEvent, bool bSizeKnownAtFree,
                           const char* pcSourceFile, int iSourceLine, const char* pcFunction) = 0;
    virtual void Deallocate(void* pvMemory, NiMemEvent eEvent, uint32_t uiSizeInBytes) = 0;
    virtual void* Reallocate(void* pvMemory, uint32_t& uiSize, uint32_t& uiAlignment, NiMemEvent eEvent,
                             bool bSizeKnownAtFree, uint32_t uiOldSize, const char* pcSourceFile, int iSourceLine,
                             const char* pcFunction) = 0;
    virtual void Initialize() = 0;
    virtual void Shutdown() = 0;
};
