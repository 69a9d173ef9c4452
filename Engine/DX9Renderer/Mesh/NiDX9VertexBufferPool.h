// NiDX9VertexBufferPool: the vertex buffers of one key (FVF, or stride with bit 31) in a shared geometry group,
// from which ranges for the streams of static geometry are carved.
//
// A pooled buffer hands out ranges from its high-water mark upwards; a freed range at the top lowers the mark at
// once, a hole only counts as free until the buffer empties, when the buffer is destroyed. Buffers with room above
// their mark sit on a free list sorted by that room. Range and pooled-buffer records come from process-wide free
// lists that grow 32 records at a time. No lock of its own: main thread, or loader threads under the renderer's
// locks.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

struct IDirect3DDevice9;
struct IDirect3DVertexBuffer9;
class NiDX9PooledVertexBuffer;
class NiDX9StreamingVertexBuffer;
class NiDX9VertexBufferPool;

// A range of a vertex buffer handed to one stream.
struct NiDX9VertexBufferRange
{
    std::uint32_t uiIndex = 0;                            // in the pooled buffer's range array
    NiDX9PooledVertexBuffer* pkPooledBuffer = nullptr;    // shared group
    NiDX9StreamingVertexBuffer* pkStreamBuffer = nullptr; // streaming group
    IDirect3DVertexBuffer9* pkVertexBuffer = nullptr;     // no reference
    std::uint32_t uiOffset = 0;
    std::uint32_t uiLockFlags = 0;
    std::uint32_t uiSize = 0;

    static NiDX9VertexBufferRange* Allocate();
    static void Free(NiDX9VertexBufferRange* pkRange);
    // Records on the free list and records handed out, for tests and leak checks.
    static std::uint32_t GetFreeCount();
    static std::uint32_t GetLiveCount();
};

class NiDX9PooledVertexBuffer
{
public:
    NiDX9VertexBufferPool* m_pkPool = nullptr;
    std::uint32_t m_uiIndex = 0;
    IDirect3DVertexBuffer9* m_pkVertexBuffer = nullptr; // one reference
    std::uint32_t m_uiSize = 0;
    std::uint32_t m_uiHighWaterMark = 0;
    std::uint32_t m_uiFreeAboveMark = 0;
    std::uint32_t m_uiTotalFree = 0;
    std::vector<NiDX9VertexBufferRange*> m_kRanges; // holes are null
    // Its place in the pool's free list, while it is on it.
    std::multimap<std::uint32_t, NiDX9PooledVertexBuffer*>::iterator m_kFreeEntry;
    bool m_bOnFreeList = false;

    static NiDX9PooledVertexBuffer* Allocate();
    static void Free(NiDX9PooledVertexBuffer* pkBuffer);
};

class NiDX9VertexBufferPool
{
public:
    static constexpr std::uint32_t MIN_BUFFER_SIZE = 65536;
    static constexpr std::uint32_t FREE_LIST_THRESHOLD = 128;

    // Keeps a reference to the device; a software pool creates its buffers for software processing.
    NiDX9VertexBufferPool(IDirect3DDevice9* pkDevice, std::uint32_t uiKey, bool bSoftware);
    ~NiDX9VertexBufferPool();
    NiDX9VertexBufferPool(const NiDX9VertexBufferPool&) = delete;
    NiDX9VertexBufferPool& operator=(const NiDX9VertexBufferPool&) = delete;

    // A range of uiSize bytes; with bForceNew in a buffer of its own, starting at offset 0. Null when a
    // vertex buffer cannot be created.
    NiDX9VertexBufferRange* AllocateRange(std::uint32_t uiSize, bool bForceNew);
    // Gives the range back (and the buffer, when that empties it). The range record returns to the free list.
    void FreeRange(NiDX9VertexBufferRange* pkRange);

    std::uint32_t GetKey() const { return m_uiKey; }
    std::uint32_t GetUsage() const { return m_uiUsage; }
    // Live buffers (holes in the array not counted) and the free list head.
    std::uint32_t GetBufferCount() const;
    NiDX9PooledVertexBuffer* GetFreeListHead() const
    {
        return m_kFreeList.empty() ? nullptr : m_kFreeList.begin()->second;
    }

private:
    void RemoveFromFreeList(NiDX9PooledVertexBuffer* pkBuffer);
    void InsertIntoFreeList(NiDX9PooledVertexBuffer* pkBuffer);

    std::uint32_t m_uiKey;
    std::uint32_t m_uiMinSize = MIN_BUFFER_SIZE;
    IDirect3DDevice9* m_pkDevice;
    std::uint32_t m_uiUsage;
    std::vector<NiDX9PooledVertexBuffer*> m_kBuffers; // holes are null
    // Buffers with room above their mark, by that room; equal rooms in insertion order, so the first buffer with
    // enough room is found by a lower bound instead of a walk.
    std::multimap<std::uint32_t, NiDX9PooledVertexBuffer*> m_kFreeList;
};
