// NiDX9GeometryGroupBase: a geometry group decides where the vertex streams of its packed objects (geometry
// data, skin partitions, screen textures) live. The shared group suballocates pooled managed buffers, the private
// group gives each stream a managed buffer of its own, the streaming group appends to dynamic buffers.
//
// Adding an object creates its mesh stream data and counts it (interlocked: loader threads precache under the
// renderer's locks); removing it frees its ranges and deletes the stream data. The group holds one reference to
// the device.
#pragma once

#include <atomic>
#include <cstdint>
#include <unordered_set>

#include "NiGeometryGroup.h"
#include "NiSkinPartition.h"

struct IDirect3DDevice9;
class NiDX9MeshStreamData;
class NiGeometryData;
class NiScreenTexture;
class NiSkinInstance;
struct NiDX9VertexBufferRange;

class NiDX9GeometryGroupBase : public NiGeometryGroup
{
public:
    explicit NiDX9GeometryGroupBase(IDirect3DDevice9* pkDevice);
    ~NiDX9GeometryGroupBase() override;
    NiDX9GeometryGroupBase(const NiDX9GeometryGroupBase&) = delete;
    NiDX9GeometryGroupBase& operator=(const NiDX9GeometryGroupBase&) = delete;

    // Releases the vertex buffers the group keeps for reuse (emptied shared pools, streaming buffers).
    virtual void ReleaseBuffers() {}
    // Each creates the object's mesh stream data when it has none and counts the object; false when the stream
    // data cannot be made.
    virtual bool AddScreenTexture(NiScreenTexture* pkScreenTexture);
    virtual bool AddGeometry(NiGeometryData* pkData, NiSkinInstance* pkSkinInstance,
                             NiSkinPartition::Partition* pkPartition);
    // Each frees the object's ranges, deletes its stream data and clears the object's pointer to it.
    virtual void RemoveScreenTexture(NiScreenTexture* pkScreenTexture);
    virtual void RemovePartition(NiSkinPartition::Partition* pkPartition);
    virtual void RemoveGeometry(NiGeometryData* pkData);
    // A range for stream uiStream of the stream data (stored in its stream slot by the caller), or null.
    virtual NiDX9VertexBufferRange* AllocateRange(NiDX9MeshStreamData* pkData, std::uint32_t uiStream) = 0;
    // Gives the range of the stream back and clears the stream slot.
    virtual void FreeRange(NiDX9MeshStreamData* pkData, std::uint32_t uiStream) = 0;
    virtual bool IsDynamic() const { return false; }

    std::uint32_t GetObjectCount() const { return m_uiObjectCount.load(); }
    IDirect3DDevice9* GetDevice() const { return m_pkDevice; }

    // The packed vertex flags of a geometry data: colours, normals, binormals and tangents, texture sets (at most
    // the texture stages in use).
    static std::uint32_t ComputeVertexFlags(const NiGeometryData* pkData);

protected:
    // The stream data of a new object: counted and owned by this group.
    NiDX9MeshStreamData* NewStreamData(std::uint32_t uiPrimitiveType, std::uint32_t uiVertexFlags);
    // Deletes a member's stream data (its ranges go back through FreeRange); the streaming group first forgets
    // the ranges, whose records it keeps.
    virtual void DeleteStreamData(NiDX9MeshStreamData* pkData);
    // Called by each group's destructor: the members that are still alive give their ranges back and forget the
    // group, so that nothing points at a deleted group.
    void DetachMembers();

    std::unordered_set<NiDX9MeshStreamData*> m_kMembers;

    std::atomic<std::uint32_t> m_uiObjectCount{0};
    IDirect3DDevice9* m_pkDevice;
};
