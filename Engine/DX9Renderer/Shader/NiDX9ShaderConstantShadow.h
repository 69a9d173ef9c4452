// NiDX9ShaderConstantShadow: the shader-constant shadow of the Direct3D 9 renderer (see
// NiD3DShaderConstantShadow), sized from the device caps.
//
// Vertex floats: the caps' constant count, or 8192 under software vertex processing when the caps give none
// (then uploads of vertex floats are dropped while the device-state cache reports hardware processing).
// Integer and boolean files by shader model (0 for model 1); pixel floats 8, 32 or 224 for models 1, 2 and 3.
// Main thread only; no lock.
#pragma once

#include <d3d9caps.h>

#include "NiD3DShaderConstantShadow.h"

class NiDX9DeviceStateCache;

class NiDX9ShaderConstantShadow : public NiD3DShaderConstantShadow
{
public:
    // Null when the device is null or an allocation fails.
    static NiDX9ShaderConstantShadow* Create(NiDX9Renderer* pkRenderer, IDirect3DDevice9* pkDevice,
                                             const D3DCAPS9& kCaps);
    ~NiDX9ShaderConstantShadow() override;

    // The cache whose software-vertex-processing state decides the discard (set by the cache that owns this).
    void SetDeviceStateCache(const NiDX9DeviceStateCache* pkCache) { m_pkCache = pkCache; }

    // For each dirty file, in the order vertex float, pixel float, vertex bool, pixel bool, vertex int, pixel
    // int: one device call with the dirty range; then every file is clean. Vertex floats held for software
    // constants are dropped without an upload while the cache reports hardware vertex processing.
    void CommitConstants() override;

    bool GetSoftwareVertexConstants() const { return m_bSoftwareVertexConstants; }

protected:
    NiDX9ShaderConstantShadow(NiDX9Renderer* pkRenderer, IDirect3DDevice9* pkDevice);

    const NiDX9DeviceStateCache* m_pkCache = nullptr;
    bool m_bSoftwareVertexConstants = false;
};
