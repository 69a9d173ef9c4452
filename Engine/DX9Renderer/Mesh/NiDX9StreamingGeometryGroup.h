// NiDX9StreamingGeometryGroup: geometry rewritten every frame, served from dynamic vertex buffers in the default
// pool. A single-stream object appends to the streaming buffer of its key with NOOVERWRITE and restarts at offset
// 0 with DISCARD when the buffer is full; multi-stream objects take a buffer each from a ring, always discarding.
// Objects added here become volatile. The buffers do not survive a device reset: ReleaseBuffers drops them. One
// instance exists at a time (the registry's kind 2). Threads as NiDX9GeometryGroupBase.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "NiDX9GeometryGroupBase.h"

struct IDirect3DVertexBuffer9;

// A dynamic vertex buffer written front to back.
class NiDX9StreamingVertexBuffer
{
public:
    static constexpr std::uint32_t INITIAL_CAPACITY = 2048;

    NiDX9StreamingVertexBuffer(IDirect3DDevice9* pkDevice, std::uint32_t uiFVF);
    ~NiDX9StreamingVertexBuffer();
    NiDX9StreamingVertexBuffer(const NiDX9StreamingVertexBuffer&) = delete;
    NiDX9StreamingVertexBuffer& operator=(const NiDX9StreamingVertexBuffer&) = delete;

    // Space for uiSize bytes: the offset and the lock flags (DISCARD at offset 0, else NOOVERWRITE); grows the
    // buffer when it is smaller than uiSize. False when the buffer cannot be created.
    bool Allocate(std::uint32_t uiSize, bool bForceDiscard, bool bSoftware, std::uint32_t& uiOffset,
                  std::uint32_t& uiLockFlags);

    std::uint32_t GetCapacity() const { return m_uiCapacity; }
    std::uint32_t GetWriteOffset() const { return m_uiWriteOffset; }
    IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_pkVertexBuffer; }

private:
    std::uint32_t m_uiFVF;
    std::uint32_t m_uiCapacity = INITIAL_CAPACITY;
    IDirect3DDevice9* m_pkDevice;
    IDirect3DVertexBuffer9* m_pkVertexBuffer = nullptr;
    std::uint32_t m_uiWriteOffset = 0;
};

class NiDX9StreamingGeometryGroup : public NiDX9GeometryGroupBase
{
public:
    explicit NiDX9StreamingGeometryGroup(IDirect3DDevice9* pkDevice);
    ~NiDX9StreamingGeometryGroup() override;

    // Releases every streaming buffer; the range records lose their buffers and stay for reuse.
    void ReleaseBuffers() override;
    // Added objects become volatile and are packed in full at once.
    bool AddScreenTexture(NiScreenTexture* pkScreenTexture) override;
    bool AddGeometry(NiGeometryData* pkData, NiSkinInstance* pkSkinInstance,
                     NiSkinPartition::Partition* pkPartition) override;
    NiDX9VertexBufferRange* AllocateRange(NiDX9MeshStreamData* pkData, std::uint32_t uiStream) override;
    // Only forgets the buffer: the range records stay with the group for reuse.
    void FreeRange(NiDX9MeshStreamData* pkData, std::uint32_t uiStream) override;
    bool IsDynamic() const override { return true; }

    NiDX9StreamingVertexBuffer* GetStreamingBuffer(std::uint32_t uiKey) const;
    static NiDX9StreamingGeometryGroup* GetInstance() { return ms_pkInstance; }

protected:
    void DeleteStreamData(NiDX9MeshStreamData* pkData) override;

private:
    std::unordered_map<std::uint32_t, std::unique_ptr<NiDX9StreamingVertexBuffer>> m_kBuffers;
    std::unordered_map<std::uint32_t, NiDX9VertexBufferRange*> m_kRanges;
    std::vector<std::unique_ptr<NiDX9StreamingVertexBuffer>> m_kRingBuffers;
    std::vector<NiDX9VertexBufferRange*> m_kRingRanges;
    std::uint32_t m_uiRingIndex = 0;

    static NiDX9StreamingGeometryGroup* ms_pkInstance;
};
