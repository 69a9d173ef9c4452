// NiDX9GeometryGroupRegistry: the renderer's geometry-group pool. It creates and destroys the groups (kind 0 a new
// shared group, 1 the private group, 2 the streaming group), adds geometry data, skin partitions and screen
// textures to them and removes them again; a group left empty by a removal releases its buffers.
//
// Owns its groups and one reference to the device; the renderer owns the registry. Main thread, and loader threads
// under the renderer's locks. Failures answer false or null.
#pragma once

#include <vector>

#include "NiGeometryGroupPool.h"

struct IDirect3DDevice9;
class NiDX9GeometryGroupBase;
class NiDX9VertexBufferPacker;
class NiScreenTexture;

class NiDX9GeometryGroupRegistry : public NiGeometryGroupPool
{
public:
    NiDX9GeometryGroupRegistry(IDirect3DDevice9* pkDevice, NiDX9VertexBufferPacker* pkPacker);
    ~NiDX9GeometryGroupRegistry() override;

    NiGeometryGroup* CreateGroup(std::uint32_t uiKind) override;
    // False for null or a group that still has objects.
    bool DestroyGroup(NiGeometryGroup* pkGroup) override;
    bool IsGroupEmpty(NiGeometryGroup* pkGroup) const override;
    // The geometry's data (and skin partitions when it is skinned) join the group.
    bool AddObjectToGroup(NiGeometryGroup* pkGroup, NiGeometry* pkGeometry) override;
    bool AddGeometryDataToGroup(NiGeometryGroup* pkGroup, NiGeometryData* pkData,
                                NiSkinInstance* pkSkinInstance) override;
    bool RemoveObjectFromGroup(NiGeometryData* pkData) override;

    // False when the texture already has stream data.
    bool AddScreenTexture(NiGeometryGroup* pkGroup, NiScreenTexture* pkScreenTexture);
    // With bPartitions and a skin partition: each partition joins (false when the first already has stream data);
    // otherwise the data joins (false when it already has stream data).
    bool AddGeometry(NiGeometryGroup* pkGroup, NiGeometryData* pkData, NiSkinInstance* pkSkinInstance,
                     bool bPartitions);
    bool RemoveScreenTexture(NiScreenTexture* pkScreenTexture);
    bool RemoveGeometry(NiGeometryData* pkData, NiSkinInstance* pkSkinInstance);

    std::uint32_t GetGroupCount() const { return std::uint32_t(m_kGroups.size()); }
    NiDX9VertexBufferPacker* GetPacker() const { return m_pkPacker; }

private:
    std::vector<NiDX9GeometryGroupBase*> m_kGroups;
    IDirect3DDevice9* m_pkDevice;
    NiDX9VertexBufferPacker* m_pkPacker;
};
