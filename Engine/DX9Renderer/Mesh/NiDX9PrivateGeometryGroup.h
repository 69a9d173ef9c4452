// NiDX9PrivateGeometryGroup: every stream of every object gets a managed vertex buffer of its own. One instance
// exists at a time (the registry's kind 1). Threads as NiDX9GeometryGroupBase.
#pragma once

#include "NiDX9GeometryGroupBase.h"

class NiDX9PrivateGeometryGroup : public NiDX9GeometryGroupBase
{
public:
    explicit NiDX9PrivateGeometryGroup(IDirect3DDevice9* pkDevice);
    ~NiDX9PrivateGeometryGroup() override;

    NiDX9VertexBufferRange* AllocateRange(NiDX9MeshStreamData* pkData, std::uint32_t uiStream) override;
    // Releases the stream's buffer with its range.
    void FreeRange(NiDX9MeshStreamData* pkData, std::uint32_t uiStream) override;

    static NiDX9PrivateGeometryGroup* GetInstance() { return ms_pkInstance; }

private:
    static NiDX9PrivateGeometryGroup* ms_pkInstance;
};
