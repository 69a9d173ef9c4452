// NiDX9SharedGeometryGroup: packs the streams of many static objects into pooled managed vertex buffers, one pool
// per key (FVF, or stride | bit 31, plus bit 30 for software-processed streams). Streams of multi-stream geometry
// each get a buffer of their own so that all of them start at offset 0. Threads as NiDX9GeometryGroupBase.
#pragma once

#include <memory>
#include <unordered_map>

#include "NiDX9GeometryGroupBase.h"

class NiDX9VertexBufferPool;

class NiDX9SharedGeometryGroup : public NiDX9GeometryGroupBase
{
public:
    explicit NiDX9SharedGeometryGroup(IDirect3DDevice9* pkDevice);
    ~NiDX9SharedGeometryGroup() override;

    // Frees every pool (with its buffers).
    void ReleaseBuffers() override;
    NiDX9VertexBufferRange* AllocateRange(NiDX9MeshStreamData* pkData, std::uint32_t uiStream) override;
    void FreeRange(NiDX9MeshStreamData* pkData, std::uint32_t uiStream) override;

    // The key of a stream of the stream data (bit 30 here for software processing).
    static std::uint32_t ComputeKey(const NiDX9MeshStreamData* pkData, std::uint32_t uiStream, bool bShared);
    NiDX9VertexBufferPool* GetPool(std::uint32_t uiKey) const;

private:
    std::unordered_map<std::uint32_t, std::unique_ptr<NiDX9VertexBufferPool>> m_kPools;
};
