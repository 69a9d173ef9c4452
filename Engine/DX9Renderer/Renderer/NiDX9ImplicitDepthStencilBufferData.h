// NiDX9ImplicitDepthStencilBufferData: the buffer data of the device's own depth-stencil surface.
//
// Created with the renderer's default render-target group; rebuilt from the device after a reset. Main thread.
#pragma once

#include "NiDX9DepthStencilBufferData.h"

class NiDX9ImplicitDepthStencilBufferData : public NiDX9DepthStencilBufferData
{
    NiDeclareTypeRecord(NiDX9ImplicitDepthStencilBufferData, NiDX9DepthStencilBufferData)

public:
    // The data of the device's depth-stencil surface, attached to pkBuffer or to a new depth-stencil buffer of
    // the surface's size returned through it; the surface counts as bound. Null when a Direct3D call fails.
    static NiDX9ImplicitDepthStencilBufferData* Create(IDirect3DDevice9* pkDevice, Ni2DBuffer*& pkBuffer);
    ~NiDX9ImplicitDepthStencilBufferData() override;

    // Fetches the device's depth-stencil surface again and resizes the buffer to it.
    bool Recreate(IDirect3DDevice9* pkDevice) override;

protected:
    NiDX9ImplicitDepthStencilBufferData() = default;
    // Takes the device's depth-stencil surface and its format; false (nothing held) on failure.
    bool FetchSurface(IDirect3DDevice9* pkDevice, D3DSURFACE_DESC& kDesc);
};
