/*
 * Places streams in vertex buffer pools that are created on first use and looked up by a key made
 * from the stream's format. AllocateRange picks the pool and turns the byte offset it gets into a
 * base vertex index; FreeRange finds the way back through the range's pooled buffer, without
 * computing the key again.
 */
#include "NiDX9SharedGeometryGroup.h"

#include "NiDX9MeshStreamData.h"
#include "NiDX9VertexBufferPool.h"

NiDX9SharedGeometryGroup::NiDX9SharedGeometryGroup(IDirect3DDevice9* pkDevice) : NiDX9GeometryGroupBase(pkDevice) {}

NiDX9SharedGeometryGroup::~NiDX9SharedGeometryGroup()
{
    // Must come first: m_kPools is destroyed right after this body, and the pools' buffers go with
    // it.
    DetachMembers();
}

std::uint32_t NiDX9SharedGeometryGroup::ComputeKey(const NiDX9MeshStreamData* pkData, std::uint32_t uiStream,
                                                   bool bShared)
{
    std::uint32_t uiKey = pkData->GetFVF();
    // Without an FVF the stride tells layouts apart: stride 24 gives 0x80000018, or 0xC0000018
    // with the software bit added below.
    if (uiKey == 0)
        uiKey = pkData->GetStride(uiStream) | 0x80000000u;
    if (bShared && pkData->m_bSoftwareVP)
        uiKey |= 0x40000000u;
    return uiKey;
}

NiDX9VertexBufferPool* NiDX9SharedGeometryGroup::GetPool(std::uint32_t uiKey) const
{
    auto kFound = m_kPools.find(uiKey);
    return kFound != m_kPools.end() ? kFound->second.get() : nullptr;
}

void NiDX9SharedGeometryGroup::ReleaseBuffers()
{
    m_kPools.clear();
}

NiDX9VertexBufferRange* NiDX9SharedGeometryGroup::AllocateRange(NiDX9MeshStreamData* pkData, std::uint32_t uiStream)
{
    if (!pkData)
        return nullptr;
    const std::uint32_t uiStride = pkData->GetStride(uiStream);
    const std::uint64_t ulSize = std::uint64_t(uiStride) * pkData->m_uiVertexCount;
    // A stream without bytes has no range (and base vertex 0) rather than a division by a zero stride.
    if (ulSize == 0 || ulSize > 0xFFFFFFFFu)
    {
        pkData->m_uiBaseVertexIndex = 0;
        return nullptr;
    }
    const std::uint32_t uiKey = ComputeKey(pkData, uiStream, true);
    std::unique_ptr<NiDX9VertexBufferPool>& spPool = m_kPools[uiKey];
    if (!spPool)
        spPool = std::make_unique<NiDX9VertexBufferPool>(m_pkDevice, uiKey, pkData->m_bSoftwareVP);
    NiDX9VertexBufferRange* pkRange = spPool->AllocateRange(std::uint32_t(ulSize), pkData->GetStreamCount() > 1);
    if (!pkRange)
        return nullptr;
    // Draws address whole vertices, so byte offset 640 with stride 32 becomes base vertex 20.
    pkData->m_uiBaseVertexIndex = pkRange->uiOffset / uiStride;
    return pkRange;
}

void NiDX9SharedGeometryGroup::FreeRange(NiDX9MeshStreamData* pkData, std::uint32_t uiStream)
{
    NiDX9VertexBufferRange* pkRange = pkData ? pkData->GetRange(uiStream) : nullptr;
    if (!pkRange)
        return;
    pkData->SetRange(uiStream, nullptr);
    NiDX9PooledVertexBuffer* pkBuffer = pkRange->pkPooledBuffer;
    if (pkBuffer && pkBuffer->m_pkPool)
        pkBuffer->m_pkPool->FreeRange(pkRange);
    else
        NiDX9VertexBufferRange::Free(pkRange);
}
