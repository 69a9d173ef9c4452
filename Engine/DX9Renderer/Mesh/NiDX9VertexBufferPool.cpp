/*
 * Serves range requests by best fit: AllocateRange picks the listed buffer with the least
 * sufficient room, or creates one, and cuts the range at its high-water mark. FreeRange gives the
 * bytes back and releases a buffer once its last range is gone. The mark, the room above it and
 * the total free bytes have to change together. The free list is keyed by a copy of the room, so a
 * buffer whose room changes must be taken off and inserted again.
 */
#include "NiDX9VertexBufferPool.h"

#include <memory>

#include <d3d9.h>

namespace
{
// Records come from blocks of 32 and go back to a free list; blocks are freed once no record is in use.
template <class T> class RecordFreeList
{
public:
    // Reuses the most recently freed record first. The first request creates a block and leaves 31
    // records free; a 33rd live record brings in a second block.
    T* Allocate()
    {
        if (m_kFree.empty())
        {
            m_kBlocks.push_back(std::make_unique<T[]>(BLOCK));
            T* pkBlock = m_kBlocks.back().get();
            // Pushed from last to first, so that record 0 ends up at the back and is handed out
            // first.
            for (std::uint32_t ui = BLOCK; ui-- > 0;)
                m_kFree.push_back(&pkBlock[ui]);
        }
        T* pkRecord = m_kFree.back();
        m_kFree.pop_back();
        *pkRecord = T{};
        ++m_uiLive;
        return pkRecord;
    }
    void Free(T* pkRecord)
    {
        if (!pkRecord)
            return;
        *pkRecord = T{};
        m_kFree.push_back(pkRecord);
        if (--m_uiLive == 0)
        {
            // With no live record left, the list holds only pointers into the blocks, so both must
            // be emptied together. A pointer kept to a freed record dangles from here on.
            m_kFree.clear();
            m_kBlocks.clear();
        }
    }
    std::uint32_t GetFreeCount() const { return std::uint32_t(m_kFree.size()); }
    std::uint32_t GetLiveCount() const { return m_uiLive; }

private:
    static constexpr std::uint32_t BLOCK = 32;
    std::vector<std::unique_ptr<T[]>> m_kBlocks;
    std::vector<T*> m_kFree;
    std::uint32_t m_uiLive = 0;
};

RecordFreeList<NiDX9VertexBufferRange>& Ranges()
{
    static RecordFreeList<NiDX9VertexBufferRange> s_kList;
    return s_kList;
}

RecordFreeList<NiDX9PooledVertexBuffer>& PooledBuffers()
{
    static RecordFreeList<NiDX9PooledVertexBuffer> s_kList;
    return s_kList;
}

// Returns the index used: {A, null, C} gives 1, a full array of three gives 3. Entries never move,
// so an index stored in a record stays valid until its slot is cleared.
template <class T> std::uint32_t PlaceInFirstHole(std::vector<T*>& kArray, T* pkEntry)
{
    for (std::uint32_t ui = 0; ui < kArray.size(); ++ui)
    {
        if (!kArray[ui])
        {
            kArray[ui] = pkEntry;
            return ui;
        }
    }
    kArray.push_back(pkEntry);
    return std::uint32_t(kArray.size() - 1);
}
} // namespace

NiDX9VertexBufferRange* NiDX9VertexBufferRange::Allocate()
{
    return Ranges().Allocate();
}

void NiDX9VertexBufferRange::Free(NiDX9VertexBufferRange* pkRange)
{
    Ranges().Free(pkRange);
}

std::uint32_t NiDX9VertexBufferRange::GetFreeCount()
{
    return Ranges().GetFreeCount();
}

std::uint32_t NiDX9VertexBufferRange::GetLiveCount()
{
    return Ranges().GetLiveCount();
}

NiDX9PooledVertexBuffer* NiDX9PooledVertexBuffer::Allocate()
{
    return PooledBuffers().Allocate();
}

void NiDX9PooledVertexBuffer::Free(NiDX9PooledVertexBuffer* pkBuffer)
{
    PooledBuffers().Free(pkBuffer);
}

NiDX9VertexBufferPool::NiDX9VertexBufferPool(IDirect3DDevice9* pkDevice, std::uint32_t uiKey, bool bSoftware)
    : m_uiKey(uiKey), m_pkDevice(pkDevice),
      m_uiUsage(bSoftware ? D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING : D3DUSAGE_WRITEONLY)
{
    if (m_pkDevice)
        m_pkDevice->AddRef();
}

NiDX9VertexBufferPool::~NiDX9VertexBufferPool()
{
    for (NiDX9PooledVertexBuffer* pkBuffer : m_kBuffers)
    {
        if (!pkBuffer)
            continue;
        for (NiDX9VertexBufferRange* pkRange : pkBuffer->m_kRanges)
        {
            // A stream data still pointing here keeps a dangling range no longer: its group frees ranges first.
            if (pkRange)
                NiDX9VertexBufferRange::Free(pkRange);
        }
        if (pkBuffer->m_pkVertexBuffer)
            pkBuffer->m_pkVertexBuffer->Release();
        // Comes last, because Free resets the record, and with it the range array and buffer
        // pointer read above.
        NiDX9PooledVertexBuffer::Free(pkBuffer);
    }
    if (m_pkDevice)
        m_pkDevice->Release();
}

std::uint32_t NiDX9VertexBufferPool::GetBufferCount() const
{
    std::uint32_t uiCount = 0;
    for (const NiDX9PooledVertexBuffer* pkBuffer : m_kBuffers)
        uiCount += pkBuffer ? 1 : 0;
    return uiCount;
}

// The stored iterator is valid only while the flag is set, hence the early return. Erasing by
// iterator removes exactly this buffer, even among others with equal room.
void NiDX9VertexBufferPool::RemoveFromFreeList(NiDX9PooledVertexBuffer* pkBuffer)
{
    if (!pkBuffer->m_bOnFreeList)
        return;
    m_kFreeList.erase(pkBuffer->m_kFreeEntry);
    pkBuffer->m_bOnFreeList = false;
}

// The buffer must be off the list: a second insert would overwrite the iterator and leave the
// older entry behind with no way to erase it.
void NiDX9VertexBufferPool::InsertIntoFreeList(NiDX9PooledVertexBuffer* pkBuffer)
{
    // After every buffer with no more room, before the first with more (a multimap inserts at the upper bound).
    pkBuffer->m_kFreeEntry = m_kFreeList.emplace(pkBuffer->m_uiFreeAboveMark, pkBuffer);
    pkBuffer->m_bOnFreeList = true;
}

NiDX9VertexBufferRange* NiDX9VertexBufferPool::AllocateRange(std::uint32_t uiSize, bool bForceNew)
{
    if (uiSize == 0 || !m_pkDevice)
        return nullptr;
    NiDX9PooledVertexBuffer* pkBuffer = nullptr;
    if (!bForceNew)
    {
        // The smallest room that suffices: with rooms of 200, 1000 and 5000, a request for 600
        // takes the buffer with 1000 and leaves it 400.
        auto kFound = m_kFreeList.lower_bound(uiSize);
        if (kFound != m_kFreeList.end())
        {
            pkBuffer = kFound->second;
            RemoveFromFreeList(pkBuffer);
        }
    }
    if (!pkBuffer)
    {
        const std::uint32_t uiBufferSize = uiSize > m_uiMinSize ? uiSize : m_uiMinSize;
        IDirect3DVertexBuffer9* pkVB = nullptr;
        // Creation comes before any record is taken, so a failure returns with the pool unchanged.
        if (FAILED(m_pkDevice->CreateVertexBuffer(uiBufferSize, m_uiUsage, m_uiKey, D3DPOOL_MANAGED, &pkVB, nullptr)) ||
            !pkVB)
            return nullptr;
        pkBuffer = NiDX9PooledVertexBuffer::Allocate();
        pkBuffer->m_pkPool = this;
        pkBuffer->m_pkVertexBuffer = pkVB;
        pkBuffer->m_uiSize = uiBufferSize;
        pkBuffer->m_uiFreeAboveMark = pkBuffer->m_uiTotalFree = uiBufferSize;
        pkBuffer->m_uiIndex = PlaceInFirstHole(m_kBuffers, pkBuffer);
    }
    NiDX9VertexBufferRange* pkRange = NiDX9VertexBufferRange::Allocate();
    pkRange->pkPooledBuffer = pkBuffer;
    pkRange->pkVertexBuffer = pkBuffer->m_pkVertexBuffer;
    // Ranges are cut end to end: in a new buffer of 65536 bytes a first range of 1000 gets offset
    // 0, the next starts at 1000, and the room falls to 64536.
    pkRange->uiOffset = pkBuffer->m_uiHighWaterMark;
    pkRange->uiSize = uiSize;
    pkBuffer->m_uiHighWaterMark += uiSize;
    pkBuffer->m_uiFreeAboveMark -= uiSize;
    pkBuffer->m_uiTotalFree -= uiSize;
    pkRange->uiIndex = PlaceInFirstHole(pkBuffer->m_kRanges, pkRange);
    // A buffer left with 128 bytes or less stays off the list, so later requests don't find it
    // until a range at its top is freed.
    if (pkBuffer->m_uiFreeAboveMark > FREE_LIST_THRESHOLD)
        InsertIntoFreeList(pkBuffer);
    return pkRange;
}

void NiDX9VertexBufferPool::FreeRange(NiDX9VertexBufferRange* pkRange)
{
    // A range is accepted only if it belongs to this pool and still occupies its own slot;
    // otherwise nothing changes.
    NiDX9PooledVertexBuffer* pkBuffer = pkRange ? pkRange->pkPooledBuffer : nullptr;
    if (!pkBuffer || pkBuffer->m_pkPool != this || pkRange->uiIndex >= pkBuffer->m_kRanges.size() ||
        pkBuffer->m_kRanges[pkRange->uiIndex] != pkRange)
        return;
    const std::uint32_t uiFreeBefore = pkBuffer->m_uiFreeAboveMark;
    pkBuffer->m_kRanges[pkRange->uiIndex] = nullptr;
    // Only the topmost range can lower the mark. With ranges ending at 100, 300 and 400, freeing
    // the second leaves the mark at 400; freeing the third then drops it to 100, which recovers
    // the hole as well.
    if (pkRange->uiOffset + pkRange->uiSize == pkBuffer->m_uiHighWaterMark)
    {
        std::uint32_t uiMark = 0;
        for (const NiDX9VertexBufferRange* pkOther : pkBuffer->m_kRanges)
        {
            if (pkOther && pkOther->uiOffset + pkOther->uiSize > uiMark)
                uiMark = pkOther->uiOffset + pkOther->uiSize;
        }
        pkBuffer->m_uiHighWaterMark = uiMark;
    }
    pkBuffer->m_uiTotalFree += pkRange->uiSize;
    pkBuffer->m_uiFreeAboveMark = pkBuffer->m_uiSize - pkBuffer->m_uiHighWaterMark;
    NiDX9VertexBufferRange::Free(pkRange);
    // An unchanged room means a hole below a live range: the list entry still has the right key
    // and the buffer cannot be empty.
    if (pkBuffer->m_uiFreeAboveMark == uiFreeBefore)
        return;

    RemoveFromFreeList(pkBuffer);
    if (pkBuffer->m_uiTotalFree == pkBuffer->m_uiSize)
    {
        // The slot is cleared rather than erased, which keeps the indices of the other buffers
        // right.
        m_kBuffers[pkBuffer->m_uiIndex] = nullptr;
        if (pkBuffer->m_pkVertexBuffer)
            pkBuffer->m_pkVertexBuffer->Release();
        NiDX9PooledVertexBuffer::Free(pkBuffer);
        return;
    }
    InsertIntoFreeList(pkBuffer);
}
