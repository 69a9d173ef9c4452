/*
 * Hands out space in dynamic vertex buffers for geometry that is packed again and again.
 * AllocateRange chooses a buffer by key or from the ring, lets
 * NiDX9StreamingVertexBuffer::Allocate pick the offset and lock flags, and records both in a range
 * that the packer then locks and fills. The group owns the range records and reuses them, so
 * freeing a range or releasing the buffers only detaches them. Added geometry is made volatile,
 * which makes the packer ask for new space on each pack.
 */
#include "NiDX9StreamingGeometryGroup.h"

#include <d3d9.h>

#include "NiDX9MeshStreamData.h"
#include "NiDX9SharedGeometryGroup.h"
#include "NiDX9VertexBufferPool.h"
#include "NiGeometryData.h"
#include "NiScreenTexture.h"

NiDX9StreamingGeometryGroup* NiDX9StreamingGeometryGroup::ms_pkInstance = nullptr;

NiDX9StreamingVertexBuffer::NiDX9StreamingVertexBuffer(IDirect3DDevice9* pkDevice, std::uint32_t uiFVF)
    : m_uiFVF(uiFVF), m_pkDevice(pkDevice)
{
    // The reference keeps the device alive until the destructor releases it, after the vertex
    // buffer.
    if (m_pkDevice)
        m_pkDevice->AddRef();
}

NiDX9StreamingVertexBuffer::~NiDX9StreamingVertexBuffer()
{
    if (m_pkVertexBuffer)
        m_pkVertexBuffer->Release();
    if (m_pkDevice)
        m_pkDevice->Release();
}

// Works in three steps: drop a buffer that is too small, create one if none is left, then place
// the block behind the previous one or back at the start. After a success the write offset is at
// most the capacity, so the subtraction in the space test cannot wrap.
bool NiDX9StreamingVertexBuffer::Allocate(std::uint32_t uiSize, bool bForceDiscard, bool bSoftware,
                                          std::uint32_t& uiOffset, std::uint32_t& uiLockFlags)
{
    if (m_uiCapacity < uiSize)
    {
        if (m_pkVertexBuffer)
            m_pkVertexBuffer->Release();
        m_pkVertexBuffer = nullptr;
        // Sizes that are not a multiple of 16 are rounded down to one and get 32 bytes more: 2050
        // becomes 2048 + 32 = 2080, while 2064 stays as it is. AllocateRange caps sizes at
        // 0x7FFFFFFF, so the addition cannot overflow.
        m_uiCapacity = (uiSize & 0xF) ? (uiSize & ~0xFu) + 32 : uiSize;
    }
    if (!m_pkVertexBuffer)
    {
        const DWORD uiUsage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY | (bSoftware ? D3DUSAGE_SOFTWAREPROCESSING : 0);
        if (!m_pkDevice || FAILED(m_pkDevice->CreateVertexBuffer(m_uiCapacity, uiUsage, m_uiFVF, D3DPOOL_DEFAULT,
                                                                 &m_pkVertexBuffer, nullptr)))
        {
            // With the pointer null and the capacity kept, the next call tries the creation again.
            m_pkVertexBuffer = nullptr;
            return false;
        }
        m_uiWriteOffset = 0;
    }
    // With capacity 2048 and write offset 1500, 548 bytes remain: a block of 500 goes to offset
    // 1500, but one of 600 starts over at 0 and leaves the write offset at 600.
    if (bForceDiscard || m_uiCapacity - m_uiWriteOffset < uiSize)
    {
        uiOffset = 0;
        m_uiWriteOffset = uiSize;
    }
    else
    {
        uiOffset = m_uiWriteOffset;
        m_uiWriteOffset += uiSize;
    }
    // DISCARD lets the driver supply fresh memory while earlier draws still read the old contents.
    // NOOVERWRITE promises that bytes already handed out stay untouched, which holds because the
    // offset only moves forward between discards.
    uiLockFlags = uiOffset == 0 ? D3DLOCK_DISCARD : D3DLOCK_NOOVERWRITE;
    return true;
}

NiDX9StreamingGeometryGroup::NiDX9StreamingGeometryGroup(IDirect3DDevice9* pkDevice) : NiDX9GeometryGroupBase(pkDevice)
{
    ms_pkInstance = this;
}

NiDX9StreamingGeometryGroup::~NiDX9StreamingGeometryGroup()
{
    // Members are detached first, because their stream data may still point at the range records
    // freed below.
    DetachMembers();
    ReleaseBuffers();
    for (auto& kEntry : m_kRanges)
        NiDX9VertexBufferRange::Free(kEntry.second);
    for (NiDX9VertexBufferRange* pkRange : m_kRingRanges)
        NiDX9VertexBufferRange::Free(pkRange);
    if (ms_pkInstance == this)
        ms_pkInstance = nullptr;
}

void NiDX9StreamingGeometryGroup::ReleaseBuffers()
{
    // Stream data may still point at the range records: they stay, without a buffer, until the group goes.
    for (auto& kEntry : m_kRanges)
    {
        kEntry.second->pkVertexBuffer = nullptr;
        kEntry.second->pkStreamBuffer = nullptr;
    }
    for (NiDX9VertexBufferRange* pkRange : m_kRingRanges)
    {
        // A ring slot's record stays null until the slot is first used.
        if (pkRange)
        {
            pkRange->pkVertexBuffer = nullptr;
            pkRange->pkStreamBuffer = nullptr;
        }
    }
    m_kBuffers.clear();
    m_kRingBuffers.clear();
    m_uiRingIndex = 0;
}

NiDX9StreamingVertexBuffer* NiDX9StreamingGeometryGroup::GetStreamingBuffer(std::uint32_t uiKey) const
{
    auto kFound = m_kBuffers.find(uiKey);
    return kFound != m_kBuffers.end() ? kFound->second.get() : nullptr;
}

bool NiDX9StreamingGeometryGroup::AddScreenTexture(NiScreenTexture* pkScreenTexture)
{
    // Read before the base call, so that it tells whether the texture arrived without renderer
    // data.
    const bool bNew = pkScreenTexture && !pkScreenTexture->GetRendererData();
    if (!NiDX9GeometryGroupBase::AddScreenTexture(pkScreenTexture))
        return false;
    // Packed at once on its next draw.
    if (bNew)
        pkScreenTexture->SetRevision(0xFFFFFFFFu);
    return true;
}

bool NiDX9StreamingGeometryGroup::AddGeometry(NiGeometryData* pkData, NiSkinInstance* pkSkinInstance,
                                              NiSkinPartition::Partition* pkPartition)
{
    if (!pkData)
        return false;
    // PrepareRange treats volatile data as needing a new range on every pack and then forces
    // PACK_ALL, so each pack writes complete vertices to the new place.
    pkData->SetConsistency(NiGeometryData::VOLATILE);
    if (!NiDX9GeometryGroupBase::AddGeometry(pkData, pkSkinInstance, pkPartition))
        return false;
    pkData->MarkAsChanged(NiGeometryData::DIRTY_MASK);
    return true;
}

NiDX9VertexBufferRange* NiDX9StreamingGeometryGroup::AllocateRange(NiDX9MeshStreamData* pkData, std::uint32_t uiStream)
{
    if (!pkData)
        return nullptr;
    const std::uint32_t uiStride = pkData->GetStride(uiStream);
    const std::uint64_t ulSize = std::uint64_t(uiStride) * pkData->m_uiVertexCount;
    pkData->m_uiBaseVertexIndex = 0;
    if (ulSize == 0 || ulSize > 0x7FFFFFFFu)
        return nullptr;
    const std::uint32_t uiSize = std::uint32_t(ulSize);
    std::uint32_t uiOffset = 0, uiLockFlags = 0;
    NiDX9StreamingVertexBuffer* pkBuffer = nullptr;
    NiDX9VertexBufferRange** ppkRange = nullptr;
    const std::uint32_t uiStreams = pkData->GetStreamCount();
    if (uiStreams <= 1)
    {
        // Passing false leaves bit 30 out of the key, so keys given to GetStreamingBuffer must not
        // carry it either.
        const std::uint32_t uiKey = NiDX9SharedGeometryGroup::ComputeKey(pkData, uiStream, false);
        std::unique_ptr<NiDX9StreamingVertexBuffer>& spBuffer = m_kBuffers[uiKey];
        if (!spBuffer)
            spBuffer = std::make_unique<NiDX9StreamingVertexBuffer>(m_pkDevice, pkData->GetFVF());
        pkBuffer = spBuffer.get();
        if (!pkBuffer->Allocate(uiSize, false, pkData->m_bSoftwareVP, uiOffset, uiLockFlags))
            return nullptr;
        // Looked up only after the buffer has found space, so a failed allocation leaves no null
        // entry for ReleaseBuffers to dereference.
        ppkRange = &m_kRanges[uiKey];
    }
    else
    {
        if (m_kRingBuffers.size() < uiStreams)
        {
            m_kRingBuffers.resize(uiStreams);
            m_kRingRanges.resize(uiStreams, nullptr);
        }
        // Each allocation takes the next slot: with a ring of two, two streams use slots 0 and 1,
        // and the following allocation wraps to 0.
        if (m_uiRingIndex >= m_kRingBuffers.size())
            m_uiRingIndex = 0;
        std::unique_ptr<NiDX9StreamingVertexBuffer>& spBuffer = m_kRingBuffers[m_uiRingIndex];
        if (!spBuffer)
            spBuffer = std::make_unique<NiDX9StreamingVertexBuffer>(m_pkDevice, 0);
        pkBuffer = spBuffer.get();
        // The forced discard always yields offset 0, so all streams of the object can share base
        // vertex 0.
        if (!pkBuffer->Allocate(uiSize, true, pkData->m_bSoftwareVP, uiOffset, uiLockFlags))
            return nullptr;
        ppkRange = &m_kRingRanges[m_uiRingIndex];
        ++m_uiRingIndex;
    }
    if (!*ppkRange)
        *ppkRange = NiDX9VertexBufferRange::Allocate();
    // One record serves every allocation from this key or ring slot and describes just the latest,
    // so its offset and lock flags have to be used before the next allocation overwrites them.
    NiDX9VertexBufferRange* pkRange = *ppkRange;
    pkRange->pkStreamBuffer = pkBuffer;
    pkRange->pkVertexBuffer = pkBuffer->GetVertexBuffer();
    pkRange->uiOffset = uiOffset;
    pkRange->uiSize = uiSize;
    pkRange->uiLockFlags = uiLockFlags;
    // Offset 1440 with stride 36 gives base vertex 40.
    if (uiStreams <= 1)
        pkData->m_uiBaseVertexIndex = uiOffset / uiStride;
    return pkRange;
}

void NiDX9StreamingGeometryGroup::FreeRange(NiDX9MeshStreamData* pkData, std::uint32_t uiStream)
{
    NiDX9VertexBufferRange* pkRange = pkData ? pkData->GetRange(uiStream) : nullptr;
    if (!pkRange)
        return;
    pkRange->pkVertexBuffer = nullptr;
    pkData->SetRange(uiStream, nullptr);
}

void NiDX9StreamingGeometryGroup::DeleteStreamData(NiDX9MeshStreamData* pkData)
{
    // The range records belong to the group.
    pkData->ClearRanges();
    NiDX9GeometryGroupBase::DeleteStreamData(pkData);
}
