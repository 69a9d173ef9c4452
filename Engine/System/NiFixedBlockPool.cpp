/*
 * Hands out equal-sized blocks from larger chunks and takes them back under one lock. Free blocks
 * form a list inside each chunk, linked by a block index in their first byte. Chunk records sit in
 * one array, while two parallel arrays keep the chunk addresses sorted with their record indices,
 * so a freed pointer finds its chunk by binary search. At most one completely free chunk is kept,
 * as the reserve. Initialize must come before the first allocation, and methods ending in Locked
 * expect the lock to be held.
 */
#include "NiFixedBlockPool.h"

#include <cstdlib>
#include <cstring>

#include "NiEngineLockGuard.h"
#include "windows.h"

namespace
{
constexpr uint32_t kChunkAlignment = 8;
}

NiFixedBlockPool::NiFixedBlockPool()
    : m_uiBlockSize(0), m_uiStride(0), m_uiPhase(0), m_ucBlocksPerChunk(0), m_pkChunks(nullptr), m_uiChunkCount(0),
      m_uiChunkCapacity(0), m_ppucSortedData(nullptr), m_puiSortedRecord(nullptr), m_iAllocChunk(-1), m_iFreeChunk(-1),
      m_iReserveChunk(-1), m_uiChunksWithFree(0)
{
}

NiFixedBlockPool::~NiFixedBlockPool()
{
    Shutdown();
}

uint8_t NiFixedBlockPool::BlocksPerChunkFor(uint32_t uiBlockSize)
{
    if (uiBlockSize == 0)
        return 0;
    uint32_t uiBlocks = TARGET_CHUNK_SIZE / uiBlockSize;
    // Block indices are kept in one byte.
    return static_cast<uint8_t>(uiBlocks > 255 ? 255 : uiBlocks);
}

// Strides are multiples of 8, and a size that leaves 4 over gets a phase of 4: size 12 gives
// stride 16 and blocks that start 4 past a multiple of 8. Call it only while the pool has no
// chunks, because Free and Shutdown reach existing chunks through these values.
void NiFixedBlockPool::Initialize(uint32_t uiBlockSize)
{
    NiEngineLockGuard kGuard(m_kLock);
    m_uiBlockSize = uiBlockSize;
    m_ucBlocksPerChunk = BlocksPerChunkFor(uiBlockSize);
    m_uiStride = (uiBlockSize + 7u) & ~7u;
    m_uiPhase = (uiBlockSize % 8u == 4u) ? 4u : 0u;
}

// Releases each chunk, so blocks still in use become invalid. The block size stays set, and the
// next Allocate starts again with a new chunk.
void NiFixedBlockPool::Shutdown()
{
    NiEngineLockGuard kGuard(m_kLock);
    for (uint32_t ui = 0; ui < m_uiChunkCount; ui++)
        _aligned_free(m_pkChunks[ui].m_pucData - m_uiPhase);
    std::free(m_pkChunks);
    std::free(m_ppucSortedData);
    std::free(m_puiSortedRecord);
    m_pkChunks = nullptr;
    m_ppucSortedData = nullptr;
    m_puiSortedRecord = nullptr;
    m_uiChunkCount = 0;
    m_uiChunkCapacity = 0;
    m_iAllocChunk = -1;
    m_iFreeChunk = -1;
    m_iReserveChunk = -1;
    m_uiChunksWithFree = 0;
}

void* NiFixedBlockPool::Allocate()
{
    NiEngineLockGuard kGuard(m_kLock);
    return AllocateLocked();
}

bool NiFixedBlockPool::Free(void* pvBlock)
{
    NiEngineLockGuard kGuard(m_kLock);
    return FreeLocked(pvBlock);
}

// One lock covers the batch. A result below uiCount means memory ran out; the blocks taken so far
// stay in ppvBlocks and belong to the caller.
uint32_t NiFixedBlockPool::AllocateBatch(void** ppvBlocks, uint32_t uiCount)
{
    NiEngineLockGuard kGuard(m_kLock);
    uint32_t uiTaken = 0;
    while (uiTaken < uiCount)
    {
        void* pvBlock = AllocateLocked();
        if (!pvBlock)
            break;
        ppvBlocks[uiTaken++] = pvBlock;
    }
    return uiTaken;
}

// Pointers that are not blocks of this pool are skipped without a report.
void NiFixedBlockPool::FreeBatch(void* const* ppvBlocks, uint32_t uiCount)
{
    NiEngineLockGuard kGuard(m_kLock);
    for (uint32_t ui = 0; ui < uiCount; ui++)
        FreeLocked(ppvBlocks[ui]);
}

void* NiFixedBlockPool::AllocateLocked()
{
    if (m_iAllocChunk >= 0 && m_pkChunks[m_iAllocChunk].m_ucFreeCount == 0)
        m_iAllocChunk = -1;

    // The reserve goes first, even when the current chunk has free blocks, and loses its role
    // because a block is about to leave it.
    if (m_iReserveChunk >= 0)
    {
        m_iAllocChunk = m_iReserveChunk;
        m_iReserveChunk = -1;
    }

    // First chunk in array order with a free block; skipped outright when every chunk is full.
    if (m_iAllocChunk < 0 && m_uiChunksWithFree > 0)
    {
        for (uint32_t ui = 0; ui < m_uiChunkCount; ui++)
        {
            if (m_pkChunks[ui].m_ucFreeCount > 0)
            {
                m_iAllocChunk = static_cast<int32_t>(ui);
                break;
            }
        }
    }

    if (m_iAllocChunk < 0)
    {
        m_iAllocChunk = CreateChunkLocked();
        if (m_iAllocChunk < 0)
            return nullptr;
        m_iFreeChunk = 0;
    }

    // The first byte of a free block names the next free one: with stride 16 and head 3, the block
    // at offset 48 is taken and its byte becomes the new head. The head means nothing once the
    // free count is 0.
    NiPoolChunk& kChunk = m_pkChunks[m_iAllocChunk];
    uint8_t* pucBlock = kChunk.m_pucData + static_cast<size_t>(kChunk.m_ucFirstFree) * m_uiStride;
    kChunk.m_ucFirstFree = *pucBlock;
    if (--kChunk.m_ucFreeCount == 0)
        m_uiChunksWithFree--;
    return pucBlock;
}

bool NiFixedBlockPool::FreeLocked(void* pvBlock)
{
    uint8_t* pucBlock = static_cast<uint8_t*>(pvBlock);
    // Null, foreign pointers and addresses between block starts yield -1, before anything is
    // written.
    int32_t iChunk = FindChunkLocked(pucBlock);
    if (iChunk < 0)
        return false;
    m_iFreeChunk = iChunk;

    // Pushes the block on the chunk's list: its first byte takes the old head, and its own index
    // (offset 48 / stride 16 = 3) becomes the head, to be taken next from this chunk.
    NiPoolChunk& kChunk = m_pkChunks[iChunk];
    *pucBlock = kChunk.m_ucFirstFree;
    kChunk.m_ucFirstFree = static_cast<uint8_t>((pucBlock - kChunk.m_pucData) / m_uiStride);
    if (kChunk.m_ucFreeCount++ == 0)
        m_uiChunksWithFree++;

    if (kChunk.m_ucFreeCount == m_ucBlocksPerChunk)
    {
        // Two completely free chunks: release one of them and keep the other in reserve.
        if (m_iReserveChunk >= 0 && m_iReserveChunk != m_iFreeChunk)
        {
            // Only the last record can be released, so the chunk to go must be there. With records
            // 0 to 3, reserve 1 and chunk 2 just emptied, record 3 moves to slot 1, the old
            // reserve is released from slot 3, and chunk 2 becomes the reserve.
            int32_t iLast = static_cast<int32_t>(m_uiChunkCount) - 1;
            if (m_iFreeChunk == iLast)
            {
                m_iFreeChunk = m_iReserveChunk;
            }
            else if (m_iReserveChunk != iLast)
            {
                // Move the reserve's record to the end, the last record into the reserve's place.
                NiPoolChunk kReserve = m_pkChunks[m_iReserveChunk];
                m_pkChunks[m_iReserveChunk] = m_pkChunks[iLast];
                m_pkChunks[iLast] = kReserve;
                m_puiSortedRecord[SortedPositionOf(m_pkChunks[m_iReserveChunk].m_pucData)] =
                    static_cast<uint32_t>(m_iReserveChunk);
                m_puiSortedRecord[SortedPositionOf(kReserve.m_pucData)] = static_cast<uint32_t>(iLast);
                if (m_iAllocChunk == iLast)
                    m_iAllocChunk = m_iReserveChunk;
            }
            ReleaseLastChunkLocked();
            m_iAllocChunk = m_iFreeChunk;
        }
        m_iReserveChunk = m_iFreeChunk;
    }
    return true;
}

int32_t NiFixedBlockPool::CreateChunkLocked()
{
    if (m_uiBlockSize == 0 || (m_uiChunkCount == m_uiChunkCapacity && !GrowArraysLocked()))
        return -1;

    size_t stBytes = static_cast<size_t>(m_ucBlocksPerChunk) * m_uiStride + m_uiPhase;
    uint8_t* pucMemory = static_cast<uint8_t*>(_aligned_malloc(stBytes, kChunkAlignment));
    if (!pucMemory)
        return -1;

    NiPoolChunk kChunk;
    kChunk.m_pucData = pucMemory + m_uiPhase;
    kChunk.m_ucFirstFree = 0;
    kChunk.m_ucFreeCount = m_ucBlocksPerChunk;
    // Links block i to i + 1. The last block holds the block count, at most 255, which still fits
    // the byte.
    for (uint32_t ui = 0; ui < m_ucBlocksPerChunk; ui++)
        kChunk.m_pucData[static_cast<size_t>(ui) * m_uiStride] = static_cast<uint8_t>(ui + 1);

    uint32_t uiRecord = m_uiChunkCount++;
    m_pkChunks[uiRecord] = kChunk;

    // Insert into the address order.
    uint32_t uiLow = 0;
    uint32_t uiHigh = uiRecord;
    while (uiLow < uiHigh)
    {
        uint32_t uiMid = (uiLow + uiHigh) / 2;
        if (m_ppucSortedData[uiMid] < kChunk.m_pucData)
            uiLow = uiMid + 1;
        else
            uiHigh = uiMid;
    }
    std::memmove(m_ppucSortedData + uiLow + 1, m_ppucSortedData + uiLow, (uiRecord - uiLow) * sizeof(uint8_t*));
    std::memmove(m_puiSortedRecord + uiLow + 1, m_puiSortedRecord + uiLow, (uiRecord - uiLow) * sizeof(uint32_t));
    m_ppucSortedData[uiLow] = kChunk.m_pucData;
    m_puiSortedRecord[uiLow] = uiRecord;

    m_uiChunksWithFree++;
    return static_cast<int32_t>(uiRecord);
}

void NiFixedBlockPool::ReleaseLastChunkLocked()
{
    uint32_t uiLast = m_uiChunkCount - 1;
    uint8_t* pucData = m_pkChunks[uiLast].m_pucData;
    if (m_pkChunks[uiLast].m_ucFreeCount > 0)
        m_uiChunksWithFree--;

    uint32_t uiPosition = SortedPositionOf(pucData);
    std::memmove(m_ppucSortedData + uiPosition, m_ppucSortedData + uiPosition + 1,
                 (uiLast - uiPosition) * sizeof(uint8_t*));
    std::memmove(m_puiSortedRecord + uiPosition, m_puiSortedRecord + uiPosition + 1,
                 (uiLast - uiPosition) * sizeof(uint32_t));

    _aligned_free(pucData - m_uiPhase);
    m_uiChunkCount = uiLast;
}

// Lower-bound search: the first position whose address is not below pucData. Callers pass the
// address of an existing chunk, so this is its exact position.
uint32_t NiFixedBlockPool::SortedPositionOf(const uint8_t* pucData) const
{
    uint32_t uiLow = 0;
    uint32_t uiHigh = m_uiChunkCount;
    while (uiLow < uiHigh)
    {
        uint32_t uiMid = (uiLow + uiHigh) / 2;
        if (m_ppucSortedData[uiMid] < pucData)
            uiLow = uiMid + 1;
        else
            uiHigh = uiMid;
    }
    return uiLow;
}

int32_t NiFixedBlockPool::FindChunkLocked(const uint8_t* pucBlock) const
{
    const size_t stChunkBytes = static_cast<size_t>(m_ucBlocksPerChunk) * m_uiStride;

    // Frees tend to follow each other within one chunk.
    if (m_iFreeChunk >= 0 && static_cast<uint32_t>(m_iFreeChunk) < m_uiChunkCount)
    {
        const uint8_t* pucData = m_pkChunks[m_iFreeChunk].m_pucData;
        // A pointer inside this chunk but off a block start fails at once, since no other chunk
        // can hold it: offset 40 with stride 16 leaves 8.
        if (pucBlock >= pucData && pucBlock < pucData + stChunkBytes)
            return (pucBlock - pucData) % m_uiStride == 0 ? m_iFreeChunk : -1;
    }

    // Last chunk starting at or below the block.
    uint32_t uiLow = 0;
    // With chunks at 1000, 5000 and 9000, block 5032 ends with uiLow 2, so position 1 is the
    // candidate. A uiLow of 0 means the block lies below every chunk.
    uint32_t uiHigh = m_uiChunkCount;
    while (uiLow < uiHigh)
    {
        uint32_t uiMid = (uiLow + uiHigh) / 2;
        if (m_ppucSortedData[uiMid] <= pucBlock)
            uiLow = uiMid + 1;
        else
            uiHigh = uiMid;
    }
    if (uiLow == 0)
        return -1;
    const uint8_t* pucData = m_ppucSortedData[uiLow - 1];
    if (pucBlock >= pucData + stChunkBytes || (pucBlock - pucData) % m_uiStride != 0)
        return -1;
    return static_cast<int32_t>(m_puiSortedRecord[uiLow - 1]);
}

bool NiFixedBlockPool::GrowArraysLocked()
{
    // Geometric growth: a pool with many chunks must not copy its records on every new chunk.
    uint32_t uiCapacity = m_uiChunkCapacity < 4 ? 4 : m_uiChunkCapacity * 2;
    // Each pointer is stored as soon as its realloc succeeds, because the old array may be gone.
    // The capacity rises last, so a failure partway keeps the old limit and the next call tries
    // again.
    NiPoolChunk* pkChunks = static_cast<NiPoolChunk*>(std::realloc(m_pkChunks, uiCapacity * sizeof(NiPoolChunk)));
    if (!pkChunks)
        return false;
    m_pkChunks = pkChunks;
    uint8_t** ppucSorted = static_cast<uint8_t**>(std::realloc(m_ppucSortedData, uiCapacity * sizeof(uint8_t*)));
    if (!ppucSorted)
        return false;
    m_ppucSortedData = ppucSorted;
    uint32_t* puiRecords = static_cast<uint32_t*>(std::realloc(m_puiSortedRecord, uiCapacity * sizeof(uint32_t)));
    if (!puiRecords)
        return false;
    m_puiSortedRecord = puiRecords;
    m_uiChunkCapacity = uiCapacity;
    return true;
}

uint32_t NiFixedBlockPool::GetChunkCount()
{
    NiEngineLockGuard kGuard(m_kLock);
    return m_uiChunkCount;
}

uint32_t NiFixedBlockPool::GetFreeBlockCount()
{
    NiEngineLockGuard kGuard(m_kLock);
    uint32_t uiFree = 0;
    for (uint32_t ui = 0; ui < m_uiChunkCount; ui++)
        uiFree += m_pkChunks[ui].m_ucFreeCount;
    return uiFree;
}

bool NiFixedBlockPool::HasReserveChunk()
{
    NiEngineLockGuard kGuard(m_kLock);
    return m_iReserveChunk >= 0;
}

// True for any block start of the pool, whether the block is in use or free.
bool NiFixedBlockPool::Contains(const void* pvBlock)
{
    NiEngineLockGuard kGuard(m_kLock);
    return FindChunkLocked(static_cast<const uint8_t*>(pvBlock)) >= 0;
}
