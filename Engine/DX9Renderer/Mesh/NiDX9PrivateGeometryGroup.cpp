/*
 * Creates one managed vertex buffer per stream on allocation and releases it, together with its
 * range record, on free. The packer's AllocateStream calls FreeRange, then AllocateRange, and
 * stores the result in the stream data, where FreeRange finds it the next time. GetInstance
 * returns the group constructed last until that group is destroyed.
 */
#include "NiDX9PrivateGeometryGroup.h"

#include <d3d9.h>

#include "NiDX9MeshStreamData.h"
#include "NiDX9VertexBufferPool.h"

NiDX9PrivateGeometryGroup* NiDX9PrivateGeometryGroup::ms_pkInstance = nullptr;

NiDX9PrivateGeometryGroup::NiDX9PrivateGeometryGroup(IDirect3DDevice9* pkDevice) : NiDX9GeometryGroupBase(pkDevice)
{
    ms_pkInstance = this;
}

NiDX9PrivateGeometryGroup::~NiDX9PrivateGeometryGroup()
{
    DetachMembers();
    // A group constructed later keeps its registration.
    if (ms_pkInstance == this)
        ms_pkInstance = nullptr;
}

NiDX9VertexBufferRange* NiDX9PrivateGeometryGroup::AllocateRange(NiDX9MeshStreamData* pkData, std::uint32_t uiStream)
{
    if (!pkData || !m_pkDevice)
        return nullptr;
    // Computed in 64 bits: 32 bytes times 134217728 vertices is 2^32, which would wrap to 0 in 32
    // bits.
    const std::uint64_t ulSize = std::uint64_t(pkData->GetStride(uiStream)) * pkData->m_uiVertexCount;
    pkData->m_uiBaseVertexIndex = 0;
    if (ulSize == 0 || ulSize > 0xFFFFFFFFu)
        return nullptr;
    const DWORD uiUsage =
        pkData->m_bSoftwareVP ? D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING : DWORD(D3DUSAGE_WRITEONLY);
    IDirect3DVertexBuffer9* pkVB = nullptr;
    if (FAILED(m_pkDevice->CreateVertexBuffer(std::uint32_t(ulSize), uiUsage, pkData->GetFVF(), D3DPOOL_MANAGED, &pkVB,
                                              nullptr)) ||
        !pkVB)
        return nullptr;
    NiDX9VertexBufferRange* pkRange = NiDX9VertexBufferRange::Allocate();
    pkRange->pkVertexBuffer = pkVB;
    pkRange->uiSize = std::uint32_t(ulSize);
    return pkRange;
}

void NiDX9PrivateGeometryGroup::FreeRange(NiDX9MeshStreamData* pkData, std::uint32_t uiStream)
{
    NiDX9VertexBufferRange* pkRange = pkData ? pkData->GetRange(uiStream) : nullptr;
    if (!pkRange)
        return;
    // Cleared before the release, so the stream data is not left pointing at a freed record.
    pkData->SetRange(uiStream, nullptr);
    if (pkRange->pkVertexBuffer)
        pkRange->pkVertexBuffer->Release();
    NiDX9VertexBufferRange::Free(pkRange);
}
