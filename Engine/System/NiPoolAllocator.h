// NiPoolAllocator: the standard engine allocator.
//
// Blocks of up to 256 bytes with the default alignment come from the small-object pools (one pool per exact
// size); everything else, and every explicitly aligned request, comes from the run time's aligned heap.
// When the size of a block will not be handed back at free time (new[], NiEngineAlloc), 4 bytes in front of
// the caller's memory hold the block's total size (request + 4, little-endian u32): a 252-byte request still
// fits the 256-byte pool, a 253-byte one goes to the heap. Heap blocks with that header get 4 more bytes of
// padding in front so that the caller's memory stays 8-byte aligned.
// Initialize creates the one small-object pool, Shutdown frees it with every chunk. Thread-safe in between.
// The memory front ends take a fast path first (NiPoolAllocator.inl): while this allocator runs, a pooled block
// comes from or goes into the calling thread's cache, and a block just above the pools (up to a few kilobytes)
// comes from or goes to the heap, without a virtual call; everything else takes the full path.
// Failure: null results.
#pragma once

#include "NiEngineAllocator.h"

class NiSmallObjectPool;

class NiPoolAllocator : public NiEngineAllocator
{
public:
    static constexpr uint32_t MAX_POOLED_SIZE = 256;
    static constexpr uint32_t HEADER_SIZE = 4;
    // Heap blocks of default alignment get the platform's natural alignment.
    static constexpr uint32_t HEAP_ALIGNMENT = 16;
    // Heap blocks up to this total size (header included) take the front ends' fast path.
    static constexpr uint32_t MAX_FAST_HEAP_SIZE = 4096;

    NiPoolAllocator() = default;
    ~NiPoolAllocator() override;

    void* Allocate(uint32_t& uiSize, uint32_t& uiAlignment, NiMemEvent eEvent, bool bSizeKnownAtFree,
                   const char* pcSourceFile, int iSourceLine, const char* pcFunction) override;
    void Deallocate(void* pvMemory, NiMemEvent eEvent, uint32_t uiSizeInBytes) override;
    void* Reallocate(void* pvMemory, uint32_t& uiSize, uint32_t& uiAlignment, NiMemEvent eEvent, bool bSizeKnownAtFree,
                     uint32_t uiOldSize, const char* pcSourceFile, int iSourceLine, const char* pcFunction) override;
    void Initialize() override;
    void Shutdown() override;

    // The process's small-object pool, null outside Initialize..Shutdown (read-back for checks and tests).
    static NiSmallObjectPool* GetSmallObjectPool() { return ms_pkSmallObjectPool; }

    // The fast path, for the front ends: a block of uiSize bytes (plus the size header when bHeader) from the
    // calling thread's cache, or from the heap above MAX_POOLED_SIZE, when pkAllocator is the running pool
    // allocator; null when the full path has to run.
    static inline void* AllocateFast(const NiEngineAllocator* pkAllocator, uint32_t uiSize, bool bHeader);
    // Gives a block back into the calling thread's cache (uiSize as Deallocate takes it); false when the full path
    // has to run.
    static inline bool FreeFast(const NiEngineAllocator* pkAllocator, void* pvMemory, uint32_t uiSize);

private:
    static bool UsesHeader(uint32_t uiAlignment, NiMemEvent eEvent, bool bSizeKnownAtFree);
    static void FreeBlock(uint8_t* pucBlock, uint32_t uiTotalSize, bool bHeader);
    // A heap block of uiTotal bytes (header included when bHeader); with the header the layout is
    // [padding 4][size 4][caller's memory], so that the caller's memory keeps the heap's alignment.
    static inline void* AllocateHeap(uint32_t uiTotal, uint32_t uiHeapAlignment, bool bHeader);
    // Frees a heap block; pucBlock points at its size header when bHeader.
    static inline void FreeHeap(uint8_t* pucBlock, bool bHeader);
    static inline void WriteSizeHeader(uint8_t* pucHeader, uint32_t uiTotal);

    static NiSmallObjectPool* ms_pkSmallObjectPool;
    static const NiEngineAllocator* ms_pkRunning; // the pool allocator between Initialize and Shutdown
};
